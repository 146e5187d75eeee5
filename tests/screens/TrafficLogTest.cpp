/*
 * Checks the traffic log's ring. Frames are numbered consecutively from the first ever appended,
 * and FirstNumber and EndNumber bound the kept ones as a half-open range. At looks a frame up by
 * that number and returns it with the request that Append paired with it.
 */
#include "screens/TrafficLog.h"

#include <gtest/gtest.h>

// The ring of the traffic view: what it keeps, in which order, and the request each frame
// concerns.

namespace {

using FrameTrace::Event;
using FrameTrace::Verdict;

Event Frame(qint64 timeUs, Verdict verdict, const char* bytes = "") {
    // The last field is -1, the same as the default time since the request in the rows tests, and
    // the bytes default to empty.
    return {timeUs, verdict, QByteArray(bytes), -1};
}

TEST(TrafficRing, KeepsTheNewestFramesInOrderOnceFull) {
    TrafficLog log(3);
    for (qint64 time = 0; time < 5; ++time) {
        log.Append(Frame(time, Verdict::Noise));
    }
    EXPECT_EQ(log.Size(), 3U);
    // With capacity 3, five appends leave numbers 2 to 4, and each frame's time equals its number.
    EXPECT_EQ(log.FirstNumber(), 2U);
    EXPECT_EQ(log.EndNumber(), 5U);
    for (std::uint64_t number = log.FirstNumber(); number < log.EndNumber(); ++number) {
        EXPECT_EQ(log.At(number).Event.TimeUs, static_cast<qint64>(number));
    }
}

TEST(TrafficRing, ClearForgetsAllButNumbersGoOn) {
    TrafficLog log(4);
    log.Append(Frame(0, Verdict::Sent, "a"));
    log.Append(Frame(1, Verdict::Accepted, "b"));
    log.Clear();
    EXPECT_EQ(log.Size(), 0U);
    // Clearing moves FirstNumber up to EndNumber, which is 2 here, rather than resetting it.
    EXPECT_EQ(log.FirstNumber(), 2U);
    // Before and after the ring has gone round once.
    for (qint64 time = 2; time < 9; ++time) {
        log.Append(Frame(time, Verdict::Noise));
        EXPECT_EQ(log.At(log.EndNumber() - 1).Event.TimeUs, time);
    }
    EXPECT_EQ(log.Size(), 4U);
    // Times 2 to 8 get numbers 2 to 8, and capacity 4 keeps numbers 5 to 8.
    EXPECT_EQ(log.At(log.FirstNumber()).Event.TimeUs, 5);
}

TEST(TrafficRing, EveryFrameCarriesTheRequestSentBeforeIt) {
    TrafficLog log;
    log.Append(Frame(0, Verdict::Noise, "x"));
    log.Append(Frame(1, Verdict::Sent, "first"));
    log.Append(Frame(2, Verdict::Echo, "first"));
    log.Append(Frame(3, Verdict::TimedOut));
    log.Append(Frame(4, Verdict::Sent, "second"));
    log.Append(Frame(5, Verdict::Accepted, "reply"));
    // The noise frame comes before any Sent, so its request is empty. The echo and the time-out
    // keep first until second is sent.
    const char* expected[] = {"", "first", "first", "first", "second", "second"};
    for (std::uint64_t number = 0; number < 6; ++number) {
        EXPECT_EQ(log.At(number).Request, QByteArray(expected[number])) << number;
    }
}

} // namespace
