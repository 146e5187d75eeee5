/*
 * Drives the firmware update window, TFormBootLoader, through whole update runs against a
 * simulated updater whose delay and failing step come from the FIRMUPD_SIM_DELAY_MS and
 * FIRMUPD_SIM_FAIL environment variables. A PromptScript records each message box, folder prompt
 * or modal window and answers it with the scripted result or handler, so a click runs the update
 * to its end before the click returns. The FirmwareForm fixture sets the sample NX48 description,
 * recognised firmware version 3 and line COM12 before a window is opened. LogWatch records the
 * window's state at each new log line so a run can be compared line by line with kSuccessLines.
 * The MainWindowFirmware fixture covers the main window's firmware button: when it is enabled, how
 * it leaves the current screen and how a new search follows the closed window.
 */
#include "ui/TFormBootLoader.h"
#include "PromptScript.h"
#include "QuickMainWindow.h"
#include "SampleDevice.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "firmware/FirmwareFiles.h"
#include "firmware/FirmwareUpdate.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "ui/ProportionalPicture.h"
#include "ui/TContainerSearchDevice.h"
#include "ui/TFormMain.h"
#include "ui/TFrameConfiguration.h"
#include "ui/TFrameFeatures.h"
#include "ui/TFrameSearch.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace PromptService;

// Expected text of the final message after a successful update.
const QString kSuccessMessage = QStringLiteral("The Firmware was successfully updated");
// Most failing steps expect this message; the size step expects the same sentence without its
// final full stop.
const QString kFailureMessage =
    QStringLiteral("An error occurred during the firmware update process.");

// The window as one log line left it.
struct LineSeen {
    QString Text;
    // Whether the wait cursor was the application's override cursor when the line appeared.
    bool Hourglass = false;
    // Whether the progress timer was running when the line appeared.
    bool TimerOn = false;
    bool ApplyEnabled = false;
    bool BrowseEnabled = false;

    // Defaulted comparison, so a whole vector of lines can be checked with one EXPECT_EQ; PrintTo
    // below makes a mismatch readable.
    bool operator==(const LineSeen&) const = default;
};

// Prints only the flags that are set, for example {Init bootloader...} or {Waiting for device
// status update..., hourglass, timer}.
void PrintTo(const LineSeen& seen, std::ostream* out) {
    *out << "{" << seen.Text.toStdString() << (seen.Hourglass ? ", hourglass" : "")
         << (seen.TimerOn ? ", timer" : "") << (seen.ApplyEnabled ? ", apply" : "")
         << (seen.BrowseEnabled ? ", browse" : "") << "}";
}

// True only while an override cursor is set and it is the wait cursor; with none set,
// overrideCursor returns null and the result is false.
bool Hourglass() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

// The texts of the log's lines, without their date and time; the separator line counts as one.
QStringList LogTexts(const QPlainTextEdit& memo) {
    QStringList texts;
    // Skipping empty parts drops the empty line the log starts with and the empty piece after the
    // final newline. The text starts after the first " - "; a line without one, such as the row of
    // dashes, is kept whole.
    for (const QString& line : memo.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        texts.append(dash < 0 ? line : line.mid(dash + 3));
    }
    return texts;
}

// Keeps the window's state at every line written to its log.
class LogWatch {
public:
    // The watch must be created before the update starts, since it only sees lines added after it
    // is connected.
    explicit LogWatch(const TFormBootLoader& form) {
        // The connection's context is context_, so destroying the watch disconnects the lambda and
        // it never runs on a destroyed LogWatch.
        QObject::connect(form.MemoLog, &QPlainTextEdit::textChanged, &context_, [this, &form] {
            const QStringList texts = LogTexts(*form.MemoLog);
            // textChanged can fire without a new line being added, so a line is recorded only when
            // the log holds more lines than already recorded; texts.back() is then the line just
            // written, and the state read is the state at that moment.
            if (static_cast<std::size_t>(texts.size()) <= lines_.size()) {
                return;
            }
            lines_.push_back({texts.back(), Hourglass(), form.TimerProgresso->isActive(),
                              form.ButtonAplicarFirmware->isEnabled(),
                              form.ButtonBrowseFirmwares->isEnabled()});
        });
    }

    const std::vector<LineSeen>& Lines() const { return lines_; }

private:
    // Context object of the connection made in the constructor; it carries no other state.
    QObject context_;
    std::vector<LineSeen> lines_;
};

