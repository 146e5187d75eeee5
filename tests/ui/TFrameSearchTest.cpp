/*
 * Tests the search screen through the main window, driving it from the start screen, the features
 * bar, the retry button and the search button against a SampleDevice. The tests check the progress
 * steps, the panel the screen ends on, and the device left current in CConfigurationController.
 * ProgressWatch samples the current frame from a zero-interval timer, which only fires while the
 * search yields to the event loop between its steps. The SearchScreen fixture gives each test its
 * own user data folder, an empty current device and a shown window with a 1ms step pause.
 * PromptScript answers or forbids any window an action opens.
 */
#include "ui/TFrameSearch.h"
#include "PromptScript.h"
#include "QuickMainWindow.h"
#include "SampleDevice.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "ui/DevicePicture.h"
#include "ui/ProportionalPicture.h"
#include "ui/TContainerProgress.h"
#include "ui/TContainerSearchButton.h"
#include "ui/TContainerSearchDevice.h"
#include "ui/TFormMain.h"
#include "ui/TFormOptions.h"
#include "ui/TFrameFeatures.h"
#include "ui/TFrameStart.h"

#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace PromptService;
using namespace std::chrono_literals;
using CTranslationController::GetText;
using CTranslationController::TranslateText;

// The search screen as one progress step left it.
struct Seen {
    QString Status;
    int Position = -1;
    bool StarterEnabled = false;
    bool ButtonShown = false; // the search button, not the device, in the body

    // The defaulted comparison covers all four fields, so a change in any of them, not only in the
    // status, counts as a new step.
    bool operator==(const Seen&) const = default;
};

// Lets gtest print a Seen in failure messages as {status, position, enabled/disabled,
// button/device}.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "{" << seen.Status.toStdString() << ", " << seen.Position << ", "
         << (seen.StarterEnabled ? "enabled" : "disabled") << ", "
         << (seen.ButtonShown ? "button" : "device") << "}";
}

// Looks at the search screen from inside the pauses of its progress steps, and keeps every state
// with a status that differs from the one before.
class ProgressWatch {
public:
    using Starter = std::function<QWidget*(TFrameSearch&)>;

    // The form is captured by reference, so it must outlive the watch. Sampling starts here,
    // before the action under test runs.
    ProgressWatch(const TFormMain& form, Starter starter) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, &form, starter] {
            auto* search = qobject_cast<TFrameSearch*>(form.CurrentFrame());
            // Ticks before the search screen is current, or before it shows any status, are
            // ignored. As a result, the first recorded step is the first status shown.
            if (!search || search->ContainerProgress1->LabelStatus->text().isEmpty()) {
                return;
            }
            // The starter picks which widget's enabled state is recorded, and its result is
            // dereferenced on every recorded tick.
            const Seen now{search->ContainerProgress1->LabelStatus->text(),
                           search->ContainerProgress1->ProgressStatus->value(),
                           starter(*search)->isEnabled(), search->SearchButton() != nullptr};
            // Many ticks land on the same state, and this check folds them into one entry. A state
            // that comes back after a different one is recorded again.
            if (steps_.empty() || !(steps_.back() == now)) {
                steps_.push_back(now);
            }
        });
        timer_.start();
    }

    const std::vector<Seen>& Steps() const { return steps_; }

private:
    QTimer timer_;
    std::vector<Seen> steps_;
};

QWidget* TheScreen(TFrameSearch& search) {
    return &search;
}

QWidget* TheRetryButton(TFrameSearch& search) {
    return search.ContainerProgress1->ButtonRetry;
}

// Reads the sample's description file so the expected panel text is built from the same data the
// screen uses.
Device SampleDescription() {
    return CDeviceDescriptionController::ReadDeviceDescription(
        QStringLiteral("descriptors/nx48-indicator.zdd"));
}

class SearchScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Points the user data folder into the temporary directory, so settings the tests write
        // never reach the real folder.
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        // Clears the current device so a device recognised in an earlier test cannot leak into
        // this one.
        CConfigurationController::SetCurrentDevice(Device{});
        // Long enough for the watch to look at every step.
        form_ = QuickMainWindow(1ms);
        form_->show();
    }

    void TearDown() override {
        // The form is destroyed first, then posted deferred deletions are flushed. This ensures
        // its widgets are gone before the data folder is reset.
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
    }

    // Null whenever the current frame is not the search screen.
    TFrameSearch* Search() const { return qobject_cast<TFrameSearch*>(form_->CurrentFrame()); }
    TFrameFeatures& Bar() const { return *form_->FeaturesBar(); }

    // The search screen showing the recognised sample device.
    void RecogniseTheSample() {
        // The search finishes within this call, so the device panel can be checked right after it
        // returns.
        form_->ShowSearch();
        ASSERT_NE(Search(), nullptr);
        ASSERT_NE(Search()->SearchDevice(), nullptr);
    }

    QTemporaryDir folder_;
    std::unique_ptr<TFormMain> form_;
};

TEST_F(SearchScreen, TheStartScreenLeadsToTheRecognisedDevice) {
    SampleDevice device;
    ProgressWatch watch(*form_, TheScreen);
    // The start screen's configure button switches to the search screen, which then starts
    // searching by itself.
    form_->StartFrame()->ButtonConfig->click();

    TFrameSearch* search = Search();
    ASSERT_NE(search, nullptr);
    // The screen starts the search itself, and keeps itself disabled meanwhile; the device
    // comes after the last step.
    const auto step = [](int text, int position) {
        return Seen{GetText(text), position, false, true};
    };
    // Status 79 is held at positions 0 to 3, then status 80 appears at 5, then status 81 at 100.
    EXPECT_EQ(watch.Steps(), (std::vector<Seen>{step(79, 0), step(79, 1), step(79, 2), step(79, 3),
                                                step(80, 5), step(81, 100)}));
    EXPECT_TRUE(search->isEnabled());

    const TContainerSearchDevice* panel = search->SearchDevice();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(search->SearchButton(), nullptr);
    const Device sample = SampleDescription();
    // Expected text layout: the name, a blank line, label 16 with the description, a blank line,
    // then label 50 with firmware version 35.
    EXPECT_EQ(panel->EditDevice->toPlainText(),
              TranslateText(sample.About.ComercialName) + QStringLiteral("\n\n") + GetText(16) +
                  TranslateText(sample.About.Description) + QStringLiteral("\n\n") + GetText(50) +
                  QStringLiteral("35\n\n"));
    const QTextBlock name = panel->EditDevice->document()->firstBlock();
    const QTextCharFormat nameFormat = name.begin().fragment().charFormat();
    EXPECT_EQ(nameFormat.fontPointSize(), 12);
    EXPECT_EQ(nameFormat.fontWeight(), QFont::Bold);
    // The blocks run name, blank, description, blank, version, so four steps from the name reach
    // the version line. The ASSERT below catches a description that spans more blocks.
    const QTextBlock version = name.next().next().next().next();
    ASSERT_EQ(version.text(), GetText(50) + QStringLiteral("35"));
    // The iterator before end() is the last fragment, which holds the number in its own format.
    const QTextFragment number = (--version.end()).fragment();
    EXPECT_EQ(number.text(), QStringLiteral("35"));
    EXPECT_EQ(number.charFormat().fontPointSize(), 10);
    EXPECT_EQ(number.charFormat().fontWeight(), QFont::Normal);

    EXPECT_EQ(panel->ImageDevice->Picture(), LoadDevicePicture(QStringLiteral("NX48")));
    // Guards the check above: the NX48 picture must differ from the one loaded for an empty name.
    EXPECT_NE(panel->ImageDevice->Picture(), LoadDevicePicture(QString()));
    EXPECT_EQ(search->ContainerProgress1->LabelStatus->text(), GetText(81));
    EXPECT_EQ(search->ContainerProgress1->ProgressStatus->value(), 100);
    EXPECT_TRUE(search->ContainerProgress1->ButtonRetry->isVisibleTo(form_.get()));
    EXPECT_EQ(search->ContainerProgress1->ButtonRetry->text(), GetText(49));
    EXPECT_FALSE(search->ContainerProgress1->ButtonConfigure->isVisibleTo(form_.get()));
    EXPECT_EQ(CConfigurationController::GetCurrentDevice().About.ProductName,
              QStringLiteral("NX48"));
    EXPECT_EQ(CConfigurationController::GetRecognisedFirmwareVersion(), 35);
    EXPECT_TRUE(Bar().ButtonSearch->isEnabled());
}

