#pragma once

#include "model/Device.h"

#include <QString>

#include <cstdint>

// The serial line and the device address, as the settings file stores them: line settings are
// indexes (how they become line settings belongs to the serial line).
struct CommunicationSettings {
    // Serial port name such as "COM3" or "/dev/serial/by-id/..."; empty when no port is chosen.
    QString Port;
    std::int32_t BaudRate = 0; // 0 → 1200, 1 → 2400, ... 7 → 115200, 8 → 256000
    std::int32_t DataBits = 0; // data bits minus 5
    std::int32_t Parity = 0;   // 0 even, 1 odd, 2 none, 3 mark, 4 space
    std::int32_t StopBits = 0; // 0 one stop bit, anything else two
    std::int32_t Timeout = 0;  // milliseconds added to the read time-out of every request
    std::int32_t Address = 0;  // Modbus slave address
    bool BlockRead = true;     // read runs of consecutive registers in one request where allowed

    bool operator==(const CommunicationSettings&) const = default;
};

// The settings of the program and the run-time state the screens share. User-interface thread
// only.
namespace CConfigurationController {

// Longer port names are refused when the port is to be opened. The settings keep them whole:
// a name cut short would open another port, and saving would overwrite the user's setting.
inline constexpr qsizetype MaxPortLength = 255;

// Reads default.ini from the per-user folder, or from the program's folder when the per-user
// file is missing or unreadable; missing keys and values that are not integers take the
// defaults.
void LoadSettings();
// Writes the ten settings into default.ini of the per-user folder, creating the folder and
// keeping other keys of the file. False when the file could not be written; the old file is
// then unchanged.
bool SaveSettings();

CommunicationSettings GetCommunicationSettings();
void SetCommunicationSettings(const CommunicationSettings& settings);

// Unwritten edits when a screen is left: 0 write, 1 drop, 2 ask.
std::int32_t GetAutoWrite();
void SetAutoWrite(std::int32_t value);
// Leaving the configuration screen: 0 save the configuration, 1 ask first, other values nothing.
std::int32_t GetAutoSave();
void SetAutoSave(std::int32_t value);
// Language number 0..3.
std::int32_t GetLanguage();
void SetLanguage(std::int32_t value);

bool GetShowMessages();
void SetShowMessages(bool value);
bool GetLogEnabled();
void SetLogEnabled(bool value);
std::int32_t GetRecognisedFirmwareVersion();
void SetRecognisedFirmwareVersion(std::int32_t value);

// The device password of the current session (DeviceSession) as decimal text; empty when not
// known.
QString GetPassword();
void SetPassword(const QString& password);

// The current session's device: a copy that shares the device's lists and objects.
Device GetCurrentDevice();
// Makes `device` current, takes its default password, clears the register value cache and
// caches the password under the personalization register. A default password that is not a
// number is kept as the password but not cached.
void SetCurrentDevice(const Device& device);

} // namespace CConfigurationController
