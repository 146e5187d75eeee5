#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The number the firmware-update library knows a serial port by: the first run of decimal digits
// in the last component of the port name ("COM12" gives 12, "/dev/ttyUSB3" 3, "/dev/pts/5" 5).
// None when that component holds no digits or the number does not fit in 8 bits.
std::optional<std::uint8_t> PortNumberFromName(const QString& portName);
