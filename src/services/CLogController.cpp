#include "CLogController.h"

#include "CConfigurationController.h"

#include <QLocale>

namespace CLogController {

namespace {

struct LogState {
    LogSink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

// Qt's long time formats end in a time-zone name ("14:03:22 UTC") that the users' log lines
// never carried; the zone fields are dropped, quoted literal text is kept.
QString TimeFormatWithoutZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('t')) {
            continue;
        }
        result.append(c);
    }
    return result.trimmed();
}

void Dispatch(const QString& line) {
    if (!CConfigurationController::GetLogEnabled()) {
        return;
    }
    // A copy, because the sink may replace itself while it runs (it lets pending events run).
    const LogSink sink = State().sink;
    if (sink) {
        sink(line);
    }
}

} // namespace

void SetLogSink(LogSink sink) {
    State().sink = std::move(sink);
}

void WriteLog(const QString& text) {
    Dispatch(FormatLogLine(QDateTime::currentDateTime(), text));
}

void WriteLogSeparator() {
    Dispatch(SeparatorLine());
}

QString SeparatorLine() {
    return QLatin1Char('\n') + QString(46, QLatin1Char('-')) + QLatin1Char('\n');
}

QString FormatLogLine(const QDateTime& when, const QString& text) {
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(),
                           TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat))) +
           QStringLiteral(" - ") + text + QLatin1Char('\n');
}

} // namespace CLogController
