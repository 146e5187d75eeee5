#pragma once

#include "DeviceSimulator.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

// The sample process indicator (descriptors/nx48-indicator.zdd with its simulator values) served
// on a pseudo-terminal from a thread, with the communication settings pointing at it.
class SampleDevice {
public:
    // `overrides` replace start values, identification registers included. With more than one
    // device, the next fresh one answers at address 1 once the one there has moved away.
    explicit SampleDevice(const QHash<QString, std::uint16_t>& overrides = {}, int devices = 1);

    DeviceSimulator& Simulator() { return *simulator_; }

private:
    std::unique_ptr<DeviceSimulator> simulator_;
};

// The communication settings of the tests: the port, 115200 baud, eight data bits, no parity,
// one stop bit, address 1.
void UseLine(const QString& port);
