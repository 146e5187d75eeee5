#include "comm/DeviceSearch.h"

#include "comm/CCommunicationController.h"
#include "descriptions/CDescriptionsController.h"
#include "logic/RegisterValueCache.h"
#include "services/CConfigurationController.h"

#include <QString>

#include <map>
#include <optional>

namespace DeviceSearch {

namespace {

constexpr int kFullBar = 100;

void Report(const Progress& progress, std::int32_t textNumber, int position) {
    if (progress) {
        progress(textNumber, position);
    }
}

// The value a register read from the device, as the 16 bits it holds; none when nothing was read.
// Taken unsigned, so that identifiers above 32767 agree with the description's numbers.
std::optional<std::int64_t> ReadValue(const QString& uniqueIdentifier) {
    const std::int64_t value = CRegistersLogicController::GetRegisterValue(uniqueIdentifier);
    if (value == CRegistersLogicController::NoValue) {
        return std::nullopt;
    }
    return value & 0xFFFF;
}

} // namespace

Outcome RecogniseDevice(const Progress& progress) {
    const std::vector<DevicePtr> devices = CDescriptionsController::GetCatalogueDevices();
    const int count = static_cast<int>(devices.size());
    // Ordered by the text of the device-identifier register; equal texts keep catalogue order.
    std::multimap<QString, DevicePtr> candidates;
    for (int i = 0; i < count; ++i) {
        Report(progress, TextPreparing, i);
        const DevicePtr& device = devices[static_cast<std::size_t>(i)];
        candidates.emplace(device->Registers.IdentificationRegisters.DeviceIdentifier, device);
    }

    int position = count;
    bool identifierSeen = false;
    std::optional<Device> found;
    for (const auto& [key, candidate] : candidates) {
        Report(progress, TextSearching, ++position);
        const IdentificationRegisters& registers = candidate->Registers.IdentificationRegisters;
        CConfigurationController::SetCurrentDevice(*candidate);
        const ControllerResult code =
            CCommunicationController::ReadRegisters({{registers.DeviceIdentifier},
                                                     {registers.HardwareVersion},
                                                     {registers.FirmwareVersion}});
        if (code != ControllerResult::Done) {
            // The candidate was only being tried: leaving it current would let the screens
            // configure a device that was never recognised with that candidate's description.
            CConfigurationController::SetCurrentDevice(Device());
            const std::int32_t text =
                CCommunicationController::IsSlaveAddress(
                    CConfigurationController::GetCommunicationSettings().Address)
                    ? TextCommunicationFailed
                    : TextAddressOutOfRange;
            Report(progress, text, kFullBar);
            return {text, code};
        }
        const DeviceIdentification& identification = candidate->Identification;
        const std::optional<std::int64_t> identifier = ReadValue(registers.DeviceIdentifier);
        if (identifier != identification.DeviceIdentifier) {
            continue;
        }
        identifierSeen = true;
        // The register a description calls its hardware version holds the firmware version, and
        // the other way round; the catalogue pairs them the same way.
        const std::optional<std::int64_t> hardwareRegister = ReadValue(registers.HardwareVersion);
        const std::optional<std::int64_t> firmwareRegister = ReadValue(registers.FirmwareVersion);
        if (!hardwareRegister || !firmwareRegister ||
            (*hardwareRegister & VersionMask) != (identification.FirmwareVersion & VersionMask) ||
            (*firmwareRegister & VersionMask) != (identification.HardwareVersion & VersionMask)) {
            continue;
        }
        found = CDescriptionsController::SelectDeviceDescription(
            static_cast<std::uint32_t>(*identifier), *hardwareRegister & VersionMask,
            *firmwareRegister & VersionMask);
        break;
    }

    CConfigurationController::SetCurrentDevice(Device());
    if (found) {
        Report(progress, TextRecognised, kFullBar);
        CConfigurationController::SetCurrentDevice(*found);
        return {TextRecognised, ControllerResult::Done};
    }
    const std::int32_t status = identifierSeen ? TextVersionNotSupported : TextNotFound;
    Report(progress, status, kFullBar);
    return {status, ControllerResult::Done};
}

} // namespace DeviceSearch
