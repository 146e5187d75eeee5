/*
 * Drives the main window under GoogleTest through its public members and its buttons, and checks
 * which screen it shows, what it asks the user and what it saves. The MainWindow fixture points
 * user data at a temporary folder, clears the current device and opens a new window for each test.
 * RecordingScreen is installed as the current screen and counts every call the window makes on it
 * into the fixture's ScreenCalls record, which tests then read. PromptScript answers the prompts
 * the window raises and keeps them in the order asked. Parameterised tables cover the start
 * buttons, the screen switches and the language choices.
 */
#include "ui/TFormMain.h"
#include "PromptScript.h"
#include "QuickMainWindow.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CLogController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"
#include "ui/TDialogAbout.h"
#include "ui/TFormConnectionParameters.h"
#include "ui/TFormOptions.h"
#include "ui/TFrameFeatures.h"
#include "ui/TFrameScreen.h"
#include "ui/TFrameSearch.h"
#include "ui/TFrameStart.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace PromptService;
using CTranslationController::GetText;
using CTranslationController::GetTextInLanguage;

// What the main window asked of a screen; it outlives the screen.
struct ScreenCalls {
    // Counts LeaveScreen calls; the switch tests expect exactly 1 even when the window then stays
    // on the same screen.
    int left = 0;
    int texts = 0;
    // Counts Write calls made through the bar's write button.
    int writes = 0;
    // One entry per ApplyWindowLayout call, in call order, holding the maximised flag it was
    // given.
    std::vector<bool> layouts;
    QStringList lines;
    // Returned by CanWrite; set it before installing the screen and before UpdateFeatureButtons so
    // the bar reads it.
    bool canWrite = false;
    // Makes ApplyTexts throw after counting the call, to exercise the window's error prompt.
    bool textsFail = false;
    // Whether the screen lets itself be left, and how often it was asked.
    bool mayLeave = true;
    int leaveAsked = 0;
};

// Each override only records into calls_ and returns what ScreenCalls says, so a test controls the
// screen's answers by writing fields before acting.
class RecordingScreen : public TFrameScreen {
public:
    explicit RecordingScreen(ScreenCalls& calls)
        : calls_(calls) {}

    // The counter goes up before the throw, so a failing call is still counted.
    void ApplyTexts() override {
        ++calls_.texts;
        if (calls_.textsFail) {
            throw std::runtime_error("the screen failed");
        }
    }
    // Every ask is counted, including the refusals that keep the user on the screen.
    bool MayLeave() override {
        ++calls_.leaveAsked;
        return calls_.mayLeave;
    }
    void LeaveScreen() override { ++calls_.left; }
    void AddLogLine(const QString& line) override { calls_.lines.append(line); }
    void ApplyWindowLayout(bool maximised) override { calls_.layouts.push_back(maximised); }
    bool CanWrite() const override { return calls_.canWrite; }
    void Write() override { ++calls_.writes; }

private:
    // A reference into the fixture; TearDown must destroy the window before the fixture's members
    // go, or a late screen call would touch a dead record.
    ScreenCalls& calls_;
};

class MainWindow : public testing::Test {
protected:
    // Settings and the current device live in global controllers that outlive a test, so each
    // SetUp resets them before the window is built; FeatureButtonsOnTheSearchScreen, for one,
    // leaves a device with an identifier set.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Must come before the window is built so that anything it reads or writes lands in the
        // temporary folder.
        SetUserDataFolder(UserFolder());
        CConfigurationController::SetCurrentDevice(Device{});
        form_ = QuickMainWindow();
        form_->show();
    }

    void TearDown() override {
        // Members are destroyed in reverse order, so calls_ would go before form_; resetting here
        // and flushing deferred deletes destroys every screen while calls_ is still alive.
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
    }

    // The trailing slash matters: ClosingLeavesTheScreenAndSavesTheSettings appends the file name
    // directly.
    QString UserFolder() const { return folder_.filePath(QStringLiteral("Trevik/")); }

    // Reads the whole settings record and writes it back, so only the port changes.
    static void SetPort(const QString& port) {
        CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
        settings.Port = port;
        CConfigurationController::SetCommunicationSettings(settings);
    }

    // The window takes the screen; the returned pointer stays valid only until the screen is
    // replaced.
    RecordingScreen* InstallRecordingScreen() {
        auto* screen = new RecordingScreen(calls_);
        form_->Install(screen);
        return screen;
    }

    // FeaturesBar is null on the start screen, so call this only after a screen is installed or
    // ShowSearch has run.
    TFrameFeatures& Bar() const { return *form_->FeaturesBar(); }

    QTemporaryDir folder_;
    std::unique_ptr<TFormMain> form_;
    ScreenCalls calls_;
};

