/*
 * Writes the configuration screen's edits to the device along three paths that all end in
 * WriteChangedRegisters. The write button checks the device password first. Leaving a screen
 * narrows the request to its changed registers and may ask the user first. Each write plans and
 * checks the values, confirms the before-write rules, transfers inside DuringTransfer and then
 * applies the after-write rules, and a step that fails ends the write with its own outcome.
 */
#include "screens/ConfigurationWrite.h"

#include "comm/CCommunicationController.h"
#include "screens/DevicePassword.h"
#include "services/TextNumbers.h"

namespace {

constexpr Question kPendingEdits{TextNumber::Configure, TextNumber::WritePendingEdits, 0};

} // namespace

ConfigurationWriteResult WriteConfigurationScreen(const ConfigurationWriteRequest& request,
                                                  const ConfigurationWriteHooks& hooks) {
    // An empty request leaves the stored password in place and tries it first; giving up returns
    // before WorkStarted, so no WorkEnded is due.
    if (CheckDevicePassword({}, hooks) == PasswordCheckOutcome::GivenUp) {
        return {ConfigurationWriteOutcome::PasswordGivenUp, false};
    }
    Notify(hooks.WorkStarted);
    ConfigurationWriteResult result;
    // Taken before the write, from the edited rows against the cached values, so it is returned
    // whatever the outcome.
    result.RebuildScreen = ScreenWriting::IsDecimalPointChanged(request.Rows, request.Registers);
    result.Outcome = WriteChangedRegisters(request, hooks);
    Notify(hooks.WorkEnded);
    return result;
}

ConfigurationWriteOutcome WriteChangedRegisters(const ConfigurationWriteRequest& request,
                                                const ConfigurationWriteHooks& hooks) {
    const ScreenWriting::WritePlan plan = ScreenWriting::PlanWrite(request.Rows, request.Registers);
    if (plan.Refusal) {
        Tell(hooks.Report, *plan.Refusal);
        return ConfigurationWriteOutcome::ValueRefused;
    }
    if (!ScreenWriting::ConfirmWrite(plan.Registers)) {
        return ConfigurationWriteOutcome::NotConfirmed;
    }
    // Only this step talks to the device; every earlier return sends nothing.
    const ControllerResult result = DuringTransfer(hooks, [&plan] {
        return CCommunicationController::WriteRegisters(plan.Registers, plan.Values);
    });
    if (ReportResult(hooks, result)) {
        return ConfigurationWriteOutcome::TransferFailed;
    }
    if (!ScreenWriting::ApplyAfterWriteRules(plan.Registers)) {
        return ConfigurationWriteOutcome::AfterWriteFailed;
    }
    Notify(hooks.Written);
    return ConfigurationWriteOutcome::Written;
}

ConfigurationWriteOutcome WritePendingEdits(const ConfigurationWriteRequest& request,
                                            const ConfigurationWriteHooks& hooks) {
    ConfigurationWriteRequest changed = request;
    changed.Registers = ScreenWriting::GetChangedRegisters(request.Rows, request.Registers);
    if (changed.Registers.empty()) {
        return ConfigurationWriteOutcome::NothingChanged;
    }
    // The question comes only once something differs, so leaving an unchanged screen never shows
    // it.
    if (request.AskFirst && !Confirmed(hooks.Prompts, kPendingEdits)) {
        return ConfigurationWriteOutcome::Declined;
    }
    return WriteChangedRegisters(changed, hooks);
}
