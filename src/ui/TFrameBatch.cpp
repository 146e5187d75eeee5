#include "ui/TFrameBatch.h"

#include "logic/RegisterValueCache.h"
#include "screens/BatchApply.h"
#include "screens/ScreenLoading.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "ui/DisplayFont.h"
#include "ui/ErrorDisplay.h"
#include "ui/FrameLayout.h"
#include "ui/PromptService.h"
#include "ui/ValueListEditor.h"
#include "ui/WindowPrompts.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using CTranslationController::GetText;

namespace {

// Captions, by text number.
constexpr std::int32_t kTextAbout = 8;
constexpr std::int32_t kTextScreenRegisters = 9;
constexpr std::int32_t kTextParameter = 10;
constexpr std::int32_t kTextValue = 11;
constexpr std::int32_t kTextRelatedRegisters = 12;

constexpr int kKeyPointSize = 12;
constexpr int kColumnWidth = 120;
constexpr int kLogHeight = 100;
// The heights of the hidden related registers and the widths of the description, normal and
// maximised.
constexpr int kRelatedHeight = 100;
constexpr int kRelatedHeightMaximised = 200;
constexpr int kDescriptionWidth = 200;
constexpr int kDescriptionWidthMaximised = 600;
// The log keeps the lines of a long series, not of every series ever.
constexpr int kLogLines = 20000;

QWidget* Named(QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Gives the splitter's second part `size` pixels and the first part the rest.
void SizeSecondPart(QSplitter* splitter, int size) {
    const int total =
        splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    splitter->setSizes({qMax(total - size - splitter->handleWidth(), size), size});
}

TValueListEditor* MakeEditor(const char* name) {
    auto* editor = new TValueListEditor;
    Named(editor, name);
    editor->SetDefaultColumnWidth(kColumnWidth);
    editor->SetKeyFont(DisplayFont(kKeyPointSize));
    return editor;
}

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

    EditorScreen = MakeEditor("EditorScreen");
    GroupScreenRegisters = MakeGroup("GroupScreenRegisters", EditorScreen, this);
    EditorRelated = MakeEditor("EditorRelated");
    EditorRelated->SetEditable(false);
    GroupRelatedRegisters = MakeGroup("GroupRelatedRegisters", EditorRelated, this);
    PanelRelatedRegisters = MakePanel("PanelRelatedRegisters", GroupRelatedRegisters, this);

    // The related registers' panel is hidden, and its splitter handle with it.
    Splitter4 = MakeSplitter("Splitter4", Qt::Vertical, this);
    Splitter4->addWidget(GroupScreenRegisters);
    Splitter4->addWidget(PanelRelatedRegisters);
    Splitter4->setStretchFactor(0, 1);
    Splitter4->setStretchFactor(1, 0);
    PanelRelatedRegisters->hide();
    PanelRegisters = MakePanel("PanelRegisters", Splitter4, this);

    EditDescription = new QTextEdit;
    Named(EditDescription, "EditDescription");
    EditDescription->setReadOnly(true);
    EditDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    GroupDescription = MakeGroup("GroupDescription", EditDescription, this);
    PanelDescription = MakePanel("PanelDescription", GroupDescription, this);

    Splitter2 = MakeSplitter("Splitter2", Qt::Horizontal, this);
    Splitter2->addWidget(PanelRegisters);
    Splitter2->addWidget(PanelDescription);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);

    MemoLog = new QPlainTextEdit;
    Named(MemoLog, "MemoLog");
    MemoLog->setReadOnly(true);
    MemoLog->setMaximumBlockCount(kLogLines);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupLog = MakeGroup("GroupLog", MemoLog, this);
    GroupLog->setTitle(QStringLiteral("Log"));
    PanelLog = MakePanel("PanelLog", GroupLog, this);

    Splitter3 = MakeSplitter("Splitter3", Qt::Vertical, this);
    Splitter3->addWidget(Splitter2);
    Splitter3->addWidget(PanelLog);
    Splitter3->setStretchFactor(0, 1);
    Splitter3->setStretchFactor(1, 0);

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(6, 6, 6, 6);
    frameLayout->addWidget(Splitter3);

    Splitter2->setSizes({370, kDescriptionWidth});
    Splitter3->setSizes({400, kLogHeight});

    for (TValueListEditor* editor : {EditorScreen, EditorRelated}) {
        const auto select = [this, editor](int row, int column) {
            Guarded([this, editor, row, column] { EditorSelectCell(editor, column, row); })();
        };
        connect(editor, &QTableWidget::currentCellChanged, this,
                [select](int row, int column) { select(row, column); });
        connect(editor, &QTableWidget::cellClicked, this, select);
    }
}

void TFrameBatch::SetConfiguration(const RegisterIdentificationList& registers,
                                   const std::vector<std::int64_t>& values) {
    BatchWriting::StoreValues(registers, values);
    related_ = ScreenLoading::RelatedRegisters(registers);
    batchRegisters_ =
        BatchWriting::BatchRegistersOf(CConfigurationController::GetCurrentDevice(), registers);
    FillEditor(EditorScreen, *batchRegisters_);
    FillEditor(EditorRelated, related_);
}

