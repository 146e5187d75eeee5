/*
 * Holds the program's settings in one static state and moves them to and from default.ini through
 * IniFile. LoadSettings reads the per-user file or the program folder's copy and feeds each value
 * through the setters. SaveSettings writes the values into the per-user file, starting from
 * whatever that same read returns. The password and the current device live in the DeviceSession
 * instead.
 */
#include "CConfigurationController.h"

#include "ApplicationFolders.h"
#include "IniFile.h"
#include "descriptions/TextConversion.h"
#include "logic/DeviceSession.h"
#include "logic/RegisterValueCache.h"

#include <QDir>

namespace CConfigurationController {

namespace {

const QString kFileName = QStringLiteral("default.ini");
const QString kInterface = QStringLiteral("INTERFACE");
const QString kCommunication = QStringLiteral("COMMUNICATION");

// These serve both as the fresh state and as the fallback for missing keys, so a run without a
// file matches a run with an empty file.
constexpr std::int32_t kDefaultAutoWrite = 2;
constexpr std::int32_t kDefaultAutoSave = 1;
constexpr std::int32_t kDefaultLanguage = 1;

struct ConfigurationState {
    CommunicationSettings communication;
    std::int32_t autoWrite = kDefaultAutoWrite;
    std::int32_t autoSave = kDefaultAutoSave;
    std::int32_t language = kDefaultLanguage;
    // These three fields are neither loaded nor saved here; each run starts them at these values.
    bool showMessages = true;
    bool logEnabled = true;
    std::int32_t recognisedFirmwareVersion = 0;
};

ConfigurationState& State() {
    static ConfigurationState state;
    return state;
}

// The per-user file holds what the user changed; the file beside the executable is what the
// installation ships. A run reads back what the previous run saved.
std::optional<IniFile> ReadSettingsFile() {
    const QString userFolder = UserDataFolder();
    if (!userFolder.isEmpty()) {
        // A per-user file that cannot be opened, exceeds IniFile's size limit or fails to read
        // falls through to the shipped file, just as a missing one does.
        if (std::optional<IniFile> file = IniFile::Read(QDir(userFolder).filePath(kFileName))) {
            return file;
        }
    }
    return IniFile::Read(QDir(ProgramFolder()).filePath(kFileName));
}

} // namespace

void LoadSettings() {
    // With no readable file, an empty IniFile makes every read below return its default.
    const IniFile file = ReadSettingsFile().value_or(IniFile());
    SetAutoWrite(file.ReadInteger(kInterface, QStringLiteral("AUTOWRITE"), kDefaultAutoWrite));
    SetAutoSave(file.ReadInteger(kInterface, QStringLiteral("AUTOSAVE"), kDefaultAutoSave));
    SetLanguage(file.ReadInteger(kInterface, QStringLiteral("LANGUAGE"), kDefaultLanguage));

    CommunicationSettings settings;
    settings.Port = file.ReadString(kCommunication, QStringLiteral("PORT"));
    // With no COMMUNICATION section, the line defaults to index 7 (115200 baud by the header's
    // table), 8 data bits, no parity, slave address 1 and 300 ms of extra time-out.
    settings.BaudRate = file.ReadInteger(kCommunication, QStringLiteral("BAUDRATE"), 7);
    settings.DataBits = file.ReadInteger(kCommunication, QStringLiteral("DATABITS"), 3);
    settings.Parity = file.ReadInteger(kCommunication, QStringLiteral("PARITY"), 2);
    settings.StopBits = file.ReadInteger(kCommunication, QStringLiteral("STOPBITS"), 1);
    settings.Timeout = file.ReadInteger(kCommunication, QStringLiteral("TIMEOUT"), 300);
    settings.Address = file.ReadInteger(kCommunication, QStringLiteral("ADDRESS"), 1);
    // Set by hand where a device's runs of registers misbehave; saving keeps it as it is.
    settings.BlockRead = file.ReadInteger(kCommunication, QStringLiteral("BLOCKREAD"), 1) != 0;
    SetCommunicationSettings(settings);
}

bool SaveSettings() {
    const QString folder = UserDataFolder();
    if (folder.isEmpty()) {
        return false;
    }
    // A folder that cannot be made shows up as a failed save below.
    QDir().mkpath(folder);
    // Starting from the file that was read keeps keys that other versions of the program wrote.
    IniFile file = ReadSettingsFile().value_or(IniFile());
    // When no per-user file exists yet, the shipped file is the starting point, so its other keys
    // are carried into the new per-user copy.
    const ConfigurationState& state = State();
    file.WriteInteger(kInterface, QStringLiteral("AUTOWRITE"), state.autoWrite);
    file.WriteInteger(kInterface, QStringLiteral("AUTOSAVE"), state.autoSave);
    file.WriteInteger(kInterface, QStringLiteral("LANGUAGE"), state.language);
    const CommunicationSettings& settings = state.communication;
    file.WriteString(kCommunication, QStringLiteral("PORT"), settings.Port);
    file.WriteInteger(kCommunication, QStringLiteral("BAUDRATE"), settings.BaudRate);
    file.WriteInteger(kCommunication, QStringLiteral("DATABITS"), settings.DataBits);
    file.WriteInteger(kCommunication, QStringLiteral("PARITY"), settings.Parity);
    file.WriteInteger(kCommunication, QStringLiteral("STOPBITS"), settings.StopBits);
    file.WriteInteger(kCommunication, QStringLiteral("TIMEOUT"), settings.Timeout);
    // BLOCKREAD is not written: an entry in the file that was read is carried over unchanged;
    // otherwise none is written, and the next load takes its default of on.
    file.WriteInteger(kCommunication, QStringLiteral("ADDRESS"), settings.Address);
    // Only Save's outcome is returned; a write that IniFile refuses, such as a port name with a
    // line break, leaves that key as it was.
    return file.Save(QDir(folder).filePath(kFileName));
}

CommunicationSettings GetCommunicationSettings() {
    return State().communication;
}

void SetCommunicationSettings(const CommunicationSettings& settings) {
    State().communication = settings;
}

std::int32_t GetAutoWrite() {
    return State().autoWrite;
}
void SetAutoWrite(std::int32_t value) {
    State().autoWrite = value;
}
std::int32_t GetAutoSave() {
    return State().autoSave;
}
void SetAutoSave(std::int32_t value) {
    State().autoSave = value;
}
std::int32_t GetLanguage() {
    return State().language;
}
void SetLanguage(std::int32_t value) {
    State().language = value;
}

bool GetShowMessages() {
    return State().showMessages;
}
void SetShowMessages(bool value) {
    State().showMessages = value;
}
bool GetLogEnabled() {
    return State().logEnabled;
}
void SetLogEnabled(bool value) {
    State().logEnabled = value;
}
std::int32_t GetRecognisedFirmwareVersion() {
    return State().recognisedFirmwareVersion;
}
void SetRecognisedFirmwareVersion(std::int32_t value) {
    State().recognisedFirmwareVersion = value;
}

QString GetPassword() {
    // The password belongs to the session rather than the settings state, so it never reaches
    // default.ini.
    return CurrentSession().Password;
}
void SetPassword(const QString& password) {
    CurrentSession().Password = password;
}

Device GetCurrentDevice() {
    return CurrentSession().CurrentDevice;
}

void SetCurrentDevice(const Device& device) {
    DeviceSession& session = CurrentSession();
    session.CurrentDevice = device;
    session.Password = device.DefaultPassword;
    // The previous device's cached values are dropped before the password is stored, so the stored
    // value survives the clear.
    CRegistersLogicController::ClearRegisterValues();
    if (session.Password.isEmpty()) {
        return;
    }
    // Shows the password in the password-change register without reading it from the device.
    if (const std::optional<std::int32_t> number = ParseInteger(session.Password)) {
        CRegistersLogicController::StoreRegisterValue(
            device.Registers.ProtectionRegisters.Personalization, *number);
    }
}

} // namespace CConfigurationController
