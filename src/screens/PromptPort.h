#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The questions the workflows of the screens ask, without any window: the desktop program
// answers them with its dialogs, pandrel-cli leaves them unanswered.

// A question of the generic dialog, its texts given by text number; 0 for none.
struct Question {
    std::int32_t CaptionNumber = 0;
    std::int32_t MessageNumber = 0;
    std::int32_t LabelNumber = 0;
};

enum class MessageKind { Information, Warning };

// An empty function refuses: a question answers No, an input and a file choice are cancelled, a
// message is not shown.
struct PromptPort {
    // Yes or No; true for Yes.
    std::function<bool(const Question& question)> Confirm;
    // An input pre-filled with `input`, with OK and Cancel; the text given with OK.
    std::function<std::optional<QString>(const Question& question, const QString& input)> AskText;
    // A message box with OK.
    std::function<void(const QString& text, MessageKind kind)> ShowMessage;
    // The file a configuration is saved to; empty when the user cancels.
    std::function<QString()> ChooseConfigurationFile;
};

bool Confirmed(const PromptPort& prompts, const Question& question);
std::optional<QString> AskedText(const PromptPort& prompts, const Question& question,
                                 const QString& input);
void TellUser(const PromptPort& prompts, const QString& text, MessageKind kind);
QString ChosenConfigurationFile(const PromptPort& prompts);
