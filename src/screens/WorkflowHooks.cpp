/*
 * Calls workflow hooks only when they are set, and turns a transfer result into a translated
 * message for the Report hook.
 */
#include "screens/WorkflowHooks.h"

#include "screens/ScreenLoading.h"
#include "services/CTranslationController.h"

void Notify(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

void Tell(const std::function<void(const QString&)>& hook, const QString& text) {
    if (hook) {
        hook(text);
    }
}

bool ReportResult(const WorkflowHooks& hooks, ControllerResult result) {
    const std::int32_t message = ScreenLoading::ResultMessageNumber(result);
    // Number 0 means the result carries no message, so nothing is told.
    if (message == 0) {
        return false;
    }
    Tell(hooks.Report, CTranslationController::GetText(message));
    return true;
}
