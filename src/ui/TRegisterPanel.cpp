/*
 * Builds the working area shared by register screens as a vertical splitter, with SplitterMain
 * above and the log below. SplitterMain holds an optional leading part, the screen editor over the
 * related editor, and the description, which has its own splitter when a part is set under it.
 * Selecting a cell in either editor maps its row through screen_ or related_ to a register, and
 * that register's description is built from ScreenLoading pieces whose rule link toggles rule_.
 * Failure messages go through ShowAndLog, where ActionScope nesting limits each action to one
 * shown message while every text is still logged. ApplyWindowLayout sizes the splitters only once
 * the panel is visible.
 */
#include "ui/TRegisterPanel.h"

#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/DisplayFont.h"
#include "ui/ErrorDisplay.h"
#include "ui/FrameLayout.h"
#include "ui/PromptService.h"
#include "ui/ValueListEditor.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

using CTranslationController::GetText;

namespace {

constexpr int kKeyPointSize = 12;
constexpr int kKeyColumnWidth = 120;
// Starting widths in SplitterMain, used until ApplyWindowLayout runs while the panel is visible.
constexpr int kRegistersWidth = 370;
constexpr int kDescriptionWidth = 200;
// The most of the window's width the description takes to show the part under it whole.
constexpr int kDescriptionShareAtMost = 45;
// Starting height of SplitterMain above the log.
constexpr int kAboveLogHeight = 400;
// Room for about eight lines: a transfer's lines with the ones before them.
constexpr int kLogHeight = 150;
// The heights of the related registers and of the part under the description, normal and
// maximised.
constexpr int kLowerPartHeight = 100;
constexpr int kLowerPartHeightMaximised = 200;
// The log keeps the lines of a long session or series, not of every one ever.
constexpr int kLogLines = 20000;

// Both editors share the key column width and the display font; the caller decides whether one may
// be edited.
TValueListEditor* MakeEditor(const char* name) {
    auto* editor = new TValueListEditor;
    editor->setObjectName(QString::fromLatin1(name));
    editor->SetDefaultColumnWidth(kKeyColumnWidth);
    editor->SetKeyFont(DisplayFont(kKeyPointSize));
    return editor;
}

// Gives the splitter's last part `size` pixels and the rest to the parts before it, the first of
// which takes `first` pixels when given.
void SizeLastPart(QSplitter* splitter, int size, int first = -1) {
    // Worked case: a 1000-pixel splitter with 3 parts, handle 5, size 200 and first 150 gives rest
    // 790, then 640, so the sizes are 150, 640, 200.
    const int total =
        splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    QList<int> sizes(splitter->count(), 0);
    // Rest is never less than size, so a small splitter does not give its second-last part zero or
    // a negative size.
    int rest = qMax(total - size - (splitter->count() - 1) * splitter->handleWidth(), size);
    // `first` counts only with three or more parts; with two parts it is ignored. Any middle parts
    // of a longer splitter get 0.
    if (first >= 0 && sizes.size() > 2) {
        sizes.front() = first;
        rest = qMax(rest - first, first);
    }
    sizes[sizes.size() - 2] = rest;
    sizes.back() = size;
    splitter->setSizes(sizes);
}

// The first parts take what is left over, the last keeps its size.
void StretchAllButLast(QSplitter* splitter) {
    // When the splitter grows, the parts before the last share the growth.
    for (int part = 0; part < splitter->count(); ++part) {
        splitter->setStretchFactor(part, part == splitter->count() - 1 ? 0 : 1);
    }
}

} // namespace

