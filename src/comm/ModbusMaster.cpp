#include "ModbusMaster.h"

#include "comm/FrameTrace.h"
#include "comm/ModbusFrames.h"
#include "comm/SerialLine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace {

constexpr int kAttempts = 3;
// Replies longer than this cannot be received, so a request that expects one is never sent.
constexpr std::uint32_t kReceiveBufferSize = 65535;
// The read that tells whether the line echoes: one holding register.
constexpr std::uint16_t kEchoProbeFunction = 3;
// A line that never goes quiet (another master, a babbling device) is given up on after this
// many silences' worth of waiting, so that it cannot hold the program.
constexpr qint64 kQuietLimitFactor = 4;

using FrameTrace::Verdict;
using ModbusFrames::FrameKind;

} // namespace

ModbusMaster::ModbusMaster(LineFactory makeLine)
    : makeLine_(makeLine ? std::move(makeLine) : []() -> std::unique_ptr<LineBackend> {
        return std::make_unique<SerialLine>();
    }) {}

ModbusMaster::~ModbusMaster() {
    Close();
}

ModbusMaster::OpenResult ModbusMaster::Open(const QString& portName, int baudRateIndex,
                                            std::uint32_t extraReplyTime, int stopBitsIndex,
                                            int parityIndex, int dataBitsIndex) {
    Close();
    std::unique_ptr<LineBackend> line = makeLine_();
    if (!line->Open(portName)) {
        return kOpenFailed;
    }
    if (!line->Configure(baudRateIndex, dataBitsIndex, parityIndex, stopBitsIndex)) {
        line->Close();
        return kLineStateRejected;
    }
    const std::int32_t baudRate = BaudRateForIndex(baudRateIndex);
    timing_ = LineTimingFor(baudRate, extraReplyTime);
    frameGapUs_ =
        FrameGapMicroseconds(baudRate, BitsPerCharacter(dataBitsIndex, parityIndex, stopBitsIndex));
    echo_ = LineEcho::Unknown;
    lastTraffic_.invalidate();
    line->SetRts(false);
    line->Purge();
    line_ = std::move(line);
    return kOpened;
}

ModbusMaster::Result ModbusMaster::Request(std::uint16_t slaveAddress, std::uint16_t functionCode,
                                           std::span<std::int16_t> data, std::uint16_t count,
                                           std::uint16_t startAddress) {
    const std::optional<std::uint32_t> replyLength =
        ModbusFrames::ExpectedReplyLength(functionCode, count);
    if (!line_ || !replyLength || data.size() < ModbusFrames::BufferElements(functionCode, count) ||
        *replyLength + ModbusFrames::kRequestLength > kReceiveBufferSize) {
        lastError_ = LastError::NoReply;
        return kFailed;
    }
    const bool singleWrite = ModbusFrames::IsSingleWrite(functionCode);
    if (singleWrite && echo_ == LineEcho::Unknown) {
        LearnLineEcho(slaveAddress, startAddress);
    }
    const std::uint16_t field = singleWrite ? static_cast<std::uint16_t>(data[0]) : count;
    const Transaction transaction{
        functionCode, count, *replyLength,
        ModbusFrames::BuildRequest(slaveAddress, functionCode, startAddress, field)};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        switch (Transact(transaction, data)) {
        case Outcome::Accepted:
            lastError_ = LastError::None;
            return kDone;
        case Outcome::TimedOut:
            lastError_ = LastError::NoReply;
            // Modbus RTU carries no transaction number: a reply still on its way would answer
            // the next request, which may well be for another register of the same length.
            AwaitSilence(TotalTimeoutMs(*replyLength));
            break;
        case Outcome::Refused:
            lastError_ = LastError::Exception;
            break;
        case Outcome::Damaged:
            lastError_ = LastError::CrcMismatch;
            AwaitSilence(timing_.IntervalMs);
            break;
        }
        line_->ClearErrors();
    }
    return kFailed;
}

ModbusMaster::Result ModbusMaster::Close() {
    if (!line_) {
        return kFailed;
    }
    line_->SetRts(false);
    line_->Purge();
    const bool closed = line_->Close();
    line_.reset();
    return closed ? kDone : kFailed;
}

void ModbusMaster::LearnLineEcho(std::uint16_t slaveAddress, std::uint16_t registerAddress) {
    // The reply to a single write is a copy of the request, and so is the echo of a two-wire
    // converter: a lone copy is a confirmation only on a line known not to echo. A read's reply
    // differs from its request, so one read tells. Whatever the device answers, the echo would
    // come first.
    const Transaction probe{
        kEchoProbeFunction, 1, *ModbusFrames::ExpectedReplyLength(kEchoProbeFunction, 1),
        ModbusFrames::BuildRequest(slaveAddress, kEchoProbeFunction, registerAddress, 1)};
    std::array<std::int16_t, 1> ignored{};
    const Outcome outcome = Transact(probe, ignored);
    if (echo_ == LineEcho::Unknown) {
        echo_ = LineEcho::Silent;
    }
    if (outcome == Outcome::TimedOut) {
        AwaitSilence(TotalTimeoutMs(probe.ReplyLength));
    }
    line_->ClearErrors();
}

ModbusMaster::Outcome ModbusMaster::Transact(const Transaction& transaction,
                                             std::span<std::int16_t> data) {
    WaitForFrameGap();
    line_->Purge();
    Send(transaction.Request);
    return Receive(transaction, data);
}