// A row of 46 dashes: the first line the window writes for each update, written without a date and
// time.
const QString kSeparator = QString(46, QLatin1Char('-'));

// Every line of a successful update with the window's state as it is written.
const std::vector<LineSeen> kSuccessLines = {
    {kSeparator, false, false, true, true},
    {QStringLiteral("Start firmware update..."), false, false, true, true},
    {QStringLiteral("Init bootloader..."), false, false, true, true},
    {QStringLiteral("Putting device in bootloader mode..."), true, false, false, false},
    {QStringLiteral("Waiting for device status update..."), true, true, false, false},
    {QStringLiteral("Erasing device memory..."), true, true, false, false},
    {QStringLiteral("Writing new firmware..."), true, true, false, false},
    {QStringLiteral("Firmware successfully updated."), true, true, false, false},
};

// Keeps only the texts, to compare with LogTexts of the finished log.
QStringList TextsOf(const std::vector<LineSeen>& lines) {
    QStringList texts;
    for (const LineSeen& line : lines) {
        texts.append(line.Text);
    }
    return texts;
}

// A null step clears the variable so that no step fails; otherwise the simulated update fails at
// the named step, such as "erase".
void SetSimulatedFailure(const char* step) {
    if (step == nullptr) {
        qunsetenv("FIRMUPD_SIM_FAIL");
    } else {
        qputenv("FIRMUPD_SIM_FAIL", step);
    }
}

// Used both for the device set in SetUp and for the expected name in the opening test.
Device SampleDescription() {
    return CDeviceDescriptionController::ReadDeviceDescription(
        QStringLiteral("descriptors/nx48-indicator.zdd"));
}

// The window for the sample indicator, recognised with firmware 3 on COM12, shown without being
// modal.
class FirmwareForm : public testing::Test {
protected:
    // A delay of 0 lets the simulated steps run without waiting, and a failure left set by an
    // earlier test is cleared. The description, version and line are set before Open because the
    // opening test reads them from the window at once.
    void SetUp() override {
        qputenv("FIRMUPD_SIM_DELAY_MS", "0");
        SetSimulatedFailure(nullptr);
        CConfigurationController::SetCurrentDevice(SampleDescription());
        CConfigurationController::SetRecognisedFirmwareVersion(3);
        UseLine(QStringLiteral("COM12"));
    }

    // The window is destroyed first, then the process-wide settings the tests may change are
    // reset, so the next test starts with no failing step, the program folder reset with an empty
    // path and no device.
    void TearDown() override {
        form_.reset();
        SetSimulatedFailure(nullptr);
        SetProgramFolder({});
        CConfigurationController::SetCurrentDevice(Device{});
    }

    // Replaces any window an earlier row of the same test opened, so each row of the looped tests
    // starts with a fresh window; show rather than exec keeps it non-modal, so the test can drive
    // it.
    TFormBootLoader& Open() {
        form_ = std::make_unique<TFormBootLoader>();
        form_->show();
        return *form_;
    }

    // Fails unless exactly one item has the name; an ASSERT in a void helper only returns from the
    // helper, so the calling test goes on.
    void Select(const QString& name) const {
        const QList<QListWidgetItem*> found = form_->LbFirmwares->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form_->LbFirmwares->setCurrentItem(found.front());
    }

    // Return sent synchronously to the list widget; used where nothing is selected.
    void PressEnterInTheList() const {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form_->LbFirmwares, &press);
    }

    // Both buttons enabled, the window open, the usual cursor: the state after an update that
    // stopped before the device was touched.
    void ExpectBackToTheSelection() const {
        EXPECT_TRUE(form_->isVisible());
        EXPECT_TRUE(form_->ButtonAplicarFirmware->isEnabled());
        EXPECT_TRUE(form_->ButtonBrowseFirmwares->isEnabled());
        EXPECT_FALSE(form_->TimerProgresso->isActive());
        // No override cursor left means the wait cursor was removed again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Held here so TearDown can destroy the window before the settings are reset.
    std::unique_ptr<TFormBootLoader> form_;
};

