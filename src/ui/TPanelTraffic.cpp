/*
 * Shows the frame trace as a table. The constructor installs a FrameTrace sink that appends each
 * event to log_, a log built with the given capacity, and a TrafficTableModel over that log feeds
 * the table view. A timer calls RefreshList every kRefreshMs, and the view follows the newest
 * frame while the user stays at the bottom. The filter, pause, clear, copy and save controls act
 * on the model and the log. The destructor resets the sink so that no event reaches the log after
 * the panel is gone.
 */
#include "ui/TPanelTraffic.h"

#include "screens/CsvText.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/PanelButton.h"
#include "ui/PromptService.h"
#include "ui/TrafficTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using CTranslationController::GetText;

namespace {

// The filter's choices: everything, the problems, then each verdict alone.
TrafficRows::VerdictFilter FilterAt(int index) {
    // Example: 0 gives All, 1 Problems, 2 the first of kVerdicts alone, 3 the second. Minus one,
    // as from an empty combo, and any index past the last verdict both give All.
    if (index <= 0) {
        return TrafficRows::VerdictFilter::All();
    }
    if (index == 1) {
        return TrafficRows::VerdictFilter::Problems();
    }
    const auto verdict = static_cast<std::size_t>(index - 2);
    return verdict < std::size(TrafficRows::kVerdicts)
               ? TrafficRows::VerdictFilter::Only(TrafficRows::kVerdicts[verdict])
               : TrafficRows::VerdictFilter::All();
}

} // namespace

TPanelTraffic::TPanelTraffic(QWidget* parent, std::size_t capacity)
    : QWidget(parent)
    , log_(capacity) {
    setObjectName(QStringLiteral("TPanelTraffic"));
    // The sink captures `this`; the destructor's reset keeps it from being called on a destroyed
    // panel.
    FrameTrace::SetSink([this](const FrameTrace::Event& event) { log_.Append(event); });

    ComboFilter = new QComboBox(this);
    ComboFilter->setObjectName(QStringLiteral("ComboFilter"));
    ButtonPause = MakePanelButton(this, "ButtonPause", true);
    ButtonClear = MakePanelButton(this, "ButtonClear");
    ButtonCopy = MakePanelButton(this, "ButtonCopy");
    ButtonSaveCsv = MakePanelButton(this, "ButtonSaveCsv");
    LabelCount = new QLabel(this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));

    // The model reads log_, which as a member is built before this body runs.
    model_ = new TrafficTableModel(log_, this);
    TableFrames = new QTableView(this);
    TableFrames->setObjectName(QStringLiteral("TableFrames"));
    TableFrames->setModel(model_);
    TableFrames->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableFrames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TableFrames->setWordWrap(false);
    TableFrames->verticalHeader()->hide();
    // Fixed row heights and column widths: sizing to the contents would read every row.
    TableFrames->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 4 pixels.
    TableFrames->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    TableFrames->horizontalHeader()->setStretchLastSection(true);
    // The list follows the newest frame until the user scrolls away from it.
    connect(TableFrames->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Only a position at the very bottom sets following; any other position stops the
        // automatic scrolling.
        following_ = value == TableFrames->verticalScrollBar()->maximum();
    });

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(ComboFilter);
    tools->addWidget(ButtonPause);
    tools->addWidget(ButtonClear);
    tools->addWidget(ButtonCopy);
    tools->addWidget(ButtonSaveCsv);
    tools->addStretch(1);
    tools->addWidget(LabelCount);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(tools);
    column->addWidget(TableFrames, 1);

    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    connect(TimerRefresh, &QTimer::timeout, this, &TPanelTraffic::RefreshList);
    connect(ComboFilter, &QComboBox::currentIndexChanged, this, &TPanelTraffic::FilterChanged);
    // Toggling pause refreshes at once rather than at the next timer tick.
    connect(ButtonPause, &QToolButton::toggled, this, [this] { RefreshList(); });
    connect(ButtonClear, &QToolButton::clicked, this, [this] {
        // The log is cleared first, so the model's refresh that follows reads the emptied log.
        log_.Clear();
        model_->Refresh(false);
        ShowCount();
    });
    connect(ButtonCopy, &QToolButton::clicked, this, &TPanelTraffic::CopyRows);
    connect(ButtonSaveCsv, &QToolButton::clicked, this, &TPanelTraffic::SaveCsv);
    // WidgetShortcut limits the platform's copy keys to the table while it has focus.
    auto* copy = new QShortcut(QKeySequence::Copy, TableFrames);
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &TPanelTraffic::CopyRows);

    ApplyTexts();
    TimerRefresh->start(kRefreshMs);
}