TEST_F(MainWindow, OpensOnTheStartScreen) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Velmora Pandrel"));
    const TFrameStart* start = form_->StartFrame();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(form_->CurrentFrame(), nullptr);
    EXPECT_EQ(form_->FeaturesBar(), nullptr);
    EXPECT_EQ(start->LabelTitle->text(), QStringLiteral("Velmora Pandrel"));
    EXPECT_EQ(start->LabelVersionNumber->text(), QStringLiteral("1.3.0.01"));
    EXPECT_EQ(start->LabelVersionCaption->text(), GetText(41));
    EXPECT_EQ(start->LabelCommButton->text(), GetText(42));
    EXPECT_EQ(start->MemoComm->text(), GetText(43));
    EXPECT_EQ(start->LabelConfigButton->text(), GetText(44));
    EXPECT_EQ(start->MemoConfig->text(), GetText(45));
    EXPECT_EQ(start->LabelBatchButton->text(), GetText(46));
    EXPECT_EQ(start->MemoBatch->text(), GetText(47));
    // Guards against a vacuous pass: with no texts loaded, both sides of the checks above would be
    // empty.
    EXPECT_FALSE(GetText(47).isEmpty());
    // The start screen is a window of fixed size.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    // The width is exact and the height is only a lower bound.
    EXPECT_EQ(form_->width(), 760);
    EXPECT_GE(form_->height(), 469);
}

// Stays means the screen already shown stays: the start screen in the start-button table, the
// installed screen in the switch table.
enum class Outcome { Start, Search, Stays };

// What the button asks of the user.
enum class Asked { Nothing, NoPort, ConnectionDialog };

// button is a pointer to member, so one test body can click any button of the start screen; port
// is stored before the click.
struct StartButtonRow {
    const char* name;
    QToolButton* TFrameStart::*button;
    const char* port;
    Outcome outcome;
    Asked asked;
};

// GoogleTest calls this to print a parameter in failure messages; printing only the name keeps
// them readable.
void PrintTo(const StartButtonRow& row, std::ostream* out) {
    *out << row.name;
}

class StartScreenButtons : public MainWindow, public testing::WithParamInterface<StartButtonRow> {};

// The script's answers must be set before the click, because the prompt is raised inside the
// click.
TEST_P(StartScreenButtons, LeadWhereTheySay) {
    const StartButtonRow& row = GetParam();
    SetPort(QString::fromUtf8(row.port));
    PromptScript script;
    if (row.asked == Asked::NoPort) {
        script.Answer(Accepted);
    } else if (row.asked == Asked::ConnectionDialog) {
        // Refusing the connection dialog must leave the start screen in place.
        script.Then([](const Prompt& prompt) {
            EXPECT_NE(qobject_cast<TFormConnectionParameters*>(prompt.Window), nullptr);
            return PromptAnswer{Refused, {}};
        });
    }
    (form_->StartFrame()->*row.button)->click();
    EXPECT_EQ(script.Asked().size(), row.asked == Asked::Nothing ? 0u : 1u);
    // Guards front() against an empty list when the count check above has already failed.
    if (row.asked == Asked::NoPort && !script.Asked().empty()) {
        EXPECT_EQ(script.Asked().front().Text, GetText(115));
    }
    if (row.outcome == Outcome::Search) {
        EXPECT_NE(qobject_cast<TFrameSearch*>(form_->CurrentFrame()), nullptr);
        EXPECT_EQ(form_->StartFrame(), nullptr);
        // Leaving the start screen lifts the fixed window size that OpensOnTheStartScreen checks.
        EXPECT_NE(form_->minimumSize(), form_->maximumSize());
    } else {
        EXPECT_NE(form_->StartFrame(), nullptr);
        EXPECT_EQ(form_->CurrentFrame(), nullptr);
    }
}

