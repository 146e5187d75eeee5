/*
 * Keeps the one trace sink and a clock in a single static state; SetSink installs the sink and
 * restarts the clock, so event times count from then. Record stamps each event in microseconds and
 * passes it on only while a sink is set. FormatEvent turns an event into one text line, using
 * VerdictName for the verdict word.
 */
#include "comm/FrameTrace.h"

#include <QElapsedTimer>

namespace FrameTrace {

namespace {

struct TraceState {
    Sink sink;
    QElapsedTimer clock;
};

// Created on first use, and lives for the rest of the program.
TraceState& State() {
    static TraceState state;
    return state;
}

// The exception code follows the slave address and the function code.
constexpr qsizetype kExceptionCodeIndex = 2;

} // namespace

void SetSink(Sink sink) {
    State().sink = std::move(sink);
    State().clock.start();
}

bool IsOn() {
    return static_cast<bool>(State().sink);
}

void Record(Verdict verdict, const QByteArray& bytes, qint64 sinceRequestUs) {
    TraceState& state = State();
    if (state.sink) {
        // nsecsElapsed / 1000 gives microseconds since the last SetSink.
        state.sink({state.clock.nsecsElapsed() / 1000, verdict, bytes, sinceRequestUs});
    }
}

QString VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Sent:
        return QStringLiteral("sent");
    case Verdict::Accepted:
        return QStringLiteral("accepted");
    case Verdict::Echo:
        return QStringLiteral("echo");
    case Verdict::Stale:
        return QStringLiteral("stale");
    case Verdict::BadCrc:
        return QStringLiteral("bad CRC");
    case Verdict::Exception:
        return QStringLiteral("exception");
    case Verdict::Noise:
        return QStringLiteral("noise");
    case Verdict::TimedOut:
        return QStringLiteral("time-out");
    case Verdict::Discarded:
        return QStringLiteral("discarded");
    }
    // Reached only for a value outside the enumerators, giving an empty name.
    return QString();
}

QString FormatEvent(const Event& event) {
    QString verdict = VerdictName(event.Kind);
    // The size check skips the code when a frame is shorter than three bytes.
    if (event.Kind == Verdict::Exception && event.Bytes.size() > kExceptionCodeIndex) {
        verdict += QLatin1Char(' ') +
                   QString::number(static_cast<std::uint8_t>(event.Bytes[kExceptionCodeIndex]));
    }
    if (event.SinceRequestUs >= 0) {
        // SinceRequestUs 12345 gives " after 12.35 ms"; the default -1 adds nothing.
        verdict += QStringLiteral(" after %1 ms").arg(event.SinceRequestUs / 1000.0, 0, 'f', 2);
    }
    const QString bytes =
        event.Bytes.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(event.Bytes.toHex(' '));
    // The time is right-aligned in ten characters, so TimeUs 1500 shows as "     1.500 ms"; only
    // Sent frames get '>'.
    return QStringLiteral("%1 ms %2 %3  %4")
        .arg(event.TimeUs / 1000.0, 10, 'f', 3)
        .arg(event.Kind == Verdict::Sent ? QLatin1Char('>') : QLatin1Char('<'))
        .arg(bytes, verdict);
}

} // namespace FrameTrace