TPanelTraffic::~TPanelTraffic() {
    FrameTrace::SetSink({});
}

void TPanelTraffic::ApplyTexts() {
    // currentIndex is -1 while the combo is empty, as on the call from the constructor; max turns
    // it into 0, which is All.
    const int chosen = std::max(ComboFilter->currentIndex(), 0);
    // The blocker keeps clear and setCurrentIndex from emitting currentIndexChanged, which would
    // run FilterChanged and scroll during the rebuild; the filter is applied once, below.
    const QSignalBlocker quiet(ComboFilter);
    ComboFilter->clear();
    ComboFilter->addItem(GetText(TextNumber::AllFrames));
    ComboFilter->addItem(GetText(TextNumber::ProblemsOnly));
    for (const FrameTrace::Verdict verdict : TrafficRows::kVerdicts) {
        ComboFilter->addItem(TrafficRows::VerdictText(verdict));
    }
    ComboFilter->setCurrentIndex(chosen);
    ButtonPause->setText(GetText(TextNumber::Pause));
    ButtonClear->setText(GetText(TextNumber::Clear));
    ButtonCopy->setText(GetText(TextNumber::CopyRows));
    ButtonSaveCsv->setText(GetText(TextNumber::SaveCsv));
    // Wide enough for the usual cells and for the titles of this language.
    const int widths[] = {80, 40, 45, 55, 130, 70, 110, 200, 125, 80};
    for (int column = 0; column < TrafficRows::kColumnCount; ++column) {
        const QString title = TrafficRows::ColumnTitle(static_cast<TrafficRows::Column>(column));
        TableFrames->setColumnWidth(
            column, std::max(widths[column], fontMetrics().horizontalAdvance(title) + 16));
    }
    // The cells hold translated verdicts too.
    model_->SetFilter(FilterAt(chosen));
    ShowCount();
}

void TPanelTraffic::RefreshList() {
    // The model is refreshed with false while paused, and the view scrolls only when following and
    // not paused.
    model_->Refresh(!ButtonPause->isChecked());
    if (following_ && !ButtonPause->isChecked()) {
        TableFrames->scrollToBottom();
    }
    ShowCount();
}

void TPanelTraffic::CopyRows() {
    // The set sorts the selected rows and drops repeats, so lines are copied in table order
    // whatever order the rows were selected in.
    std::set<int> rows;
    for (const QModelIndex& index : TableFrames->selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    QStringList lines;
    for (const int row : rows) {
        lines.append(TrafficRows::TabLine(model_->RowCells(row)));
    }
    // Nothing goes to the clipboard when no row is selected; otherwise every line ends with a
    // newline.
    if (!lines.isEmpty()) {
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
}

void TPanelTraffic::SaveCsv() {
    const QString path =
        PromptService::ChooseSaveFile(GetText(TextNumber::SaveCsv), QString(),
                                      GetText(TextNumber::CsvFiles), QStringLiteral("csv"));
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty()) {
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        // The title line comes first, then each row the model currently shows under the filter,
        // each line in UTF-8 ending with CR LF.
        QByteArray text = CsvText::Line(TrafficRows::TitleCells()).toUtf8() + "\r\n";
        for (int row = 0; row < model_->rowCount(); ++row) {
            text += CsvText::Line(model_->RowCells(row)).toUtf8() + "\r\n";
        }
        // A short write skips the commit, and either a short write or a failed commit counts as
        // not written.
        written = file.write(text) == text.size() && file.commit();
    }
    if (!written) {
        PromptService::ShowMessage(GetText(TextNumber::FileNotWritten) + path,
                                   PromptService::MessageIcon::Error);
    }
}

void TPanelTraffic::FilterChanged(int index) {
    model_->SetFilter(FilterAt(index));
    // After a change of filter, the view jumps to the newest rows.
    TableFrames->scrollToBottom();
    ShowCount();
}

void TPanelTraffic::ShowCount() {
    // "Kept" is the size of the whole log; "shown" is the count of rows left after the filter.
    LabelCount->setText(GetText(TextNumber::FramesKept) + QString::number(log_.Size()) +
                        GetText(TextNumber::FramesShown) + QString::number(model_->rowCount()));
}