// The name generator turns each row's name into the test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, StartScreenButtons,
    testing::Values(StartButtonRow{"ConfigOpensSearch", &TFrameStart::ButtonConfig, "COM3",
                                   Outcome::Search, Asked::Nothing},
                    StartButtonRow{"ConfigWithoutPort", &TFrameStart::ButtonConfig, "",
                                   Outcome::Stays, Asked::NoPort},
                    // No device is recognised yet, so the batch button leads to the search too.
                    StartButtonRow{"BatchOpensSearch", &TFrameStart::ButtonBatch, "COM3",
                                   Outcome::Search, Asked::Nothing},
                    StartButtonRow{"CommunicationStays", &TFrameStart::ButtonComm, "COM3",
                                   Outcome::Stays, Asked::ConnectionDialog}),
    [](const testing::TestParamInfo<StartButtonRow>& row) { return std::string(row.param.name); });

// refused marks a row where one prompt is expected; the script answers it with Accepted.
struct SwitchRow {
    const char* name;
    QToolButton* TFrameFeatures::*button;
    const char* port;
    Outcome outcome;
    bool refused;
};

void PrintTo(const SwitchRow& row, std::ostream* out) {
    *out << row.name;
}

class ScreenSwitch : public MainWindow, public testing::WithParamInterface<SwitchRow> {};

// calls_.left is 1 in every row: the screen is left before the window knows whether the new screen
// can open.
TEST_P(ScreenSwitch, LeavesTheScreenFirst) {
    const SwitchRow& row = GetParam();
    SetPort(QString::fromUtf8(row.port));
    RecordingScreen* screen = InstallRecordingScreen();
    PromptScript script;
    if (row.refused) {
        script.Answer(Accepted);
    }
    (Bar().*row.button)->click();
    EXPECT_EQ(calls_.left, 1);
    EXPECT_EQ(script.Asked().size(), row.refused ? 1u : 0u);
    switch (row.outcome) {
    case Outcome::Start:
        EXPECT_NE(form_->StartFrame(), nullptr);
        EXPECT_EQ(form_->CurrentFrame(), nullptr);
        break;
    case Outcome::Search:
        EXPECT_NE(qobject_cast<TFrameSearch*>(form_->CurrentFrame()), nullptr);
        break;
    case Outcome::Stays:
        EXPECT_EQ(form_->CurrentFrame(), screen);
        // Staying also means the screen is still shown, not just still held.
        EXPECT_TRUE(screen->isVisibleTo(form_.get()));
        break;
    }
}

// The start screen needs no port, so an empty one is used there.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenSwitch,
    testing::Values(SwitchRow{"ToStart", &TFrameFeatures::ButtonStart, "", Outcome::Start, false},
                    SwitchRow{"ToSearch", &TFrameFeatures::ButtonSearch, "/dev/ttyUSB7",
                              Outcome::Search, false},
                    // Without a port the screen has been left, but it stays in place.
                    SwitchRow{"ToSearchWithoutPort", &TFrameFeatures::ButtonSearch, "",
                              Outcome::Stays, true}),
    [](const testing::TestParamInfo<SwitchRow>& row) { return std::string(row.param.name); });

// QPointer becomes null once the object is destroyed; ShowStart may only schedule the deletion, so
// posted deferred deletes are flushed before checking.
TEST_F(MainWindow, AReplacedScreenIsDestroyed) {
    QPointer<RecordingScreen> screen = InstallRecordingScreen();
    form_->ShowStart();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
}

// With no device recognised, the navigation buttons are on and the three that need a device are
// off.
TEST_F(MainWindow, FeatureButtonsOnTheSearchScreen) {
    SetPort(QStringLiteral("COM3"));
    form_->ShowSearch();
    const TFrameFeatures& bar = Bar();
    for (const QToolButton* button : {bar.ButtonStart, bar.ButtonCommunication, bar.ButtonSearch,
                                      bar.ButtonOptions, bar.ButtonAbout}) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
    EXPECT_FALSE(bar.ButtonConfigurate->isEnabled()) << "no device recognised";
    EXPECT_FALSE(bar.ButtonFirmwareUpdate->isEnabled()) << "no device recognised";
    EXPECT_FALSE(bar.ButtonBatch->isEnabled()) << "no device recognised";
    // A recognised device opens the configuration and batch screens and the firmware update;
    // the search screen does not write.
    Device device;
    // The bar is refreshed explicitly with UpdateFeatureButtons after the device changes.
    device.Identification.DeviceIdentifier = 7;
    CConfigurationController::SetCurrentDevice(device);
    form_->UpdateFeatureButtons();
    EXPECT_TRUE(bar.ButtonConfigurate->isEnabled());
    EXPECT_TRUE(bar.ButtonFirmwareUpdate->isEnabled());
    EXPECT_TRUE(bar.ButtonBatch->isEnabled());
    EXPECT_FALSE(bar.ButtonWrite->isEnabled());
    EXPECT_EQ(bar.ButtonFirmwareUpdate->text(), QStringLiteral("Firmware"));
    EXPECT_EQ(bar.ButtonSearch->text(), GetText(4));
}