TEST_F(FirmwareForm, OpensWithTheDeviceAndTheDefaultFolder) {
    const TFormBootLoader& form = Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Firmware Update"));
    EXPECT_EQ(form.LabelTituloDispositivos->text(), QStringLiteral("Device Information"));
    EXPECT_EQ(form.LabelTextoNome->text(), QStringLiteral("Name:  "));
    EXPECT_EQ(form.LabelNome->text(),
              CTranslationController::TranslateText(SampleDescription().About.ComercialName));
    EXPECT_FALSE(form.LabelNome->text().isEmpty());
    EXPECT_EQ(form.LabelTextoModelo->text(), QStringLiteral("Model: "));
    EXPECT_EQ(form.LabelModelo->text(), QStringLiteral("NX48"));
    EXPECT_EQ(form.LabelTextoFirmware->text(), QStringLiteral("Firmware Version: "));
    EXPECT_EQ(form.LabelFirmware->text(), QStringLiteral("3"));
    EXPECT_EQ(form.LabelTituloFirmwares->text(), QStringLiteral("Available Firmwares List"));
    EXPECT_EQ(form.ButtonBrowseFirmwares->text(), QStringLiteral("..."));
    EXPECT_EQ(form.ButtonAplicarFirmware->text(), QStringLiteral("Apply Firmware"));
    EXPECT_EQ(form.GroupLog->title(), QStringLiteral("Log"));
    // The picture must have been loaded.
    EXPECT_FALSE(form.Image1->Picture().isNull());

    // With no folder chosen the window lists the default firmware folder; the expected names are
    // that folder's four firmware files, in this order.
    EXPECT_EQ(form.FirmwareFolder(), DefaultFirmwareFolder());
    QStringList listed;
    for (int row = 0; row < form.LbFirmwares->count(); ++row) {
        listed.append(form.LbFirmwares->item(row)->text());
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("nx48-corrupted.hex"), QStringLiteral("nx48.hex"),
                                   QStringLiteral("nxg100.hex"), QStringLiteral("nxt4.hex")}));
    // Nothing is selected yet, so Apply starts disabled while Browse is enabled; the bar spans 0
    // to 100 and the log is empty.
    EXPECT_FALSE(form.ButtonAplicarFirmware->isEnabled());
    EXPECT_TRUE(form.ButtonBrowseFirmwares->isEnabled());
    EXPECT_EQ(form.prbProgresso->minimum(), 0);
    EXPECT_EQ(form.prbProgresso->maximum(), 100);
    EXPECT_FALSE(form.TimerProgresso->isActive());
    EXPECT_TRUE(form.MemoLog->toPlainText().isEmpty());
}

TEST_F(FirmwareForm, ApplyFollowsTheSelection) {
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nxt4.hex"));
    EXPECT_TRUE(form.ButtonAplicarFirmware->isEnabled());
    EXPECT_EQ(form.SelectedFileName(), QStringLiteral("nxt4.hex"));
    // Clearing the selection disables Apply again.
    form.LbFirmwares->clearSelection();
    EXPECT_FALSE(form.ButtonAplicarFirmware->isEnabled());
    // The name stays for the Enter key, which starts an update without a selection too.
    EXPECT_EQ(form.SelectedFileName(), QStringLiteral("nxt4.hex"));
}

TEST_F(FirmwareForm, BrowseListsTheChosenFolder) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Names ending in hex with and without a dot and in either case, a file with another ending
    // and a hidden file, plus a folder named like a firmware file below, so the listing rule is
    // checked against each kind of entry.
    for (const char* name : {"A.hex", "B.HEX", "Chex", "notes.txt", ".hidden.hex"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("archive.hex")));
    // What the cancelled row should list, read before any row runs.
    const QStringList defaults = ListFirmwareFiles(DefaultFirmwareFolder());
    // Each row gives the answer to the folder prompt, the folder the window should then use and
    // the names it should list. A folder that does not exist is still taken and lists nothing; a
    // refused prompt keeps the default folder and its files.
    const struct {
        const char* name;
        PromptAnswer answer;
        QString folder;
        QStringList listed;
    } rows[] = {
        {"chosen",
         {Accepted, folder.path()},
         folder.path(),
         // Every entry whose name ends in "hex", case counted, the dot not; folders and hidden
         // files too.
         {QStringLiteral(".hidden.hex"), QStringLiteral("A.hex"), QStringLiteral("Chex"),
          QStringLiteral("archive.hex")}},
        {"missing folder",
         {Accepted, folder.filePath(QStringLiteral("gone"))},
         folder.filePath(QStringLiteral("gone")),
         {}},
        {"cancelled", {Refused, {}}, DefaultFirmwareFolder(), defaults},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TFormBootLoader& form = Open();
        // A selection made before browsing: after a new folder Apply is disabled, after a refusal
        // it stays enabled, as the last check shows.
        Select(QStringLiteral("nx48.hex"));
        PromptScript script;
        // One scripted answer; the asserts below show that browsing asks exactly one folder
        // prompt.
        script.Answer(row.answer.Result, row.answer.Text);
        form.ButtonBrowseFirmwares->click();
        ASSERT_EQ(script.Asked().size(), 1u);
        EXPECT_EQ(script.Asked().front().Kind, PromptKind::Folder);
        // The prompt starts at the default folder on every row, since each row opens a new window.
        EXPECT_EQ(script.Asked().front().Input, DefaultFirmwareFolder());
        EXPECT_EQ(form.FirmwareFolder(), row.folder);
        QStringList listed;
        for (int i = 0; i < form.LbFirmwares->count(); ++i) {
            listed.append(form.LbFirmwares->item(i)->text());
        }
        EXPECT_EQ(listed, row.listed);
        EXPECT_EQ(form.ButtonAplicarFirmware->isEnabled(), row.answer.Result == Refused);
    }
}

