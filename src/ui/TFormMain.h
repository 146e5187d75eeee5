#pragma once

#include "screens/ConfigurationFile.h"
#include "ui/ChosenInterfaceScreen.h"
#include "ui/SavedConfigurationChoice.h"

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <optional>

class MainWindowPanels;
class TContainerFeatures;
class TFrameConfiguration;
class TFrameFeatures;
class TFrameScreen;
class TFrameStart;

// The main window. It shows one screen at a time: the start screen on its own, every other
// screen under the feature bar. Every switch first leaves the screen being shown.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // Loads the settings, the languages and the description catalogue, and installs the log sink
    // and the write rules' confirmation prompt.
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    void ShowStart();
    // Refuses, with a message, while no serial port is chosen; the screen shown stays.
    void ShowSearch();
    // The connection parameters dialog, modal.
    void ShowConnectionParameters();
    // The configuration screen of the recognised device, on the first screen of its interface
    // description, with its monitoring started.
    void ShowConfiguration();
    // The configuration screen built afresh after the decimal point changed, without asking
    // about edits; the window keeps its size until the next screen.
    void RebuildConfiguration();
    // The first steps of the batch screen: leaves the screen shown, then asks for a saved
    // configuration and checks it against the recognised device. Nothing when no port is chosen,
    // the user cancels or the file is refused.
    std::optional<ChosenConfiguration> LoadBatchConfiguration();
    // The batch screen with a saved configuration the user chooses, after the steps above.
    void ShowBatch();
    // The firmware update window for the recognised device, modal; once it has closed and the
    // device has had time to restart, a new search.
    void UpdateFirmware();
    // The wait between the firmware window and the new search, and the pause of each step of
    // the searches this window starts; tests shorten them.
    void SetFirmwareRestartWait(std::chrono::milliseconds wait);
    void SetSearchProgressWait(std::chrono::milliseconds wait);

    // Asked before the screen shown is replaced, covered by the options or the window closes:
    // false when the user stays with the screen's unwritten edits.
    bool MayLeaveScreen();
    // Ends the work of the screen shown before it is replaced or the window closes.
    void LeaveScreen();
    // Places `content` under a new feature bar and destroys the screen shown before; the window
    // owns `content` from then on.
    void Install(TFrameScreen* content);
    void UpdateFeatureButtons();
    // The feature bar's captions and the texts of the screen shown.
    void ApplyScreenTexts();
    // A log line goes to the screen shown; screens without a log drop it.
    void DispatchLogLine(const QString& line);

    // The screen under the feature bar; none while the start screen is shown.
    TFrameScreen* CurrentFrame() const;
    // The start screen while it is shown.
    TFrameStart* StartFrame() const;
    // The feature bar of the screen shown; none on the start screen.
    TFrameFeatures* FeaturesBar() const;

    QWidget* PanelFrame = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    // Maximised or restored to normal size.
    void WindowSizeChanged(bool maximised);
    // A new configuration screen installed, its categories built; the common steps of showing
    // and rebuilding it.
    TFrameConfiguration* InstallConfiguration();

    // Destroys everything PanelFrame holds except `keep`.
    void DiscardScreensBut(QWidget* keep);
    void UseFixedSize();
    void UseSizeableWindow();
    void ConnectFeaturesBar(const TFrameFeatures& bar);

    void FeaturesBarButtonWriteClick();
    void FeaturesBarButtonBatchClick();
    void FeaturesBarButtonOptionsClick();
    void FeaturesBarButtonAboutClick();

    QPointer<TFrameScreen> currentFrame_;
    QPointer<TContainerFeatures> container_;
    QPointer<TFrameStart> startFrame_;
    MainWindowPanels* panels_ = nullptr;
    bool formShown_ = false;
    // The configuration screen chosen last, kept while configuration screens come and go.
    ChosenInterfaceScreen chosenScreen_;
    std::chrono::milliseconds firmwareRestartWait_;
    std::chrono::milliseconds searchProgressWait_;
};