TEST_F(MainWindow, WriteButtonActsOnAScreenThatWrites) {
    calls_.canWrite = true;
    InstallRecordingScreen();
    form_->UpdateFeatureButtons();
    // A disabled button ignores click(), so the test stops here rather than report a misleading
    // write count.
    ASSERT_TRUE(Bar().ButtonWrite->isEnabled());
    Bar().ButtonWrite->click();
    EXPECT_EQ(calls_.writes, 1);
}

// WriteLog delivers a multi-line message as one line to the shown screen; only the end is checked,
// after a " - " separator, with a newline added.
TEST_F(MainWindow, LogLinesGoToTheScreenShown) {
    InstallRecordingScreen();
    CLogController::WriteLog(QStringLiteral("first\nsecond"));
    ASSERT_EQ(calls_.lines.size(), 1);
    EXPECT_TRUE(calls_.lines.front().endsWith(QStringLiteral(" - first\nsecond\n")));
    // Once the start screen replaces the recording screen, later log lines no longer reach it.
    form_->ShowStart();
    CLogController::WriteLog(QStringLiteral("dropped"));
    EXPECT_EQ(calls_.lines.size(), 1);
}

// chosen is a language combo index and expected the language stored afterwards; the indices follow
// the combo order checked in TFormOptionsTest: 0 Portuguese, 1 English, 2 Spanish, 3 German.
struct LanguageRow {
    const char* name;
    QPushButton* TFormOptions::*button;
    int chosen;
    int expected;
};

void PrintTo(const LanguageRow& row, std::ostream* out) {
    *out << row.name;
}

class OptionsLanguage : public MainWindow, public testing::WithParamInterface<LanguageRow> {};

// The script runs the real options dialog inside the prompt: it shows it, picks the row's
// language, clicks the row's button and returns the dialog's result as the answer.
TEST_P(OptionsLanguage, CaptionsFollowAndTheScreenAppliesItsTexts) {
    const LanguageRow& row = GetParam();
    InstallRecordingScreen();
    const int textsBefore = calls_.texts;
    PromptScript script;
    script.Then([&row](const Prompt& prompt) {
        auto& options = dynamic_cast<TFormOptions&>(*prompt.Window);
        options.show();
        options.ComboLanguage->setCurrentIndex(row.chosen);
        (options.*row.button)->click();
        return PromptAnswer{options.result(), {}};
    });
    Bar().ButtonOptions->click();
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked().front().Kind, PromptKind::Window);
    EXPECT_EQ(CConfigurationController::GetLanguage(), row.expected);
    // The screen applies its texts exactly once, even in the Cancel row.
    EXPECT_EQ(calls_.texts, textsBefore + 1);
    const TFrameFeatures& bar = Bar();
    const auto text = [&row](int number) { return GetTextInLanguage(number, row.expected); };
    EXPECT_EQ(bar.ButtonStart->text(), text(1));
    EXPECT_EQ(bar.ButtonCommunication->text(), text(2));
    EXPECT_EQ(bar.ButtonOptions->text(), text(3));
    EXPECT_EQ(bar.ButtonSearch->text(), text(4));
    EXPECT_EQ(bar.ButtonConfigurate->text(), text(5));
    EXPECT_EQ(bar.ButtonWrite->text(), text(6));
    EXPECT_EQ(bar.ButtonBatch->text(), text(7));
    EXPECT_EQ(bar.ButtonAbout->text(), text(8));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsLanguage,
    testing::Values(LanguageRow{"OkToPortuguese", &TFormOptions::ButtonOk, 0, 0},
                    LanguageRow{"OkToGerman", &TFormOptions::ButtonOk, 3, 3},
                    LanguageRow{"CancelKeepsEnglish", &TFormOptions::ButtonCancel, 0, 1}),
    [](const testing::TestParamInfo<LanguageRow>& row) { return std::string(row.param.name); });

// The dialog's caption is text 8, the same text the About button carries.
TEST_F(MainWindow, AboutButtonOpensTheAboutDialog) {
    InstallRecordingScreen();
    PromptScript script;
    script.Then([](const Prompt& prompt) {
        EXPECT_NE(qobject_cast<TDialogAbout*>(prompt.Window), nullptr);
        return PromptAnswer{Accepted, {}};
    });
    Bar().ButtonAbout->click();
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked().front().Caption, GetText(8));
}

