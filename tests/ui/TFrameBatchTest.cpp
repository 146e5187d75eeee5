/*
 * Runs the batch screen end to end through the main window, a simulated bus and scripted prompts.
 * Each test opens the screen from the start screen's batch button, answering the file prompt with
 * the configuration SetUp saved. It then queues answers in a PromptScript and presses the feature
 * bar's write button, so the queued answers must follow the order in which the screen asks.
 * Results are read back from the simulator: each device's address and registers, and the count of
 * frames received, which stays the same when nothing was sent. The parameterized suites reuse the
 * fixture and print only a row's name.
 */
#include "ui/TFrameBatch.h"
#include "../firmware/TextPrinting.h"
#include "PromptScript.h"
#include "QuickMainWindow.h"
#include "SampleConfiguration.h"
#include "SampleDevice.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "screens/CommissioningReport.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"
#include "services/TextNumbers.h"
#include "ui/TFormMain.h"
#include "ui/TFrameFeatures.h"
#include "ui/TFrameStart.h"
#include "ui/UnwrittenEditsQuestion.h"
#include "ui/ValueListEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// The batch screen against the simulated sample indicator, three devices waiting one after
// another at address 1: the series of devices, what ends it, what a refused value or a failed
// write still does, and what leaving the screen writes.

namespace {

using namespace PromptService;
using CTranslationController::GetText;

// Language number handed to SetLanguage, so that every GetText call below yields the texts the
// expectations compare against.
constexpr std::int32_t kEnglish = 1;
// Devices the simulator is built with. The series test refuses the third next-device question, so
// no fourth device is ever asked for.
constexpr int kDevices = 3;

// Fills the [PARAM] placeholder of text `number`; QString::replace substitutes every occurrence.
// For example, Message(71, "HR_FILT") is text 71 with each [PARAM] read as HR_FILT.
QString Message(std::int32_t number, const char* parameter) {
    return GetText(number).replace(QStringLiteral("[PARAM]"), QString::fromLatin1(parameter));
}

// One prompt as the test expects it: its kind, caption, text and pre-filled input.
struct Expected {
    // Caption and Input are compared only when Kind is Dialog; for any other kind ExpectAsked
    // checks Kind and Text alone.
    PromptKind Kind;
    QString Caption;
    QString Text;
    QString Input;
};

// The address question, with the proposed address pre-filled as decimal text. For example,
// AddressDialog(3) expects the input "3".
Expected AddressDialog(int proposed) {
    return {PromptKind::Dialog, GetText(46), GetText(90), QString::number(proposed)};
}
// The question whether another device follows; it carries no input, so its Input is empty.
Expected NextDeviceQuestion() {
    return {PromptKind::Dialog, GetText(6), GetText(91), {}};
}
// A message box, matched by its text alone.
Expected MessageBox(const QString& text) {
    return {PromptKind::Message, {}, text, {}};
}

// The size is asserted first, so the loop never indexes past what was asked, and an empty list
// proves that no prompt appeared. A fatal failure here ends only this helper, and the calling test
// goes on. Each mismatch carries its prompt index.
void ExpectAsked(const PromptScript& script, const std::vector<Expected>& expected) {
    ASSERT_EQ(script.Asked().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Prompt& asked = script.Asked()[i];
        EXPECT_EQ(asked.Kind, expected[i].Kind) << "prompt " << i;
        EXPECT_EQ(asked.Text, expected[i].Text) << "prompt " << i;
        if (expected[i].Kind == PromptKind::Dialog) {
            EXPECT_EQ(asked.Caption, expected[i].Caption) << "prompt " << i;
            EXPECT_EQ(asked.Input, expected[i].Input) << "prompt " << i;
        }
    }
}

// Linear search over the editor's keys; -1 when no row has the key, which callers assert against.
int RowOf(const TValueListEditor& editor, const char* key) {
    for (int row = 0; row < editor.RowCount(); ++row) {
        if (editor.Key(row) == QLatin1String(key)) {
            return row;
        }
    }
    return -1;
}

// Changes a value as the user's edit ends: the new text lands in the row.
void Edit(TValueListEditor& editor, const char* key, const QString& text) {
    // An absent key fails the test here rather than editing some other row.
    const int row = RowOf(editor, key);
    ASSERT_GE(row, 0) << key;
    editor.item(row, 1)->setText(text);
}

// Fixture shared by every batch test and, through inheritance, by the parameterized suites below.
class BatchScreen : public testing::Test {
protected:
    void SetUp() override {
        // The temporary directory must exist before the data folder and the configuration file are
        // placed in it.
        ASSERT_TRUE(folder_.isValid());
        // Settings and files of the run go into the temporary directory; TearDown sets the folder
        // back to empty.
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        // C locale, so values format with a decimal point, as in the expected "2.5 s" and "250.0".
        QLocale::setDefault(QLocale::c());
        // The form is shown so that isVisible checks on its child panels report the panels' own
        // state.
        form_ = QuickMainWindow();
        form_->show();
        CConfigurationController::SetLanguage(kEnglish);
        CConfigurationController::SetAutoWrite(1);
        // After the settings were loaded, which name another port.
        UseLine(device_.Simulator().PortPath());
        // The product name check proves the sample description is current before the file is saved
        // for it.
        MakeSampleCurrent();
        ASSERT_EQ(CConfigurationController::GetCurrentDevice().About.ProductName,
                  QStringLiteral("NX48"));
        path_ = folder_.filePath(QStringLiteral("nx48.cfg"));
        // The file holds the sample changes the series writes. For example, HR_FILT 25 appears as
        // "2.5 s" and HR_SPA1 2500 as "250.0".
        SaveConfiguration(path_, kSampleChanges);
    }