TRegisterPanel::TRegisterPanel(const Options& options, QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
    , options_(options) {
    // As MakeSplitter builds them.
    setObjectName(QStringLiteral("SplitterLog"));
    // No part can be dragged shut.
    setChildrenCollapsible(false);
    setHandleWidth(5);

    EditorScreen = MakeEditor("EditorScreen");
    GroupScreenRegisters = MakeGroup("GroupScreenRegisters", EditorScreen, this);
    EditorRelated = MakeEditor("EditorRelated");
    EditorRelated->SetEditable(false);
    GroupRelatedRegisters = MakeGroup("GroupRelatedRegisters", EditorRelated, this);
    PanelRelatedRegisters = MakePanel("PanelRelatedRegisters", GroupRelatedRegisters, this);

    SplitterRegisters = MakeSplitter("SplitterRegisters", Qt::Vertical, this);
    SplitterRegisters->addWidget(GroupScreenRegisters);
    SplitterRegisters->addWidget(PanelRelatedRegisters);
    // The screen registers take any added height; the related list keeps its own.
    StretchAllButLast(SplitterRegisters);
    PanelRegisters = MakePanel("PanelRegisters", SplitterRegisters, this);

    auto* description = new QTextBrowser;
    // The links of the description act here; none leads anywhere.
    description->setOpenLinks(false);
    connect(description, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Only the rule link acts; any other link does nothing.
        if (link.toString() == ScreenLoading::RuleLink) {
            Guarded([this] { ToggleRule(); })();
        }
    });
    EditDescription = description;
    EditDescription->setObjectName(QStringLiteral("EditDescription"));
    EditDescription->setReadOnly(true);
    EditDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    GroupDescription = MakeGroup("GroupDescription", EditDescription, this);
    // Without a part under the description, SplitterDescription stays null, and ApplyWindowLayout
    // checks for that.
    if (options_.UnderDescription) {
        SplitterDescription = MakeSplitter("SplitterDescription", Qt::Vertical, this);
        SplitterDescription->addWidget(GroupDescription);
        SplitterDescription->addWidget(options_.UnderDescription);
        StretchAllButLast(SplitterDescription);
        PanelDescription = MakePanel("PanelDescription", SplitterDescription, this);
    } else {
        PanelDescription = MakePanel("PanelDescription", GroupDescription, this);
    }

    SplitterMain = MakeSplitter("SplitterMain", Qt::Horizontal, this);
    // The leading part, at index 0, keeps its width when the window resizes; the indexes below are
    // looked up because it shifts them.
    if (options_.Leading) {
        SplitterMain->addWidget(options_.Leading);
        SplitterMain->setStretchFactor(0, 0);
    }
    SplitterMain->addWidget(PanelRegisters);
    SplitterMain->addWidget(PanelDescription);
    SplitterMain->setStretchFactor(SplitterMain->indexOf(PanelRegisters), 1);
    SplitterMain->setStretchFactor(SplitterMain->indexOf(PanelDescription), 0);

    // Past kLogLines the oldest lines drop out.
    MemoLog = new QPlainTextEdit;
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setMaximumBlockCount(kLogLines);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupLog = MakeGroup("GroupLog", MemoLog, this);
    // A fixed title, which ApplyTexts leaves alone.
    GroupLog->setTitle(QStringLiteral("Log"));
    PanelLog = MakePanel("PanelLog", GroupLog, this);

    addWidget(SplitterMain);
    addWidget(PanelLog);
    StretchAllButLast(this);

    // Starting sizes only; ApplyWindowLayout sets the real ones once the panel is visible.
    if (options_.Leading) {
        SplitterMain->setSizes({options_.LeadingWidth, kRegistersWidth, kDescriptionWidth});
    } else {
        SplitterMain->setSizes({kRegistersWidth, kDescriptionWidth});
    }
    setSizes({kAboveLogHeight, kLogHeight});
    FollowLogWhileAtItsEnd();

    // Both a change of current cell and a click reach EditorSelectCell; the click covers the cell
    // that is already current, which fires no currentCellChanged. The signals give row then
    // column, which EditorSelectCell takes the other way round.
    for (TValueListEditor* editor : {EditorScreen, EditorRelated}) {
        const auto select = [this, editor](int row, int column) {
            Guarded([this, editor, row, column] { EditorSelectCell(editor, column, row); })();
        };
        connect(editor, &QTableWidget::currentCellChanged, this,
                [select](int row, int column) { select(row, column); });
        connect(editor, &QTableWidget::cellClicked, this, select);
    }
}

