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
    const auto restart = qScopeGuard([&frame, monitoring] {
        if (monitoring) {
            frame.TimerMonitoring->start();
        }
    });
    const std::optional<ConfigurationFile::SavedConfiguration> saved =
        ChooseSavedConfiguration(CConfigurationController::GetCurrentDevice().Identification);
    if (!saved) {
        return;
    }
    TDialogCompare dialog(*saved, &frame);
    dialog.Compare();
    PromptService::ShowModal(dialog);
    if (dialog.DecimalPointWritten()) {
        emit frame.RebuildRequested();
    } else if (dialog.Wrote()) {
        if (const InterfaceScreen* screen = TFrameConfiguration::CurrentScreen()) {
            frame.LoadScreen(*screen->registers);
        }
    }
}
