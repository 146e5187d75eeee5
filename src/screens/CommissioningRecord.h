#pragma once

#include "comm/ControllerResult.h"
#include "model/Device.h"
#include "model/Interface.h"
#include "screens/BatchApply.h"
#include "screens/CommissioningReport.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// What the commissioning report records of one device of a series: who it is, as read from the
// device itself, and how its configuration went.

// The identification and serial number read from the device connected now.
struct DeviceIdentity {
    // The result code of the read; nothing below is known unless it is Done.
    ControllerResult ResultCode = ControllerResult::Done;
    // The device's own numbers: the register a description calls its hardware version holds the
    // firmware version and the other way round, as the device search reads them.
    std::uint16_t DeviceIdentifier = 0;
    std::uint16_t HardwareVersion = 0;
    std::uint16_t FirmwareVersion = 0;
    // As the device shows it; empty when its description has no serial-number register.
    QString SerialNumber;
};

// No description marks a register as the serial number, so the report takes the registers that
// cannot be written and whose mnemonic begins with "SN" or "SER" (SNLO, SNHI, SERN, ...). A
// virtual register among them stands for its components, which are then not taken themselves.
RegisterIdentificationList SerialNumberRegisters(const Device& device);

// Reads the identification registers and the serial-number registers of `device`'s description
// through the communication controller, at the configured address.
DeviceIdentity ReadDeviceIdentity(const Device& device);

struct DeviceRecord {
    QDateTime Time;
    int Address = 0;
    // The description the series writes with.
    const Device* Recognised = nullptr;
    DeviceIdentity Identity;
    ApplyResult Result;
};

// The report line of the device, with its verdict: failed (with the first reason: the device
// did not answer or is another one, a value was refused, a write or the read-back failed), not
// held (the registers whose value came back otherwise), or held.
CommissioningReport::Line RecordLine(const DeviceRecord& record);
