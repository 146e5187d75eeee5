/*
 * Checks the log service through a sink that collects each finished line. Each test runs with
 * logging switched on and the fixture's list as the sink, then writes text or a separator and
 * compares what arrived. A line is a date and time, then " - ", then the text, with a newline
 * added. The separator carries no date. Nothing reaches the sink while logging is off or while no
 * sink is set. Line formatting is also checked directly against fixed locales.
 */
#include "services/CConfigurationController.h"
#include "services/CLogController.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace CLogController;

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        CConfigurationController::SetLogEnabled(true);
        SetLogSink([this](const QString& line) { lines_.append(line); });
    }

    void TearDown() override {
        // The sink captures this, so it must be cleared before the fixture is destroyed.
        // previousLocale_ took the default locale when the fixture was built, before any test
        // changed it.
        SetLogSink({});
        CConfigurationController::SetLogEnabled(true);
        QLocale::setDefault(previousLocale_);
    }

    QStringList lines_;
    QLocale previousLocale_;
};

TEST_F(LogTest, LinesCarryDateAndTimeAndTheTextUnchanged) {
    WriteLog(QStringLiteral("first\nsecond"));
    ASSERT_EQ(lines_.size(), 1);
    EXPECT_TRUE(lines_[0].endsWith(QStringLiteral(" - first\nsecond\n")))
        << lines_[0].toStdString();
    EXPECT_FALSE(lines_[0].startsWith(QStringLiteral(" - ")));
}

TEST_F(LogTest, SeparatorCarriesNoDate) {
    WriteLogSeparator();
    EXPECT_EQ(lines_,
              QStringList{QStringLiteral("\n----------------------------------------------\n")});
    EXPECT_EQ(lines_[0].count(QLatin1Char('-')), 46);
}

TEST_F(LogTest, NothingIsPassedOnWhileLoggingIsOff) {
    CConfigurationController::SetLogEnabled(false);
    WriteLog(QStringLiteral("dropped"));
    WriteLogSeparator();
    CConfigurationController::SetLogEnabled(true);
    WriteLog(QStringLiteral("kept"));
    ASSERT_EQ(lines_.size(), 1);
    EXPECT_TRUE(lines_[0].endsWith(QStringLiteral(" - kept\n")));
}

TEST_F(LogTest, WithoutASinkNothingHappens) {
    SetLogSink({});
    WriteLog(QStringLiteral("nowhere"));
    WriteLogSeparator();
    EXPECT_TRUE(lines_.isEmpty());
}

// The first call clears the sink from inside itself, so the second write finds no sink and only
// one line arrives.
TEST_F(LogTest, SinkMayReplaceItselfWhileItRuns) {
    SetLogSink([this](const QString& line) {
        SetLogSink({});
        lines_.append(line);
    });
    WriteLog(QStringLiteral("once"));
    WriteLog(QStringLiteral("never"));
    EXPECT_EQ(lines_.size(), 1);
}

TEST_F(LogTest, DateAndTimeFollowTheLocaleWithoutTimeZone) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 3, 22));
    const struct {
        QLocale locale;
        const char* line;
    } rows[] = {{QLocale(QLocale::German, QLocale::Germany), "05.03.24 14:03:22 - text\n"},
                {QLocale(QLocale::Portuguese, QLocale::Brazil), "05/03/2024 14:03:22 - text\n"}};
    for (const auto& row : rows) {
        QLocale::setDefault(row.locale);
        EXPECT_EQ(FormatLogLine(when, QStringLiteral("text")), QString::fromUtf8(row.line))
            << row.locale.name().toStdString();
    }
}

} // namespace
