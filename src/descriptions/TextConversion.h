#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Numbers and booleans as description files write them.

// Leading spaces, an optional sign, then decimal digits, or hexadecimal digits after "$", "x" or
// "0x" (either case). Hexadecimal covers the 32 bits as unsigned and wraps into the signed range;
// decimal must fit a signed 32-bit integer. Nothing else may follow.
std::optional<std::int32_t> ParseInteger(const QString& text);

// An integer (any value but zero is true), or "true"/"false" in any letter case.
std::optional<bool> ParseBoolean(const QString& text);
