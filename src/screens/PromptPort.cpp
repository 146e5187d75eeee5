/*
 * Wrappers that call a prompt function only when it is set, and give the refusing answer
 * otherwise.
 */
#include "screens/PromptPort.h"

bool Confirmed(const PromptPort& prompts, const Question& question) {
    return prompts.Confirm && prompts.Confirm(question);
}

std::optional<QString> AskedText(const PromptPort& prompts, const Question& question,
                                 const QString& input) {
    if (!prompts.AskText) {
        return std::nullopt;
    }
    return prompts.AskText(question, input);
}

void TellUser(const PromptPort& prompts, const QString& text, MessageKind kind) {
    if (prompts.ShowMessage) {
        prompts.ShowMessage(text, kind);
    }
}

QString ChosenConfigurationFile(const PromptPort& prompts) {
    // An empty function gives an empty path, the same answer a cancelled choice gives.
    return prompts.ChooseConfigurationFile ? prompts.ChooseConfigurationFile() : QString();
}
