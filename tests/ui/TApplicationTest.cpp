#include "PromptScript.h"
#include "services/ProgramIdentity.h"
#include "ui/ErrorDisplay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using PromptService::Accepted;
using PromptService::MessageIcon;
using PromptService::PromptKind;

// Throws while it handles one kind of event, as a faulty handler would.
class FaultyReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("the handler failed");
        }
        return QObject::event(event);
    }
};

void ExpectErrorShown(const PromptScript& script) {
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked().front().Kind, PromptKind::Message);
    EXPECT_EQ(script.Asked().front().Icon, MessageIcon::Error);
    EXPECT_EQ(script.Asked().front().Text, QStringLiteral("the handler failed"));
}

TEST(EscapedErrors, AnErrorThrownWhileAnEventIsDeliveredIsShown) {
    PromptScript script;
    script.Answer(Accepted);
    FaultyReceiver receiver;
    QEvent event(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
    ExpectErrorShown(script);
}

TEST(EscapedErrors, AGuardedHandlerShowsItsErrorAndReturns) {
    PromptScript script;
    script.Answer(Accepted);
    // An error leaving the guard would end this test with an exception.
    Guarded([] { throw std::runtime_error("the handler failed"); })();
    ExpectErrorShown(script);
}

// Every title reads the program's name, those of boxes without a caption included; the short
// name stays the desktop's key to the program.
TEST(ProgramNames, OneDisplayNameForEveryWindow) {
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), ProgramName());
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("pandrel"));
}

} // namespace
