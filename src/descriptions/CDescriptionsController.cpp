/*
 * Keeps one catalogue for the whole process in a function-local static. BuildDescriptionCatalogue
 * fills it, and the Select and Get functions read it. Device descriptions are keyed by device
 * identifier, and interface descriptions by the full identification. A device description enters
 * only together with an interface description whose four numbers match, once per matching pair, so
 * both maps can hold repeats. Selection scans the matching key range and keeps the last candidate
 * whose version is not lower; with the multimaps' insertion order, this makes later descriptions
 * win ties.
 */
#include "CDescriptionsController.h"

#include "CDeviceDescriptionController.h"
#include "CInterfaceDescriptionController.h"

#include <map>

namespace CDescriptionsController {

namespace {

// Only bits 1, 2, 3, 5 and 6 of the firmware and hardware versions tell descriptions apart; the
// device search compares the numbers it reads in the same way.
constexpr std::int64_t kVersionMask = 0x6E;

struct CatalogueState {
    // Equal keys keep their insertion order, which decides ties between descriptions.
    std::multimap<std::uint32_t, DevicePtr> devices;
    // Ordered by DeviceIdentification's own comparison, which the equal_range in
    // SelectInterfaceDescription relies on.
    std::multimap<DeviceIdentification, InterfaceStructure> interfaces;
};

CatalogueState& State() {
    static CatalogueState state;
    return state;
}

bool SameNumbers(const DeviceIdentification& a, const DeviceIdentification& b) {
    // All four numbers must be equal; there is no version mask here, unlike in
    // SelectDeviceDescription.
    return a.DeviceIdentifier == b.DeviceIdentifier && a.Version == b.Version &&
           a.HardwareVersion == b.HardwareVersion && a.FirmwareVersion == b.FirmwareVersion;
}

} // namespace

void BuildDescriptionCatalogue(const QString& descriptorsFolder) {
    BuildDescriptionCatalogue(
        CDeviceDescriptionController::LoadDeviceDescriptions(descriptorsFolder),
        CInterfaceDescriptionController::LoadInterfaceDescriptions(descriptorsFolder));
}

void BuildDescriptionCatalogue(const std::vector<DevicePtr>& devices,
                               const std::vector<InterfaceStructure>& interfaces) {
    CatalogueState& state = State();
    state = {};
    for (const DevicePtr& device : devices) {
        for (const InterfaceStructure& structure : interfaces) {
            // The nested loops pair every device with every matching interface. A device with two
            // matching interface descriptions is inserted twice, each interface description is
            // inserted once per matching device, and a device with no match is not kept.
            if (SameNumbers(structure.deviceIdentification, device->Identification)) {
                state.devices.emplace(device->Identification.DeviceIdentifier, device);
                state.interfaces.emplace(structure.deviceIdentification, structure);
            }
        }
    }
}

Device SelectDeviceDescription(std::uint32_t deviceIdentifier, std::int64_t firmwareVersion,
                               std::int64_t hardwareVersion) {
    // A default Device, returned unchanged when no candidate fits. A candidate replaces it only if
    // its Version is at least the default's.
    Device best;
    const auto [first, last] = State().devices.equal_range(deviceIdentifier);
    for (auto entry = first; entry != last; ++entry) {
        const Device& candidate = *entry->second;
        if ((candidate.Identification.FirmwareVersion & kVersionMask) !=
                (firmwareVersion & kVersionMask) ||
            (candidate.Identification.HardwareVersion & kVersionMask) !=
                (hardwareVersion & kVersionMask)) {
            continue;
        }
        // With >=, a later entry of equal Version replaces an earlier one; repeats of one
        // description from several pairings simply replace it with itself.
        if (candidate.Identification.Version >= best.Identification.Version) {
            best = candidate;
        }
    }
    return best;
}

InterfaceStructure SelectInterfaceDescription(const Device& device) {
    InterfaceStructure best;
    // The range holds the interface descriptions stored under this identification, one copy per
    // device description they were paired with.
    const auto [first, last] = State().interfaces.equal_range(device.Identification);
    for (auto entry = first; entry != last; ++entry) {
        const InterfaceStructure& candidate = entry->second;
        if (!SameNumbers(candidate.deviceIdentification, device.Identification)) {
            continue;
        }
        // The same >= rule as for devices: among equal interface versions, the one inserted last
        // wins.
        if (candidate.version >= best.version) {
            best = candidate;
        }
    }
    return best;
}

std::vector<DevicePtr> GetCatalogueDevices() {
    std::vector<DevicePtr> devices;
    // Iterating the multimap yields key order, so the list is sorted by device identifier whatever
    // order the files came in.
    for (const auto& entry : State().devices) {
        devices.push_back(entry.second);
    }
    return devices;
}

std::vector<InterfaceStructure> GetCatalogueInterfaces() {
    std::vector<InterfaceStructure> interfaces;
    for (const auto& entry : State().interfaces) {
        interfaces.push_back(entry.second);
    }
    return interfaces;
}

} // namespace CDescriptionsController
