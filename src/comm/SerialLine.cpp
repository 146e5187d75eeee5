#include "SerialLine.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Baud rates by stored index.
constexpr std::array<std::int32_t, 9> kBaudRates{1200,  2400,  4800,   9600,  19200,
                                                 38400, 57600, 115200, 256000};
constexpr std::int32_t kFallbackBaudRate = 9600;

// Read time-outs and RTS hold by baud rate; the last row serves every faster rate.
struct TimingRow {
    std::int32_t BaudRate;
    LineTiming Timing;
};
constexpr std::array<TimingRow, 6> kTimingRows{{
    {1200, {640, 32, 48, 8}},
    {2400, {320, 16, 24, 3}},
    {4800, {160, 8, 12, 2}},
    {9600, {80, 4, 6, 1}},
    {19200, {40, 3, 3, 1}},
    {0, {1, 2, 2, 1}},
}};

// The constant term is a 16-bit quantity; a huge `Timeout` setting saturates instead of wrapping
// round to a short time-out.
constexpr std::uint32_t kMaxConstantMs = std::numeric_limits<std::uint16_t>::max();

// Eight request bytes take 73 ms at 1200 baud; a port that has not taken them by then is stuck.
constexpr int kWriteWaitMs = 2000;

QSerialPort::DataBits DataBitsForIndex(int index, bool* valid) {
    switch (index + 5) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    case 8:
        return QSerialPort::Data8;
    default:
        *valid = false;
        return QSerialPort::Data8;
    }
}

QSerialPort::Parity ParityForIndex(int index) {
    switch (index) {
    case 0:
        return QSerialPort::EvenParity;
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::NoParity;
    case 3:
        return QSerialPort::MarkParity;
    default:
        return QSerialPort::SpaceParity;
    }
}

} // namespace

std::int32_t BaudRateForIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kBaudRates.size())) {
        return kFallbackBaudRate;
    }
    return kBaudRates[static_cast<std::size_t>(index)];
}

LineTiming LineTimingFor(std::int32_t baudRate, std::uint32_t extraReplyTime) {
    auto row =
        std::find_if(kTimingRows.begin(), kTimingRows.end() - 1,
                     [baudRate](const TimingRow& entry) { return entry.BaudRate == baudRate; });
    LineTiming timing = row->Timing;
    const std::uint64_t constant =
        std::uint64_t{static_cast<std::uint32_t>(timing.ConstantMs)} + extraReplyTime;
    timing.ConstantMs = static_cast<int>(std::min<std::uint64_t>(constant, kMaxConstantMs));
    return timing;
}

long CharacterMicroseconds(std::int32_t baudRate, int bitsPerCharacter) {
    return 1000000L * bitsPerCharacter / baudRate;
}

long FrameGapMicroseconds(std::int32_t baudRate, int bitsPerCharacter) {
    constexpr std::int32_t kFixedGapAbove = 19200;
    constexpr long kFixedGapUs = 1750;
    return baudRate > kFixedGapAbove ? kFixedGapUs
                                     : CharacterMicroseconds(baudRate, bitsPerCharacter) * 7 / 2;
}

bool SerialLine::Open(const QString& portName) {
    port_.setPortName(portName);
    return port_.open(QIODevice::ReadWrite);
}

bool SerialLine::Configure(int baudRateIndex, int dataBitsIndex, int parityIndex,
                           int stopBitsIndex) {
    bool valid = true;
    const QSerialPort::DataBits dataBits = DataBitsForIndex(dataBitsIndex, &valid);
    const bool applied =
        valid && port_.setBaudRate(BaudRateForIndex(baudRateIndex)) &&
        port_.setDataBits(dataBits) && port_.setParity(ParityForIndex(parityIndex)) &&
        port_.setStopBits(stopBitsIndex == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop) &&
        port_.setFlowControl(QSerialPort::NoFlowControl);
    if (applied) {
        bitsPerCharacter_ = 1 + (dataBitsIndex + 5) +
                            (ParityForIndex(parityIndex) == QSerialPort::NoParity ? 0 : 1) +
                            (stopBitsIndex == 0 ? 1 : 2);
        // Some converters take their power from DTR; pseudo-terminals refuse it.
        port_.setDataTerminalReady(true);
        port_.clearError();
    }
    return applied;
}

bool SerialLine::SetRts(bool raised) {
    const bool set = port_.setRequestToSend(raised);
    port_.clearError();
    return set;
}

void SerialLine::Purge() {
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
}

bool SerialLine::Write(QByteArrayView bytes) {
    return port_.write(bytes.data(), bytes.size()) == bytes.size() &&
           port_.waitForBytesWritten(kWriteWaitMs);
}

std::optional<QByteArray> SerialLine::ReadSome(int waitMs) {
    QByteArray received = port_.readAll();
    if (!received.isEmpty() || waitMs <= 0) {
        return received;
    }
    if (!port_.waitForReadyRead(waitMs)) {
        const bool silent = port_.error() == QSerialPort::TimeoutError;
        port_.clearError();
        return silent ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    }
    return port_.readAll();
}

void SerialLine::ClearErrors() {
    port_.clearError();
}

bool SerialLine::Close() {
    port_.clearError();
    port_.close();
    return port_.error() == QSerialPort::NoError;
}
