#pragma once

#include "comm/ControllerResult.h"
#include "model/Device.h"
#include "model/Interface.h"

#include <cstdint>
#include <vector>

class ModbusMaster;

// Reads and writes registers of the current device description on the configured serial port,
// one Modbus request per register, or per run of consecutive registers where the description
// allows multiple reads. Every operation opens the port, works, closes it again and
// logs each step; values that were transferred successfully go to the register value cache.
// User-interface thread only.
namespace CCommunicationController {

// Reads every physical register of the list; the personalization register is not read but
// takes the stored device password. The values are cached only when every read succeeded.
ControllerResult ReadRegisters(const RegisterIdentificationList& registers);

// Writes values[i] to registers[i] for every physical register of the list; writing the
// personalization register changes the device password first. Every value of the list is
// cached only when every write succeeded. A value outside -32768..65535 for a physical register,
// or a value array of another length, fails with WriteFailed before the port is opened.
ControllerResult WriteRegisters(const RegisterIdentificationList& registers,
                                const std::vector<std::int64_t>& values);

// The device's password; 0 when the port cannot be opened, the request fails or the port
// cannot be closed.
std::int32_t ReadDevicePassword();

// Authenticates with the stored device password and sends `newPassword` (its low 16 bits) on the
// open `master`; on success the stored password becomes `newPassword`. Done, or WriteFailed.
ControllerResult ChangeDevicePassword(ModbusMaster& master, std::int32_t newPassword);

// Whether a device may have `address`: 1 to 247. Operations with another address in the
// settings send nothing and fail as a port that could not be opened.
bool IsSlaveAddress(std::int32_t address);

// The default read / write function code of the device's first Modbus RTU protocol entry;
// 3 / 6 when it has none.
std::int32_t ReadCommandOf(const Device& device);
std::int32_t WriteCommandOf(const Device& device);

} // namespace CCommunicationController
