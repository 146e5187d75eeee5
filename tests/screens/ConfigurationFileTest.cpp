/*
 * Checks the configuration file format end to end. SavedValue narrows a register value to the
 * 32-bit number that is written. SaveConfiguration writes a DEVICE section and a REGISTERS section
 * into an ini file, and LoadConfiguration reads them back against the expected device.
 * ReadConfiguration applies the same device check to an IniFile already in memory. The SavedFile
 * fixture gives each test a fresh temporary folder and reads or writes the raw bytes of the file,
 * so a test can seed an existing file and compare exact text. The check tests are tables: each row
 * builds a DEVICE section and states which warning number comes back and whether registers
 * survive.
 */
#include "screens/ConfigurationFile.h"
#include "../firmware/TextPrinting.h"
#include "logic/RegisterValueCache.h"
#include "services/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Saved configuration files: what is written, what is read back and what a file of another
// device or version gives.

namespace {

using namespace ConfigurationFile;
using CRegistersLogicController::NoValue;

// The device every file is checked against; the saved text shows these numbers in decimal, 0x0301
// as ID=769, 0x22 as HARDWARE=34 and 0x23 as FIRMWARE=35, with VERSION=3.
const DeviceIdentification kDevice{0x0301, 3, 0x22, 0x23};

// Builds a register list holding only identifiers, in the order given, so each test controls the
// order written to the file.
RegisterIdentificationList Registers(const QStringList& names) {
    RegisterIdentificationList registers;
    for (const QString& name : names) {
        registers.push_back({name});
    }
    return registers;
}

// Extracts the identifiers again so a test can compare the order after a load.
QStringList Names(const RegisterIdentificationList& registers) {
    QStringList names;
    for (const RegisterIdentification& entry : registers) {
        names << entry.uniqueIdentifier;
    }
    return names;
}

// One case of the narrowing: the 64-bit value held and the signed 32-bit value it must be saved
// as.
struct SavedValueRow {
    std::int64_t Raw;
    std::int32_t Saved;
};

TEST(SavedValue, KeepsTheLowThirtyTwoBitsAsASignedNumber) {
    // Values past the 32-bit range wrap. 2147483648 sets only bit 31 and becomes INT32_MIN,
    // 4294967295 is all ones and becomes -1, and 4294967296 has zero low bits and becomes 0.
    // NoValue is expected to save as -1.
    const std::vector<SavedValueRow> rows{
        {0, 0},
        {65535, 65535},
        {-1, -1},
        {-32768, -32768},
        {2147483647, 2147483647},
        {-2147483648LL, INT32_MIN},
        {2147483648LL, INT32_MIN},
        {4294967295LL, -1},
        {4294967296LL, 0},
        {NoValue, -1},
    };
    for (const SavedValueRow& row : rows) {
        EXPECT_EQ(SavedValue(row.Raw), row.Saved) << row.Raw;
    }
}

class SavedFile : public testing::Test {
protected:
    // A temporary folder that could not be created would leave every path invalid, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Path() const { return folder_.filePath(QStringLiteral("device.cfg")); }

