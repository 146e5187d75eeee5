/*
 * Runs DeviceSimulator with the faults set in LineFaults and checks, from a raw client port, what
 * the bytes of each reply look like and when they arrive. The faults cover the echo of the
 * request, garbage before a reply, late replies, replies from another address, and pacing at the
 * wire speed. RawPort stamps each byte with its read time, so timing can be compared with lower
 * bounds derived from the fault settings. SimulatorOnRawPort starts the simulator before opening
 * its port, and the parameterised test runs one FaultCase per instance. LineNoise is checked on
 * its own over every slave address and several functions.
 */
#include "TestDevice.h"

#include "DeviceSimulator.h"
#include "LineNoise.h"

#include "comm/ModbusFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ModbusFrames::BuildRequest;
using ModbusFrames::HasValidCrc;
using ModbusFrames::WithCrc;

// HR_VALUE in every simulated device here, so a read of register 10 returns the bytes 12 34.
constexpr std::uint16_t kValue = 0x1234;
// Anything that should come does come within this, however loaded the machine.
constexpr auto kPatience = 5s;

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// Whether a frame with a valid CRC starts within the first `prefix` bytes of `bytes`.
bool FrameStartsWithin(QByteArrayView bytes, qsizetype prefix) {
    // A frame needs at least four bytes (address, function and two CRC bytes), so ends begin four
    // past each start; every start inside the prefix is tried against every longer end.
    for (qsizetype start = 0; start < prefix; ++start) {
        for (qsizetype end = start + 4; end <= bytes.size(); ++end) {
            if (HasValidCrc(bytes.sliced(start, end - start))) {
                return true;
            }
        }
    }
    return false;
}

// The client side of the simulator's terminal, as raw bytes, each noted with when it was read.
class RawPort {
public:
    explicit RawPort(const QString& path, speed_t speed)
        : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        termios settings{};
        // On failure the port is left unconfigured; IsOpen reports only whether open succeeded.
        if (fd_ < 0 || ::tcgetattr(fd_, &settings) != 0) {
            return;
        }
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, speed);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;
    ~RawPort() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool IsOpen() const { return fd_ >= 0; }

    // Sends `frame` and returns when it started sending.
    Clock::time_point Send(const QByteArray& frame) {
        // The time is taken before the write, so every duration measured from it starts at the
        // earliest moment the request could leave.
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(::write(fd_, frame.constData(), static_cast<size_t>(frame.size())), frame.size());
        return start;
    }

    // Reads until what arrived since the last Clear ends with `tail` or kPatience has passed;
    // whether it did.
    bool ReadUntilEndsWith(const QByteArray& tail) {
        const Clock::time_point deadline = Clock::now() + kPatience;
        // received_ keeps growing across calls until Clear, so `tail` may span bytes from several
        // reads; each poll waits only for what is left of kPatience.
        while (!received_.endsWith(tail)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd descriptor{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char chunk[256];
            const ssize_t size = ::read(fd_, chunk, sizeof chunk);
            if (size > 0) {
                received_.append(chunk, size);
                // Every byte of one read gets the same time stamp, so readAt_ stays as long as
                // received_ and ReadAt indexes match Received.
                readAt_.insert(readAt_.end(), static_cast<std::size_t>(size), Clock::now());
            }
        }
        return true;
    }

    const QByteArray& Received() const { return received_; }
    // When the byte at `index` of Received() was read.
    Clock::time_point ReadAt(qsizetype index) const {
        return readAt_.at(static_cast<std::size_t>(index));
    }
    void Clear() {
        received_.clear();
        readAt_.clear();
    }

private:
    int fd_ = -1;
    QByteArray received_;
    std::vector<Clock::time_point> readAt_;
};

std::chrono::microseconds Since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::microseconds>(end - start);
}

class SimulatorOnRawPort : public ::testing::Test {
protected:
    // The simulator serves one test device at address 1 with HR_VALUE = kValue; the port is opened
    // after Start, on the path the simulator reports.
    void Serve(LineFaults faults, speed_t speed = B115200) {
        simulator_.emplace(
            SimulatedBus(MakeTestDevice(), {{QStringLiteral("HR_VALUE"), kValue}}, 1, 1), faults);
        simulator_->Start();
        port_.emplace(simulator_->PortPath(), speed);
        ASSERT_TRUE(port_->IsOpen());
    }

    std::optional<DeviceSimulator> simulator_;
    std::optional<RawPort> port_; // closes before the simulator stops
};

// A fault and what every reply to a read of one register looks like with it.
struct FaultCase {
    const char* Name;
    LineFaults Faults;
    int Requests = 2;
    speed_t Speed = B115200;
    // With zero, all time bounds reduce to the turnaround alone.
    std::chrono::microseconds CharacterTime{0}; // at Speed, when the line is paced
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.Name;
}

