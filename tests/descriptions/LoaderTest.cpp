/*
 * Tests the loading layer: ReadDeviceDescriptionText picks a reader from the root's version
 * attribute, ReadDeviceDescription reads one file by path, and LoadDeviceDescriptions gathers the
 * readable descriptions of one folder. Dispatch cases build a text with DeviceDescriptionXml and
 * tell the readers apart by the runtime type of the first register's before-write rule, except
 * version 1, which is checked by the password only its reader supplies. Folder cases write files
 * into a fresh temporary folder for each test. They compare the product names the loader returns
 * against the file system's own listing order.
 */
#include "DeviceDescriptionXml.h"

#include "descriptions/CDeviceDescriptionController.h"
#include "descriptions/DescriptionError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <map>
#include <typeinfo>

namespace {

using namespace CDeviceDescriptionController;

// Turns test literals into QString so they compare directly with the device's QString fields.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A version 1 description with only what that format requires; its reader alone gives the
// fixed default password.
const char* const kVersion1Text =
    "<Device version='1'>"
    "<Identification version='1'><FirmwareVersion>1</FirmwareVersion><HardwareVersion>1"
    "</HardwareVersion><Version>1</Version><DeviceIdentifier>77</DeviceIdentifier></Identification>"
    "<About version='1'><ProductName>V1</ProductName></About>"
    "<Registers version='1'><RegistersDescriptions version='1'/>"
    "<ConfigurationRegisters version='1'/></Registers>"
    "<Communication version='1'><SupportedConfiguration version='1'><Serial version='1'/>"
    "</SupportedConfiguration><SupportedProtocols version='1'><ModbusRTU version='1'>"
    "<AllowsMultipleWrite>0</AllowsMultipleWrite><AllowsMultipleRead>0</AllowsMultipleRead>"
    "<DefaultWriteCommand>6</DefaultWriteCommand><DefaultReadCommand>3</DefaultReadCommand>"
    "</ModbusRTU></SupportedProtocols><SupportedCommands version='1'><ModbusRTU version='1'/>"
    "</SupportedCommands></Communication></Device>";

// Which reader a dispatch case expects to handle its text.
enum class Reader { Version1, Version5, Version6 };

// A version attribute text as written into the root, paired with the reader it must select.
struct DispatchCase {
    const char* Version;
    Reader Expected;
};

class LoaderDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

// Versions 5 and 6 tell themselves apart by the before-write rule, which version 5 never reads.
TEST_P(LoaderDispatchTest, VersionAttributeChoosesTheReader) {
    // Version 1 cannot share the register-based probe below, so its case reads the fixed version 1
    // text and checks the fixed password and the identifier 77 taken from that text.
    if (GetParam().Expected == Reader::Version1) {
        const Device device = ReadDeviceDescriptionText(QByteArray(kVersion1Text));
        EXPECT_EQ(device.DefaultPassword, Q("4862"));
        EXPECT_EQ(device.Identification.DeviceIdentifier, 77);
        return;
    }
    DeviceDescriptionXml xml;
    // The version text goes in unchanged, so a case such as " $5" also tests how the attribute is
    // parsed: leading spaces are skipped and the $ hex prefix gives 5.
    xml.Version = GetParam().Version;
    // One register carrying a user-confirmation rule; the version 6 reader must turn it into a
    // RequestUserConfirmation, the version 5 reader into something else.
    xml.PhysicalRegisters = PhysicalRegisterXml(
        "LDD_CONFIRMED", "<SpecialDependency><BeforeWriteRules><PreWriteValidation>"
                         "<RequestUserConfirmation><Message>m</Message></RequestUserConfirmation>"
                         "</PreWriteValidation></BeforeWriteRules></SpecialDependency>");
    const Device device = ReadDeviceDescriptionText(xml.Text());
    // Assumes the register list has at least one entry and the rule pointer is set, which holds
    // for the text built just above.
    const BeforeWriteRule& rule =
        *device.Registers.RegisterList->front()->SpecialDependency.BeforeWriteRules;
    // Comparing two booleans lets one expectation cover both readers: the rule is a
    // RequestUserConfirmation exactly when version 6 was expected.
    EXPECT_EQ(typeid(rule) == typeid(RequestUserConfirmation),
              GetParam().Expected == Reader::Version6);
}

// Versions 7, 2 and 0 go to the version 6 reader just as 6 does; only 5 and 1 pick their own
// readers.
INSTANTIATE_TEST_SUITE_P(
    Versions, LoaderDispatchTest,
    ::testing::Values(DispatchCase{"6", Reader::Version6}, DispatchCase{"7", Reader::Version6},
                      DispatchCase{"2", Reader::Version6}, DispatchCase{"0", Reader::Version6},
                      DispatchCase{"5", Reader::Version5}, DispatchCase{" $5", Reader::Version5},
                      DispatchCase{"1", Reader::Version1}));

TEST(LoaderTest, VersionAttributeMustBeAWholeNumber) {
    // Returns the error text, or "(read)" when no DescriptionError was thrown, so both a wrong
    // message and a missing failure show up in the string comparison.
    const auto failure = [](const char* text) -> std::string {
        try {
            (void)ReadDeviceDescriptionText(QByteArray(text));
        } catch (const DescriptionError& error) {
            return error.what();
        }
        return "(read)";
    };
    // Messages start with the element path, then a colon and the reason; an empty attribute is
    // reported as not a whole number rather than as missing.
    EXPECT_EQ(failure("<Device/>"), "/Device: missing attribute \"version\"");
    EXPECT_EQ(failure("<Device version='six'/>"), "/Device: version \"six\" is not a whole number");
    EXPECT_EQ(failure("<Device version=''/>"), "/Device: version \"\" is not a whole number");
    // Unfinished XML and a path that cannot be opened both end in DescriptionError rather than in
    // a default device.
    EXPECT_THROW((void)ReadDeviceDescriptionText("<Device version='6'>"), DescriptionError);
    EXPECT_THROW((void)ReadDeviceDescription(QStringLiteral("/nonexistent/a.zdd")),
                 DescriptionError);
}

// A description folder with readable files among every kind of file the loader must pass over.
class LoaderFolderTest : public ::testing::Test {
protected:
    // QTemporaryDir creates the folder on construction and removes it with its contents when the
    // fixture is destroyed; an invalid folder stops the test here.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // Writes raw bytes under the folder. An ASSERT in a void helper returns only from the helper,
    // and the QFile closes when it leaves scope.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }

    // A readable version 6 description whose product name is `product`.
    void WriteReadable(const QString& name, const std::string& product) {
        DeviceDescriptionXml xml;
        xml.About = "<ProductName>" + product + "</ProductName>";
        // The register identifier carries the product name so a read-by-path test can check it:
        // product ONE gives LDF_ONE.
        xml.PhysicalRegisters = PhysicalRegisterXml("LDF_" + product);
        Write(name, xml.Text());
    }

    QTemporaryDir folder_;
};

TEST_F(LoaderFolderTest, ReadableFilesInListingOrderOthersLeftOut) {
    // Files the loader must return; a hidden file and an upper-case extension both count as
    // descriptions.
    const std::map<QString, std::string> readable = {
        {QStringLiteral("first.zdd"), "FIRST"},
        {QStringLiteral("third.zdd"), "THIRD"},
        {QStringLiteral(".hidden.zdd"), "HIDDEN"},
        {QStringLiteral("upper.ZDD"), "UPPER"},
    };
    for (const auto& [name, product] : readable) {
        WriteReadable(name, product);
    }
    // Each file from here on must be left out: truncated XML, a lower-case root, another root
    // element, a missing version, an empty file, a description with its Protection cleared, a
    // wrong or extra extension, a folder named like a description, and a file in a subfolder.
    Write(QStringLiteral("second.zdd"), "<Device version='6'><About>");
    Write(QStringLiteral("lower-root.zdd"), "<device version='6'/>");
    Write(QStringLiteral("interface.zdd"), "<Interface version='2'/>");
    Write(QStringLiteral("no-version.zdd"), "<Device/>");
    Write(QStringLiteral("empty.zdd"), "");
    DeviceDescriptionXml unreadable;
    unreadable.Protection.clear();
    Write(QStringLiteral("no-password.zdd"), unreadable.Text());
    WriteReadable(QStringLiteral("other-extension.zid"), "ZID");
    WriteReadable(QStringLiteral("first.zdd.bak"), "BAK");
    // The loader does not descend into subfolders, so sub/nested.zdd must not appear in the
    // result.
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("folder.zdd")));
    WriteReadable(QStringLiteral("sub/nested.zdd"), "NESTED");

    // The order is the file system's, unsorted.
    std::vector<std::string> expected;
    // Lists with hidden and system entries included; only the four readable names are kept, in the
    // order they are met.
    QDirIterator listing(folder_.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (listing.hasNext()) {
        const auto found = readable.find(QFileInfo(listing.next()).fileName());
        if (found != readable.end()) {
            expected.push_back(found->second);
        }
    }
    // Guards against a listing that misses a readable file, which would let a loader that drops
    // the same file still pass.
    ASSERT_EQ(expected.size(), readable.size());

    std::vector<std::string> products;
    // The loader's result, mapped to product names, must match that listing order exactly.
    for (const DevicePtr& device : LoadDeviceDescriptions(folder_.path())) {
        products.push_back(device->About.ProductName.toStdString());
    }
    EXPECT_EQ(products, expected);
}

#ifdef Q_OS_UNIX
// Opening a pipe for reading blocks until someone writes to it: the loader must not try.
TEST_F(LoaderFolderTest, PipeNamedLikeADescriptionIsLeftOutWithoutBlocking) {
    WriteReadable(QStringLiteral("one.zdd"), "PIPEDONE");
    // mkfifo makes a named pipe with a description's extension, readable and writable by the owner
    // only; opening it for reading would wait for a writer.
    ASSERT_EQ(mkfifo(folder_.filePath(QStringLiteral("pipe.zdd")).toLocal8Bit().constData(), 0600),
              0);
    const std::vector<DevicePtr> devices = LoadDeviceDescriptions(folder_.path());
    // Only the ordinary file is returned, and reading the pipe by path must fail with
    // DescriptionError instead of waiting.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.front()->About.ProductName, Q("PIPEDONE"));
    EXPECT_THROW((void)ReadDeviceDescription(folder_.filePath(QStringLiteral("pipe.zdd"))),
                 DescriptionError);
}
#endif

TEST_F(LoaderFolderTest, MissingOrEmptyFolderGivesNoDevices) {
    // A folder that does not exist gives an empty result rather than an error, and so does the
    // empty temporary folder.
    EXPECT_TRUE(LoadDeviceDescriptions(folder_.filePath(QStringLiteral("absent"))).empty());
    EXPECT_TRUE(LoadDeviceDescriptions(folder_.path()).empty());
}

TEST_F(LoaderFolderTest, ReadsAFileGivenByPath) {
    WriteReadable(QStringLiteral("one.zdd"), "ONE");
    const Device device = ReadDeviceDescription(folder_.filePath(QStringLiteral("one.zdd")));
    EXPECT_EQ(device.About.ProductName, Q("ONE"));
    // UniqueIdentifierOf must return the identifier that WriteReadable put into the file's only
    // register.
    EXPECT_EQ(UniqueIdentifierOf(*device.Registers.RegisterList->front()), Q("LDF_ONE"));
}

} // namespace
