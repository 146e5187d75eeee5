#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The on-screen log. Lines go to a sink that the main window installs; while logging is switched
// off (CConfigurationController::SetLogEnabled) or no sink is installed, nothing happens.
namespace CLogController {

using LogSink = std::function<void(const QString&)>;

// An empty sink removes the current one.
void SetLogSink(LogSink sink);

// Passes date and time, " - ", `text` and a line feed to the sink.
void WriteLog(const QString& text);
// Passes SeparatorLine to the sink.
void WriteLogSeparator();
// A line feed, 46 hyphens and a line feed, without date and time.
QString SeparatorLine();

// The line WriteLog passes on at `when`: the default locale's short date, a blank, its long
// time without the time zone, " - ", `text`, a line feed.
QString FormatLogLine(const QDateTime& when, const QString& text);

} // namespace CLogController
