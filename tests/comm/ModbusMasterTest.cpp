#include "ScriptedPeer.h"
#include "TestDevice.h"

#include "DeviceSimulator.h"
#include "LineSpeed.h"

#include "comm/ModbusFrames.h"
#include "comm/ModbusMaster.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <array>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using LastError = ModbusMaster::LastError;

constexpr int kBaud115200 = 7;
constexpr int kNoParity = 2;
constexpr int kOneStopBit = 0;
constexpr int kEightDataBits = 3;
// Replies come at once from the simulator, so a long extra time only costs where nothing comes;
// tests of silence use a short one.
constexpr std::uint32_t kPatientMs = 1000;
constexpr std::uint32_t kImpatientMs = 20;

// One register of the simulated device, as the caller's buffer holds it.
constexpr std::uint16_t kValueRegister = 10;
constexpr std::int16_t kValue = 1234;

class MasterOnSimulator : public ::testing::Test {
protected:
    void Serve(LineFaults faults = {}, int devices = 1) {
        simulator_ = std::make_unique<DeviceSimulator>(
            SimulatedBus(MakeTestDevice(), {{QStringLiteral("HR_VALUE"), kValue}}, 1, devices),
            faults);
        simulator_->Start();
    }

    ModbusMaster::OpenResult Open(std::uint32_t extraReplyTime = kPatientMs,
                                  int baudRateIndex = kBaud115200) {
        return master_.Open(simulator_->PortPath(), baudRateIndex, extraReplyTime, kOneStopBit,
                            kNoParity, kEightDataBits);
    }

    // Reads one register with function 3; the value, or nothing when the request failed.
    std::optional<std::int16_t> ReadOne(std::uint16_t slave, std::uint16_t address) {
        std::array<std::int16_t, 1> value{};
        if (master_.Request(slave, 3, value, 1, address) != ModbusMaster::kDone) {
            return std::nullopt;
        }
        return value[0];
    }

    ModbusMaster::Result WriteOne(std::uint16_t slave, std::uint16_t address, std::int16_t value) {
        std::array<std::int16_t, 1> buffer{value};
        return master_.Request(slave, 6, buffer, 1, address);
    }

    std::unique_ptr<DeviceSimulator> simulator_; // outlives the master, which closes first
    ModbusMaster master_;
};

TEST(ModbusMasterTest, ClosedMasterAndPortsThatCannotBeOpened) {
    ModbusMaster master;
    EXPECT_EQ(master.Close(), ModbusMaster::kFailed) << "never opened";
    std::array<std::int16_t, 1> value{};
    EXPECT_EQ(master.Request(1, 3, value, 1, 0), ModbusMaster::kFailed);
    EXPECT_EQ(master.Open(QStringLiteral("/no-such-folder/ttyNONE"), kBaud115200, 0, kOneStopBit,
                          kNoParity, kEightDataBits),
              ModbusMaster::kOpenFailed);
    EXPECT_FALSE(master.IsOpen());
    EXPECT_EQ(master.Close(), ModbusMaster::kFailed);
}

TEST_F(MasterOnSimulator, RefusedLineSettingsLeaveTheMasterClosed) {
    Serve();
    for (const int dataBitsIndex : {4, -1}) {
        EXPECT_EQ(master_.Open(simulator_->PortPath(), kBaud115200, 0, kOneStopBit, kNoParity,
                               dataBitsIndex),
                  ModbusMaster::kLineStateRejected)
            << "data bits " << dataBitsIndex + 5;
        EXPECT_FALSE(master_.IsOpen());
    }
    ASSERT_EQ(Open(), ModbusMaster::kOpened) << "the port was released";
    EXPECT_EQ(ReadOne(1, kValueRegister), kValue);
    EXPECT_EQ(master_.Close(), ModbusMaster::kDone);
    EXPECT_EQ(master_.Close(), ModbusMaster::kFailed) << "already closed";
}

