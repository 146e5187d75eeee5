/*
 * Reads the written registers back in one transfer framed by the hooks, and marks for each
 * position whether the device now holds the written value.
 */
#include "screens/WrittenValuesCheck.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "logic/VirtualRegisters.h"

#include <stdexcept>

WrittenValuesCheck CheckWrittenValues(const RegisterIdentificationList& registers,
                                      const std::vector<std::int64_t>& written,
                                      const WorkflowHooks& hooks) {
    using namespace CRegistersLogicController;
    RegisterIdentificationList toRead = registers;
    // Component registers are appended after the registers themselves, so the same transfer also
    // fetches them.
    const RegisterIdentificationList components = GetComponentRegisters(registers);
    toRead.insert(toRead.end(), components.begin(), components.end());
    WrittenValuesCheck check;
    check.ResultCode = DuringTransfer(
        hooks, [&toRead] { return CCommunicationController::ReadRegisters(toRead); });
    // Held is sized before the result check, so a failed read still returns one false per
    // register.
    check.Held.assign(registers.size(), false);
    if (ReportResult(hooks, check.ResultCode)) {
        return check;
    }
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const QString& uid = registers[i].uniqueIdentifier;
        try {
            ComposeVirtualValue(uid);
        } catch (const std::runtime_error&) {
            // Components that make no number held no value that was written.
            continue;
        }
        // A `written` shorter than `registers` leaves the extra positions false rather than
        // reading past its end.
        check.Held[i] = i < written.size() && GetRegisterValue(uid) == written[i];
    }
    return check;
}
