/*
 * Compares a saved configuration with the connected device and lets the user write the differences
 * they tick. Compare reads the device into comparison_, and FillTable draws one row per compared
 * register: a tick box on writable rows, a coloured verdict and any read-back result. WriteTicked
 * writes the ticked rows, records which were verified, reads the device again and redraws. Across
 * these refreshes, unticked_ keeps the user's choices by identifier, readBack_ keeps the last
 * write's verification, and wrote_ and decimalPointWritten_ only ever turn true.
 */
#include "ui/TDialogCompare.h"

#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DialogButtons.h"
#include "ui/ErrorDisplay.h"
#include "ui/PromptService.h"
#include "ui/WindowPrompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using ConfigurationCompare::Verdict;
using CTranslationController::GetText;

namespace {

constexpr QSize kStartSize(760, 520);

// Background and text of a verdict's cell: calm for what needs nothing, amber for what the
// write would change, red for what it would refuse, grey for what it cannot touch.
struct VerdictColours {
    QColor Background;
    QColor Text;
};

// Same is green, Writable amber and OutOfLimits red. NotWritableNow, NotInDescription and any
// value outside the switch fall through to grey.
VerdictColours ColoursOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Same:
        return {QColor(0xE3, 0xF4, 0xE6), QColor(0x1E, 0x6B, 0x34)};
    case Verdict::Writable:
        return {QColor(0xFF, 0xF1, 0xD6), QColor(0x8A, 0x52, 0x00)};
    case Verdict::OutOfLimits:
        return {QColor(0xFB, 0xE2, 0xE2), QColor(0xA1, 0x1D, 0x1D)};
    case Verdict::NotWritableNow:
    case Verdict::NotInDescription:
        break;
    }
    return {QColor(0xEC, 0xEE, 0xF2), QColor(0x4A, 0x53, 0x60)};
}

// Items are enabled and selectable but not editable; FillTable adds the checkable flag where a row
// can be written.
QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Keeps the wait cursor up while the device is read or written.
void SetBusy(bool busy) {
    // Qt stacks override cursors, so every true must be matched by a false or the wait cursor
    // stays up. Here and in Hooks the calls come in pairs.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace

TDialogCompare::TDialogCompare(ConfigurationFile::SavedConfiguration saved, QWidget* parent)
    : QDialog(parent)
    , saved_(std::move(saved)) {
    setObjectName(QStringLiteral("TDialogCompare"));

    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);

    // There are five columns, indexed by the Column constants: register, file, device, verdict and
    // read-back.
    GridRegisters = new QTableWidget(0, 5, this);
    GridRegisters->setObjectName(QStringLiteral("GridRegisters"));
    GridRegisters->verticalHeader()->hide();
    GridRegisters->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRegisters->setSelectionMode(QAbstractItemView::SingleSelection);
    GridRegisters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = GridRegisters->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The verdict column takes the leftover width; the others fit their contents.
    header->setSectionResizeMode(ColumnVerdict, QHeaderView::Stretch);

    const DialogButtons buttons = MakeDialogButtons(this, "ButtonWrite", "ButtonClose");
    ButtonWrite = buttons.Accept;
    ButtonClose = buttons.Reject;
    // Writing keeps the dialog open: what was written is shown with the device read again.
    disconnect(buttons.Box, &QDialogButtonBox::accepted, nullptr, nullptr);
    // The button's clicked signal is connected directly because the box's accepted signal now
    // reaches nothing.
    connect(ButtonWrite, &QPushButton::clicked, this, Guarded([this] { WriteTicked(); }));
    connect(buttons.Box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(LabelSummary);
    column->addWidget(GridRegisters, 1);
    AddDialogButtons(column, buttons);

    resize(kStartSize);
    ApplyTexts();
}

void TDialogCompare::Compare() {
    SetBusy(true);
    const CompareResult result = CompareWithDevice(saved_, Hooks());
    SetBusy(false);
    // Replacing comparison_ before FillTable keeps row i matched to comparison_[i], which
    // WriteTicked relies on.
    comparison_ = result.Comparison;
    FillTable();
}

void TDialogCompare::WriteTicked() {
    ConfigurationCompare::Comparison chosen;
    // A row without a tick box reports Unchecked. Not being writable, it joins neither chosen nor
    // unticked_.
    for (int row = 0; row < GridRegisters->rowCount(); ++row) {
        const QTableWidgetItem* tick = GridRegisters->item(row, ColumnRegister);
        const ConfigurationCompare::ComparedRegister& compared =
            comparison_[static_cast<std::size_t>(row)];
        if (tick->checkState() == Qt::Checked) {
            chosen.push_back(compared);
            // Re-ticking a row removes it from unticked_, so it is ticked again after the redraw.
            unticked_.remove(compared.UniqueIdentifier);
        } else if (ConfigurationCompare::IsWritable(compared)) {
            // Unticked writable rows are remembered by identifier, so the next FillTable leaves
            // them unticked even after a fresh comparison.
            unticked_.insert(compared.UniqueIdentifier);
        }
    }
    // With nothing ticked, there is no write and no re-read.
    if (chosen.empty()) {
        return;
    }
    const CompareWriteResult result = WriteChosenDifferences(chosen, Hooks());
    // Only these two outcomes rebuild readBack_. Pairing chosen[i] with result.Verified[i] needs
    // Verified to hold an entry for each chosen register, in the same order.
    if (result.Outcome == ConfigurationWriteOutcome::Written ||
        result.Outcome == ConfigurationWriteOutcome::AfterWriteFailed) {
        wrote_ = true;
        // Once set, the flag stays set for the dialog's life, even if later writes need no
        // rebuild.
        decimalPointWritten_ = decimalPointWritten_ || result.RebuildScreen;
        // Clearing first leaves only the latest write's results on show.
        readBack_.clear();
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            readBack_.insert(chosen[i].UniqueIdentifier, result.Verified[i]);
        }
    }
    // The device is read again whatever the outcome, so the table shows its state after a failed
    // write too.
    SetBusy(true);
    const CompareResult again = CompareWithDevice(saved_, Hooks());
    SetBusy(false);
    comparison_ = again.Comparison;
    FillTable();
}

