/*
 * Drives RunFirmwareUpdate against the simulated library and records every hook call as a text
 * event. Each test can then compare the exact sequence the form would see, and, through
 * SimulatedLibraryTrace, the calls the library received. The simulated library is steered by
 * environment variables: its delay is set to zero, and its failing step is set per row and cleared
 * around each test. The tests cover the full success path, a failure at each step, unusable files,
 * a user cancel, a missing library, port names, and the library's own refusal of calls made out of
 * order.
 */
#include "firmware/FirmwareUpdate.h"

#include "firmware/FirmwareLibrary.h"

#include "SimulatedLibrary.h"
#include "TextPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Hooks that carry no text are recorded as these bracketed markers, so they cannot be confused
// with log lines in the event list.
const QString kSeparator = QStringLiteral("<separator>");
const QString kLocked = QStringLiteral("<controls locked>");
const QString kConfirm = QStringLiteral("<confirm>");
const QString kWork = QStringLiteral("<work started>");
const QString kProgressOn = QStringLiteral("<progress started>");
const QString kProgressOff = QStringLiteral("<progress stopped>");

// Everything the form is told, in order, when the update succeeds.
const QStringList kSuccessEvents = {
    kSeparator,
    QStringLiteral("Start firmware update..."),
    QStringLiteral("Init bootloader..."),
    kLocked,
    kConfirm,
    kWork,
    QStringLiteral("Putting device in bootloader mode..."),
    kProgressOn,
    QStringLiteral("Waiting for device status update..."),
    QStringLiteral("Erasing device memory..."),
    QStringLiteral("Writing new firmware..."),
    QStringLiteral("Firmware successfully updated."),
    kProgressOff,
};

const QString kFailureMessage =
    QStringLiteral("An error occurred during the firmware update process.");

// The success events up to and including `last`.
QStringList EventsThrough(const QString& last) {
    // Example: "Init bootloader..." sits at index 2, so the result is the first three events. An
    // unknown event gives a one-entry list that no real sequence can equal; without this, a
    // misspelled row would silently yield an empty list.
    const qsizetype index = kSuccessEvents.indexOf(last);
    return index < 0 ? QStringList{QStringLiteral("no such event: ") + last}
                     : kSuccessEvents.mid(0, index + 1);
}

class FirmwareUpdateTest : public testing::Test {
protected:
    // A zero delay keeps the simulated steps instant. The failure setting is cleared first, in
    // case an earlier run in the process left one behind.
    void SetUp() override {
        qputenv("FIRMUPD_SIM_DELAY_MS", "0");
        SetSimulatedFailure({});
        ASSERT_TRUE(library_.IsLoaded()) << library_.ErrorString().toStdString();
        // Identifiers depend on which names the library met first in this process.
        modelId_ = library_.Functions().FirmUpdGetZelkorIDFromName("NX48");
    }

    // Clearing the failure again keeps it from reaching later tests in the same process.
    void TearDown() override { SetSimulatedFailure({}); }

    // The defaults give the NX48 sample and port number 12, which the success trace expects.
    FirmwareUpdateResult Run(const QString& path = SampleFirmware("nx48.hex"),
                             const QString& port = QStringLiteral("COM12")) {
        return RunWith(library_, path, port);
    }

    // Each hook appends to events_, and Confirm answers with answer_, which is true unless a test
    // changes it. The model name passed is always "NX48", ahead of the port and the path.
    FirmwareUpdateResult RunWith(const FirmwareLibrary& library, const QString& path,
                                 const QString& port) {
        FirmwareUpdateHooks hooks;
        hooks.LogSeparator = [this] { events_.append(kSeparator); };
        hooks.Log = [this](const QString& text) { events_.append(text); };
        hooks.ControlsLocked = [this] { events_.append(kLocked); };
        hooks.Confirm = [this] {
            events_.append(kConfirm);
            return answer_;
        };
        hooks.WorkStarted = [this] { events_.append(kWork); };
        hooks.ProgressStarted = [this] { events_.append(kProgressOn); };
        hooks.ProgressStopped = [this] { events_.append(kProgressOff); };
        return RunFirmwareUpdate(library, {QStringLiteral("NX48"), port, path}, hooks);
    }

    // The trace is read from the same library file, so it reflects the calls made through this
    // loader.
    const FirmwareLibrary library_{SimulatedLibraryFolder()};
    // Filled in SetUp. The ID is obtained from the library rather than written into the test
    // because, as noted there, it depends on earlier lookups.
    std::uint16_t modelId_ = 0;
    QStringList events_;
    bool answer_ = true;
};

