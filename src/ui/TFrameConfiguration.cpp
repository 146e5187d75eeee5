/*
 * Runs the configuration screen: a tree of the interface description's categories and screens, the
 * chosen screen's registers read and shown, a monitoring list refreshed by TimerMonitoring, and
 * writes and saves through workflows with hooks filled here. nodes_ maps each tree node's
 * ScreenNumberRole number to a screen list and index, and chosen_, shared or own, holds the screen
 * shown. ShowScreenOf moves chosen_ and loads that screen, and MarkShownScreen puts the tree's
 * mark back on it. transfers_ counts transfers in progress, raised by TransferScope and by the
 * write hooks, so the monitoring tick and the deferred decimal point write stay out while a
 * transfer lets events run. An edit of the decimal point row arms Timer1, which writes that
 * register alone after the delay.
 */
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
#include "services/TextNumbers.h"
#include "ui/CategoryPanels.h"
#include "ui/CompareAction.h"
#include "ui/DisplayFont.h"
#include "ui/ErrorDisplay.h"
#include "ui/FrameLayout.h"
#include "ui/ValueListEditor.h"

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

using CTranslationController::GetText;
using CTranslationController::TranslateText;

namespace {

constexpr int kCategoriesWidth = 214;
// The description's width in a maximised window.
constexpr int kDescriptionWidthMaximised = 400;
constexpr int kMonitoringColumnWidth = 90;
constexpr int kTitlePointSize = 12;
// The deferral of the immediate write of the decimal point.
constexpr int kImmediateWriteDelayMs = 50;

// Lets pending events run without user input: painting and timers go on, but no click can start
// a second operation inside the one that is running.
void LetEventsRun() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The caller's format object is changed and then used, so the size and weight set here stay on it
// for the next call that passes it.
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
    // Turned on unconditionally rather than restored, so a scope opened while messages were
    // already off leaves them on. The destructor also runs when a read throws, so the tick's catch
    // sees them on again.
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
        // The destructor lowers the count even when the read throws, so a failed transfer does not
        // leave ticks and Timer1 blocked.
        ++frame_.transfers_;
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
    ~TransferScope() { --frame_.transfers_; }

private:
    TFrameConfiguration& frame_;
};

