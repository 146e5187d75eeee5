/*
 * Turns Modbus RTU requests and replies into bytes and back: BuildRequest appends the CRC of
 * Crc16, ExpectedReplyLength and BufferElements size the reply and the caller's buffer,
 * ClassifyHead names what lies at the head of the received bytes, and UnpackReply copies a reply's
 * data out. ClassifyHead tries the request's echo first, then an exception or reply from the slave
 * asked, then any whole frame with a correct CRC sized by FrameLengthByFunction, and otherwise
 * drops one byte as noise. UnpackReply indexes the reply by the same lengths ExpectedReplyLength
 * gives.
 */
#include "ModbusFrames.h"

#include <algorithm>

namespace ModbusFrames {

namespace {

// User-defined codes of the device family: a read framed as 3 and a write framed as 6.
constexpr std::uint16_t kUserRead = 70;
constexpr std::uint16_t kUserWrite = 71;

bool IsPackedRead(std::uint16_t function) {
    return function == 1 || function == 2;
}

std::uint32_t PackedBytes(std::uint16_t count) {
    // Rounds up to whole bytes in 32 bits: 10 bits take (10 + 7) / 8 = 2 bytes, and 65535 bits
    // take 8192 without overflow.
    return (std::uint32_t{count} + 7) / 8;
}

std::uint8_t ByteAt(QByteArrayView bytes, qsizetype index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

std::uint16_t WordAt(QByteArrayView bytes, qsizetype index) {
    // High byte first: 0x01 then 0x2C give 300.
    return static_cast<std::uint16_t>((ByteAt(bytes, index) << 8) | ByteAt(bytes, index + 1));
}

// Exception replies carry the function code with this bit set.
constexpr std::uint8_t kExceptionBit = 0x80;
// Length of an exception reply: slave, function, exception code, CRC.
constexpr qsizetype kExceptionLength = 5;
// Multiple writes, which the master never sends, but other masters on the bus may.
constexpr std::uint8_t kWriteCoils = 15;
constexpr std::uint8_t kWriteRegisters = 16;

// The length of the frame `bytes` begins with, told by its function code; none for a code no
// slave answers with, or while the byte count of a read reply has not arrived.
std::optional<qsizetype> FrameLengthByFunction(QByteArrayView bytes) {
    if (bytes.size() < 2) {
        return std::nullopt;
    }
    const std::uint8_t function = ByteAt(bytes, 1);
    // Any code with the high bit set has the fixed exception length, whatever function it names.
    if ((function & kExceptionBit) != 0) {
        return kExceptionLength;
    }
    if (IsPackedRead(function) || IsRegisterRead(function)) {
        // Slave, function, byte count, data, two CRC bytes: a byte count of 4 gives 9.
        return bytes.size() < 3 ? std::nullopt : std::optional<qsizetype>(5 + ByteAt(bytes, 2));
    }
    if (IsSingleWrite(function) || function == kWriteCoils || function == kWriteRegisters) {
        // The replies to 15 and 16 also take eight bytes: slave, function, address, quantity, CRC.
        return kRequestLength;
    }
    return std::nullopt;
}

// Whether the bytes after slave and function agree, as far as they have arrived, with the reply
// to `request`: the byte count of a read, the address and value of a write of 5 or 6.
bool HeaderAgrees(QByteArrayView received, QByteArrayView request) {
    const std::uint8_t function = ByteAt(request, 1);
    if (IsPackedRead(function) || IsRegisterRead(function)) {
        const std::uint16_t count = WordAt(request, 4);
        const std::uint32_t bytes = IsPackedRead(function) ? PackedBytes(count) : 2U * count;
        // Until the byte count arrives nothing contradicts; 10 coils need 2 bytes, 3 registers 6.
        return received.size() < 3 || ByteAt(received, 2) == bytes;
    }
    if (function == kUserWrite) {
        return true;
    }
    // Compares bytes 2 to 5, the address and value, as far as they have arrived: with 4 bytes in,
    // only the two address bytes; with 2, nothing.
    const qsizetype compared = std::min<qsizetype>(received.size(), 6) - 2;
    return received.sliced(2, compared) == request.sliced(2, compared);
}

} // namespace

std::uint16_t UpdateCrc(std::uint16_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        // Each of the eight steps shifts right and folds in 0xA001 when the bit shifted out was 1.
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
    // Fewer than two bytes cannot hold a CRC.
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

bool IsRegisterRead(std::uint16_t function) {
    return function == 3 || function == 4 || function == kUserRead;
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

HeadFrame ClassifyHead(QByteArrayView received, QByteArrayView request, bool echoAhead) {
    if (received.isEmpty()) {
        return {};
    }
    if (echoAhead) {
        // A matching prefix shorter than the request stays Incomplete so that more bytes can
        // complete the echo; a mismatch falls through to the reply checks.
        const qsizetype compared = std::min(received.size(), request.size());
        if (received.first(compared) == request.first(compared)) {
            return compared == request.size() ? HeadFrame{FrameKind::Echo, request.size()}
                                              : HeadFrame{};
        }
    }
    if (ByteAt(received, 0) == ByteAt(request, 0)) {
        if (received.size() < 2) {
            return {};
        }
        const std::uint8_t function = ByteAt(request, 1);
        const std::uint8_t answered = ByteAt(received, 1);
        // An exception to the function asked has five bytes; its CRC alone decides between
        // Exception and BadCrc.
        if (answered == (function | kExceptionBit)) {
            if (received.size() < kExceptionLength) {
                return {};
            }
            return {HasValidCrc(received.first(kExceptionLength)) ? FrameKind::Exception
                                                                  : FrameKind::BadCrc,
                    kExceptionLength};
        }
        if (answered == function && HeaderAgrees(received, request)) {
            // The request's function is supported by precondition, so the length is present; the
            // count field sits at bytes 4 and 5.
            const auto length =
                static_cast<qsizetype>(*ExpectedReplyLength(function, WordAt(request, 4)));
            if (received.size() < length) {
                return {};
            }
            return {HasValidCrc(received.first(length)) ? FrameKind::Reply : FrameKind::BadCrc,
                    length};
        }
    }
    // Another slave's frame, or a reply to an earlier request, is passed over whole.
    const std::optional<qsizetype> length = FrameLengthByFunction(received);
    if (length && received.size() >= *length && HasValidCrc(received.first(*length))) {
        return {FrameKind::Stale, *length};
    }
    // A frame not yet whole, or with a wrong CRC, is not waited for here but passed over one byte
    // at a time.
    return {FrameKind::Noise, 1};
}

void UnpackReply(std::uint16_t function, std::uint16_t count, QByteArrayView reply,
                 std::span<std::int16_t> values) {
    if (IsPackedRead(function)) {
        for (std::uint32_t i = 0; i < PackedBytes(count); ++i) {
            // One packed status byte per element, 0 to 255.
            values[i] = ByteAt(reply, 3 + i);
        }
    } else if (IsRegisterRead(function)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            // Each register is read high byte first and reinterpreted as signed: 0xFF 0xFE gives
            // -2.
            values[i] = static_cast<std::int16_t>((ByteAt(reply, 3 + 2 * i) << 8) |
                                                  ByteAt(reply, 4 + 2 * i));
        }
    }
}

} // namespace ModbusFrames
