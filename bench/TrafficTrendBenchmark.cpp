// What the traffic view and the trend plot cost the screen, on the offscreen platform.
//
// Traffic: frames reach the view's ring one by one as the master reports them; every refresh of
// the view takes what came since the last one. The figures are the frames per second the ring
// alone takes, and the frames per second the shown panel absorbs with a refresh (model, table and
// repaint) after every batch; the time of one such refresh is how long the event loop waits.
//
// Trend: eight monitored registers over one hour at the sample interface's monitoring rate (one
// reading a second), redrawn in the widest window and in the narrowest, painted each time.
#include "comm/FrameTrace.h"
#include "comm/ModbusFrames.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "screens/ScreenLoading.h"
#include "screens/TrafficLog.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "ui/TPanelTraffic.h"
#include "ui/TPanelTrend.h"
#include "ui/TrafficTableModel.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using FrameTrace::Verdict;

constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kMonitoringIntervalMs = 1000;
constexpr int kSeries = 8;

// One read of two registers as it goes on the line: request, echo and reply.
void RecordTransaction(int i) {
    const QByteArray request =
        ModbusFrames::BuildRequest(1, 3, static_cast<std::uint16_t>(10 + i % 8), 2);
    FrameTrace::Record(Verdict::Sent, request);
    FrameTrace::Record(Verdict::Echo, request, 400);
    FrameTrace::Record(Verdict::Accepted,
                       ModbusFrames::WithCrc(QByteArray::fromHex("0103040929"
                                                                 "0a01")),
                       7'600);
}

void TrafficRingAppend(benchmark::State& state) {
    TrafficLog log;
    const FrameTrace::Event event{0, Verdict::Accepted, QByteArray::fromHex("0103020929b831"),
                                  7'600};
    for (auto _ : state) {
        log.Append(event);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TrafficRingAppend);

// The panel shown, its ring full already, so that every frame also pushes the oldest row out.
void TrafficPanelAbsorb(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    TPanelTraffic panel;
    panel.TimerRefresh->stop();
    panel.resize(1000, 400);
    panel.show();
    for (int i = 0; i < static_cast<int>(TrafficLog::kDefaultCapacity) / 3; ++i) {
        RecordTransaction(i);
    }
    panel.RefreshList();
    QApplication::processEvents();
    double longestRefreshMs = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch / 3; ++i) {
            RecordTransaction(i);
        }
        QElapsedTimer refresh;
        refresh.start();
        panel.RefreshList();
        panel.TableFrames->viewport()->repaint();
        QApplication::processEvents();
        longestRefreshMs = std::max(longestRefreshMs, refresh.nsecsElapsed() / 1e6);
    }
    state.SetItemsProcessed(state.iterations() * (batch / 3) * 3);
    state.counters["longest_refresh_ms"] = longestRefreshMs;
}
BENCHMARK(TrafficPanelAbsorb)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// An hour of readings of eight registers, each a slow wave, one with a failed read now and then.
void FillHour(TPanelTrend& panel, qint64 now) {
    RegisterIdentificationList shown;
    for (int s = 0; s < kSeries; ++s) {
        shown.push_back({QStringLiteral("IR_S%1").arg(s)});
    }
    std::vector<ScreenLoading::EditorRow> rows(kSeries);
    for (qint64 t = now - kHourMs; t <= now; t += kMonitoringIntervalMs) {
        for (int s = 0; s < kSeries; ++s) {
            const bool failed = s == 0 && (t / kMonitoringIntervalMs) % 97 == 0;
            rows[static_cast<std::size_t>(s)] = {
                QStringLiteral("Value %1").arg(s),
                failed ? QString()
                       : QString::number(100 * s + 50 * std::sin(t / 60'000.0 + s), 'f', 1),
                true,
                {}};
        }
        panel.AddReadings(shown, rows, t);
    }
}

void TrendRedraw(benchmark::State& state) {
    TPanelTrend panel;
    panel.TimerRefresh->stop();
    panel.resize(1000, 400);
    panel.show();
    FillHour(panel, QDateTime::currentMSecsSinceEpoch());
    panel.ComboWindow->setCurrentIndex(static_cast<int>(state.range(0)));
    QApplication::processEvents();
    for (auto _ : state) {
        panel.Redraw();
        panel.ChartView->viewport()->repaint();
    }
}
// 0: the one-minute window; 2: the hour.
BENCHMARK(TrendRedraw)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// One monitoring tick's worth of new readings and the refresh that follows it, on a full hour.
void TrendTickAndRedraw(benchmark::State& state) {
    TPanelTrend panel;
    panel.TimerRefresh->stop();
    panel.resize(1000, 400);
    panel.show();
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    FillHour(panel, now);
    panel.ComboWindow->setCurrentIndex(2);
    RegisterIdentificationList shown;
    for (int s = 0; s < kSeries; ++s) {
        shown.push_back({QStringLiteral("IR_S%1").arg(s)});
    }
    std::vector<ScreenLoading::EditorRow> rows(
        kSeries, {QStringLiteral("Value"), QStringLiteral("1.0"), true, {}});
    for (auto _ : state) {
        now += kMonitoringIntervalMs;
        panel.AddReadings(shown, rows, now);
        panel.Redraw();
        panel.ChartView->viewport()->repaint();
    }
}
BENCHMARK(TrendTickAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    CTranslationController::LoadLanguagesFrom(folder + QStringLiteral("/strings"));
    CConfigurationController::SetLanguage(1);
    // The register names of the traffic rows come from a real description.
    CConfigurationController::SetCurrentDevice(CDeviceDescriptionController::ReadDeviceDescription(
        folder + QStringLiteral("/descriptors/nx48-indicator.zdd")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
