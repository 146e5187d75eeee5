#pragma once

#include "model/WriteRules.h"

// What happens around the write of a register: a confirmation that may stop it, and the cached
// values that become stale once it is done.
namespace CRegistersLogicController {

// False when the write must not happen: the rule asks for a confirmation and the user refuses,
// or no prompt is installed to ask. Rules that ask nothing answer true without showing anything.
bool ApplyBeforeWriteRule(const BeforeWriteRulePtr& rule);
// Forgets the cached values the rule names (a list of identifiers, or the physical registers of
// an interval of Modbus addresses) so that they are read again; other rules do nothing. Always
// true.
bool ApplyAfterWriteRule(const AfterWriteRulePtr& rule);

} // namespace CRegistersLogicController