// Closing leaves the screen once and writes the settings to default.ini in the user folder.
TEST_F(MainWindow, ClosingLeavesTheScreenAndSavesTheSettings) {
    InstallRecordingScreen();
    SetPort(QStringLiteral("COM7"));
    CConfigurationController::SetAutoWrite(0);
    form_->close();
    EXPECT_EQ(calls_.left, 1);
    const std::optional<IniFile> file = IniFile::Read(UserFolder() + QStringLiteral("default.ini"));
    ASSERT_TRUE(file.has_value());
    // The default of -1 tells a missing key apart from the stored 0.
    EXPECT_EQ(file->ReadInteger(QStringLiteral("INTERFACE"), QStringLiteral("AUTOWRITE"), -1), 0);
    EXPECT_EQ(file->ReadString(QStringLiteral("COMMUNICATION"), QStringLiteral("PORT")),
              QStringLiteral("COM7"));
}

// The first prompt, the options window, is refused; ApplyTexts still runs and throws, and the
// exception text is shown as the second prompt, an error message.
TEST_F(MainWindow, AnEscapingErrorIsShownAndTheProgramGoesOn) {
    InstallRecordingScreen();
    calls_.textsFail = true;
    PromptScript script;
    script.Answer(Refused).Answer(Accepted);
    Bar().ButtonOptions->click();
    ASSERT_EQ(script.Asked().size(), 2u);
    const Prompt& shown = script.Asked()[1];
    EXPECT_EQ(shown.Kind, PromptKind::Message);
    EXPECT_EQ(shown.Icon, MessageIcon::Error);
    EXPECT_EQ(shown.Text, QStringLiteral("the screen failed"));
    // The window keeps working after the error: the start button still leads to the start screen.
    Bar().ButtonStart->click();
    EXPECT_NE(form_->StartFrame(), nullptr);
}

// Every way off the screen asks it once; a screen that keeps the user changes nothing.
TEST_F(MainWindow, AScreenThatStaysIsNeitherLeftNorCovered) {
    // Each entry reaches the screen by a different way; closing is tried last.
    const std::vector<std::pair<const char*, std::function<void(TFormMain&)>>> ways{
        {"start", [](TFormMain& form) { form.FeaturesBar()->ButtonStart->click(); }},
        {"search", [](TFormMain& form) { form.FeaturesBar()->ButtonSearch->click(); }},
        {"options", [](TFormMain& form) { form.FeaturesBar()->ButtonOptions->click(); }},
        {"closing", [](TFormMain& form) { form.close(); }},
    };
    SetPort(QStringLiteral("COM3"));
    const RecordingScreen* screen = InstallRecordingScreen();
    // Set after installing, so only the ways below are refused.
    calls_.mayLeave = false;
    for (const auto& [name, leave] : ways) {
        const int asked = calls_.leaveAsked;
        const int texts = calls_.texts;
        // A new script for each way, so prompts from one way are not counted in the next.
        PromptScript script;
        leave(*form_);
        EXPECT_EQ(calls_.leaveAsked, asked + 1) << name;
        EXPECT_EQ(calls_.left, 0) << name;
        EXPECT_EQ(calls_.texts, texts) << name;
        EXPECT_EQ(form_->CurrentFrame(), screen) << name;
        // Refused closing leaves the window open.
        EXPECT_TRUE(form_->isVisible()) << name;
    }
}

// The expected layouts are {false, true, false}: installing applies the layout once unmaximised,
// then maximising and restoring add one call each.
TEST_F(MainWindow, MaximisingAndRestoringChangeTheLayout) {
    InstallRecordingScreen();
    form_->setWindowState(Qt::WindowMaximized);
    form_->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(calls_.layouts, (std::vector<bool>{false, true, false}));
}

// Maximising the search screen replaces it with a new TFrameSearch, so the pointer changes.
TEST_F(MainWindow, MaximisingTheSearchScreenStartsItAgain) {
    SetPort(QStringLiteral("COM3"));
    form_->ShowSearch();
    const TFrameScreen* before = form_->CurrentFrame();
    form_->setWindowState(Qt::WindowMaximized);
    EXPECT_NE(qobject_cast<TFrameSearch*>(form_->CurrentFrame()), nullptr);
    EXPECT_NE(form_->CurrentFrame(), before);
}

} // namespace
