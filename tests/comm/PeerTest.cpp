/*
 * Runs our ModbusMaster against a pymodbus slave, and mbpoll against our DeviceSimulator, with
 * each peer in its own process. For the master test, socat joins two pseudo-terminals that are
 * linked inside a temporary folder. The test waits for socat's start message before it starts the
 * slave on one end, then waits for the slave's "ready" before it opens the other end, because
 * neither link is usable earlier. PeerProcess owns a peer that keeps running and stops it when it
 * goes out of scope, while RunToEnd runs one-shot programs such as mbpoll or the pymodbus import
 * check. The mbpoll fixture serves a simulated device at slave 17 and judges each run by its
 * output text.
 */
#include "TestDevice.h"

#include "DeviceSimulator.h"

#include "comm/ModbusMaster.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

// Our master and our simulator against Modbus implementations that no one here wrote: a
// pymodbus slave on one end of a socat pseudo-terminal pair, and mbpoll as a master. The tests
// skip only when a peer is not installed.

namespace {

// Open takes these codes, not the baud rate or bit counts themselves; each name gives the setting
// its code selects.
constexpr int kBaud115200 = 7;
constexpr int kOneStopBit = 0;
constexpr int kNoParity = 2;
constexpr int kEightDataBits = 3;
// The peers answer from an interpreter or another process; give them time.
constexpr std::uint32_t kPeerReplyMs = 1000;
// Bounds each wait for new output in WaitFor, and a whole run in RunToEnd.
constexpr int kStartMs = 20000;

// The Debian interpreter, whatever python3 comes first on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");

// A peer program that runs until the test ends.
class PeerProcess {
public:
    PeerProcess(const QString& program, const QStringList& arguments) {
        process_.start(program, arguments);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    // terminate asks the peer to stop; kill follows only if it is still running after three
    // seconds, so a hung peer cannot keep the test binary waiting.
    ~PeerProcess() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    // Waits until the program has written `marker` on the channel; false when it ended or took
    // too long first. Everything it wrote so far is kept for messages.
    bool WaitFor(QProcess::ProcessChannel channel, const QByteArray& marker) {
        // readAll below reads only the current read channel, so the caller picks the stream on
        // which the marker is expected.
        process_.setReadChannel(channel);
        while (!output_.contains(marker)) {
            // A timeout or the process ending stops the wait; standard error is added so that a
            // failed start shows its message even while standard output was being watched.
            if (!process_.waitForReadyRead(kStartMs)) {
                output_ += process_.readAllStandardError();
                return false;
            }
            output_ += process_.readAll();
        }
        return true;
    }

    std::string Output() const { return output_.toStdString(); }

private:
    QProcess process_;
    QByteArray output_;
};

// Runs `program` to its end; its exit status and everything it wrote.
struct Finished {
    int ExitCode = -1;
    QString Output;
};

// Merged channels put standard error into the same readAll, so Output carries error messages too.
// A program that outlives kStartMs is killed and returned with the default -1 and no output, and a
// crash also gives -1, because exitCode has no meaning then.
Finished RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kStartMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// True only when the interpreter exists and importing pymodbus exits with 0; a missing module
// makes python exit with a non-zero code.
bool HasPymodbus() {
    return QFileInfo::exists(kPython) &&
           RunToEnd(kPython, {QStringLiteral("-c"), QStringLiteral("import pymodbus")}).ExitCode ==
               0;
}

TEST(PeerTest, OurMasterAgainstPymodbus) {
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        GTEST_SKIP() << "socat is not installed";
    }
    if (!HasPymodbus()) {
        GTEST_SKIP() << "pymodbus is not installed for " << kPython.toStdString();
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ours = folder.filePath(QStringLiteral("master"));
    const QString theirs = folder.filePath(QStringLiteral("slave"));
    const auto end = [](const QString& link) {
        return QStringLiteral("pty,raw,echo=0,link=") + link;
    };
    // With -d -d, socat reports its progress on standard error, where the start message is
    // awaited; each pty end gets a symlink in the temporary folder, so both sides have fixed
    // paths.
    PeerProcess line(socat, {QStringLiteral("-d"), QStringLiteral("-d"), end(ours), end(theirs)});
    ASSERT_TRUE(line.WaitFor(QProcess::StandardError, "starting data transfer loop"))
        << line.Output();

    constexpr std::uint16_t kSlave = 17;
    // The five numbers after the slave address are the register contents that the reads below
    // expect at addresses 0 to 4; as signed 16-bit values, 65535 comes back as -1 and 40000 as
    // 40000 - 65536 = -25536.
    PeerProcess slave(
        kPython, {QStringLiteral(PANDREL_SOURCE_DIR "/tests/comm/peers/pymodbus_slave.py"), theirs,
                  QString::number(kSlave), QStringLiteral("100"), QStringLiteral("101"),
                  QStringLiteral("102"), QStringLiteral("65535"), QStringLiteral("40000")});
    ASSERT_TRUE(slave.WaitFor(QProcess::StandardOutput, "ready")) << slave.Output();

    ModbusMaster master;
    ASSERT_EQ(master.Open(ours, kBaud115200, kPeerReplyMs, kOneStopBit, kNoParity, kEightDataBits),
              ModbusMaster::kOpened);
    struct Row {
        std::uint16_t Address, Count;
        std::vector<std::int16_t> Values;
    };
    const std::vector<Row> reads{
        {0, 1, {100}},
        {3, 1, {-1}},
        {4, 1, {-25536}},
        {0, 3, {100, 101, 102}},
    };
    for (const Row& row : reads) {
        std::vector<std::int16_t> values(row.Count);
        EXPECT_EQ(master.Request(kSlave, 3, values, row.Count, row.Address), ModbusMaster::kDone)
            << "read at " << row.Address;
        EXPECT_EQ(values, row.Values) << "read at " << row.Address;
    }
    // Each value goes to register 2 with function 6 and is read back with function 3; the buffer
    // is zeroed in between, so a read that left it untouched cannot pass, and -2 checks the sign
    // survives.
    for (const std::int16_t written : {std::int16_t{4321}, std::int16_t{-2}}) {
        std::array<std::int16_t, 1> value{written};
        EXPECT_EQ(master.Request(kSlave, 6, value, 1, 2), ModbusMaster::kDone) << written;
        value = {0};
        EXPECT_EQ(master.Request(kSlave, 3, value, 1, 2), ModbusMaster::kDone) << written;
        EXPECT_EQ(value[0], written) << "read back";
    }
    std::array<std::int16_t, 1> value{};
    // Address 50 lies beyond the five registers given, so the slave answers with an exception and
    // the master reports kFailed; the next request must still succeed, which shows the failure
    // left the line usable.
    EXPECT_EQ(master.Request(kSlave, 3, value, 1, 50), ModbusMaster::kFailed)
        << "an exception reply for a register the slave lacks";
    EXPECT_EQ(master.Request(kSlave, 3, value, 1, 1), ModbusMaster::kDone) << "and on after it";
    // Register 1 still holds 101, because the writes touched register 2 only.
    EXPECT_EQ(value[0], 101);
    EXPECT_EQ(master.Close(), ModbusMaster::kDone);
}

// A GTEST_SKIP in SetUp skips the test body as well. The simulator serves one test device at slave
// 17 with HR_VALUE 1234, which the reads find in register 10.
class MbpollTest : public ::testing::Test {
protected:
    void SetUp() override {
        mbpoll_ = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
        if (mbpoll_.isEmpty()) {
            GTEST_SKIP() << "mbpoll is not installed";
        }
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(MakeTestDevice(), {{QStringLiteral("HR_VALUE"), 1234}}, kSlave, 1),
            LineFaults{});
        simulator_->Start();
    }

