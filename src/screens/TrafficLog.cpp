/*
 * Frames sit in a vector used as a ring, each at its session number modulo the capacity; Append
 * grows the vector until full, then overwrites the oldest slot, and Clear only moves the first
 * number up.
 */
#include "screens/TrafficLog.h"

#include <algorithm>

TrafficLog::TrafficLog(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {}

void TrafficLog::Append(const FrameTrace::Event& event) {
    if (event.Kind == FrameTrace::Verdict::Sent) {
        request_ = event.Bytes;
    }
    Frame frame{event, request_};
    const auto slot = static_cast<std::size_t>(end_ % capacity_);
    if (slot == slots_.size()) {
        slots_.push_back(std::move(frame));
    } else {
        slots_[slot] = std::move(frame);
    }
    ++end_;
    // The slot just overwritten held frame first_, which is no longer kept.
    if (end_ - first_ > capacity_) {
        ++first_;
    }
}

void TrafficLog::Clear() {
    first_ = end_;
}

const TrafficLog::Frame& TrafficLog::At(std::uint64_t number) const {
    return slots_[static_cast<std::size_t>(number % capacity_)];
}
