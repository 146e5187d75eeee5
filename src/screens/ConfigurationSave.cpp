#include "screens/ConfigurationSave.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "screens/ConfigurationFile.h"
#include "services/CTranslationController.h"

namespace {

using CTranslationController::GetText;

constexpr Question kSaveQuestion{6, 85, 0};
// Log lines and messages, by text number.
constexpr std::int32_t kTextSaving = 86;
constexpr std::int32_t kTextSavingIdentification = 87;
constexpr std::int32_t kTextSavingValues = 88;
constexpr std::int32_t kTextSaved = 89;
constexpr std::int32_t kTextReadingAll = 113;
constexpr std::int32_t kTextNotSaved = 114;

} // namespace

ConfigurationSaveResult SaveDeviceConfiguration(const ConfigurationSaveRequest& request,
                                                const WorkflowHooks& hooks) {
    ConfigurationSaveResult result;
    if (request.AskFirst && !Confirmed(hooks.Prompts, kSaveQuestion)) {
        result.Outcome = ConfigurationSaveOutcome::Declined;
        return result;
    }
    result.Path = request.Path.isEmpty() ? ChosenConfigurationFile(hooks.Prompts) : request.Path;
    if (result.Path.isEmpty()) {
        result.Outcome = ConfigurationSaveOutcome::Canceled;
        return result;
    }
    Notify(hooks.LogSeparator);
    Tell(hooks.Log, GetText(kTextSaving));
    Tell(hooks.Log, GetText(kTextReadingAll));
    result.ResultCode = DuringTransfer(
        hooks, [&request] { return CCommunicationController::ReadRegisters(request.Registers); });
    if (result.ResultCode != CCommunicationController::ResultDone) {
        ReportResult(hooks, result.ResultCode);
        Tell(hooks.Log, GetText(kTextNotSaved));
        TellUser(hooks.Prompts, GetText(kTextNotSaved), MessageKind::Warning);
        result.Outcome = ConfigurationSaveOutcome::ReadFailed;
        return result;
    }
    Tell(hooks.Log, GetText(kTextSavingIdentification));
    Tell(hooks.Log, GetText(kTextSavingValues));
    const std::vector<std::int64_t> values = ConfigurationFile::CachedValues(request.Registers);
    for (std::size_t i = 0; i < request.Registers.size(); ++i) {
        Tell(hooks.Log, request.Registers[i].uniqueIdentifier + QStringLiteral(" = ") +
                            QString::number(values[i]));
    }
    if (!ConfigurationFile::SaveConfiguration(result.Path, request.Identification,
                                              {request.Registers, values})) {
        result.Outcome = ConfigurationSaveOutcome::NotWritten;
        return result;
    }
    Tell(hooks.Log, GetText(kTextSaved) + result.Path);
    TellUser(hooks.Prompts, GetText(kTextSaved) + result.Path, MessageKind::Information);
    CRegistersLogicController::ClearRegisterValues();
    result.Outcome = ConfigurationSaveOutcome::Saved;
    return result;
}
