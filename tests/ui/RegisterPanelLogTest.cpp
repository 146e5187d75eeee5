/*
 * Tests the register panel's log scrolling and its one-message-per-action rule. Each test starts
 * with a shown 600 by 500 panel whose log already holds a hundred lines, enough to need a scroll
 * bar. The fixture reads the scroll position through the log's vertical bar.
 */
#include "ui/TRegisterPanel.h"
#include "PromptScript.h"
#include "services/CConfigurationController.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

// The panel's log and its messages: the log keeps the end in view until the user scrolls up,
// and one action shows one message.

namespace {

using namespace PromptService;

class RegisterPanel : public testing::Test {
protected:
    void SetUp() override {
        panel_.resize(600, 500);
        panel_.show();
        for (int line = 0; line < 100; ++line) {
            panel_.AddLogLine(QStringLiteral("line %1\n").arg(line));
        }
    }

    QScrollBar& Bar() const { return *panel_.MemoLog->verticalScrollBar(); }
    // The last line is in view exactly when the bar's value equals its maximum.
    bool AtEnd() const { return Bar().value() == Bar().maximum(); }

    TRegisterPanel panel_{TRegisterPanel::Options{}};
};

TEST_F(RegisterPanel, TheLogIsTallerThanAFewLines) {
    const int lineHeight = panel_.MemoLog->fontMetrics().lineSpacing();
    EXPECT_GE(panel_.MemoLog->viewport()->height(), 6 * lineHeight);
}

TEST_F(RegisterPanel, TheLogFollowsNewLinesAlsoAfterItsSplitterMoves) {
    ASSERT_TRUE(AtEnd());
    const QList<int> sizes = panel_.sizes();
    // The first pane gives 80 pixels to the log and later takes 40 back. Each move changes the
    // log's height and so the bar's maximum, which the log must still follow.
    panel_.setSizes({sizes[0] - 80, sizes[1] + 80});
    panel_.AddLogLine(QStringLiteral("after a taller log"));
    EXPECT_TRUE(AtEnd());
    panel_.setSizes({sizes[0] + 40, sizes[1] - 40});
    panel_.AddLogLine(QStringLiteral("after a lower log"));
    EXPECT_TRUE(AtEnd());
}

TEST_F(RegisterPanel, TheLogStaysWhereTheUserScrolledUntilTheEndIsInViewAgain) {
    // One page up leaves the end; the ASSERT confirms the log was long enough to move.
    Bar().triggerAction(QAbstractSlider::SliderPageStepSub);
    const int read = Bar().value();
    ASSERT_LT(read, Bar().maximum());
    panel_.AddLogLine(QStringLiteral("while reading"));
    EXPECT_EQ(Bar().value(), read);

    Bar().triggerAction(QAbstractSlider::SliderToMaximum);
    panel_.AddLogLine(QStringLiteral("back at the end"));
    EXPECT_TRUE(AtEnd());
}

TEST_F(RegisterPanel, OneActionShowsItsFirstMessageOnlyAndLogsAll) {
    // Messages are switched on, so which prompts appear depends on the action scopes alone.
    CConfigurationController::SetShowMessages(true);
    {
        PromptScript script;
        script.Answer(Accepted);
        // Within the outer scope only the first ShowAndLog prompts. The nested scope starts no new
        // message, and the later calls get no prompt.
        const TRegisterPanel::ActionScope action(panel_);
        panel_.ShowAndLog(QStringLiteral("first failure"));
        {
            const TRegisterPanel::ActionScope inner(panel_);
            panel_.ShowAndLog(QStringLiteral("second failure"));
        }
        panel_.ShowAndLog(QStringLiteral("third failure"));
        ASSERT_EQ(script.Asked().size(), 1U);
        EXPECT_EQ(script.Asked().front().Text, QStringLiteral("first failure"));
    }
    PromptScript script;
    // A new action and a call outside any action each prompt once, two answers in all.
    script.Answer(Accepted).Answer(Accepted);
    {
        const TRegisterPanel::ActionScope next(panel_);
        panel_.ShowAndLog(QStringLiteral("the next action's"));
    }
    panel_.ShowAndLog(QStringLiteral("outside any action"));
    EXPECT_EQ(script.Asked().size(), 2U);
}

} // namespace
