#pragma once

#include "comm/LineBackend.h"

#include <QSerialPort>

// The line over a real serial port (QSerialPort): COM ports, USB converters, pseudo-terminals.

class SerialLine final : public LineBackend {
public:
    SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the port ("COM3", "ttyUSB0", "/dev/pts/4") for reading and writing.
    bool Open(const QString& portName) override;
    // With flow control off and DTR on.
    bool Configure(int baudRateIndex, int dataBitsIndex, int parityIndex,
                   int stopBitsIndex) override;
    bool SetRts(bool raised) override;
    void Purge() override;
    // Waits until the port has taken the bytes.
    bool Write(QByteArrayView bytes) override;
    std::optional<QByteArray> ReadSome(int waitMs) override;
    void ClearErrors() override;
    bool Close() override;

private:
    QSerialPort port_;
};
