#pragma once

#include "model/Device.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

// One simulated device: its Modbus address and its registers.
struct SimulatedDevice {
    std::uint8_t Address = 1;
    std::map<std::uint16_t, std::uint16_t> Registers; // physical registers by Modbus address
    std::uint16_t Password = 0;                       // at register 345 for functions 70 and 71
};

// A bad --values entry or option value.
class SimulatorError : public std::runtime_error {
public:
    explicit SimulatorError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// The devices on the simulated bus and how they answer one request frame. Every device starts as
// the description says: its physical registers at their addresses, the identification numbers
// in the identification registers, `values` (raw values by unique identifier) over them, and its
// address in the address register. When a device moves away from the start address, the next
// of `devices` fresh devices takes its place there, as in batch configuration.
class SimulatedBus {
public:
    // Raises SimulatorError for a value of an unknown or virtual register, an address outside
    // 1..247 or fewer than one device.
    SimulatedBus(const Device& description, const QHash<QString, std::uint16_t>& values,
                 int startAddress, int devices);

    // The reply to one received frame, or none: a real device stays silent on a wrong CRC or
    // another slave address. Served: 3 and 4 (read), 6 (write single register), 70 and 71 (the
    // same on the device-specific side, with the device password at 345); exception replies for
    // an unknown function (1), register (2) or value (3).
    std::optional<QByteArray> Answer(QByteArrayView frame);

    // The devices that have appeared so far, in order of appearance.
    const std::vector<SimulatedDevice>& Devices() const { return devices_; }

private:
    std::uint16_t* Register(SimulatedDevice& device, std::uint8_t function, std::uint16_t address);
    QByteArray Read(SimulatedDevice& device, QByteArrayView frame);
    QByteArray Write(std::size_t deviceIndex, QByteArrayView frame);

    SimulatedDevice fresh_;
    std::optional<std::uint16_t> addressRegister_;
    std::uint8_t startAddress_ = 1;
    int devicesLeft_ = 0;
    std::vector<SimulatedDevice> devices_;
};
