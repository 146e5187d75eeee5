/*
 * Runs a simulated sample indicator and points the program's communication settings at its port.
 * The constructor merges the start values the simulator serves, and UseLine fills in the settings.
 */
#include "SampleDevice.h"

#include "RegisterValuesFile.h"

#include "descriptions/CDeviceDescriptionController.h"
#include "services/CConfigurationController.h"

SampleDevice::SampleDevice(const QHash<QString, std::uint16_t>& overrides, int devices) {
    QHash<QString, std::uint16_t> values =
        ReadRegisterValuesFile(QStringLiteral("simulator/nx48-indicator.ini"));
    // QHash::insert with another hash replaces keys already present, so an override wins over the
    // file's start value.
    values.insert(overrides);
    simulator_ = std::make_unique<DeviceSimulator>(
        SimulatedBus(CDeviceDescriptionController::ReadDeviceDescription(
                         QStringLiteral("descriptors/nx48-indicator.zdd")),
                     values, 1, devices),
        LineFaults{});
    simulator_->Start();
    // UseLine runs after Start, so the settings name the port of the started simulator.
    UseLine(simulator_->PortPath());
}

void UseLine(const QString& port) {
    CommunicationSettings settings;
    settings.Port = port;
    settings.BaudRate = 7;
    settings.DataBits = 3;
    settings.Parity = 2;
    settings.StopBits = 0;
    settings.Timeout = 20;
    settings.Address = 1;
    CConfigurationController::SetCommunicationSettings(settings);
}
