#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The values of the monitoring list over time, as the trend plot draws them, decided without any
// window: what number a shown value is, the series with their gaps, the part of them a time
// window holds, and the same as lines of a CSV file.
namespace TrendRecord {

// What a value as the monitoring list shows it is as a number: the number the representation
// shows (prefix and suffix aside), or for an enumeration the position of its option, drawn as
// steps. No number for an empty text (the read failed: a gap) or a text that reads as none, with
// the reason in `Why`.
struct ShownNumber {
    std::optional<double> Value;
    bool Steps = false;
    QString Why;
};
// For a register of the current description.
ShownNumber ReadShownNumber(const QString& uniqueIdentifier, const QString& shownText);

// One reading at one monitoring tick; none where nothing could be drawn.
struct Reading {
    qint64 TimeMs = 0;
    std::optional<double> Value;
    QString Text;
};

struct Series {
    QString UniqueIdentifier;
    QString Name;
    bool Steps = false;
    // Why the last reading had no number although one was shown; empty otherwise.
    QString Why;
    std::deque<Reading> Readings; // oldest first
};

// The readings of every monitored register, oldest first, for as long as the widest window.
class Recording {
public:
    // One register's value at a tick; a register not seen before starts a series.
    void Add(qint64 timeMs, const QString& uniqueIdentifier, const QString& name,
             const QString& shownText);
    // A break in every series: the monitoring stopped, so the lines must not join across it.
    void Break(qint64 timeMs);
    // Forgets the readings before `timeMs`; a series left without readings goes.
    void TrimBefore(qint64 timeMs);
    void Clear();

    const std::vector<Series>& AllSeries() const { return series_; }

private:
    std::vector<Series> series_;
};

// The lines that draw a series between two times: one per run of readings without a gap, each
// of at most about 2 × `buckets` points (the lowest and highest reading of each bucket where there
// are more); steps turn each change into a vertical rise at the time it was read. The readings
// just before `fromMs` and just after `toMs` are included, so that a line crosses the edges.
std::vector<QList<QPointF>> Polylines(const Series& series, qint64 fromMs, qint64 toMs,
                                      int buckets);

// The reading in force at a time: the last one at or before it; none before the first.
const Reading* ReadingAt(const Series& series, qint64 timeMs);

// The recording as a CSV file: a title line (time, then the series' names), then a line per tick
// with each series' number ("." as decimal separator); a gap or a value without a number is an
// empty cell.
QStringList CsvLines(const Recording& recording, const QString& timeTitle);

} // namespace TrendRecord