// The bootloader ID is written as "0x" plus four upper-case hex digits, so an ID of 0x1a would
// appear as "0x001A". The expected trace reads the ID three times: before entering bootloader
// mode, again to select the device, and last after the two waits for the device list to change.
TEST_F(FirmwareUpdateTest, SuccessRunsEveryCallInOrder) {
    const QString id = QString::number(modelId_);
    const QString bootloader =
        QStringLiteral("0x") +
        QString::number(library_.Functions().FirmUpdGetBootloaderID(modelId_), 16)
            .toUpper()
            .rightJustified(4, QLatin1Char('0'));
    const QString path = SampleFirmware("nx48.hex");
    const FirmwareUpdateResult result = Run(path);

    EXPECT_EQ(result.outcome, FirmwareUpdateOutcome::Updated);
    EXPECT_EQ(result.caption, QStringLiteral("Sucess"));
    EXPECT_EQ(result.message, QStringLiteral("The Firmware was successfully updated"));
    EXPECT_EQ(events_, kSuccessEvents);
    const QStringList expected = {
        QStringLiteral("FirmUpdInit()"),
        QStringLiteral("FirmUpdGetZelkorIDFromName(\"NX48\") = ") + id,
        QStringLiteral("FirmUpdSetCommPort(12)"),
        QStringLiteral("FirmUpdOpen(\"%1\", 100, %2)").arg(path, id),
        QStringLiteral("FirmUpdGetError()"),
        QStringLiteral("FirmUpdIsValidFirmwareFile(%1)").arg(id),
        QStringLiteral("FirmUpdGetDeviceName(%1)").arg(id),
        QStringLiteral("FirmUpdGetBootloaderID(%1) = %2").arg(id, bootloader),
        QStringLiteral("FirmUpdEnterBootloaderMode()"),
        QStringLiteral("FirmUpdGetBootloaderID(%1) = %2").arg(id, bootloader),
        QStringLiteral("FirmUpdSelectDevice(0x2044, 0x0810, %1)").arg(bootloader),
        QStringLiteral("FirmUpdInitBootloaderMode()"),
        QStringLiteral("FirmUpdEraseMemory()"),
        QStringLiteral("FirmUpdWriteMemory()"),
        QStringLiteral("FirmUpdWriteProgramSize(0)"),
        QStringLiteral("FirmUpdWaitDeviceListChange()"),
        QStringLiteral("FirmUpdWaitDeviceListChange()"),
        QStringLiteral("FirmUpdGetBootloaderID(%1) = %2").arg(id, bootloader),
    };
    EXPECT_EQ(SimulatedLibraryTrace(), expected);
    // Only this outcome is expected to close the form in these tests.
    EXPECT_TRUE(ClosesForm(result.outcome));
}