TEST_F(FirmwareForm, SuccessLogsEveryStepAndCloses) {
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nx48.hex"));
    // Created before the click so every line of the update is recorded with the window's state.
    const LogWatch watch(form);
    PromptScript script;
    // Two handlers in order: the warning question, answered yes, and the final message; each
    // checks the window at the moment its prompt is asked.
    script
        .Then([&form](const Prompt&) {
            // The file has been checked: the bar at its start, both buttons locked.
            EXPECT_EQ(form.prbProgresso->value(), 0);
            EXPECT_FALSE(form.ButtonAplicarFirmware->isEnabled());
            EXPECT_FALSE(form.ButtonBrowseFirmwares->isEnabled());
            // No wait cursor yet while the warning is asked; kSuccessLines shows it from the
            // bootloader-mode line on.
            EXPECT_FALSE(Hourglass());
            return PromptAnswer{Accepted, {}};
        })
        .Then([&form](const Prompt&) {
            EXPECT_TRUE(form.isVisible()) << "the message comes before the window closes";
            // At the final message the bar is full, the timer stopped and the cursor restored,
            // with the window still shown.
            EXPECT_EQ(form.prbProgresso->value(), 100);
            EXPECT_FALSE(form.TimerProgresso->isActive());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            return PromptAnswer{Accepted, {}};
        });
    form.ButtonAplicarFirmware->click();

    // The first three lines are written with both buttons enabled and no wait cursor; the wait
    // cursor comes with the bootloader-mode line, the timer from the status-wait line on, and the
    // buttons stay locked to the end.
    EXPECT_EQ(watch.Lines(), kSuccessLines);
    EXPECT_EQ(LogTexts(*form.MemoLog), TextsOf(kSuccessLines));
    EXPECT_TRUE(
        form.MemoLog->toPlainText().startsWith(QLatin1Char('\n') + kSeparator + QLatin1Char('\n')));
    ASSERT_EQ(script.Asked().size(), 2u);
    const Prompt& warning = script.Asked()[0];
    EXPECT_EQ(warning.Kind, PromptKind::Message);
    EXPECT_EQ(warning.Caption, QStringLiteral("Warning."));
    EXPECT_EQ(warning.Text, FirmwareWarningText());
    // The tab before the question is part of the expected text.
    EXPECT_TRUE(warning.Text.endsWith(QStringLiteral("supplier.\tConfirm firmware update?")));
    EXPECT_EQ(warning.Buttons, MessageButtons::YesNo);
    EXPECT_EQ(warning.Icon, MessageIcon::Warning);
    const Prompt& outcome = script.Asked()[1];
    EXPECT_EQ(outcome.Caption, QStringLiteral("Sucess"));
    EXPECT_EQ(outcome.Text, kSuccessMessage);
    EXPECT_EQ(outcome.Buttons, MessageButtons::Ok);
    EXPECT_EQ(outcome.Icon, MessageIcon::None);
    // The window is English only; so are its boxes' buttons, whatever the program's language.
    EXPECT_EQ(warning.ButtonLanguage, 1);
    EXPECT_EQ(outcome.ButtonLanguage, 1);
    // Once the final message is answered, the window closes with QDialog::Accepted.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(FirmwareForm, EachLogLineIsStampedWithDateAndTime) {
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nx48.hex"));
    PromptScript script;
    // Refusing the warning ends the update early, but the start line has been written by then.
    script.Answer(Refused);
    // The stamp may show any second from just before the click to just after it.
    const QDateTime before = QDateTime::currentDateTime();
    form.ButtonAplicarFirmware->click();
    const QDateTime after = QDateTime::currentDateTime();
    // Split without skipping empty parts, so index 0 is the empty first line, 1 the separator and
    // 2 the start line.
    const QStringList lines = form.MemoLog->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    // As the program's log writes its lines, at some second of the update.
    const QString line = lines[2] + QLatin1Char('\n');
    bool stamped = false;
    // Steps one second at a time from a second before the click to a second after it; |= keeps any
    // match, so one matching second is enough.
    for (QDateTime when = before.addSecs(-1); when <= after.addSecs(1); when = when.addSecs(1)) {
        stamped |=
            line == CLogController::FormatLogLine(when, QStringLiteral("Start firmware update..."));
    }
    EXPECT_TRUE(stamped) << line.toStdString();
}

