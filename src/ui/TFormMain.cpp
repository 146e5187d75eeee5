/*
 * Switches the main window between its screens and keeps the window's size, feature bar and texts
 * in step with the screen shown. Each Show method first asks the screen shown through
 * MayLeaveScreen, then calls LeaveScreen and stops any configuration monitoring, and only then
 * builds the next screen. Install wraps a screen in a new TContainerFeatures whose feature bar is
 * wired back to these methods, and DiscardScreensBut removes whatever PanelFrame held before. The
 * QPointer fields currentFrame_, container_ and startFrame_ say what is shown: currentFrame_ and
 * container_ are null on the start screen, so the methods that need them return early there. Log
 * lines reach the screen shown through the sink the constructor installs and the destructor
 * removes.
 */
#include "ui/TFormMain.h"

#include "descriptions/CDescriptionsController.h"
#include "logic/RegisterValueCache.h"
#include "screens/FeatureButtons.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "services/ProgramIdentity.h"
#include "services/TextNumbers.h"
#include "ui/Artwork.h"
#include "ui/ErrorDisplay.h"
#include "ui/MainWindowPanels.h"
#include "ui/PromptService.h"
#include "ui/SavedConfigurationChoice.h"
#include "ui/TContainerFeatures.h"
#include "ui/TDialogAbout.h"
#include "ui/TFormBootLoader.h"
#include "ui/TFormConnectionParameters.h"
#include "ui/TFormOptions.h"
#include "ui/TFrameBatch.h"
#include "ui/TFrameConfiguration.h"
#include "ui/TFrameFeatures.h"
#include "ui/TFrameScreen.h"
#include "ui/TFrameSearch.h"
#include "ui/TFrameStart.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

// The screens and windows the feature bar can open so far; the others' buttons stay disabled.
constexpr FeatureAvailability kAvailableFeatures{
    .Configuration = true, .Batch = true, .FirmwareUpdate = true};

// A device that has taken new firmware restarts before it answers again.
constexpr std::chrono::milliseconds kFirmwareRestartWait{2000};

// kCreationSize is the window's first size and the least size UseSizeableWindow grows a normal
// window to; kStartSize is the start screen's fixed width and least height.
constexpr QSize kCreationSize(784, 562);
constexpr QSize kStartSize(760, 469);

// The monitoring of a configuration screen that is being left reads no more.
void StopMonitoring(TFrameScreen* frame) {
    // qobject_cast gives null for a null frame and for any screen that is not a configuration
    // screen, so those pass through untouched.
    if (auto* configuration = qobject_cast<TFrameConfiguration*>(frame)) {
        configuration->TimerMonitoring->stop();
    }
}