// Each row names the step at which the simulated library fails. The first three rows end in
// NotReady or FileUnusable, with no message or caption. From "enter" on, the outcome is Failed,
// and the progress-stopped marker follows the error line.
TEST_F(FirmwareUpdateTest, EachFailingStepStopsWithItsLine) {
    const struct {
        const char* step;
        QString lastEvent; // the last success event before the failure
        QString line;
        FirmwareUpdateOutcome outcome;
        QString message;
        // Compared as a prefix, so calls whose arguments include the model ID are given only up to
        // the opening parenthesis.
        QString lastCall; // the last call the library sees
    } rows[] = {
        {"init",
         QStringLiteral("Init bootloader..."),
         QStringLiteral("Error initializing bootloader."),
         FirmwareUpdateOutcome::NotReady,
         {},
         QStringLiteral("FirmUpdInit()")},
        {"open",
         QStringLiteral("Init bootloader..."),
         QStringLiteral("Invalid or incompatible firmware."),
         FirmwareUpdateOutcome::FileUnusable,
         {},
         QStringLiteral("FirmUpdGetError()")},
        {"valid",
         kLocked,
         QStringLiteral("Invalid or incompatible firmware."),
         FirmwareUpdateOutcome::FileUnusable,
         {},
         QStringLiteral("FirmUpdIsValidFirmwareFile(")},
        {"enter", QStringLiteral("Putting device in bootloader mode..."),
         QStringLiteral("Error entering bootloader mode."), FirmwareUpdateOutcome::Failed,
         kFailureMessage, QStringLiteral("FirmUpdEnterBootloaderMode()")},
        {"initboot", QStringLiteral("Waiting for device status update..."),
         QStringLiteral("Error starting bootloader mode."), FirmwareUpdateOutcome::Failed,
         kFailureMessage, QStringLiteral("FirmUpdInitBootloaderMode()")},
        {"erase", QStringLiteral("Erasing device memory..."),
         QStringLiteral("Error erasing old firmware."), FirmwareUpdateOutcome::Failed,
         kFailureMessage, QStringLiteral("FirmUpdEraseMemory()")},
        {"write", QStringLiteral("Writing new firmware..."),
         QStringLiteral("Error writing new firmware."), FirmwareUpdateOutcome::Failed,
         kFailureMessage, QStringLiteral("FirmUpdWriteMemory()")},
        {"size", QStringLiteral("Writing new firmware..."),
         QStringLiteral("Error recording firmware size."), FirmwareUpdateOutcome::Failed,
         QStringLiteral("An error occurred during the firmware update process"),
         QStringLiteral("FirmUpdWriteProgramSize(0)")},
        {"bootid", QStringLiteral("Writing new firmware..."),
         QStringLiteral("Error communicating with the device during firmware update."),
         FirmwareUpdateOutcome::Failed, kFailureMessage, QStringLiteral("FirmUpdGetBootloaderID(")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        // The fixture is shared by all rows, so events from the previous row are dropped here. The
        // library's trace restarts with each FirmUpdInit.
        events_.clear();
        SetSimulatedFailure(row.step);
        const FirmwareUpdateResult result = Run();

        // For "erase", the events run through "Erasing device memory...", then "Error erasing old
        // firmware.", then the progress-stopped marker.
        QStringList expected = EventsThrough(row.lastEvent) << row.line;
        if (row.outcome == FirmwareUpdateOutcome::Failed) {
            expected << kProgressOff;
        }
        EXPECT_EQ(events_, expected);
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.message, row.message);
        // The "error." caption appears exactly when there is a message.
        EXPECT_EQ(result.caption, row.message.isEmpty() ? QString() : QStringLiteral("error."));
        const QStringList trace = SimulatedLibraryTrace();
        ASSERT_FALSE(trace.isEmpty());
        EXPECT_TRUE(trace.last().startsWith(row.lastCall)) << trace.last().toStdString();
    }
}

