#pragma once

#include <QString>

#include <functional>

// How a before-write rule asks the user to confirm. The logic layer cannot show a window, so the
// user interface installs the prompt at start-up.
namespace CRegistersLogicController {

// The generic dialog's result when the user refuses: the negative button, Escape or the close
// box. Every other result accepts.
inline constexpr int PromptRefused = 2;

// Shows `message`, already translated, as the generic dialog's message-only form with the OK and
// Cancel buttons (texts 36 and 37) and an empty caption, waits for the user and returns the
// dialog's result.
using ConfirmationPrompt = std::function<int(const QString& message)>;

// Installs the prompt; an empty function removes it, after which every confirmation is refused.
void SetConfirmationPrompt(ConfirmationPrompt prompt);
// The installed prompt; empty when there is none.
const ConfirmationPrompt& GetConfirmationPrompt();

} // namespace CRegistersLogicController
