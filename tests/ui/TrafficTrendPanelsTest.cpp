/*
 * Tests the main window's traffic list and trend plot against a simulated sample device. Each
 * fixture test gets a temporary user-data folder, the C locale, English texts and a shown
 * TFormMain, and then finds the two panels among the form's children. OpenConfiguration stops the
 * screen's monitoring timer, so a test decides how many monitoring ticks happen by calling
 * TimerMonitoringTimer itself. Frames reach FrameTrace as they are sent or recorded, and the
 * traffic model shows them after RefreshList. PromptScript answers the file and message prompts in
 * the order they are asked. The ring test builds a panel of its own with room for five frames.
 */
#include "PromptScript.h"
#include "SampleConfiguration.h"
#include "SampleDevice.h"
#include "comm/FrameTrace.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "ui/MainWindowPanels.h"
#include "ui/TFormMain.h"
#include "ui/TFrameConfiguration.h"
#include "ui/TFrameFeatures.h"
#include "ui/TPanelTraffic.h"
#include "ui/TPanelTrend.h"
#include "ui/TrafficTableModel.h"

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

// The traffic view and the trend plot in the main window, against the simulated sample
// indicator: what they list and draw, and what their buttons do.

namespace {

using namespace PromptService;
using FrameTrace::Verdict;
using TrafficRows::Column;

// Language number passed to SetLanguage for the English texts.
constexpr std::int32_t kEnglish = 1;

// QStringList::value returns an empty string for a column that is out of range, so a missing cell
// compares unequal instead of crashing.
QString CellAt(TPanelTraffic& panel, int row, Column column) {
    return panel.Model().RowCells(row).value(static_cast<int>(column));
}

// Saved files end their lines with CRLF. Skipping empty parts means a trailing line break adds no
// line. EXPECT is used because a helper that returns a value cannot use ASSERT.
QStringList LinesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class MainWindowPanelsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Settings and files the program writes go into the temporary folder and are removed with
        // it.
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        // The C locale makes numbers show with a dot, as in "300.00".
        QLocale::setDefault(QLocale::c());
        form_ = std::make_unique<TFormMain>();
        form_->show();
        CConfigurationController::SetLanguage(kEnglish);
        // Leaving the configuration screen neither writes nor saves nor asks.
        CConfigurationController::SetAutoWrite(1);
        CConfigurationController::SetAutoSave(2);
        // Resetting this pointer later makes the device go silent, and creating a new one makes it
        // answer again.
        device_ = std::make_unique<SampleDevice>();
        MakeSampleCurrent();
        traffic_ = form_->findChild<TPanelTraffic*>();
        trend_ = form_->findChild<TPanelTrend*>();
        ASSERT_NE(traffic_, nullptr);
        ASSERT_NE(trend_, nullptr);
    }

    // The form goes first, and posted deferred deletes are run while the user-data folder is still
    // set. The locale is restored to the value captured when the fixture was built.
    void TearDown() override {
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
        QLocale::setDefault(locale_);
    }

    // The configuration screen, its monitoring ticking only when a test says.
    TFrameConfiguration& OpenConfiguration() {
        form_->ShowConfiguration();
        auto* frame = qobject_cast<TFrameConfiguration*>(form_->CurrentFrame());
        EXPECT_NE(frame, nullptr);
        // With the timer stopped, only explicit TimerMonitoringTimer calls take readings.
        frame->TimerMonitoring->stop();
        return *frame;
    }

    QString Saved(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder_;
    // Default-constructed before SetUp changes the default, so it holds the locale the test
    // started with.
    QLocale locale_;
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<SampleDevice> device_;
    // The form owns both panels; these pointers become invalid when form_ is reset.
    TPanelTraffic* traffic_ = nullptr;
    TPanelTrend* trend_ = nullptr;
};

