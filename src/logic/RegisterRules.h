#pragma once

#include "model/Statements.h"

#include <cstdint>

namespace CRegistersLogicController {

// The value of a statement with VALUE bound to `value`; 0 for an absent statement.
std::int64_t EvaluateStatement(const StatementPtr& statement, std::int64_t value);

} // namespace CRegistersLogicController