TEST_F(MasterOnSimulator, ReadsAndWritesWithEveryServedFunction) {
    Serve();
    ASSERT_EQ(Open(), ModbusMaster::kOpened);
    struct Row {
        std::uint16_t Function, Address, Count;
        std::vector<std::int16_t> Buffer; // written for writes, expected for reads
    };
    const std::vector<Row> rows{
        {3, kValueRegister, 1, {kValue}},
        {4, 0, 3, {7, 0x12, 0x21}},
        {6, kValueRegister, 1, {-2}},
        {3, kValueRegister, 1, {-2}},
        {70, 345, 1, {4862}},
        {71, 30, 1, {4862}},
        {71, 345, 1, {-1}},
        {70, 345, 1, {-1}},
    };
    QElapsedTimer clock;
    clock.start();
    for (const Row& row : rows) {
        std::vector<std::int16_t> buffer = row.Buffer;
        if (!ModbusFrames::IsSingleWrite(row.Function)) {
            std::fill(buffer.begin(), buffer.end(), std::int16_t{99});
        }
        EXPECT_EQ(master_.Request(1, row.Function, buffer, row.Count, row.Address),
                  ModbusMaster::kDone)
            << "function " << row.Function << " at " << row.Address;
        EXPECT_EQ(buffer, row.Buffer) << "function " << row.Function << " at " << row.Address;
        EXPECT_EQ(master_.GetLastError(), LastError::None);
    }
    EXPECT_LT(clock.elapsed(), kPatientMs) << "reads end on the interval after the reply";
    EXPECT_EQ(simulator_->FramesReceived(), static_cast<int>(rows.size())) << "no attempt repeated";
    const SimulatedDevice device = simulator_->Bus().Devices().front();
    EXPECT_EQ(device.Registers.at(kValueRegister), 0xFFFE);
    EXPECT_EQ(device.Password, 0xFFFF);
}

TEST_F(MasterOnSimulator, RequestsThatCannotBeMadeSendNothing) {
    Serve();
    ASSERT_EQ(Open(), ModbusMaster::kOpened);
    std::array<std::int16_t, 2> buffer{};
    EXPECT_EQ(master_.Request(1, 16, buffer, 1, kValueRegister), ModbusMaster::kFailed)
        << "unsupported function";
    EXPECT_EQ(master_.GetLastError(), LastError::NoReply);
    EXPECT_EQ(master_.Request(1, 3, buffer, 3, kValueRegister), ModbusMaster::kFailed)
        << "buffer smaller than the count";
    EXPECT_EQ(master_.Request(1, 6, std::span<std::int16_t>(), 1, kValueRegister),
              ModbusMaster::kFailed)
        << "a write without a value";
    std::vector<std::int16_t> huge(40000);
    EXPECT_EQ(master_.Request(1, 4, huge, 40000, 0), ModbusMaster::kFailed)
        << "a reply of 80005 bytes does not fit the receive buffer";
    EXPECT_EQ(ReadOne(1, kValueRegister), kValue);
    EXPECT_EQ(simulator_->FramesReceived(), 1);
}

// A fault of the line or the device and how a read fares with it.
struct FaultCase {
    const char* Name;
    LineFaults Faults = {};
    int Requests = 1; // the same read repeated; all but the last succeed
    std::uint16_t Slave = 1;
    std::uint16_t Address = kValueRegister;
    int BaudRateIndex = kBaud115200;
    std::uint32_t ExtraReplyTime = kPatientMs;
    LastError Error = LastError::None; // after the last read, which succeeds when None
    int Frames = 1;                    // received by the device for all reads
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.Name;
}

std::string FaultName(const ::testing::TestParamInfo<FaultCase>& param) {
    return param.param.Name;
}

