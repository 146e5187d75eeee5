#pragma once

#include <QString>

#include <cstdint>

namespace CRegistersLogicController {

// Evaluates a description expression with TRUE, FALSE, VALUE = `value` and one variable per
// register of the current device (its cached value, or NoValue), named by its identifier in
// upper case; a register named VALUE, TRUE, PI... overrides that name. The result is rounded up;
// outside the 64-bit range it is 0x8000000000000000. Parse errors, arithmetic faults and a
// register identifier that is not a valid variable name raise EbcParserError.
std::int64_t EvaluateExpression(const QString& expression, std::int64_t value);

} // namespace CRegistersLogicController
