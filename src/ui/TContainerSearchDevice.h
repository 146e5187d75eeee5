#pragma once

#include <QWidget>

class ProportionalPicture;
class QTextEdit;

// The search screen once a device is recognised: its picture beside its name, description and
// firmware version.
class TContainerSearchDevice : public QWidget {
    Q_OBJECT

public:
    explicit TContainerSearchDevice(QWidget* parent = nullptr);

    ProportionalPicture* ImageDevice = nullptr;
    QTextEdit* EditDevice = nullptr;
};
