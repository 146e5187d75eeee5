#pragma once

#include "model/Interface.h"
#include "screens/BatchApply.h"
#include "screens/BatchWriting.h"
#include "ui/TFrameScreen.h"

#include <cstdint>
#include <optional>
#include <vector>

class QGroupBox;
class QPlainTextEdit;
class QSplitter;
class QTextEdit;
class TValueListEditor;

// Applies one saved configuration to a series of devices connected one after another: the
// writable registers of the file with their values, editable, a register's description beside
// them and the log below. The write button asks each device's new address, writes the
// configuration and the address, and asks whether another device follows.
//
// What to offer, read back and write is decided by BatchWriting, and the series and the
// unwritten edits are written by the workflows of BatchApply; this class moves their results in
// and out of its widgets and fills in their hooks.
class TFrameBatch : public TFrameScreen {
    Q_OBJECT

public:
    explicit TFrameBatch(QWidget* parent = nullptr);

    // Caches the loaded values and fills both editors from them; nothing is read from the device.
    void SetConfiguration(const RegisterIdentificationList& registers,
                          const std::vector<std::int64_t>& values);
    // Captions from their text numbers; the rows stay, the log is cleared.
    void ApplyTexts() override;
    // Unwritten edits by the AUTOWRITE setting, then the cached values are forgotten.
    void LeaveScreen() override;
    void AddLogLine(const QString& text) override;
    void ApplyWindowLayout(bool maximised) override;
    bool CanWrite() const override { return true; }
    void Write() override { WriteBatch(); }

    // The write button: the series of devices, each with its own address.
    void WriteBatch();
    // Unwritten edits, by AUTOWRITE, to the device connected now, without a new address.
    void HandleBatchPendingEdits();
    // Shows and logs the message of a failed transfer; true when there was one.
    bool ReportResult(int resultCode);
    // Always a message box, and a log line.
    void ShowAndLog(const QString& text);

    // Event handlers; `row` counts from the first row under the titles.
    void EditorSelectCell(TValueListEditor* editor, int column, int row);
    void ShowRegisterDescription(const QString& uniqueIdentifier);

    // The registers behind the rows of EditorScreen, none before a configuration is set, and
    // those behind the rows of EditorRelated.
    const std::optional<RegisterIdentificationList>& BatchRegisters() const {
        return batchRegisters_;
    }
    const RegisterIdentificationList& RelatedRegisters() const { return related_; }

    QWidget* PanelRegisters = nullptr;
    QGroupBox* GroupScreenRegisters = nullptr;
    TValueListEditor* EditorScreen = nullptr;
    // Present for the register list's dependencies but never shown on this screen.
    QWidget* PanelRelatedRegisters = nullptr;
    QGroupBox* GroupRelatedRegisters = nullptr;
    TValueListEditor* EditorRelated = nullptr;
    QWidget* PanelDescription = nullptr;
    QGroupBox* GroupDescription = nullptr;
    QTextEdit* EditDescription = nullptr;
    QWidget* PanelLog = nullptr;
    QGroupBox* GroupLog = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    // Registers | description; everything above | log; screen registers | related registers.
    QSplitter* Splitter2 = nullptr;
    QSplitter* Splitter3 = nullptr;
    QSplitter* Splitter4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillEditor(TValueListEditor* editor, const RegisterIdentificationList& registers);
    // The registers of the list with the values of their rows, for the connected device.
    BatchConfiguration Configuration(const RegisterIdentificationList& list) const;
    // The screen's share in its writes: its dialogs and log.
    WorkflowHooks Hooks();

    std::optional<RegisterIdentificationList> batchRegisters_;
    RegisterIdentificationList related_;
    bool maximisedLayout_ = false;
    // The panels are sized once, when the screen is first shown; the user's sizes stay after.
    bool laidOut_ = false;
};