void TFrameBatch::FillEditor(TValueListEditor* editor,
                             const RegisterIdentificationList& registers) {
    const std::vector<ScreenLoading::EditorRow> rows = BatchWriting::MakeBatchRows(registers);
    editor->ClearRows();
    for (const ScreenLoading::EditorRow& row : rows) {
        const int number = editor->AppendRow(row.Key, row.Value);
        editor->SetRowReadOnly(number, row.ReadOnly);
        editor->SetPickList(number, row.PickList);
    }
}

void TFrameBatch::ApplyTexts() {
    GroupScreenRegisters->setTitle(GetText(kTextScreenRegisters));
    EditorScreen->SetTitles(GetText(kTextParameter), GetText(kTextValue));
    GroupRelatedRegisters->setTitle(GetText(kTextRelatedRegisters));
    EditorRelated->SetTitles(GetText(kTextParameter), GetText(kTextValue));
    GroupDescription->setTitle(GetText(kTextAbout));
    MemoLog->clear();
}

void TFrameBatch::LeaveScreen() {
    HandleBatchPendingEdits();
    CRegistersLogicController::ClearRegisterValues();
}

void TFrameBatch::AddLogLine(const QString& text) {
    // Log lines end with their own line feed; the memo starts every line itself.
    MemoLog->appendPlainText(text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text);
    // Painting goes on during a long series, but no click starts a second one inside it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrameBatch::showEvent(QShowEvent* event) {
    TFrameScreen::showEvent(event);
    if (!laidOut_) {
        laidOut_ = true;
        ApplyWindowLayout(maximisedLayout_);
    }
}

void TFrameBatch::ApplyWindowLayout(bool maximised) {
    // Sizes given before the splitters are laid out would be squeezed into their first size.
    maximisedLayout_ = maximised;
    if (!isVisible()) {
        return;
    }
    SizeSecondPart(Splitter4, maximised ? kRelatedHeightMaximised : kRelatedHeight);
    SizeSecondPart(Splitter2, maximised ? kDescriptionWidthMaximised : kDescriptionWidth);
}

BatchConfiguration TFrameBatch::Configuration(const RegisterIdentificationList& list) const {
    return {CConfigurationController::GetCurrentDevice(), list, ValueTexts(*EditorScreen)};
}

WorkflowHooks TFrameBatch::Hooks() {
    WorkflowHooks hooks;
    hooks.Prompts = WindowPrompts();
    hooks.Report = [this](const QString& text) { ShowAndLog(text); };
    hooks.Log = CLogController::WriteLog;
    hooks.LogSeparator = CLogController::WriteLogSeparator;
    return hooks;
}

void TFrameBatch::WriteBatch() {
    if (!batchRegisters_) {
        return;
    }
    EditorScreen->CommitEdit();
    // Copied into the request: the list must not change under the series, whatever its dialogs
    // let run.
    WriteBatchSeries(Configuration(*batchRegisters_), Hooks());
}

void TFrameBatch::HandleBatchPendingEdits() {
    if (!batchRegisters_ || batchRegisters_->empty()) {
        return;
    }
    const ScreenWriting::PendingEditsAction action =
        ScreenWriting::DecidePendingEdits(CConfigurationController::GetAutoWrite());
    if (action == ScreenWriting::PendingEditsAction::Drop) {
        return;
    }
    EditorScreen->CommitEdit();
    WritePendingBatchEdits(
        {Configuration(*batchRegisters_), action == ScreenWriting::PendingEditsAction::Ask},
        Hooks());
}

bool TFrameBatch::ReportResult(int resultCode) {
    const std::int32_t message = ScreenLoading::ResultMessageNumber(resultCode);
    if (message == 0) {
        return false;
    }
    ShowAndLog(GetText(message));
    return true;
}

void TFrameBatch::ShowAndLog(const QString& text) {
    // Unlike the configuration screen, whose monitoring may silence it, a series always tells.
    PromptService::ShowMessage(text, PromptService::MessageIcon::Warning);
    CLogController::WriteLog(text);
}

void TFrameBatch::EditorSelectCell(TValueListEditor* editor, int column, int row) {
    if (row < 0 || editor->Key(row).isEmpty()) {
        return;
    }
    if (column == 0) {
        editor->setCurrentCell(row, 1);
        return;
    }
    const RegisterIdentificationList* registers = &related_;
    if (editor == EditorScreen) {
        if (!batchRegisters_) {
            return;
        }
        registers = &*batchRegisters_;
    }
    if (static_cast<std::size_t>(row) < registers->size()) {
        ShowRegisterDescription((*registers)[static_cast<std::size_t>(row)].uniqueIdentifier);
    }
}

void TFrameBatch::ShowRegisterDescription(const QString& uniqueIdentifier) {
    const std::vector<ScreenLoading::DescriptionPiece> pieces =
        ScreenLoading::RegisterDescription(uniqueIdentifier);
    EditDescription->clear();
    QTextCursor cursor(EditDescription->document());
    // One format throughout: the display font, once chosen, stays for the pieces after it.
    QTextCharFormat format;
    for (const ScreenLoading::DescriptionPiece& piece : pieces) {
        if (piece.DisplayFont) {
            format.setFontFamilies(DisplayFont(piece.PointSize).families());
        }
        format.setFontPointSize(piece.PointSize);
        format.setFontWeight(piece.Bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(piece.Text, format);
    }
    EditDescription->moveCursor(QTextCursor::Start);
}