class MasterThroughFaults : public MasterOnSimulator,
                            public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MasterThroughFaults, Read) {
    const FaultCase& fault = GetParam();
    Serve(fault.Faults);
    ASSERT_EQ(Open(fault.ExtraReplyTime, fault.BaudRateIndex), ModbusMaster::kOpened);
    for (int request = 1; request < fault.Requests; ++request) {
        EXPECT_EQ(ReadOne(fault.Slave, fault.Address), kValue) << "read " << request;
    }
    const bool succeeds = fault.Error == LastError::None;
    EXPECT_EQ(ReadOne(fault.Slave, fault.Address), succeeds ? std::optional(kValue) : std::nullopt);
    EXPECT_EQ(master_.GetLastError(), fault.Error);
    EXPECT_TRUE(simulator_->WaitForFrames(fault.Frames, 5s));
    EXPECT_EQ(simulator_->FramesReceived(), fault.Frames);
    EXPECT_EQ(master_.Close(), ModbusMaster::kDone);
}

INSTANTIATE_TEST_SUITE_P(
    Recovered, MasterThroughFaults,
    ::testing::Values(
        FaultCase{.Name = "Echo", .Faults = {.Echo = true}},
        FaultCase{.Name = "DroppedReply",
                  .Faults = {.DropEvery = 2},
                  .Requests = 2,
                  .ExtraReplyTime = 100,
                  .Frames = 3},
        FaultCase{
            .Name = "CorruptedReply", .Faults = {.CorruptEvery = 2}, .Requests = 2, .Frames = 3},
        FaultCase{.Name = "SlowDevice", .Faults = {.DelayMs = 30}},
        // The echo and the reply are two events: silence after the echo ends nothing.
        FaultCase{.Name = "EchoThenSlowDevice", .Faults = {.Echo = true, .DelayMs = 30}},
        FaultCase{.Name = "EchoThenSlowDeviceAt9600",
                  .Faults = {.Echo = true, .DelayMs = 100, .WireTiming = true},
                  .BaudRateIndex = 3},
        FaultCase{.Name = "WireTimingAt19200", .Faults = {.WireTiming = true}, .BaudRateIndex = 4},
        // A custom rate; paced at it, bytes would come closer than the scheduler can keep.
        FaultCase{.Name = "At256000", .BaudRateIndex = 8}),
    FaultName);

INSTANTIATE_TEST_SUITE_P(
    TriedThreeTimes, MasterThroughFaults,
    ::testing::Values(FaultCase{.Name = "ExceptionReply",
                                .Address = 99,
                                .Error = LastError::Exception,
                                .Frames = 3},
                      // The echo's tail and the five exception bytes would make up a reply of the
                      // expected length for a master that only counted bytes.
                      FaultCase{.Name = "ExceptionReplyWithEcho",
                                .Faults = {.Echo = true},
                                .Address = 99,
                                .Error = LastError::Exception,
                                .Frames = 3},
                      FaultCase{.Name = "CorruptedReplies",
                                .Faults = {.CorruptEvery = 1},
                                .Error = LastError::CrcMismatch,
                                .Frames = 3},
                      FaultCase{.Name = "OtherSlave",
                                .Slave = 2,
                                .ExtraReplyTime = kImpatientMs,
                                .Error = LastError::NoReply,
                                .Frames = 3},
                      FaultCase{.Name = "DroppedReplies",
                                .Faults = {.DropEvery = 1},
                                .ExtraReplyTime = kImpatientMs,
                                .Error = LastError::NoReply,
                                .Frames = 3}),
    FaultName);

// A read of no registers expects five bytes, as long as an exception reply.
TEST_F(MasterOnSimulator, ExceptionReplyOfFullLengthFails) {
    Serve();
    ASSERT_EQ(Open(), ModbusMaster::kOpened);
    for (const std::uint16_t function : {3, 1}) {
        const int framesBefore = simulator_->FramesReceived();
        std::array<std::int16_t, 1> buffer{99};
        EXPECT_EQ(master_.Request(1, function, buffer, 0, kValueRegister), ModbusMaster::kFailed)
            << "function " << function;
        EXPECT_EQ(master_.GetLastError(), LastError::Exception);
        EXPECT_EQ(buffer[0], 99) << "nothing unpacked";
        EXPECT_TRUE(simulator_->WaitForFrames(framesBefore + 3, 5s));
        EXPECT_EQ(simulator_->FramesReceived(), framesBefore + 3) << "tried three times";
    }
}