TEST_F(MainWindowPanelsTest, FeatureBarButtonsOpenAndCloseThePanels) {
    OpenConfiguration();
    TFrameFeatures* bar = form_->FeaturesBar();
    auto* dockTraffic = form_->findChild<QDockWidget*>(QStringLiteral("DockTraffic"));
    auto* dockTrend = form_->findChild<QDockWidget*>(QStringLiteral("DockTrend"));
    ASSERT_TRUE(dockTraffic && dockTrend);
    // The traffic dock starts closed on the configuration screen.
    EXPECT_TRUE(dockTraffic->isHidden());

    bar->ButtonTraffic->click();
    EXPECT_FALSE(dockTraffic->isHidden());
    EXPECT_TRUE(bar->ButtonTraffic->isChecked());
    bar->ButtonTrend->click();
    EXPECT_FALSE(dockTrend->isHidden());
    dockTraffic->close();
    // The dock and the bar's button stay in step in both directions.
    EXPECT_FALSE(bar->ButtonTraffic->isChecked()) << "the dock's close box unchecks the button";

    // A new screen's bar shows which panel is open; the start screen closes them.
    form_->ShowSearch();
    // The search screen's bar shows the trend dock still open and the traffic dock closed.
    EXPECT_FALSE(form_->FeaturesBar()->ButtonTraffic->isChecked());
    EXPECT_TRUE(form_->FeaturesBar()->ButtonTrend->isChecked());
    // Going back to the start screen closes the docks.
    form_->ShowStart();
    EXPECT_TRUE(dockTrend->isHidden());
}

