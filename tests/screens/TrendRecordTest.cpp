/*
 * Checks the trend functions with the sample description current. ReadShownNumber turns a shown
 * text into a value, and a Recording collects timed readings per register into Series. Polylines
 * cuts a series into lines over a time window and a width, ReadingAt finds the reading under the
 * cursor, and CsvLines writes the file's lines. The fixture sets the C locale and English texts,
 * and it restores the former default locale afterwards.
 */
#include "screens/TrendRecord.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "logic/ValueRepresentation.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

// The trend plot's decisions, with the sample indicator's description current: what number a
// shown value is, where lines break, how a window thins and trims them, and the CSV file.

namespace {

using namespace TrendRecord;

class TrendDecisions : public testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
        CConfigurationController::SetLanguage(1);
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/nx48-indicator.zdd")));
    }
    // locale_ is constructed with the fixture, before SetUp runs, so it keeps the default locale
    // that SetUp replaced.
    void TearDown() override { QLocale::setDefault(locale_); }

    QLocale locale_;
};

// A row holds the register, the shown text, the number expected or nullopt, whether the register
// draws as steps, and whether a reason must be given.
struct NumberRow {
    const char* what;
    const char* uid;
    QString shown;
    std::optional<double> value;
    bool steps;
    bool why; // a reason is given
};

TEST_F(TrendDecisions, ShownTextsBecomeTheNumbersTheyShow) {
    // The second option is taken from the description and translated as the screen would show it,
    // so the row matches whatever the strings hold.
    const QString secondOption = CTranslationController::TranslateText(
        CRegistersLogicController::GetEnumerationTexts(QStringLiteral("HR_INTY")).at(1));
    // The empty text of a failed read is a gap and gets no reason. A text that is no number, such
    // as ---- or a bit pattern, gets no value but does get a reason. An option register draws as
    // steps even when its text is not in the list.
    const std::vector<NumberRow> rows{
        {"a scaled value", "IR_PV", QStringLiteral("234.7"), 234.7, false, false},
        {"a negative one", "IR_PV", QStringLiteral("-5.0"), -5.0, false, false},
        {"a value with its suffix", "IR_OPHR", QStringLiteral("12873 h"), 12873, false, false},
        {"an option, by its position", "HR_INTY", secondOption, 1, true, false},
        {"a failed read is a gap", "IR_PV", QString(), std::nullopt, false, false},
        {"a text that is no number", "IR_PV", QStringLiteral("----"), std::nullopt, false, true},
        {"a bit pattern", "IR_ALST", QStringLiteral("00000011"), std::nullopt, false, true},
        {"an option the list lacks", "HR_INTY", QStringLiteral("Pt1000"), std::nullopt, true, true},
    };
    for (const NumberRow& row : rows) {
        const ShownNumber number = ReadShownNumber(QString::fromLatin1(row.uid), row.shown);
        EXPECT_EQ(number.Value, row.value) << row.what;
        EXPECT_EQ(number.Steps, row.steps) << row.what;
        EXPECT_EQ(!number.Why.isEmpty(), row.why) << row.what;
        if (row.why) {
            // The reason quotes the text that could not be read.
            EXPECT_TRUE(number.Why.contains(row.shown)) << row.what;
        }
    }
}

TEST_F(TrendDecisions, GapsAndBreaksSplitTheLine) {
    Recording recording;
    const QString pv = QStringLiteral("IR_PV");
    // The readings are a second apart, with a gap at 2000 and a break added at 4500. The gap ends
    // the first line after 1000, the break ends the second after 4000, and 6000 is left alone.
    for (const auto& [time, text] :
         std::vector<std::pair<qint64, QString>>{{0, QStringLiteral("1.0")},
                                                 {1000, QStringLiteral("2.0")},
                                                 {2000, QString()},
                                                 {3000, QStringLiteral("3.0")},
                                                 {4000, QStringLiteral("4.0")}}) {
        recording.Add(time, pv, QStringLiteral("PV"), text);
    }
    recording.Break(4500);
    recording.Add(6000, pv, QStringLiteral("PV"), QStringLiteral("5.0"));
    const std::vector<QList<QPointF>> lines =
        Polylines(recording.AllSeries().front(), 0, 6000, 100);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], (QList<QPointF>{{0, 1}, {1000, 2}}));
    EXPECT_EQ(lines[1], (QList<QPointF>{{3000, 3}, {4000, 4}}));
    EXPECT_EQ(lines[2], (QList<QPointF>{{6000, 5}}));
    // The cursor finds the gap as a reading without a number.
    EXPECT_FALSE(ReadingAt(recording.AllSeries().front(), 2500)->Value);
    EXPECT_EQ(ReadingAt(recording.AllSeries().front(), 3999)->Text, QStringLiteral("3.0"));
    EXPECT_EQ(ReadingAt(recording.AllSeries().front(), -1), nullptr);
}

