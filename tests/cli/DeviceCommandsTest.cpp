/*
 * Runs the tool's device commands against a simulated serial device that serves the sample
 * description at address 17. SetUp starts a fresh simulator for every test with IR_PV preset, so
 * writes made in one test never reach another. Cli launches the tool on the simulator's port at a
 * chosen address. The tests check exit codes, standard output and the error stream, including the
 * per-frame trace that --trace adds.
 */
#include "CliRun.h"
#include "DeviceSimulator.h"

#include "descriptions/CDeviceDescriptionController.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// pandrel-cli recognise, read and write against the simulator serving a sample description.

namespace {

const QString kDescription = QStringLiteral("descriptors/nx48-indicator.zdd");
constexpr int kAddress = 17;

class CliDeviceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // IR_PV is preset to 0xFFF6 so the read shows sign extension: 65526 taken as a signed
        // 16-bit value is -10.
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(CDeviceDescriptionController::ReadDeviceDescription(kDescription),
                         {{QStringLiteral("IR_PV"), 0xFFF6}}, kAddress, 1),
            LineFaults{});
        simulator_->Start();
    }

    // The address defaults to the simulator's, and rows that test refused or silent addresses pass
    // their own.
    CliRun Cli(const QString& command, const QStringList& arguments, int address = kAddress) const {
        return RunDeviceCommand(command, simulator_->PortPath(), address, arguments);
    }

    std::unique_ptr<DeviceSimulator> simulator_;
};

TEST_F(CliDeviceCommandsTest, RecogniseReadAndWrite) {
    // recognise is given no description. It searches, then prints JSON holding a status and the
    // device it found.
    CliRun run = Cli(QStringLiteral("recognise"), {});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.Output.toUtf8()).object();
    EXPECT_EQ(json[QStringLiteral("status")].toInt(), 81);
    const QJsonObject device = json[QStringLiteral("device")].toObject();
    EXPECT_EQ(device[QStringLiteral("productName")].toString(), QStringLiteral("NX48"));
    EXPECT_EQ(device[QStringLiteral("identification")][QStringLiteral("deviceIdentifier")].toInt(),
              0x0301);
    EXPECT_EQ(device[QStringLiteral("identification")][QStringLiteral("version")].toInt(), 3);

    const QStringList description{QStringLiteral("--description"), kDescription};
    // A successful write prints nothing on standard output. Only the exit code tells it succeeded.
    run = Cli(QStringLiteral("write"), description + QStringList{QStringLiteral("HR_SPA1=2300"),
                                                                 QStringLiteral("HR_DPPO=1")});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Output, QString());

    run = Cli(QStringLiteral("read"),
              description + QStringList{QStringLiteral("HR_DPPO"), QStringLiteral("IR_PV"),
                                        QStringLiteral("IR_SERN"), QStringLiteral("HR_SPA1")});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Output, QStringLiteral("HR_DPPO=1\nIR_PV=-10\nIR_SERN=\nHR_SPA1=2300\n"))
        << "in list order; a virtual register is not read";
}

TEST_F(CliDeviceCommandsTest, FailuresGiveTheirExitStatus) {
    const QStringList description{QStringLiteral("--description"), kDescription};
    struct Row {
        const char* Name;
        QString Command;
        QStringList Arguments;
        int ExitCode;
        int Address = kAddress;
    };
    // Exit codes as the rows give them: 5 for a value out of range, 1 for bad arguments or no
    // descriptions, 2 for an address refused before the port opens, and 4 when nothing answers.
    const std::vector<Row> rows{
        {"a value that does not fit", QStringLiteral("write"),
         description + QStringList{QStringLiteral("HR_SPA1=70000")}, 5},
        {"a register the description lacks", QStringLiteral("read"),
         description + QStringList{QStringLiteral("HR_NONE")}, 1},
        {"not UID=RAW", QStringLiteral("write"),
         description + QStringList{QStringLiteral("HR_SPA1")}, 1},
        {"another address", QStringLiteral("read"),
         description + QStringList{QStringLiteral("IR_PV")}, 4, 3},
        // Refused before anything is sent, as the program refuses it: a port not opened.
        {"an address out of range", QStringLiteral("read"),
         description + QStringList{QStringLiteral("IR_PV")}, 2, 256},
        {"the broadcast address", QStringLiteral("recognise"), {}, 2, 0},
        {"no device answers the search", QStringLiteral("recognise"), {}, 4, 3},
        {"no descriptions to search with",
         QStringLiteral("recognise"),
         {QStringLiteral("--folder"), QStringLiteral("/no-such-folder")},
         1},
    };
    // Each row starts a separate tool process against the same running simulator.
    for (const Row& row : rows) {
        const CliRun run = Cli(row.Command, row.Arguments, row.Address);
        EXPECT_EQ(run.ExitCode, row.ExitCode) << row.Name << ": " << run.Errors.toStdString();
        // Only failures of read and write are required to start their error output with "error: ".
        if (row.Command != QLatin1String("recognise")) {
            EXPECT_TRUE(run.Errors.startsWith(QStringLiteral("error: "))) << row.Name;
        }
    }
    // Register 201 still holds the simulator's initial 0, which shows the refused 70000 never went
    // out on the line.
    EXPECT_EQ(simulator_->Bus().Devices().front().Registers.at(201), 0)
        << "the value that does not fit was not sent";
}

TEST_F(CliDeviceCommandsTest, TraceShowsEveryFrameWithItsVerdict) {
    const QStringList description{QStringLiteral("--description"), kDescription,
                                  QStringLiteral("--trace")};
    CliRun run = Cli(QStringLiteral("read"), description + QStringList{QStringLiteral("IR_PV")});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QStringList lines = run.Errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With --trace, the error stream carries one line per frame: here the request and then the
    // accepted reply.
    ASSERT_EQ(lines.size(), 2) << run.Errors.toStdString();
    // 0x11 is address 17, and the reply bytes ff f6 are the preset 0xFFF6.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" > 11 03 00 0a 00 01 ")) &&
                lines[0].endsWith(QStringLiteral("sent")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" < 11 03 02 ff f6 ")) &&
                lines[1].contains(QStringLiteral("accepted after ")))
        << lines[1].toStdString();

    // No device sits at address 3, so each of three attempts ends in a time-out and the tool exits
    // with 4.
    run = Cli(QStringLiteral("read"), description + QStringList{QStringLiteral("IR_PV")}, 3);
    EXPECT_EQ(run.ExitCode, 4);
    EXPECT_EQ(run.Errors.count(QStringLiteral("time-out")), 3) << run.Errors.toStdString();
}

} // namespace
