#include "ui/TFrameBatch.h"
#include "../firmware/TextPrinting.h"
#include "PromptScript.h"
#include "SampleDevice.h"
#include "comm/CCommunicationController.h"
#include "descriptions/CDescriptionsController.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"
#include "ui/TFormMain.h"
#include "ui/TFrameFeatures.h"
#include "ui/TFrameStart.h"
#include "ui/ValueListEditor.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// The batch screen against the simulated sample indicator, three devices waiting one after
// another at address 1: the series of devices, what ends it, what a refused value or a failed
// write still does, and what leaving the screen writes. Then pandrel-cli apply.

namespace {

using namespace PromptService;
using CTranslationController::GetText;

using Changes = std::vector<std::pair<const char*, std::int64_t>>;

constexpr std::int32_t kEnglish = 1;
constexpr int kDevices = 3;
// The saved configuration differs from what the simulated devices start with (1.0 s, 220.0,
// no response delay), and it was saved from a device at another address: the address register
// comes between the filter and the delay in the file, and no write may move a device there.
const Changes kSaved{{"HR_FILT", 25}, {"HR_SPA1", 2500}, {"HR_ADDR", 5}, {"HR_TRSP", 50}};

std::uint16_t AddressOf(const QString& uniqueIdentifier) {
    const auto information = std::dynamic_pointer_cast<const PhysicalInformation>(
        CRegistersLogicController::FindRegister(uniqueIdentifier)->GetInformation());
    EXPECT_TRUE(information) << uniqueIdentifier.toStdString();
    return information ? information->Address : 0;
}
std::uint16_t AddressOf(const char* uniqueIdentifier) {
    return AddressOf(QString::fromLatin1(uniqueIdentifier));
}

void MakeSampleCurrent() {
    for (const DevicePtr& device : CDescriptionsController::GetCatalogueDevices()) {
        if (device->Identification.DeviceIdentifier == 0x0301) {
            CConfigurationController::SetCurrentDevice(*device);
        }
    }
}

// Reads the whole configuration of the device at the configured address and saves it to `path`
// with `changes` made, as the configuration screen saves it, and under the identification of
// another device when asked.
void SaveConfiguration(const QString& path, const Changes& changes, bool anotherDevice = false) {
    const Device device = CConfigurationController::GetCurrentDevice();
    const RegisterIdentificationList registers = ConfigurationFile::AllRegisters(device);
    ASSERT_EQ(CCommunicationController::ReadRegisters(registers),
              CCommunicationController::ResultDone);
    std::vector<std::int64_t> values = ConfigurationFile::CachedValues(registers);
    for (const auto& [name, value] : changes) {
        for (std::size_t i = 0; i < registers.size(); ++i) {
            if (registers[i].uniqueIdentifier == QLatin1String(name)) {
                values[i] = value;
            }
        }
    }
    CRegistersLogicController::ClearRegisterValues();
    DeviceIdentification identification = device.Identification;
    if (anotherDevice) {
        ++identification.DeviceIdentifier;
    }
    ASSERT_TRUE(ConfigurationFile::SaveConfiguration(path, identification, {registers, values}));
}

QString Message(std::int32_t number, const char* parameter) {
    return GetText(number).replace(QStringLiteral("[PARAM]"), QString::fromLatin1(parameter));
}

// One prompt as the test expects it: its kind, caption, text and pre-filled input.
struct Expected {
    PromptKind Kind;
    QString Caption;
    QString Text;
    QString Input;
};

Expected AddressDialog(int proposed) {
    return {PromptKind::Dialog, GetText(46), GetText(90), QString::number(proposed)};
}
Expected NextDeviceQuestion() {
    return {PromptKind::Dialog, GetText(6), GetText(91), {}};
}
Expected MessageBox(const QString& text) {
    return {PromptKind::Message, {}, text, {}};
}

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
    const int row = RowOf(editor, key);
    ASSERT_GE(row, 0) << key;
    editor.item(row, 1)->setText(text);
}

class BatchScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        SetUserDataFolder(folder_.filePath(QStringLiteral("Trevik/")));
        QLocale::setDefault(QLocale::c());
        form_ = std::make_unique<TFormMain>();
        form_->show();
        CConfigurationController::SetLanguage(kEnglish);
        CConfigurationController::SetAutoWrite(1);
        // After the settings were loaded, which name another port.
        UseLine(device_.Simulator().PortPath());
        MakeSampleCurrent();
        ASSERT_EQ(CConfigurationController::GetCurrentDevice().About.ProductName,
                  QStringLiteral("NX48"));
        path_ = folder_.filePath(QStringLiteral("nx48.cfg"));
        SaveConfiguration(path_, kSaved);
    }

    void TearDown() override {
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUserDataFolder({});
        QLocale::setDefault(locale_);
    }

    TFrameBatch* Batch() const { return qobject_cast<TFrameBatch*>(form_->CurrentFrame()); }

    // The batch screen as the start screen's batch button opens it with the saved file.
    TFrameBatch& Open() {
        {
            PromptScript script;
            script.Answer(Accepted, path_);
            form_->StartFrame()->ButtonBatch->click();
            EXPECT_EQ(script.Asked().size(), 1u);
        }
        TFrameBatch* batch = Batch();
        EXPECT_NE(batch, nullptr);
        return *batch;
    }

    // The feature bar's write button.
    void Write() const { form_->FeaturesBar()->ButtonWrite->click(); }

    // Whether device `i` holds the saved value of every physical register the screen offers.
    void ExpectConfigured(const TFrameBatch& batch, std::size_t i) {
        const ConfigurationFile::SavedConfiguration saved =
            ConfigurationFile::LoadConfiguration(
                path_, CConfigurationController::GetCurrentDevice().Identification)
                .Configuration;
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

    std::vector<SimulatedDevice> Devices() { return device_.Simulator().Bus().Devices(); }
    std::uint16_t Held(std::size_t device, const char* uniqueIdentifier) {
        return Devices().at(device).Registers.at(AddressOf(uniqueIdentifier));
    }
    int Frames() { return device_.Simulator().FramesReceived(); }

    QTemporaryDir folder_;
    QLocale locale_;
    std::unique_ptr<TFormMain> form_;
    SampleDevice device_{{}, kDevices};
    QString path_;
};

TEST_F(BatchScreen, OpensWithTheWritableRegistersOfTheFileAndReadsNothing) {
    const int frames = Frames();
    TFrameBatch& batch = Open();
    EXPECT_EQ(Frames(), frames) << "the values come from the file";
    EXPECT_TRUE(form_->FeaturesBar()->ButtonWrite->isEnabled());
    EXPECT_TRUE(form_->FeaturesBar()->ButtonBatch->isEnabled());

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

    batch.EditorSelectCell(batch.EditorScreen, 1, RowOf(*batch.EditorScreen, "FILT"));
    EXPECT_TRUE(batch.EditDescription->toPlainText().startsWith(QStringLiteral("FILT\nHR_FILT")));
    batch.MemoLog->appendPlainText(QStringLiteral("a line"));
    batch.ApplyTexts();
    EXPECT_EQ(static_cast<std::size_t>(batch.EditorScreen->RowCount()), offered.size())
        << "the rows stay";
    EXPECT_TRUE(batch.MemoLog->toPlainText().isEmpty());
}

TEST_F(BatchScreen, ShowsBesideThemWhatTheirRulesReadWhenTheFileLacksIt) {
    ASSERT_TRUE(ConfigurationFile::SaveConfiguration(
        path_, CConfigurationController::GetCurrentDevice().Identification,
        {{{QStringLiteral("HR_SPA1")}, {QStringLiteral("HR_FUA1")}}, {2500, 2}}));
    TFrameBatch& batch = Open();
    ASSERT_EQ(batch.EditorScreen->RowCount(), 2);
    EXPECT_EQ(batch.EditorScreen->Key(0), QStringLiteral("SPA1"));
    const int inputType = RowOf(*batch.EditorRelated, "INTY");
    ASSERT_GE(inputType, 0);
    EXPECT_GE(RowOf(*batch.EditorRelated, "DPPO"), 0);
    EXPECT_TRUE(batch.EditorRelated->Value(inputType).isEmpty()) << "not in the file, not read";
    EXPECT_FALSE(batch.EditorRelated->IsRowChangeable(inputType));
}

