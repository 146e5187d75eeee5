#include "ModbusFrames.h"

namespace ModbusFrames {

namespace {

// User-defined codes of the device family: a read framed as 3 and a write framed as 6.
constexpr std::uint16_t kUserRead = 70;
constexpr std::uint16_t kUserWrite = 71;

bool IsPackedRead(std::uint16_t function) {
    return function == 1 || function == 2;
}

bool IsRegisterRead(std::uint16_t function) {
    return function == 3 || function == 4 || function == kUserRead;
}

std::uint32_t PackedBytes(std::uint16_t count) {
    return (std::uint32_t{count} + 7) / 8;
}

std::uint8_t ByteAt(QByteArrayView bytes, qsizetype index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

} // namespace

std::uint16_t UpdateCrc(std::uint16_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                             : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::uint16_t Crc16(QByteArrayView bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes) {
        crc = UpdateCrc(crc, static_cast<std::uint8_t>(byte));
    }
    return crc;
}

QByteArray WithCrc(QByteArray bytes) {
    const std::uint16_t crc = Crc16(bytes);
    bytes.append(static_cast<char>(crc & 0xFF));
    bytes.append(static_cast<char>(crc >> 8));
    return bytes;
}

bool HasValidCrc(QByteArrayView frame) {
    if (frame.size() < 2) {
        return false;
    }
    const qsizetype body = frame.size() - 2;
    const std::uint16_t received =
        static_cast<std::uint16_t>(ByteAt(frame, body) | (ByteAt(frame, body + 1) << 8));
    return Crc16(frame.first(body)) == received;
}

bool IsSupportedFunction(std::uint16_t function) {
    return IsPackedRead(function) || IsRegisterRead(function) || IsSingleWrite(function);
}

bool IsSingleWrite(std::uint16_t function) {
    return function == 5 || function == 6 || function == kUserWrite;
}

std::optional<std::uint32_t> ExpectedReplyLength(std::uint16_t function, std::uint16_t count) {
    if (IsPackedRead(function)) {
        return 5 + PackedBytes(count);
    }
    if (IsRegisterRead(function)) {
        return 5 + 2 * std::uint32_t{count};
    }
    if (IsSingleWrite(function)) {
        return kRequestLength;
    }
    return std::nullopt;
}

std::uint32_t BufferElements(std::uint16_t function, std::uint16_t count) {
    if (IsPackedRead(function)) {
        return PackedBytes(count);
    }
    if (IsRegisterRead(function)) {
        return count;
    }
    return IsSingleWrite(function) ? 1 : 0;
}

QByteArray BuildRequest(std::uint16_t slave, std::uint16_t function, std::uint16_t start,
                        std::uint16_t field) {
    QByteArray frame;
    frame.reserve(kRequestLength);
    frame.append(static_cast<char>(slave & 0xFF));
    frame.append(static_cast<char>(function & 0xFF));
    frame.append(static_cast<char>(start >> 8));
    frame.append(static_cast<char>(start & 0xFF));
    frame.append(static_cast<char>(field >> 8));
    frame.append(static_cast<char>(field & 0xFF));
    return WithCrc(frame);
}

std::optional<QByteArrayView> ReplyWithin(QByteArrayView received, std::uint32_t length) {
    if (received.size() < static_cast<qsizetype>(length)) {
        return std::nullopt;
    }
    return received.last(static_cast<qsizetype>(length));
}

bool IsExceptionReply(QByteArrayView reply) {
    return reply.size() >= 2 && (ByteAt(reply, 1) & 0x80) != 0;
}

void UnpackReply(std::uint16_t function, std::uint16_t count, QByteArrayView reply,
                 std::span<std::int16_t> values) {
    if (IsPackedRead(function)) {
        for (std::uint32_t i = 0; i < PackedBytes(count); ++i) {
            values[i] = ByteAt(reply, 3 + i);
        }
    } else if (IsRegisterRead(function)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            values[i] = static_cast<std::int16_t>((ByteAt(reply, 3 + 2 * i) << 8) |
                                                  ByteAt(reply, 4 + 2 * i));
        }
    }
}

} // namespace ModbusFrames
