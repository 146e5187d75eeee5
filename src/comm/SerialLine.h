#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <optional>

// The serial services the Modbus master needs, over QSerialPort: open by name, line settings from
// the stored setting indexes, RTS control, purge, a blocking read bounded by time-outs, close.

// Time-outs of a read and the RTS hold after a write, in milliseconds, for one baud rate.
struct LineTiming {
    int IntervalMs = 0; // longest silence between two bytes of one frame
    int PerByteMs = 0;  // total read time per expected byte ...
    int ConstantMs = 0; // ... plus this
    int RtsHoldMs = 0;  // RTS stays raised this long after the write returns
};

// The baud rate a stored baud-rate index stands for; unknown indexes give 9600.
std::int32_t BaudRateForIndex(int index);
// The timing of `baudRate` with the user's extra reply time added to the constant term.
LineTiming LineTimingFor(std::int32_t baudRate, std::uint32_t extraReplyTime);
// Microseconds one character of `bitsPerCharacter` bits takes on the wire.
long CharacterMicroseconds(std::int32_t baudRate, int bitsPerCharacter);
// The silence that separates two frames: 3.5 characters of `bitsPerCharacter` bits, and 1750 us
// above 19200 baud, where the characters would make it too short to tell.
long FrameGapMicroseconds(std::int32_t baudRate, int bitsPerCharacter);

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
    // Raises or drops RTS; false where the port refuses (pseudo-terminals, converters that
    // switch direction by themselves), which does not matter to the line.
    bool SetRts(bool raised);
    // Drops whatever waits to be sent or to be read.
    void Purge();
    // Writes `bytes` and waits until the port has taken them; false when it did not.
    bool Write(QByteArrayView bytes);
    // The bytes that have arrived; when none have, waits up to `waitMs` for some. Empty when the
    // line stayed silent, none when the port failed (a converter pulled out).
    std::optional<QByteArray> ReadSome(int waitMs);
    // Bits one character takes on the wire with the settings applied: start, data, parity, stop.
    int BitsPerCharacter() const { return bitsPerCharacter_; }
    void ClearErrors();
    // False when the port reported a failure while closing.
    bool Close();

private:
    QSerialPort port_;
    int bitsPerCharacter_ = 10;
};
