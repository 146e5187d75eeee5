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

// The reply within what arrived: its last `length` bytes, so that bytes ahead of the reply (an
// echo of the request) are dropped. None when fewer than `length` bytes arrived.
std::optional<QByteArrayView> ReplyWithin(QByteArrayView received, std::uint32_t length);

// Whether `reply` is an exception reply: its function code has bit 7 set.
bool IsExceptionReply(QByteArrayView reply);

// Copies the data of a complete reply of ExpectedReplyLength bytes into `values`, which holds at
// least BufferElements: packed status bytes for 1 and 2, registers (high byte first) for 3, 4, 70.
// Writes yield nothing.
void UnpackReply(std::uint16_t function, std::uint16_t count, QByteArrayView reply,
                 std::span<std::int16_t> values);

} // namespace ModbusFrames
