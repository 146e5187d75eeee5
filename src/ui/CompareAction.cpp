/*
 * Stops the frame's monitoring timer for the whole compare, with a scope guard restarting it on
 * every way out. The user then picks a saved configuration and sees it compared in the dialog,
 * after which the frame either asks for a rebuild or reloads only the current screen, depending on
 * what the dialog wrote.
 */
#include "ui/CompareAction.h"

#include "services/CConfigurationController.h"
#include "ui/PromptService.h"
#include "ui/SavedConfigurationChoice.h"
#include "ui/TDialogCompare.h"
#include "ui/TFrameConfiguration.h"

#include <QScopeGuard>
#include <QTimer>

void CompareWithFile(TFrameConfiguration& frame) {
    const bool monitoring = frame.TimerMonitoring->isActive();
    frame.TimerMonitoring->stop();
    // The guard also restarts the timer after the early return when nothing is chosen, and when an
    // exception leaves the function.
    const auto restart = qScopeGuard([&frame, monitoring] {
        if (monitoring) {
            frame.TimerMonitoring->start();
        }
    });
    const std::optional<ChosenConfiguration> chosen =
        ChooseSavedConfiguration(CConfigurationController::GetCurrentDevice().Identification);
    if (!chosen) {
        return;
    }
    TDialogCompare dialog(chosen->Configuration, &frame);
    dialog.Compare();
    PromptService::ShowModal(dialog);
    // A written decimal point asks for a full rebuild; it is tested first, so it wins when the
    // dialog wrote other values too.
    if (dialog.DecimalPointWritten()) {
        emit frame.RebuildRequested();
    } else if (dialog.Wrote()) {
        if (const InterfaceScreen* screen = frame.CurrentScreen()) {
            frame.LoadScreen(*screen->registers);
        }
    }
}
