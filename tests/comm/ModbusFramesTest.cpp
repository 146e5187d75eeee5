/*
 * Checks the frame helpers against fixed byte sequences: the CRC both whole and byte by byte,
 * request building, the reply length and buffer size each function code implies, the
 * classification of the head of received bytes, and unpacking replies into the caller's buffer.
 * The last test checks the baud-rate table and the timing derived from each rate, including its
 * saturation. Every test is table-driven, each row holding inputs and the expected output.
 */
#include "comm/ModbusFrames.h"
#include "comm/LineSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using namespace ModbusFrames;

// Builds a byte array from integers, each narrowed to one char, so rows can list bytes above 0x7F.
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
        // Folding UpdateCrc over the bytes from 0xFFFF must give the same value as Crc16, so the
        // two paths are checked to agree.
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
        // Flipping one bit in any byte, CRC bytes included, must make the check fail.
        flipped[byte] = static_cast<char>(flipped[byte] ^ 0x10);
        EXPECT_FALSE(HasValidCrc(flipped)) << "bit flipped in byte " << byte;
    }
    EXPECT_FALSE(HasValidCrc(Bytes({0xFF}))) << "too short to hold a CRC";
    EXPECT_FALSE(HasValidCrc(QByteArray()));
    // 0xFFFF stored low byte first is FF FF, so two 0xFF bytes are a valid frame with an empty
    // body.
    EXPECT_TRUE(HasValidCrc(Bytes({0xFF, 0xFF}))) << "the CRC of nothing";
}

TEST(ModbusFramesTest, RequestFrames) {
    struct Row {
        // Field is the register count for reads and the value for writes.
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
        // Each row's frame is eight bytes, so this also fixes kRequestLength at eight.
        EXPECT_EQ(frame.size(), static_cast<qsizetype>(kRequestLength));
    }
}

TEST(ModbusFramesTest, ExpectedReplyLengthsAndBufferElements) {
    struct Row {
        std::uint16_t Function, Count;
        std::optional<std::uint32_t> Length;
        std::uint32_t Elements;
    };
    // Coil and input reads pack eight bits to a byte: ten coils take two bytes, giving slave,
    // function, byte count, two data bytes and two CRC bytes, seven in all. Register reads take
    // two bytes each, so 65535 registers give 3 + 131070 + 2 = 131075. Writes always expect eight
    // bytes and one element, whatever the count.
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
        // A function is supported exactly when it has an expected reply length.
        EXPECT_EQ(IsSupportedFunction(row.Function), row.Length.has_value());
    }
}