TEST_F(BatchScreen, ThreeDevicesEachMoveToTheirOwnAddressWithTheSavedValues) {
    const TFrameBatch& batch = Open();
    PromptScript script;
    const auto takeProposal = [](const Prompt& prompt) {
        return PromptAnswer{Accepted, prompt.Input};
    };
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
        EXPECT_EQ(Devices()[i].Address, i + 2) << "device " << i;
        EXPECT_EQ(Held(i, "HR_ADDR"), i + 2) << "device " << i;
        EXPECT_EQ(Held(i, "HR_FILT"), 25) << "device " << i;
        EXPECT_EQ(Held(i, "HR_SPA1"), 2500) << "device " << i;
        EXPECT_EQ(Held(i, "HR_TRSP"), 50) << "device " << i << ": written after the address";
        ExpectConfigured(batch, i);
    }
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

struct EndRow {
    const char* Name;
    int Result;
    const char* Text;
};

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
    EXPECT_EQ(Frames(), frames);
    ASSERT_EQ(Devices().size(), 1u);
    EXPECT_EQ(Devices().front().Address, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchSeriesEnd,
                         testing::Values(EndRow{"AddressZero", Accepted, "0"},
                                         EndRow{"AddressReserved", Accepted, "248"},
                                         EndRow{"AddressHighestByte", Accepted, "255"},
                                         EndRow{"Address256", Accepted, "256"},
                                         EndRow{"Text", Accepted, "next"},
                                         EndRow{"Cancelled", Refused, "5"}),
                         [](const testing::TestParamInfo<EndRow>& row) {
                             return std::string(row.param.Name);
                         });

TEST_F(BatchScreen, EveryPressOfTheWriteButtonProposesAddressOne) {
    Open();
    PromptScript script;
    script.Answer(Refused).Answer(Refused);
    Write();
    Write();
    ExpectAsked(script, {AddressDialog(1), AddressDialog(1)});
}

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

TEST_P(BatchRefusedValue, StillMovesTheDeviceAndAsksForTheNext) {
    TFrameBatch& batch = Open();
    Edit(*batch.EditorScreen, "FILT", GetParam().Filter);
    const QString message =
        GetParam().OutOfRange ? QString::fromUtf8(GetParam().OutOfRange) : Message(71, "HR_FILT");
    PromptScript script;
    script.Answer(Accepted, QStringLiteral("7")).Answer(Accepted).Answer(Refused);
    Write();

    ExpectAsked(script, {AddressDialog(1), MessageBox(message), NextDeviceQuestion()});
    ASSERT_EQ(Devices().size(), 2u);
    EXPECT_EQ(Devices().front().Address, 7);
    EXPECT_EQ(Held(0, "HR_FILT"), 10) << "nothing of the configuration was written";
    EXPECT_EQ(Held(0, "HR_SPA1"), 2200);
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

    ExpectAsked(script, {AddressDialog(1), MessageBox(refusal), MessageBox(GetText(64)),
                         NextDeviceQuestion(), AddressDialog(8)});
    ASSERT_EQ(Devices().size(), 1u);
    EXPECT_EQ(Devices().front().Address, 1);
    EXPECT_TRUE(batch.MemoLog->toPlainText().contains(GetText(64)));
}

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
    CConfigurationController::SetPassword(QStringLiteral("4321"));
    PromptScript script;
    script.Answer(Accepted, QStringLiteral("2")).Answer(GetParam().Result, QStringLiteral("1234"));
    if (GetParam().Written) {
        script.Answer(Refused);
    }
    Write();

    ASSERT_GE(script.Asked().size(), 2u);
    const Prompt& password = script.Asked()[1];
    EXPECT_EQ(password.Caption, GetText(6));
    EXPECT_EQ(password.Text, GetText(116));
    EXPECT_EQ(password.Label, GetText(61));
    EXPECT_EQ(password.Input, QStringLiteral("4321"));
    EXPECT_EQ(Devices().front().Address, GetParam().Written ? 2 : 1);
    EXPECT_EQ(Held(0, "HR_FILT"), GetParam().Written ? 25 : 10);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchPassword,
                         testing::Values(PasswordRow{"Refused", Refused, false},
                                         PasswordRow{"Corrected", Accepted, true}),
                         [](const testing::TestParamInfo<PasswordRow>& row) {
                             return std::string(row.param.Name);
                         });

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
    CConfigurationController::SetAutoWrite(row.AutoWrite);
    if (row.Edited) {
        Edit(*batch.EditorScreen, "FILT", QStringLiteral("3.0 s"));
    }
    const int frames = Frames();
    {
        PromptScript script;
        for (const int answer : row.Answers) {
            script.Answer(answer);
        }
        form_->ShowStart();
        if (!row.Answers.empty()) {
            ExpectAsked(script, {{PromptKind::Dialog, GetText(5), GetText(63), {}}});
        }
    }
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_FILT")),
              CRegistersLogicController::NoValue)
        << "the cache is cleared";
    ASSERT_EQ(Devices().size(), 1u) << "no address changes";
    EXPECT_EQ(Devices().front().Address, 1);
    if (row.Written) {
        EXPECT_EQ(Held(0, "HR_FILT"), 30);
        EXPECT_EQ(Held(0, "HR_SPA1"), 2500) << "the whole configuration";
    } else {
        EXPECT_EQ(Frames(), frames);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BatchLeaving,
                         testing::Values(LeaveRow{"WriteChanged", 0, true, {}, true},
                                         LeaveRow{"WriteUnchanged", 0, false, {}, false},
                                         LeaveRow{"Drop", 1, true, {}, false},
                                         LeaveRow{"AskYes", 2, true, {Accepted}, true},
                                         LeaveRow{"AskNo", 2, true, {Refused}, false},
                                         LeaveRow{"AskUnchanged", 2, false, {}, false}),
                         [](const testing::TestParamInfo<LeaveRow>& row) {
                             return std::string(row.param.Name);
                         });

