/*
 * Keeps a saved configuration in two INI sections through IniFile: StoreConfiguration replaces
 * them, SaveConfiguration puts it between reading and saving the file, and ReadConfiguration
 * checks section DEVICE against the connected device before it takes section REGISTERS.
 */
#include "screens/ConfigurationFile.h"

#include "logic/RegisterValueCache.h"
#include "services/IniFile.h"

namespace ConfigurationFile {

namespace {

const QString kDevice = QStringLiteral("DEVICE");
const QString kRegisters = QStringLiteral("REGISTERS");
const QString kIdentifier = QStringLiteral("ID");
const QString kFirmware = QStringLiteral("FIRMWARE");
const QString kHardware = QStringLiteral("HARDWARE");
const QString kVersion = QStringLiteral("VERSION");

// What a missing or unreadable number reads as; no 16-bit identification number equals it.
constexpr std::int32_t kMissing = -1;

} // namespace

// Low 32 bits, read as signed: 65535 stays 65535, 0x100000005 becomes 5 and 0xFFFFFFFF becomes -1.
std::int32_t SavedValue(std::int64_t rawValue) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rawValue & 0xFFFFFFFF));
}

RegisterIdentificationList AllRegisters(const Device& device) {
    RegisterIdentificationList registers;
    for (const RegisterPtr& reg : *device.Registers.RegisterList) {
        registers.push_back({UniqueIdentifierOf(*reg)});
    }
    return registers;
}

std::vector<std::int64_t> CachedValues(const RegisterIdentificationList& registers) {
    std::vector<std::int64_t> values;
    values.reserve(registers.size());
    for (const RegisterIdentification& entry : registers) {
        values.push_back(CRegistersLogicController::GetRegisterValue(entry.uniqueIdentifier));
    }
    return values;
}

bool StoreConfiguration(IniFile& file, const DeviceIdentification& identification,
                        const SavedConfiguration& configuration) {
    // Erased first so that keys of an earlier save, another device's registers among them, do not
    // remain.
    file.EraseSection(kDevice);
    file.WriteInteger(kDevice, kIdentifier, identification.DeviceIdentifier);
    file.WriteInteger(kDevice, kFirmware, identification.FirmwareVersion);
    file.WriteInteger(kDevice, kHardware, identification.HardwareVersion);
    file.WriteInteger(kDevice, kVersion, identification.Version);
    file.EraseSection(kRegisters);
    for (std::size_t i = 0; i < configuration.Registers.size(); ++i) {
        const std::int64_t value = i < configuration.Values.size()
                                       ? configuration.Values[i]
                                       : CRegistersLogicController::NoValue;
        // Stops at the first identifier that cannot be written; the entries before it stay in
        // `file`.
        if (!file.WriteInteger(kRegisters, configuration.Registers[i].uniqueIdentifier,
                               SavedValue(value))) {
            return false;
        }
    }
    return true;
}

bool SaveConfiguration(const QString& path, const DeviceIdentification& identification,
                       const SavedConfiguration& configuration) {
    // A readable file keeps its other sections; nothing reaches the disk unless every entry was
    // stored.
    IniFile file = IniFile::Read(path).value_or(IniFile());
    return StoreConfiguration(file, identification, configuration) && file.Save(path);
}

LoadedConfiguration ReadConfiguration(const IniFile& file, const DeviceIdentification& device) {
    LoadedConfiguration loaded;
    // A missing number reads as -1, which equals no identification number, so a file without
    // section DEVICE is refused.
    if (file.ReadInteger(kDevice, kIdentifier, kMissing) != device.DeviceIdentifier ||
        file.ReadInteger(kDevice, kFirmware, kMissing) != device.FirmwareVersion ||
        file.ReadInteger(kDevice, kHardware, kMissing) != device.HardwareVersion) {
        loaded.TextNumber = TextOtherDevice;
        return loaded;
    }
    // Checked only once the device matched: a different version warns, yet the registers are still
    // read.
    if (file.ReadInteger(kDevice, kVersion, kMissing) != device.Version) {
        loaded.TextNumber = TextOtherVersion;
    }
    for (const QString& key : file.Keys(kRegisters)) {
        loaded.Configuration.Registers.push_back({key});
        loaded.Configuration.Values.push_back(file.ReadInteger(kRegisters, key, kMissing));
    }
    return loaded;
}

LoadedConfiguration LoadConfiguration(const QString& path, const DeviceIdentification& device) {
    return ReadConfiguration(IniFile::Read(path).value_or(IniFile()), device);
}

} // namespace ConfigurationFile
