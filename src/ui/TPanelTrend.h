#pragma once

#include "model/Interface.h"
#include "screens/ScreenLoading.h"
#include "screens/TrendRecord.h"

#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QGraphicsLineItem;
class QLabel;
class QLineSeries;
class QTimer;
class QToolButton;
class QValueAxis;

// The values of the monitoring list over time: a line per register in the units it is shown in,
// options as steps, gaps where a read failed. The plot follows the present in a window of one
// minute to an hour; pausing, or zooming with the mouse, holds it still.
class TPanelTrend : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 500;
    // The widest window, and so how long readings are kept.
    static constexpr qint64 kKeptMs = 3'600'000;

    explicit TPanelTrend(QWidget* parent = nullptr);

    void ApplyTexts();
    // One monitoring tick: the registers shown and their rows, as the monitoring list shows them.
    void AddReadings(const RegisterIdentificationList& shown,
                     const std::vector<ScreenLoading::EditorRow>& rows, qint64 timeMs);
    // The monitoring stopped: the lines break here.
    void BreakLines(qint64 timeMs);
    // Draws the readings of the window: ending now unless paused or zoomed.
    void Redraw();
    // The values at a time, under the plot.
    void ShowValuesAt(qint64 timeMs);
    void SaveCsv();
    void SavePng();

    // The window's length, from the choice.
    qint64 WindowMs() const;
    const TrendRecord::Recording& Recording() const { return recording_; }
    QChart* Chart() const { return chart_; }

    QLabel* LabelWindow = nullptr;
    QComboBox* ComboWindow = nullptr;
    QToolButton* ButtonPause = nullptr;
    QToolButton* ButtonSaveCsv = nullptr;
    QToolButton* ButtonSavePng = nullptr;
    QChartView* ChartView = nullptr;
    QLabel* LabelCursor = nullptr;
    QTimer* TimerRefresh = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines of one series: the first stands in the legend for the others.
    struct Pen {
        QString UniqueIdentifier;
        std::vector<QLineSeries*> Lines;
    };
    Pen& PenFor(const TrendRecord::Series& series);
    void RangeChanged();
    void DrawRange(qint64 fromMs, qint64 toMs);

    TrendRecord::Recording recording_;
    QChart* chart_ = nullptr;
    QDateTimeAxis* axisTime_ = nullptr;
    QValueAxis* axisValue_ = nullptr;
    QGraphicsLineItem* cursor_ = nullptr;
    std::vector<Pen> pens_;
    bool drawing_ = false;
    bool changed_ = false;
};
