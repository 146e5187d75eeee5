#pragma once

#include "comm/SerialLine.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

// The only code that touches the serial line: opens and configures one port, performs single
// Modbus RTU transactions with RTS direction control and closes the port again. It knows nothing
// of devices or registers and reports every failure by return code only.
class ModbusMaster {
public:
    // Results of Open.
    static constexpr int kOpened = 0;
    static constexpr int kOpenFailed = -1;
    // -2, reading the port's line state, has no separate step here: the port reads its state
    // while it opens, and a failure there is kOpenFailed.
    static constexpr int kLineStateRejected = -3;
    // Results of Request and Close.
    static constexpr int kDone = 0;
    static constexpr int kFailed = 1;

    // Why the last attempt of a request failed.
    enum class LastError : std::uint8_t { None = 0, NoReply = 1, CrcMismatch = 2 };

    ModbusMaster() = default;
    ModbusMaster(const ModbusMaster&) = delete;
    ModbusMaster& operator=(const ModbusMaster&) = delete;
    ~ModbusMaster();

    // Opens `portName` with the stored setting indexes; `extraReplyTime` (the Timeout setting, in
    // milliseconds) lengthens every read. A failed open leaves the master closed.
    int Open(const QString& portName, int baudRateIndex, std::uint32_t extraReplyTime,
             int stopBitsIndex, int parityIndex, int dataBitsIndex);
    // One transaction of up to three attempts. A read fills `data` with the values it yields; a
    // single write sends data[0]. kFailed when every attempt failed, the function code is not
    // supported, `data` is too small for the request, or the master is not open.
    int Request(std::uint16_t slaveAddress, std::uint16_t functionCode,
                std::span<std::int16_t> data, std::uint16_t count, std::uint16_t startAddress);
    // kDone when an open port has been closed; kFailed without an open port or when closing
    // failed. The master is closed afterwards in both cases.
    int Close();

    bool IsOpen() const { return line_ != nullptr; }
    LastError GetLastError() const { return lastError_; }

private:
    void Send(QByteArrayView request);
    bool Receive(std::uint16_t functionCode, std::uint16_t count, std::uint32_t replyLength,
                 std::span<std::int16_t> data);

    LastError lastError_ = LastError::None;
    LineTiming timing_;                // of the baud rate and extra reply time given to Open
    std::unique_ptr<SerialLine> line_; // null while closed
};