TEST_F(FirmwareForm, ProgressFillsInTwentySteps) {
    TFormBootLoader& form = Open();
    // Started by hand with 350 ms only so the ticks below run with an active timer; the ticks are
    // called directly, not waited for.
    form.TimerProgresso->start(350);
    for (int step = 1; step <= 20; ++step) {
        // Each tick adds 5, so after tick n the bar reads 5n: the 20th tick reaches 100 with the
        // timer still running.
        form.TimerProgressoTimer();
        EXPECT_EQ(form.prbProgresso->value(), 5 * step);
        EXPECT_TRUE(form.TimerProgresso->isActive());
    }
    // The 21st tick, with the bar already at 100, stops the timer and leaves the bar at 100; the
    // interval is unchanged.
    form.TimerProgressoTimer();
    EXPECT_EQ(form.prbProgresso->value(), 100);
    EXPECT_FALSE(form.TimerProgresso->isActive());
    EXPECT_EQ(form.TimerProgresso->interval(), 350);
}

struct FailureRow {
    // The simulated step name, which is also the generated test's name and what PrintTo prints.
    const char* step;
    QString line;    // the last line of the log
    QString message; // empty: no message, the window stays open
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.step;
}

class FailingStep : public FirmwareForm, public testing::WithParamInterface<FailureRow> {};

TEST_P(FailingStep, LogsItsLineAndEndsAsItShould) {
    const FailureRow& row = GetParam();
    // Set before Open, so the failure is in place before the window exists.
    SetSimulatedFailure(row.step);
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nx48.hex"));
    // The init, open and valid steps fail before the warning question is asked, so only the other
    // steps need an answer to it.
    const bool asksFirst = std::string_view(row.step) != "init" &&
                           std::string_view(row.step) != "open" &&
                           std::string_view(row.step) != "valid";
    PromptScript script;
    if (asksFirst) {
        script.Answer(Accepted);
    }
    // A second answer only for steps that end with an error message.
    if (!row.message.isEmpty()) {
        script.Answer(Accepted);
    }
    form.ButtonAplicarFirmware->click();

    const QStringList texts = LogTexts(*form.MemoLog);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.back(), row.line);
    EXPECT_FALSE(texts.contains(QStringLiteral("Firmware successfully updated.")));
    // Counts the prompts, for example 2 for erase, the question and the message, and 0 for init.
    ASSERT_EQ(script.Asked().size(), (asksFirst ? 1u : 0u) + (row.message.isEmpty() ? 0u : 1u));
    if (row.message.isEmpty()) {
        // Steps without a message leave the window as it was before the update.
        ExpectBackToTheSelection();
        return;
    }
    const Prompt& shown = script.Asked().back();
    EXPECT_EQ(shown.Caption, QStringLiteral("error."));
    EXPECT_EQ(shown.Text, row.message);
    EXPECT_EQ(shown.Icon, MessageIcon::None);
    EXPECT_EQ(shown.ButtonLanguage, 1);
    // Steps with a message close the window as rejected, with the bar full and the timer and
    // cursor reset.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.prbProgresso->value(), 100);
    EXPECT_FALSE(form.TimerProgresso->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Names each test after its step, as in Table/FailingStep.LogsItsLineAndEndsAsItShould/erase. The
// first three rows stop before the device is touched and show no message; open and valid end on
// the same line.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingStep,
    testing::Values(
        FailureRow{"init", QStringLiteral("Error initializing bootloader."), {}},
        FailureRow{"open", QStringLiteral("Invalid or incompatible firmware."), {}},
        FailureRow{"valid", QStringLiteral("Invalid or incompatible firmware."), {}},
        FailureRow{"enter", QStringLiteral("Error entering bootloader mode."), kFailureMessage},
        FailureRow{"initboot", QStringLiteral("Error starting bootloader mode."), kFailureMessage},
        FailureRow{"erase", QStringLiteral("Error erasing old firmware."), kFailureMessage},
        FailureRow{"write", QStringLiteral("Error writing new firmware."), kFailureMessage},
        FailureRow{"size", QStringLiteral("Error recording firmware size."),
                   QStringLiteral("An error occurred during the firmware update process")},
        FailureRow{"bootid",
                   QStringLiteral("Error communicating with the device during firmware update."),
                   kFailureMessage}),
    [](const testing::TestParamInfo<FailureRow>& row) { return std::string(row.param.step); });