TEST(ModbusFramesTest, HeadOfWhatArrivedAfterARequest) {
    const QByteArray read = BuildRequest(1, 3, 10, 1);
    const QByteArray reply = WithCrc(Bytes({0x01, 0x03, 0x02, 0x04, 0xD2}));
    const QByteArray write = BuildRequest(1, 6, 20, 7);
    const QByteArray userWrite = BuildRequest(1, 71, 345, 9);
    struct Row {
        const char* Name;
        QByteArray Request;
        QByteArray Received;
        bool EchoAhead;
        FrameKind Kind;
        qsizetype Length;
    };
    // Length counts the bytes the head spans; Incomplete always reports zero.
    const std::vector<Row> rows{
        {"nothing yet", read, QByteArray(), true, FrameKind::Incomplete, 0},
        {"the reply", read, reply + Bytes({0x55}), true, FrameKind::Reply, 7},
        {"the reply, still arriving", read, reply.first(6), false, FrameKind::Incomplete, 0},
        {"the echo", read, read + reply, true, FrameKind::Echo, 8},
        {"part of the echo", read, read.first(5), true, FrameKind::Incomplete, 0},
        {"a copy where no echo is expected", read, read, false, FrameKind::Noise, 1},
        {"exception", read, WithCrc(Bytes({0x01, 0x83, 0x02})), true, FrameKind::Exception, 5},
        {"exception, damaged", read, Bytes({0x01, 0x83, 0x02, 0, 0}), true, FrameKind::BadCrc, 5},
        {"exception, still arriving", read, Bytes({0x01, 0x83, 0x02}), true, FrameKind::Incomplete,
         0},
        {"the reply, damaged", read, Bytes({0x01, 0x03, 0x02, 0x04, 0xD2, 0, 0}), true,
         FrameKind::BadCrc, 7},
        {"another slave", read, WithCrc(Bytes({0x02, 0x03, 0x02, 0x04, 0xD2})), true,
         FrameKind::Stale, 7},
        {"another function", read, WithCrc(Bytes({0x01, 0x04, 0x02, 0x04, 0xD2})), true,
         FrameKind::Stale, 7},
        {"another byte count", read, WithCrc(Bytes({0x01, 0x03, 0x04, 0, 1, 0, 2})), true,
         FrameKind::Stale, 9},
        {"another slave's exception", read, WithCrc(Bytes({0x02, 0x83, 0x02})), true,
         FrameKind::Stale, 5},
        {"a stray byte", read, Bytes({0x00}) + reply, true, FrameKind::Noise, 1},
        {"a byte count of noise", read, Bytes({0x01, 0x03, 0x7F, 0x00}), true, FrameKind::Noise, 1},
        {"write: the echo", write, write + write, true, FrameKind::Echo, 8},
        {"write: the reply once the echo is in", write, write, false, FrameKind::Reply, 8},
        {"write: another value", write, BuildRequest(1, 6, 20, 8), false, FrameKind::Stale, 8},
        {"write: another register", write, BuildRequest(1, 6, 21, 7), false, FrameKind::Stale, 8},
        {"71: taken on its length", userWrite, BuildRequest(1, 71, 345, 0), false, FrameKind::Reply,
         8},
        {"coils: packed byte count", BuildRequest(1, 1, 0, 10),
         WithCrc(Bytes({0x01, 0x01, 0x02, 0xCD, 0x01})), true, FrameKind::Reply, 7},
    };
    for (const Row& row : rows) {
        const HeadFrame head = ClassifyHead(row.Received, row.Request, row.EchoAhead);
        EXPECT_EQ(head.Kind, row.Kind) << row.Name;
        EXPECT_EQ(head.Length, row.Length) << row.Name;
    }
}

TEST(ModbusFramesTest, UnpackRegistersAndPackedBytes) {
    std::array<std::int16_t, 3> values{7, 7, 7};
    // Registers arrive high byte first and are stored signed: FF FF gives -1 and 9C 40 (40000)
    // gives -25536; the third element is beyond the count and keeps its 7.
    UnpackReply(3, 2, WithCrc(Bytes({0x01, 0x03, 0x04, 0xFF, 0xFF, 0x9C, 0x40})), values);
    EXPECT_EQ(values, (std::array<std::int16_t, 3>{-1, -25536, 7}));

    values = {7, 7, 7};
    // Each packed coil byte fills its own element, zero-extended, so 0xCD stays 205 rather than
    // going negative.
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
    // Indexes 9 and -1 fall back to 9600, and every rate from 38400 up shares one timing row.
    // ConstantMs exceeds the 100 ms extra time by 48 ms at 1200 and by 2 ms at the fastest rates.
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
    // At 9600 the constant adds 6 ms: 65529 + 6 reaches exactly 65535, while 65530 + 6 would be
    // 65536 and is clamped to 65535 instead of wrapping to 0.
    EXPECT_EQ(LineTimingFor(9600, 65529).ConstantMs, 65535);
    EXPECT_EQ(LineTimingFor(9600, 65530).ConstantMs, 65535) << "saturates instead of wrapping";
    EXPECT_EQ(LineTimingFor(1200, 0xFFFFFFFF).ConstantMs, 65535);
}

} // namespace
