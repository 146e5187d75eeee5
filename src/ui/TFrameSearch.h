#pragma once

#include "ui/TFrameScreen.h"

#include <QPointer>

#include <chrono>

class TContainerProgress;
class TContainerSearchButton;
class TContainerSearchDevice;
struct Device;

// The screen on which the connected device is recognised: a search button or the recognised
// device in its body, the progress of the search at its foot.
class TFrameSearch : public TFrameScreen {
    Q_OBJECT

public:
    explicit TFrameSearch(QWidget* parent = nullptr);

    // The search button in the body, the progress cleared.
    void ShowSearchButton();
    // The current device's picture, name, description and firmware version in the body.
    void ShowDevicePanel();
    // Searches for the device on the configured port with `starter` disabled meanwhile; shows
    // the device when it is recognised. The outcome is reported on the status line only.
    void RecogniseDevice(QWidget* starter);
    // The search button, then a new search started by the screen itself.
    void Restart();
    // One step of the search: the status line and the bar, then a pause in which pending events
    // run, so that the window repaints and answers while the search blocks it.
    void ShowProgress(const QString& text, int position);

    // The screen's texts come with a new search.
    void ApplyTexts() override;

    // The pause of each progress step; tests shorten it.
    static constexpr std::chrono::milliseconds DefaultProgressWait{100};
    void SetProgressWait(std::chrono::milliseconds wait);

    // The body's frame; none while the other one is shown.
    TContainerSearchButton* SearchButton() const;
    TContainerSearchDevice* SearchDevice() const;

    QWidget* PanelBody = nullptr;
    QWidget* PanelBottom = nullptr;
    TContainerProgress* ContainerProgress1 = nullptr;

signals:
    // The main window's feature buttons may have to change.
    void FeatureButtonsChanged();
    // The user asks for the configuration screen.
    void ConfigurationRequested();

private:
    void FillDevicePanel(const Device& device);
    void ContainerProgress1ButtonRetryClick();
    void ContainerProgress1ButtonConfigureClick();
    // Destroys what the body holds and puts `content` there.
    void ReplaceBody(QWidget* content);

    QPointer<TContainerSearchButton> searchButton_;
    QPointer<TContainerSearchDevice> searchDevice_;
    std::chrono::milliseconds progressWait_ = DefaultProgressWait;
};
