#include "ui/TFrameConfiguration.h"

#include "comm/CCommunicationController.h"
#include "logic/RegisterValueCache.h"
#include "logic/VirtualRegisters.h"
#include "screens/ConfigurationFile.h"
#include "screens/ConfigurationSave.h"
#include "screens/ScreenLoading.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "ui/CategoryPanels.h"
#include "ui/DisplayFont.h"
#include "ui/ErrorDisplay.h"
#include "ui/FrameLayout.h"
#include "ui/PromptService.h"
#include "ui/ValueListEditor.h"
#include "ui/WindowPrompts.h"

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

using CTranslationController::GetText;
using CTranslationController::TranslateText;

namespace {

// The interface screen chosen last. It outlives every configuration screen of the run, and holds
// the list it points into so that a rebuilt catalogue cannot leave it dangling.
struct ConfigurationScreenState {
    InterfaceScreenListPtr screens;
    std::size_t index = 0;
};

ConfigurationScreenState& State() {
    static ConfigurationScreenState state;
    return state;
}

// Captions, by text number.
constexpr std::int32_t kTextAbout = 8;
constexpr std::int32_t kTextScreenRegisters = 9;
constexpr std::int32_t kTextParameter = 10;
constexpr std::int32_t kTextValue = 11;
constexpr std::int32_t kTextRelatedRegisters = 12;
constexpr std::int32_t kTextMonitoring = 62;

constexpr int kCategoriesWidth = 214;
constexpr int kLogHeight = 100;
constexpr int kKeyColumnWidth = 120;
constexpr int kMonitoringColumnWidth = 90;
// A screen tree row, and the header and margins of a category panel.
constexpr int kCategoryRowHeight = 20;
constexpr int kCategoryPanelFrame = 50;
constexpr int kTitlePointSize = 12;
constexpr int kKeyPointSize = 12;
// The deferral of the immediate write of the decimal point.
constexpr int kImmediateWriteDelayMs = 50;
// The log keeps the lines of a long session, not of every session ever.
constexpr int kLogLines = 20000;

// Lets pending events run without user input: painting and timers go on, but no click can start
// a second operation inside the one that is running.
void LetEventsRun() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Gives the splitter's last part `size` pixels and the rest to the parts before it, the first of
// which takes `first` pixels when given.
void SizeLastPart(QSplitter* splitter, int size, int first = -1) {
    const int total =
        splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    QList<int> sizes(splitter->count(), 0);
    int rest = qMax(total - size - (splitter->count() - 1) * splitter->handleWidth(), size);
    if (first >= 0 && sizes.size() > 2) {
        sizes.front() = first;
        rest = qMax(rest - first, first);
    }
    sizes[sizes.size() - 2] = rest;
    sizes.back() = size;
    splitter->setSizes(sizes);
}

void InsertText(QTextCursor& cursor, QTextCharFormat& format, const QString& text, int pointSize,
                bool bold) {
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(text, format);
}

// Messages and logging are off while the monitoring list reads, and on again afterwards.
class QuietScope {
public:
    QuietScope() {
        CConfigurationController::SetShowMessages(false);
        CConfigurationController::SetLogEnabled(false);
    }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    ~QuietScope() {
        CConfigurationController::SetShowMessages(true);
        CConfigurationController::SetLogEnabled(true);
    }
};

} // namespace

