#include "PromptScript.h"

#include <gtest/gtest.h>

using PromptService::Prompt;
using PromptService::PromptAnswer;

PromptScript::PromptScript() {
    PromptService::SetPromptHandler([this](const Prompt& prompt) {
        Prompt asked = prompt;
        asked.Window = nullptr;
        asked_.push_back(asked);
        if (steps_.empty()) {
            ADD_FAILURE() << "prompt beyond the script: " << prompt.Text.toStdString() << " ("
                          << prompt.Caption.toStdString() << ")";
            return PromptAnswer{};
        }
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        return step(prompt);
    });
}

PromptScript::~PromptScript() {
    PromptService::SetPromptHandler(RefuseUnscriptedPrompt);
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted answers were never asked for";
}

PromptScript& PromptScript::Answer(int result, const QString& text) {
    return Then([result, text](const Prompt&) { return PromptAnswer{result, text}; });
}

PromptScript& PromptScript::Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

PromptAnswer RefuseUnscriptedPrompt(const Prompt& prompt) {
    ADD_FAILURE() << "prompt without a script: " << prompt.Text.toStdString() << " ("
                  << prompt.Caption.toStdString() << ")";
    return PromptAnswer{};
}