void TDialogCompare::ApplyTexts() {
    setWindowTitle(GetText(TextNumber::CompareCaption));
    GridRegisters->setHorizontalHeaderLabels(
        {GetText(TextNumber::Parameter), GetText(TextNumber::CompareInFile),
         GetText(TextNumber::CompareInDevice), GetText(TextNumber::CompareVerdict),
         GetText(TextNumber::CompareReadBack)});
    ButtonWrite->setText(GetText(TextNumber::CompareWriteTicked));
    ButtonClose->setText(GetText(TextNumber::CompareClose));
    // ApplyTexts also redraws the table, so verdict and read-back texts follow the language. At
    // construction comparison_ is empty, which gives zero rows and a disabled Write button.
    FillTable();
}

void TDialogCompare::FillTable() {
    GridRegisters->setRowCount(static_cast<int>(comparison_.size()));
    int differences = 0;
    for (std::size_t i = 0; i < comparison_.size(); ++i) {
        const ConfigurationCompare::ComparedRegister& compared = comparison_[i];
        const int row = static_cast<int>(i);
        // The mnemonic is shown when it is not empty and the identifier otherwise; the identifier
        // is always in the tooltip.
        auto* tick = ReadOnlyItem(compared.Mnemonic.isEmpty() ? compared.UniqueIdentifier
                                                              : compared.Mnemonic);
        tick->setToolTip(compared.UniqueIdentifier);
        if (ConfigurationCompare::IsWritable(compared)) {
            tick->setFlags(tick->flags() | Qt::ItemIsUserCheckable);
            // Rows are ticked by default; only an earlier untick recorded in unticked_ clears the
            // tick.
            tick->setCheckState(unticked_.contains(compared.UniqueIdentifier) ? Qt::Unchecked
                                                                              : Qt::Checked);
        }
        GridRegisters->setItem(row, ColumnRegister, tick);
        GridRegisters->setItem(row, ColumnFile, ReadOnlyItem(compared.FileText));
        GridRegisters->setItem(row, ColumnDevice, ReadOnlyItem(compared.DeviceText));
        auto* verdict =
            ReadOnlyItem(GetText(ConfigurationCompare::VerdictTextNumber(compared.Outcome)));
        const VerdictColours colours = ColoursOf(compared.Outcome);
        verdict->setBackground(colours.Background);
        verdict->setForeground(colours.Text);
        GridRegisters->setItem(row, ColumnVerdict, verdict);
        auto* readBackItem = ReadOnlyItem({});
        // Read-back text appears only for identifiers written by the last write: verified in
        // Same's green, not verified in OutOfLimits' red.
        if (const auto held = readBack_.constFind(compared.UniqueIdentifier);
            held != readBack_.constEnd()) {
            readBackItem->setText(
                GetText(*held ? TextNumber::CompareVerified : TextNumber::CompareNotVerified));
            readBackItem->setForeground(
                ColoursOf(*held ? Verdict::Same : Verdict::OutOfLimits).Text);
        }
        GridRegisters->setItem(row, ColumnReadBack, readBackItem);
        // Every verdict but Same counts as a difference, the grey ones included.
        differences += compared.Outcome == Verdict::Same ? 0 : 1;
    }
    // Example: 12 rows of which 3 are not Same turn [COUNT] into 3 and [TOTAL] into 12.
    LabelSummary->setText(
        GetText(TextNumber::CompareSummary)
            .replace(QStringLiteral("[COUNT]"), QString::number(differences))
            .replace(QStringLiteral("[TOTAL]"), QString::number(comparison_.size())));
    // Write is enabled when any row is writable, whatever the ticks say; with every row unticked,
    // WriteTicked returns early.
    ButtonWrite->setEnabled(
        std::any_of(comparison_.begin(), comparison_.end(), ConfigurationCompare::IsWritable));
}

// Gathers the callbacks that the compare and write services use. Prompts go to WindowPrompts,
// Report both logs the text and shows it as a warning, Log and LogSeparator write to the log, and
// the work hooks raise and drop the wait cursor.
ConfigurationWriteHooks TDialogCompare::Hooks() {
    ConfigurationWriteHooks hooks;
    hooks.Prompts = WindowPrompts();
    hooks.Report = [](const QString& text) {
        CLogController::WriteLog(text);
        PromptService::ShowMessage(text, PromptService::MessageIcon::Warning);
    };
    hooks.Log = CLogController::WriteLog;
    hooks.LogSeparator = CLogController::WriteLogSeparator;
    // These hooks push onto and pop from the same cursor stack as the SetBusy calls made around
    // CompareWithDevice.
    hooks.WorkStarted = [] { SetBusy(true); };
    hooks.WorkEnded = [] { SetBusy(false); };
    return hooks;
}
