#pragma once

#include "comm/FrameTrace.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

// The frames of the session as the traffic view lists them: the last frames the master sent and
// received, with its verdicts, kept in a ring so that a long session costs a bounded memory.
// Every frame gets the next number of the session; the numbers go on after a clear, so that a
// view can tell which of the frames it shows are still kept.
class TrafficLog {
public:
    static constexpr std::size_t kDefaultCapacity = 100'000;

    struct Frame {
        FrameTrace::Event Event;
        // The request last sent before the frame, which a reply, an echo or a time-out concerns;
        // empty before the first request.
        QByteArray Request;
    };

    explicit TrafficLog(std::size_t capacity = kDefaultCapacity);

    // Keeps the event, forgetting the oldest frame when the ring is full.
    void Append(const FrameTrace::Event& event);
    // Forgets every frame kept.
    void Clear();

    // The number of the oldest frame kept, and one past the newest: both equal when none is.
    std::uint64_t FirstNumber() const { return first_; }
    std::uint64_t EndNumber() const { return end_; }
    std::size_t Size() const { return static_cast<std::size_t>(end_ - first_); }
    std::size_t Capacity() const { return capacity_; }
    // A kept frame: FirstNumber() <= number < EndNumber().
    const Frame& At(std::uint64_t number) const;

private:
    std::size_t capacity_;
    std::vector<Frame> slots_; // grows to the capacity, then is overwritten in turn
    std::uint64_t first_ = 0;
    std::uint64_t end_ = 0;
    QByteArray request_;
};