    // Gives empty bytes when the file cannot be opened, so a missing file compares as empty text.
    QByteArray Text() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Overwrites the file with exact bytes, so a test can start from a hand-made file.
    void Write(const QByteArray& text) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder_;
};

TEST_F(SavedFile, ReadsBackEveryThirtyTwoBitValueInRegisterOrder) {
    // The names are not in alphabetical order, so a load that sorted its keys would fail the order
    // check.
    const std::vector<std::int64_t> values{
        65535, -1, 0, 32767, -32768, INT32_MAX, INT32_MIN, 4294967295LL, NoValue};
    const QStringList names{QStringLiteral("HR_Z"), QStringLiteral("HR_A"), QStringLiteral("HR_M"),
                            QStringLiteral("HR_B"), QStringLiteral("HR_Y"), QStringLiteral("HR_C"),
                            QStringLiteral("HR_X"), QStringLiteral("HR_D"), QStringLiteral("IR_W")};
    ASSERT_TRUE(SaveConfiguration(Path(), kDevice, {Registers(names), values}));

    const LoadedConfiguration loaded = LoadConfiguration(Path(), kDevice);
    EXPECT_EQ(loaded.TextNumber, 0);
    EXPECT_EQ(Names(loaded.Configuration.Registers), names) << "file order is register order";
    // 4294967295 reads back as -1 because only its low 32 bits were saved, and NoValue comes back
    // as -1 rather than as NoValue.
    const std::vector<std::int64_t> expected{65535,     -1,        0,  32767, -32768,
                                             INT32_MAX, INT32_MIN, -1, -1};
    EXPECT_EQ(loaded.Configuration.Values, expected);
    // The file uses CRLF line ends, puts DEVICE before REGISTERS and writes the identification and
    // the values in decimal.
    EXPECT_TRUE(
        Text().startsWith("[DEVICE]\r\nID=769\r\nFIRMWARE=35\r\nHARDWARE=34\r\nVERSION=3\r\n"
                          "[REGISTERS]\r\nHR_Z=65535\r\nHR_A=-1\r\n"))
        << Text().toStdString();
}

TEST_F(SavedFile, ReplacesItsOwnSectionsAndKeepsTheOthers) {
    // A hand-written file with a comment, an old REGISTERS section, a foreign NOTES section and a
    // device section in lower case.
    Write("; notes kept by hand\r\n[REGISTERS]\r\nHR_OLD=5\r\n[NOTES]\r\nWHO=line 3\r\n"
          "[device]\r\nID=1\r\n");
    ASSERT_TRUE(SaveConfiguration(
        Path(), kDevice, {Registers({QStringLiteral("HR_NEW")}), std::vector<std::int64_t>{7}}));
    const IniFile file = *IniFile::Read(Path());
    // The lower-case [device] section counts as DEVICE and is replaced. Both written sections end
    // up after NOTES, and the old key HR_OLD is gone.
    EXPECT_EQ(file.Sections(), (QStringList{QStringLiteral("NOTES"), QStringLiteral("DEVICE"),
                                            QStringLiteral("REGISTERS")}));
    EXPECT_EQ(file.ReadString(QStringLiteral("NOTES"), QStringLiteral("WHO")),
              QStringLiteral("line 3"));
    EXPECT_EQ(file.Keys(QStringLiteral("REGISTERS")), QStringList{QStringLiteral("HR_NEW")});
    EXPECT_EQ(file.ReadInteger(QStringLiteral("DEVICE"), QStringLiteral("ID"), 0), 769);
    // The comment line before the first section survives the rewrite.
    EXPECT_TRUE(Text().startsWith("; notes kept by hand\r\n"));
}

TEST_F(SavedFile, RefusesAnIdentifierThatCannotBeAKey) {
    Write("[REGISTERS]\r\nHR_OLD=5\r\n");
    // An identifier containing '=' cannot be written as an ini key, so the save reports failure.
    EXPECT_FALSE(SaveConfiguration(
        Path(), kDevice, {Registers({QStringLiteral("HR=BAD")}), std::vector<std::int64_t>{1}}));
    EXPECT_EQ(Text(), QByteArray("[REGISTERS]\r\nHR_OLD=5\r\n")) << "the old file stays";
}

// Device holds the DEVICE section's lines without their header; an empty string leaves the section
// out entirely.
struct CheckRow {
    const char* Name;
    const char* Device; // the DEVICE section's entries
    std::int32_t TextNumber;
};

TEST(ConfigurationCheck, RefusesAnotherDeviceAndWarnsOfAnotherVersion) {
    // Only a differing or missing VERSION gives TextOtherVersion, and the registers still load. A
    // different ID, FIRMWARE or HARDWARE, an ID that is not a number, or no DEVICE section at all
    // gives TextOtherDevice.
    const std::vector<CheckRow> rows{
        {"the same device", "ID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n", 0},
        {"another version", "ID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=2\n", TextOtherVersion},
        {"no version", "ID=769\nFIRMWARE=35\nHARDWARE=34\n", TextOtherVersion},
        {"another device", "ID=770\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n", TextOtherDevice},
        {"another firmware", "ID=769\nFIRMWARE=36\nHARDWARE=34\nVERSION=3\n", TextOtherDevice},
        {"another hardware", "ID=769\nFIRMWARE=35\nHARDWARE=33\nVERSION=3\n", TextOtherDevice},
        {"an identifier that is no number", "ID=x\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n",
         TextOtherDevice},
        {"no DEVICE section", "", TextOtherDevice},
    };
    for (const CheckRow& row : rows) {
        // These sections use LF line ends while saved files use CRLF, so the reader must accept
        // both.
        QByteArray text = "[REGISTERS]\nHR_A=1\n";
        if (*row.Device) {
            text += QByteArray("[DEVICE]\n") + row.Device;
        }
        const LoadedConfiguration loaded = ReadConfiguration(IniFile::FromBytes(text), kDevice);
        EXPECT_EQ(loaded.TextNumber, row.TextNumber) << row.Name;
        // A refused device yields no registers, while a version warning still yields the single
        // HR_A register.
        EXPECT_EQ(loaded.Configuration.Registers.size(),
                  row.TextNumber == TextOtherDevice ? 0U : 1U)
            << row.Name;
    }
}

TEST(ConfigurationCheck, CarriesUnknownKeysAndReadsBadValuesAsMinusOne) {
    // Keys are kept whatever their name, in file order. A value that is text, an empty value, or
    // 4294967296, which lies past 32 bits, each reads as -1.
    const IniFile file =
        IniFile::FromBytes("[DEVICE]\nID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n"
                           "[REGISTERS]\nHR_NOT_IN_DESCRIPTION=12\nHR_TEXT=abc\n"
                           "HR_EMPTY=\nHR_WIDE=4294967296\n");
    const LoadedConfiguration loaded = ReadConfiguration(file, kDevice);
    EXPECT_EQ(Names(loaded.Configuration.Registers),
              (QStringList{QStringLiteral("HR_NOT_IN_DESCRIPTION"), QStringLiteral("HR_TEXT"),
                           QStringLiteral("HR_EMPTY"), QStringLiteral("HR_WIDE")}));
    EXPECT_EQ(loaded.Configuration.Values, (std::vector<std::int64_t>{12, -1, -1, -1}));

    // A DEVICE section with no REGISTERS section loads as a valid, empty configuration, not as an
    // error.
    const LoadedConfiguration empty = ReadConfiguration(
        IniFile::FromBytes("[DEVICE]\nID=769\nFIRMWARE=35\nHARDWARE=34\nVERSION=3\n"), kDevice);
    EXPECT_EQ(empty.TextNumber, 0);
    EXPECT_TRUE(empty.Configuration.Registers.empty());
}

} // namespace
