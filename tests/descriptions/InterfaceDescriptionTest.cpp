/*
 * Tests the interface description reader and loader. The tests cover a full parse of a format 2
 * document and which documents the loader keeps or drops. They also cover error messages with
 * element paths, number parsing, the choice of format, lists read by position whatever their
 * children are named, list sharing between copies, and reading from a folder. Helpers flatten a
 * structure into an outline string or identifier vectors, so each case compares plain values.
 * ReadInterfaceDescriptionText throws DescriptionError on failure, while the loaders drop a
 * failing document and keep the others.
 */
#include "descriptions/CInterfaceDescriptionController.h"
#include "descriptions/DescriptionError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace CInterfaceDescriptionController;

// Categories, screens and registers by unique identifier, e.g. "C1{S1(A,B);S2()} C2{}".
std::string Outline(const InterfaceStructure& structure) {
    // Each category becomes id{screens}, each screen becomes id(registers), with screens joined by
    // ';' and registers by ','. An empty identifier still gives its brackets, as in "{(A,B)}".
    QStringList categories;
    for (const Category& category : *structure.categories) {
        QStringList screens;
        for (const InterfaceScreen& screen : *category.screens) {
            QStringList registers;
            for (const RegisterIdentification& entry : *screen.registers) {
                registers << entry.uniqueIdentifier;
            }
            screens << screen.information.uniqueIdentifier + QLatin1Char('(') +
                           registers.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        categories << category.information.uniqueIdentifier + QLatin1Char('{') +
                          screens.join(QLatin1Char(';')) + QLatin1Char('}');
    }
    return categories.join(QLatin1Char(' ')).toStdString();
}

// There are two overloads because register entries and order entries are different types that
// share the field.
std::vector<std::string> Identifiers(const RegisterIdentificationList& list) {
    std::vector<std::string> identifiers;
    for (const RegisterIdentification& entry : list) {
        identifiers.push_back(entry.uniqueIdentifier.toStdString());
    }
    return identifiers;
}

std::vector<std::string> Identifiers(const CategoryOrderList& list) {
    std::vector<std::string> identifiers;
    for (const CategoryOrder& entry : list) {
        identifiers.push_back(entry.uniqueIdentifier.toStdString());
    }
    return identifiers;
}

// Children named Anything, Page, Group, Item and R still count as entries. The Description keeps
// its blanks and holds an entity that reading decodes.
const char* const kFullDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE Interface>
<Interface version="2">
  <Identification>
    <Version>7</Version>
    <DeviceIdentification>
      <DeviceIdentifier>301</DeviceIdentifier>
      <DeviceVersion>2</DeviceVersion>
      <DeviceHardwareVersion>3</DeviceHardwareVersion>
      <DeviceFirmwareVersion>20</DeviceFirmwareVersion>
    </DeviceIdentification>
  </Identification>
  <Categories>
    <Category>
      <CategoryInformation>
        <UniqueIdentifier>CAT_INPUT</UniqueIdentifier>
        <ExpandedName>Input</ExpandedName>
        <Description> Sensor &amp; range </Description>
      </CategoryInformation>
      <Screens>
        <Screen>
          <ScreenInformation>
            <UniqueIdentifier>SCR_TYPE</UniqueIdentifier>
            <ExpandedName>Type</ExpandedName>
            <Description>Input type</Description>
          </ScreenInformation>
          <Registers><Register>HR_TYPE</Register><Anything>HR_RANGE</Anything></Registers>
        </Screen>
        <Page><ScreenInformation><UniqueIdentifier>SCR_NONE</UniqueIdentifier></ScreenInformation></Page>
      </Screens>
    </Category>
    <Group><CategoryInformation><UniqueIdentifier>CAT_OUTPUT</UniqueIdentifier></CategoryInformation></Group>
  </Categories>
  <Order><Item>CAT_OUTPUT</Item><Item>CAT_INPUT</Item></Order>
  <Monitoring>
    <RefreshInterval>500</RefreshInterval>
    <Registers><R>IR_VALUE</R><R>IR_STATE</R></Registers>
  </Monitoring>
</Interface>
)";

