/*
 * Runs ModbusMaster over a MemoryLine whose reply to each written request is computed in memory.
 * The request goes to a SimulatedBus holding the test device, and a per-row Bus function reshapes
 * the device's answer into what the line returns, adding an echo, noise or another slave's frame.
 * Each row checks the result, the last error and, for successful requests, the caller's buffer. A
 * second test checks that MemoryLine refuses the calls a port would refuse.
 */
#include "TestDevice.h"

#include "SimulatedBus.h"

#include "comm/MemoryLine.h"
#include "comm/ModbusFrames.h"
#include "comm/ModbusMaster.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

// The master on a line in memory, served by the simulated device: no pseudo-terminal needed.

namespace {

using LastError = ModbusMaster::LastError;

// Baud-rate index passed to Open, not a rate.
constexpr int kBaud115200 = 7;
constexpr std::uint32_t kTimeoutMs = 20;
constexpr std::uint16_t kValueRegister = 10;
constexpr std::uint16_t kAddressRegister = 20;
constexpr std::int16_t kValue = 1234;

// What the rest of the bus sends back for a request the device answers with `reply`.
using Bus = std::function<QByteArray(const QByteArray& request, const QByteArray& reply)>;

// One row: how the line distorts the reply, the request to make, and the result and last error the
// master must report.
struct MemoryCase {
    const char* Name;
    Bus Line;
    std::uint16_t Function;
    std::uint16_t Address;
    std::int16_t Value; // written, or expected from a read
    ModbusMaster::Result Result;
    LastError Error;
};

TEST(MemoryLineTest, MasterTakesOnlyTheReplyToItsRequest) {
    const Bus clean = [](const QByteArray&, const QByteArray& reply) { return reply; };
    // The request is put ahead of the reply, as a converter that hears its own transmission would
    // return it.
    const Bus echo = [](const QByteArray& request, const QByteArray& reply) {
        return request + reply;
    };
    const Bus noise = [](const QByteArray&, const QByteArray& reply) {
        return QByteArray("\x01\x03\x7f\x55", 4) + reply;
    };
    // The CRC is stripped, the slave byte set to 2 and a fresh CRC added, so the frame is valid
    // but addressed from the wrong slave.
    const Bus otherSlave = [](const QByteArray&, const QByteArray& reply) {
        QByteArray frame = reply.first(reply.size() - 2);
        frame[0] = 2;
        return ModbusFrames::WithCrc(frame);
    };
    // For a write the echo and the reply are the same bytes, so this gives a single copy and the
    // write must not count as confirmed.
    const Bus echoOnly = [](const QByteArray& request, const QByteArray&) { return request; };
    const std::vector<MemoryCase> rows{
        {"read", clean, 3, kValueRegister, kValue, ModbusMaster::kDone, LastError::None},
        {"read behind an echo", echo, 3, kValueRegister, kValue, ModbusMaster::kDone,
         LastError::None},
        {"read behind noise", noise, 3, kValueRegister, kValue, ModbusMaster::kDone,
         LastError::None},
        {"read answered by another slave", otherSlave, 3, kValueRegister, 0, ModbusMaster::kFailed,
         LastError::NoReply},
        {"read of a register the device lacks", echo, 3, 99, 0, ModbusMaster::kFailed,
         LastError::Exception},
        {"write behind an echo", echo, 6, kValueRegister, 55, ModbusMaster::kDone, LastError::None},
        {"refused write behind an echo", echo, 6, kAddressRegister, 0, ModbusMaster::kFailed,
         LastError::Exception},
        {"write only echoed", echoOnly, 6, kValueRegister, 55, ModbusMaster::kFailed,
         LastError::NoReply},
    };
    // A fresh bus per row keeps a write in one row from changing the register another row reads.
    for (const MemoryCase& row : rows) {
        auto bus = std::make_shared<SimulatedBus>(
            MakeTestDevice(), QHash<QString, std::uint16_t>{{QStringLiteral("HR_VALUE"), kValue}},
            1, 1);
        // The master gets a factory for its line; every write feeds the bytes to the bus, and a
        // request the device leaves unanswered becomes an empty reply before the row's distortion.
        ModbusMaster master([bus, line = row.Line] {
            return std::make_unique<MemoryLine>([bus, line](const QByteArray& sent) {
                return line(sent, bus->Answer(sent).value_or(QByteArray()));
            });
        });
        ASSERT_EQ(master.Open(QStringLiteral("memory"), kBaud115200, kTimeoutMs, 0, 2, 3),
                  ModbusMaster::kOpened)
            << row.Name;
        // Writes carry their value in the buffer; reads start from zero so a value can only come
        // from the reply.
        std::array<std::int16_t, 1> buffer{
            ModbusFrames::IsSingleWrite(row.Function) ? row.Value : std::int16_t{0}};
        EXPECT_EQ(master.Request(1, row.Function, buffer, 1, row.Address), row.Result) << row.Name;
        EXPECT_EQ(master.GetLastError(), row.Error) << row.Name;
        if (row.Result == ModbusMaster::kDone) {
            // For a write this checks that the buffer was left holding the written value.
            EXPECT_EQ(buffer[0], row.Value) << row.Name;
        }
        EXPECT_EQ(master.Close(), ModbusMaster::kDone) << row.Name;
    }
}

TEST(MemoryLineTest, RefusesWhatAPortRefuses) {
    MemoryLine line([](const QByteArray&) { return QByteArray(); });
    // Before Open, both writing and reading fail.
    EXPECT_FALSE(line.Write("x")) << "not open";
    EXPECT_FALSE(line.ReadSome(0).has_value()) << "not open";
    EXPECT_FALSE(line.Open(QString()));
    ASSERT_TRUE(line.Open(QStringLiteral("memory")));
    // Data-bits index 4 is refused; index 3 is the one Open receives in the first test.
    EXPECT_FALSE(line.Configure(7, 4, 2, 0)) << "nine data bits";
    EXPECT_TRUE(line.Configure(7, 3, 2, 0));
    EXPECT_FALSE(line.SetRts(true));
    // Nothing is queued, so a read yields an empty array rather than no value.
    EXPECT_EQ(line.ReadSome(1), QByteArray()) << "silence";
    EXPECT_TRUE(line.Close());
    EXPECT_FALSE(line.Close());
}

} // namespace
