#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The start screen: the program's title and three ways in, each a large button with a caption
// and an explanation.
class TFrameStart : public QWidget {
    Q_OBJECT

public:
    explicit TFrameStart(QWidget* parent = nullptr);

    // Texts 41 to 47.
    void ApplyTexts();

    QLabel* LabelTitle = nullptr;
    QLabel* Logo = nullptr;
    QLabel* LabelVersionCaption = nullptr;
    QLabel* LabelVersionNumber = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* ButtonComm = nullptr;
    QLabel* LabelCommButton = nullptr;
    QLabel* MemoComm = nullptr;
    QWidget* Panel2 = nullptr;
    QToolButton* ButtonConfig = nullptr;
    QLabel* LabelConfigButton = nullptr;
    QLabel* MemoConfig = nullptr;
    QWidget* PanelButtons = nullptr;
    QToolButton* ButtonBatch = nullptr;
    QLabel* LabelBatchButton = nullptr;
    QLabel* MemoBatch = nullptr;
    QLabel* LinkLabel1 = nullptr;

private:
    void LinkLabel1LinkClick(const QString& link);
};
