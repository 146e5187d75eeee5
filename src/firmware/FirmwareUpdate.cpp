/*
 * Drives one firmware update through the library's calls. It checks the port name, initialises the
 * library, opens and validates the file, asks for confirmation, then runs the device steps in
 * RunDeviceSteps. Each stop logs one line through the hooks and returns an outcome, and only
 * Failed and Updated carry a caption and message. The hooks fire in this order: LogSeparator,
 * ControlsLocked, Confirm, WorkStarted, ProgressStarted, ProgressStopped. A run stops partway at
 * the first failure.
 */
#include "FirmwareUpdate.h"

#include "FirmwareLibrary.h"
#include "SerialPortNumber.h"

#include <QFile>

namespace {

// What the library is given with every firmware file.
constexpr std::int32_t kOpenMode = 100;
// The bootloader the device switches to, as the library finds it among the machine's devices.
constexpr std::uint16_t kBootloaderVendorId = 0x2044;
constexpr std::uint16_t kBootloaderProductId = 0x0810;
// The library copies the path into a buffer of this size, terminator included.
constexpr qsizetype kPathBufferSize = 256;

// Skips an empty std::function, since calling one would throw std::bad_function_call.
void Notify(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

void Log(const FirmwareUpdateHooks& hooks, const QString& text) {
    if (hooks.Log) {
        hooks.Log(text);
    }
}

// Used by the stops before the device steps. Its empty caption and message mean the form has no
// closing box to show.
FirmwareUpdateResult Stopped(const FirmwareUpdateHooks& hooks, FirmwareUpdateOutcome outcome,
                             const QString& line) {
    Log(hooks, line);
    return {outcome, {}, {}};
}

FirmwareUpdateResult FileUnusable(const FirmwareUpdateHooks& hooks) {
    return Stopped(hooks, FirmwareUpdateOutcome::FileUnusable,
                   QStringLiteral("Invalid or incompatible firmware."));
}

// Every device step gets the same message. withFullStop is false only for the program-size step,
// whose message then lacks the final '.'.
FirmwareUpdateResult StepFailed(const FirmwareUpdateHooks& hooks, const QString& line,
                                bool withFullStop = true) {
    Log(hooks, line);
    QString message = QStringLiteral("An error occurred during the firmware update process");
    if (withFullStop) {
        message += QLatin1Char('.');
    }
    return {FirmwareUpdateOutcome::Failed, QStringLiteral("error."), message};
}

// From bootloader mode to the restarted device; every step must report 1.
FirmwareUpdateResult RunDeviceSteps(const FirmUpdFunctions& f, std::uint16_t modelId,
                                    std::uint16_t bootloaderId, const FirmwareUpdateHooks& hooks) {
    Log(hooks, QStringLiteral("Putting device in bootloader mode..."));
    // ProgressStarted comes only after this step succeeds, so a refusal to enter bootloader mode
    // never starts the progress timer.
    if (f.FirmUpdEnterBootloaderMode() != 1) {
        return StepFailed(hooks, QStringLiteral("Error entering bootloader mode."));
    }
    Notify(hooks.ProgressStarted);
    // The bootloader ID is asked for again here rather than reusing the value captured before
    // confirmation.
    f.FirmUpdSelectDevice(kBootloaderVendorId, kBootloaderProductId,
                          f.FirmUpdGetBootloaderID(modelId));
    Log(hooks, QStringLiteral("Waiting for device status update..."));
    if (f.FirmUpdInitBootloaderMode() != 1) {
        return StepFailed(hooks, QStringLiteral("Error starting bootloader mode."));
    }
    Log(hooks, QStringLiteral("Erasing device memory..."));
    if (f.FirmUpdEraseMemory() != 1) {
        return StepFailed(hooks, QStringLiteral("Error erasing old firmware."));
    }
    Log(hooks, QStringLiteral("Writing new firmware..."));
    if (f.FirmUpdWriteMemory() != 1) {
        return StepFailed(hooks, QStringLiteral("Error writing new firmware."));
    }
    if (f.FirmUpdWriteProgramSize(0) != 1) {
        return StepFailed(hooks, QStringLiteral("Error recording firmware size."), false);
    }
    // Once to see the bootloader leave, once to see the restarted device come back.
    f.FirmUpdWaitDeviceListChange();
    f.FirmUpdWaitDeviceListChange();
    // Every step may have reported success while the device came back as something else.
    if (f.FirmUpdGetBootloaderID(modelId) != bootloaderId) {
        return StepFailed(
            hooks, QStringLiteral("Error communicating with the device during firmware update."));
    }
    Log(hooks, QStringLiteral("Firmware successfully updated."));
    return {FirmwareUpdateOutcome::Updated, QStringLiteral("Sucess"),
            QStringLiteral("The Firmware was successfully updated")};
}

} // namespace

FirmwareUpdateResult RunFirmwareUpdate(const FirmwareLibrary& library,
                                       const FirmwareUpdateRequest& request,
                                       const FirmwareUpdateHooks& hooks) {
    Notify(hooks.LogSeparator);
    Log(hooks, QStringLiteral("Start firmware update..."));
    // The port is parsed before any library call, so NoPortNumber leaves the library untouched.
    // For example, "COM300" gives none because 300 does not fit in 8 bits.
    const auto port = PortNumberFromName(request.portName);
    if (!port) {
        return Stopped(hooks, FirmwareUpdateOutcome::NoPortNumber,
                       QStringLiteral("Invalid serial port \"%1\".").arg(request.portName));
    }

    Log(hooks, QStringLiteral("Init bootloader..."));
    const FirmUpdFunctions& f = library.Functions();
    // Short-circuit: FirmUpdInit is called only when IsLoaded, because otherwise every pointer is
    // null.
    if (!library.IsLoaded() || f.FirmUpdInit() == 0) {
        return Stopped(hooks, FirmwareUpdateOutcome::NotReady,
                       QStringLiteral("Error initializing bootloader."));
    }
    // constData points into this QByteArray, so it must stay alive across the library call.
    const QByteArray modelName = request.modelName.toLocal8Bit();
    const std::uint16_t modelId = f.FirmUpdGetZelkorIDFromName(modelName.constData());
    f.FirmUpdSetCommPort(*port);
    // A longer path would reach the library cut short, naming another file or none.
    const QByteArray path = QFile::encodeName(request.firmwarePath);
    // Example: a 255-byte encoded path plus its terminator fills the 256-byte buffer and passes,
    // while 256 bytes would need 257 and is refused.
    if (path.size() >= kPathBufferSize) {
        return FileUnusable(hooks);
    }
    f.FirmUpdOpen(path.constData(), kOpenMode, modelId);
    // A nonzero library error right after opening counts as an unusable file.
    if (f.FirmUpdGetError() != 0) {
        return FileUnusable(hooks);
    }

    // Fires only after a successful open. A FileUnusable from the open finds the controls
    // unlocked, and one from validation finds them locked; ReenablesControls treats both alike.
    Notify(hooks.ControlsLocked);
    if (f.FirmUpdIsValidFirmwareFile(modelId) != 1) {
        return FileUnusable(hooks);
    }
    // The library expects to be asked for the name before the bootloader; the name is not shown.
    f.FirmUpdGetDeviceName(modelId);
    // Kept so the ID read after the restart can be compared against it.
    const std::uint16_t bootloaderId = f.FirmUpdGetBootloaderID(modelId);
    // A missing Confirm hook counts as No, so no device step runs without an answer.
    if (!hooks.Confirm || !hooks.Confirm()) {
        return Stopped(hooks, FirmwareUpdateOutcome::Canceled,
                       QStringLiteral("Firmware updating process canceled by user."));
    }

    Notify(hooks.WorkStarted);
    FirmwareUpdateResult result = RunDeviceSteps(f, modelId, bootloaderId, hooks);
    // Runs whatever RunDeviceSteps returned, closing what WorkStarted began.
    Notify(hooks.ProgressStopped);
    return result;
}

bool ClosesForm(FirmwareUpdateOutcome outcome) {
    return outcome == FirmwareUpdateOutcome::Failed || outcome == FirmwareUpdateOutcome::Updated;
}

bool ReenablesControls(FirmwareUpdateOutcome outcome) {
    return outcome == FirmwareUpdateOutcome::FileUnusable ||
           outcome == FirmwareUpdateOutcome::Canceled;
}

QString FirmwareWarningCaption() {
    return QStringLiteral("Warning.");
}

QString FirmwareWarningText() {
    return QStringLiteral(
        "During the firmware update process, there cannot be any interruptions. In case of energy "
        "shortage, disconnection of the USB cable or software interruptions during this process, "
        "there is a high probability that the device will stop working properly. In that case, "
        "the device will need to be sent to the technical support at your local supplier.\t"
        "Confirm firmware update?");
}
