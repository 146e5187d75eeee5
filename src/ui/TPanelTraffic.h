#pragma once

#include "screens/TrafficLog.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;
class QTimer;
class QToolButton;
class TrafficTableModel;

// Every frame the master sends and receives during the session, with its verdict, listed for a
// technician hunting a bus fault. The panel records from the moment it is made, shown or not; the
// list takes what arrived at each refresh, so that a busy line never repaints it frame by frame.
class TPanelTraffic : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 200;

    explicit TPanelTraffic(QWidget* parent = nullptr,
                           std::size_t capacity = TrafficLog::kDefaultCapacity);
    ~TPanelTraffic() override;

    void ApplyTexts();
    // The list takes the frames that came since the last refresh, unless paused.
    void RefreshList();
    // Copies the selected rows, tab-separated, to the clipboard.
    void CopyRows();
    // Asks for a file and writes the rows the filter passes to it as CSV.
    void SaveCsv();

    const TrafficLog& Log() const { return log_; }
    TrafficTableModel& Model() { return *model_; }

    QComboBox* ComboFilter = nullptr;
    QToolButton* ButtonPause = nullptr;
    QToolButton* ButtonClear = nullptr;
    QToolButton* ButtonCopy = nullptr;
    QToolButton* ButtonSaveCsv = nullptr;
    QLabel* LabelCount = nullptr;
    QTableView* TableFrames = nullptr;
    QTimer* TimerRefresh = nullptr;

private:
    void FilterChanged(int index);
    void ShowCount();

    TrafficLog log_;
    TrafficTableModel* model_ = nullptr;
    bool following_ = true;
};