TEST_F(MainWindowPanelsTest, TrafficListsTheFramesOfTheSessionWithTheirRegisters) {
    OpenConfiguration();
    traffic_->RefreshList();
    TrafficTableModel& model = traffic_->Model();
    ASSERT_GT(model.rowCount(), 2);
    // Opening the screen sends requests, so the first two rows are a request and its answer for
    // the same register.
    EXPECT_EQ(CellAt(*traffic_, 0, Column::Verdict), QStringLiteral("sent"));
    EXPECT_EQ(CellAt(*traffic_, 1, Column::Verdict), QStringLiteral("accepted"));
    EXPECT_EQ(CellAt(*traffic_, 0, Column::Register), CellAt(*traffic_, 1, Column::Register));
    EXPECT_FALSE(CellAt(*traffic_, 1, Column::Values).isEmpty());

    // Filter index 1 keeps only problem frames, so a device that answers every request leaves the
    // list empty.
    traffic_->ComboFilter->setCurrentIndex(1);
    EXPECT_EQ(model.rowCount(), 0) << "a healthy line has no problems";
    // A time-out with 300'000 shows as 300.00 in the answer-time column, one thousandth of the
    // recorded number.
    FrameTrace::Record(Verdict::TimedOut, QByteArray(), 300'000);
    traffic_->RefreshList();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(CellAt(*traffic_, 0, Column::Verdict), QStringLiteral("time-out"));
    EXPECT_EQ(CellAt(*traffic_, 0, Column::AnswerTime), QStringLiteral("300.00"));
}

TEST_F(MainWindowPanelsTest, PauseHoldsTheListClearEmptiesIt) {
    traffic_->RefreshList();
    const int before = traffic_->Model().rowCount();
    traffic_->ButtonPause->setChecked(true);
    // This frame is recorded while the list is paused, so it must not appear yet.
    FrameTrace::Record(Verdict::Noise, QByteArrayLiteral("\xff"));
    traffic_->RefreshList();
    EXPECT_EQ(traffic_->Model().rowCount(), before);
    traffic_->ButtonPause->setChecked(false);
    // Unchecking pause brings the held frame in without another RefreshList.
    EXPECT_EQ(traffic_->Model().rowCount(), before + 1);
    traffic_->ButtonClear->click();
    EXPECT_EQ(traffic_->Model().rowCount(), 0);
    // Clear empties both the model and the log behind it, so a later refresh does not bring the
    // rows back.
    EXPECT_EQ(traffic_->Log().Size(), 0U);
}

TEST_F(MainWindowPanelsTest, TrafficRowsAreCopiedAndSavedAsTheyAreShown) {
    OpenConfiguration();
    traffic_->RefreshList();
    const int rows = traffic_->Model().rowCount();
    traffic_->TableFrames->selectRow(1);
    // One selected row is copied as its tab-joined cells followed by a line break.
    traffic_->CopyRows();
    EXPECT_EQ(QApplication::clipboard()->text(),
              TrafficRows::TabLine(traffic_->Model().RowCells(1)) + QLatin1Char('\n'));

    {
        // The script is scoped so that its answers are used only by this save.
        PromptScript script;
        script.Answer(Accepted, Saved("frames.csv"));
        traffic_->SaveCsv();
        ASSERT_EQ(script.Asked().size(), 1U);
        EXPECT_EQ(script.Asked().front().Kind, PromptKind::SaveFile);
    }
    const QStringList lines = LinesOf(Saved("frames.csv"));
    // One header line plus one line for each row the model shows.
    ASSERT_EQ(lines.size(), rows + 1);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Time (ms),Direction,Slave")));

    PromptScript script;
    // The save dialog returns a folder, which cannot be written as a file. The second answer
    // accepts the message that follows.
    script.Answer(Accepted, folder_.path()).Answer(Accepted);
    traffic_->SaveCsv();
    ASSERT_EQ(script.Asked().size(), 2U) << "a folder cannot be written: the user is told";
    EXPECT_EQ(script.Asked().back().Kind, PromptKind::Message);
}

// A ring of 5 given frames 0 to 7 keeps 3 to 7. Three more frames while paused leave 6, 7 and the
// three new ones, so only the rows for 6 and 7 remain.
TEST(TrafficPanelRing, KeepsTheNewestFramesAndDropsTheirRowsEvenWhilePaused) {
    TPanelTraffic panel(nullptr, 5);
    for (int i = 0; i < 8; ++i) {
        FrameTrace::Record(Verdict::Noise, QByteArray(1, static_cast<char>(i)));
    }
    panel.RefreshList();
    ASSERT_EQ(panel.Model().rowCount(), 5);
    EXPECT_EQ(panel.Model().FrameAt(0).Event.Bytes, QByteArray(1, 3));
    panel.ButtonPause->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        FrameTrace::Record(Verdict::Noise, QByteArray(1, 'x'));
    }
    panel.RefreshList();
    ASSERT_EQ(panel.Model().rowCount(), 2) << "the rows whose frames the ring forgot go";
    EXPECT_EQ(panel.Model().FrameAt(0).Event.Bytes, QByteArray(1, 6));
}

TEST_F(MainWindowPanelsTest, TrendDrawsEveryMonitoredRegisterAndSaysWhyOneHasNoNumber) {
    TFrameConfiguration& frame = OpenConfiguration();
    frame.TimerMonitoringTimer();
    const std::vector<TrendRecord::Series>& all = trend_->Recording().AllSeries();
    // One tick reads four monitored registers, each with its own series.
    ASSERT_EQ(all.size(), 4U);
    const auto pv = std::find_if(all.cbegin(), all.cend(), [](const auto& series) {
        return series.UniqueIdentifier == QStringLiteral("IR_PV");
    });
    ASSERT_NE(pv, all.cend());
    EXPECT_EQ(pv->Readings.back().Value, 234.7);
    const auto alarms = std::find_if(all.cbegin(), all.cend(), [](const auto& series) {
        return series.UniqueIdentifier == QStringLiteral("IR_ALST");
    });
    ASSERT_NE(alarms, all.cend());
    // IR_ALST records a reason in Why instead of a number.
    EXPECT_FALSE(alarms->Why.isEmpty());

    trend_->Redraw();
    // The first line of each register carries its name into the legend; the others have none.
    QStringList legend;
    // Only each register's first line is named, so counting the names counts the registers.
    for (const QAbstractSeries* line : trend_->Chart()->series()) {
        if (!line->name().isEmpty()) {
            legend.append(line->name());
        }
    }
    ASSERT_EQ(legend.size(), 4);
    // A register with no number is named in the legend together with the reason, joined by an em
    // dash.
    EXPECT_TRUE(legend.contains(alarms->Name + QStringLiteral(" \u2014 ") + alarms->Why));
    // The value axis must cover both the cold-junction reading and the process value.
    auto* values = qobject_cast<QValueAxis*>(trend_->Chart()->axes(Qt::Vertical).front());
    EXPECT_LE(values->min(), 25.3) << "the cold junction";
    EXPECT_GE(values->max(), 234.7);

    // Placing the cursor at the last reading's time shows that reading's value in the label.
    trend_->ShowValuesAt(pv->Readings.back().TimeMs);
    EXPECT_TRUE(trend_->LabelCursor->text().contains(QStringLiteral(": 234.7")));
}