// SCR_NONE has no Registers and CAT_OUTPUT has no Screens; both read as empty lists.
TEST(InterfaceDescriptionTest, ReadsEveryPartOfAFormat2Description) {
    const InterfaceStructure structure = ReadInterfaceDescriptionText(kFullDescription);
    EXPECT_EQ(structure.version, 7);
    EXPECT_EQ(structure.deviceIdentification.DeviceIdentifier, 301);
    EXPECT_EQ(structure.deviceIdentification.Version, 2);
    EXPECT_EQ(structure.deviceIdentification.HardwareVersion, 3);
    EXPECT_EQ(structure.deviceIdentification.FirmwareVersion, 20);
    EXPECT_EQ(Outline(structure), "CAT_INPUT{SCR_TYPE(HR_TYPE,HR_RANGE);SCR_NONE()} CAT_OUTPUT{}");

    const Category& input = structure.categories->front();
    EXPECT_EQ(input.information.expandedName, QStringLiteral("Input"));
    // Leading and trailing blanks are kept, and &amp; becomes "&".
    EXPECT_EQ(input.information.description, QStringLiteral(" Sensor & range "));
    const ScreenInformation& type = input.screens->front().information;
    EXPECT_EQ(type.expandedName, QStringLiteral("Type"));
    EXPECT_EQ(type.description, QStringLiteral("Input type"));
    // A missing ExpandedName reads as an empty string, not an error.
    EXPECT_TRUE(structure.categories->back().information.expandedName.isEmpty());

    // The order list keeps document order, which differs here from the category order.
    EXPECT_EQ(Identifiers(*structure.order), (std::vector<std::string>{"CAT_OUTPUT", "CAT_INPUT"}));
    EXPECT_EQ(structure.monitoring.refreshInterval, 500);
    EXPECT_EQ(Identifiers(*structure.monitoring.registers),
              (std::vector<std::string>{"IR_VALUE", "IR_STATE"}));
}

// Whether a document is kept by the loader: root check, version attribute, reading.
TEST(InterfaceDescriptionTest, LeavesOutWhatCannotBeRead) {
    // Each document is fed to the loader alone, and kept says whether it comes back.
    struct Case {
        const char* name;
        const char* xml;
        bool kept;
    };
    // The root must be exactly "Interface", and the version attribute a whole number. A register
    // or order entry that is empty, blank or holds an element makes the whole document fail.
    // Format 1 never reads the monitoring list, so an empty entry there is harmless. Numbers that
    // are not numbers and names holding elements are not fatal.
    const Case cases[] = {
        {"format 2, nothing but the root", "<Interface version='2'/>", true},
        {"format 1, nothing but the root", "<Interface version='1'/>", true},
        {"root name compared with case", "<interface version='2'/>", false},
        {"another root", "<Device version='2'/>", false},
        {"no version attribute", "<Interface/>", false},
        {"version attribute not a number", "<Interface version='two'/>", false},
        {"version attribute empty", "<Interface version=''/>", false},
        {"not well-formed", "<Interface version='2'><Categories></Interface>", false},
        {"empty text", "", false},
        {"empty register entry in a screen",
         "<Interface version='2'><Categories><C><Screens><S><Registers><R>A</R><R/></Registers>"
         "</S></Screens></C></Categories></Interface>",
         false},
        {"register entry holding an element",
         "<Interface version='2'><Categories><C><Screens><S><Registers><R><X>A</X></R></Registers>"
         "</S></Screens></C></Categories></Interface>",
         false},
        {"register entry of blanks",
         "<Interface version='2'><Categories><C><Screens><S><Registers><R>  </R></Registers>"
         "</S></Screens></C></Categories></Interface>",
         false},
        {"empty entry in the order",
         "<Interface version='2'><Order><C1>A</C1><C2></C2></Order></Interface>", false},
        {"empty monitoring register in format 2",
         "<Interface version='2'><Monitoring><Registers><R/></Registers></Monitoring></Interface>",
         false},
        {"format 1 never reads the monitoring list",
         "<Interface version='1'><Monitoring><Registers><R/></Registers></Monitoring></Interface>",
         true},
        {"numbers that are no numbers take their defaults",
         "<Interface version='2'><Identification><Version>x</Version><DeviceIdentification>"
         "<DeviceIdentifier><n>1</n></DeviceIdentifier></DeviceIdentification></Identification>"
         "<Monitoring><RefreshInterval>fast</RefreshInterval></Monitoring></Interface>",
         true},
        {"names holding elements are blanked, not fatal",
         "<Interface version='2'><Categories><C><CategoryInformation><UniqueIdentifier><b/>"
         "</UniqueIdentifier></CategoryInformation></C></Categories></Interface>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loader drops each document that fails, so the result has one entry or none.
        EXPECT_EQ(LoadInterfaceDescriptionTexts({QByteArray(c.xml)}).size(), c.kept ? 1u : 0u);
    }
    // The middle document has a lower-case root and is dropped. The two documents around it are
    // kept in input order.
    const std::vector<InterfaceStructure> kept = LoadInterfaceDescriptionTexts(
        {"<Interface version='2'><Identification><Version>1</Version></Identification></Interface>",
         "<interface version='2'/>",
         "<Interface "
         "version='1'><Identification><Version>2</Version></Identification></Interface>"});
    ASSERT_EQ(kept.size(), 2u) << "an unreadable document does not stop the next";
    EXPECT_EQ(kept[0].version, 1);
    EXPECT_EQ(kept[1].version, 2);
}

// Messages give the element path from the root, then the reason. In the third case the second R is
// named R[2], while the only Item has no index.
TEST(InterfaceDescriptionTest, ErrorsNameTheElementAndTheReason) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<Interface version='x'/>",
         "/Interface: attribute \"version\" is not a whole number: \"x\""},
        {"<Interface/>", "/Interface: missing attribute \"version\""},
        {"<Interface version='2'><Categories><C><Screens><S><Registers><R>A</R><R/></Registers>"
         "</S></Screens></C></Categories></Interface>",
         "/Interface/Categories/C/Screens/S/Registers/R[2]: empty identifier"},
        {"<Interface version='2'><Order><Item><x/></Item></Order></Interface>",
         "/Interface/Order/Item: holds elements where text is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // ADD_FAILURE runs only if reading returns normally. An exception of another type would
        // leave the loop and fail the test.
        try {
            (void)ReadInterfaceDescriptionText(c.xml);
            ADD_FAILURE() << "reading must fail";
        } catch (const DescriptionError& error) {
            EXPECT_EQ(error.Message().toStdString(), c.message);
        }
    }
}