    // The form goes first, then posted deferred deletions are processed, so widgets released with
    // deleteLater are gone before the folder and locale change back.
    void TearDown() override {
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
        QLocale::setDefault(locale_);
    }

    // Null when the current frame is not a batch screen.
    TFrameBatch* Batch() const { return qobject_cast<TFrameBatch*>(form_->CurrentFrame()); }

    // The batch screen as the start screen's batch button opens it with the saved file.
    TFrameBatch& Open() {
        {
            // The only prompt on opening is the file question, answered with path_. The scope ends
            // this script before the caller installs its own.
            PromptScript script;
            script.Answer(Accepted, path_);
            form_->StartFrame()->ButtonBatch->click();
            EXPECT_EQ(script.Asked().size(), 1u);
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT macros compile only in functions
        // returning void.
        TFrameBatch* batch = Batch();
        EXPECT_NE(batch, nullptr);
        return *batch;
    }

    // The feature bar's write button.
    void Write() const { form_->FeaturesBar()->ButtonWrite->click(); }

    // Whether device `i` holds the saved value of every physical register the screen offers.
    void ExpectConfigured(const TFrameBatch& batch, std::size_t i) {
        // Loads the file saved in SetUp with the current device's identification to get the values
        // the device should hold.
        const ConfigurationFile::SavedConfiguration saved =
            ConfigurationFile::LoadConfiguration(
                path_, CConfigurationController::GetCurrentDevice().Identification)
                .Configuration;
        // Registers without physical information are skipped; for the others, the saved value is
        // cast to uint16_t, so a negative one such as -1 compares as 65535.
        for (const RegisterIdentification& offered : *batch.BatchRegisters()) {
            const QString& uid = offered.uniqueIdentifier;
            if (!std::dynamic_pointer_cast<const PhysicalInformation>(
                    CRegistersLogicController::FindRegister(uid)->GetInformation())) {
                continue;
            }
            for (std::size_t r = 0; r < saved.Registers.size(); ++r) {
                if (saved.Registers[r].uniqueIdentifier == uid) {
                    EXPECT_EQ(Devices().at(i).Registers.at(AddressOf(uid)),
                              static_cast<std::uint16_t>(saved.Values[r]))
                        << "device " << i << ": " << uid.toStdString();
                }
            }
        }
    }

    // Returns a fresh copy of the bus's devices at each call, so a loop calling it again sees the
    // bus as it is at that moment.
    std::vector<SimulatedDevice> Devices() { return device_.Simulator().Bus().Devices(); }
    // at() throws for a device index or register address the bus does not have.
    std::uint16_t Held(std::size_t device, const char* uniqueIdentifier) {
        return Devices().at(device).Registers.at(AddressOf(uniqueIdentifier));
    }
    // Tests take this before and after an action; an unchanged count proves nothing was sent.
    int Frames() { return device_.Simulator().FramesReceived(); }

    QTemporaryDir folder_;
    // Default-constructed when the fixture is created, so it keeps the default locale from before
    // SetUp changes it.
    QLocale locale_;
    std::unique_ptr<TFormMain> form_;
    // No register overrides and kDevices devices. The bus lists only the devices that have
    // appeared: one at first, and one more each time a device leaves address 1.
    SampleDevice device_{{}, kDevices};
    QString path_;
};

TEST_F(BatchScreen, OpensWithTheWritableRegistersOfTheFileAndReadsNothing) {
    // Counted before opening, to prove the screen took its values from the file and not from the
    // device.
    const int frames = Frames();
    TFrameBatch& batch = Open();
    EXPECT_EQ(Frames(), frames) << "the values come from the file";
    EXPECT_TRUE(form_->FeaturesBar()->ButtonWrite->isEnabled());
    EXPECT_TRUE(form_->FeaturesBar()->ButtonBatch->isEnabled());

    // Asserted before it is dereferenced below.
    ASSERT_TRUE(batch.BatchRegisters());
    const RegisterIdentificationList& offered = *batch.BatchRegisters();
    ASSERT_EQ(static_cast<std::size_t>(batch.EditorScreen->RowCount()), offered.size());
    EXPECT_EQ(offered.front().uniqueIdentifier, QStringLiteral("HR_INTY"));
    for (const RegisterIdentification& entry : offered) {
        EXPECT_TRUE(entry.uniqueIdentifier.startsWith(QLatin1String("HR_")))
            << "read-only registers are not offered: " << entry.uniqueIdentifier.toStdString();
        EXPECT_NE(entry.uniqueIdentifier, QStringLiteral("HR_SCLO"))
            << "not shown for a thermocouple input";
        EXPECT_NE(entry.uniqueIdentifier, QStringLiteral("HR_PASS"));
        EXPECT_NE(entry.uniqueIdentifier, QStringLiteral("HR_ADDR"))
            << "only the address question moves a device";
    }
    // Shown through each register's representation, with the unit and decimals of the C locale.
    EXPECT_EQ(batch.EditorScreen->Value(RowOf(*batch.EditorScreen, "FILT")),
              QStringLiteral("2.5 s"));
    EXPECT_EQ(batch.EditorScreen->Value(RowOf(*batch.EditorScreen, "SPA1")),
              QStringLiteral("250.0"));
    EXPECT_FALSE(batch.PanelRelatedRegisters->isVisible());
    EXPECT_TRUE(batch.RelatedRegisters().empty()) << "the file holds every register rules read";

    EXPECT_EQ(batch.GroupScreenRegisters->title(), GetText(9));
    EXPECT_EQ(batch.EditorScreen->horizontalHeaderItem(1)->text(), GetText(11));
    EXPECT_EQ(batch.GroupRelatedRegisters->title(), GetText(12));
    EXPECT_EQ(batch.GroupDescription->title(), GetText(8));
    EXPECT_EQ(batch.GroupLog->title(), QStringLiteral("Log"));

    // Selecting a cell in column 1 fills the description, which begins with the key and then the
    // unique identifier on the next line.
    batch.EditorSelectCell(batch.EditorScreen, 1, RowOf(*batch.EditorScreen, "FILT"));
    EXPECT_TRUE(batch.EditDescription->toPlainText().startsWith(QStringLiteral("FILT\nHR_FILT")));
    batch.MemoLog->appendPlainText(QStringLiteral("a line"));
    // Texts are applied again in place, as after a change of language; neither the rows nor the
    // log are rebuilt.
    batch.ApplyTexts();
    EXPECT_EQ(static_cast<std::size_t>(batch.EditorScreen->RowCount()), offered.size())
        << "the rows stay";
    EXPECT_EQ(batch.MemoLog->toPlainText(), QStringLiteral("a line")) << "and so does the log";
}

TEST_F(BatchScreen, ShowsBesideThemWhatTheirRulesReadWhenTheFileLacksIt) {
    // A file with only HR_SPA1 = 2500 and HR_FUA1 = 2, so the registers the rules read are missing
    // from it.
    ASSERT_TRUE(ConfigurationFile::SaveConfiguration(
        path_, CConfigurationController::GetCurrentDevice().Identification,
        {{{QStringLiteral("HR_SPA1")}, {QStringLiteral("HR_FUA1")}}, {2500, 2}}));
    TFrameBatch& batch = Open();
    ASSERT_EQ(batch.EditorScreen->RowCount(), 2);
    EXPECT_EQ(batch.EditorScreen->Key(0), QStringLiteral("SPA1"));
    const int inputType = RowOf(*batch.EditorRelated, "INTY");
    ASSERT_GE(inputType, 0);
    EXPECT_GE(RowOf(*batch.EditorRelated, "DPPO"), 0);
    // A register the file lacks shows no value, because the batch screen reads nothing from the
    // device, and it cannot be edited.
    EXPECT_TRUE(batch.EditorRelated->Value(inputType).isEmpty()) << "not in the file, not read";
    EXPECT_FALSE(batch.EditorRelated->IsRowChangeable(inputType));
}

TEST_F(BatchScreen, ThreeDevicesEachMoveToTheirOwnAddressWithTheSavedValues) {
    const TFrameBatch& batch = Open();
    PromptScript script;
    // Accepts whatever address the dialog proposes, so the test follows the screen's own count.
    const auto takeProposal = [](const Prompt& prompt) {
        return PromptAnswer{Accepted, prompt.Input};
    };
    // The answers run as follows. "2" is the first address; Accepted asks for the next device; the
    // proposal of 3 is taken; Accepted again; the proposal of 4 is taken; Refused ends the series
    // after the third device.
    script.Answer(Accepted, QStringLiteral("2"))
        .Answer(Accepted)
        .Then(takeProposal)
        .Answer(Accepted)
        .Then(takeProposal)
        .Answer(Refused);
    Write();

    ExpectAsked(script, {AddressDialog(1), NextDeviceQuestion(), AddressDialog(3),
                         NextDeviceQuestion(), AddressDialog(4), NextDeviceQuestion()});
    EXPECT_EQ(script.Asked().front().Label, GetText(15));
    ASSERT_EQ(Devices().size(), 3u) << "no fourth device after the third moved";
    for (std::size_t i = 0; i < Devices().size(); ++i) {
        // The addresses 2, 3 and 4 are i + 2.
        EXPECT_EQ(Devices()[i].Address, i + 2) << "device " << i;
        EXPECT_EQ(Held(i, "HR_ADDR"), i + 2) << "device " << i;
        EXPECT_EQ(Held(i, "HR_FILT"), 25) << "device " << i;
        EXPECT_EQ(Held(i, "HR_SPA1"), 2500) << "device " << i;
        EXPECT_EQ(Held(i, "HR_TRSP"), 50) << "device " << i << ": written after the address";
        ExpectConfigured(batch, i);
    }
    // The series moves devices away but keeps talking to address 1, where each next device waits.
    EXPECT_EQ(CConfigurationController::GetCommunicationSettings().Address, 1)
        << "the next device is reached where the first was";

    // The addresses given are no edits of the screen's: leaving asks nothing and writes nothing.
    CConfigurationController::SetAutoWrite(2);
    const int frames = Frames();
    {
        PromptScript leaving;
        form_->ShowStart();
        ExpectAsked(leaving, {});
    }
    EXPECT_EQ(Frames(), frames);
}

// Each device goes into the commissioning report beside the file as it is done; a series started
// again continues the report and proposes the address after the last one recorded.
TEST_F(BatchScreen, RecordsEachDeviceAndContinuesWhereTheReportEnded) {
    // Two devices are done, at 2 and 3, before the refusal ends the series.
    Open();
    {
        PromptScript script;
        script.Answer(Accepted, QStringLiteral("2"))
            .Answer(Accepted)
            .Then([](const Prompt& prompt) {
                return PromptAnswer{Accepted, prompt.Input};
            })
            .Answer(Refused);
        Write();
        ExpectAsked(script, {AddressDialog(1), NextDeviceQuestion(), AddressDialog(3),
                             NextDeviceQuestion()});
    }
    // The report file is found from path_, beside the configuration.
    const CommissioningReport::ReportFile report(path_);
    ASSERT_EQ(report.Lines().size(), 2u);
    EXPECT_EQ(report.Lines()[1][CommissioningReport::Address], QStringLiteral("3"));
    EXPECT_EQ(report.Lines()[1][CommissioningReport::Verdict], QStringLiteral("held"));
    EXPECT_TRUE(QFile::exists(report.HtmlPath()));
    EXPECT_TRUE(Batch()->MemoLog->toPlainText().contains(GetText(TextNumber::ReportLineWritten)));

    // Leaving and opening again starts a new series on the same file.
    form_->ShowStart();
    Open();
    PromptScript again;
    again.Answer(Refused);
    Write();
    // The proposal continues after the last address recorded: 3 + 1 = 4.
    ExpectAsked(again, {AddressDialog(4)});
}

// The folder of the file is gone by the time the series starts: the user is told before any
// device is asked for, and No writes nothing.
TEST_F(BatchScreen, AReportThatCannotBeWrittenIsToldBeforeTheFirstDevice) {
    const QString inner = folder_.filePath(QStringLiteral("inner"));
    ASSERT_TRUE(QDir().mkpath(inner));
    // The file lives in a subfolder that the test can remove after the screen has opened it.
    path_ = inner + QStringLiteral("/nx48.cfg");
    SaveConfiguration(path_, kSampleChanges);
    Open();
    // The removal comes after Open, so only writing the report can fail.
    ASSERT_TRUE(QDir(inner).removeRecursively());
    const int frames = Frames();
    PromptScript script;
    // Accepted dismisses the message naming the report; Refused answers the question whether to go
    // on without it.
    script.Answer(Accepted).Answer(Refused);
    Write();
    ASSERT_EQ(script.Asked().size(), 2u);
    EXPECT_EQ(script.Asked()[0].Kind, PromptKind::Message);
    // The message names the CSV path in the platform's native separators.
    EXPECT_TRUE(script.Asked()[0].Text.contains(
        QDir::toNativeSeparators(CommissioningReport::CsvPathOf(path_))));
    EXPECT_EQ(script.Asked()[1].Caption, GetText(TextNumber::BatchConfiguration));
    EXPECT_EQ(script.Asked()[1].Text, GetText(TextNumber::ReportGoOnWithout));
    EXPECT_EQ(Frames(), frames);
    // Refusing to go on does not create the folder again.
    EXPECT_FALSE(QFileInfo::exists(inner));
}

// A row of answers to the first address dialog: Result is the answer, Text the address typed, Name
// the test name.
struct EndRow {
    const char* Name;
    int Result;
    const char* Text;
};

// gtest prints a parameter through PrintTo in its failure messages; only the name is printed.
void PrintTo(const EndRow& row, std::ostream* out) {
    *out << row.Name;
}

class BatchSeriesEnd : public BatchScreen, public testing::WithParamInterface<EndRow> {};

TEST_P(BatchSeriesEnd, EndsSilentlyWithoutWriting) {
    Open();
    const int frames = Frames();
    PromptScript script;
    script.Answer(GetParam().Result, QString::fromLatin1(GetParam().Text));
    Write();
    ExpectAsked(script, {AddressDialog(1)});
    // Nothing is sent, and the single device on the bus stays at 1.
    EXPECT_EQ(Frames(), frames);
    ASSERT_EQ(Devices().size(), 1u);
    EXPECT_EQ(Devices().front().Address, 1);
}

// Addresses 0, 248, 255 and 256, a non-numeric text and a cancel all end the series at the first
// dialog in the same way.
INSTANTIATE_TEST_SUITE_P(Table, BatchSeriesEnd,
                         testing::Values(EndRow{"AddressZero", Accepted, "0"},
                                         EndRow{"AddressReserved", Accepted, "248"},
                                         EndRow{"AddressHighestByte", Accepted, "255"},
                                         EndRow{"Address256", Accepted, "256"},
                                         EndRow{"Text", Accepted, "next"},
                                         EndRow{"Cancelled", Refused, "5"}),
                         [](const testing::TestParamInfo<EndRow>& row) {
                             // Each test instance is named by its row's Name.
                             return std::string(row.param.Name);
                         });

TEST_F(BatchScreen, EveryPressOfTheWriteButtonProposesAddressOne) {
    Open();
    PromptScript script;
    // One refusal per press; neither press moves the proposal away from 1.
    script.Answer(Refused).Answer(Refused);
    Write();
    Write();
    ExpectAsked(script, {AddressDialog(1), AddressDialog(1)});
}

// A refused FILT value: Filter is the text typed and Name the test name.
struct RefusalRow {
    const char* Name;
    QString Filter;
    // The message of a value out of range; nullptr for text 71, a text that does not convert.
    const char* OutOfRange;
};

// The message of the batch screen's filter value out of range, typed as "50.0 s".
const char* const kFilterOutOfRange =
    "The value 50.0 s for Digital filter (FILT) is outside the permitted values: 0.0 to 20.0 s.";

void PrintTo(const RefusalRow& row, std::ostream* out) {
    *out << row.Name;
}

class BatchRefusedValue : public BatchScreen, public testing::WithParamInterface<RefusalRow> {};

// A refused configuration does not stop the address change or the series.
TEST_P(BatchRefusedValue, StillMovesTheDeviceAndAsksForTheNext) {
    TFrameBatch& batch = Open();
    Edit(*batch.EditorScreen, "FILT", GetParam().Filter);
    // When OutOfRange is nullptr, the expected message is text 71 with HR_FILT filled in.
    const QString message =
        GetParam().OutOfRange ? QString::fromUtf8(GetParam().OutOfRange) : Message(71, "HR_FILT");
    PromptScript script;
    // The answers are: address 7, then Accepted for the refusal message, then Refused at the
    // next-device question.
    script.Answer(Accepted, QStringLiteral("7")).Answer(Accepted).Answer(Refused);
    Write();

    ExpectAsked(script, {AddressDialog(1), MessageBox(message), NextDeviceQuestion()});
    // The moved device lets the next one join at address 1.
    ASSERT_EQ(Devices().size(), 2u);
    EXPECT_EQ(Devices().front().Address, 7);
    // 10 and 2200 are the device's own values, not the file's 25 and 2500.
    EXPECT_EQ(Held(0, "HR_FILT"), 10) << "nothing of the configuration was written";
    EXPECT_EQ(Held(0, "HR_SPA1"), 2200);
    // The refusal is also written to the screen's log.
    EXPECT_TRUE(batch.MemoLog->toPlainText().contains(message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatchRefusedValue,
    testing::Values(RefusalRow{"OutOfRange", QStringLiteral("50.0 s"), kFilterOutOfRange},
                    RefusalRow{"NotConvertible", QStringLiteral("fast"), nullptr}),
    [](const testing::TestParamInfo<RefusalRow>& row) { return std::string(row.param.Name); });

// The dialog takes only addresses a device takes, so an address write fails only when the device
// is gone: here it is unplugged while the refusal of its configuration is on screen.
TEST_F(BatchScreen, AFailedAddressWriteIsReportedAndTheSeriesGoesOn) {
    TFrameBatch& batch = Open();
    Edit(*batch.EditorScreen, "FILT", QStringLiteral("50.0 s"));
    const QString refusal = QString::fromUtf8(kFilterOutOfRange);
    PromptScript script;
    script.Answer(Accepted, QStringLiteral("7"))
        .Then([this](const Prompt&) {
            device_.Simulator().Stop();
            return PromptAnswer{Accepted, {}};
        })
        .Answer(Accepted)
        .Answer(Accepted)
        .Answer(Refused);
    Write();

    // The failed write is shown as text 64 and the series still asks for the next device; its
    // proposal moves on to 7 + 1 = 8.
    ExpectAsked(script, {AddressDialog(1), MessageBox(refusal), MessageBox(GetText(64)),
                         NextDeviceQuestion(), AddressDialog(8)});
    // Once the simulator has stopped, the bus still lists the single device at 1.
    ASSERT_EQ(Devices().size(), 1u);
    EXPECT_EQ(Devices().front().Address, 1);
    EXPECT_TRUE(batch.MemoLog->toPlainText().contains(GetText(64)));
}

// Result answers the password dialog; Written states whether the device was then configured and
// moved.
struct PasswordRow {
    const char* Name;
    int Result;
    bool Written;
};

void PrintTo(const PasswordRow& row, std::ostream* out) {
    *out << row.Name;
}

class BatchPassword : public BatchScreen, public testing::WithParamInterface<PasswordRow> {};

TEST_P(BatchPassword, IsAskedUntilItAgreesWithTheDevice) {
    Open();
    // Set after opening, so the screen first tries 4321; the dialog's "1234" is what lets the
    // device accept the writes.
    CConfigurationController::SetPassword(QStringLiteral("4321"));
    PromptScript script;
    // Address "2", then the password answer. When Written, one more Refused ends the series at the
    // next-device question.
    script.Answer(Accepted, QStringLiteral("2")).Answer(GetParam().Result, QStringLiteral("1234"));
    if (GetParam().Written) {
        script.Answer(Refused);
    }
    Write();

    // Asserted so that the index 1 below exists.
    ASSERT_GE(script.Asked().size(), 2u);
    const Prompt& password = script.Asked()[1];
    EXPECT_EQ(password.Caption, GetText(6));
    EXPECT_EQ(password.Text, GetText(116));
    EXPECT_EQ(password.Label, GetText(61));
    EXPECT_EQ(password.Input, QStringLiteral("4321"));
    // A refused password leaves the device unmoved as well as unconfigured.
    EXPECT_EQ(Devices().front().Address, GetParam().Written ? 2 : 1);
    // 25 is the file's value and 10 the device's own.
    EXPECT_EQ(Held(0, "HR_FILT"), GetParam().Written ? 25 : 10);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchPassword,
                         testing::Values(PasswordRow{"Refused", Refused, false},
                                         PasswordRow{"Corrected", Accepted, true}),
                         [](const testing::TestParamInfo<PasswordRow>& row) {
                             return std::string(row.param.Name);
                         });

// Answers of the unwritten-edits question, queued by the leaving table.
constexpr int kWrite = TUnwrittenEditsQuestion::ResultWrite;
constexpr int kDiscard = TUnwrittenEditsQuestion::ResultDiscard;

// AutoWrite is the setting on leaving, Edited whether FILT was changed, Answers the queued
// replies, and Written whether the configuration reached the device.
struct LeaveRow {
    const char* Name;
    std::int32_t AutoWrite;
    bool Edited;
    std::vector<int> Answers;
    bool Written;
};

void PrintTo(const LeaveRow& row, std::ostream* out) {
    *out << row.Name;
}

class BatchLeaving : public BatchScreen, public testing::WithParamInterface<LeaveRow> {};

TEST_P(BatchLeaving, WritesChangedValuesToTheConnectedDeviceByAutoWrite) {
    const LeaveRow& row = GetParam();
    TFrameBatch& batch = Open();
    // Set after opening, so only the leave is affected.
    CConfigurationController::SetAutoWrite(row.AutoWrite);
    if (row.Edited) {
        // "3.0 s" is held as 30, on the same scale as "2.5 s" ↔ 25.
        Edit(*batch.EditorScreen, "FILT", QStringLiteral("3.0 s"));
    }
    const int frames = Frames();
    {
        PromptScript script;
        for (const int answer : row.Answers) {
            script.Answer(answer);
        }
        form_->ShowStart();
        // The question is checked only for rows that queue an answer.
        if (!row.Answers.empty()) {
            ExpectAsked(
                script,
                {{PromptKind::Window, {}, GetText(TextNumber::UnwrittenChangesQuestion), {}}});
        }
    }
    // Leaving clears the value cache whether or not anything was written.
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_FILT")),
              CRegistersLogicController::NoValue)
        << "the cache is cleared";
    ASSERT_EQ(Devices().size(), 1u) << "no address changes";
    EXPECT_EQ(Devices().front().Address, 1);
    if (row.Written) {
        EXPECT_EQ(Held(0, "HR_FILT"), 30);
        // The write on leaving sends the whole configuration, so the file's SPA1 arrives along
        // with the edit.
        EXPECT_EQ(Held(0, "HR_SPA1"), 2500) << "the whole configuration";
    } else {
        EXPECT_EQ(Frames(), frames);
    }
}

// Auto-write 0 writes an edit without asking. Settings 1 and 2 ask first. An unchanged screen is
// neither asked about nor written.
INSTANTIATE_TEST_SUITE_P(Table, BatchLeaving,
                         testing::Values(LeaveRow{"WriteChanged", 0, true, {}, true},
                                         LeaveRow{"WriteUnchanged", 0, false, {}, false},
                                         LeaveRow{"DropAsksFirst", 1, true, {kDiscard}, false},
                                         LeaveRow{"AskWrite", 2, true, {kWrite}, true},
                                         LeaveRow{"AskDiscard", 2, true, {kDiscard}, false},
                                         LeaveRow{"AskUnchanged", 2, false, {}, false}),
                         [](const testing::TestParamInfo<LeaveRow>& row) {
                             return std::string(row.param.Name);
                         });

} // namespace
