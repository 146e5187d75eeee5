#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;
class TFrameConfiguration;
class TFrameFeatures;
class TPanelTraffic;
class TPanelTrend;

// The traffic view and the trend plot, docked in the main window below the screen shown. Both
// outlive the screens: the traffic view records the whole session, the trend plot every
// monitoring tick of every configuration screen. The feature bar's buttons show and hide them.
class MainWindowPanels : public QObject {
    Q_OBJECT

public:
    explicit MainWindowPanels(QMainWindow& window);

    // The bar's traffic and trend buttons show whether their panel is open, and open or close it.
    void AttachFeaturesBar(const TFrameFeatures& bar);
    // The trend plot takes the screen's monitoring ticks; its lines break where the screen begins.
    void FollowMonitoring(const TFrameConfiguration& configuration);
    void ApplyTexts();
    // The panels close; they go on recording.
    void HideAll();

    QDockWidget* DockTraffic = nullptr;
    QDockWidget* DockTrend = nullptr;
    TPanelTraffic* Traffic = nullptr;
    TPanelTrend* Trend = nullptr;
};
