#pragma once

#include <QString>

#include <cstdint>

// The memory of register values of the current session (DeviceSession): what was last read from
// the device, written to it, or put there as a candidate while values are checked.
// User-interface thread only.
namespace CRegistersLogicController {

// The value of a register that is not known.
inline constexpr std::int64_t NoValue = INT64_MAX;

void ClearRegisterValues();
// `value` may be NoValue, which forgets the register.
void StoreRegisterValue(const QString& uniqueIdentifier, std::int64_t value);
// NoValue when nothing is known; identifiers are compared with case.
std::int64_t GetRegisterValue(const QString& uniqueIdentifier);

} // namespace CRegistersLogicController
