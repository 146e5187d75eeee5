#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>

// Modbus RTU framing as the master uses it: the CRC, the eight-byte request, the length of a
// complete reply, picking the reply out of what arrived, and unpacking its data.
namespace ModbusFrames {

// Every request the master sends: address, function, two 16-bit fields, CRC.
inline constexpr std::uint32_t kRequestLength = 8;
// The slave addresses a device may have: 0 is the broadcast address, which no device answers,
// and 248 to 255 are reserved.
inline constexpr std::uint16_t kLowestSlaveAddress = 1;
inline constexpr std::uint16_t kHighestSlaveAddress = 247;

// Folds one byte into a running Modbus CRC-16 (reflected polynomial 0xA001, no final inversion).
std::uint16_t UpdateCrc(std::uint16_t crc, std::uint8_t byte);
// The CRC of `bytes`, started from 0xFFFF.
std::uint16_t Crc16(QByteArrayView bytes);
// `bytes` followed by their CRC, low byte first.
QByteArray WithCrc(QByteArray bytes);
// Whether the last two bytes of `frame` are the CRC (low byte first) of the bytes before them.
bool HasValidCrc(QByteArrayView frame);

// Whether the master can send `function`: 1 to 6, 70 and 71.
bool IsSupportedFunction(std::uint16_t function);
// Whether `function` reads 16-bit registers (3, 4, 70), as opposed to packed bits (1, 2).
bool IsRegisterRead(std::uint16_t function);
// Whether `function` writes a single value taken from the first buffer element (5, 6, 71).
bool IsSingleWrite(std::uint16_t function);
// The length of a complete reply to `function` for `count`; none for an unsupported function.
std::optional<std::uint32_t> ExpectedReplyLength(std::uint16_t function, std::uint16_t count);
// How many buffer elements a request uses: the values a read yields, or the one value written.
std::uint32_t BufferElements(std::uint16_t function, std::uint16_t count);

// The request frame; `field` is the count of a read or the value of a single write. Only the low
// bytes of `slave` and `function` go on the wire.
QByteArray BuildRequest(std::uint16_t slave, std::uint16_t function, std::uint16_t start,
                        std::uint16_t field);

// What the master may find at the head of the bytes received after sending a request.
enum class FrameKind : std::uint8_t {
    Incomplete, // the bytes so far may still become the reply, an exception or the echo
    Echo,       // the request itself, as a two-wire converter sends it back
    Reply,      // the complete reply to the request, its CRC correct
    Exception,  // an exception reply of the slave asked, for the function asked
    BadCrc,     // the reply's header and length, but a wrong CRC: a damaged reply
    Stale,      // a whole frame with a correct CRC that does not answer the request
    Noise,      // a byte that begins nothing the master accepts
};

// What the head of the received bytes is, and how many bytes it takes (1 for Noise, 0 while
// Incomplete).
struct HeadFrame {
    FrameKind Kind = FrameKind::Incomplete;
    qsizetype Length = 0;
};

// Classifies the head of `received` for the eight-byte `request` (built by BuildRequest for a
// supported function). A reply must come from the slave asked, for the function asked, with the
// byte count of the request (reads) or the register address and value sent (5 and 6); 71 is
// taken on its slave, function and length alone. While `echoAhead`, a copy of the request is its
// echo; a write's reply is such a copy too, so it counts as the reply only once the echo is in
// or the line is known not to echo.
HeadFrame ClassifyHead(QByteArrayView received, QByteArrayView request, bool echoAhead);

// Copies the data of a complete reply of ExpectedReplyLength bytes into `values`, which holds at
// least BufferElements: packed status bytes for 1 and 2, registers (high byte first) for 3, 4, 70.
// Writes yield nothing.
void UnpackReply(std::uint16_t function, std::uint16_t count, QByteArrayView reply,
                 std::span<std::int16_t> values);

} // namespace ModbusFrames
