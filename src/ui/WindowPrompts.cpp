/*
 * Fills a PromptPort with capture-free lambdas that answer each question through PromptService
 * dialogs. The questions covered are a yes/no confirmation, a text entry, a message box and a
 * save-file chooser for configuration files.
 */
#include "ui/WindowPrompts.h"

#include "ui/PromptService.h"
#include "ui/SavedConfigurationChoice.h"

PromptPort WindowPrompts() {
    PromptPort prompts;
    // Any dialog result other than Refused counts as yes.
    prompts.Confirm = [](const Question& question) {
        return PromptService::AskDialog(TDialog::Layout::MessageOnly, TDialog::Buttons::YesNo,
                                        question.CaptionNumber, question.MessageNumber,
                                        question.LabelNumber)
                   .Result != PromptService::Refused;
    };
    prompts.AskText = [](const Question& question, const QString& input) -> std::optional<QString> {
        const PromptService::PromptAnswer answer = PromptService::AskDialog(
            TDialog::Layout::WithInput, TDialog::Buttons::OkCancel, question.CaptionNumber,
            question.MessageNumber, question.LabelNumber, input);
        // Cancelling gives nullopt. An accepted dialog with an emptied field still returns a
        // present but empty string.
        if (answer.Result == PromptService::Refused) {
            return std::nullopt;
        }
        return answer.Text;
    };
    prompts.ShowMessage = [](const QString& text, MessageKind kind) {
        // Only MessageKind::Warning gets the warning icon. Every other kind is shown with the
        // information icon.
        PromptService::ShowMessage(text, kind == MessageKind::Warning
                                             ? PromptService::MessageIcon::Warning
                                             : PromptService::MessageIcon::Information);
    };
    prompts.ChooseConfigurationFile = [] {
        // The first two arguments are left empty. The chooser gets the configuration filter and
        // "cfg" as its suffix.
        return PromptService::ChooseSaveFile({}, {}, ConfigurationFileFilter(),
                                             QStringLiteral("cfg"));
    };
    return prompts;
}
