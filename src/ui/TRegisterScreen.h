#pragma once

#include "model/Interface.h"
#include "screens/WorkflowHooks.h"
#include "ui/TFrameScreen.h"
#include "ui/TRegisterPanel.h"

#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QTextEdit;
class TValueListEditor;

// A screen whose working area is a register panel: the configuration and the batch screens. It
// holds the panel, names its parts for the screen and the tests, passes the log and the window's
// layout on to it, and fills in the hooks that both screens' workflows share.
class TRegisterScreen : public TFrameScreen {
    Q_OBJECT

public:
    using TFrameScreen::TFrameScreen;

    // Unwritten edits are written by AUTOWRITE, else the user is asked whether to write them,
    // discard them or stay; a write that fails stays too, with the edits.
    bool MayLeave() override;
    void AddLogLine(const QString& text) override;
    void ApplyWindowLayout(bool maximised) override;

    // The registers behind the rows of EditorRelated, in row order.
    const RegisterIdentificationList& RelatedRegisters() const;

    TRegisterPanel* Registers = nullptr;
    // The parts of Registers that the screen works with.
    QGroupBox* GroupScreenRegisters = nullptr;
    TValueListEditor* EditorScreen = nullptr;
    QWidget* PanelRelatedRegisters = nullptr;
    QGroupBox* GroupRelatedRegisters = nullptr;
    TValueListEditor* EditorRelated = nullptr;
    QGroupBox* GroupDescription = nullptr;
    QTextEdit* EditDescription = nullptr;
    QGroupBox* GroupLog = nullptr;
    QPlainTextEdit* MemoLog = nullptr;

protected:
    // The panel fills the screen; called once by the screen's constructor, after the parts the
    // options place beside the registers exist.
    void InstallRegisterPanel(const TRegisterPanel::Options& options);
    // The program's dialogs, the panel's messages and the log.
    WorkflowHooks ScreenHooks();
    // The unwritten edits of EditorScreen by AUTOWRITE, or as the user chose on leaving: nothing
    // when there are none or they are dropped, else the edit in progress ends and `write` is
    // called, told whether the user is asked first; it tells whether the edits were written.
    void HandleUnwrittenEdits(const std::function<bool(bool askFirst)>& write);
    // The screen's unwritten edits through HandleUnwrittenEdits.
    virtual void HandlePendingEdits() = 0;

    // The panels take their sizes once the screen has its own.
    void showEvent(QShowEvent* event) override;

private:
    // Set while the user's answer on leaving, not AUTOWRITE, has the edits written.
    bool writeChosen_ = false;
};