    // mbpoll at 115200 8N1 with PDU addressing, one poll; `options` then the port, then `tail`.
    Finished Mbpoll(const QStringList& options, const QStringList& tail = {}) {
        // -0 makes register numbers start at 0 as on the wire, so -r 10 means address 10; -1 stops
        // after a single poll, so mbpoll ends on its own.
        const QStringList common{QStringLiteral("-m"), QStringLiteral("rtu"),
                                 QStringLiteral("-b"), QStringLiteral("115200"),
                                 QStringLiteral("-P"), QStringLiteral("none"),
                                 QStringLiteral("-0"), QStringLiteral("-1")};
        // Values to write follow the port, which is why `tail` comes last.
        return RunToEnd(mbpoll_, common + options + QStringList{simulator_->PortPath()} + tail);
    }

    static constexpr int kSlave = 17;
    QString mbpoll_;
    std::unique_ptr<DeviceSimulator> simulator_;
};

TEST_F(MbpollTest, ReadsAndWritesOurSimulator) {
    const QStringList slave{QStringLiteral("-a"), QString::number(kSlave)};
    Finished run = Mbpoll(slave + QStringList{QStringLiteral("-t"), QStringLiteral("4"),
                                              QStringLiteral("-r"), QStringLiteral("10")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    // mbpoll prints each register as [address]: then a tab and the value, and this text is what
    // gets matched.
    EXPECT_TRUE(run.Output.contains(QStringLiteral("[10]: \t1234"))) << run.Output.toStdString();

    // The identification registers with function 4, the versions crossed.
    run =
        Mbpoll(slave + QStringList{QStringLiteral("-t"), QStringLiteral("3"), QStringLiteral("-r"),
                                   QStringLiteral("0"), QStringLiteral("-c"), QStringLiteral("3")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    // The register values 0x07, 0x12 and 0x21 print in decimal as 7, 18 and 33.
    for (const char* line : {"[0]: \t7", "[1]: \t18", "[2]: \t33"}) {
        EXPECT_TRUE(run.Output.contains(QLatin1String(line))) << line << run.Output.toStdString();
    }

    // A value after the port makes mbpoll write it instead of reading; the write is then checked
    // both in the simulator's own register map and by a second mbpoll read.
    run = Mbpoll(slave + QStringList{QStringLiteral("-t"), QStringLiteral("4"),
                                     QStringLiteral("-r"), QStringLiteral("10")},
                 {QStringLiteral("4321")});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_EQ(simulator_->Bus().Devices().front().Registers.at(10), 4321);
    run = Mbpoll(slave + QStringList{QStringLiteral("-t"), QStringLiteral("4"),
                                     QStringLiteral("-r"), QStringLiteral("10")});
    EXPECT_TRUE(run.Output.contains(QStringLiteral("[10]: \t4321"))) << run.Output.toStdString();
}

TEST_F(MbpollTest, SeesExceptionsAndSilence) {
    // Register 99 does not exist on the test device, so the simulator answers with exception code
    // 2, which mbpoll reports as an illegal data address with a non-zero exit.
    Finished run = Mbpoll({QStringLiteral("-a"), QString::number(kSlave), QStringLiteral("-r"),
                           QStringLiteral("99")});
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.Output.contains(QStringLiteral("Illegal data address")))
        << run.Output.toStdString();

    // Counted before the run, so the check below sees only the frames from the next mbpoll call.
    const int frames = simulator_->FramesReceived();
    // Slave 18 matches no simulated device: the simulator still receives the frame but stays
    // silent, and -o 0.2 limits mbpoll's wait for a reply to 0.2 s.
    run = Mbpoll({QStringLiteral("-a"), QString::number(kSlave + 1), QStringLiteral("-r"),
                  QStringLiteral("10"), QStringLiteral("-o"), QStringLiteral("0.2")});
    EXPECT_NE(run.ExitCode, 0) << "another slave address gets no answer";
    EXPECT_GT(simulator_->FramesReceived(), frames);
}

} // namespace
