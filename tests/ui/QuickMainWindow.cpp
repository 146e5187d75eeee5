/*
 * Builds a main window with the given search progress wait and a zero firmware restart wait.
 */
#include "QuickMainWindow.h"

std::unique_ptr<TFormMain> QuickMainWindow(std::chrono::milliseconds searchProgressWait) {
    auto form = std::make_unique<TFormMain>();
    form->SetSearchProgressWait(searchProgressWait);
    form->SetFirmwareRestartWait(std::chrono::milliseconds(0));
    return form;
}
