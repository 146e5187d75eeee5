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
    // The unwritten edits of EditorScreen by AUTOWRITE: nothing when they are dropped, else the
    // edit in progress ends and `write` is called, told whether the user is asked first.
    void HandleUnwrittenEdits(const std::function<void(bool askFirst)>& write);

    // The panels take their sizes once the screen has its own.
    void showEvent(QShowEvent* event) override;
};
