#include "ui/TFrameBatch.h"

#include "logic/RegisterValueCache.h"
#include "screens/BatchApply.h"
#include "screens/ReportedSeries.h"
#include "screens/ScreenLoading.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "ui/TRegisterPanel.h"
#include "ui/ValueListEditor.h"
#include "ui/WindowPrompts.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The description's width in a maximised window.
constexpr int kDescriptionWidthMaximised = 600;

QStringList ValueTexts(const TValueListEditor& editor) {
    QStringList texts;
    for (int row = 0; row < editor.RowCount(); ++row) {
        texts << editor.Value(row);
    }
    return texts;
}

} // namespace

TFrameBatch::TFrameBatch(QWidget* parent)
    : TFrameScreen(parent) {
    setObjectName(QStringLiteral("TFrameBatch"));

    TRegisterPanel::Options options;
    options.DescriptionWidthMaximised = kDescriptionWidthMaximised;
    // Unlike the configuration screen, whose monitoring may silence it, a series always tells.
    options.MessagesMaySilence = false;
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
    // The related registers' panel is hidden, and its splitter handle with it.
    PanelRelatedRegisters->hide();

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(6, 6, 6, 6);
    frameLayout->addWidget(Registers);
}

void TFrameBatch::SetConfiguration(const RegisterIdentificationList& registers,
                                   const std::vector<std::int64_t>& values,
                                   const QString& configurationPath) {
    BatchWriting::StoreValues(registers, values);
    const RegisterIdentificationList related = ScreenLoading::RelatedRegisters(registers);
    const RegisterIdentificationList offered =
        BatchWriting::BatchRegistersOf(CConfigurationController::GetCurrentDevice(), registers);
    configured_ = true;
    configurationPath_ = configurationPath;
    Registers->ShowScreenRegisters(offered, BatchWriting::MakeBatchRows(offered));
    Registers->ShowRelatedRegisters(related, BatchWriting::MakeBatchRows(related));
}

const RegisterIdentificationList* TFrameBatch::BatchRegisters() const {
    return configured_ ? &Registers->ScreenRegisters() : nullptr;
}

const RegisterIdentificationList& TFrameBatch::RelatedRegisters() const {
    return Registers->RelatedRegisters();
}

void TFrameBatch::ApplyTexts() {
    Registers->ApplyTexts();
    MemoLog->clear();
}

void TFrameBatch::LeaveScreen() {
    HandleBatchPendingEdits();
    CRegistersLogicController::ClearRegisterValues();
}

void TFrameBatch::AddLogLine(const QString& text) {
    Registers->AddLogLine(text);
}

void TFrameBatch::showEvent(QShowEvent* event) {
    TFrameScreen::showEvent(event);
    Registers->ScreenShown();
}

void TFrameBatch::ApplyWindowLayout(bool maximised) {
    Registers->ApplyWindowLayout(maximised);
}

void TFrameBatch::EditorSelectCell(TValueListEditor* editor, int column, int row) {
    Registers->EditorSelectCell(editor, column, row);
}

BatchConfiguration TFrameBatch::Configuration(const RegisterIdentificationList& list) const {
    return {CConfigurationController::GetCurrentDevice(), list, ValueTexts(*EditorScreen)};
}

WorkflowHooks TFrameBatch::Hooks() {
    WorkflowHooks hooks;
    hooks.Prompts = WindowPrompts();
    hooks.Report = [this](const QString& text) { Registers->ShowAndLog(text); };
    hooks.Log = CLogController::WriteLog;
    hooks.LogSeparator = CLogController::WriteLogSeparator;
    return hooks;
}

void TFrameBatch::WriteBatch() {
    if (!configured_) {
        return;
    }
    EditorScreen->CommitEdit();
    // Copied into the request: the list must not change under the series, whatever its dialogs
    // let run.
    WriteReportedSeries({Configuration(Registers->ScreenRegisters()), configurationPath_, {}},
                        Hooks());
}

void TFrameBatch::HandleBatchPendingEdits() {
    if (!configured_ || Registers->ScreenRegisters().empty()) {
        return;
    }
    const ScreenWriting::PendingEditsAction action =
        ScreenWriting::DecidePendingEdits(CConfigurationController::GetAutoWrite());
    if (action == ScreenWriting::PendingEditsAction::Drop) {
        return;
    }
    EditorScreen->CommitEdit();
    WritePendingBatchEdits({Configuration(Registers->ScreenRegisters()),
                            action == ScreenWriting::PendingEditsAction::Ask},
                           Hooks());
}