// Every click handler is wrapped in Guarded, as this window's event handlers are.
template <typename Handler>
void ConnectClick(QAbstractButton* button, QObject* context, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, context, Guarded(std::move(handler)));
}

} // namespace

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
    , firmwareRestartWait_(kFirmwareRestartWait)
    , searchProgressWait_(TFrameSearch::DefaultProgressWait) {
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(ProgramName());
    setWindowIcon(QIcon(LogoPixmap(64)));

    CConfigurationController::LoadSettings();
    CTranslationController::LoadLanguages();
    CTranslationController::UseToolkitTranslations();
    CDescriptionsController::BuildDescriptionCatalogue(ProgramFolder() +
                                                       QStringLiteral("/descriptors"));
    // The sink captures this; the destructor sets an empty sink so that no line reaches a
    // destroyed window.
    CLogController::SetLogSink([this](const QString& line) { DispatchLogLine(line); });
    PromptService::InstallConfirmationPrompt();

    // PanelFrame holds the screen shown, with no margins; ShowStart and Install add to its layout
    // and DiscardScreensBut empties it.
    PanelFrame = new QWidget(this);
    PanelFrame->setObjectName(QStringLiteral("PanelFrame"));
    auto* frameLayout = new QVBoxLayout(PanelFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(PanelFrame);
    panels_ = new MainWindowPanels(*this);

    resize(kCreationSize);
}

TFormMain::~TFormMain() {
    CLogController::SetLogSink({});
}

void TFormMain::ShowStart() {
    if (!MayLeaveScreen()) {
        return;
    }
    LeaveScreen();
    StopMonitoring(currentFrame_);
    // The start screen has the window to itself.
    panels_->HideAll();
    // DiscardScreensBut runs before the new screen is added, so the old screen leaves the layout
    // first.
    auto* start = new TFrameStart(PanelFrame);
    ConnectClick(start->ButtonComm, this, [this] { ShowConnectionParameters(); });
    ConnectClick(start->ButtonConfig, this, [this] { ShowSearch(); });
    ConnectClick(start->ButtonBatch, this, [this] { FeaturesBarButtonBatchClick(); });
    DiscardScreensBut(start);
    PanelFrame->layout()->addWidget(start);
    start->show();
    // With currentFrame_ and container_ cleared, UpdateFeatureButtons, ApplyScreenTexts and
    // DispatchLogLine do nothing while the start screen shows.
    startFrame_ = start;
    currentFrame_ = nullptr;
    container_ = nullptr;
    // After the switch, so that leaving the maximised state finds no search screen to restart.
    UseFixedSize();
}

void TFormMain::ShowSearch() {
    if (!MayLeaveScreen()) {
        return;
    }
    LeaveScreen();
    if (CConfigurationController::GetCommunicationSettings().Port.isEmpty()) {
        PromptService::ShowMessage(CTranslationController::GetText(TextNumber::NoPortChosen),
                                   PromptService::MessageIcon::Warning);
        return;
    }
    StopMonitoring(currentFrame_);
    // The search screen opens on the device panel when the current device is recognised, otherwise
    // on the search button.
    auto* search = new TFrameSearch;
    search->SetProgressWait(searchProgressWait_);
    if (IsDeviceRecognised(CConfigurationController::GetCurrentDevice())) {
        search->ShowDevicePanel();
    } else {
        search->ShowSearchButton();
    }
    connect(search, &TFrameSearch::FeatureButtonsChanged, this, &TFormMain::UpdateFeatureButtons);
    connect(search, &TFrameSearch::ConfigurationRequested, this,
            Guarded([this] { ShowConfiguration(); }));
    // Install comes before the feature buttons and texts because those act on the currentFrame_
    // and container_ it sets.
    Install(search);
    UseSizeableWindow();
    UpdateFeatureButtons();
    ApplyScreenTexts();
}

void TFormMain::ShowConnectionParameters() {
    // On the stack, so the dialog is destroyed when this method returns.
    TFormConnectionParameters parameters(this);
    PromptService::ShowModal(parameters);
}

void TFormMain::ShowConfiguration() {
    if (!MayLeaveScreen()) {
        return;
    }
    LeaveScreen();
    StopMonitoring(currentFrame_);
    TFrameConfiguration* configuration = InstallConfiguration();
    UseSizeableWindow();
    const std::int32_t interval = CDescriptionsController::SelectInterfaceDescription(
                                      CConfigurationController::GetCurrentDevice())
                                      .monitoring.refreshInterval;
    // The interval comes from the device's interface description; TimerMonitoringTimer is then
    // called at once rather than waiting for the timer's first tick.
    configuration->TimerMonitoring->start(interval);
    configuration->TimerMonitoringTimer();
    UpdateFeatureButtons();
    ApplyScreenTexts();
}

// Unlike ShowConfiguration, this asks nothing of the screen, disables the whole window while it
// works, clears the cached register values and restarts monitoring at a fixed 1000 ms without an
// immediate read.
void TFormMain::RebuildConfiguration() {
    setEnabled(false);
    StopMonitoring(currentFrame_);
    CRegistersLogicController::ClearRegisterValues();
    TFrameConfiguration* configuration = InstallConfiguration();
    // Not resizable until the next screen, as the screen was after its first showing.
    if (!isMaximized()) {
        // Minimum and maximum both become the current size; UseSizeableWindow on the next screen
        // lifts both.
        setFixedSize(size());
    }
    configuration->TimerMonitoring->start(1000);
    UpdateFeatureButtons();
    ApplyScreenTexts();
    setEnabled(true);
}

std::optional<ChosenConfiguration> TFormMain::LoadBatchConfiguration() {
    if (!MayLeaveScreen()) {
        return std::nullopt;
    }
    LeaveScreen();
    if (CConfigurationController::GetCommunicationSettings().Port.isEmpty()) {
        PromptService::ShowMessage(CTranslationController::GetText(TextNumber::NoPortChosen),
                                   PromptService::MessageIcon::Warning);
        return std::nullopt;
    }
    StopMonitoring(currentFrame_);
    // The saved configurations offered are chosen by the current device's identification.
    return ChooseSavedConfiguration(CConfigurationController::GetCurrentDevice().Identification);
}

void TFormMain::ShowBatch() {
    const std::optional<ChosenConfiguration> loaded = LoadBatchConfiguration();
    if (!loaded) {
        return;
    }
    auto* batch = new TFrameBatch;
    Install(batch);
    UseSizeableWindow();
    batch->SetConfiguration(loaded->Configuration.Registers, loaded->Configuration.Values,
                            loaded->Path);
    UpdateFeatureButtons();
    ApplyScreenTexts();
}

void TFormMain::UpdateFirmware() {
    // The window's content rather than the window, which would disable the firmware window it
    // owns as well.
    if (!MayLeaveScreen()) {
        return;
    }
    PanelFrame->setEnabled(false);
    // The guard re-enables PanelFrame on every way out after this point, including after the new
    // search has been shown.
    const auto enable = qScopeGuard([this] { PanelFrame->setEnabled(true); });
    LeaveScreen();
    // The firmware-update library takes the serial line; the monitoring must not read meanwhile.
    StopMonitoring(currentFrame_);
    {
        // In its own block so the firmware window is destroyed before the wait starts.
        TFormBootLoader bootLoader(this);
        PromptService::ShowModal(bootLoader);
    }
    // The nested event loop keeps the window processing events during the wait, 2000 ms unless
    // SetFirmwareRestartWait changed it.
    QEventLoop restart;
    QTimer::singleShot(firmwareRestartWait_, &restart, &QEventLoop::quit);
    restart.exec();
    ShowSearch();
    UpdateFeatureButtons();
}

void TFormMain::SetFirmwareRestartWait(std::chrono::milliseconds wait) {
    firmwareRestartWait_ = wait;
}

void TFormMain::SetSearchProgressWait(std::chrono::milliseconds wait) {
    searchProgressWait_ = wait;
}

TFrameConfiguration* TFormMain::InstallConfiguration() {
    // chosenScreen_ lives in this window, so the chosen screen outlasts each configuration frame;
    // the frame starts without a parent and Install hands it to a new container.
    auto* configuration = new TFrameConfiguration(nullptr, &chosenScreen_);
    connect(configuration, &TFrameConfiguration::RebuildRequested, this,
            Guarded([this] { RebuildConfiguration(); }));
    Install(configuration);
    panels_->FollowMonitoring(*configuration);
    configuration->BuildCategories(CDescriptionsController::SelectInterfaceDescription(
        CConfigurationController::GetCurrentDevice()));
    return configuration;
}

bool TFormMain::MayLeaveScreen() {
    // With no current screen, as on the start screen, leaving is always allowed.
    return !currentFrame_ || currentFrame_->MayLeave();
}

void TFormMain::LeaveScreen() {
    if (currentFrame_) {
        currentFrame_->LeaveScreen();
    }
}

void TFormMain::Install(TFrameScreen* content) {
    auto* container = new TContainerFeatures(PanelFrame);
    container->SetContent(content);
    ConnectFeaturesBar(*container->FeaturesBar);
    DiscardScreensBut(container);
    PanelFrame->layout()->addWidget(container);
    container->show();
    container_ = container;
    currentFrame_ = content;
    startFrame_ = nullptr;
    // The new screen lays itself out for the window's present state, maximised or not.
    content->ApplyWindowLayout(isMaximized());
}

void TFormMain::UpdateFeatureButtons() {
    if (!currentFrame_) {
        return;
    }
    // A button is enabled only where DecideFeatureButtons allows it for the device's recognition,
    // the screen's CanWrite and kAvailableFeatures.
    const FeatureButtonStates states =
        DecideFeatureButtons(IsDeviceRecognised(CConfigurationController::GetCurrentDevice()),
                             currentFrame_->CanWrite(), kAvailableFeatures);
    TFrameFeatures& bar = *container_->FeaturesBar;
    bar.ButtonConfigurate->setEnabled(states.Configurate);
    bar.ButtonWrite->setEnabled(states.Write);
    bar.ButtonBatch->setEnabled(states.Batch);
    bar.ButtonFirmwareUpdate->setEnabled(states.FirmwareUpdate);
}

void TFormMain::ApplyScreenTexts() {
    if (!currentFrame_) {
        return;
    }
    container_->FeaturesBar->ApplyTexts();
    panels_->ApplyTexts();
    currentFrame_->ApplyTexts();
}

void TFormMain::DispatchLogLine(const QString& line) {
    if (currentFrame_) {
        currentFrame_->AddLogLine(line);
    }
}

TFrameScreen* TFormMain::CurrentFrame() const {
    return currentFrame_;
}

TFrameStart* TFormMain::StartFrame() const {
    return startFrame_;
}

TFrameFeatures* TFormMain::FeaturesBar() const {
    // Null on the start screen, where container_ has been cleared.
    return container_ ? container_->FeaturesBar : nullptr;
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // formShown_ lets FormShow run on the first show only, not each time the window is shown
    // again.
    if (!formShown_) {
        formShown_ = true;
        Guarded([this] { FormShow(); })();
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // mayClose stays true unless the guarded call sets it; when the screen refuses, the close is
    // ignored and nothing is saved.
    bool mayClose = true;
    Guarded([this, &mayClose] { mayClose = MayLeaveScreen(); })();
    if (!mayClose) {
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); })();
    event->accept();
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    // Only entering the maximised state or returning to no state counts: maximised to minimised
    // does nothing, while minimised back to normal calls WindowSizeChanged(false).
    if (now.testFlag(Qt::WindowMaximized) && !before.testFlag(Qt::WindowMaximized)) {
        Guarded([this] { WindowSizeChanged(true); })();
    } else if (now == Qt::WindowNoState && before != Qt::WindowNoState) {
        Guarded([this] { WindowSizeChanged(false); })();
    }
}

