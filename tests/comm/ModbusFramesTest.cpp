#include "comm/ModbusFrames.h"
#include "comm/SerialLine.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using namespace ModbusFrames;

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

TEST(ModbusFramesTest, CrcOfKnownVectors) {
    struct Row {
        QByteArray Bytes;
        std::uint16_t Crc;
    };
    const std::vector<Row> rows{
        {QByteArray(), 0xFFFF},
        {QByteArray("123456789"), 0x4B37}, // the CRC catalogue's check value for Modbus
        {Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x01}), 0x0A84},
        {Bytes({0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}), 0x8776},
        {Bytes({0x01, 0x83, 0x02}), 0xF1C0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Crc16(row.Bytes), row.Crc) << row.Bytes.toHex().constData();
        std::uint16_t running = 0xFFFF;
        for (const char byte : row.Bytes) {
            running = UpdateCrc(running, static_cast<std::uint8_t>(byte));
        }
        EXPECT_EQ(running, row.Crc) << "byte by byte: " << row.Bytes.toHex().constData();
    }
}

TEST(ModbusFramesTest, CrcCheckOfFrames) {
    const QByteArray valid = Bytes({0x01, 0x03, 0x02, 0x12, 0x34, 0xB5, 0x33});
    EXPECT_EQ(WithCrc(valid.first(5)), valid) << "CRC appended low byte first";
    EXPECT_TRUE(HasValidCrc(valid));
    for (qsizetype byte = 0; byte < valid.size(); ++byte) {
        QByteArray flipped = valid;
        flipped[byte] = static_cast<char>(flipped[byte] ^ 0x10);
        EXPECT_FALSE(HasValidCrc(flipped)) << "bit flipped in byte " << byte;
    }
    EXPECT_FALSE(HasValidCrc(Bytes({0xFF}))) << "too short to hold a CRC";
    EXPECT_FALSE(HasValidCrc(QByteArray()));
    EXPECT_TRUE(HasValidCrc(Bytes({0xFF, 0xFF}))) << "the CRC of nothing";
}

TEST(ModbusFramesTest, RequestFrames) {
    struct Row {
        std::uint16_t Slave, Function, Start, Field;
        QByteArray Frame;
    };
    const std::vector<Row> rows{
        {1, 3, 0, 1, Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A})},
        {1, 70, 345, 1, Bytes({0x01, 0x46, 0x01, 0x59, 0x00, 0x01, 0x98, 0x2A})},
        {0x11, 3, 0x6B, 3, Bytes({0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87})},
        // The value of a write goes high byte first; only the low byte of the address is sent.
        {0x0107, 6, 0x0102, 0x9C40, WithCrc(Bytes({0x07, 0x06, 0x01, 0x02, 0x9C, 0x40}))},
        {1, 71, 345, 0xFFFF, WithCrc(Bytes({0x01, 0x47, 0x01, 0x59, 0xFF, 0xFF}))},
    };
    for (const Row& row : rows) {
        const QByteArray frame = BuildRequest(row.Slave, row.Function, row.Start, row.Field);
        EXPECT_EQ(frame.toHex(' '), row.Frame.toHex(' '));
        EXPECT_EQ(frame.size(), static_cast<qsizetype>(kRequestLength));
    }
}

TEST(ModbusFramesTest, ExpectedReplyLengthsAndBufferElements) {
    struct Row {
        std::uint16_t Function, Count;
        std::optional<std::uint32_t> Length;
        std::uint32_t Elements;
    };
    const std::vector<Row> rows{
        {1, 10, 7, 2},
        {2, 8, 6, 1},
        {2, 0, 5, 0},
        {3, 1, 7, 1},
        {4, 2, 9, 2},
        {70, 1, 7, 1},
        {3, 65535, 131075, 65535},
        {5, 1, 8, 1},
        {6, 99, 8, 1},
        {71, 1, 8, 1},
        {0, 1, std::nullopt, 0},
        {7, 1, std::nullopt, 0},
        {16, 1, std::nullopt, 0},
        {0x0103, 1, std::nullopt, 0}, // the code is checked whole, not by its low byte
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ExpectedReplyLength(row.Function, row.Count), row.Length)
            << "function " << row.Function << " count " << row.Count;
        EXPECT_EQ(BufferElements(row.Function, row.Count), row.Elements)
            << "function " << row.Function << " count " << row.Count;
        EXPECT_EQ(IsSupportedFunction(row.Function), row.Length.has_value());
    }
}

