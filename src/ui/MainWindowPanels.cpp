#include "ui/MainWindowPanels.h"

#include "services/CTranslationController.h"
#include "services/TextNumbers.h"
#include "ui/TFrameConfiguration.h"
#include "ui/TFrameFeatures.h"
#include "ui/TPanelTraffic.h"
#include "ui/TPanelTrend.h"

#include <QDateTime>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolButton>

using CTranslationController::GetText;

namespace {

QDockWidget* MakeDock(QMainWindow& window, const char* name, QWidget* panel) {
    auto* dock = new QDockWidget(&window);
    dock->setObjectName(QString::fromLatin1(name));
    dock->setWidget(panel);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    return dock;
}

// The button follows the panel, which a dock's own close box may close too.
void Couple(QToolButton* button, QDockWidget* dock) {
    button->setCheckable(true);
    button->setChecked(!dock->isHidden());
    QObject::connect(button, &QToolButton::toggled, dock, [dock](bool open) {
        dock->setVisible(open);
        if (open) {
            dock->raise();
        }
    });
    QObject::connect(dock, &QDockWidget::visibilityChanged, button,
                     [button, dock] { button->setChecked(!dock->isHidden()); });
}

} // namespace

MainWindowPanels::MainWindowPanels(QMainWindow& window)
    : QObject(&window) {
    Traffic = new TPanelTraffic;
    Trend = new TPanelTrend;
    DockTraffic = MakeDock(window, "DockTraffic", Traffic);
    DockTrend = MakeDock(window, "DockTrend", Trend);
    // One at a time below the screen, on tabs, so that the screen keeps its room.
    window.tabifyDockWidget(DockTraffic, DockTrend);
    ApplyTexts();
}

void MainWindowPanels::AttachFeaturesBar(const TFrameFeatures& bar) {
    Couple(bar.ButtonTraffic, DockTraffic);
    Couple(bar.ButtonTrend, DockTrend);
}

void MainWindowPanels::FollowMonitoring(const TFrameConfiguration& configuration) {
    // Nothing was monitored between the screen before and this one; the old screen itself may
    // only go later, so the break is made here.
    Trend->BreakLines(QDateTime::currentMSecsSinceEpoch());
    connect(&configuration, &TFrameConfiguration::MonitoringRefreshed, Trend,
            [trend = Trend](const RegisterIdentificationList& shown,
                            const std::vector<ScreenLoading::EditorRow>& rows) {
                trend->AddReadings(shown, rows, QDateTime::currentMSecsSinceEpoch());
            });
}

void MainWindowPanels::ApplyTexts() {
    DockTraffic->setWindowTitle(GetText(TextNumber::TrafficTitle));
    DockTrend->setWindowTitle(GetText(TextNumber::TrendTitle));
    Traffic->ApplyTexts();
    Trend->ApplyTexts();
}

void MainWindowPanels::HideAll() {
    DockTraffic->hide();
    DockTrend->hide();
}
