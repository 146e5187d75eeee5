#pragma once

#include "model/Interface.h"
#include "screens/BatchApply.h"
#include "screens/BatchWriting.h"
#include "ui/TRegisterScreen.h"

#include <cstdint>
#include <vector>

class TValueListEditor;

// Applies one saved configuration to a series of devices connected one after another: the
// writable registers of the file with their values, editable, a register's description beside
// them and the log below. The write button asks each device's new address, writes the
// configuration and the address, records the device in the commissioning report beside the
// file, and asks whether another device follows.
//
// What to offer, read back and write is decided by BatchWriting, and the series and the
// unwritten edits are written by the workflows of BatchApply; this class moves their results in
// and out of its widgets and fills in their hooks. A failed transfer's message always shows;
// the related registers' panel is there for the register list's dependencies but never shown.
class TFrameBatch : public TRegisterScreen {
    Q_OBJECT

public:
    explicit TFrameBatch(QWidget* parent = nullptr);

    // Caches the loaded values and fills both editors from them; nothing is read from the device.
    // The series' report goes beside `configurationPath`, the file they were loaded from.
    void SetConfiguration(const RegisterIdentificationList& registers,
                          const std::vector<std::int64_t>& values,
                          const QString& configurationPath);
    // Captions from their text numbers; the rows stay, the log is cleared.
    void ApplyTexts() override;
    // Unwritten edits by the AUTOWRITE setting, then the cached values are forgotten.
    void LeaveScreen() override;
    bool CanWrite() const override { return true; }
    void Write() override { WriteBatch(); }

    // The write button: the series of devices, each with its own address and report line.
    void WriteBatch();
    // Unwritten edits, by AUTOWRITE, to the device connected now, without a new address.
    void HandlePendingEdits() override;

    // `row` counts from the first row under the titles.
    void EditorSelectCell(TValueListEditor* editor, int column, int row);

    // The registers behind the rows of EditorScreen, none before a configuration is set.
    const RegisterIdentificationList* BatchRegisters() const;

private:
    // The registers of the list with the values of their rows, for the connected device.
    BatchConfiguration Configuration(const RegisterIdentificationList& list) const;

    bool configured_ = false;
    QString configurationPath_;
};
