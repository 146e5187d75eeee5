#pragma once

#include "comm/ControllerResult.h"
#include "model/Interface.h"
#include "screens/WorkflowHooks.h"

#include <cstdint>
#include <vector>

// Whether written values held: a device may take a write and keep another value, as when a rule
// of its own refuses it, so what was written is read back.

struct WrittenValuesCheck {
    // The read's result code; nothing held when it failed.
    ControllerResult ResultCode = ControllerResult::Done;
    // Parallel to the registers checked.
    std::vector<bool> Held;
};

// Reads the registers back (a virtual one through its components) and compares each with the
// value at its position in `written`. A failed read is reported.
WrittenValuesCheck CheckWrittenValues(const RegisterIdentificationList& registers,
                                      const std::vector<std::int64_t>& written,
                                      const WorkflowHooks& hooks);
