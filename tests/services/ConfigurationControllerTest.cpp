/*
 * Tests how the configuration controller loads and saves its settings and how it takes a
 * recognised device. A fixture points the program and user-data folders at a temporary directory
 * and writes settings files there. Each load runs over deliberately unlikely values, so any value
 * LoadSettings failed to overwrite shows up. Every loaded value is then compared with one row of
 * expected numbers. Saving tests either read back the exact bytes written or parse them with
 * IniFile. Device tests check that SetCurrentDevice replaces the password and clears the register
 * cache, reseeding only the personalization register from the default password.
 */
#include "logic/RegisterValueCache.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CConfigurationController;

// The settings as loaded, in one row.
struct Settings {
    const char* port;
    // Fields follow the order of the CommunicationSettings initializer in ExpectCurrentSettings,
    // so each row can be written positionally.
    std::int32_t baudRate, dataBits, parity, stopBits, timeout, address;
    std::int32_t autoWrite, autoSave, language;
};

// These are the values LoadSettings must give for each key that no file supplies or that holds no
// valid integer.
constexpr Settings kDefaults{"", 7, 3, 2, 1, 300, 1, 2, 1, 1};

void ExpectCurrentSettings(const Settings& expected) {
    const CommunicationSettings expectedCommunication{QString::fromUtf8(expected.port),
                                                      expected.baudRate,
                                                      expected.dataBits,
                                                      expected.parity,
                                                      expected.stopBits,
                                                      expected.timeout,
                                                      expected.address};
    const CommunicationSettings current = GetCommunicationSettings();
    // Port is checked on its own so that a mismatch prints both strings; the combined check below
    // prints only the numbers.
    EXPECT_EQ(current.Port, expectedCommunication.Port);
    EXPECT_TRUE(current == expectedCommunication)
        << "baud " << current.BaudRate << ", data " << current.DataBits << ", parity "
        << current.Parity << ", stop " << current.StopBits << ", timeout " << current.Timeout
        << ", address " << current.Address;
    EXPECT_EQ(GetAutoWrite(), expected.autoWrite);
    EXPECT_EQ(GetAutoSave(), expected.autoSave);
    EXPECT_EQ(GetLanguage(), expected.language);
}

void SetUnlikelyValues() {
    // Nine is unlike any default, and STALE unlike any port, so a value left untouched by
    // LoadSettings fails the comparison.
    SetCommunicationSettings({QStringLiteral("STALE"), 9, 9, 9, 9, 9, 9});
    SetAutoWrite(9);
    SetAutoSave(9);
    SetLanguage(9);
}

class SettingsFolders : public testing::Test {
protected:
    // Only the program folder is created; the user folder stays missing so that saving has to
    // create it. The user path ends in a slash, like the default returned by UserDataFolder.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("program")));
        SetProgramFolder(PathOf("program"));
        SetUserDataFolder(PathOf("user/Trevik/"));
    }

    // Empty text restores the default folders, so later tests do not inherit this fixture's
    // temporary paths.
    void TearDown() override {
        SetProgramFolder({});
        SetUserDataFolder({});
    }

    QString PathOf(const char* relative) const {
        return QDir(root_.path()).filePath(QString::fromUtf8(relative));
    }

    void WriteFile(const char* relative, const QByteArray& bytes) const {
        const QString path = PathOf(relative);
        // Parent folders are made first, so a file can be placed inside the user folder that SetUp
        // leaves missing.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative;
        file.write(bytes);
    }

    QByteArray ReadFile(const char* relative) const {
        QFile file(PathOf(relative));
        // A file that cannot be opened reads as a marker text that matches no expected content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir root_;
};

struct LoadCase {
    const char* name;
    const char* programFile; // nullptr: no file beside the executable
    const char* userFile;    // nullptr: no per-user file
    Settings expected;
};

class LoadSettingsTest : public SettingsFolders, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadSettingsTest, LoadsEveryValueOrItsDefault) {
    const LoadCase& row = GetParam();
    // An empty string still writes an empty file; only nullptr means no file at all, and the
    // EmptyFile and NoFile rows depend on that difference.
    if (row.programFile) {
        WriteFile("program/default.ini", row.programFile);
    }
    if (row.userFile) {
        WriteFile("user/Trevik/default.ini", row.userFile);
    }
    SetUnlikelyValues();
    LoadSettings();
    ExpectCurrentSettings(row.expected);
}

// Sets all ten keys to values that differ from kDefaults, using LF line endings; kFullFileSettings
// holds the same values in Settings order.
constexpr const char* kFullFile = "[INTERFACE]\nAUTOWRITE=0\nAUTOSAVE=2\nLANGUAGE=3\n"
                                  "[COMMUNICATION]\nPORT=COM3\nBAUDRATE=4\nDATABITS=2\nPARITY=0\n"
                                  "STOPBITS=0\nTIMEOUT=50\nADDRESS=247\n";
constexpr Settings kFullFileSettings{"COM3", 4, 2, 0, 0, 50, 247, 0, 2, 3};

