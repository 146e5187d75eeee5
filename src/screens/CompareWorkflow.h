#pragma once

#include "comm/ControllerResult.h"
#include "screens/ConfigurationCompare.h"
#include "screens/ConfigurationWrite.h"
#include "screens/WorkflowHooks.h"

#include <vector>

// Comparing a saved configuration with the connected device, and writing the differences the
// user chose as the write button writes them, then reading them back.

struct CompareResult {
    // The read's result code; the comparison is empty when it failed.
    ControllerResult ResultCode = ControllerResult::Done;
    ConfigurationCompare::Comparison Comparison;
};

// Reads the device's values of the file's registers and compares them with the file's. The
// file must have passed the identification check of ConfigurationFile. A failed read is
// reported.
CompareResult CompareWithDevice(const ConfigurationFile::SavedConfiguration& saved,
                                const WorkflowHooks& hooks);

struct CompareWriteResult {
    ConfigurationWriteOutcome Outcome = ConfigurationWriteOutcome::PasswordGivenUp;
    // A new decimal point position was among the rows: every screen of the device follows it.
    bool RebuildScreen = false;
    // Parallel to the rows written; all false when nothing was read back.
    std::vector<bool> Verified;
};

// The device password, then the chosen rows' file values through the write button's checks and
// rules (the cache holding the device's values, as CompareWithDevice leaves it); once written,
// each is read back.
CompareWriteResult WriteChosenDifferences(const ConfigurationCompare::Comparison& chosen,
                                          const ConfigurationWriteHooks& hooks);
