#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The search screen before a device is recognised: a large button that starts the search.
class TContainerSearchButton : public QWidget {
    Q_OBJECT

public:
    explicit TContainerSearchButton(QWidget* parent = nullptr);

    QToolButton* ButtonSearch = nullptr;
    QLabel* LabelSearch = nullptr;
};
