#include "ModbusMaster.h"

#include "comm/ModbusFrames.h"

#include <QElapsedTimer>

namespace {

constexpr int kAttempts = 3;
// Replies longer than this cannot be received, so a request that expects one is never sent.
constexpr std::uint32_t kReceiveBufferSize = 65535;

} // namespace

ModbusMaster::~ModbusMaster() {
    Close();
}

int ModbusMaster::Open(const QString& portName, int baudRateIndex, std::uint32_t extraReplyTime,
                       int stopBitsIndex, int parityIndex, int dataBitsIndex) {
    Close();
    auto line = std::make_unique<SerialLine>();
    if (!line->Open(portName)) {
        return kOpenFailed;
    }
    if (!line->Configure(baudRateIndex, dataBitsIndex, parityIndex, stopBitsIndex)) {
        line->Close();
        return kLineStateRejected;
    }
    timing_ = LineTimingFor(BaudRateForIndex(baudRateIndex), extraReplyTime);
    line->SetRts(false);
    line->Purge();
    line_ = std::move(line);
    return kOpened;
}

int ModbusMaster::Request(std::uint16_t slaveAddress, std::uint16_t functionCode,
                          std::span<std::int16_t> data, std::uint16_t count,
                          std::uint16_t startAddress) {
    const std::optional<std::uint32_t> replyLength =
        ModbusFrames::ExpectedReplyLength(functionCode, count);
    if (!line_ || !replyLength || data.size() < ModbusFrames::BufferElements(functionCode, count) ||
        *replyLength + ModbusFrames::kRequestLength > kReceiveBufferSize) {
        lastError_ = LastError::NoReply;
        return kFailed;
    }
    const std::uint16_t field =
        ModbusFrames::IsSingleWrite(functionCode) ? static_cast<std::uint16_t>(data[0]) : count;
    const QByteArray request =
        ModbusFrames::BuildRequest(slaveAddress, functionCode, startAddress, field);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        line_->Purge();
        Send(request);
        if (Receive(functionCode, count, *replyLength, data)) {
            return kDone;
        }
        line_->ClearErrors();
    }
    return kFailed;
}

int ModbusMaster::Close() {
    if (!line_) {
        return kFailed;
    }
    line_->SetRts(false);
    line_->Purge();
    const bool closed = line_->Close();
    line_.reset();
    return closed ? kDone : kFailed;
}

void ModbusMaster::Send(QByteArrayView request) {
    line_->SetRts(true);
    // A failed write shows as a missing reply.
    line_->Write(request);
    // The converter must keep driving the bus until the last bits have left; a sleep could
    // oversleep into the device's reply.
    QElapsedTimer hold;
    hold.start();
    while (hold.elapsed() < timing_.RtsHoldMs) {
    }
    line_->SetRts(false);
}

bool ModbusMaster::Receive(std::uint16_t functionCode, std::uint16_t count,
                           std::uint32_t replyLength, std::span<std::int16_t> data) {
    // Asking for eight bytes more than the reply holds lets an echo of the request come first.
    const QByteArray received = line_->Read(replyLength + ModbusFrames::kRequestLength, timing_);
    const std::optional<QByteArrayView> reply = ModbusFrames::ReplyWithin(received, replyLength);
    if (!reply) {
        lastError_ = LastError::NoReply;
        return false;
    }
    if (!ModbusFrames::HasValidCrc(*reply)) {
        lastError_ = LastError::CrcMismatch;
        return false;
    }
    // With count 0 an exception reply is as long as a complete one; its data is no value.
    if (ModbusFrames::IsExceptionReply(*reply)) {
        lastError_ = LastError::NoReply;
        return false;
    }
    ModbusFrames::UnpackReply(functionCode, count, *reply, data);
    lastError_ = LastError::None;
    return true;
}