// pandrel-cli apply against the same simulated devices.
struct ApplyRow {
    const char* Name;
    Changes Saved;
    bool AnotherDevice;
    QStringList Options;
    int ExitStatus;
    // Where the device is afterwards, and whether it holds the saved configuration.
    int Address;
    bool Configured;
};

void PrintTo(const ApplyRow& row, std::ostream* out) {
    *out << row.Name;
}

class ApplyCommand : public testing::TestWithParam<ApplyRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        CDescriptionsController::BuildDescriptionCatalogue(ProgramFolder() +
                                                           QStringLiteral("/descriptors"));
        MakeSampleCurrent();
    }

    int Apply(const QString& path, const QStringList& options) {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pandrel-cli"),
                      QStringList{QStringLiteral("apply"), QStringLiteral("--port"),
                                  device_.Simulator().PortPath(), QStringLiteral("--timeout"),
                                  QStringLiteral("20")} +
                          options + QStringList{path});
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitCode();
    }

    QTemporaryDir folder_;
    SampleDevice device_{{}, kDevices};
};

// The file's own address is never written: without --new-address the device stays where it is.
TEST_P(ApplyCommand, WritesTheSavedConfigurationThenTheAddress) {
    const ApplyRow& row = GetParam();
    const QString path = folder_.filePath(QStringLiteral("nx48.cfg"));
    SaveConfiguration(path, row.Saved, row.AnotherDevice);
    EXPECT_EQ(Apply(path, row.Options), row.ExitStatus);
    const SimulatedDevice first = device_.Simulator().Bus().Devices().front();
    EXPECT_EQ(first.Address, row.Address);
    EXPECT_EQ(first.Registers.at(AddressOf("HR_ADDR")), row.Address);
    EXPECT_EQ(first.Registers.at(AddressOf("HR_FILT")), row.Configured ? 25 : 10);
    EXPECT_EQ(first.Registers.at(AddressOf("HR_TRSP")), row.Configured ? 50 : 0)
        << "written after the file's address";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApplyCommand,
    testing::Values(ApplyRow{"NewAddress",
                             kSaved,
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("9")},
                             0,
                             9,
                             true},
                    ApplyRow{"AddressKept", kSaved, false, {}, 0, 1, true},
                    ApplyRow{"RefusedValueStillMoves",
                             {{"HR_FILT", 500}},
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("9")},
                             1,
                             9,
                             false},
                    ApplyRow{"AnotherDevicesFile",
                             kSaved,
                             true,
                             {QStringLiteral("--new-address"), QStringLiteral("9")},
                             1,
                             1,
                             false},
                    ApplyRow{"AddressReserved",
                             kSaved,
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("248")},
                             1,
                             1,
                             false},
                    ApplyRow{"AddressOutOfRange",
                             kSaved,
                             false,
                             {QStringLiteral("--new-address"), QStringLiteral("256")},
                             1,
                             1,
                             false},
                    ApplyRow{"WrongPassword",
                             kSaved,
                             false,
                             {QStringLiteral("--password"), QStringLiteral("4321")},
                             1,
                             1,
                             false}),
    [](const testing::TestParamInfo<ApplyRow>& row) { return std::string(row.param.Name); });

} // namespace