void TFormMain::FormShow() {
    ShowStart();
    if (const QScreen* screen = this->screen()) {
        // Centred on the available area: with an area 1920 by 1040, centre (960, 520), and a 760
        // by 469 window, rect centre (379, 234), the window moves to (581, 286).
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TFormMain::FormClose() {
    LeaveScreen();
    CConfigurationController::SaveSettings();
}

void TFormMain::WindowSizeChanged(bool maximised) {
    // A new size means a new layout of the device panel, which the search screen builds afresh.
    if (qobject_cast<TFrameSearch*>(currentFrame_)) {
        ShowSearch();
    }
    if (currentFrame_) {
        currentFrame_->ApplyWindowLayout(maximised);
    }
}

void TFormMain::DiscardScreensBut(QWidget* keep) {
    // Direct children only, so the widgets inside each screen are not visited one by one.
    const QList<QWidget*> children =
        PanelFrame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child == keep) {
            continue;
        }
        PanelFrame->layout()->removeWidget(child);
        // Hidden at once, since deleteLater leaves the widget alive until the event loop deletes
        // it.
        child->hide();
        // The click that asked for the switch may still be running inside the old screen.
        child->deleteLater();
    }
}

void TFormMain::UseFixedSize() {
    // Leaving the maximised state raises a window state change, which reaches
    // WindowSizeChanged(false).
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const int width = kStartSize.width();
    int height = kStartSize.height();
    // The height grows past 469 when the layout needs more at a width of 760; setFixedSize then
    // pins both.
    if (QLayout* layout = centralWidget()->layout(); layout->hasHeightForWidth()) {
        height = qMax(height, layout->totalHeightForWidth(width));
    }
    setFixedSize(width, height);
}