// The rows are a bad checksum, another model's file, a missing file, a folder path and a
// 301-character path. Only the other model's file opens successfully, so only that row shows the
// locked marker before the error line. Every row must re-enable the controls and keep the form
// open.
TEST_F(FirmwareUpdateTest, UnusableFilesStopBeforeTheDevice) {
    const QTemporaryDir folder;
    const struct {
        const char* name;
        QString path;
        bool locked; // the file opened, but does not fit the model
    } rows[] = {
        {"bad checksum", SampleFirmware("nx48-corrupted.hex"), false},
        {"another model's firmware", SampleFirmware("nxt4.hex"), true},
        {"missing file", folder.filePath(QStringLiteral("missing.hex")), false},
        {"a folder (no file selected)", folder.path() + QLatin1Char('/'), false},
        {"path longer than the library takes", QLatin1Char('/') + QString(300, QLatin1Char('a')),
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        events_.clear();
        const FirmwareUpdateResult result = Run(row.path);

        QStringList expected = EventsThrough(QStringLiteral("Init bootloader..."));
        if (row.locked) {
            expected << kLocked;
        }
        expected << QStringLiteral("Invalid or incompatible firmware.");
        EXPECT_EQ(events_, expected);
        EXPECT_EQ(result.outcome, FirmwareUpdateOutcome::FileUnusable);
        EXPECT_TRUE(ReenablesControls(result.outcome));
        EXPECT_FALSE(ClosesForm(result.outcome));
    }
}

// With answer_ false, the events stop at the confirm marker plus the cancel line, and the trace
// must show no attempt to enter bootloader mode.
TEST_F(FirmwareUpdateTest, AnsweringNoLeavesTheDeviceAlone) {
    answer_ = false;
    const FirmwareUpdateResult result = Run();

    EXPECT_EQ(events_, EventsThrough(kConfirm)
                           << QStringLiteral("Firmware updating process canceled by user."));
    EXPECT_EQ(result.outcome, FirmwareUpdateOutcome::Canceled);
    EXPECT_TRUE(ReenablesControls(result.outcome));
    EXPECT_FALSE(ClosesForm(result.outcome));
    EXPECT_FALSE(SimulatedLibraryTrace().contains(QStringLiteral("FirmUpdEnterBootloaderMode()")));
}

// A folder without the library and the partial library must both fail at bootloader init.
// NotReady, unlike FileUnusable, neither re-enables the controls nor closes the form.
TEST_F(FirmwareUpdateTest, WithoutALibraryTheBootloaderCannotStart) {
    const QTemporaryDir empty;
    const FirmwareLibrary missing(empty.path());
    const FirmwareLibrary partial{QStringLiteral(FIRMUPD_PARTIAL_DIR)};
    for (const FirmwareLibrary* library : {&missing, &partial}) {
        events_.clear();
        const FirmwareUpdateResult result =
            RunWith(*library, SampleFirmware("nx48.hex"), QStringLiteral("COM12"));
        EXPECT_EQ(events_, EventsThrough(QStringLiteral("Init bootloader..."))
                               << QStringLiteral("Error initializing bootloader."));
        EXPECT_EQ(result.outcome, FirmwareUpdateOutcome::NotReady);
        EXPECT_FALSE(ReenablesControls(result.outcome));
        EXPECT_FALSE(ClosesForm(result.outcome));
    }
}

// The number comes from the digits in the last component of the name, so "/dev/ttyUSB3" also gives
// 3.
TEST_F(FirmwareUpdateTest, ThePortNumberReachesTheLibrary) {
    const struct {
        const char* port;
        const char* call;
    } rows[] = {
        {"COM3", "FirmUpdSetCommPort(3)"},
        {"COM10", "FirmUpdSetCommPort(10)"},
        {"/dev/ttyUSB3", "FirmUpdSetCommPort(3)"},
    };
    for (const auto& row : rows) {
        const FirmwareUpdateResult result =
            Run(SampleFirmware("nx48.hex"), QString::fromUtf8(row.port));
        EXPECT_EQ(result.outcome, FirmwareUpdateOutcome::Updated) << row.port;
        EXPECT_TRUE(SimulatedLibraryTrace().contains(QString::fromUtf8(row.call))) << row.port;
    }
}

// The name has no digits, so the events stop right after "Start firmware update..." and "Init
// bootloader..." is never logged. NoPortNumber does not re-enable the controls.
TEST_F(FirmwareUpdateTest, APortNameWithoutNumberStopsBeforeTheLibrary) {
    const FirmwareUpdateResult result =
        Run(SampleFirmware("nx48.hex"), QStringLiteral("/tmp/pandrel-port"));
    EXPECT_EQ(events_, EventsThrough(QStringLiteral("Start firmware update..."))
                           << QStringLiteral("Invalid serial port \"/tmp/pandrel-port\"."));
    EXPECT_EQ(result.outcome, FirmwareUpdateOutcome::NoPortNumber);
    EXPECT_FALSE(ReenablesControls(result.outcome));
}

// Calls the library directly, bypassing RunFirmwareUpdate. Before each case, open() re-inits the
// library and reopens the file, so every case starts fresh. A failed ASSERT inside the lambda ends
// only the lambda.
TEST_F(FirmwareUpdateTest, TheLibraryRefusesStepsOutOfOrder) {
    const FirmUpdFunctions& f = library_.Functions();
    const QByteArray path = SampleFirmware("nx48.hex").toLocal8Bit();
    const auto open = [&] {
        ASSERT_EQ(f.FirmUpdInit(), 1);
        f.FirmUpdOpen(path.constData(), 100, modelId_);
        ASSERT_EQ(f.FirmUpdGetError(), 0);
    };

    open();
    EXPECT_EQ(f.FirmUpdEraseMemory(), 0) << "erase before bootloader mode";
    // Erase has just been refused, so this write still comes before any successful erase.
    EXPECT_EQ(f.FirmUpdWriteMemory(), 0) << "write before erase";

    open();
    ASSERT_EQ(f.FirmUpdEnterBootloaderMode(), 1);
    // The product value 0x0811 differs from the 0x0810 in the success trace, while the bootloader
    // ID is correct.
    f.FirmUpdSelectDevice(0x2044, 0x0811, f.FirmUpdGetBootloaderID(modelId_));
    EXPECT_EQ(f.FirmUpdInitBootloaderMode(), 0) << "another product";

    open();
    ASSERT_EQ(f.FirmUpdEnterBootloaderMode(), 1);
    // A bootloader ID of 0 goes with the correct product value.
    f.FirmUpdSelectDevice(0x2044, 0x0810, 0);
    EXPECT_EQ(f.FirmUpdInitBootloaderMode(), 0) << "another bootloader";

    open();
    // Bootloader mode was never entered after this open.
    f.FirmUpdSelectDevice(0x2044, 0x0810, f.FirmUpdGetBootloaderID(modelId_));
    EXPECT_EQ(f.FirmUpdInitBootloaderMode(), 0) << "device still in its application";
}

} // namespace
