/*
 * Two workflows on the shared hooks: a read of every register the comparison needs, then the
 * comparison computed from the cache; and a write of the chosen rows through the configuration
 * screen's write, then a read-back checked against the file's values.
 */
#include "screens/CompareWorkflow.h"

#include "comm/CCommunicationController.h"
#include "screens/WrittenValuesCheck.h"

CompareResult CompareWithDevice(const ConfigurationFile::SavedConfiguration& saved,
                                const WorkflowHooks& hooks) {
    const RegisterIdentificationList toRead = ConfigurationCompare::RegistersToRead(saved);
    CompareResult result;
    result.ResultCode = DuringTransfer(
        hooks, [&toRead] { return CCommunicationController::ReadRegisters(toRead); });
    // A true ReportResult means the read failed and was reported; the comparison then stays empty.
    if (ReportResult(hooks, result.ResultCode)) {
        return result;
    }
    result.Comparison = ConfigurationCompare::CompareValues(saved);
    return result;
}

CompareWriteResult WriteChosenDifferences(const ConfigurationCompare::Comparison& chosen,
                                          const ConfigurationWriteHooks& hooks) {
    const RegisterIdentificationList registers = ConfigurationCompare::RegistersOf(chosen);
    CompareWriteResult result;
    // Sized before the write, so a write that stops early still returns one false per row.
    result.Verified.assign(chosen.size(), false);
    const ConfigurationWriteResult written = WriteConfigurationScreen(
        {ConfigurationCompare::RowsToWrite(chosen), registers, false}, hooks);
    result.Outcome = written.Outcome;
    result.RebuildScreen = written.RebuildScreen;
    // After-write rules run on a device that took the values: what it holds is worth knowing.
    if (result.Outcome != ConfigurationWriteOutcome::Written &&
        result.Outcome != ConfigurationWriteOutcome::AfterWriteFailed) {
        return result;
    }
    result.Verified =
        CheckWrittenValues(registers, ConfigurationCompare::FileValuesOf(chosen), hooks).Held;
    return result;
}
