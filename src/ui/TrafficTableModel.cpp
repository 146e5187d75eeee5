/*
 * Presents the numbers of the traffic log's frames that pass a verdict filter as table rows,
 * rebuilt from the log only when Refresh or SetFilter runs. rows_ holds frame numbers in rising
 * order and seen_ marks how far the log has been scanned; Refresh first drops rows whose frames
 * the log has let go from its front, then scans from seen_ to the log's end and appends what
 * passes, signalling each change to the view. Cell text comes from TrafficRows and is cached for
 * one row at a time; backgrounds follow the frame's verdict and alignment the column.
 */
#include "ui/TrafficTableModel.h"

#include <QColor>

namespace {

using FrameTrace::Verdict;

// Failures stand out in red, frames passed over in amber; what went well stays plain.
QVariant VerdictBackground(Verdict verdict) {
    switch (verdict) {
    case Verdict::BadCrc:
    case Verdict::Exception:
    case Verdict::TimedOut:
        return QColor(0xFF, 0xE1, 0xE1);
    case Verdict::Stale:
    case Verdict::Noise:
    case Verdict::Discarded:
        return QColor(0xFF, 0xF1, 0xCC);
    case Verdict::Sent:
    case Verdict::Accepted:
    case Verdict::Echo:
        return {};
    }
    // Reached only by a verdict value outside the cases listed, which then gets no background.
    return {};
}

} // namespace

TrafficTableModel::TrafficTableModel(const TrafficLog& log, QObject* parent)
    : QAbstractTableModel(parent)
    , log_(log)
    , seen_(log.FirstNumber()) {}

void TrafficTableModel::SetFilter(TrafficRows::VerdictFilter filter) {
    beginResetModel();
    filter_ = filter;
    rows_.clear();
    // The whole kept log is scanned again under the new filter.
    seen_ = log_.FirstNumber();
    cachedRow_ = -1;
    // The reset ends before Refresh, so the rows found are announced to the view as ordinary
    // inserts into an empty model.
    endResetModel();
    Refresh();
}

void TrafficTableModel::Refresh(bool appendNew) {
    std::size_t forgotten = 0;
    // Rows are in rising frame order, so the forgotten ones are all at the front: with rows 8, 9,
    // 12 and the log now starting at 10, two rows go.
    while (forgotten < rows_.size() && rows_[forgotten] < log_.FirstNumber()) {
        ++forgotten;
    }
    if (forgotten > 0) {
        beginRemoveRows({}, 0, static_cast<int>(forgotten) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(forgotten));
        // Row numbers shift after the removal, so the cached cells may no longer belong to the row
        // they were made for.
        cachedRow_ = -1;
        endRemoveRows();
    }
    if (!appendNew) {
        return;
    }
    std::vector<std::uint64_t> passed;
    // Starting at the log's first number skips frames dropped from the log before they were ever
    // looked at.
    for (std::uint64_t number = std::max(seen_, log_.FirstNumber()); number < log_.EndNumber();
         ++number) {
        if (filter_.Passes(log_.At(number).Event.Kind)) {
            passed.push_back(number);
        }
    }
    // Moved to the end even when nothing passed, so frames that failed the filter are not looked
    // at again.
    seen_ = log_.EndNumber();
    if (passed.empty()) {
        return;
    }
    const int first = static_cast<int>(rows_.size());
    // The new rows go after the existing ones, e.g. with 5 rows and 3 passing frames, rows 5 to 7
    // are announced.
    beginInsertRows({}, first, first + static_cast<int>(passed.size()) - 1);
    rows_.insert(rows_.end(), passed.cbegin(), passed.cend());
    endInsertRows();
}

const TrafficLog::Frame& TrafficTableModel::FrameAt(int row) const {
    return log_.At(rows_[static_cast<std::size_t>(row)]);
}

QStringList TrafficTableModel::RowCells(int row) const {
    const std::uint64_t number = rows_[static_cast<std::size_t>(row)];
    // Both the row and its frame number must match, so a row that now shows another frame gets its
    // cells made afresh.
    if (row != cachedRow_ || number != cachedNumber_) {
        cachedCells_ = TrafficRows::Cells(log_.At(number));
        cachedRow_ = row;
        cachedNumber_ = number;
    }
    return cachedCells_;
}

int TrafficTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrafficTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TrafficRows::kColumnCount;
}

QVariant TrafficTableModel::data(const QModelIndex& index, int role) const {
    // Guards against stale indexes held by a view after rows were removed.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return RowCells(index.row()).value(index.column());
    case Qt::BackgroundRole:
        return VerdictBackground(FrameAt(index.row()).Event.Kind);
    case Qt::TextAlignmentRole: {
        using TrafficRows::Column;
        const auto column = static_cast<Column>(index.column());
        // Numeric columns are right-aligned so their digits line up; every other column is
        // left-aligned.
        const bool number = column == Column::Time || column == Column::Slave ||
                            column == Column::Function || column == Column::AnswerTime;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant TrafficTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The section is taken as a column number; only horizontal display titles are given, vertical
    // headers get none.
    return TrafficRows::ColumnTitle(static_cast<TrafficRows::Column>(section));
}
