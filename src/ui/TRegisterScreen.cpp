#include "ui/TRegisterScreen.h"

#include "screens/ScreenWriting.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "ui/ValueListEditor.h"
#include "ui/WindowPrompts.h"

#include <QVBoxLayout>

void TRegisterScreen::InstallRegisterPanel(const TRegisterPanel::Options& options) {
    Registers = new TRegisterPanel(options, this);
    GroupScreenRegisters = Registers->GroupScreenRegisters;
    EditorScreen = Registers->EditorScreen;
    PanelRelatedRegisters = Registers->PanelRelatedRegisters;
    GroupRelatedRegisters = Registers->GroupRelatedRegisters;
    EditorRelated = Registers->EditorRelated;
    GroupDescription = Registers->GroupDescription;
    EditDescription = Registers->EditDescription;
    GroupLog = Registers->GroupLog;
    MemoLog = Registers->MemoLog;

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(6, 6, 6, 6);
    frameLayout->addWidget(Registers);
}

WorkflowHooks TRegisterScreen::ScreenHooks() {
    WorkflowHooks hooks;
    hooks.Prompts = WindowPrompts();
    hooks.Report = [this](const QString& text) { Registers->ShowAndLog(text); };
    hooks.Log = CLogController::WriteLog;
    hooks.LogSeparator = CLogController::WriteLogSeparator;
    return hooks;
}

void TRegisterScreen::HandleUnwrittenEdits(const std::function<void(bool askFirst)>& write) {
    const ScreenWriting::PendingEditsAction action =
        ScreenWriting::DecidePendingEdits(CConfigurationController::GetAutoWrite());
    if (action == ScreenWriting::PendingEditsAction::Drop) {
        return;
    }
    EditorScreen->CommitEdit();
    write(action == ScreenWriting::PendingEditsAction::Ask);
}

void TRegisterScreen::AddLogLine(const QString& text) {
    Registers->AddLogLine(text);
}

void TRegisterScreen::ApplyWindowLayout(bool maximised) {
    Registers->ApplyWindowLayout(maximised);
}

const RegisterIdentificationList& TRegisterScreen::RelatedRegisters() const {
    return Registers->RelatedRegisters();
}

void TRegisterScreen::showEvent(QShowEvent* event) {
    TFrameScreen::showEvent(event);
    Registers->ScreenShown();
}
