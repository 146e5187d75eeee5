/*
 * Keeps the bytes the responder returns for each write in one buffer until a read or purge takes
 * them; Open with any non-empty port name makes the line usable, and Close empties the buffer and
 * ends it.
 */
#include "comm/MemoryLine.h"

#include <chrono>
#include <thread>

namespace {

// Five to eight data bits, as serial ports take them.
constexpr int kHighestDataBitsIndex = 3;

} // namespace

MemoryLine::MemoryLine(Responder responder)
    : responder_(std::move(responder)) {}

bool MemoryLine::Open(const QString& portName) {
    open_ = !portName.isEmpty();
    return open_;
}

bool MemoryLine::Configure(int, int dataBitsIndex, int, int) {
    return open_ && dataBitsIndex >= 0 && dataBitsIndex <= kHighestDataBitsIndex;
}

bool MemoryLine::SetRts(bool) {
    return false;
}

void MemoryLine::Purge() {
    received_.clear();
}

bool MemoryLine::Write(QByteArrayView bytes) {
    if (!open_) {
        return false;
    }
    // Replies to successive writes pile up, so one read sees all of them at once unless Purge runs
    // between.
    received_ += responder_(bytes.toByteArray());
    return true;
}

std::optional<QByteArray> MemoryLine::ReadSome(int waitMs) {
    if (!open_) {
        return std::nullopt;
    }
    if (received_.isEmpty()) {
        // Silence lasts as long on this line as on any other.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
    // Hands over everything buffered and leaves the buffer empty; an empty result stands for
    // silence.
    return std::exchange(received_, QByteArray());
}

bool MemoryLine::Close() {
    const bool wasOpen = open_;
    open_ = false;
    received_.clear();
    return wasOpen;
}
