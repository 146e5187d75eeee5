#pragma once

#include <QString>

#include <functional>

class FirmwareLibrary;

// The firmware update without its window: the library calls in their fixed order, with what the
// form shows along the way reported through hooks, and the outcome returned.

struct FirmwareUpdateRequest {
    QString modelName;    // the device's product name, as the library knows its models
    QString portName;     // the communication settings' port; see PortNumberFromName
    QString firmwarePath; // see ResolveFirmwarePath
};

// What the form does while the update runs. An empty hook is skipped; an empty Confirm answers No.
struct FirmwareUpdateHooks {
    std::function<void()> LogSeparator;
    std::function<void(const QString& text)> Log;
    // The file opened: bar to 0, Apply and Browse disabled.
    std::function<void()> ControlsLocked;
    // The warning question (FirmwareWarningCaption, FirmwareWarningText); true for Yes.
    std::function<bool()> Confirm;
    // The device work starts: hourglass cursor.
    std::function<void()> WorkStarted;
    // The device is in bootloader mode: tick counter to 0, the 350 ms progress timer on.
    std::function<void()> ProgressStarted;
    // The device work ended, well or not: default cursor, bar to 100, progress timer off.
    std::function<void()> ProgressStopped;
};

enum class FirmwareUpdateOutcome {
    NoPortNumber, // the port name gives no port number; the library was not touched
    NotReady,     // the library is missing or did not initialise
    FileUnusable, // the file cannot be opened or does not fit the model
    Canceled,     // the user answered No
    Failed,       // a device step failed
    Updated,
};

struct FirmwareUpdateResult {
    FirmwareUpdateOutcome outcome = FirmwareUpdateOutcome::NotReady;
    // The closing message box, for Failed and Updated only.
    QString caption;
    QString message;
};

// Runs the whole update on the calling thread; the device steps block it.
FirmwareUpdateResult RunFirmwareUpdate(const FirmwareLibrary& library,
                                       const FirmwareUpdateRequest& request,
                                       const FirmwareUpdateHooks& hooks);

// True when the form shows the result's message box and closes (Failed, Updated).
bool ClosesForm(FirmwareUpdateOutcome outcome);
// True when the form enables Apply and Browse again and restores the cursor (FileUnusable,
// Canceled); after NoPortNumber and NotReady it leaves both as they are.
bool ReenablesControls(FirmwareUpdateOutcome outcome);

QString FirmwareWarningCaption();
QString FirmwareWarningText();