// Three ticks: answered, silent, answered again. The silent tick splits IR_PV's last minute into
// two polylines, so no line bridges the gap.
TEST_F(MainWindowPanelsTest, TrendLeavesAGapWhereTheDeviceFellSilent) {
    TFrameConfiguration& frame = OpenConfiguration();
    frame.TimerMonitoringTimer();
    device_.reset();
    frame.TimerMonitoringTimer();
    device_ = std::make_unique<SampleDevice>();
    frame.TimerMonitoringTimer();
    for (const TrendRecord::Series& series : trend_->Recording().AllSeries()) {
        if (series.UniqueIdentifier == QStringLiteral("IR_PV")) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            EXPECT_EQ(TrendRecord::Polylines(series, now - 60'000, now, 100).size(), 2U);
            return;
        }
    }
    ADD_FAILURE() << "no IR_PV series";
}

TEST_F(MainWindowPanelsTest, ZoomingHoldsThePlotAndExportsWriteTheirFiles) {
    TFrameConfiguration& frame = OpenConfiguration();
    frame.TimerMonitoringTimer();
    form_->FeaturesBar()->ButtonTrend->click();
    QCoreApplication::processEvents();
    // Zooming pauses the plot so that new readings do not move the zoomed view.
    trend_->Chart()->zoomIn();
    EXPECT_TRUE(trend_->ButtonPause->isChecked());
    trend_->ComboWindow->setCurrentIndex(2);
    EXPECT_FALSE(trend_->ButtonPause->isChecked()) << "a new window follows the present again";
    // Index 2 of the window list is 3,600,000 ms.
    EXPECT_EQ(trend_->WindowMs(), 3'600'000);

    PromptScript script;
    // SaveCsv uses the first answer and SavePng the second.
    script.Answer(Accepted, Saved("trend.csv")).Answer(Accepted, Saved("trend.png"));
    trend_->SaveCsv();
    trend_->SavePng();
    const QStringList lines = LinesOf(Saved("trend.csv"));
    // The screen's first tick and the test's, one line each, all registers read at each.
    ASSERT_EQ(lines.size(),
              1 + static_cast<qsizetype>(trend_->Recording().AllSeries().front().Readings.size()));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Time,")));
    // The PNG counts as written when QImage can load it.
    EXPECT_FALSE(QImage(Saved("trend.png")).isNull());
}

TEST_F(MainWindowPanelsTest, TextsFollowTheLanguage) {
    OpenConfiguration();
    CConfigurationController::SetLanguage(0);
    // Changing the language does not change the texts already shown until ApplyScreenTexts runs.
    // Language 0 gives Portuguese.
    form_->ApplyScreenTexts();
    EXPECT_EQ(form_->FeaturesBar()->ButtonTraffic->text(), QStringLiteral("Tráfego"));
    EXPECT_EQ(traffic_->ButtonPause->text(), QStringLiteral("Pausar"));
    EXPECT_EQ(trend_->ButtonSavePng->text(), QStringLiteral("Salvar como PNG..."));
    EXPECT_EQ(traffic_->Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Tempo (ms)"));
}

} // namespace