void TRegisterPanel::ShowScreenRegisters(const RegisterIdentificationList& registers,
                                         const std::vector<ScreenLoading::EditorRow>& rows) {
    screen_ = registers;
    FillEditor(EditorScreen, rows);
}

void TRegisterPanel::ShowRelatedRegisters(const RegisterIdentificationList& registers,
                                          const std::vector<ScreenLoading::EditorRow>& rows) {
    related_ = registers;
    FillEditor(EditorRelated, rows);
}

void TRegisterPanel::FillEditor(TValueListEditor* editor,
                                const std::vector<ScreenLoading::EditorRow>& rows) {
    // The rows are rebuilt from nothing; each row's read-only flag and pick list follow the row
    // number that AppendRow returns.
    editor->ClearRows();
    for (const ScreenLoading::EditorRow& row : rows) {
        const int number = editor->AppendRow(row.Key, row.Value);
        editor->SetRowReadOnly(number, row.ReadOnly);
        editor->SetPickList(number, row.PickList);
    }
}

void TRegisterPanel::ApplyTexts() {
    GroupScreenRegisters->setTitle(GetText(TextNumber::ScreenRegisters));
    EditorScreen->SetTitles(GetText(TextNumber::Parameter), GetText(TextNumber::Value));
    GroupRelatedRegisters->setTitle(GetText(TextNumber::RelatedRegisters));
    EditorRelated->SetTitles(GetText(TextNumber::Parameter), GetText(TextNumber::Value));
    GroupDescription->setTitle(GetText(TextNumber::About));
}

void TRegisterPanel::ShowRegisterDescription(const QString& uniqueIdentifier) {
    // Kept so that ToggleRule can rebuild the description.
    describedRegister_ = uniqueIdentifier;
    const std::vector<ScreenLoading::DescriptionPiece> pieces =
        ScreenLoading::RegisterDescription(uniqueIdentifier, rule_);
    EditDescription->clear();
    QTextCursor cursor(EditDescription->document());
    // One format throughout: the display font, once chosen, stays for the pieces after it.
    QTextCharFormat format;
    for (const ScreenLoading::DescriptionPiece& piece : pieces) {
        if (piece.DisplayFont) {
            format.setFontFamilies(DisplayFont(piece.PointSize).families());
        }
        // Size and weight are set again for every piece, unlike the font family.
        format.setFontPointSize(piece.PointSize);
        format.setFontWeight(piece.Bold ? QFont::Bold : QFont::Normal);
        if (piece.Link.isEmpty()) {
            cursor.insertText(piece.Text, format);
            continue;
        }
        QTextCharFormat link = format;
        link.setAnchor(true);
        // anchorClicked reports this href, which the constructor compares with RuleLink.
        link.setAnchorHref(piece.Link);
        link.setFontUnderline(true);
        link.setForeground(palette().link());
        cursor.insertText(piece.Text, link);
    }
    // Shows the top of the description, not its end, where the insertion left the cursor.
    EditDescription->moveCursor(QTextCursor::Start);
}

void TRegisterPanel::ToggleRule() {
    rule_ = rule_ == ScreenLoading::RuleDisclosure::Shown ? ScreenLoading::RuleDisclosure::Hidden
                                                          : ScreenLoading::RuleDisclosure::Shown;
    // With no register described yet, only the choice changes, and it applies to the next
    // description.
    if (!describedRegister_.isEmpty()) {
        ShowRegisterDescription(describedRegister_);
    }
}

void TRegisterPanel::EditorSelectCell(TValueListEditor* editor, int column, int row) {
    // A row of -1 (no current cell) or one whose key is empty shows nothing.
    if (row < 0 || editor->Key(row).isEmpty()) {
        return;
    }
    if (column == 0) {
        // A key cell moves the selection to the value on the same row; that fires
        // currentCellChanged, which returns here with column 1 and shows the description.
        editor->setCurrentCell(row, 1);
        return;
    }
    const RegisterIdentificationList& registers = editor == EditorScreen ? screen_ : related_;
    // Rows beyond the registers remembered for that editor show nothing.
    if (static_cast<std::size_t>(row) < registers.size()) {
        ShowRegisterDescription(registers[static_cast<std::size_t>(row)].uniqueIdentifier);
    }
}

