#pragma once

#include "model/Interface.h"
#include "screens/ConfigurationWrite.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenWriting.h"
#include "ui/TFrameScreen.h"

#include <cstdint>
#include <vector>

class QGroupBox;
class QPlainTextEdit;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TCategoryPanelGroup;
class TRegisterPanel;
class TValueListEditor;

// The working screen once a device is recognised: the categories and screens of its interface
// description on the left, the registers of the chosen screen and those they depend on in the
// middle, a register's description and the monitoring list on the right, the log below. Values
// are edited in place and written with the feature bar's write button.
//
// What to read, show, check and write is decided by ScreenLoading and ScreenWriting, and the
// writes and saves run as the workflows of ConfigurationWrite and ConfigurationSave; this class
// moves their results in and out of its widgets and fills in their hooks.
class TFrameConfiguration : public TFrameScreen {
    Q_OBJECT

public:
    explicit TFrameConfiguration(QWidget* parent = nullptr);

    // The interface screen chosen last, by any configuration screen of the run; none before the
    // first is chosen.
    static const InterfaceScreen* CurrentScreen();

    // A panel per category with a tree of its screens; the first screen becomes current.
    void BuildCategories(const InterfaceStructure& description);
    // Captions from their text numbers, the categories built again, the current screen reloaded.
    void ApplyTexts() override;
    // Ends the screen's work: unwritten edits by AUTOWRITE, the configuration file by AUTOSAVE,
    // then the cached values are forgotten.
    void LeaveScreen() override;
    void AddLogLine(const QString& text) override;
    void ApplyWindowLayout(bool maximised) override;
    bool CanWrite() const override { return true; }
    void Write() override { WriteScreen(); }

    // The write button: the device password is checked, the changed registers of the current
    // screen written; a new decimal point position has the whole screen built again.
    void WriteScreen();
    // Unwritten edits of the current screen, by the AUTOWRITE setting.
    void HandlePendingEdits();
    // The configuration file, by the AUTOSAVE setting.
    void SaveOnLeave();
    // Reads every register of the list from the device and saves them to a file the user names,
    // after asking whether to save at all when `askFirst`.
    void SaveConfiguration(const RegisterIdentificationList& registers, bool askFirst = false);

    // Event handlers.
    void OnTreeClick(QTreeWidget* tree);
    void OnTreeChanging();
    void OnTreeChange(QTreeWidgetItem* node);
    void TimerMonitoringTimer();
    // A value of EditorScreen changed; a new decimal point position is written 50 ms later.
    void EditorScreenStringsChange(int row);
    void Timer1Timer();

    // Steps of loading and writing.
    void ClearCategories();
    void ShowScreenTitle();
    void LoadScreen(const RegisterIdentificationList& screen);
    void ReadUnknownValues(const RegisterIdentificationList& registers);
    // Shows and logs the message of a failed transfer; true when there was one.
    bool ReportResult(int resultCode);
    void BeginBusy();
    void EndBusy();
    std::int64_t ReadEditedValue(const QString& uniqueIdentifier) const;
    std::vector<std::int64_t> ReadEditedValues(const RegisterIdentificationList& registers) const;
    RegisterIdentificationList
    GetChangedRegisters(const RegisterIdentificationList& registers) const;
    // Shows and logs why a candidate fails; true when all pass.
    bool CheckValues(const RegisterIdentificationList& registers,
                     const std::vector<std::int64_t>& values);
    void WriteChangedRegisters(const RegisterIdentificationList& registers);

    // The registers behind the rows of EditorScreen and EditorRelated, in row order.
    const RegisterIdentificationList& ShownRegisters() const;
    const RegisterIdentificationList& RelatedRegisters() const;

    QGroupBox* GroupCategories = nullptr;
    TCategoryPanelGroup* PanelCategories = nullptr;
    QWidget* PanelMonitoring = nullptr;
    QGroupBox* GroupMonitoring = nullptr;
    TValueListEditor* ListMonitoring = nullptr;
    // The registers, their description with the monitoring list under it, and the log; the
    // categories left of them. A failed transfer's message is silenced with the others.
    TRegisterPanel* Registers = nullptr;
    // The parts of Registers that the screen works with.
    QGroupBox* GroupScreenRegisters = nullptr;
    TValueListEditor* EditorScreen = nullptr;
    QGroupBox* GroupRelatedRegisters = nullptr;
    TValueListEditor* EditorRelated = nullptr;
    QGroupBox* GroupDescription = nullptr;
    QTextEdit* EditDescription = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QTimer* TimerMonitoring = nullptr;
    QTimer* Timer1 = nullptr;

    // Set at creation; cleared while the immediate write of the decimal point waits for Timer1.
    bool Ready = true;

signals:
    // The write button wrote a new decimal point position: the main window builds the screen
    // again.
    void RebuildRequested();
    // A monitoring tick has shown these registers' values in these rows.
    void MonitoringRefreshed(const RegisterIdentificationList& shown,
                             const std::vector<ScreenLoading::EditorRow>& rows);

protected:
    // The panels take their sizes once the screen has its own.
    void showEvent(QShowEvent* event) override;

private:
    // Keeps the monitoring tick and the deferred write out of a transfer that lets events run.
    class TransferScope;

    ScreenWriting::EditedRows EditedRows() const;
    // The screen's share in its writes and saves: its dialogs, log, busy cursor and reload.
    ConfigurationWriteHooks WriteHooks();
    void ConnectTree(QTreeWidget* tree);

    InterfaceStructure description_;
    // What the screen tree nodes stand for, by the number each node carries.
    struct ScreenNode {
        InterfaceScreenListPtr Screens;
        std::size_t Index = 0;
    };
    std::vector<ScreenNode> nodes_;
    int transfers_ = 0;
};
