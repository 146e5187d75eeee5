/*
 * Helpers the screen tests use to find register addresses, pick the sample indicator and write
 * saved configurations. AddressOf looks a register up in the current description.
 * MakeSampleCurrent chooses the catalogue entry. SaveConfiguration needs a device on the line: it
 * reads every register of the current device into the cache, overlays the changes and writes the
 * file. The communication settings and the current device must therefore be set before it is
 * called.
 */
#include "SampleConfiguration.h"

#include "ControllerResultPrinting.h"

#include "comm/CCommunicationController.h"
#include "descriptions/CDescriptionsController.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "screens/ConfigurationFile.h"
#include "services/CConfigurationController.h"

#include <gtest/gtest.h>

// A register whose information is not physical casts to null. The expectation then fails with the
// identifier in its message, and 0 is returned so the test can go on.
std::uint16_t AddressOf(const QString& uniqueIdentifier) {
    const auto information = std::dynamic_pointer_cast<const PhysicalInformation>(
        CRegistersLogicController::FindRegister(uniqueIdentifier)->GetInformation());
    EXPECT_TRUE(information) << uniqueIdentifier.toStdString();
    return information ? information->Address : 0;
}

std::uint16_t AddressOf(const char* uniqueIdentifier) {
    return AddressOf(QString::fromLatin1(uniqueIdentifier));
}

void MakeSampleCurrent() {
    for (const DevicePtr& device : CDescriptionsController::GetCatalogueDevices()) {
        // Every match is made current in turn, so the last entry with identifier 0x0301 wins. With
        // none, the current device stays as it was.
        if (device->Identification.DeviceIdentifier == 0x0301) {
            CConfigurationController::SetCurrentDevice(*device);
        }
    }
}

void SaveConfiguration(const QString& path, const Changes& changes, bool anotherDevice) {
    const Device device = CConfigurationController::GetCurrentDevice();
    const RegisterIdentificationList registers = ConfigurationFile::AllRegisters(device);
    // ASSERT_ returns from this void function on failure, so no file is written after a failed
    // read.
    ASSERT_EQ(CCommunicationController::ReadRegisters(registers), ControllerResult::Done);
    std::vector<std::int64_t> values = ConfigurationFile::CachedValues(registers);
    // values runs parallel to registers. A change whose name no register has is ignored, and for a
    // name given twice the later value stays.
    for (const auto& [name, value] : changes) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            if (registers[i].uniqueIdentifier == QLatin1String(name)) {
                values[i] = value;
            }
        }
    }
    // The cache is emptied once the values have been taken, so later steps start with no cached
    // values.
    CRegistersLogicController::ClearRegisterValues();
    DeviceIdentification identification = device.Identification;
    if (anotherDevice) {
        // The identification is a copy, so only the file carries the raised identifier: with the
        // sample current, 0x0301 is saved as 0x0302.
        ++identification.DeviceIdentifier;
    }
    ASSERT_TRUE(ConfigurationFile::SaveConfiguration(path, identification, {registers, values}));
}