class TFrameConfiguration::TransferScope {
public:
    explicit TransferScope(TFrameConfiguration& frame)
        : frame_(frame) {
        ++frame_.transfers_;
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
    ~TransferScope() { --frame_.transfers_; }

private:
    TFrameConfiguration& frame_;
};

TFrameConfiguration::TFrameConfiguration(QWidget* parent)
    : TFrameScreen(parent) {
    setObjectName(QStringLiteral("TFrameConfiguration"));

    PanelCategories = new TCategoryPanelGroup;
    PanelCategories->setObjectName(QStringLiteral("PanelCategories"));
    GroupCategories = MakeGroup("GroupCategories", PanelCategories, this);
    GroupCategories->setMinimumWidth(140);

    EditorScreen = new TValueListEditor;
    EditorScreen->setObjectName(QStringLiteral("EditorScreen"));
    EditorScreen->SetDefaultColumnWidth(kKeyColumnWidth);
    EditorScreen->SetKeyFont(DisplayFont(kKeyPointSize));
    GroupScreenRegisters = MakeGroup("GroupScreenRegisters", EditorScreen, this);

    EditorRelated = new TValueListEditor;
    EditorRelated->setObjectName(QStringLiteral("EditorRelated"));
    EditorRelated->SetDefaultColumnWidth(kKeyColumnWidth);
    EditorRelated->SetKeyFont(DisplayFont(kKeyPointSize));
    EditorRelated->SetEditable(false);
    GroupRelatedRegisters = MakeGroup("GroupRelatedRegisters", EditorRelated, this);
    PanelRelatedRegisters = MakePanel("PanelRelatedRegisters", GroupRelatedRegisters, this);

    SplitterRegisters = MakeSplitter("SplitterRegisters", Qt::Vertical, this);
    SplitterRegisters->addWidget(GroupScreenRegisters);
    SplitterRegisters->addWidget(PanelRelatedRegisters);
    SplitterRegisters->setStretchFactor(0, 1);
    SplitterRegisters->setStretchFactor(1, 0);
    PanelRegisters = MakePanel("PanelRegisters", SplitterRegisters, this);

    EditDescription = new QTextEdit;
    EditDescription->setObjectName(QStringLiteral("EditDescription"));
    EditDescription->setReadOnly(true);
    EditDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    GroupDescription = MakeGroup("GroupDescription", EditDescription, this);

    ListMonitoring = new TValueListEditor;
    ListMonitoring->setObjectName(QStringLiteral("ListMonitoring"));
    ListMonitoring->SetTitlesShown(false);
    ListMonitoring->SetEditable(false);
    ListMonitoring->SetRowSelection(true);
    ListMonitoring->SetDefaultColumnWidth(kMonitoringColumnWidth);
    // Rows as tight as the list's few lines need to be seen in its small panel.
    ListMonitoring->SetRowPadding(2);
    ListMonitoring->setSelectionMode(QAbstractItemView::NoSelection);
    ListMonitoring->setFocusPolicy(Qt::NoFocus);
    GroupMonitoring = MakeGroup("GroupMonitoring", ListMonitoring, this);
    PanelMonitoring = MakePanel("PanelMonitoring", GroupMonitoring, this);

    SplitterDescription = MakeSplitter("SplitterDescription", Qt::Vertical, this);
    SplitterDescription->addWidget(GroupDescription);
    SplitterDescription->addWidget(PanelMonitoring);
    SplitterDescription->setStretchFactor(0, 1);
    SplitterDescription->setStretchFactor(1, 0);
    PanelDescription = MakePanel("PanelDescription", SplitterDescription, this);

    SplitterMain = MakeSplitter("SplitterMain", Qt::Horizontal, this);
    SplitterMain->addWidget(GroupCategories);
    SplitterMain->addWidget(PanelRegisters);
    SplitterMain->addWidget(PanelDescription);
    SplitterMain->setStretchFactor(0, 0);
    SplitterMain->setStretchFactor(1, 1);
    SplitterMain->setStretchFactor(2, 0);

    MemoLog = new QPlainTextEdit;
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setMaximumBlockCount(kLogLines);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupLog = MakeGroup("GroupLog", MemoLog, this);
    GroupLog->setTitle(QStringLiteral("Log"));
    PanelLog = MakePanel("PanelLog", GroupLog, this);

    SplitterLog = MakeSplitter("SplitterLog", Qt::Vertical, this);
    SplitterLog->addWidget(SplitterMain);
    SplitterLog->addWidget(PanelLog);
    SplitterLog->setStretchFactor(0, 1);
    SplitterLog->setStretchFactor(1, 0);

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(6, 6, 6, 6);
    frameLayout->addWidget(SplitterLog);

    SplitterMain->setSizes({kCategoriesWidth, 370, 200});
    SplitterLog->setSizes({400, kLogHeight});

    TimerMonitoring = new QTimer(this);
    TimerMonitoring->setObjectName(QStringLiteral("TimerMonitoring"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kImmediateWriteDelayMs);

    connect(TimerMonitoring, &QTimer::timeout, this, [this] { TimerMonitoringTimer(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(EditorScreen, &TValueListEditor::ValueEdited, this,
            [this](int row) { EditorScreenStringsChange(row); });
    for (TValueListEditor* editor : {EditorScreen, EditorRelated}) {
        const auto select = [this, editor](int row, int column) {
            Guarded([this, editor, row, column] { EditorSelectCell(editor, column, row); })();
        };
        connect(editor, &QTableWidget::currentCellChanged, this,
                [select](int row, int column) { select(row, column); });
        connect(editor, &QTableWidget::cellClicked, this, select);
    }
}

const InterfaceScreen* TFrameConfiguration::CurrentScreen() {
    const ConfigurationScreenState& state = State();
    if (!state.screens || state.index >= state.screens->size()) {
        return nullptr;
    }
    return &(*state.screens)[state.index];
}

void TFrameConfiguration::BuildCategories(const InterfaceStructure& description) {
    description_ = description;
    ClearCategories();
    GroupCategories->setTitle(
        TranslateText(CConfigurationController::GetCurrentDevice().About.ComercialName));
    bool firstNode = true;
    for (const Category& category : *description_.categories) {
        TCategoryPanel* panel =
            PanelCategories->AddPanel(TranslateText(category.information.expandedName));
        ConnectTree(panel->Tree);
        const InterfaceScreenList& screens = *category.screens;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            auto* node = new QTreeWidgetItem(panel->Tree,
                                             {TranslateText(screens[i].information.expandedName)});
            node->setData(0, Qt::UserRole, static_cast<int>(nodes_.size()));
            nodes_.push_back({category.screens, i});
            // The first screen is shown at once but not selected, so that a click on it still
            // counts as a change of selection.
            if (firstNode) {
                firstNode = false;
                OnTreeChange(node);
            }
        }
        panel->SetExpandedHeight(kCategoryRowHeight * static_cast<int>(screens.size()) +
                                 kCategoryPanelFrame);
    }
    PanelCategories->ScrollToTop();
}

void TFrameConfiguration::ClearCategories() {
    for (TCategoryPanel* panel : PanelCategories->Panels()) {
        // The trees live on until the events that may have led here are done; they must not
        // report changes of a tree that is no longer shown.
        panel->Tree->disconnect(this);
    }
    PanelCategories->ClearPanels();
    nodes_.clear();
}

void TFrameConfiguration::ConnectTree(QTreeWidget* tree) {
    connect(tree, &QTreeWidget::itemClicked, this,
            [this, tree] { Guarded([this, tree] { OnTreeClick(tree); })(); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        Guarded([this, current] {
            // Qt tells of the new selection only once it is made; nothing reads it before the
            // pending edits of the old screen are dealt with, so the order stays as it was.
            OnTreeChanging();
            OnTreeChange(current);
        })();
    });
}

void TFrameConfiguration::OnTreeClick(QTreeWidget* tree) {
    OnTreeChange(tree->currentItem());
}

void TFrameConfiguration::OnTreeChanging() {
    if (CurrentScreen()) {
        HandlePendingEdits();
    }
}

void TFrameConfiguration::OnTreeChange(QTreeWidgetItem* node) {
    if (!node) {
        return;
    }
    const int number = node->data(0, Qt::UserRole).toInt();
    if (number < 0 || static_cast<std::size_t>(number) >= nodes_.size()) {
        return;
    }
    const ScreenNode& chosen = nodes_[static_cast<std::size_t>(number)];
    ConfigurationScreenState& state = State();
    if (state.screens == chosen.Screens && state.index == chosen.Index) {
        return;
    }
    state.screens = chosen.Screens;
    state.index = chosen.Index;
    ShowScreenTitle();
    LoadScreen(*CurrentScreen()->registers);
}

void TFrameConfiguration::ShowScreenTitle() {
    EditDescription->clear();
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen) {
        return;
    }
    QTextCursor cursor(EditDescription->document());
    QTextCharFormat format;
    InsertText(cursor, format,
               TranslateText(screen->information.expandedName) + QStringLiteral("\n\n"),
               kTitlePointSize, true);
}

void TFrameConfiguration::LoadScreen(const RegisterIdentificationList& screen) {
    // Copied: the list may belong to the screen that a read's events replace.
    const RegisterIdentificationList registers = screen;
    ReadUnknownValues(ScreenLoading::ScreenDependencies(registers));
    related_ = ScreenLoading::RelatedRegisters(registers);
    shown_ = ScreenLoading::DisplayableRegisters(registers);
    ReadUnknownValues(shown_);
    FillEditor(EditorScreen, shown_, true);
    FillEditor(EditorRelated, related_, true);
    if (!shown_.empty()) {
        ShowRegisterDescription(shown_.front().uniqueIdentifier);
    }
}

void TFrameConfiguration::ReadUnknownValues(const RegisterIdentificationList& registers) {
    if (registers.empty()) {
        return;
    }
    int result = CCommunicationController::ResultDone;
    {
        const TransferScope transfer(*this);
        result =
            CCommunicationController::ReadRegisters(ScreenLoading::UnknownRegisters(registers));
    }
    ReportResult(result);
}

void TFrameConfiguration::FillEditor(TValueListEditor* editor,
                                     const RegisterIdentificationList& registers,
                                     bool keysAreMnemonics) {
    const std::vector<ScreenLoading::EditorRow> rows = ScreenLoading::MakeEditorRows(
        registers, keysAreMnemonics ? ScreenLoading::KeyKind::Mnemonic
                                    : ScreenLoading::KeyKind::NameAndMnemonic);
    editor->ClearRows();
    for (const ScreenLoading::EditorRow& row : rows) {
        const int number = editor->AppendRow(row.Key, row.Value);
        editor->SetRowReadOnly(number, row.ReadOnly);
        editor->SetPickList(number, row.PickList);
    }
}

void TFrameConfiguration::ShowRegisterDescription(const QString& uniqueIdentifier) {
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
        InsertText(cursor, format, piece.Text, piece.PointSize, piece.Bold);
    }
    EditDescription->moveCursor(QTextCursor::Start);
}

void TFrameConfiguration::EditorSelectCell(TValueListEditor* editor, int column, int row) {
    if (row < 0 || editor->Key(row).isEmpty()) {
        return;
    }
    if (column == 0) {
        editor->setCurrentCell(row, 1);
        return;
    }
    const RegisterIdentificationList& registers = editor == EditorScreen ? shown_ : related_;
    if (static_cast<std::size_t>(row) < registers.size()) {
        ShowRegisterDescription(registers[static_cast<std::size_t>(row)].uniqueIdentifier);
    }
}

void TFrameConfiguration::TimerMonitoringTimer() {
    // A tick that comes while a transfer lets events run would talk on the same line at once.
    if (!CurrentScreen() || transfers_ > 0) {
        return;
    }
    // A tick neither shows nor logs its failures; the next one tries again.
    try {
        const RegisterIdentificationList monitored = *description_.monitoring.registers;
        RegisterIdentificationList shown;
        {
            const QuietScope quiet;
            // What decides whether and how a value is shown (an input type, a decimal point
            // position) is read first, as for a screen; else a value would be left out or shown
            // wrongly until some screen happened to read it.
            ReadUnknownValues(ScreenLoading::ScreenDependencies(monitored));
            shown = ScreenLoading::DisplayableRegisters(monitored);
            ReadUnknownValues(shown);
            ReadUnknownValues(CRegistersLogicController::GetComponentRegisters(shown));
        }
        FillEditor(ListMonitoring, shown, false);
    } catch (const std::exception&) {
    }
}

void TFrameConfiguration::ApplyTexts() {
    if (CurrentScreen()) {
        BuildCategories(description_);
    }
    GroupScreenRegisters->setTitle(GetText(kTextScreenRegisters));
    EditorScreen->SetTitles(GetText(kTextParameter), GetText(kTextValue));
    EditorScreen->ClearRows();
    GroupRelatedRegisters->setTitle(GetText(kTextRelatedRegisters));
    EditorRelated->SetTitles(GetText(kTextParameter), GetText(kTextValue));
    EditorRelated->ClearRows();
    if (const InterfaceScreen* screen = CurrentScreen()) {
        LoadScreen(*screen->registers);
    }
    GroupDescription->setTitle(GetText(kTextAbout));
    EditDescription->clear();
    QTextCursor cursor(EditDescription->document());
    QTextCharFormat format;
    InsertText(cursor, format,
               TranslateText(CConfigurationController::GetCurrentDevice().About.Description),
               kTitlePointSize, false);
    GroupMonitoring->setTitle(GetText(kTextMonitoring));
    MemoLog->clear();
}

bool TFrameConfiguration::ReportResult(int resultCode) {
    const std::int32_t message = ScreenLoading::ResultMessageNumber(resultCode);
    if (message == 0) {
        return false;
    }
    ShowAndLog(GetText(message));
    return true;
}

void TFrameConfiguration::ShowAndLog(const QString& text) {
    if (CConfigurationController::GetShowMessages()) {
        PromptService::ShowMessage(text, PromptService::MessageIcon::Warning);
    }
    CLogController::WriteLog(text);
}

void TFrameConfiguration::BeginBusy() {
    if (!CConfigurationController::GetLogEnabled()) {
        return;
    }
    if (QApplication::overrideCursor()) {
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    LetEventsRun();
}

void TFrameConfiguration::EndBusy() {
    if (!CConfigurationController::GetLogEnabled()) {
        return;
    }
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
    LetEventsRun();
}

void TFrameConfiguration::AddLogLine(const QString& text) {
    // Log lines end with their own line feed; the memo starts every line itself.
    MemoLog->appendPlainText(text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text);
    LetEventsRun();
}

void TFrameConfiguration::showEvent(QShowEvent* event) {
    TFrameScreen::showEvent(event);
    if (!laidOut_) {
        ApplyWindowLayout(maximisedLayout_);
        laidOut_ = true;
    }
}

void TFrameConfiguration::ApplyWindowLayout(bool maximised) {
    // Sizes given before the splitters are laid out would be squeezed into their first size.
    maximisedLayout_ = maximised;
    if (!isVisible()) {
        return;
    }
    SizeLastPart(SplitterRegisters, maximised ? 200 : 100);
    // The categories keep the width they have once the screen has been shown.
    SizeLastPart(SplitterMain, maximised ? 400 : 200,
                 laidOut_ ? SplitterMain->sizes().constFirst() : kCategoriesWidth);
    SizeLastPart(SplitterDescription, maximised ? 200 : 100);
}

void TFrameConfiguration::LeaveScreen() {
    HandlePendingEdits();
    SaveOnLeave();
    CRegistersLogicController::ClearRegisterValues();
}

ScreenWriting::EditedRows TFrameConfiguration::EditedRows() const {
    ScreenWriting::EditedRows rows;
    for (int row = 0; row < EditorScreen->RowCount(); ++row) {
        rows.push_back({EditorScreen->Key(row), EditorScreen->Value(row)});
    }
    return rows;
}

std::int64_t TFrameConfiguration::ReadEditedValue(const QString& uniqueIdentifier) const {
    return ScreenWriting::ReadEditedValue(EditedRows(), uniqueIdentifier);
}

std::vector<std::int64_t>
TFrameConfiguration::ReadEditedValues(const RegisterIdentificationList& registers) const {
    return ScreenWriting::ReadEditedValues(EditedRows(), registers);
}

RegisterIdentificationList
TFrameConfiguration::GetChangedRegisters(const RegisterIdentificationList& registers) const {
    return ScreenWriting::GetChangedRegisters(EditedRows(), registers);
}

bool TFrameConfiguration::CheckValues(const RegisterIdentificationList& registers,
                                      const std::vector<std::int64_t>& values) {
    const std::optional<QString> refusal = ScreenWriting::CheckValues(registers, values);
    if (refusal) {
        ShowAndLog(*refusal);
    }
    return !refusal;
}

ConfigurationWriteHooks TFrameConfiguration::WriteHooks() {
    ConfigurationWriteHooks hooks;
    hooks.Prompts = WindowPrompts();
    hooks.Report = [this](const QString& text) { ShowAndLog(text); };
    hooks.Log = CLogController::WriteLog;
    hooks.LogSeparator = CLogController::WriteLogSeparator;
    hooks.TransferStarted = [this] { ++transfers_; };
    hooks.TransferEnded = [this] { --transfers_; };
    hooks.WorkStarted = [this] { BeginBusy(); };
    hooks.WorkEnded = [this] { EndBusy(); };
    hooks.Written = [this] {
        if (const InterfaceScreen* screen = CurrentScreen()) {
            LoadScreen(*screen->registers);
        }
    };
    return hooks;
}

void TFrameConfiguration::WriteChangedRegisters(const RegisterIdentificationList& registers) {
    ::WriteChangedRegisters({EditedRows(), registers}, WriteHooks());
}

void TFrameConfiguration::WriteScreen() {
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen) {
        return;
    }
    EditorScreen->CommitEdit();
    // A failure ends the write without a message; the log keeps what it was.
    try {
        const ConfigurationWriteResult result =
            WriteConfigurationScreen({EditedRows(), *screen->registers}, WriteHooks());
        if (result.RebuildScreen) {
            emit RebuildRequested();
        }
    } catch (const std::exception& error) {
        EndBusy();
        CLogController::WriteLog(QString::fromUtf8(error.what()));
    }
}

void TFrameConfiguration::HandlePendingEdits() {
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen || screen->registers->empty()) {
        return;
    }
    const ScreenWriting::PendingEditsAction action =
        ScreenWriting::DecidePendingEdits(CConfigurationController::GetAutoWrite());
    if (action == ScreenWriting::PendingEditsAction::Drop) {
        return;
    }
    EditorScreen->CommitEdit();
    WritePendingEdits(
        {EditedRows(), *screen->registers, action == ScreenWriting::PendingEditsAction::Ask},
        WriteHooks());
}

void TFrameConfiguration::SaveOnLeave() {
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen || screen->registers->empty()) {
        return;
    }
    const RegisterIdentificationList registers =
        ConfigurationFile::AllRegisters(CConfigurationController::GetCurrentDevice());
    if (registers.empty()) {
        return;
    }
    const ScreenWriting::SaveOnLeaveAction action =
        ScreenWriting::DecideSaveOnLeave(CConfigurationController::GetAutoSave());
    if (action != ScreenWriting::SaveOnLeaveAction::Nothing) {
        SaveConfiguration(registers, action == ScreenWriting::SaveOnLeaveAction::Ask);
    }
}