// The case name becomes the test name suffix, so names must consist of letters and digits.
std::string FaultName(const ::testing::TestParamInfo<FaultCase>& param) {
    return param.param.Name;
}

class SimulatorFaults : public SimulatorOnRawPort,
                        public ::testing::WithParamInterface<FaultCase> {};

// Each request is sent once the reply to the one before has come: what came back is the echo,
// any garbage, then the reply, at the times the fault sets.
TEST_P(SimulatorFaults, ShapeAndTimeEveryReply) {
    const FaultCase& fault = GetParam();
    const LineFaults& faults = fault.Faults;
    Serve(faults, fault.Speed);
    const QByteArray request = BuildRequest(1, 3, 10, 1);
    // With ReplyFrom set, the reply carries that address instead of the device's own.
    const int slave = faults.ReplyFrom > 0 ? faults.ReplyFrom : 1;
    const QByteArray reply = WithCrc(Bytes({slave, 3, 2, 0x12, 0x34}));
    const qsizetype echoLength = faults.Echo ? request.size() : 0;
    // Requests are counted from 1, so every = 2 picks the 2nd, 4th and so on, and 0 picks none.
    const auto nth = [](int every, int index) { return every > 0 && index % every == 0; };
    // Zero when the line is not paced.
    const std::chrono::microseconds requestTime = fault.CharacterTime * request.size();
    for (int index = 1; index <= fault.Requests; ++index) {
        SCOPED_TRACE(testing::Message() << "reply " << index);
        port_->Clear();
        const Clock::time_point sent = port_->Send(request);
        ASSERT_TRUE(port_->ReadUntilEndsWith(reply)) << port_->Received().toHex(' ').toStdString();
        const QByteArray& received = port_->Received();
        ASSERT_GE(received.size(), echoLength + reply.size());
        EXPECT_EQ(received.first(echoLength), request.first(echoLength));
        const qsizetype replyStart = received.size() - reply.size();
        // Whatever lies between the echo and the reply is the noise.
        const QByteArray noise = received.sliced(echoLength, replyStart - echoLength);
        if (nth(faults.NoiseEvery, index)) {
            EXPECT_FALSE(noise.isEmpty());
            // No valid-CRC frame may start inside the noise, not even one that runs on into the
            // reply, so the noise can never be taken for a frame.
            EXPECT_FALSE(FrameStartsWithin(received.sliced(echoLength), noise.size()))
                << noise.toHex(' ').toStdString();
        } else {
            EXPECT_TRUE(noise.isEmpty()) << noise.toHex(' ').toStdString();
        }

        const bool late = nth(faults.LateEvery, index);
        const std::chrono::microseconds turnaround =
            std::chrono::milliseconds(late ? faults.LateMs : faults.TurnaroundMs);
        // Paced, the request ends on the wire a request's time after it started; the reply's
        // first byte is complete a character after the turnaround, its last six characters later.
        const std::chrono::microseconds firstByte = requestTime + turnaround + fault.CharacterTime;
        EXPECT_GE(Since(sent, port_->ReadAt(replyStart)), firstByte);
        EXPECT_GE(Since(sent, port_->ReadAt(received.size() - 1)),
                  firstByte + fault.CharacterTime * (reply.size() - 1));
        // A reply not picked as late must arrive before LateMs, so a simulator that delayed every
        // reply would fail.
        if (faults.LateEvery > 0 && !late) {
            EXPECT_LT(Since(sent, port_->ReadAt(replyStart)),
                      std::chrono::milliseconds(faults.LateMs))
                << "only every Nth reply is late";
        }
        if (echoLength > 0) {
            // The last echo byte arrives at least a request's time after sending, and before the
            // turnaround has passed.
            EXPECT_GE(Since(sent, port_->ReadAt(echoLength - 1)), requestTime)
                << "the echo comes as the request goes out";
            if (turnaround.count() > 0) {
                EXPECT_LT(Since(sent, port_->ReadAt(echoLength - 1)), requestTime + turnaround)
                    << "the echo comes before the turnaround";
            }
        }
    }
    // The simulator counted each request exactly once.
    EXPECT_EQ(simulator_->FramesReceived(), fault.Requests);
}

