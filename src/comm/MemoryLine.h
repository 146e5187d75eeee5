#pragma once

#include "comm/LineBackend.h"

// A line in memory: what the master sends goes to a responder that stands for everything else on
// the bus (a two-wire converter, devices, noise), and what the responder gives back is what the
// master reads. Time passes only while the master waits on silence. For tests, and for platforms
// without pseudo-terminals.
class MemoryLine final : public LineBackend {
public:
    // The bytes that come back for what was sent, all at once; empty for silence.
    using Responder = std::function<QByteArray(const QByteArray& sent)>;

    explicit MemoryLine(Responder responder);

    bool Open(const QString& portName) override;
    // Refuses data-bit indexes no serial port takes, as a port does.
    bool Configure(int baudRateIndex, int dataBitsIndex, int parityIndex,
                   int stopBitsIndex) override;
    // Drives nothing.
    bool SetRts(bool raised) override;
    void Purge() override;
    bool Write(QByteArrayView bytes) override;
    std::optional<QByteArray> ReadSome(int waitMs) override;
    void ClearErrors() override {}
    bool Close() override;

private:
    Responder responder_;
    QByteArray received_;
    bool open_ = false;
};
