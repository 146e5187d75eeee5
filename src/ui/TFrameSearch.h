#pragma once

#include "ui/TFrameScreen.h"

class QLabel;

// The screen on which the connected device is recognised.
class TFrameSearch : public TFrameScreen {
    Q_OBJECT

public:
    explicit TFrameSearch(QWidget* parent = nullptr);

    // The state before a recognition.
    void ShowSearchButton();
    // The device recognised before.
    void ShowDevicePanel();

    void ApplyTexts() override;

    QLabel* LabelSearch = nullptr;
};
