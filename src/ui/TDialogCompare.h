#pragma once

#include "screens/CompareWorkflow.h"
#include "screens/ConfigurationFile.h"

#include <QDialog>
#include <QHash>
#include <QSet>

class QLabel;
class QPushButton;
class QTableWidget;

// A saved configuration beside the device's values: a row per register with a tick box, the
// file's and the device's value as the configuration screen shows them, the verdict in colour
// and words, and after a write whether the value held. The ticked rows are written as the write
// button writes; the device is then read again.
//
// What to compare, write and read back is decided by CompareWorkflow; this class moves its
// results in and out of the table and fills in its hooks.
class TDialogCompare : public QDialog {
    Q_OBJECT

public:
    enum Column { ColumnRegister, ColumnFile, ColumnDevice, ColumnVerdict, ColumnReadBack };

    explicit TDialogCompare(ConfigurationFile::SavedConfiguration saved, QWidget* parent = nullptr);

    // Reads the device and fills the table; the rows that can be written come ticked.
    void Compare();
    // Writes the ticked rows, reads them back and compares again.
    void WriteTicked();
    void ApplyTexts();

    // The comparison the table shows, row by row.
    const ConfigurationCompare::Comparison& Comparison() const { return comparison_; }
    // Whether a write reached the device, and whether it moved the decimal point, which every
    // screen of the device follows.
    bool Wrote() const { return wrote_; }
    bool DecimalPointWritten() const { return decimalPointWritten_; }

    QLabel* LabelSummary = nullptr;
    QTableWidget* GridRegisters = nullptr;
    QPushButton* ButtonWrite = nullptr;
    QPushButton* ButtonClose = nullptr;

private:
    void FillTable();
    ConfigurationWriteHooks Hooks();

    ConfigurationFile::SavedConfiguration saved_;
    ConfigurationCompare::Comparison comparison_;
    // Whether the last write's value held, by unique identifier, until the file is compared anew.
    QHash<QString, bool> readBack_;
    // The rows the user unticked stay so when the table is filled again.
    QSet<QString> unticked_;
    bool wrote_ = false;
    bool decimalPointWritten_ = false;
};