void TFrameConfiguration::SaveConfiguration(const RegisterIdentificationList& registers,
                                            bool askFirst) {
    const ConfigurationSaveResult result = SaveDeviceConfiguration(
        {CConfigurationController::GetCurrentDevice().Identification, registers, {}, askFirst},
        WriteHooks());
    if (result.Outcome == ConfigurationSaveOutcome::NotWritten) {
        throw std::runtime_error(
            QStringLiteral("The file %1 could not be written.").arg(result.Path).toStdString());
    }
}

void TFrameConfiguration::EditorScreenStringsChange(int row) {
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen || screen->registers->empty() || row < 0 || row >= EditorScreen->RowCount()) {
        return;
    }
    if (Ready && EditorScreen->Key(row).toUpper() == ScreenWriting::DecimalPointMnemonic) {
        Ready = false;
        Timer1->start();
    }
}

void TFrameConfiguration::Timer1Timer() {
    Timer1->stop();
    // The write waits for a transfer that lets events run to end.
    if (transfers_ > 0) {
        Timer1->start();
        return;
    }
    if (const InterfaceScreen* screen = CurrentScreen()) {
        const RegisterIdentificationList registers = *screen->registers;
        for (const RegisterIdentification& entry : registers) {
            if (entry.uniqueIdentifier != ScreenWriting::DecimalPointRegister) {
                continue;
            }
            try {
                BeginBusy();
                WriteChangedRegisters({entry});
                EndBusy();
            } catch (const std::exception&) {
                EndBusy();
            }
        }
    }
    Ready = true;
}
