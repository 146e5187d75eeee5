#pragma once

#include "comm/ControllerResult.h"
#include "screens/PromptPort.h"

#include <QScopeGuard>
#include <QString>

#include <functional>

// What every workflow of the screens asks and tells along the way. An empty hook is skipped, so
// that pandrel-cli fills in only what it prints.
struct WorkflowHooks {
    PromptPort Prompts;
    // A refused value or a failed transfer, as its message: the screen shows and logs it.
    std::function<void(const QString& text)> Report;
    // A line of progress for the log.
    std::function<void(const QString& text)> Log;
    std::function<void()> LogSeparator;
    // Around every transfer with the device. A transfer lets events run while it waits, and the
    // screen keeps its own timers off the line meanwhile.
    std::function<void()> TransferStarted;
    std::function<void()> TransferEnded;
};

void Notify(const std::function<void()>& hook);
void Tell(const std::function<void(const QString&)>& hook, const QString& text);

// Reports the message of a failed transfer; true when the result has one.
bool ReportResult(const WorkflowHooks& hooks, ControllerResult result);

// Runs `transfer` between TransferStarted and TransferEnded, which follows even a throw.
template <typename Transfer>
auto DuringTransfer(const WorkflowHooks& hooks, Transfer transfer) {
    Notify(hooks.TransferStarted);
    const auto ended = qScopeGuard([&hooks] { Notify(hooks.TransferEnded); });
    return transfer();
}
