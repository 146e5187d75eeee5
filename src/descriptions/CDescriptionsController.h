#pragma once

#include "model/Device.h"
#include "model/Interface.h"

#include <QString>

#include <cstdint>
#include <vector>

// The catalogue of every device description that has an interface description, and of those
// interface descriptions, for the whole run. It answers which description fits a recognised
// device and which interface description belongs to a device description.
namespace CDescriptionsController {

// Reads the device and interface descriptions of `descriptorsFolder` (the program passes
// "<program folder>/descriptors") and pairs them. Called once at start-up.
void BuildDescriptionCatalogue(const QString& descriptorsFolder);

// Pairs descriptions already read, each list in the order its files were found; whatever an
// earlier build held is replaced.
void BuildDescriptionCatalogue(const std::vector<DevicePtr>& devices,
                               const std::vector<InterfaceStructure>& interfaces);

// The description for numbers read from a device: same device identifier, firmware and hardware
// versions equal under the version mask; the greatest `Version` wins, the later one on a tie.
// An empty `Device` when none fits.
Device SelectDeviceDescription(std::uint32_t deviceIdentifier, std::int64_t firmwareVersion,
                               std::int64_t hardwareVersion);

// The interface description of the same four numbers as `device` with the greatest interface
// version, the later one on a tie; the empty `InterfaceStructure` when there is none.
InterfaceStructure SelectInterfaceDescription(const Device& device);

// Every entry of the device catalogue in catalogue order (by device identifier, then as
// inserted); a description paired with n interface descriptions appears n times.
std::vector<DevicePtr> GetCatalogueDevices();

// Every entry of the interface catalogue in catalogue order (by device identifier, then as
// inserted); an interface description paired with n device descriptions appears n times.
std::vector<InterfaceStructure> GetCatalogueInterfaces();

} // namespace CDescriptionsController
