#pragma once

#include "model/Interface.h"
#include "screens/ConfigurationWrite.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenWriting.h"
#include "ui/ChosenInterfaceScreen.h"
#include "ui/TRegisterScreen.h"

#include <cstdint>
#include <vector>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeWidgetItem;
class TCategoryTree;
class TValueListEditor;

// The working screen once a device is recognised: the categories and screens of its interface
// description on the left, the registers of the chosen screen and those they depend on in the
// middle, a register's description and the monitoring list on the right, the log below. Values
// are edited in place and written with the feature bar's write button.
//
// What to read, show, check and write is decided by ScreenLoading and ScreenWriting, and the
// writes and saves run as the workflows of ConfigurationWrite and ConfigurationSave; this class
// moves their results in and out of its widgets and fills in their hooks.
class TFrameConfiguration : public TRegisterScreen {
    Q_OBJECT

public:
    // `chosen` is the choice of screen kept by the main window across configuration screens;
    // without it the screen keeps a choice of its own.
    explicit TFrameConfiguration(QWidget* parent = nullptr,
                                 ChosenInterfaceScreen* chosen = nullptr);

    // The interface screen chosen last, by any configuration screen sharing the choice; none
    // before the first is chosen.
    const InterfaceScreen* CurrentScreen() const;

    // One tree of the categories and their screens; the first screen becomes current, or the
    // one shown stays when `keepShown` and the description has it.
    void BuildCategories(const InterfaceStructure& description, bool keepShown = false);
    // Captions from their text numbers, the categories built again, the screen shown reloaded.
    void ApplyTexts() override;
    // Ends the screen's work: unwritten edits by AUTOWRITE, the configuration file by AUTOSAVE,
    // then the cached values are forgotten.
    void LeaveScreen() override;
    bool CanWrite() const override { return true; }
    void Write() override { WriteScreen(); }

    // The write button: the device password is checked, the changed registers of the current
    // screen written; a new decimal point position has the whole screen built again.
    void WriteScreen();
    // Unwritten edits of the current screen, by the AUTOWRITE setting.
    void HandlePendingEdits() override;
    // The configuration file, by the AUTOSAVE setting.
    void SaveOnLeave();
    // Reads every register of the list from the device and saves them to a file the user names,
    // after asking whether to save at all when `askFirst`.
    void SaveConfiguration(const RegisterIdentificationList& registers, bool askFirst = false);

    // Event handlers.
    // A screen node became current: the screen shown is left, unless the user stays with its
    // unwritten edits, and the node's screen shown.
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
    bool ReportResult(ControllerResult result);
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

    // The registers behind the rows of EditorScreen, in row order.
    const RegisterIdentificationList& ShownRegisters() const;

    QGroupBox* GroupCategories = nullptr;
    TCategoryTree* PanelCategories = nullptr;
    // Under the categories: the device's values beside a saved configuration's.
    QPushButton* ButtonCompare = nullptr;
    QWidget* PanelMonitoring = nullptr;
    QGroupBox* GroupMonitoring = nullptr;
    TValueListEditor* ListMonitoring = nullptr;
    // Registers holds the monitoring list under the description and the categories left of the
    // registers; a failed transfer's message is silenced with the others.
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

private:
    // Keeps the monitoring tick and the deferred write out of a transfer that lets events run.
    class TransferScope;

    ScreenWriting::EditedRows EditedRows() const;
    // The screen's share in its writes and saves: its dialogs, log, busy cursor and reload.
    ConfigurationWriteHooks WriteHooks();
    void ShowScreenOf(QTreeWidgetItem* node);
    // The node of the screen shown becomes current again; false when no node shows it.
    bool MarkShownScreen();

    InterfaceStructure description_;
    // What the screen tree nodes stand for, by the number each node carries.
    struct ScreenNode {
        InterfaceScreenListPtr Screens;
        std::size_t Index = 0;
    };
    std::vector<ScreenNode> nodes_;
    ChosenInterfaceScreen ownChoice_;
    ChosenInterfaceScreen* chosen_;
    int transfers_ = 0;
    // The panels are sized again once the monitoring list first shows its rows.
    bool monitoringFitted_ = false;
};
