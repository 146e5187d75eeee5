#pragma once

#include <QWidget>

class QCommandLinkButton;
class QLabel;
class QProgressBar;

// The foot of the search screen: the progress of a search, its status line, and the buttons that
// lead on from a recognised device.
class TContainerProgress : public QWidget {
    Q_OBJECT

public:
    explicit TContainerProgress(QWidget* parent = nullptr);

    QProgressBar* ProgressStatus = nullptr;
    QLabel* LabelStatus = nullptr;
    QCommandLinkButton* ButtonConfigure = nullptr;
    QCommandLinkButton* ButtonRetry = nullptr;
};