void ModbusMaster::WaitForFrameGap() {
    if (!lastTraffic_.isValid()) {
        return;
    }
    const qint64 quietUs = lastTraffic_.nsecsElapsed() / 1000;
    if (quietUs < frameGapUs_) {
        std::this_thread::sleep_for(std::chrono::microseconds(frameGapUs_ - quietUs));
    }
}

void ModbusMaster::Send(const QByteArray& request) {
    const bool drivesRts = line_->SetRts(true);
    // A failed write shows as a missing reply.
    line_->Write(request);
    sentAt_.start();
    FrameTrace::Record(Verdict::Sent, request);
    if (drivesRts) {
        // The converter must keep driving the bus until the last bits have left; a sleep could
        // oversleep into the device's reply. Where RTS drives nothing there is nothing to hold.
        QElapsedTimer hold;
        hold.start();
        while (hold.elapsed() < timing_.RtsHoldMs) {
        }
    }
    line_->SetRts(false);
    lastTraffic_.start();
}

ModbusMaster::Outcome ModbusMaster::Receive(const Transaction& transaction,
                                            std::span<std::int16_t> data) {
    const QElapsedTimer& sinceRequest = sentAt_;
    const qint64 totalMs = TotalTimeoutMs(transaction.ReplyLength);
    QByteArray pending; // received, not yet classified
    QByteArray noise;   // passed over, shown to the trace as one event
    bool echoSeen = false;
    bool damaged = false;
    const auto record = [&](Verdict verdict, const QByteArray& bytes) {
        if (!noise.isEmpty()) {
            FrameTrace::Record(Verdict::Noise, noise, sinceRequest.nsecsElapsed() / 1000);
            noise.clear();
        }
        if (verdict != Verdict::Noise || !bytes.isEmpty()) {
            FrameTrace::Record(verdict, bytes, sinceRequest.nsecsElapsed() / 1000);
        }
    };
    for (;;) {
        while (!pending.isEmpty()) {
            const bool echoAhead = !echoSeen && echo_ != LineEcho::Silent;
            const ModbusFrames::HeadFrame head =
                ModbusFrames::ClassifyHead(pending, transaction.Request, echoAhead);
            if (head.Kind == FrameKind::Incomplete) {
                break;
            }
            const bool firstToArrive = !echoSeen && noise.isEmpty() && !damaged;
            const QByteArray frame = pending.first(head.Length);
            pending.remove(0, head.Length);
            switch (head.Kind) {
            case FrameKind::Incomplete:
                break;
            case FrameKind::Noise:
                noise += frame;
                break;
            case FrameKind::Echo:
                record(Verdict::Echo, frame);
                echoSeen = true;
                echo_ = LineEcho::Echoes;
                break;
            case FrameKind::Stale:
                record(Verdict::Stale, frame);
                break;
            case FrameKind::BadCrc:
                // Noise may look like the reply's header with the reply itself behind it; only
                // when nothing better follows does the attempt fail on it.
                record(Verdict::BadCrc, frame.first(1));
                pending.prepend(frame.sliced(1));
                damaged = true;
                break;
            case FrameKind::Exception:
                record(Verdict::Exception, frame);
                return Outcome::Refused;
            case FrameKind::Reply:
                record(Verdict::Accepted, frame);
                if (firstToArrive && echo_ == LineEcho::Unknown) {
                    // On a line that echoes, the echo always comes ahead of the reply.
                    echo_ = LineEcho::Silent;
                }
                ModbusFrames::UnpackReply(transaction.Function, transaction.Count, frame, data);
                return Outcome::Accepted;
            }
        }
        const qint64 remainingMs = totalMs - sinceRequest.elapsed();
        if (remainingMs <= 0) {
            noise += pending;
            record(Verdict::TimedOut, QByteArray());
            return damaged ? Outcome::Damaged : Outcome::TimedOut;
        }
        // After a damaged reply the interval of silence ends the attempt. Silence ends nothing
        // else: after an echo the device may take the whole time-out to answer, and converters
        // on USB hand over a frame in pieces, so a gap inside it proves nothing; bytes that
        // never become a frame are passed over as noise once something better follows.
        const qint64 waitMs =
            damaged ? std::min<qint64>(remainingMs, timing_.IntervalMs) : remainingMs;
        const std::optional<QByteArray> received =
            line_->ReadSome(static_cast<int>(std::max<qint64>(waitMs, 1)));
        if (!received) {
            noise += pending;
            record(Verdict::TimedOut, QByteArray());
            return Outcome::TimedOut;
        }
        if (received->isEmpty()) {
            if (damaged) {
                noise += pending;
                record(Verdict::Noise, QByteArray());
                return Outcome::Damaged;
            }
            continue;
        }
        lastTraffic_.start();
        pending += *received;
    }
}

void ModbusMaster::AwaitSilence(qint64 silenceMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kQuietLimitFactor * silenceMs) {
        const std::optional<QByteArray> received =
            line_->ReadSome(static_cast<int>(std::max<qint64>(silenceMs, 1)));
        if (!received || received->isEmpty()) {
            return;
        }
        lastTraffic_.start();
        FrameTrace::Record(Verdict::Discarded, *received);
    }
}

qint64 ModbusMaster::TotalTimeoutMs(std::uint32_t replyLength) const {
    // Eight bytes more than the reply, as room for an echo of the request ahead of it.
    return qint64{timing_.PerByteMs} * (replyLength + ModbusFrames::kRequestLength) +
           timing_.ConstantMs;
}
