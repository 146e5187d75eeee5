#pragma once

#include <QWidget>

class TFrameFeatures;

// A screen under the feature bar: the bar on top, the screen below.
class TContainerFeatures : public QWidget {
    Q_OBJECT

public:
    explicit TContainerFeatures(QWidget* parent = nullptr);

    // Places the screen below the bar; the container owns it from then on.
    void SetContent(QWidget* content);

    TFrameFeatures* FeaturesBar = nullptr;
    QWidget* PanelFrame = nullptr;
};