// Checks how the four identification numbers, the interface version and the refresh interval are
// read, and which format the version attribute selects.
TEST(InterfaceDescriptionTest, NumbersAndFormatChoice) {
    struct Case {
        const char* name;
        const char* xml;
        std::int32_t version;
        DeviceIdentification identification;
        std::int32_t refreshInterval;
        std::size_t monitoringRegisters;
    };
    const DeviceIdentification zero{};
    // The identification numbers keep their low 16 bits: 70000 - 65536 = 4464, -1 gives 65535, and
    // 65536 gives 0. One bad or missing number zeroes all four, while the interface version is
    // read on its own, so 5 is kept. Only version 1 drops the monitoring list; versions 0 and 3
    // read it as in format 2.
    const Case cases[] = {
        {"nothing but the root", "<Interface version='2'/>", 0, zero, kUnsetRefreshInterval, 0},
        {"all four numbers",
         "<Interface version='2'><Identification><Version>-3</Version><DeviceIdentification>"
         "<DeviceIdentifier>1</DeviceIdentifier><DeviceVersion>2</DeviceVersion>"
         "<DeviceHardwareVersion>3</DeviceHardwareVersion><DeviceFirmwareVersion>4"
         "</DeviceFirmwareVersion></DeviceIdentification></Identification></Interface>",
         -3,
         {1, 2, 3, 4},
         kUnsetRefreshInterval,
         0},
        {"each number keeps its low 16 bits",
         "<Interface version='2'><Identification><DeviceIdentification>"
         "<DeviceIdentifier>70000</DeviceIdentifier><DeviceVersion>-1</DeviceVersion>"
         "<DeviceHardwareVersion>0</DeviceHardwareVersion><DeviceFirmwareVersion>65536"
         "</DeviceFirmwareVersion></DeviceIdentification></Identification></Interface>",
         0,
         {4464, 65535, 0, 0},
         kUnsetRefreshInterval,
         0},
        {"one number that is no number zeroes all four",
         "<Interface version='2'><Identification><Version>5</Version><DeviceIdentification>"
         "<DeviceIdentifier>1</DeviceIdentifier><DeviceVersion>1.0</DeviceVersion>"
         "<DeviceHardwareVersion>3</DeviceHardwareVersion><DeviceFirmwareVersion>4"
         "</DeviceFirmwareVersion></DeviceIdentification></Identification></Interface>",
         5, zero, kUnsetRefreshInterval, 0},
        {"a missing number zeroes all four",
         "<Interface version='2'><Identification><DeviceIdentification>"
         "<DeviceIdentifier>1</DeviceIdentifier><DeviceVersion>2</DeviceVersion>"
         "<DeviceHardwareVersion>3</DeviceHardwareVersion></DeviceIdentification>"
         "</Identification></Interface>",
         0, zero, kUnsetRefreshInterval, 0},
        {"interface version that is no number",
         "<Interface "
         "version='2'><Identification><Version>7a</Version></Identification></Interface>",
         0, zero, kUnsetRefreshInterval, 0},
        {"format 1 ignores the monitoring list",
         "<Interface version='1'><Monitoring><RefreshInterval>500</RefreshInterval>"
         "<Registers><R>A</R></Registers></Monitoring></Interface>",
         0, zero, kUnsetRefreshInterval, 0},
        {"version 3 is read as format 2",
         "<Interface version='3'><Monitoring><RefreshInterval>500</RefreshInterval>"
         "<Registers><R>A</R></Registers></Monitoring></Interface>",
         0, zero, 500, 1},
        {"version 0 is read as format 2",
         "<Interface version='0'><Monitoring><RefreshInterval>250</RefreshInterval>"
         "</Monitoring></Interface>",
         0, zero, 250, 0},
        {"refresh interval that is no number",
         "<Interface version='2'><Monitoring><RefreshInterval>fast</RefreshInterval>"
         "<Registers><R>A</R><R>B</R></Registers></Monitoring></Interface>",
         0, zero, kUnsetRefreshInterval, 2},
        {"refresh interval missing",
         "<Interface "
         "version='2'><Monitoring><Registers><R>A</R></Registers></Monitoring></Interface>",
         0, zero, kUnsetRefreshInterval, 1},
        {"element names compared with case",
         "<Interface version='2'><monitoring><RefreshInterval>500</RefreshInterval></monitoring>"
         "</Interface>",
         0, zero, kUnsetRefreshInterval, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InterfaceStructure structure = ReadInterfaceDescriptionText(c.xml);
        EXPECT_EQ(structure.version, c.version);
        const DeviceIdentification& id = structure.deviceIdentification;
        EXPECT_EQ(id.DeviceIdentifier, c.identification.DeviceIdentifier);
        EXPECT_EQ(id.Version, c.identification.Version);
        EXPECT_EQ(id.HardwareVersion, c.identification.HardwareVersion);
        EXPECT_EQ(id.FirmwareVersion, c.identification.FirmwareVersion);
        EXPECT_EQ(structure.monitoring.refreshInterval, c.refreshInterval);
        EXPECT_EQ(structure.monitoring.registers->size(), c.monitoringRegisters);
    }
}

// Categories and screens take every child node, in document order, as an entry. Register lists
// take only child elements. Child names are never compared.
TEST(InterfaceDescriptionTest, ListsInDocumentOrderWhateverTheirChildrenAreNamed) {
    struct Case {
        const char* name;
        const char* categories; // the content of "Categories"
        const char* outline;
    };
    // The stray text and the comment each become an entry with an empty identifier, giving "{}"
    // and the "()" before S1. A Description holding an element blanks the whole category
    // information, so C1 is gone, but its screens stay.
    const Case cases[] = {
        {"no categories", "", ""},
        {"names of list children are not looked at",
         "<X><CategoryInformation><UniqueIdentifier>C1</UniqueIdentifier></CategoryInformation>"
         "<Screens><Y><ScreenInformation><UniqueIdentifier>S1</UniqueIdentifier>"
         "</ScreenInformation><Registers><A>R1</A><B>R2</B><A>R3</A></Registers></Y>"
         "<Z><ScreenInformation><UniqueIdentifier>S2</UniqueIdentifier></ScreenInformation>"
         "</Z></Screens></X>"
         "<W><CategoryInformation><UniqueIdentifier>C2</UniqueIdentifier></CategoryInformation></"
         "W>",
         "C1{S1(R1,R2,R3);S2()} C2{}"},
        {"every child node of categories and screens is an entry",
         "stray<C><CategoryInformation><UniqueIdentifier>C1</UniqueIdentifier>"
         "</CategoryInformation><Screens><!-- note --><S><ScreenInformation><UniqueIdentifier>S1"
         "</UniqueIdentifier></ScreenInformation></S></Screens></C>",
         "{} C1{();S1()}"},
        {"register lists take only elements",
         "<C><Screens><S><Registers>text<R>A</R><!-- note "
         "--><R>B</R></Registers></S></Screens></C>",
         "{(A,B)}"},
        {"a name that cannot be read blanks its record only",
         "<C><CategoryInformation><UniqueIdentifier>C1</UniqueIdentifier><Description><i/>"
         "</Description></CategoryInformation><Screens><S><ScreenInformation><UniqueIdentifier>S1"
         "</UniqueIdentifier></ScreenInformation><Registers><R>A</R></Registers></S></Screens></C>",
         "{S1(A)}"},
        {"first of several same-named children counts",
         "<C><CategoryInformation><UniqueIdentifier>C1</UniqueIdentifier></CategoryInformation>"
         "<CategoryInformation><UniqueIdentifier>C9</UniqueIdentifier></CategoryInformation></C>",
         "C1{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wraps each case's content in a format 2 root with a Categories element.
        const QByteArray xml = QByteArray("<Interface version='2'><Categories>") + c.categories +
                               "</Categories></Interface>";
        EXPECT_EQ(Outline(ReadInterfaceDescriptionText(xml)), c.outline);
    }
}

// Copying a structure copies its shared pointers, so the copy and the original point at the same
// lists.
TEST(InterfaceDescriptionTest, CopiesShareTheirLists) {
    const InterfaceStructure original = ReadInterfaceDescriptionText(kFullDescription);
    const InterfaceStructure copy = original;
    EXPECT_EQ(copy.categories.get(), original.categories.get());
    EXPECT_EQ(copy.order.get(), original.order.get());
    EXPECT_EQ(copy.monitoring.registers.get(), original.monitoring.registers.get());

    // A default structure already holds empty lists, which the test dereferences without a null
    // check.
    const InterfaceStructure empty;
    EXPECT_EQ(empty.version, 0);
    EXPECT_TRUE(empty.categories->empty());
    EXPECT_TRUE(empty.order->empty());
    EXPECT_EQ(empty.monitoring.refreshInterval, 0x7FFFFFFF);
    EXPECT_TRUE(empty.monitoring.registers->empty());
}

// Each test gets a fresh temporary folder, which is removed with the fixture.
class InterfaceFolderTest : public ::testing::Test {
protected:
    // The ASSERT returns only from this helper; the test itself goes on after a failed open.
    void Write(const QString& name, const QByteArray& content) {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(content);
    }

    // A format 2 document holding only its interface version, so each file can be told apart by
    // that number.
    static QByteArray WithVersion(int version) {
        return "<Interface version='2'><Identification><Version>" + QByteArray::number(version) +
               "</Version></Identification></Interface>";
    }

    QTemporaryDir folder_;
};

// Only readable .zid files directly inside the folder count, hidden ones included (version 3). The
// subfolder, the folder named like a file, the other extension, the lower-case root, the broken
// document and the Device root are all left out.
TEST_F(InterfaceFolderTest, ReadsTheReadableFilesOfTheFolderOnly) {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("folder.zid")));
    Write(QStringLiteral("a.zid"), WithVersion(1));
    Write(QStringLiteral("b.zid"), WithVersion(2));
    Write(QStringLiteral(".hidden.zid"), WithVersion(3));
    Write(QStringLiteral("lower.zid"), "<interface version='2'/>");
    Write(QStringLiteral("broken.zid"), "<Interface version='2'>");
    Write(QStringLiteral("device.zid"), "<Device version='6'/>");
    Write(QStringLiteral("other.xml"), WithVersion(4));
    Write(QStringLiteral("sub/deeper.zid"), WithVersion(5));

    std::vector<std::int32_t> versions;
    for (const InterfaceStructure& structure : LoadInterfaceDescriptions(folder_.path())) {
        versions.push_back(structure.version);
    }
    // The file system decides the order, so compare as a set.
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, (std::vector<std::int32_t>{1, 2, 3}));

    // Reads one named file directly, without scanning the folder.
    EXPECT_EQ(ReadInterfaceDescription(folder_.filePath(QStringLiteral("b.zid"))).version, 2);
}

// A missing folder gives an empty list without an error, but a missing file throws
// DescriptionError.
TEST_F(InterfaceFolderTest, MissingFolderOrFileGivesNothingOrAnError) {
    const QString missing = folder_.filePath(QStringLiteral("absent"));
    EXPECT_TRUE(LoadInterfaceDescriptions(missing).empty());
    EXPECT_THROW((void)ReadInterfaceDescription(missing + QStringLiteral("/x.zid")),
                 DescriptionError);
}

} // namespace