TEST_F(FirmwareForm, UnusableFilesLeaveTheWindowOpen) {
    // Two files the window refuses and an Enter with nothing selected; each must end the log on
    // the same line and keep the window open.
    const struct {
        const char* name;
        const char* file; // selected and applied; none: Enter with nothing selected
    } rows[] = {
        {"broken checksum", "nx48-corrupted.hex"},
        {"another model's firmware", "nxt4.hex"},
        {"Enter without a selection", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TFormBootLoader& form = Open();
        if (row.file != nullptr) {
            Select(QLatin1String(row.file));
            form.ButtonAplicarFirmware->click();
        } else {
            // Nothing is selected on a fresh window here, yet Enter still starts an update.
            PressEnterInTheList();
        }
        const QStringList texts = LogTexts(*form.MemoLog);
        ASSERT_FALSE(texts.isEmpty());
        // The separator is written even for an update that stops at the file check.
        EXPECT_EQ(texts.front(), kSeparator);
        EXPECT_EQ(texts.back(), QStringLiteral("Invalid or incompatible firmware."));
        // Apply too, even when no file had been chosen.
        ExpectBackToTheSelection();
    }
}

TEST_F(FirmwareForm, WithoutTheLibraryTheBootloaderCannotStart) {
    // A program folder with pictures and firmware but without the library.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir program(folder.path());
    ASSERT_TRUE(program.mkpath(QStringLiteral("images")) &&
                program.mkpath(QStringLiteral("firmwares")));
    // Only the picture and one firmware file are copied into the new program folder.
    for (const char* file : {"images/generic.bmp", "firmwares/nx48.hex"}) {
        ASSERT_TRUE(QFile::copy(QDir(ProgramFolder()).filePath(QLatin1String(file)),
                                program.filePath(QLatin1String(file))));
    }
    // TearDown resets the program folder with an empty path.
    SetProgramFolder(folder.path());
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nx48.hex"));
    form.ButtonAplicarFirmware->click();
    // The update stops at the init step, before the warning question, so no prompt is scripted.
    EXPECT_EQ(LogTexts(*form.MemoLog),
              (QStringList{kSeparator, QStringLiteral("Start firmware update..."),
                           QStringLiteral("Init bootloader..."),
                           QStringLiteral("Error initializing bootloader.")}));
    ExpectBackToTheSelection();
}

TEST_F(FirmwareForm, AnsweringNoKeepsTheWindowOpen) {
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nx48.hex"));
    PromptScript script;
    // A no to the warning question cancels the update.
    script.Answer(Refused);
    form.ButtonAplicarFirmware->click();
    EXPECT_EQ(LogTexts(*form.MemoLog).back(),
              QStringLiteral("Firmware updating process canceled by user."));
    ExpectBackToTheSelection();
}

TEST_F(FirmwareForm, TheUpdateStartsFromTheButtonTheListAndTheEnterKey) {
    const struct {
        const char* name;
        // A plain function pointer; the captureless lambdas below convert to it.
        void (*start)(TFormBootLoader& form);
    } rows[] = {
        {"button", [](TFormBootLoader& form) { form.ButtonAplicarFirmware->click(); }},
        {"double click",
         [](TFormBootLoader& form) {
             // The signal is emitted directly with the selected item instead of simulating two
             // clicks.
             emit form.LbFirmwares->itemDoubleClicked(form.LbFirmwares->currentItem());
         }},
        {"Enter",
         [](TFormBootLoader& form) {
             // Keypad Enter, while PressEnterInTheList sends Return, so both keys are covered.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
             QCoreApplication::sendEvent(form.LbFirmwares, &press);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TFormBootLoader& form = Open();
        Select(QStringLiteral("nx48.hex"));
        PromptScript script;
        script.Answer(Refused);
        row.start(form);
        // One question asked, and the start line in the log, show that each way started the
        // update.
        EXPECT_EQ(script.Asked().size(), 1u);
        EXPECT_TRUE(LogTexts(*form.MemoLog).contains(QStringLiteral("Start firmware update...")));
    }
}

TEST_F(FirmwareForm, TheWindowStaysWhileTheUpdateRuns) {
    TFormBootLoader& form = Open();
    Select(QStringLiteral("nx48.hex"));
    // Counts the start lines written; the connection's context is the form, so it goes with the
    // window.
    int starts = 0;
    QObject::connect(form.MemoLog, &QPlainTextEdit::textChanged, &form, [&form, &starts] {
        // Only the log's end is checked, so each start line counts once, when it is appended.
        if (form.MemoLog->toPlainText().endsWith(QStringLiteral(" - Start firmware update...\n"))) {
            ++starts;
        }
    });
    PromptScript script;
    // While the question is open, tries to close and reject the window and to start a second
    // update with Return; the window must stay visible and the count must stay at 1.
    script.Then([&form](const Prompt&) {
        form.close();
        form.reject();
        // The list box still takes Enter while the question is open.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form.LbFirmwares, &press);
        EXPECT_TRUE(form.isVisible());
        return PromptAnswer{Refused, {}};
    });
    form.ButtonAplicarFirmware->click();
    // A single start shows that the Return sent during the question did not start another update.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(form.isVisible());
    // Once the update has ended, close works again.
    form.close();
    EXPECT_FALSE(form.isVisible());
}

// The firmware button of the main window, with the sample indicator served on a pseudo-terminal
// so that the search after the update recognises it again.
class MainWindowFirmware : public testing::Test {
protected:
    // Settings go to a temporary user data folder and the device is cleared, so the main window
    // starts without one.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        qputenv("FIRMUPD_SIM_DELAY_MS", "0");
        SetSimulatedFailure(nullptr);
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        CConfigurationController::SetCurrentDevice(Device{});
        form_ = QuickMainWindow();
        form_->show();
        // After the settings the window has loaded.
        UseLine(device_.Simulator().PortPath());
    }

    void TearDown() override {
        form_.reset();
        // Delivers pending deferred deletions now, so objects released with deleteLater are
        // destroyed before the user data folder is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
        CConfigurationController::SetCurrentDevice(Device{});
    }

    // Declared first, so it is destroyed last, after the simulated device and the main window.
    QTemporaryDir folder_;
    // Serves the sample indicator on a pseudo-terminal whose path is used as the line.
    SampleDevice device_;
    std::unique_ptr<TFormMain> form_;
};

TEST_F(MainWindowFirmware, TheButtonWaitsForARecognisedDevice) {
    // A line that cannot exist leaves the search without a device, so the button stays disabled;
    // the simulator's line then enables it.
    UseLine(QStringLiteral("/no-such-folder/ttyNONE"));
    form_->ShowSearch();
    EXPECT_FALSE(form_->FeaturesBar()->ButtonFirmwareUpdate->isEnabled());
    UseLine(device_.Simulator().PortPath());
    form_->ShowSearch();
    EXPECT_TRUE(form_->FeaturesBar()->ButtonFirmwareUpdate->isEnabled());
}

TEST_F(MainWindowFirmware, TheConfigurationScreenIsLeftAndStopsReading) {
    CConfigurationController::SetAutoSave(2);
    form_->ShowSearch();
    form_->ShowConfiguration();
    auto* configuration = qobject_cast<TFrameConfiguration*>(form_->CurrentFrame());
    ASSERT_NE(configuration, nullptr);
    // The configuration screen reads the device on a timer; by the time the window asks its
    // question the timer must be stopped.
    ASSERT_TRUE(configuration->TimerMonitoring->isActive());
    PromptScript script;
    script.Then([configuration](const Prompt& prompt) {
        // The firmware-update library is about to take the serial line.
        EXPECT_FALSE(configuration->TimerMonitoring->isActive());
        // prompt.Window is the window that asked, here the update window.
        EXPECT_NE(qobject_cast<TFormBootLoader*>(prompt.Window), nullptr);
        return PromptAnswer{Refused, {}};
    });
    form_->FeaturesBar()->ButtonFirmwareUpdate->click();
    EXPECT_EQ(script.Asked().size(), 1u);
    // Even after the warning is refused, the main window ends on the search screen, not the
    // configuration screen.
    EXPECT_NE(qobject_cast<TFrameSearch*>(form_->CurrentFrame()), nullptr);
}

TEST_F(MainWindowFirmware, ANewSearchFollowsTheClosedWindow) {
    const struct {
        const char* name;
        bool update; // else the window is closed at once
    } rows[] = {{"after an update", true}, {"after closing", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form_->ShowSearch();
        ASSERT_TRUE(form_->FeaturesBar()->ButtonFirmwareUpdate->isEnabled());
        // QPointer turns null if the frame is deleted, so the later comparisons never read a
        // deleted object.
        const QPointer<TFrameScreen> before = form_->CurrentFrame();
        // Set inside the handler; a QPointer, so the check after the click can see that the window
        // was destroyed.
        QPointer<TFormBootLoader> opened;
        PromptScript script;
        // The first scripted prompt is the update window itself, run modally: the handler gets it
        // as prompt.Window, drives it and answers with its result.
        script.Then([&](const Prompt& prompt) {
            auto* bootLoader = qobject_cast<TFormBootLoader*>(prompt.Window);
            EXPECT_NE(bootLoader, nullptr);
            // Returning early records the failure and keeps the test going instead of using a null
            // pointer.
            if (bootLoader == nullptr) {
                return PromptAnswer{Refused, {}};
            }
            opened = bootLoader;
            EXPECT_EQ(bootLoader->parentWidget(), form_.get());
            EXPECT_EQ(bootLoader->LabelModelo->text(), QStringLiteral("NX48"));
            // The main window's panel is disabled while the update window is open.
            EXPECT_FALSE(form_->PanelFrame->isEnabled());
            bootLoader->show();
            EXPECT_TRUE(bootLoader->isEnabled());
            if (row.update) {
                const QList<QListWidgetItem*> found = bootLoader->LbFirmwares->findItems(
                    QStringLiteral("nx48.hex"), Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1);
                if (!found.isEmpty()) {
                    bootLoader->LbFirmwares->setCurrentItem(found.front());
                }
                bootLoader->ButtonAplicarFirmware->click();
            } else {
                bootLoader->close();
            }
            EXPECT_FALSE(bootLoader->isVisible());
            // No search yet while the window is there.
            EXPECT_EQ(form_->CurrentFrame(), before);
            // The window's own result is the answer to its prompt.
            return PromptAnswer{bootLoader->result(), {}};
        });
        if (row.update) {
            // The warning and the success message come from inside the window's run and use these
            // answers, after the handler.
            script.Answer(Accepted).Answer(Accepted);
        }
        form_->FeaturesBar()->ButtonFirmwareUpdate->click();

        EXPECT_TRUE(opened.isNull()) << "the window is destroyed once closed";
        // Three prompts with an update, the window, the warning and the success message; closing
        // at once gives only the window.
        ASSERT_EQ(script.Asked().size(), row.update ? 3u : 1u);
        if (row.update) {
            EXPECT_EQ(script.Asked()[2].Caption, QStringLiteral("Sucess"));
        }
        auto* search = qobject_cast<TFrameSearch*>(form_->CurrentFrame());
        ASSERT_NE(search, nullptr);
        // A new search screen replaces the one shown before the window, and it finds the simulated
        // device again.
        EXPECT_NE(search, before.data());
        EXPECT_NE(search->SearchDevice(), nullptr) << "the device is recognised again";
        EXPECT_TRUE(form_->PanelFrame->isEnabled());
        EXPECT_TRUE(form_->FeaturesBar()->ButtonFirmwareUpdate->isEnabled());
    }
}

} // namespace