void TFormMain::UseSizeableWindow() {
    // Lifts the limits set by UseFixedSize or RebuildConfiguration.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The screens under the feature bar get at least the room the window had at creation.
    if (!isMaximized()) {
        // expandedTo takes the larger of each side: 760 by 469 becomes 784 by 562, and 900 by 500
        // becomes 900 by 562.
        resize(size().expandedTo(kCreationSize));
    }
}

void TFormMain::ConnectFeaturesBar(const TFrameFeatures& bar) {
    ConnectClick(bar.ButtonStart, this, [this] { ShowStart(); });
    ConnectClick(bar.ButtonCommunication, this, [this] { ShowConnectionParameters(); });
    ConnectClick(bar.ButtonSearch, this, [this] { ShowSearch(); });
    ConnectClick(bar.ButtonConfigurate, this, [this] { ShowConfiguration(); });
    ConnectClick(bar.ButtonWrite, this, [this] { FeaturesBarButtonWriteClick(); });
    ConnectClick(bar.ButtonBatch, this, [this] { FeaturesBarButtonBatchClick(); });
    ConnectClick(bar.ButtonOptions, this, [this] { FeaturesBarButtonOptionsClick(); });
    ConnectClick(bar.ButtonAbout, this, [this] { FeaturesBarButtonAboutClick(); });
    ConnectClick(bar.ButtonFirmwareUpdate, this, [this] { UpdateFirmware(); });
    // Each new feature bar is wired here and attached to the panels, since Install creates a new
    // bar for each screen.
    panels_->AttachFeaturesBar(bar);
}

void TFormMain::FeaturesBarButtonWriteClick() {
    // CanWrite is asked again at the click, not only when the button was enabled.
    if (currentFrame_ && currentFrame_->CanWrite()) {
        currentFrame_->Write();
    }
}

void TFormMain::FeaturesBarButtonBatchClick() {
    // The batch screen needs a recognised device; without one the search screen is shown instead.
    if (IsDeviceRecognised(CConfigurationController::GetCurrentDevice())) {
        ShowBatch();
    } else {
        ShowSearch();
    }
}

void TFormMain::FeaturesBarButtonOptionsClick() {
    // A new language builds the screen again, which would take the edits with it.
    if (!MayLeaveScreen()) {
        return;
    }
    TFormOptions options(this);
    PromptService::ShowModal(options);
    // Run whether the dialog was accepted or cancelled, so the translations and texts follow the
    // stored language.
    CTranslationController::UseToolkitTranslations();
    ApplyScreenTexts();
}

void TFormMain::FeaturesBarButtonAboutClick() {
    TDialogAbout about(this);
    PromptService::ShowModal(about);
}