TFrameConfiguration::TFrameConfiguration(QWidget* parent, ChosenInterfaceScreen* chosen)
    : TRegisterScreen(parent)
    , chosen_(chosen ? chosen : &ownChoice_) {
    setObjectName(QStringLiteral("TFrameConfiguration"));

    PanelCategories = new TCategoryTree;
    PanelCategories->setObjectName(QStringLiteral("PanelCategories"));
    connect(PanelCategories, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { OnTreeChange(node); })(); });
    GroupCategories = MakeGroup("GroupCategories", PanelCategories, this);
    GroupCategories->setMinimumWidth(140);

    ListMonitoring = new TValueListEditor;
    ListMonitoring->setObjectName(QStringLiteral("ListMonitoring"));
    ListMonitoring->SetTitlesShown(false);
    ListMonitoring->SetEditable(false);
    ListMonitoring->SetRowSelection(true);
    ListMonitoring->SetDefaultColumnWidth(kMonitoringColumnWidth);
    // Rows as tight as the list's few lines need to be seen in its small panel.
    ListMonitoring->SetRowPadding(2);
    // Nothing can be selected or focused, so the list only displays values.
    ListMonitoring->setSelectionMode(QAbstractItemView::NoSelection);
    ListMonitoring->setFocusPolicy(Qt::NoFocus);
    GroupMonitoring = MakeGroup("GroupMonitoring", ListMonitoring, this);
    PanelMonitoring = MakePanel("PanelMonitoring", GroupMonitoring, this);

    ButtonCompare = new QPushButton(this);
    ButtonCompare->setObjectName(QStringLiteral("ButtonCompare"));
    auto* leading = new QWidget(this);
    auto* leadingColumn = new QVBoxLayout(leading);
    leadingColumn->setContentsMargins(0, 0, 0, 0);
    leadingColumn->addWidget(GroupCategories, 1);
    leadingColumn->addWidget(ButtonCompare);

    TRegisterPanel::Options options;
    options.Leading = leading;
    options.LeadingWidth = kCategoriesWidth;
    options.UnderDescription = PanelMonitoring;
    options.DescriptionWidthMaximised = kDescriptionWidthMaximised;
    // The monitoring list reads with messages off; its failures show nothing.
    options.MessagesMaySilence = true;
    InstallRegisterPanel(options);

    TimerMonitoring = new QTimer(this);
    TimerMonitoring->setObjectName(QStringLiteral("TimerMonitoring"));
    // Timer1 repeats until it is stopped, so Timer1Timer stops it as its first step.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kImmediateWriteDelayMs);

    connect(ButtonCompare, &QPushButton::clicked, this,
            Guarded([this] { CompareWithFile(*this); }));
    connect(TimerMonitoring, &QTimer::timeout, this, [this] { TimerMonitoringTimer(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Each edited row goes to EditorScreenStringsChange, which decides whether the decimal point
    // write is due.
    connect(EditorScreen, &TValueListEditor::ValueEdited, this,
            [this](int row) { EditorScreenStringsChange(row); });
}

const RegisterIdentificationList& TFrameConfiguration::ShownRegisters() const {
    return Registers->ScreenRegisters();
}

const InterfaceScreen* TFrameConfiguration::CurrentScreen() const {
    // Null when no screen list is chosen yet, or when the index is past its end, e.g. Index 3 of a
    // list of 3 screens.
    if (!chosen_->Screens || chosen_->Index >= chosen_->Screens->size()) {
        return nullptr;
    }
    return &(*chosen_->Screens)[chosen_->Index];
}

void TFrameConfiguration::BuildCategories(const InterfaceStructure& description, bool keepShown) {
    // Kept as a copy: ApplyTexts rebuilds the tree from it, and the monitoring tick reads its
    // monitoring registers.
    description_ = description;
    // This also empties nodes_, so the numbering starts again at 0 and each node's number stays a
    // valid index into nodes_.
    ClearCategories();
    GroupCategories->setTitle(
        TranslateText(CConfigurationController::GetCurrentDevice().About.ComercialName));
    QTreeWidgetItem* first = nullptr;
    for (const Category& category : *description_.categories) {
        QTreeWidgetItem* categoryNode =
            PanelCategories->AddCategory(TranslateText(category.information.expandedName));
        const InterfaceScreenList& screens = *category.screens;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            QTreeWidgetItem* node = PanelCategories->AddScreen(
                categoryNode, TranslateText(screens[i].information.expandedName),
                static_cast<int>(nodes_.size()));
            nodes_.push_back({category.screens, i});
            // Keeps only the first screen node of the whole tree, whatever its category.
            first = first ? first : node;
        }
    }
    // With keepShown, the mark goes to the screen already shown if this description has it.
    // Otherwise the first screen is shown and marked. With no screen at all, first is null and
    // nothing is shown.
    if (!keepShown || !MarkShownScreen()) {
        ShowScreenOf(first);
        MarkShownScreen();
    }
}

bool TFrameConfiguration::MarkShownScreen() {
    for (int category = 0; category < PanelCategories->topLevelItemCount(); ++category) {
        QTreeWidgetItem* categoryNode = PanelCategories->topLevelItem(category);
        for (int screen = 0; screen < categoryNode->childCount(); ++screen) {
            QTreeWidgetItem* node = categoryNode->child(screen);
            // The match is on the screen list pointer and the index, not on names, so a screen is
            // found only in the same list object the choice points to.
            const auto number =
                static_cast<std::size_t>(node->data(0, TCategoryTree::ScreenNumberRole).toInt());
            if (number < nodes_.size() && nodes_[number].Screens == chosen_->Screens &&
                nodes_[number].Index == chosen_->Index) {
                PanelCategories->MarkCurrent(node);
                return true;
            }
        }
    }
    return false;
}

void TFrameConfiguration::ClearCategories() {
    PanelCategories->clear();
    nodes_.clear();
}

// CurrentScreen is checked before MayLeave, so the very first choice, with no screen shown yet,
// asks nothing.
void TFrameConfiguration::OnTreeChange(QTreeWidgetItem* node) {
    // Leaving asks about the screen's unwritten edits and deals with them.
    if (!node || !node->parent() || (CurrentScreen() && !MayLeave())) {
        // A category is no screen, and a user who stays keeps the screen shown. The mark goes
        // back once the click or key that moved it is done with it.
        QTimer::singleShot(0, this, [this] { MarkShownScreen(); });
        return;
    }
    ShowScreenOf(node);
}

void TFrameConfiguration::ShowScreenOf(QTreeWidgetItem* node) {
    if (!node) {
        return;
    }
    const int number = node->data(0, TCategoryTree::ScreenNumberRole).toInt();
    // A number outside nodes_ is ignored rather than indexed.
    if (number < 0 || static_cast<std::size_t>(number) >= nodes_.size()) {
        return;
    }
    const ScreenNode& chosen = nodes_[static_cast<std::size_t>(number)];
    // Choosing the screen already shown reloads nothing, so the editor keeps its unwritten edits.
    if (chosen_->Screens == chosen.Screens && chosen_->Index == chosen.Index) {
        return;
    }
    chosen_->Screens = chosen.Screens;
    chosen_->Index = chosen.Index;
    ShowScreenTitle();
    // CurrentScreen is not null here, because chosen_ was just set from a node whose index came
    // from its own screen list.
    LoadScreen(*CurrentScreen()->registers);
}

void TFrameConfiguration::ShowScreenTitle() {
    // Cleared even when no screen is chosen, which leaves the panel empty.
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
    // A device that does not answer fails every read of the screen; it is told once.
    const TRegisterPanel::ActionScope action(*Registers);
    // Copied: the list may belong to the screen that a read's events replace.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const RegisterIdentificationList registers = screen;
    // Dependencies are read before the displayable set is worked out, because whether and how a
    // register shows depends on them.
    ReadUnknownValues(ScreenLoading::ScreenDependencies(registers));
    const RegisterIdentificationList related = ScreenLoading::RelatedRegisters(registers);
    const RegisterIdentificationList shown = ScreenLoading::DisplayableRegisters(registers);
    // Only the displayable registers are read; the related registers get no read of their own
    // here.
    ReadUnknownValues(shown);
    Registers->ShowScreenRegisters(
        shown, ScreenLoading::MakeEditorRows(shown, ScreenLoading::KeyKind::Mnemonic));
    Registers->ShowRelatedRegisters(
        related, ScreenLoading::MakeEditorRows(related, ScreenLoading::KeyKind::Mnemonic));
    // With an empty screen, no register's description is shown.
    if (!shown.empty()) {
        Registers->ShowRegisterDescription(shown.front().uniqueIdentifier);
    }
}

void TFrameConfiguration::ReadUnknownValues(const RegisterIdentificationList& registers) {
    if (registers.empty()) {
        return;
    }
    ControllerResult result = ControllerResult::Done;
    {
        const TransferScope transfer(*this);
        // Only the registers ScreenLoading finds unknown are requested; the list passed in only
        // bounds which ones they can be.
        result =
            CCommunicationController::ReadRegisters(ScreenLoading::UnknownRegisters(registers));
    }
    ReportResult(result);
}

void TFrameConfiguration::TimerMonitoringTimer() {
    // A tick that comes while a transfer lets events run would talk on the same line at once.
    if (!CurrentScreen() || transfers_ > 0) {
        return;
    }
    // A tick neither shows nor logs its failures; the next one tries again.
    try {
        // Copied before any read lets events run, because a BuildCategories call during those
        // events would replace description_.
        const RegisterIdentificationList monitored = *description_.monitoring.registers;
        RegisterIdentificationList shown;
        {
            // Messages and logging are off only for the reads. Filling the list and emitting the
            // signal run with them on again.
            const QuietScope quiet;
            // What decides whether and how a value is shown (an input type, a decimal point
            // position) is read first, as for a screen; else a value would be left out or shown
            // wrongly until some screen happened to read it.
            ReadUnknownValues(ScreenLoading::ScreenDependencies(monitored));
            shown = ScreenLoading::DisplayableRegisters(monitored);
            ReadUnknownValues(shown);
            // Component registers are read last, because they are taken from the `shown` set
            // worked out just before.
            ReadUnknownValues(CRegistersLogicController::GetComponentRegisters(shown));
        }
        const std::vector<ScreenLoading::EditorRow> rows =
            ScreenLoading::MakeEditorRows(shown, ScreenLoading::KeyKind::NameAndMnemonic);
        TRegisterPanel::FillEditor(ListMonitoring, rows);
        emit MonitoringRefreshed(shown, rows);
        // monitoringFitted_ limits the fit to one per screen object, on the first tick that has at
        // least one row.
        if (!monitoringFitted_ && ListMonitoring->RowCount() > 0) {
            monitoringFitted_ = true;
            // Once the window's layout has given the panel its own width.
            QTimer::singleShot(0, Registers, &TRegisterPanel::FitToContent);
        }
    } catch (const std::exception&) {
    }
}

void TFrameConfiguration::ApplyTexts() {
    // The tree is rebuilt with keepShown so the captions are translated again without moving the
    // mark; the screen itself is reloaded below, after its rows are cleared.
    if (CurrentScreen()) {
        BuildCategories(description_, true);
    }
    Registers->ApplyTexts();
    // Both editors are emptied so that LoadScreen rebuilds their rows with the new texts.
    EditorScreen->ClearRows();
    EditorRelated->ClearRows();
    if (const InterfaceScreen* screen = CurrentScreen()) {
        LoadScreen(*screen->registers);
    }
    // The description panel ends up with the device's own description in normal weight, whatever
    // the reload put there.
    EditDescription->clear();
    QTextCursor cursor(EditDescription->document());
    QTextCharFormat format;
    InsertText(cursor, format,
               TranslateText(CConfigurationController::GetCurrentDevice().About.Description),
               kTitlePointSize, false);
    GroupMonitoring->setTitle(GetText(TextNumber::Monitoring));
    ButtonCompare->setText(GetText(TextNumber::CompareWithFile));
}

bool TFrameConfiguration::ReportResult(ControllerResult result) {
    return Registers->ReportResult(result);
}

void TFrameConfiguration::BeginBusy() {
    // With logging off, as inside a QuietScope, the busy cursor is neither set nor cleared.
    if (!CConfigurationController::GetLogEnabled()) {
        return;
    }
    // An existing override cursor is changed rather than pushed again, so nested BeginBusy calls
    // do not stack cursors.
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
    // Pops every override cursor on the stack, including any set by other code, so one EndBusy
    // ends any number of BeginBusy calls.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
    LetEventsRun();
}

void TFrameConfiguration::LeaveScreen() {
    // Pending edits are written before the save, which reads the device, and the cached values are
    // cleared last.
    HandlePendingEdits();
    SaveOnLeave();
    CRegistersLogicController::ClearRegisterValues();
}

ScreenWriting::EditedRows TFrameConfiguration::EditedRows() const {
    ScreenWriting::EditedRows rows;
    // Builds one key and value pair per row, in row order, from the widget's texts at call time;
    // each ScreenWriting helper below works on this snapshot.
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
        Registers->ShowAndLog(*refusal);
    }
    return !refusal;
}

