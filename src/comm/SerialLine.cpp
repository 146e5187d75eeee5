/*
 * Implements LineBackend over one QSerialPort member. Open names and opens the port, Configure
 * turns the dialog's list indexes into QSerialPort settings, and the other methods write, read,
 * purge and close. After setting calls and timeouts the methods clear the port's error state, so a
 * failure seen by one call does not carry over into the error that Close checks.
 */
#include "SerialLine.h"

#include "comm/LineSettings.h"

namespace {

// Eight request bytes take 73 ms at 1200 baud; a port that has not taken them by then is stuck.
constexpr int kWriteWaitMs = 2000;

QSerialPort::DataBits DataBitsForIndex(int index, bool* valid) {
    // The index counts from five data bits: 0 gives Data5 and 3 gives Data8. Any other index only
    // clears *valid, which the caller must have set to true beforehand; the Data8 returned in that
    // case is never applied.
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

// Indexes 0 to 3 are even, odd, none and mark parity; every other value, negative ones included,
// falls to space parity.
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

bool SerialLine::Open(const QString& portName) {
    port_.setPortName(portName);
    return port_.open(QIODevice::ReadWrite);
}

bool SerialLine::Configure(int baudRateIndex, int dataBitsIndex, int parityIndex,
                           int stopBitsIndex) {
    bool valid = true;
    const QSerialPort::DataBits dataBits = DataBitsForIndex(dataBitsIndex, &valid);
    // The && chain stops at the first setting the port refuses, and the settings after it are not
    // applied. With a bad data-bits index nothing is applied at all.
    const bool applied =
        valid && port_.setBaudRate(BaudRateForIndex(baudRateIndex)) &&
        port_.setDataBits(dataBits) && port_.setParity(ParityForIndex(parityIndex)) &&
        port_.setStopBits(stopBitsIndex == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop) &&
        port_.setFlowControl(QSerialPort::NoFlowControl);
    if (applied) {
        // Some converters take their power from DTR; pseudo-terminals refuse it.
        port_.setDataTerminalReady(true);
        // Also removes any error left by a refused DTR request, whose result is ignored.
        port_.clearError();
    }
    return applied;
}

bool SerialLine::SetRts(bool raised) {
    // The returned flag still reports a refusal, even though the error state is cleared.
    const bool set = port_.setRequestToSend(raised);
    port_.clearError();
    return set;
}

void SerialLine::Purge() {
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
}

bool SerialLine::Write(QByteArrayView bytes) {
    // A short write counts as a failure, and the wait only runs once the whole buffer has been
    // queued.
    return port_.write(bytes.data(), bytes.size()) == bytes.size() &&
           port_.waitForBytesWritten(kWriteWaitMs);
}

std::optional<QByteArray> SerialLine::ReadSome(int waitMs) {
    QByteArray received = port_.readAll();
    // Data that is already buffered is returned without waiting. A waitMs of zero or less never
    // blocks and may return an empty array.
    if (!received.isEmpty() || waitMs <= 0) {
        return received;
    }
    if (!port_.waitForReadyRead(waitMs)) {
        // A timeout means the line was quiet and gives an empty array; any other failure gives
        // nullopt, so callers can tell silence from a broken port.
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
    // The error state is cleared first, so only a failure of close itself makes the result false.
    return port_.error() == QSerialPort::NoError;
}
