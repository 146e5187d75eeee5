#pragma once

#include "ui/PromptService.h"

#include <deque>
#include <functional>
#include <vector>

// Answers the user interface's prompts from a list, in order, for as long as it lives, and keeps
// every prompt asked for the test to check. A prompt beyond the list fails the test and is
// refused; answers left over when the script ends fail it too.
class PromptScript {
public:
    // A step may work the window of a Dialog or Window prompt before it answers.
    using Step = std::function<PromptService::PromptAnswer(const PromptService::Prompt&)>;

    PromptScript();
    ~PromptScript();
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;

    PromptScript& Answer(int result, const QString& text = {});
    PromptScript& Then(Step step);

    // The prompts asked so far; their Window pointers are cleared, the windows being gone.
    const std::vector<PromptService::Prompt>& Asked() const { return asked_; }

private:
    std::deque<Step> steps_;
    std::vector<PromptService::Prompt> asked_;
};

// The handler outside any script: every prompt fails the test and is refused, so that no test
// ever waits on a real window.
PromptService::PromptAnswer RefuseUnscriptedPrompt(const PromptService::Prompt& prompt);
