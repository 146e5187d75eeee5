/*
 * Plots the readings of the monitoring list against time in a chart that either follows the
 * present or holds still. AddReadings and BreakLines feed the recording and set changed_. A timer
 * redraws when something changed, the panel is visible and it is not paused. Redraw picks the time
 * span, ending now or read back from the axis, and hands it to DrawRange. DrawRange keeps one Pen
 * per recorded series, with as many QLineSeries as that series has polylines, and fits the value
 * axis to what it drew. A mouse zoom pauses the plot through RangeChanged, while drawing_ marks
 * DrawRange's own axis changes so they are not taken for one.
 */
#include "ui/TPanelTrend.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/PanelButton.h"
#include "ui/PromptService.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <functional>
#include <limits>

using CTranslationController::GetText;

namespace {

// Milliseconds of the three choices of ComboWindow, in the order ApplyTexts lists them; the last
// equals the kept length, so the widest window never reaches before the oldest reading kept.
constexpr qint64 kWindowsMs[] = {60'000, 600'000, TPanelTrend::kKeptMs};
// Distinct on white and for the common kinds of colour blindness.
constexpr QRgb kPenColours[] = {0xFF0072B2, 0xFFD55E00, 0xFF009E73, 0xFFCC79A7,
                                0xFF56B4E9, 0xFFE69F00, 0xFF000000, 0xFF7F7F7F};

// The target is replaced only when open, write and commit all succeed; a failing step skips the
// rest, and QSaveFile leaves any existing file as it was.
bool WriteFile(const QString& path, const std::function<bool(QSaveFile&)>& write) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && write(file) && file.commit();
}

void ReportUnwritten(const QString& path) {
    PromptService::ShowMessage(GetText(TextNumber::FileNotWritten) + path,
                               PromptService::MessageIcon::Error);
}

} // namespace