ConfigurationWriteHooks TFrameConfiguration::WriteHooks() {
    ConfigurationWriteHooks hooks;
    // The generic screen hooks fill the WorkflowHooks part first, and the fields below are then
    // set on top of them.
    static_cast<WorkflowHooks&>(hooks) = ScreenHooks();
    // The workflow raises and lowers transfers_ through these, as TransferScope does for reads.
    hooks.TransferStarted = [this] { ++transfers_; };
    hooks.TransferEnded = [this] { --transfers_; };
    hooks.WorkStarted = [this] { BeginBusy(); };
    hooks.WorkEnded = [this] { EndBusy(); };
    // After a write the current screen is loaded again, so its rows are built anew.
    hooks.Written = [this] {
        if (const InterfaceScreen* screen = CurrentScreen()) {
            LoadScreen(*screen->registers);
        }
    };
    return hooks;
}

// The leading :: calls the free workflow function of the same name, not this member.
void TFrameConfiguration::WriteChangedRegisters(const RegisterIdentificationList& registers) {
    ::WriteChangedRegisters({EditedRows(), registers}, WriteHooks());
}

void TFrameConfiguration::WriteScreen() {
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen) {
        return;
    }
    // The edit in progress is committed first, so EditedRows sees its text.
    EditorScreen->CommitEdit();
    const TRegisterPanel::ActionScope action(*Registers);
    // A failure ends the write without a message; the log keeps what it was.
    try {
        const ConfigurationWriteResult result =
            WriteConfigurationScreen({EditedRows(), *screen->registers}, WriteHooks());
        if (result.RebuildScreen) {
            emit RebuildRequested();
        }
    } catch (const std::exception& error) {
        // EndBusy clears any busy cursor the failed workflow left set.
        EndBusy();
        CLogController::WriteLog(QString::fromUtf8(error.what()));
    }
}

