/*
 * Starts pandrel-sim as a child process for each test and reads the port it serves from its first
 * output line. SetUp then saves the device's configuration to a file, which every apply series
 * here uses. Cli inserts the port and time-out after the command name, AddressAt reads a device's
 * address register, and ReportLines reads the CSV report written beside the configuration file.
 * The tests run series of apply calls and check the report lines and the addresses the devices end
 * at.
 */
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// pandrel-cli apply --devices against pandrel-sim serving three sample indicators one after
// another at address 1: the series, its report, how a later series continues it, and a report
// that cannot be written.

namespace {

// Long enough for a loaded machine to start the simulator.
constexpr int kStartMilliseconds = 10000;

class ApplySeries : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // The description and values paths are relative, so they depend on the tests' working
        // folder.
        simulator_.start(
            QStringLiteral(PANDREL_SIM_PROGRAM),
            {QStringLiteral("--description"), QStringLiteral("descriptors/nx48-indicator.zdd"),
             QStringLiteral("--values"), QStringLiteral("simulator/nx48-indicator.ini"),
             QStringLiteral("--devices"), QStringLiteral("3")});
        // The simulator's first line is the terminal it serves.
        while (!simulator_.canReadLine() && simulator_.waitForReadyRead(kStartMilliseconds)) {
        }
        port_ = QString::fromUtf8(simulator_.readLine()).trimmed();
        ASSERT_FALSE(port_.isEmpty()) << simulator_.readAllStandardError().toStdString();
        // The report files are named after path_, so both the CSV and the HTML report sit beside
        // this saved file.
        ASSERT_EQ(Cli({QStringLiteral("save"), path_}).ExitCode, 0);
    }

    void TearDown() override {
        simulator_.terminate();
        // Waiting after terminate keeps the simulator from outliving the test that started it.
        simulator_.waitForFinished();
    }

    // pandrel-cli COMMAND --port <the simulator> --timeout 20 ARGUMENTS...
    CliRun Cli(QStringList arguments) const {
        // The command stays at index 0 and the options go right after it, so the callers' own
        // arguments keep their order.
        arguments.insert(1, QStringLiteral("--port"));
        arguments.insert(2, port_);
        arguments.insert(3, QStringLiteral("--timeout"));
        arguments.insert(4, QStringLiteral("20"));
        return RunCli(arguments);
    }

    // The address register of the device answering at `address`, as read there.
    QString AddressAt(int address) const {
        // The output has the form "HR_ADDR=4"; trimming drops its line break.
        return Cli({QStringLiteral("read"), QStringLiteral("--address"), QString::number(address),
                    QStringLiteral("--description"),
                    QStringLiteral("descriptors/nx48-indicator.zdd"), QStringLiteral("HR_ADDR")})
            .Output.trimmed();
    }

    QStringList ReportLines() const {
        QFile csv(path_ + QStringLiteral(".report.csv"));
        // A missing report gives an empty list, which is what the tests expect when no report
        // should exist.
        if (!csv.open(QIODevice::ReadOnly)) {
            return {};
        }
        // SkipEmptyParts drops the piece after the final line break, so the count is the header
        // plus one line per device.
        return QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("nx48.cfg"));
    QProcess simulator_;
    QString port_;
};

TEST_F(ApplySeries, RecordsEachDeviceAndALaterSeriesContinues) {
    const CliRun first =
        Cli({QStringLiteral("apply"), QStringLiteral("--devices"), QStringLiteral("2"),
             QStringLiteral("--new-address"), QStringLiteral("2"), path_});
    ASSERT_EQ(first.ExitCode, 0) << first.Errors.toStdString();
    EXPECT_TRUE(first.Output.isEmpty());
    QStringList lines = ReportLines();
    // One header line plus one line for each of the two devices.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("time,address,product,version,")));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 12) << lines[i].toStdString();
        EXPECT_EQ(fields[1], QString::number(i + 1));
        EXPECT_EQ(fields[2], QStringLiteral("NX48"));
        EXPECT_EQ(fields[7], QStringLiteral("25194821"));
        EXPECT_EQ(fields[10], QStringLiteral("held"));
    }
    const QString html = [this] {
        QFile file(path_ + QStringLiteral(".report.html"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Commissioning report</h1>")));

    // Without --new-address, the next series starts after the report's last address.
    const CliRun again =
        Cli({QStringLiteral("apply"), QStringLiteral("--devices"), QStringLiteral("1"), path_});
    ASSERT_EQ(again.ExitCode, 0) << again.Errors.toStdString();
    // The later series appends one line to the existing report instead of starting a new one.
    EXPECT_EQ(ReportLines().size(), 4);
    // The report's last address was 3, so the next device gets 4. The device moved to 2 earlier
    // still answers there.
    EXPECT_EQ(AddressAt(4), QStringLiteral("HR_ADDR=4"));
    EXPECT_EQ(AddressAt(2), QStringLiteral("HR_ADDR=2"));
}

TEST_F(ApplySeries, RefusesWhatItCannotRecordOrWhereToStart) {
    const CliRun unaddressed =
        Cli({QStringLiteral("apply"), QStringLiteral("--devices"), QStringLiteral("2"), path_});
    // No report exists yet in this fresh folder, so without --new-address there is no address to
    // start from.
    EXPECT_EQ(unaddressed.ExitCode, 1);
    EXPECT_TRUE(unaddressed.Errors.contains(QStringLiteral("--new-address")));

    // The page's name is taken by a folder.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("nx48.cfg.report.html")));
    // This series is reused below: once failing on the unwritable page, once with --no-report.
    const QStringList series{QStringLiteral("apply"), QStringLiteral("--devices"),
                             QStringLiteral("1"), QStringLiteral("--new-address"),
                             QStringLiteral("5")};
    const CliRun unwritable = Cli(series + QStringList{path_});
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_TRUE(unwritable.Errors.startsWith(QStringLiteral("error: The commissioning report ")))
        << unwritable.Errors.toStdString();
    EXPECT_TRUE(unwritable.Errors.contains(QStringLiteral("--no-report")));
    // The failure comes before any device is written, and no CSV is left behind either.
    EXPECT_TRUE(ReportLines().isEmpty());
    EXPECT_EQ(AddressAt(1), QStringLiteral("HR_ADDR=1")) << "no device was written";

    // --no-report skips both reports, so the same series now succeeds and moves the device to 5.
    const CliRun without = Cli(series + QStringList{QStringLiteral("--no-report"), path_});
    EXPECT_EQ(without.ExitCode, 0) << without.Errors.toStdString();
    EXPECT_EQ(AddressAt(5), QStringLiteral("HR_ADDR=5"));
    EXPECT_TRUE(ReportLines().isEmpty());

    // A count of 0, a count of 248 and a word are each refused with status 1.
    for (const char* count : {"0", "248", "two"}) {
        EXPECT_EQ(Cli({QStringLiteral("apply"), QStringLiteral("--devices"),
                       QString::fromLatin1(count), path_})
                      .ExitCode,
                  1)
            << count;
    }
}

} // namespace
