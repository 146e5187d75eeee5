#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSerialPort>
#include <QString>

#include <cstdint>

// The serial services the Modbus master needs, over QSerialPort: open by name, line settings from
// the stored setting indexes, RTS control, purge, a blocking read bounded by time-outs, close.

// Time-outs of a read and the RTS hold after a write, in milliseconds, for one baud rate.
struct LineTiming {
    int IntervalMs = 0; // longest silence between two bytes once the first has arrived
    int PerByteMs = 0;  // total read time per requested byte ...
    int ConstantMs = 0; // ... plus this
    int RtsHoldMs = 0;  // RTS stays raised this long after the write returns
};

// The baud rate a stored baud-rate index stands for; unknown indexes give 9600.
std::int32_t BaudRateForIndex(int index);
// The timing of `baudRate` with the user's extra reply time added to the constant term.
LineTiming LineTimingFor(std::int32_t baudRate, std::uint32_t extraReplyTime);

class SerialLine {
public:
    SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the port ("COM3", "ttyUSB0", "/dev/pts/4") for reading and writing.
    bool Open(const QString& portName);
    // Applies the line settings given as stored indexes, with flow control off and DTR on.
    // False when the port refuses one of them.
    bool Configure(int baudRateIndex, int dataBitsIndex, int parityIndex, int stopBitsIndex);
    // Raises or drops RTS; pseudo-terminals and some adapters refuse, which does not matter.
    void SetRts(bool raised);
    // Drops whatever waits to be sent or to be read.
    void Purge();
    // Writes `bytes` and waits until the port has taken them; false when it did not.
    bool Write(QByteArrayView bytes);
    // Reads up to `count` bytes. Ends when they have all arrived, when the line stays silent for
    // the interval after a byte, or when PerByteMs x count + ConstantMs have passed.
    QByteArray Read(qsizetype count, const LineTiming& timing);
    void ClearErrors();
    // False when the port reported a failure while closing.
    bool Close();

private:
    QSerialPort port_;
};