TEST(ModbusFramesTest, ReplyIsTheLastBytesReceived) {
    const QByteArray request = BuildRequest(1, 3, 0, 1);
    const QByteArray reply = Bytes({0x01, 0x03, 0x02, 0x12, 0x34, 0xB5, 0x33});
    struct Row {
        QByteArray Received;
        std::optional<QByteArray> Reply;
    };
    const std::vector<Row> rows{
        {reply, reply},
        {request + reply, reply},       // echo of the request ahead of the reply
        {Bytes({0x00}) + reply, reply}, // a stray byte
        {reply.first(6), std::nullopt}, // short
        {Bytes({0x01, 0x83, 0x02, 0xC0, 0xF1}), std::nullopt}, // exception reply: short as well
        {QByteArray(), std::nullopt},
    };
    for (const Row& row : rows) {
        const auto found = ReplyWithin(row.Received, 7);
        ASSERT_EQ(found.has_value(), row.Reply.has_value()) << row.Received.toHex().constData();
        if (found) {
            EXPECT_EQ(found->toByteArray(), *row.Reply);
        }
    }
}

TEST(ModbusFramesTest, ExceptionRepliesByTheirFunctionCode) {
    struct Row {
        QByteArray Reply;
        bool Exception;
    };
    const std::vector<Row> rows{
        {WithCrc(Bytes({0x01, 0x83, 0x02})), true},
        {WithCrc(Bytes({0x01, 0xC6, 0x02})), true}, // 70 with bit 7
        {WithCrc(Bytes({0x01, 0x03, 0x00})), false},
        {WithCrc(Bytes({0x01, 0x46, 0x02, 0x00, 0x01})), false},
        {Bytes({0x83}), false}, // no function code yet
        {QByteArray(), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsExceptionReply(row.Reply), row.Exception) << row.Reply.toHex(' ').constData();
    }
}

TEST(ModbusFramesTest, UnpackRegistersAndPackedBytes) {
    std::array<std::int16_t, 3> values{7, 7, 7};
    UnpackReply(3, 2, WithCrc(Bytes({0x01, 0x03, 0x04, 0xFF, 0xFF, 0x9C, 0x40})), values);
    EXPECT_EQ(values, (std::array<std::int16_t, 3>{-1, -25536, 7}));

    values = {7, 7, 7};
    UnpackReply(1, 10, WithCrc(Bytes({0x01, 0x01, 0x02, 0xCD, 0x01})), values);
    EXPECT_EQ(values, (std::array<std::int16_t, 3>{0xCD, 0x01, 7}))
        << "packed bytes, zero-extended";

    values = {7, 7, 7};
    UnpackReply(6, 1, BuildRequest(1, 6, 0, 5), values);
    EXPECT_EQ(values, (std::array<std::int16_t, 3>{7, 7, 7})) << "a write reads nothing back";
}

TEST(LineSettingsTest, BaudRatesAndTimingRows) {
    struct Row {
        int Index;
        std::int32_t BaudRate;
        LineTiming Timing; // with an extra reply time of 100 ms
    };
    const std::vector<Row> rows{
        {0, 1200, {640, 32, 148, 8}}, {1, 2400, {320, 16, 124, 3}}, {2, 4800, {160, 8, 112, 2}},
        {3, 9600, {80, 4, 106, 1}},   {4, 19200, {40, 3, 103, 1}},  {5, 38400, {1, 2, 102, 1}},
        {7, 115200, {1, 2, 102, 1}},  {8, 256000, {1, 2, 102, 1}},  {9, 9600, {80, 4, 106, 1}},
        {-1, 9600, {80, 4, 106, 1}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(BaudRateForIndex(row.Index), row.BaudRate) << "index " << row.Index;
        const LineTiming timing = LineTimingFor(row.BaudRate, 100);
        EXPECT_EQ(timing.IntervalMs, row.Timing.IntervalMs) << row.BaudRate;
        EXPECT_EQ(timing.PerByteMs, row.Timing.PerByteMs) << row.BaudRate;
        EXPECT_EQ(timing.ConstantMs, row.Timing.ConstantMs) << row.BaudRate;
        EXPECT_EQ(timing.RtsHoldMs, row.Timing.RtsHoldMs) << row.BaudRate;
    }
    EXPECT_EQ(LineTimingFor(9600, 65529).ConstantMs, 65535);
    EXPECT_EQ(LineTimingFor(9600, 65530).ConstantMs, 65535) << "saturates instead of wrapping";
    EXPECT_EQ(LineTimingFor(1200, 0xFFFFFFFF).ConstantMs, 65535);
}

} // namespace