// The user file wins as a whole, not key by key. In UserFileFirst, BAUDRATE 6 is taken from it,
// while the program file's ADDRESS 5 is ignored and address stays at 1. EmptyUserFileStillWins
// gives all defaults despite a full program file. In GarbageValues, a text, empty, fractional or
// overflowing value each keep its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsTest,
    testing::Values(
        LoadCase{"NoFile", nullptr, nullptr, kDefaults},
        LoadCase{"EmptyFile", "", nullptr, kDefaults},
        LoadCase{"EveryKey", kFullFile, nullptr, kFullFileSettings},
        LoadCase{
            "GarbageValues",
            "[INTERFACE]\nAUTOWRITE=yes\nAUTOSAVE=\nLANGUAGE=1.5\n[COMMUNICATION]\nBAUDRATE=fast\n"
            "DATABITS=8 bits\nPARITY=none\nSTOPBITS=--1\nTIMEOUT=99999999999\nADDRESS=0x\n",
            nullptr, kDefaults},
        LoadCase{"NamesWithoutCase",
                 "[communication]\nBaudRate=3\n[Interface]\nlanguage=0\n",
                 nullptr,
                 {"", 3, 3, 2, 1, 300, 1, 2, 1, 0}},
        LoadCase{"UserFileFirst",
                 "[COMMUNICATION]\nBAUDRATE=1\nADDRESS=5\n",
                 "[COMMUNICATION]\nBAUDRATE=6\n",
                 {"", 6, 3, 2, 1, 300, 1, 2, 1, 1}},
        LoadCase{"EmptyUserFileStillWins", kFullFile, "", kDefaults},
        // Names are kept whole, as written: a name cut or altered would open another port.
        LoadCase{
            "LongPortNameKeptWhole",
            "[COMMUNICATION]\nPORT=/dev/serial/by-id/usb-Converter_RS485_A50285BI-if00-port0\n",
            nullptr,
            {"/dev/serial/by-id/usb-Converter_RS485_A50285BI-if00-port0", 7, 3, 2, 1, 300, 1, 2, 1,
             1}},
        LoadCase{"PortOf19Kept",
                 nullptr,
                 "[COMMUNICATION]\nPORT=/dev/ttyUSB0123456\n",
                 {"/dev/ttyUSB0123456", 7, 3, 2, 1, 300, 1, 2, 1, 1}},
        LoadCase{"PortKeptAsWritten",
                 "[COMMUNICATION]\nPORT=C\xCE\xA9M\xC4\x80X\n",
                 nullptr,
                 {"C\xCE\xA9M\xC4\x80X", 7, 3, 2, 1, 300, 1, 2, 1, 1}}),
    [](const testing::TestParamInfo<LoadCase>& row) { return std::string(row.param.name); });

// A directory stands where the user file should be, so the user file cannot be read. LoadSettings
// therefore takes the program file, and address 33 arrives from there.
TEST_F(SettingsFolders, UnreadableUserFileFallsBackToTheProgramFile) {
    WriteFile("program/default.ini", "[COMMUNICATION]\nADDRESS=33\n");
    ASSERT_TRUE(QDir().mkpath(PathOf("user/Trevik/default.ini")));
    SetUnlikelyValues();
    LoadSettings();
    EXPECT_EQ(GetCommunicationSettings().Address, 33);
}

// The saved file uses CRLF line endings and puts INTERFACE before COMMUNICATION. Values the test
// did not change keep their defaults, such as AUTOSAVE 1 and BAUDRATE 7.
TEST_F(SettingsFolders, SaveCreatesTheUserFolderAndWritesTheTenKeysInOrder) {
    LoadSettings();
    SetAutoWrite(0);
    SetLanguage(3);
    CommunicationSettings communication = GetCommunicationSettings();
    communication.Port = QStringLiteral("COM7");
    communication.Address = 12;
    SetCommunicationSettings(communication);

    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadFile("user/Trevik/default.ini"),
              QByteArray("[INTERFACE]\r\nAUTOWRITE=0\r\nAUTOSAVE=1\r\nLANGUAGE=3\r\n"
                         "[COMMUNICATION]\r\nPORT=COM7\r\nBAUDRATE=7\r\nDATABITS=3\r\nPARITY=2\r\n"
                         "STOPBITS=1\r\nTIMEOUT=300\r\nADDRESS=12\r\n"));
    // Saving writes only to the user folder and never creates a file beside the program.
    EXPECT_FALSE(QFileInfo::exists(PathOf("program/default.ini")));
}

// Saving goes to the user file, so the program file keeps its bytes. Blanking the program file
// afterwards proves that the next load reads the values back from the saved user file.
TEST_F(SettingsFolders, UnchangedRunSavesTheLoadedValuesAndTheNextRunReadsThem) {
    WriteFile("program/default.ini", kFullFile);
    LoadSettings();
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadFile("program/default.ini"), QByteArray(kFullFile)) << "the shipped file stays";

    WriteFile("program/default.ini", "");
    SetUnlikelyValues();
    LoadSettings();
    ExpectCurrentSettings(kFullFileSettings);
}