TPanelTrend::TPanelTrend(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TPanelTrend"));
    LabelWindow = new QLabel(this);
    ComboWindow = new QComboBox(this);
    ComboWindow->setObjectName(QStringLiteral("ComboWindow"));
    ButtonPause = MakePanelButton(this, "ButtonPause", true);
    ButtonSaveCsv = MakePanelButton(this, "ButtonSaveCsv");
    ButtonSavePng = MakePanelButton(this, "ButtonSavePng");

    // The chart gets no parent here; the QChartView made with it below takes it over.
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    axisTime_ = new QDateTimeAxis(chart_);
    axisTime_->setFormat(QStringLiteral("hh:mm:ss"));
    axisTime_->setTickCount(7);
    axisValue_ = new QValueAxis(chart_);
    axisValue_->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(axisTime_, Qt::AlignBottom);
    chart_->addAxis(axisValue_, Qt::AlignLeft);
    ChartView = new QChartView(chart_, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setRubberBand(QChartView::HorizontalRubberBand);
    ChartView->setMouseTracking(true);
    // Room for the value labels and the legend; below that the chart cuts its labels short.
    ChartView->setMinimumHeight(200);
    // The panel sees the viewport's mouse moves and leaves in eventFilter, which drives the cursor
    // line and LabelCursor.
    ChartView->viewport()->installEventFilter(this);
    // A child item of the chart, drawn above the series by its z value and hidden until the mouse
    // is over the plot area.
    cursor_ = new QGraphicsLineItem(chart_);
    cursor_->setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    cursor_->setZValue(100);
    cursor_->hide();

    LabelCursor = new QLabel(this);
    LabelCursor->setObjectName(QStringLiteral("LabelCursor"));
    LabelCursor->setWordWrap(true);
    LabelCursor->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(LabelWindow);
    tools->addWidget(ComboWindow);
    tools->addWidget(ButtonPause);
    tools->addWidget(ButtonSaveCsv);
    tools->addWidget(ButtonSavePng);
    tools->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(tools);
    column->addWidget(ChartView, 1);
    column->addWidget(LabelCursor);

    TimerRefresh = new QTimer(this);
    // Every 500 ms, but a redraw happens only when readings, breaks or texts came in since
    // DrawRange last cleared changed_.
    connect(TimerRefresh, &QTimer::timeout, this, [this] {
        // A closed panel draws nothing; it catches up when it is shown.
        if (changed_ && isVisible() && !ButtonPause->isChecked()) {
            Redraw();
        }
    });
    // Choosing a window always goes back to following the present, even when a zoom had paused the
    // plot.
    connect(ComboWindow, &QComboBox::currentIndexChanged, this, [this] {
        ButtonPause->setChecked(false);
        Redraw();
    });
    // Pausing draws nothing and leaves the axis where it is; Redraw's paused branch reads that
    // span back later.
    connect(ButtonPause, &QToolButton::toggled, this, [this](bool paused) {
        if (!paused) {
            Redraw();
        }
    });
    // The axis emits rangeChanged both for DrawRange's own setRange and for rubber-band zooms.
    connect(axisTime_, &QDateTimeAxis::rangeChanged, this, &TPanelTrend::RangeChanged);
    connect(ButtonSaveCsv, &QToolButton::clicked, this, &TPanelTrend::SaveCsv);
    connect(ButtonSavePng, &QToolButton::clicked, this, &TPanelTrend::SavePng);

    // ApplyTexts fills the combo before the first Redraw reads WindowMs; with nothing recorded
    // yet, that draw shows a value axis of 0 to 1.
    ApplyTexts();
    Redraw();
    TimerRefresh->start(kRefreshMs);
}

void TPanelTrend::ApplyTexts() {
    LabelWindow->setText(GetText(TextNumber::TimeWindow));
    // Keeps the current choice over the refill; before the combo has items currentIndex is -1, so
    // the first call selects index 0, one minute.
    const int chosen = std::max(ComboWindow->currentIndex(), 0);
    {
        // Without the blocker, clearing and refilling would fire currentIndexChanged, which
        // unpauses and redraws.
        const QSignalBlocker quiet(ComboWindow);
        ComboWindow->clear();
        ComboWindow->addItems({GetText(TextNumber::OneMinute), GetText(TextNumber::TenMinutes),
                               GetText(TextNumber::OneHour)});
        ComboWindow->setCurrentIndex(chosen);
    }
    ButtonPause->setText(GetText(TextNumber::Pause));
    ButtonSaveCsv->setText(GetText(TextNumber::SaveCsv));
    ButtonSavePng->setText(GetText(TextNumber::SavePng));
    LabelCursor->setText(GetText(TextNumber::TrendHint));
    changed_ = true;
}

void TPanelTrend::AddReadings(const RegisterIdentificationList& shown,
                              const std::vector<ScreenLoading::EditorRow>& rows, qint64 timeMs) {
    // Registers and rows are paired by index and the longer list's extra entries are dropped: 5
    // registers with 4 rows record 4 readings.
    const std::size_t count = std::min(shown.size(), rows.size());
    for (std::size_t i = 0; i < count; ++i) {
        recording_.Add(timeMs, shown[i].uniqueIdentifier, rows[i].Key, rows[i].Value);
    }
    // Keeps the last hour before this tick: at timeMs 4,000,000 every reading before 400,000 goes.
    recording_.TrimBefore(timeMs - kKeptMs);
    changed_ = true;
}

void TPanelTrend::BreakLines(qint64 timeMs) {
    // DrawRange gives each piece that Polylines returns its own QLineSeries.
    recording_.Break(timeMs);
    changed_ = true;
}

void TPanelTrend::Redraw() {
    // A paused or zoomed view redraws its same span from the axis, at the current bucket count.
    if (ButtonPause->isChecked()) {
        DrawRange(axisTime_->min().toMSecsSinceEpoch(), axisTime_->max().toMSecsSinceEpoch());
        return;
    }
    // The live window ends at the wall clock, not at the last reading, so stopped monitoring
    // scrolls out of view.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    DrawRange(now - WindowMs(), now);
}

qint64 TPanelTrend::WindowMs() const {
    // The clamp keeps an index of -1 from an empty combo inside the table.
    return kWindowsMs[std::clamp(ComboWindow->currentIndex(), 0,
                                 static_cast<int>(std::size(kWindowsMs)) - 1)];
}

// Linear search by identifier; a series seen for the first time gets a Pen with no lines, which
// DrawRange then fills. The push_back can move earlier Pens, so a returned reference is used
// before the next call.
TPanelTrend::Pen& TPanelTrend::PenFor(const TrendRecord::Series& series) {
    const auto found = std::find_if(pens_.begin(), pens_.end(), [&](const Pen& pen) {
        return pen.UniqueIdentifier == series.UniqueIdentifier;
    });
    if (found != pens_.end()) {
        return *found;
    }
    pens_.push_back({series.UniqueIdentifier, {}});
    return pens_.back();
}

void TPanelTrend::DrawRange(qint64 fromMs, qint64 toMs) {
    // While set, RangeChanged ignores the axis changes below.
    drawing_ = true;
    const std::vector<TrendRecord::Series>& all = recording_.AllSeries();
    // Pens of series that are no longer recorded go.
    std::erase_if(pens_, [&](const Pen& pen) {
        const bool gone = std::none_of(all.cbegin(), all.cend(), [&](const auto& series) {
            return series.UniqueIdentifier == pen.UniqueIdentifier;
        });
        if (gone) {
            // Each line leaves the chart before it is deleted, so the chart keeps no pointer to
            // it.
            for (QLineSeries* line : pen.Lines) {
                chart_->removeSeries(line);
                delete line;
            }
        }
        return gone;
    });
    // A bucket per two pixels gives each pixel about one point, the lowest or the highest: more
    // would cost drawing time and show nothing more.
    const int buckets = std::max(static_cast<int>(chart_->plotArea().width()) / 2, 50);
    // Starting inverted lets the first point set both bounds; if no point falls in the span, low
    // stays above high.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const TrendRecord::Series& series : all) {
        Pen& pen = PenFor(series);
        const std::vector<QList<QPointF>> lines =
            TrendRecord::Polylines(series, fromMs, toMs, buckets);
        // Each pen keeps at least one line, even with no points, so its legend entry stays and
        // front() below is valid.
        while (pen.Lines.size() < std::max<std::size_t>(lines.size(), 1)) {
            auto* line = new QLineSeries;
            const bool first = pen.Lines.empty();
            // A new pen takes the palette colour at its position, wrapping after eight; further
            // lines of the same pen repeat its first line's colour.
            const QColor colour =
                first ? QColor(kPenColours[(pens_.size() - 1) % std::size(kPenColours)])
                      : pen.Lines.front()->color();
            chart_->addSeries(line);
            line->attachAxis(axisTime_);
            line->attachAxis(axisValue_);
            QPen stroke(colour, 2);
            line->setPen(stroke);
            // Only the first line of a pen shows in the legend.
            if (!first) {
                for (QLegendMarker* marker : chart_->legend()->markers(line)) {
                    marker->setVisible(false);
                }
            }
            pen.Lines.push_back(line);
        }
        // Lines beyond the polylines of this span are emptied, not deleted, and are refilled when
        // a later span breaks more often.
        for (std::size_t j = 0; j < pen.Lines.size(); ++j) {
            if (j < lines.size()) {
                pen.Lines[j]->replace(lines[j]);
                for (const QPointF& point : lines[j]) {
                    low = std::min(low, point.y());
                    high = std::max(high, point.y());
                }
            } else {
                pen.Lines[j]->clear();
            }
        }
        // The legend name gets the series' Why after a dash when there is one.
        pen.Lines.front()->setName(series.Why.isEmpty()
                                       ? series.Name
                                       : series.Name + QStringLiteral(" \u2014 ") + series.Why);
    }
    // No point in the span: the value axis shows 0 to 1.
    if (low > high) {
        low = 0;
        high = 1;
    }
    // Five percent each side, or 1 for a flat line: values from 10 to 30 give 9 to 31 before
    // applyNiceNumbers rounds it.
    const double margin = high > low ? (high - low) * 0.05 : 1;
    axisValue_->setRange(low - margin, high + margin);
    axisValue_->applyNiceNumbers();
    // Set while drawing_ is still true, so its rangeChanged is not taken for a zoom.
    axisTime_->setRange(QDateTime::fromMSecsSinceEpoch(fromMs),
                        QDateTime::fromMSecsSinceEpoch(toMs));
    changed_ = false;
    drawing_ = false;
}

