/*
 * Routes every prompt of the prompt service to the current test's script while a PromptScript
 * lives, and refuses any prompt outside a script. The constructor installs a handler that records
 * each prompt and answers it with the step at the front of the queue, and Answer and Then append
 * steps in the order prompts are expected. The destructor puts back the refusing handler and fails
 * the test if steps remain. A listener appended to GoogleTest gives each test a new service whose
 * handler refuses.
 */
#include "PromptScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using PromptService::Prompt;
using PromptService::PromptAnswer;

PromptScript::PromptScript() {
    PromptService::SetPromptHandler([this](const Prompt& prompt) {
        Prompt asked = prompt;
        // Only the recorded copy loses its window, because the window is gone once the test reads
        // Asked. The step still gets the original prompt, window included.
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

namespace {

// Every test starts with a prompt service of its own that refuses unscripted prompts, so that no
// test is answered by a script or a handler an earlier test left behind.
class FreshPromptsPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        service_ = std::make_unique<PromptService::Service>();
        service_->Handler = RefuseUnscriptedPrompt;
        // use_ is built from the service made just before it, and OnTestEnd drops it before the
        // service.
        use_.emplace(*service_);
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        use_.reset();
        service_.reset();
    }

private:
    std::unique_ptr<PromptService::Service> service_;
    std::optional<PromptService::UseService> use_;
};

// GoogleTest owns the listener once appended.
const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPromptsPerTest);
    return true;
}();

} // namespace