// Keys and sections the controller does not own survive a save. The controller's own keys are
// appended after EXTRA within INTERFACE, rather than placed ahead of it.
TEST_F(SettingsFolders, SaveKeepsOtherKeysOfTheUserFile) {
    WriteFile("user/Trevik/default.ini", "[INTERFACE]\nEXTRA=keep\n; note\n[OTHER]\nX=1\n");
    LoadSettings();
    ASSERT_TRUE(SaveSettings());
    const std::optional<IniFile> saved = IniFile::Read(PathOf("user/Trevik/default.ini"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ReadString(QStringLiteral("INTERFACE"), QStringLiteral("EXTRA")),
              QStringLiteral("keep"));
    EXPECT_EQ(saved->ReadString(QStringLiteral("OTHER"), QStringLiteral("X")), QStringLiteral("1"));
    EXPECT_EQ(saved->Keys(QStringLiteral("INTERFACE")),
              (QStringList{QStringLiteral("EXTRA"), QStringLiteral("AUTOWRITE"),
                           QStringLiteral("AUTOSAVE"), QStringLiteral("LANGUAGE")}));
}

TEST_F(SettingsFolders, FailedSaveReportsAndLeavesTheOldFileIntact) {
    LoadSettings();
    SetAutoWrite(0);

    // A folder that cannot be made: its parent is a regular file.
    WriteFile("blocker", "x");
    // This save fails because no folder can be created beneath a path that is a regular file.
    SetUserDataFolder(PathOf("blocker/Trevik/"));
    EXPECT_FALSE(SaveSettings());

    // A file that cannot be replaced: the settings file links to a name at the file system's
    // length limit, beside which no temporary file can be made, whatever the user's rights.
    const QByteArray old = "[INTERFACE]\r\nAUTOWRITE=2\r\n";
    const QByteArray longName = "user/" + QByteArray(250, 'd');
    WriteFile(longName.constData(), old);
    ASSERT_TRUE(QDir().mkpath(PathOf("user/Trevik")));
    ASSERT_TRUE(QFile::link(PathOf(longName.constData()), PathOf("user/Trevik/default.ini")));
    SetUserDataFolder(PathOf("user/Trevik/"));
    EXPECT_FALSE(SaveSettings());
    // The file behind the link still holds its old bytes, so the failed save replaced nothing.
    EXPECT_EQ(ReadFile(longName.constData()), old);
}

struct DeviceCase {
    const char* name;
    const char* defaultPassword;
    std::int64_t cached; // under the personalization register
};

class SetCurrentDeviceTest : public testing::TestWithParam<DeviceCase> {};

// The stale password and both cached register values are set first, so the test can see
// SetCurrentDevice replace or clear each one.
TEST_P(SetCurrentDeviceTest, TakesThePasswordAndResetsTheCache) {
    const DeviceCase& row = GetParam();
    Device device;
    device.Identification.DeviceIdentifier = 21;
    device.DefaultPassword = QString::fromUtf8(row.defaultPassword);
    device.Registers.ProtectionRegisters.Personalization = QStringLiteral("HR_PSWD");
    SetPassword(QStringLiteral("stale"));
    // HR_OTHER shows that the whole cache is cleared, while HR_PSWD, named as the device's
    // personalization register, is refilled afterwards.
    CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_OTHER"), 5);
    CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_PSWD"), 77);

    SetCurrentDevice(device);

    EXPECT_EQ(GetPassword(), QString::fromUtf8(row.defaultPassword));
    // The default password is parsed as an integer: "1234" gives 1234 and "0" gives 0, while an
    // empty text or "12ab" leaves the register with NoValue.
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_PSWD")), row.cached);
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_OTHER")),
              CRegistersLogicController::NoValue);
    const Device current = GetCurrentDevice();
    EXPECT_EQ(current.Identification.DeviceIdentifier, 21);
    EXPECT_EQ(current.Registers.RegisterList, device.Registers.RegisterList)
        << "copies share the list";
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, SetCurrentDeviceTest,
    testing::Values(DeviceCase{"Zero", "0", 0}, DeviceCase{"Number", "1234", 1234},
                    DeviceCase{"Empty", "", CRegistersLogicController::NoValue},
                    DeviceCase{"NotANumber", "12ab", CRegistersLogicController::NoValue}),
    [](const testing::TestParamInfo<DeviceCase>& row) { return std::string(row.param.name); });

// Setting a default-constructed Device resets the identifier to 0 and empties the password, so
// nothing of the earlier device remains.
TEST(SetCurrentDeviceTest, EmptyDeviceForgetsTheRecognisedOne) {
    Device device;
    device.Identification.DeviceIdentifier = 21;
    device.DefaultPassword = QStringLiteral("5");
    SetCurrentDevice(device);
    SetCurrentDevice(Device{});
    EXPECT_EQ(GetCurrentDevice().Identification.DeviceIdentifier, 0);
    EXPECT_TRUE(GetPassword().isEmpty());
}

} // namespace
