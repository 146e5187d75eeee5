#pragma once

#include "comm/FrameTrace.h"
#include "screens/TrafficLog.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// What the traffic view shows of a frame, decided without any window: which frames pass its
// filter, the cells of a frame's row, and the rows as text to copy (CsvText makes them lines of a
// file).
namespace TrafficRows {

// The verdicts a view shows.
class VerdictFilter {
public:
    static VerdictFilter All();
    // Everything but requests and accepted replies: what a technician hunting a fault looks at.
    static VerdictFilter Problems();
    static VerdictFilter Only(FrameTrace::Verdict verdict);

    bool Passes(FrameTrace::Verdict verdict) const;
    bool operator==(const VerdictFilter&) const = default;

private:
    explicit VerdictFilter(std::uint16_t bits)
        : bits_(bits) {}
    std::uint16_t bits_;
};

// The verdicts in the order a filter offers them.
inline constexpr FrameTrace::Verdict kVerdicts[] = {
    FrameTrace::Verdict::Sent,  FrameTrace::Verdict::Accepted, FrameTrace::Verdict::Echo,
    FrameTrace::Verdict::Stale, FrameTrace::Verdict::BadCrc,   FrameTrace::Verdict::Exception,
    FrameTrace::Verdict::Noise, FrameTrace::Verdict::TimedOut, FrameTrace::Verdict::Discarded};

// The columns of a row, left to right.
enum class Column {
    Time,
    Direction,
    Slave,
    Function,
    Register,
    Address,
    Values,
    Bytes,
    Verdict,
    AnswerTime,
};
inline constexpr int kColumnCount = static_cast<int>(Column::AnswerTime) + 1;

// A column's title, in the language chosen.
QString ColumnTitle(Column column);
// The verdict's name in the language chosen.
QString VerdictText(FrameTrace::Verdict verdict);

// A frame's cells, in column order. The slave, function, register and values come from the frame
// where it carries them, else from the request it concerns (a read's reply carries no address);
// register names are those of the current description. A frame that is too short for a field
// leaves its cell empty.
QStringList Cells(const TrafficLog::Frame& frame);

// Cells joined by tabs, as a spreadsheet takes them from the clipboard.
QString TabLine(const QStringList& cells);
// The column titles as cells.
QStringList TitleCells();

} // namespace TrafficRows
