#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// Every frame the Modbus master sends and receives, with the master's verdict on it, for
// technicians hunting wiring faults: the command-line tool prints the events, a view may list
// them. Off until a sink is set; one sink for the whole program, as there is one line.
namespace FrameTrace {

enum class Verdict : std::uint8_t {
    Sent,      // a request went out
    Accepted,  // the reply to the request
    Echo,      // the request itself, sent back by a two-wire converter
    Stale,     // a whole frame that does not answer the request: late, or from another slave
    BadCrc,    // the reply's header with a wrong CRC
    Exception, // the slave refused the request
    Noise,     // bytes that begin no frame
    TimedOut,  // nothing acceptable came within the read's time-out (no bytes)
    Discarded, // bytes that came while the master waited for the line to go quiet
};

struct Event {
    qint64 TimeUs = 0; // since tracing was switched on
    Verdict Kind = Verdict::Sent;
    QByteArray Bytes;
    qint64 SinceRequestUs = -1; // for what was received: the time since the request went out
};

using Sink = std::function<void(const Event&)>;

// Switches tracing on with `sink`, or off with an empty one, and restarts the clock.
void SetSink(Sink sink);
bool IsOn();
// Hands one event to the sink, when there is one.
void Record(Verdict verdict, const QByteArray& bytes, qint64 sinceRequestUs = -1);

// The verdict as the trace shows it: "sent", "accepted", "echo", "stale", "bad CRC",
// "exception", "noise", "time-out", "discarded".
QString VerdictName(Verdict verdict);
// One line: the time in milliseconds, the direction, the bytes in hex and the verdict (with
// the exception code, and the time the answer took).
QString FormatEvent(const Event& event);

} // namespace FrameTrace
