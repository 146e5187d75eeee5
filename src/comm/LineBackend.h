#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the Modbus master needs of a line, whatever carries the bytes: a serial port for real
// devices (SerialLine), memory for tests and for platforms without pseudo-terminals
// (MemoryLine). Settings come as the stored indexes of the communication settings.
class LineBackend {
public:
    virtual ~LineBackend() = default;

    // Opens the line by name for reading and writing.
    virtual bool Open(const QString& portName) = 0;
    // Applies the line settings; false when the line refuses one of them.
    virtual bool Configure(int baudRateIndex, int dataBitsIndex, int parityIndex,
                           int stopBitsIndex) = 0;
    // Raises or drops RTS; false where the line refuses (pseudo-terminals, converters that
    // switch direction by themselves), which does not matter to the line.
    virtual bool SetRts(bool raised) = 0;
    // Drops whatever waits to be sent or to be read.
    virtual void Purge() = 0;
    // Sends `bytes`; false when the line did not take them.
    virtual bool Write(QByteArrayView bytes) = 0;
    // The bytes that have arrived; when none have, waits up to `waitMs` for some. Empty when the
    // line stayed silent, none when the line failed (a converter pulled out).
    virtual std::optional<QByteArray> ReadSome(int waitMs) = 0;
    virtual void ClearErrors() = 0;
    // False when the line reported a failure while closing.
    virtual bool Close() = 0;
};

// Makes the line a master opens; each opened port gets a fresh one.
using LineFactory = std::function<std::unique_ptr<LineBackend>()>;