TEST_F(MasterOnSimulator, SilenceCostsThreeTotalTimeOutsAndTheQuietAfterEach) {
    Serve();
    ASSERT_EQ(Open(kImpatientMs), ModbusMaster::kOpened);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ReadOne(9, kValueRegister));
    // Each attempt waits 2 ms x 15 bytes + 2 ms + the extra reply time, and the line must then
    // stay quiet as long before anything else is sent.
    const qint64 expectedMs = 2 * 3 * (2 * 15 + 2 + kImpatientMs);
    EXPECT_GE(clock.elapsed(), expectedMs);
    EXPECT_LT(clock.elapsed(), expectedMs + 1000);
}

TEST_F(MasterOnSimulator, WireTimingPacesAtTheBaudRateTheMasterSet) {
    Serve({.Echo = true, .WireTiming = true});
    struct Row {
        int BaudRateIndex;
        qint64 MinimumMs; // seven reply bytes of ten bits
    };
    for (const Row row : {Row{0, 7 * 10 * 1000 / 1200}, Row{3, 7 * 10 * 1000 / 9600}}) {
        ASSERT_EQ(Open(kPatientMs, row.BaudRateIndex), ModbusMaster::kOpened);
        QElapsedTimer clock;
        clock.start();
        // With the echo ahead, the read ends on its byte count instead of the long interval.
        EXPECT_EQ(ReadOne(1, kValueRegister), kValue);
        EXPECT_GE(clock.elapsed(), row.MinimumMs) << "baud-rate index " << row.BaudRateIndex;
        EXPECT_EQ(master_.Close(), ModbusMaster::kDone);
    }
}

// Behind a converter that echoes, a write's reply and its echo are the same bytes: only a second
// copy confirms the write. Whether the line echoes is learnt before the first write.
TEST_F(MasterOnSimulator, WritesAreConfirmedByTheDeviceNotByTheEcho) {
    constexpr std::uint16_t kAddressRegister = 20;
    struct Row {
        const char* Name;
        bool Echo;
        std::uint16_t Slave;
        std::uint16_t Address;
        std::int16_t Value;
        ModbusMaster::Result Result;
        LastError Error;
    };
    const std::vector<Row> rows{
        {"written", false, 1, kValueRegister, 55, ModbusMaster::kDone, LastError::None},
        {"written behind an echo", true, 1, kValueRegister, 55, ModbusMaster::kDone,
         LastError::None},
        {"refused", false, 1, kAddressRegister, 0, ModbusMaster::kFailed, LastError::Exception},
        {"refused behind an echo", true, 1, kAddressRegister, 0, ModbusMaster::kFailed,
         LastError::Exception},
        {"no such slave behind an echo", true, 9, kValueRegister, 55, ModbusMaster::kFailed,
         LastError::NoReply},
    };
    for (const Row& row : rows) {
        Serve({.Echo = row.Echo});
        ASSERT_EQ(Open(kImpatientMs), ModbusMaster::kOpened);
        EXPECT_EQ(WriteOne(row.Slave, row.Address, row.Value), row.Result) << row.Name;
        EXPECT_EQ(master_.GetLastError(), row.Error) << row.Name;
        EXPECT_EQ(master_.GetLineEcho(),
                  row.Echo ? ModbusMaster::LineEcho::Echoes : ModbusMaster::LineEcho::Silent)
            << row.Name;
        const SimulatedDevice device = simulator_->Bus().Devices().front();
        EXPECT_EQ(device.Registers.at(kValueRegister),
                  row.Result == ModbusMaster::kDone ? row.Value : kValue)
            << row.Name;
        EXPECT_EQ(device.Registers.at(kAddressRegister), 1) << row.Name;
        EXPECT_EQ(master_.Close(), ModbusMaster::kDone);
    }
}

