/*
 * Fills the batch screen's editors from a loaded configuration and hands the edited rows to the
 * BatchApply workflows. Until SetConfiguration has run, configured_ stays false: WriteBatch and
 * HandlePendingEdits do nothing, and BatchRegisters returns null. Each write builds a
 * BatchConfiguration from the current device, the screen's register list and the texts of
 * EditorScreen's rows, taken in row order.
 */
#include "ui/TFrameBatch.h"

#include "logic/RegisterValueCache.h"
#include "screens/BatchApply.h"
#include "screens/ReportedSeries.h"
#include "screens/ScreenLoading.h"
#include "services/CConfigurationController.h"
#include "ui/ValueListEditor.h"

#include <QPlainTextEdit>

namespace {

// The description's width in a maximised window.
constexpr int kDescriptionWidthMaximised = 600;

// Gives one text per row in row order, so position i of the result is row i; an editor with no
// rows gives an empty list.
QStringList ValueTexts(const TValueListEditor& editor) {
    QStringList texts;
    for (int row = 0; row < editor.RowCount(); ++row) {
        texts << editor.Value(row);
    }
    return texts;
}

} // namespace

TFrameBatch::TFrameBatch(QWidget* parent)
    : TRegisterScreen(parent) {
    setObjectName(QStringLiteral("TFrameBatch"));

    TRegisterPanel::Options options;
    options.DescriptionWidthMaximised = kDescriptionWidthMaximised;
    // Unlike the configuration screen, whose monitoring may silence it, a series always tells.
    options.MessagesMaySilence = false;
    InstallRegisterPanel(options);
    // The related registers' panel is hidden, and its splitter handle with it.
    PanelRelatedRegisters->hide();
}

void TFrameBatch::SetConfiguration(const RegisterIdentificationList& registers,
                                   const std::vector<std::int64_t>& values,
                                   const QString& configurationPath) {
    // The values are stored before any rows are made, because MakeBatchRows is given only
    // registers and the rows draw on what is stored here.
    BatchWriting::StoreValues(registers, values);
    const RegisterIdentificationList related = ScreenLoading::RelatedRegisters(registers);
    const RegisterIdentificationList offered =
        BatchWriting::BatchRegistersOf(CConfigurationController::GetCurrentDevice(), registers);
    // From here on WriteBatch and HandlePendingEdits act, and BatchRegisters returns a list.
    configured_ = true;
    configurationPath_ = configurationPath;
    Registers->ShowScreenRegisters(offered, BatchWriting::MakeBatchRows(offered));
    Registers->ShowRelatedRegisters(related, BatchWriting::MakeBatchRows(related));
}

const RegisterIdentificationList* TFrameBatch::BatchRegisters() const {
    // Afterwards the pointer refers to Registers' own list, so it reflects any later
    // ShowScreenRegisters call.
    return configured_ ? &Registers->ScreenRegisters() : nullptr;
}

void TFrameBatch::ApplyTexts() {
    Registers->ApplyTexts();
}

void TFrameBatch::LeaveScreen() {
    // Pending edits are handled first, while the cached values are still there; they are cleared
    // only afterwards.
    HandlePendingEdits();
    CRegistersLogicController::ClearRegisterValues();
}

void TFrameBatch::EditorSelectCell(TValueListEditor* editor, int column, int row) {
    Registers->EditorSelectCell(editor, column, row);
}

BatchConfiguration TFrameBatch::Configuration(const RegisterIdentificationList& list) const {
    return {CConfigurationController::GetCurrentDevice(), list, ValueTexts(*EditorScreen)};
}

void TFrameBatch::WriteBatch() {
    if (!configured_) {
        return;
    }
    // The cell being edited is committed, so its text is among those the request copies.
    EditorScreen->CommitEdit();
    // Copied into the request: the list must not change under the series, whatever its dialogs
    // let run.
    WriteReportedSeries({Configuration(Registers->ScreenRegisters()), configurationPath_, {}},
                        ScreenHooks());
}

void TFrameBatch::HandlePendingEdits() {
    if (!configured_ || Registers->ScreenRegisters().empty()) {
        return;
    }
    HandleUnwrittenEdits([this](bool askFirst) {
        // True tells HandleUnwrittenEdits the edits are dealt with: nothing differed, or they were
        // applied and the configuration step ended Done. Every other outcome counts as not dealt
        // with.
        const ApplyResult result = WritePendingBatchEdits(
            {Configuration(Registers->ScreenRegisters()), askFirst}, ScreenHooks());
        return result.Outcome == ApplyOutcome::NothingChanged ||
               (result.Outcome == ApplyOutcome::Applied &&
                result.ConfigurationResult == ControllerResult::Done);
    });
}