TEST_F(TrendDecisions, OptionsAreDrawnAsStepsHeldToTheLastReading) {
    const QStringList options =
        CRegistersLogicController::GetEnumerationTexts(QStringLiteral("HR_INTY"));
    Recording recording;
    // Options 0, 0, 2, 2 are added at 0 to 3000 ms. The value is held up to 2000 and jumps there,
    // so 2000 appears twice and the repeated reading at 1000 adds no point.
    const int picks[] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) {
        recording.Add(i * 1000, QStringLiteral("HR_INTY"), QStringLiteral("Input"),
                      CTranslationController::TranslateText(options.at(picks[i])));
    }
    const std::vector<QList<QPointF>> lines =
        Polylines(recording.AllSeries().front(), 0, 3000, 100);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], (QList<QPointF>{{0, 0}, {2000, 0}, {2000, 2}, {3000, 2}}));
}

TEST_F(TrendDecisions, AWindowTakesItsReadingsAndOneEachSideThinnedToItsWidth) {
    Recording recording;
    // An hour at one reading a second, a sawtooth between 0 and 9.
    for (qint64 second = 0; second < 3600; ++second) {
        recording.Add(second * 1000, QStringLiteral("IR_PV"), QStringLiteral("PV"),
                      QString::number(second % 10));
    }
    const Series& series = recording.AllSeries().front();
    // Traced: the readings from 61 to 120 s lie within 60.5 to 120 s, giving 60 points, and one
    // more on each side, at 60 s and 121 s, makes 62.
    const std::vector<QList<QPointF>> minute = Polylines(series, 60'500, 120'000, 1000);
    ASSERT_EQ(minute.size(), 1U);
    EXPECT_EQ(minute[0].size(), 62);
    EXPECT_EQ(minute[0].back().x(), 121'000);
    EXPECT_EQ(minute[0].front().x(), 60'000);
    const std::vector<QList<QPointF>> hour = Polylines(series, 0, 3'600'000, 100);
    ASSERT_EQ(hour.size(), 1U);
    // 3600 readings over a width of 100 must come down to at most two points per unit of width.
    EXPECT_LE(hour[0].size(), 200);
    // Thinning keeps the extremes.
    const auto [low, high] = std::minmax_element(
        hour[0].cbegin(), hour[0].cend(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    EXPECT_EQ(low->y(), 0);
    EXPECT_EQ(high->y(), 9);
    EXPECT_TRUE(std::is_sorted(hour[0].cbegin(), hour[0].cend(),
                               [](QPointF a, QPointF b) { return a.x() < b.x(); }));
}

TEST_F(TrendDecisions, TrimmingForgetsOldReadingsAndEmptySeries) {
    Recording recording;
    recording.Add(0, QStringLiteral("IR_CJT"), QStringLiteral("CJT"), QStringLiteral("25.3"));
    recording.Add(0, QStringLiteral("IR_PV"), QStringLiteral("PV"), QStringLiteral("1.0"));
    recording.Add(5000, QStringLiteral("IR_PV"), QStringLiteral("PV"), QStringLiteral("2.0"));
    // IR_CJT had only its reading at 0, so its whole series goes, and IR_PV keeps only its reading
    // at 5000.
    recording.TrimBefore(1000);
    ASSERT_EQ(recording.AllSeries().size(), 1U);
    EXPECT_EQ(recording.AllSeries().front().UniqueIdentifier, QStringLiteral("IR_PV"));
    EXPECT_EQ(recording.AllSeries().front().Readings.size(), 1U);
}

TEST_F(TrendDecisions, CsvHasATimeColumnAndOneColumnPerSeries) {
    Recording recording;
    // QDateTime built from a date and a time is local, so the time column shows local time with
    // milliseconds.
    const qint64 t0 = QDateTime(QDate(2026, 5, 4), QTime(10, 0)).toMSecsSinceEpoch();
    recording.Add(t0, QStringLiteral("IR_PV"), QStringLiteral("Process, PV"),
                  QStringLiteral("1.5"));
    recording.Add(t0, QStringLiteral("IR_ALST"), QStringLiteral("ALST"), QStringLiteral("0001"));
    recording.Add(t0 + 1000, QStringLiteral("IR_PV"), QStringLiteral("Process, PV"), QString());
    const QStringList lines = CsvLines(recording, QStringLiteral("Time"));
    ASSERT_EQ(lines.size(), 3);
    // Series become columns in the order they were first added, and the name that holds a comma is
    // quoted.
    EXPECT_EQ(lines[0], QStringLiteral("Time,\"Process, PV\",ALST"));
    // IR_ALST's 0001 is a bit pattern with no number, so its cell is empty.
    EXPECT_EQ(lines[1], QStringLiteral("2026-05-04T10:00:00.000,1.5,"));
    // One second later, the PV gap and the missing ALST reading both leave empty cells.
    EXPECT_EQ(lines[2], QStringLiteral("2026-05-04T10:00:01.000,,"));
}

} // namespace