bool TRegisterPanel::ReportResult(ControllerResult result) {
    const std::int32_t message = ScreenLoading::ResultMessageNumber(result);
    // 0 means the result carries no message, so nothing is shown or logged.
    if (message == 0) {
        return false;
    }
    ShowAndLog(GetText(message));
    return true;
}

TRegisterPanel::ActionScope::ActionScope(TRegisterPanel& panel)
    : panel_(panel) {
    // Only the outermost scope resets the flag, so nested scopes share one action's single
    // message.
    if (panel_.actions_++ == 0) {
        panel_.actionMessageShown_ = false;
    }
}

TRegisterPanel::ActionScope::~ActionScope() {
    --panel_.actions_;
}

void TRegisterPanel::ShowAndLog(const QString& text) {
    const bool silenced =
        options_.MessagesMaySilence && !CConfigurationController::GetShowMessages();
    // Outside any scope every message shows; inside one, only the first that is not silenced.
    // Silenced texts are only logged.
    if (!silenced && (actions_ == 0 || !actionMessageShown_)) {
        actionMessageShown_ = actions_ > 0;
        PromptService::ShowMessage(text, PromptService::MessageIcon::Warning);
    }
    CLogController::WriteLog(text);
}

void TRegisterPanel::FollowLogWhileAtItsEnd() {
    QScrollBar* bar = MemoLog->verticalScrollBar();
    // Only the user's own scrolling decides; a log that grows or a splitter that moves keeps
    // the end in view when it was.
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, bar] { followLog_ = bar->sliderPosition() >= bar->maximum(); });
    // New lines or a resized memo change the maximum; a following log jumps to it.
    connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar](int, int maximum) {
        if (followLog_) {
            bar->setValue(maximum);
        }
    });
}

void TRegisterPanel::AddLogLine(const QString& text) {
    // Log lines end with their own line feed; the memo starts every line itself.
    MemoLog->appendPlainText(text.endsWith(QLatin1Char('\n')) ? text.chopped(1) : text);
    // Painting goes on during a long transfer, but no click starts a second one inside it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TRegisterPanel::FitToContent() {
    // Applies the last layout chosen again.
    ApplyWindowLayout(maximisedLayout_);
}

void TRegisterPanel::ScreenShown() {
    // The first showing sizes the parts while laidOut_ is still false, so the leading part gets
    // options_.LeadingWidth; later showings keep the user's sizes.
    if (!laidOut_) {
        ApplyWindowLayout(maximisedLayout_);
        laidOut_ = true;
    }
}

void TRegisterPanel::ApplyWindowLayout(bool maximised) {
    // Sizes given before the splitters are laid out would be squeezed into their first size.
    maximisedLayout_ = maximised;
    if (!isVisible()) {
        return;
    }
    const int lowerPart = maximised ? kLowerPartHeightMaximised : kLowerPartHeight;
    SizeLastPart(SplitterRegisters, lowerPart);
    // Worked case: a normal window gives 200; a part under the description hinting 500 pixels in a
    // 1000-pixel panel gives min(500, 450) = 450, and the larger of 200 and 450 is 450.
    int description = maximised ? options_.DescriptionWidthMaximised : kDescriptionWidth;
    if (options_.UnderDescription) {
        // The part under the description shows whole where the window leaves it the room.
        description = qMax(description, qMin(options_.UnderDescription->sizeHint().width(),
                                             width() * kDescriptionShareAtMost / 100));
    }
    if (options_.Leading) {
        // The leading part keeps the width it has once the panel has been shown.
        SizeLastPart(SplitterMain, description,
                     laidOut_ ? SplitterMain->sizes().constFirst() : options_.LeadingWidth);
    } else {
        SizeLastPart(SplitterMain, description);
    }
    if (SplitterDescription) {
        // The part under the description gets the same height as the related registers.
        SizeLastPart(SplitterDescription, lowerPart);
    }
}
