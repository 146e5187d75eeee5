#pragma once

#include <QString>

#include <cstdint>

namespace CRegistersLogicController {

// Evaluates a description expression with TRUE, FALSE, VALUE = `value` and one variable per
// register of the current device (its cached value, or NoValue), rounded up to a 64-bit integer.
// Parse errors and arithmetic faults raise EbcParserError.
std::int64_t EvaluateExpression(const QString& expression, std::int64_t value);

} // namespace CRegistersLogicController
