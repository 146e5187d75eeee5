#pragma once

#include "comm/LineBackend.h"
#include "comm/LineSettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

// The only code that touches the line: opens and configures one port, performs single Modbus RTU
// transactions with RTS direction control and closes the port again. It knows nothing
// of devices or registers and reports every failure by return code only. A reply is taken only
// when it answers the request; echoes, noise, late replies and other slaves' frames are passed
// over (and shown to the frame trace).
class ModbusMaster {
public:
    // Results of Open, with the numbers the log and older tools know.
    enum class OpenResult : std::int8_t {
        Opened = 0,
        OpenFailed = -1,
        // -2, reading the port's line state, has no separate step here: the port reads its
        // state while it opens, and a failure there is OpenFailed.
        LineStateRejected = -3,
    };
    // Results of Request and Close, with the numbers the log shows.
    enum class Result : std::uint8_t { Done = 0, Failed = 1 };
    static constexpr OpenResult kOpened = OpenResult::Opened;
    static constexpr OpenResult kOpenFailed = OpenResult::OpenFailed;
    static constexpr OpenResult kLineStateRejected = OpenResult::LineStateRejected;
    static constexpr Result kDone = Result::Done;
    static constexpr Result kFailed = Result::Failed;

    // Why the last attempt of a request failed.
    enum class LastError : std::uint8_t { None = 0, NoReply = 1, CrcMismatch = 2, Exception = 3 };
    // Whether the line sends every request back, as a two-wire converter does; learnt from what
    // comes back after each request, afresh for every opened port.
    enum class LineEcho : std::uint8_t { Unknown, Echoes, Silent };

    // On serial ports unless `makeLine` makes another line.
    explicit ModbusMaster(LineFactory makeLine = {});
    ModbusMaster(const ModbusMaster&) = delete;
    ModbusMaster& operator=(const ModbusMaster&) = delete;
    ~ModbusMaster();

    // Opens `portName` with the stored setting indexes; `extraReplyTime` (the Timeout setting, in
    // milliseconds) lengthens every read. A failed open leaves the master closed.
    OpenResult Open(const QString& portName, int baudRateIndex, std::uint32_t extraReplyTime,
                    int stopBitsIndex, int parityIndex, int dataBitsIndex);
    // One transaction of up to three attempts. A read fills `data` with the values it yields; a
    // single write sends data[0]. kFailed when every attempt failed, the function code is not
    // supported, `data` is too small for the request, or the master is not open. An attempt ends
    // as soon as the reply is in, at once on an exception reply, and otherwise at the read's total
    // time-out; after a time-out the line must stay quiet that long before anything is sent, so
    // that a late reply cannot answer a later request.
    Result Request(std::uint16_t slaveAddress, std::uint16_t functionCode,
                   std::span<std::int16_t> data, std::uint16_t count, std::uint16_t startAddress);
    // kDone when an open port has been closed; kFailed without an open port or when closing
    // failed. The master is closed afterwards in both cases.
    Result Close();

    bool IsOpen() const { return line_ != nullptr; }
    LastError GetLastError() const { return lastError_; }
    LineEcho GetLineEcho() const { return echo_; }

private:
    enum class Outcome : std::uint8_t { Accepted, TimedOut, Refused, Damaged };
    // One request as it goes on the wire, with what its reply must be.
    struct Transaction {
        std::uint16_t Function = 0;
        std::uint16_t Count = 0;
        std::uint32_t ReplyLength = 0;
        QByteArray Request;
    };

    void LearnLineEcho(std::uint16_t slaveAddress, std::uint16_t registerAddress);
    Outcome Transact(const Transaction& transaction, std::span<std::int16_t> data);
    void WaitForFrameGap();
    void Send(const QByteArray& request);
    Outcome Receive(const Transaction& transaction, std::span<std::int16_t> data);
    // Discards what arrives until the line has been quiet for `silenceMs`.
    void AwaitSilence(qint64 silenceMs);
    qint64 TotalTimeoutMs(std::uint32_t replyLength) const;

    LastError lastError_ = LastError::None;
    LineTiming timing_;   // of the baud rate and extra reply time given to Open
    long frameGapUs_ = 0; // of the line settings given to Open
    LineEcho echo_ = LineEcho::Unknown;
    QElapsedTimer lastTraffic_; // since the last byte went out or came in
    QElapsedTimer sentAt_;      // since the last request was handed to the line
    LineFactory makeLine_;
    std::unique_ptr<LineBackend> line_; // null while closed
};
