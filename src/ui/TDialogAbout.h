#pragma once

#include "model/Device.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// One line per description, in the order given: translated commercial name, " - f" and the
// firmware version, " - v" and the version.
QStringList AboutDeviceLines(const std::vector<DevicePtr>& devices);

// The about dialog: the program's name and version and the devices it supports.
class TDialogAbout : public QDialog {
    Q_OBJECT

public:
    explicit TDialogAbout(QWidget* parent = nullptr);

    // Lists the catalogue's devices and sets every caption from its text number.
    void FormShow();
    void ApplyTexts();

    QLabel* LabelName = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelVersionNumber = nullptr;
    QGroupBox* GroupDevices = nullptr;
    QPlainTextEdit* MemoDevices = nullptr;
    QPushButton* ButtonOk = nullptr;
};
