/*
 * Saves the device's configuration in a fixed order: the optional question, the file choice, a
 * read of every requested register into the value cache, the values logged, then the file. Each
 * stop returns its own outcome before any later step runs, so a decline, a cancel or a failed read
 * writes nothing.
 */
#include "screens/ConfigurationSave.h"

#include "comm/CCommunicationController.h"
#include "comm/LoggedValues.h"
#include "logic/RegisterValueCache.h"
#include "screens/ConfigurationFile.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

namespace {

using CTranslationController::GetText;

constexpr Question kSaveQuestion{TextNumber::Write, TextNumber::SaveConfiguration, 0};

} // namespace

ConfigurationSaveResult SaveDeviceConfiguration(const ConfigurationSaveRequest& request,
                                                const WorkflowHooks& hooks) {
    ConfigurationSaveResult result;
    if (request.AskFirst && !Confirmed(hooks.Prompts, kSaveQuestion)) {
        result.Outcome = ConfigurationSaveOutcome::Declined;
        return result;
    }
    // An empty path in the request means the user is asked; an empty answer means the user
    // canceled.
    result.Path = request.Path.isEmpty() ? ChosenConfigurationFile(hooks.Prompts) : request.Path;
    if (result.Path.isEmpty()) {
        result.Outcome = ConfigurationSaveOutcome::Canceled;
        return result;
    }
    Notify(hooks.LogSeparator);
    Tell(hooks.Log, GetText(TextNumber::Saving));
    Tell(hooks.Log, GetText(TextNumber::ReadingAll));
    result.ReadResult = DuringTransfer(
        hooks, [&request] { return CCommunicationController::ReadRegisters(request.Registers); });
    // The file is written only from a complete read, so the values taken from the cache below are
    // the device's.
    if (result.ReadResult != ControllerResult::Done) {
        ReportResult(hooks, result.ReadResult);
        Tell(hooks.Log, GetText(TextNumber::NotSaved));
        TellUser(hooks.Prompts, GetText(TextNumber::NotSaved), MessageKind::Warning);
        result.Outcome = ConfigurationSaveOutcome::ReadFailed;
        return result;
    }
    Tell(hooks.Log, GetText(TextNumber::SavingIdentification));
    Tell(hooks.Log, GetText(TextNumber::SavingValues));
    // Parallel to request.Registers, so values[i] below belongs to Registers[i].
    const std::vector<std::int64_t> values = ConfigurationFile::CachedValues(request.Registers);
    const Device device = CConfigurationController::GetCurrentDevice();
    for (std::size_t i = 0; i < request.Registers.size(); ++i) {
        const QString& uniqueIdentifier = request.Registers[i].uniqueIdentifier;
        Tell(hooks.Log, uniqueIdentifier + QStringLiteral(" = ") +
                            LoggedValue(device, uniqueIdentifier, values[i]));
    }
    if (!ConfigurationFile::SaveConfiguration(result.Path, request.Identification,
                                              {request.Registers, values})) {
        result.Outcome = ConfigurationSaveOutcome::NotWritten;
        return result;
    }
    Tell(hooks.Log, GetText(TextNumber::Saved) + result.Path);
    TellUser(hooks.Prompts, GetText(TextNumber::Saved) + result.Path, MessageKind::Information);
    // Emptied only after a saved file; when the write fails, the values read stay in the cache.
    CRegistersLogicController::ClearRegisterValues();
    result.Outcome = ConfigurationSaveOutcome::Saved;
    return result;
}
