#pragma once

#include "model/Device.h"
#include "model/Interface.h"
#include "services/TextNumbers.h"

#include <QString>

#include <cstdint>
#include <vector>

class IniFile;

// Saved configuration files (".cfg"): the identification of the device a configuration was taken
// from, in section DEVICE, and the raw value of every register of its description, in section
// REGISTERS. No windows here: the screens and the command-line tool share these functions.
namespace ConfigurationFile {

// Texts of the identification check, by text number: a file of another device is refused, a file
// of another version of the same device only warns.
inline constexpr std::int32_t TextOtherDevice = TextNumber::OtherDevice;
inline constexpr std::int32_t TextOtherVersion = TextNumber::OtherVersion;

// Registers and their raw values, parallel and in the same order.
struct SavedConfiguration {
    RegisterIdentificationList Registers;
    std::vector<std::int64_t> Values;
};

// What reading a file against the connected device found.
struct LoadedConfiguration {
    // 0 when the file fits, TextOtherVersion when only the version differs (the configuration is
    // filled), TextOtherDevice when the file is refused (the configuration stays empty).
    std::int32_t TextNumber = 0;
    SavedConfiguration Configuration;
};

// How a 64-bit raw value is kept in the file: its low 32 bits as a signed number, so that 65535
// stays 65535 and the unknown value becomes -1.
std::int32_t SavedValue(std::int64_t rawValue);

// Every register of the device's register list, in list order.
RegisterIdentificationList AllRegisters(const Device& device);
// The cached raw value of each register, in list order.
std::vector<std::int64_t> CachedValues(const RegisterIdentificationList& registers);

// Replaces sections DEVICE and REGISTERS of `file`, entries in list order; other sections stay.
// False, and `file` possibly half changed, when an identifier cannot be an INI key.
bool StoreConfiguration(IniFile& file, const DeviceIdentification& identification,
                        const SavedConfiguration& configuration);
// The same on the file at `path`, read first so that its other sections are kept, written to a
// temporary file that replaces it. False when nothing was written.
bool SaveConfiguration(const QString& path, const DeviceIdentification& identification,
                       const SavedConfiguration& configuration);

// Checks the file's identification against `device` and reads its registers in file order;
// missing or non-numeric numbers read as -1.
LoadedConfiguration ReadConfiguration(const IniFile& file, const DeviceIdentification& device);
// The same on the file at `path`; a missing or unreadable file reads as an empty one, which
// belongs to no device.
LoadedConfiguration LoadConfiguration(const QString& path, const DeviceIdentification& device);

} // namespace ConfigurationFile
