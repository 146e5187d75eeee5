#pragma once

#include <QWidget>

class QToolButton;

// The feature bar: one button per feature, captions under the pictures.
class TFrameFeatures : public QWidget {
    Q_OBJECT

public:
    explicit TFrameFeatures(QWidget* parent = nullptr);

    // Captions from their texts; the firmware button keeps its fixed caption.
    void ApplyTexts();

    QWidget* PanelFeatures = nullptr;
    QToolButton* ButtonStart = nullptr;
    QToolButton* ButtonCommunication = nullptr;
    QToolButton* ButtonSearch = nullptr;
    QToolButton* ButtonConfigurate = nullptr;
    QToolButton* ButtonWrite = nullptr;
    QToolButton* ButtonBatch = nullptr;
    QToolButton* ButtonTraffic = nullptr;
    QToolButton* ButtonTrend = nullptr;
    QToolButton* ButtonOptions = nullptr;
    QToolButton* ButtonAbout = nullptr;
    QToolButton* ButtonFirmwareUpdate = nullptr;
};