void TPanelTrend::RangeChanged() {
    if (drawing_) {
        return;
    }
    // The user zoomed: the plot holds still on what was chosen, drawn afresh at its new scale.
    {
        // Checked with signals blocked, so the toggled handler does not run; the redraw is queued,
        // so DrawRange does not run inside the axis's own signal.
        const QSignalBlocker quiet(ButtonPause);
        ButtonPause->setChecked(true);
    }
    QTimer::singleShot(0, this, [this] { Redraw(); });
}

void TPanelTrend::ShowValuesAt(qint64 timeMs) {
    // The time comes first, then each series with its reading's text there, or a dash where it has
    // none.
    QStringList parts{QDateTime::fromMSecsSinceEpoch(timeMs).toString(QStringLiteral("hh:mm:ss"))};
    for (const TrendRecord::Series& series : recording_.AllSeries()) {
        const TrendRecord::Reading* reading = TrendRecord::ReadingAt(series, timeMs);
        const QString text =
            reading && !reading->Text.isEmpty() ? reading->Text : QStringLiteral("\u2014");
        parts.append(series.Name + QStringLiteral(": ") + text);
    }
    LabelCursor->setText(parts.join(QStringLiteral("   ")));
}

void TPanelTrend::SaveCsv() {
    const QString path =
        PromptService::ChooseSaveFile(GetText(TextNumber::SaveCsv), QString(),
                                      GetText(TextNumber::CsvFiles), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    // Lines joined by CR LF with a final CR LF, in UTF-8; the time column is headed by the
    // translated Time text.
    const QByteArray text = TrendRecord::CsvLines(recording_, GetText(TextNumber::Time))
                                .join(QStringLiteral("\r\n"))
                                .toUtf8() +
                            "\r\n";
    // Writing counts as done only when every byte went out.
    if (!WriteFile(path, [&](QSaveFile& file) { return file.write(text) == text.size(); })) {
        ReportUnwritten(path);
    }
}

void TPanelTrend::SavePng() {
    const QString path =
        PromptService::ChooseSaveFile(GetText(TextNumber::SavePng), QString(),
                                      GetText(TextNumber::PngFiles), QStringLiteral("png"));
    if (path.isEmpty()) {
        return;
    }
    // The chart view as it is on screen, at its current size.
    const QPixmap picture = ChartView->grab();
    if (!WriteFile(path, [&](QSaveFile& file) { return picture.save(&file, "PNG"); })) {
        ReportUnwritten(path);
    }
}

void TPanelTrend::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer skipped the hidden panel; showing it catches up unless it is paused.
    if (!ButtonPause->isChecked()) {
        Redraw();
    }
}

bool TPanelTrend::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ChartView->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            // Viewport coordinates go to the scene and then into the chart, where plotArea and
            // mapToValue work.
            const QPointF scene = ChartView->mapToScene(static_cast<QMouseEvent*>(event)->pos());
            const QPointF inChart = chart_->mapFromScene(scene);
            const QRectF plot = chart_->plotArea();
            if (plot.contains(inChart)) {
                cursor_->setLine(QLineF(inChart.x(), plot.top(), inChart.x(), plot.bottom()));
                cursor_->show();
                // On the date-time axis, the mapped x is milliseconds since the epoch.
                ShowValuesAt(static_cast<qint64>(chart_->mapToValue(inChart).x()));
            } else {
                cursor_->hide();
            }
        } else if (event->type() == QEvent::Leave) {
            cursor_->hide();
        }
    }
    // Nothing is swallowed, so the chart view still gets the moves its rubber band needs.
    return QWidget::eventFilter(watched, event);
}