// In EverySecondReplyLate, replies 2 and 4 come 500 ms late; for WireTimingAt1200 the client port
// is set to Speed as well.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatorFaults,
    ::testing::Values(
        FaultCase{.Name = "TurnaroundAfterAnImmediateEcho",
                  .Faults = {.Echo = true, .TurnaroundMs = 300}},
        FaultCase{.Name = "EverySecondReplyLate",
                  .Faults = {.Echo = true, .LateEvery = 2, .LateMs = 500},
                  .Requests = 4},
        // Eight replies go through the whole cycle of garbage.
        FaultCase{.Name = "NoiseAheadOfEverySecondReply",
                  .Faults = {.Echo = true, .NoiseEvery = 2},
                  .Requests = 8},
        FaultCase{.Name = "ReplyFromAnotherSlave", .Faults = {.ReplyFrom = 247}, .Requests = 1},
        FaultCase{.Name = "WireTimingAt1200",
                  .Faults = {.Echo = true, .WireTiming = true, .TurnaroundMs = 200},
                  .Speed = B1200,
                  .CharacterTime = std::chrono::microseconds(10 * 1000000 / 1200)}),
    FaultName);

// A busy device reads nothing; the converter still echoes what the master sends meanwhile.
TEST_F(SimulatorOnRawPort, RequestsQueueWhileALateReplyWaits) {
    // LateEvery 2 makes the second read late by 600 ms, while the first read, index 1, is on time.
    constexpr int kLateMs = 600;
    constexpr std::chrono::milliseconds kLate(kLateMs);
    Serve({.Echo = true, .LateEvery = 2, .LateMs = kLateMs});
    const QByteArray read = BuildRequest(1, 3, 10, 1);
    const QByteArray readReply = WithCrc(Bytes({1, 3, 2, 0x12, 0x34}));
    const QByteArray identify = BuildRequest(1, 4, 0, 3);
    const QByteArray identifyReply = WithCrc(Bytes({1, 4, 6, 0, 7, 0, 0x12, 0, 0x21}));

    port_->Send(read);
    ASSERT_TRUE(port_->ReadUntilEndsWith(read + readReply)) << "the first reply is on time";
    port_->Clear();
    const Clock::time_point lateSent = port_->Send(read);
    ASSERT_TRUE(port_->ReadUntilEndsWith(read));
    // Sent while the late reply waits: its echo comes at once, but the simulator has not yet taken
    // the request.
    port_->Send(identify);
    ASSERT_TRUE(port_->ReadUntilEndsWith(read + identify));
    const int handled = simulator_->FramesReceived();
    // The count is checked only while less than kLate has passed since the late request, when the
    // identify request cannot yet have been handled.
    if (Since(lateSent, Clock::now()) < kLate) {
        EXPECT_EQ(handled, 2) << "the queued request waits for the late reply";
    }
    ASSERT_TRUE(port_->ReadUntilEndsWith(read + identify + readReply + identifyReply))
        << port_->Received().toHex(' ').toStdString();
    // After the two eight-byte echoes, byte 2 × 8 of Received is the first byte of the late reply.
    EXPECT_GE(Since(lateSent, port_->ReadAt(2 * read.size())), kLate);
    // The queued request was handled after the late reply, for three in all.
    EXPECT_EQ(simulator_->FramesReceived(), 3);
}

// For every slave address and five functions, a normal reply (an echo for the writes 6 and 71) and
// an exception reply are each tried with four occurrences: 247 × 5 × 2 × 4 = 9880 cases.
TEST(LineNoiseTest, StartsLikeAFrameButNeverIsOne) {
    int likeAFrame = 0;
    int tries = 0;
    for (int slave = 1; slave <= 247; ++slave) {
        for (const int function : {3, 4, 6, 70, 71}) {
            const QByteArray request = BuildRequest(slave, function, 10, 1);
            // A value that differs per slave and function: slave 1 with function 3 gives 260, the
            // bytes 01 04.
            const int value = slave * 257 + function;
            const QByteArray replies[] = {
                function == 6 || function == 71
                    ? request
                    : WithCrc(Bytes({slave, function, 2, value >> 8, value & 0xFF})),
                WithCrc(Bytes({slave, function | 0x80, 2})),
            };
            for (const QByteArray& reply : replies) {
                for (int occurrence = 0; occurrence < 4; ++occurrence) {
                    const QByteArray noise = LineNoise(request, reply, occurrence);
                    ASSERT_FALSE(noise.isEmpty()) << slave << " " << function;
                    // Noise is at most four bytes long and never starts a valid frame, not even
                    // one that runs into the reply.
                    ASSERT_LE(noise.size(), 4);
                    ASSERT_FALSE(FrameStartsWithin(noise + reply, noise.size()))
                        << (noise + reply).toHex(' ').toStdString();
                    EXPECT_EQ(noise, LineNoise(request, reply, occurrence)) << "deterministic";
                    // Counts the noise that starts with the request's address and function; this
                    // must happen in some cases but not in all.
                    likeAFrame += noise.startsWith(request.first(2)) ? 1 : 0;
                    ++tries;
                }
            }
        }
    }
    EXPECT_GT(likeAFrame, 0);
    EXPECT_LT(likeAFrame, tries);
}

} // namespace