// deviceValues overrides registers of the simulated device. When portExists is false, the line
// points at a path that does not exist. text is the status id the screen must end on.
struct FailureRow {
    const char* name;
    QHash<QString, std::uint16_t> deviceValues;
    bool portExists;
    int text;
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.name;
}

class SearchFailure : public SearchScreen, public testing::WithParamInterface<FailureRow> {};

TEST_P(SearchFailure, IsReportedOnTheStatusLineOnly) {
    const FailureRow& row = GetParam();
    SampleDevice device(row.deviceValues);
    if (!row.portExists) {
        UseLine(QStringLiteral("/no-such-folder/ttyNONE"));
    }
    // No message box: a prompt would fail the test.
    PromptScript script;
    form_->ShowSearch();
    TFrameSearch* search = Search();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->ContainerProgress1->LabelStatus->text(), GetText(row.text));
    EXPECT_EQ(search->ContainerProgress1->ProgressStatus->value(), 100);
    EXPECT_EQ(search->SearchDevice(), nullptr);
    ASSERT_NE(search->SearchButton(), nullptr);
    EXPECT_TRUE(search->SearchButton()->ButtonSearch->isEnabled());
    EXPECT_TRUE(search->isEnabled());
    EXPECT_EQ(search->SearchButton()->LabelSearch->text(), GetText(48));
    EXPECT_FALSE(search->ContainerProgress1->ButtonRetry->isVisibleTo(form_.get()));
    // Whatever failed, no description stays current, so nothing can be configured.
    EXPECT_EQ(CConfigurationController::GetCurrentDevice().Identification.DeviceIdentifier, 0);
    // When the port fails, the simulator must not have received a single frame.
    if (row.text == 82) {
        EXPECT_EQ(device.Simulator().FramesReceived(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchFailure,
    testing::Values(
        // The register a description calls its hardware version holds the firmware version.
        FailureRow{"VersionNotSupported", {{QStringLiteral("IR_HWVR"), 0}}, true, 83},
        FailureRow{"NoDeviceIdentifierAgrees", {{QStringLiteral("IR_DVID"), 0x0999}}, true, 84},
        FailureRow{"PortFails", {}, false, 82}),
    [](const testing::TestParamInfo<FailureRow>& row) { return std::string(row.param.name); });

TEST_F(SearchScreen, AfterAFailureTheSearchButtonStartsTheNextSearch) {
    UseLine(QStringLiteral("/no-such-folder/ttyNONE"));
    form_->ShowSearch();
    ASSERT_NE(Search(), nullptr);
    ASSERT_EQ(Search()->ContainerProgress1->LabelStatus->text(), GetText(82));

    SampleDevice device;
    // The starter watches the search button itself, which exists only while the search-button
    // panel is shown.
    ProgressWatch watch(*form_, [](TFrameSearch& search) -> QWidget* {
        return search.SearchButton() ? search.SearchButton()->ButtonSearch : nullptr;
    });
    // A QPointer turns null when the button is deleted, which the end of the test relies on.
    const QPointer<QToolButton> button = Search()->SearchButton()->ButtonSearch;
    button->click();
    ASSERT_FALSE(watch.Steps().empty());
    // Only the first step is checked, to show that the click restarted the search from position 0
    // with the button disabled.
    EXPECT_EQ(watch.Steps().front(), (Seen{GetText(79), 0, false, true}));
    ASSERT_NE(Search()->SearchDevice(), nullptr);
    EXPECT_EQ(Search()->ContainerProgress1->LabelStatus->text(), GetText(81));
    // The button went with the search-button frame once the device was shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());
}

// action triggers the new search. starter picks the widget whose enabled state is watched.
struct AgainRow {
    const char* name;
    std::function<void(TFormMain&, TFrameSearch&)> action;
    ProgressWatch::Starter starter;
    // The answer to the window the action opens, if it opens one.
    PromptScript::Step answer;
};

void PrintTo(const AgainRow& row, std::ostream* out) {
    *out << row.name;
}

class SearchAgain : public SearchScreen, public testing::WithParamInterface<AgainRow> {};

// Every way back to the search starts from the search button, also with a device recognised.
TEST_P(SearchAgain, StartsFromTheSearchButton) {
    const AgainRow& row = GetParam();
    SampleDevice device;
    RecogniseTheSample();
    // Held as a QPointer so the test can prove the old panel is deleted rather than reused.
    const QPointer<TContainerSearchDevice> before = Search()->SearchDevice();
    const int frames = device.Simulator().FramesReceived();

    PromptScript script;
    // A default-constructed step means the row opens no window, so no answer is queued.
    if (row.answer) {
        script.Then(row.answer);
    }
    ProgressWatch watch(*form_, row.starter);
    row.action(*form_, *Search());

    ASSERT_FALSE(watch.Steps().empty());
    EXPECT_EQ(watch.Steps().front(), (Seen{GetText(79), 0, false, true}));
    EXPECT_EQ(watch.Steps().back(), (Seen{GetText(81), 100, false, true}));
    // Each repeat search of this sample sends exactly three frames to the simulator.
    EXPECT_EQ(device.Simulator().FramesReceived(), frames + 3);
    ASSERT_NE(Search(), nullptr);
    EXPECT_NE(Search()->SearchDevice(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    // Once the search ends, the widget that started it is enabled again.
    EXPECT_TRUE(row.starter(*Search())->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchAgain,
    testing::Values(
        AgainRow{"RetryButton",
                 [](TFormMain&, TFrameSearch& search) {
                     search.ContainerProgress1->ButtonRetry->click();
                 },
                 TheRetryButton,
                 {}},
        AgainRow{"FeatureBar",
                 [](TFormMain& form, TFrameSearch&) { form.FeaturesBar()->ButtonSearch->click(); },
                 TheScreen,
                 {}},
        AgainRow{"OptionsClosed",
                 [](TFormMain& form, TFrameSearch&) { form.FeaturesBar()->ButtonOptions->click(); },
                 TheScreen,
                 [](const Prompt& prompt) {
                     EXPECT_NE(qobject_cast<TFormOptions*>(prompt.Window), nullptr);
                     return PromptAnswer{Refused, {}};
                 }}),
    [](const testing::TestParamInfo<AgainRow>& row) { return std::string(row.param.name); });

TEST_F(SearchScreen, WithoutAPortTheRecognisedDeviceStays) {
    SampleDevice device;
    RecogniseTheSample();
    TFrameSearch* before = Search();
    const int frames = device.Simulator().FramesReceived();
    // An empty line leaves no port to search on. The search then asks once (text 115), and the
    // accepted answer keeps the old result.
    UseLine(QString());
    PromptScript script;
    script.Answer(Accepted);
    Bar().ButtonSearch->click();
    ASSERT_EQ(script.Asked().size(), 1u);
    EXPECT_EQ(script.Asked().front().Text, GetText(115));
    // The same search screen stays current, with its device panel still shown and no frames sent.
    EXPECT_EQ(Search(), before);
    ASSERT_NE(before->SearchDevice(), nullptr);
    EXPECT_TRUE(before->SearchDevice()->isVisibleTo(form_.get()));
    EXPECT_EQ(device.Simulator().FramesReceived(), frames);
}

// With more than about fifty descriptions the positions pass the end of the bar.
TEST(SearchProgress, TheBarStaysFullPastItsEnd) {
    TFrameSearch search;
    // A position within the bar is shown as given.
    search.ShowProgress(QStringLiteral("step"), 57);
    EXPECT_EQ(search.ContainerProgress1->ProgressStatus->value(), 57);
    // A position of 250 lies past the end of the bar, so the bar is held at 100 while the status
    // text still updates.
    search.ShowProgress(QStringLiteral("later step"), 250);
    EXPECT_EQ(search.ContainerProgress1->ProgressStatus->value(), 100);
    EXPECT_EQ(search.ContainerProgress1->LabelStatus->text(), QStringLiteral("later step"));
}

} // namespace