void TFrameConfiguration::HandlePendingEdits() {
    const InterfaceScreen* screen = CurrentScreen();
    // A screen with no registers has nothing to write, so there is no prompt.
    if (!screen || screen->registers->empty()) {
        return;
    }
    const TRegisterPanel::ActionScope action(*Registers);
    HandleUnwrittenEdits([this, screen](bool askFirst) {
        const ConfigurationWriteOutcome outcome =
            WritePendingEdits({EditedRows(), *screen->registers, askFirst}, WriteHooks());
        // A value typed otherwise than the device's own ("5" for "5.0") changes nothing.
        return outcome == ConfigurationWriteOutcome::Written ||
               outcome == ConfigurationWriteOutcome::NothingChanged;
    });
}

void TFrameConfiguration::SaveOnLeave() {
    const InterfaceScreen* screen = CurrentScreen();
    if (!screen || screen->registers->empty()) {
        return;
    }
    // The save covers every register of the device's configuration, not just the screen's; the
    // screen check above only requires that a screen was shown.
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
    const TRegisterPanel::ActionScope action(*Registers);
    const ConfigurationSaveResult result = SaveDeviceConfiguration(
        {CConfigurationController::GetCurrentDevice().Identification, registers, {}, askFirst},
        WriteHooks());
    // Only NotWritten throws, and other outcomes return quietly. Nothing here catches the error,
    // so it passes on out through SaveOnLeave and LeaveScreen.
    if (result.Outcome == ConfigurationSaveOutcome::NotWritten) {
        throw std::runtime_error(
            QStringLiteral("The file %1 could not be written.").arg(result.Path).toStdString());
    }
}

