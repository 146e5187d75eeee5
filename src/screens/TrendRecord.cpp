/*
 * Turns the shown texts of monitored registers into numbers and keeps them per register over time
 * for the trend plot. Recording::Add reads each text with ReadShownNumber and appends it to the
 * register's series, Break appends a reading without a number that splits the lines, and
 * TrimBefore drops old readings. Polylines cuts the readings of a time window into gap-free runs,
 * shapes steps and thins dense runs; ReadingAt and CsvLines read the same readings.
 */
#include "screens/TrendRecord.h"

#include "logic/TypeConversions.h"
#include "logic/ValueRepresentation.h"
#include "model/Registers.h"
#include "screens/CsvText.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QDateTime>

#include <algorithm>
#include <map>

namespace TrendRecord {

namespace {

using CTranslationController::GetText;
using CTranslationController::TranslateText;

// The prefix and suffix are stripped only where the text has them, then spaces are trimmed: with
// suffix "V", "12.5 V" becomes "12.5".
QString WithoutAffixes(const RegisterPtr& reg, const QString& text) {
    const AffixAppend& affixes = reg->VisualFormatting.AffixAppend;
    QString inner = text;
    if (!affixes.Prefix.isEmpty() && inner.startsWith(affixes.Prefix)) {
        inner.remove(0, affixes.Prefix.size());
    }
    if (!affixes.Suffix.isEmpty() && inner.endsWith(affixes.Suffix)) {
        inner.chop(affixes.Suffix.size());
    }
    return inner.trimmed();
}

// The points of one run without a gap, lowest and highest of each bucket where there are more
// points than the plot has room for; in time order, so that the line keeps its shape.
void AppendThinned(QList<QPointF>& line, const std::vector<QPointF>& run, qint64 fromMs,
                   qint64 toMs, int buckets) {
    // A bucket keeps up to two points, so a run of at most 2 × buckets points is drawn as it is.
    if (static_cast<qsizetype>(run.size()) <= 2 * static_cast<qsizetype>(buckets)) {
        line.append(QList<QPointF>(run.cbegin(), run.cend()));
        return;
    }
    // Buckets split the whole window, not the run, and an empty or reversed window counts as 1 ms
    // wide: 0 to 10000 ms in 100 buckets gives 100 ms each.
    const double width = static_cast<double>(std::max<qint64>(toMs - fromMs, 1)) / buckets;
    std::size_t i = 0;
    while (i < run.size()) {
        // Truncation toward zero puts a point less than one bucket before fromMs into bucket 0.
        const auto bucket = static_cast<qint64>((run[i].x() - fromMs) / width);
        std::size_t low = i;
        std::size_t high = i;
        std::size_t j = i;
        // Consecutive points of the same bucket form one group, which relies on the run being in
        // time order; j ends at the first point of another bucket.
        for (; j < run.size() && static_cast<qint64>((run[j].x() - fromMs) / width) == bucket;
             ++j) {
            // On ties the earlier index is kept, so a flat bucket yields a single point.
            low = run[j].y() < run[low].y() ? j : low;
            high = run[j].y() > run[high].y() ? j : high;
        }
        // Low and high are appended in time order so the line never runs backwards: high at index
        // 3 and low at 5 append 3, then 5.
        line.append(run[std::min(low, high)]);
        if (low != high) {
            line.append(run[std::max(low, high)]);
        }
        i = j;
    }
}

// Digits of a bit pattern, which read as a decimal number would be a number nobody meant.
bool ShowsBitPattern(const RegisterPtr& reg) {
    const QString& target = reg->VisualFormatting.TypeConversion.TargetType;
    for (const char* name : {"bin", "binary", "hexa", "hexadecimal"}) {
        if (target.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

ShownNumber ReadShownNumber(const QString& uniqueIdentifier, const QString& shownText) {
    ShownNumber number;
    if (shownText.isEmpty()) {
        return number;
    }
    // An enumeration's number is the index of the option whose translated text matches, so the
    // third option gives 2.
    const QStringList options = CRegistersLogicController::GetEnumerationTexts(uniqueIdentifier);
    if (!options.isEmpty()) {
        number.Steps = true;
        for (qsizetype i = 0; i < options.size(); ++i) {
            if (TranslateText(options[i]) == shownText) {
                number.Value = static_cast<double>(i);
                return number;
            }
        }
    } else {
        const RegisterPtr reg = CRegistersLogicController::FindRegister(uniqueIdentifier);
        // A bit pattern gets no number and falls through to the reason below.
        if (!ShowsBitPattern(reg)) {
            number.Value = TypeConversions::ReadRegionalFloat(WithoutAffixes(reg, shownText));
            if (number.Value) {
                return number;
            }
        }
    }
    // Reached by an enumeration text that matches no option, by a bit pattern, or by a text that
    // does not read as a number; Value stays empty.
    number.Why = GetText(TextNumber::ShowsNoNumber) + shownText;
    return number;
}

void Recording::Add(qint64 timeMs, const QString& uniqueIdentifier, const QString& name,
                    const QString& shownText) {
    auto found = std::find_if(series_.begin(), series_.end(), [&](const Series& series) {
        return series.UniqueIdentifier == uniqueIdentifier;
    });
    if (found == series_.end()) {
        // A new series starts without steps or a reason; the lines below set them from this
        // reading.
        series_.push_back({uniqueIdentifier, name, false, QString(), {}});
        found = series_.end() - 1;
    }
    const ShownNumber number = ReadShownNumber(uniqueIdentifier, shownText);
    // Name, Steps and Why follow the newest reading, so a renamed register or a changed
    // representation applies to the whole series.
    found->Name = name;
    found->Steps = number.Steps;
    found->Why = number.Why;
    found->Readings.push_back({timeMs, number.Value, shownText});
}

void Recording::Break(qint64 timeMs) {
    for (Series& series : series_) {
        // A marker is added only after a reading with a number, so a series that already ends in a
        // gap gets no second one.
        if (!series.Readings.empty() && series.Readings.back().Value) {
            series.Readings.push_back({timeMs, std::nullopt, QString()});
        }
    }
}

void Recording::TrimBefore(qint64 timeMs) {
    for (Series& series : series_) {
        // Readings are oldest first, so popping from the front until one is at or after timeMs
        // leaves all later ones.
        while (!series.Readings.empty() && series.Readings.front().TimeMs < timeMs) {
            series.Readings.pop_front();
        }
    }
    // A series emptied here is removed; Add starts it again when its register is read once more.
    std::erase_if(series_, [](const Series& series) { return series.Readings.empty(); });
}

void Recording::Clear() {
    series_.clear();
}

std::vector<QList<QPointF>> Polylines(const Series& series, qint64 fromMs, qint64 toMs,
                                      int buckets) {
    std::vector<QList<QPointF>> lines;
    const std::deque<Reading>& readings = series.Readings;
    // The binary searches rely on the readings being sorted by TimeMs.
    auto begin =
        std::lower_bound(readings.cbegin(), readings.cend(), fromMs,
                         [](const Reading& reading, qint64 time) { return reading.TimeMs < time; });
    // One reading before the window is kept so that the line reaches its left edge.
    if (begin != readings.cbegin()) {
        --begin;
    }
    auto end =
        std::upper_bound(begin, readings.cend(), toMs,
                         [](qint64 time, const Reading& reading) { return time < reading.TimeMs; });
    // One reading past toMs is kept as well: readings at 0, 10, 20 and 30 with a window of 15-25
    // yield 10, 20 and 30.
    if (end != readings.cend()) {
        ++end;
    }
    std::vector<QPointF> run;
    const auto closeRun = [&] {
        if (!run.empty()) {
            lines.emplace_back();
            AppendThinned(lines.back(), run, fromMs, toMs, std::max(buckets, 1));
            run.clear();
        }
    };
    for (auto it = begin; it != end; ++it) {
        // A reading without a number ends the current run, so no line joins across a gap.
        if (!it->Value) {
            closeRun();
            continue;
        }
        const QPointF point(static_cast<double>(it->TimeMs), *it->Value);
        // For steps, a repeated level adds nothing, and a change first adds the old level at the
        // new time, giving a flat then a vertical segment: (0,1), (10,1), (20,3) becomes (0,1),
        // (20,1), (20,3).
        if (series.Steps && !run.empty()) {
            if (run.back().y() == point.y()) {
                continue;
            }
            run.emplace_back(point.x(), run.back().y());
        }
        run.push_back(point);
    }
    // A step line holds its last level up to the last reading, which may repeat it.
    if (series.Steps && !run.empty() && end != begin && std::prev(end)->Value &&
        run.back().x() < static_cast<double>(std::prev(end)->TimeMs)) {
        // Following that example, a further reading (30,3) adds only (30,3) here.
        run.emplace_back(static_cast<double>(std::prev(end)->TimeMs), run.back().y());
    }
    closeRun();
    return lines;
}

const Reading* ReadingAt(const Series& series, qint64 timeMs) {
    const auto after =
        std::upper_bound(series.Readings.cbegin(), series.Readings.cend(), timeMs,
                         [](qint64 time, const Reading& reading) { return time < reading.TimeMs; });
    // upper_bound finds the first reading after timeMs; the one before it is the reading in force.
    return after == series.Readings.cbegin() ? nullptr : &*std::prev(after);
}

QStringList CsvLines(const Recording& recording, const QString& timeTitle) {
    const std::vector<Series>& all = recording.AllSeries();
    QStringList titles{timeTitle};
    // An ordered map merges the ticks of all series by time, in ascending order.
    std::map<qint64, QStringList> ticks;
    for (std::size_t column = 0; column < all.size(); ++column) {
        titles.append(all[column].Name);
        for (const Reading& reading : all[column].Readings) {
            QStringList& cells = ticks[reading.TimeMs];
            // Each tick row is sized to the number of series, so a series without a reading at
            // that tick leaves an empty cell.
            cells.resize(static_cast<qsizetype>(all.size()));
            if (reading.Value) {
                // Up to 15 significant digits; QString::number uses "." whatever the locale.
                cells[static_cast<qsizetype>(column)] = QString::number(*reading.Value, 'g', 15);
            }
        }
    }
    QStringList lines{CsvText::Line(titles)};
    for (const auto& [timeMs, cells] : ticks) {
        lines.append(CsvText::Line(
            QStringList{QDateTime::fromMSecsSinceEpoch(timeMs).toString(Qt::ISODateWithMs)} +
            cells));
    }
    return lines;
}

} // namespace TrendRecord
