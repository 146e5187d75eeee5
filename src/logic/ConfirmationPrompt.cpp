/*
 * Keeps the one installed prompt in a function-local static, created on first use, so the setter
 * and getter share it without a global built at start-up.
 */
#include "logic/ConfirmationPrompt.h"

namespace CRegistersLogicController {

namespace {

struct PromptState {
    ConfirmationPrompt prompt;
};

PromptState& State() {
    static PromptState state;
    return state;
}

} // namespace

void SetConfirmationPrompt(ConfirmationPrompt prompt) {
    State().prompt = std::move(prompt);
}

const ConfirmationPrompt& GetConfirmationPrompt() {
    return State().prompt;
}

} // namespace CRegistersLogicController
