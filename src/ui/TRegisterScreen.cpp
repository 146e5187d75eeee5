/*
 * Builds a screen around a register panel and decides what becomes of the panel's unwritten
 * register edits when the screen is left. InstallRegisterPanel creates the panel, copies pointers
 * to its parts into the screen's fields and lays it out to fill the screen; the forwarding methods
 * reach the panel through Registers, so the panel must be installed first. MayLeave and
 * HandleUnwrittenEdits share writeChosen_: MayLeave sets it for the length of its call to
 * HandlePendingEdits, so the subclass's write path, calling back into HandleUnwrittenEdits, writes
 * without asking AUTOWRITE again.
 */
#include "ui/TRegisterScreen.h"

#include "screens/ScreenWriting.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "ui/UnwrittenEditsQuestion.h"
#include "ui/ValueListEditor.h"
#include "ui/WindowPrompts.h"

#include <QScopeGuard>
#include <QVBoxLayout>

void TRegisterScreen::InstallRegisterPanel(const TRegisterPanel::Options& options) {
    // The panel is parented to the screen, so Qt deletes it with the screen; the fields below are
    // only further pointers into it.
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
    // Captures this, so the hooks must not be used after the screen is gone.
    hooks.Report = [this](const QString& text) { Registers->ShowAndLog(text); };
    hooks.Log = CLogController::WriteLog;
    hooks.LogSeparator = CLogController::WriteLogSeparator;
    return hooks;
}

bool TRegisterScreen::MayLeave() {
    // Ends a value still being typed first, so that it counts as an edit in the check below.
    EditorScreen->CommitEdit();
    if (!EditorScreen->HasEditedRows()) {
        return true;
    }
    if (ScreenWriting::DecidePendingEdits(CConfigurationController::GetAutoWrite()) !=
        ScreenWriting::PendingEditsAction::Write) {
        switch (AskAboutUnwrittenEdits()) {
        case UnwrittenEditsAnswer::Stay:
            return false;
        case UnwrittenEditsAnswer::Discard:
            EditorScreen->DiscardEdits();
            return true;
        case UnwrittenEditsAnswer::Write:
            break;
        }
    }
    writeChosen_ = true;
    // Clears the flag on every way out of this function, so that later calls of
    // HandleUnwrittenEdits go by AUTOWRITE again.
    const auto chosen = qScopeGuard([this] { writeChosen_ = false; });
    HandlePendingEdits();
    // Checked again because a write that fails leaves the rows edited, and the user then stays on
    // the screen.
    return !EditorScreen->HasEditedRows();
}

void TRegisterScreen::HandleUnwrittenEdits(const std::function<bool(bool askFirst)>& write) {
    EditorScreen->CommitEdit();
    if (!EditorScreen->HasEditedRows()) {
        return;
    }
    // When the user already chose to write on leaving, AUTOWRITE is not consulted, so a Drop or
    // Ask setting cannot override that answer.
    const ScreenWriting::PendingEditsAction action =
        writeChosen_ ? ScreenWriting::PendingEditsAction::Write
                     : ScreenWriting::DecidePendingEdits(CConfigurationController::GetAutoWrite());
    if (action == ScreenWriting::PendingEditsAction::Drop) {
        // Dropped edits are left in the editor as they are; nothing is discarded here.
        return;
    }
    if (write(action == ScreenWriting::PendingEditsAction::Ask)) {
        // Only a write that reports success makes the shown values the filled ones, clearing their
        // marks.
        EditorScreen->AcceptEdits();
    }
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
