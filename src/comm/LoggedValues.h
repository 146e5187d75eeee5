#pragma once

#include "model/Device.h"

#include <QString>

#include <cstdint>

// How register values appear in the log. The log is on screen, in screenshots and in reports
// sent to support; a device password must not be readable there.

// What the log shows instead of a password.
inline constexpr const char* kMaskedPassword = "****";

// Whether `uniqueIdentifier` is one of `device`'s protection registers, whose values are the
// password to authenticate with and the new password.
bool HoldsPassword(const Device& device, const QString& uniqueIdentifier);

// `value` in decimal, or kMaskedPassword for a register that holds a password.
QString LoggedValue(const Device& device, const QString& uniqueIdentifier, std::int64_t value);