void TFrameConfiguration::EditorScreenStringsChange(int row) {
    const InterfaceScreen* screen = CurrentScreen();
    // A row out of range, e.g. -1 or RowCount, is ignored.
    if (!screen || screen->registers->empty() || row < 0 || row >= EditorScreen->RowCount()) {
        return;
    }
    // Keys are compared in upper case, so the mnemonic matches whatever its case. With Ready
    // false, further edits before the timer fires do not start it again.
    if (Ready && EditorScreen->Key(row).toUpper() == ScreenWriting::DecimalPointMnemonic) {
        Ready = false;
        Timer1->start();
    }
}

void TFrameConfiguration::Timer1Timer() {
    // Stopped first because Timer1 repeats, and the write below lets events run.
    Timer1->stop();
    // The write waits for a transfer that lets events run to end.
    if (transfers_ > 0) {
        Timer1->start();
        return;
    }
    if (const InterfaceScreen* screen = CurrentScreen()) {
        const TRegisterPanel::ActionScope action(*Registers);
        // Copied as in LoadScreen, because the write lets events run and its Written hook loads
        // the screen again.
        const RegisterIdentificationList registers = *screen->registers;
        for (const RegisterIdentification& entry : registers) {
            // Only the decimal point register is written, each matching entry through
            // WriteChangedRegisters as a list of one.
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
    // Ready returns to true even when no screen was current, so the next decimal point edit arms
    // Timer1 again.
    Ready = true;
}