TEST_F(MasterOnSimulator, WritingTheAddressRegisterMovesTheDevice) {
    constexpr std::uint16_t kAddressRegister = 20;
    Serve({}, 2);
    ASSERT_EQ(Open(), ModbusMaster::kOpened);
    EXPECT_EQ(WriteOne(1, kValueRegister, 55), ModbusMaster::kDone);
    EXPECT_EQ(WriteOne(1, kAddressRegister, 7), ModbusMaster::kDone) << "answered from address 1";
    EXPECT_EQ(ReadOne(7, kAddressRegister), 7);
    EXPECT_EQ(ReadOne(7, kValueRegister), 55);
    EXPECT_EQ(ReadOne(1, kValueRegister), kValue) << "a fresh device at the start address";
    EXPECT_EQ(WriteOne(1, kAddressRegister, 0), ModbusMaster::kFailed) << "address 0 is refused";
    EXPECT_EQ(WriteOne(1, kAddressRegister, 8), ModbusMaster::kDone);
    EXPECT_EQ(master_.Close(), ModbusMaster::kDone);

    ASSERT_EQ(Open(kImpatientMs), ModbusMaster::kOpened);
    EXPECT_FALSE(ReadOne(1, kValueRegister)) << "both devices have moved away";
    EXPECT_EQ(ReadOne(8, kAddressRegister), 8);
    EXPECT_EQ(simulator_->Bus().Devices().size(), 2U);
}

// Bytes that reached the line after the last reply was taken, a stray duplicate of it say, would
// be read as the reply to the next request if they were not dropped before it is sent.
TEST(ModbusMasterTest, BytesWaitingOnTheLineAreDroppedBeforeARequest) {
    ScriptedPeer peer([](const QByteArray& request, int) {
        return ScriptedPeer::RegisterReply(request, kValue);
    });
    ModbusMaster master;
    ASSERT_EQ(master.Open(peer.PortPath(), kBaud115200, kImpatientMs, kOneStopBit, kNoParity,
                          kEightDataBits),
              ModbusMaster::kOpened);
    std::array<std::int16_t, 1> value{};
    ASSERT_EQ(master.Request(1, 3, value, 1, kValueRegister), ModbusMaster::kDone);
    peer.Send(ScriptedPeer::RegisterReply(ModbusFrames::BuildRequest(1, 3, 0, 1), 999));
    ASSERT_EQ(master.Request(1, 3, value, 1, 0), ModbusMaster::kDone);
    EXPECT_EQ(value[0], kValue);
}

// Which setting index reaches which line setting: the baud rate and the stop bits, two settings
// a pseudo-terminal takes, read back from the terminal after the controller's master set them.
TEST_F(MasterOnSimulator, LineSettingsReachTheTerminal) {
    Serve();
    struct Row {
        int BaudRateIndex;
        int StopBitsIndex;
        int BaudRate;
        bool TwoStopBits;
    };
    const std::vector<Row> rows{
        {4, 1, 19200, true}, {0, 0, 1200, false}, {8, 3, 256000, true}, {1, 0, 2400, false}};
    const int terminal =
        ::open(simulator_->PortPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    for (const Row& row : rows) {
        ASSERT_EQ(master_.Open(simulator_->PortPath(), row.BaudRateIndex, kPatientMs,
                               row.StopBitsIndex, kNoParity, kEightDataBits),
                  ModbusMaster::kOpened);
        const LineSpeed speed = ReadLineSpeed(terminal);
        termios settings{};
        ASSERT_EQ(::tcgetattr(terminal, &settings), 0);
        EXPECT_EQ(speed.BaudRate, row.BaudRate) << "index " << row.BaudRateIndex;
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, row.TwoStopBits)
            << "index " << row.StopBitsIndex;
        EXPECT_EQ(master_.Close(), ModbusMaster::kDone);
    }
    ::close(terminal);
}

} // namespace
