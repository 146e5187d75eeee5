#pragma once

#include "screens/TrafficLog.h"
#include "screens/TrafficRows.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <deque>

// The frames of a traffic log that pass a filter, as rows of a table view. The log is read only
// when Refresh is called, so that frames arriving one by one cost the view nothing until then.
class TrafficTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TrafficTableModel(const TrafficLog& log, QObject* parent = nullptr);

    // The rows again, from every frame kept that passes.
    void SetFilter(TrafficRows::VerdictFilter filter);
    // Drops the rows of frames the log no longer keeps; with `appendNew`, appends the frames that
    // came since the last call and pass.
    void Refresh(bool appendNew = true);

    // The frame of a row.
    const TrafficLog::Frame& FrameAt(int row) const;
    // A row's cells, as the columns show them.
    QStringList RowCells(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TrafficLog& log_;
    TrafficRows::VerdictFilter filter_ = TrafficRows::VerdictFilter::All();
    std::deque<std::uint64_t> rows_; // the numbers of the frames shown
    std::uint64_t seen_ = 0;         // one past the last frame looked at
    // A view asks for a row cell by cell; its cells are made once.
    mutable int cachedRow_ = -1;
    mutable std::uint64_t cachedNumber_ = 0;
    mutable QStringList cachedCells_;
};
