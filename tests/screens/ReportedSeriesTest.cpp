/*
 * Runs WriteReportedSeries against three simulated sample devices. The series writes one
 * configuration to device after device and appends a line for each device to a commissioning
 * report beside the configuration file. The fixture loads English texts and the device description
 * and builds the configuration from what the first device holds, with two values changed. The
 * series' questions are answered from lists in Answers, which also records what was proposed,
 * confirmed, reported and logged. A fake clock advances one minute per call, so the time on each
 * report line is predictable. Tests read the report back with ReportFile and the simulated
 * registers with Held.
 */
#include "screens/ReportedSeries.h"
#include "SampleDevice.h"
#include "comm/CCommunicationController.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "logic/RegisterValueCache.h"
#include "screens/BatchWriting.h"
#include "screens/CommissioningReport.h"
#include "screens/ConfigurationFile.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

// The batch series with its commissioning report against the simulated sample indicator, three
// devices waiting one after another at address 1: what each line holds, how a series started
// again continues, and a report that cannot be written, before the series or during it.

namespace {

using namespace CommissioningReport;
using CTranslationController::GetText;

// Texts are compared through GetText, so the tests do not depend on the wording of the loaded
// language.
constexpr std::int32_t kEnglish = 1;

// The questions of the series answered from lists, and what was asked and told kept.
struct Answers {
    std::deque<std::optional<QString>> Addresses; // nothing: Cancel; "" takes the proposal
    // Answers to Confirm in order: true goes on, false stops.
    std::deque<bool> Confirmations;
    // The input each AskText call proposed, which the tests compare with the expected next
    // address.
    std::vector<QString> Proposed;
    std::vector<std::int32_t> Confirmed;
    std::vector<QString> Reported;
    std::vector<QString> Logged;
};

// The hooks capture answers by reference, so answers must outlive every call made through them. A
// question past the end of the lists fails the test and answers Cancel or false, which ends the
// series instead of letting it loop.
WorkflowHooks HooksOf(Answers& answers) {
    WorkflowHooks hooks;
    hooks.Prompts.AskText = [&answers](const Question& question,
                                       const QString& input) -> std::optional<QString> {
        EXPECT_EQ(question.MessageNumber, TextNumber::NewAddress);
        answers.Proposed.push_back(input);
        if (answers.Addresses.empty()) {
            ADD_FAILURE() << "address asked once too often";
            return std::nullopt;
        }
        const std::optional<QString> answer = answers.Addresses.front();
        answers.Addresses.pop_front();
        // An empty answer hands back the proposal unchanged, as if the user accepted the
        // pre-filled field.
        return answer && answer->isEmpty() ? input : answer;
    };
    hooks.Prompts.Confirm = [&answers](const Question& question) {
        answers.Confirmed.push_back(question.MessageNumber);
        if (answers.Confirmations.empty()) {
            ADD_FAILURE() << "asked once too often";
            return false;
        }
        const bool answer = answers.Confirmations.front();
        answers.Confirmations.pop_front();
        return answer;
    };
    hooks.Report = [&answers](const QString& text) { answers.Reported.push_back(text); };
    hooks.Log = [&answers](const QString& text) { answers.Logged.push_back(text); };
    return hooks;
}

class ReportedSeries : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // The C locale fixes how numbers and dates are formatted in the report. TearDown restores
        // the default that was captured in locale_ when the fixture was built.
        QLocale::setDefault(QLocale::c());
        CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
        CConfigurationController::SetLanguage(kEnglish);
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/nx48-indicator.zdd")));
    }
    void TearDown() override { QLocale::setDefault(locale_); }

    // The whole configuration of the device at address 1 with a new filter and setpoint, as the
    // batch screen offers it after loading it from a file.
    static BatchConfiguration Saved() {
        // Fills the register cache from the device at address 1 and then overrides HR_FILT and
        // HR_SPA1 in the cache only. The devices keep their old values until a series writes the
        // new ones.
        const Device device = CConfigurationController::GetCurrentDevice();
        const RegisterIdentificationList all = ConfigurationFile::AllRegisters(device);
        EXPECT_EQ(CCommunicationController::ReadRegisters(all),
                  ControllerResult::Done);
        CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_FILT"), 25);
        CRegistersLogicController::StoreRegisterValue(QStringLiteral("HR_SPA1"), 2500);
        BatchConfiguration configuration{device, BatchWriting::BatchRegistersOf(device, all), {}};
        // Texts get one entry per batch register in the same order, which lets a test replace a
        // text at the index of its register.
        for (const ScreenLoading::EditorRow& row :
             BatchWriting::MakeBatchRows(configuration.Registers)) {
            configuration.Texts << row.Value;
        }
        return configuration;
    }

    BatchSeriesResult Run(const BatchConfiguration& configuration, Answers& answers,
                          const QString& path) {
        // Now is bound to this fixture, so each timestamp the series takes advances the clock.
        return WriteReportedSeries({configuration, path, [this] { return Now(); }},
                                   HooksOf(answers));
    }

    QDateTime Now() {
        // The first call gives 10:15 at UTC+01:00, the next 10:16, and so on.
        return QDateTime(QDate(2026, 3, 2), QTime(10, 15).addSecs(60 * minutes_++),
                         QTimeZone(3600));
    }

    // Reads one register address of the simulated device at the given index on the bus; at()
    // throws if either is out of range.
    std::uint16_t Held(std::size_t device, std::uint16_t address) {
        return device_.Simulator().Bus().Devices().at(device).Registers.at(address);
    }

    // folder_ is declared before path_ because members are initialised in declaration order and
    // path_ is built from folder_.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("nx48.cfg"));
    // Default-constructed before SetUp changes the default locale, so it holds the locale to
    // restore.
    QLocale locale_;
    int minutes_ = 0;
    // Three simulated devices with no overridden registers.
    SampleDevice device_{{}, 3};
};

TEST_F(ReportedSeries, EachDeviceIsRecordedAndASeriesStartedAgainContinues) {
    const BatchConfiguration configuration = Saved();
    Answers first;
    // The first device takes address 2 and the second takes the proposal. The first confirmation
    // goes on to the next device and the second stops the series.
    first.Addresses = {QStringLiteral("2"), QString()};
    first.Confirmations = {true, false};
    const BatchSeriesResult result = Run(configuration, first, path_);
    EXPECT_EQ(result.Outcome, BatchSeriesOutcome::Stopped);
    ASSERT_EQ(result.Devices.size(), 2u);
    // The first proposal is 1, where the devices wait. Once address 2 has been used, the next
    // proposal is 3.
    EXPECT_EQ(first.Proposed, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_TRUE(first.Reported.empty());
    // The message for a written line, carrying the native path of the CSV report, is logged once
    // per device.
    EXPECT_EQ(std::count(first.Logged.begin(), first.Logged.end(),
                         GetText(TextNumber::ReportLineWritten) +
                             QDir::toNativeSeparators(CsvPathOf(path_))),
              2);

    const std::vector<Line> lines = ReportFile(path_).Lines();
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // Line i belongs to device i: addresses 2 and 3, with times 10:15 and 10:16 from the fake
        // clock.
        EXPECT_EQ(line[Address], QString::number(i + 2));
        EXPECT_EQ(line[Time], QStringLiteral("2026-03-02T10:1%1:00+01:00").arg(5 + i));
        EXPECT_EQ(line[Product], QStringLiteral("NX48"));
        EXPECT_EQ(line[DeviceIdentifier], QStringLiteral("0x0301"));
        EXPECT_EQ(line[HardwareVersion], QStringLiteral("0x0022"));
        EXPECT_EQ(line[FirmwareVersion], QStringLiteral("0x0023"));
        EXPECT_EQ(line[SerialNumber], QStringLiteral("25194821")) << "IR_SNHI then IR_SNLO";
        EXPECT_EQ(line[Verdict], QStringLiteral("held")) << line[Detail].toStdString();
        EXPECT_TRUE(line[Written].contains(QStringLiteral("HR_FILT=25 ")));
        EXPECT_TRUE(line[Written].contains(QStringLiteral("HR_SPA1=2500 ")));
        // The address register is left out of the recorded values, and the values read back must
        // equal those written.
        EXPECT_FALSE(line[Written].contains(QStringLiteral("HR_ADDR")));
        EXPECT_EQ(line[ReadBack], line[Written]);
        // Address 107 is checked on each simulated device as the filter, as the failure message
        // says.
        EXPECT_EQ(Held(i, 107), 25) << "the filter of device " << i;
    }
    EXPECT_EQ(CRegistersLogicController::GetRegisterValue(QStringLiteral("HR_FILT")), 25)
        << "the cache keeps what was written";
    // An HTML report is written beside the CSV report.
    EXPECT_TRUE(QFile::exists(HtmlPathOf(path_)));

    Answers again;
    // The second series takes the proposal and stops after one device.
    again.Addresses = {QString()};
    again.Confirmations = {false};
    ASSERT_EQ(Run(configuration, again, path_).Devices.size(), 1u);
    EXPECT_EQ(again.Proposed, std::vector<QString>{QStringLiteral("4")})
        << "one past the last recorded";
    ASSERT_EQ(ReportFile(path_).Lines().size(), 3u);
    // The third simulated device now answers at address 4, and the report has grown to three lines
    // rather than starting over.
    EXPECT_EQ(device_.Simulator().Bus().Devices().at(2).Address, 4);
}

TEST_F(ReportedSeries, ARefusedValueIsRecordedAsTheDevicesFailure) {
    BatchConfiguration configuration = Saved();
    const auto filter = std::find(configuration.Registers.begin(), configuration.Registers.end(),
                                  RegisterIdentification{QStringLiteral("HR_FILT")});
    ASSERT_NE(filter, configuration.Registers.end());
    // Texts run parallel to Registers, so the filter's text is replaced at the same index, with a
    // value the series cannot write.
    configuration.Texts[filter - configuration.Registers.begin()] = QStringLiteral("50.0 s");
    Answers answers;
    answers.Addresses = {QStringLiteral("7")};
    answers.Confirmations = {false};
    // The device is given address 7 and the series stops after it.
    Run(configuration, answers, path_);
    ASSERT_EQ(answers.Reported.size(), 1u);
    const std::vector<Line> lines = ReportFile(path_).Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][Address], QStringLiteral("7"));
    EXPECT_EQ(lines[0][Verdict], QStringLiteral("failed"));
    // The failure message reported to the user is also the detail on the line.
    EXPECT_EQ(lines[0][Detail], answers.Reported.front());
    EXPECT_TRUE(lines[0][Written].isEmpty()) << "nothing of the configuration was written";
    // The serial number is still read and recorded although writing failed.
    EXPECT_EQ(lines[0][SerialNumber], QStringLiteral("25194821"));
}

TEST_F(ReportedSeries, AnotherModelIsRecordedAsAFailure) {
    const BatchConfiguration configuration = Saved();
    // A second sample device whose IR_DVID reads 0x0302; the recorded line must show this
    // identifier and the detail must name it.
    SampleDevice other({{QStringLiteral("IR_DVID"), 0x0302}});
    Answers answers;
    answers.Addresses = {QStringLiteral("2")};
    answers.Confirmations = {false};
    Run(configuration, answers, path_);
    const std::vector<Line> lines = ReportFile(path_).Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][DeviceIdentifier], QStringLiteral("0x0302"));
    EXPECT_EQ(lines[0][Verdict], QStringLiteral("failed"));
    EXPECT_TRUE(lines[0][Detail].contains(QStringLiteral("0x0302")));
}

TEST_F(ReportedSeries, AReportThatCannotBeWrittenStopsTheSeriesUnlessTheUserGoesOn) {
    const BatchConfiguration configuration = Saved();
    // The folder named gone is never created, so the CSV report cannot be opened.
    const QString gone = folder_.filePath(QStringLiteral("gone/nx48.cfg"));
    // The count of frames received so far, used to prove that the refused series sent nothing to
    // the bus.
    const int frames = device_.Simulator().FramesReceived();
    Answers refused;
    refused.Confirmations = {false};
    EXPECT_EQ(Run(configuration, refused, gone).Outcome, BatchSeriesOutcome::NotRecorded);
    // The only question asked is whether to go on without the report.
    EXPECT_EQ(refused.Confirmed, std::vector<std::int32_t>{TextNumber::ReportGoOnWithout});
    ASSERT_EQ(refused.Reported.size(), 1u);
    // The message is compared only up to where [REASON] would stand, with [FILE] replaced by the
    // native CSV path, because the reason text is not known in advance.
    EXPECT_TRUE(refused.Reported.front().startsWith(
        GetText(TextNumber::ReportUnwritable)
            .replace(QStringLiteral("[FILE]"), QDir::toNativeSeparators(CsvPathOf(gone)))
            .section(QStringLiteral("[REASON]"), 0, 0)));
    EXPECT_TRUE(refused.Proposed.empty()) << "no device is asked for";
    EXPECT_EQ(device_.Simulator().FramesReceived(), frames);

    Answers goingOn;
    // This time the user goes on without a report, writes one device at address 2 and then stops.
    goingOn.Confirmations = {true, false};
    goingOn.Addresses = {QStringLiteral("2")};
    EXPECT_EQ(Run(configuration, goingOn, gone).Devices.size(), 1u);
    EXPECT_EQ(Held(0, 107), 25);
    // Going on without the report does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(QStringLiteral("gone"))));
}

TEST_F(ReportedSeries, AReportLostDuringTheSeriesAsksAgain) {
    const BatchConfiguration configuration = Saved();
    const QString inner = folder_.filePath(QStringLiteral("inner/nx48.cfg"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("inner")));
    Answers answers;
    answers.Addresses = {QStringLiteral("2"), QString()};
    // The folder goes while the next device is connected.
    answers.Confirmations = {true, false};
    WorkflowHooks hooks = HooksOf(answers);
    const auto confirm = hooks.Prompts.Confirm;
    // Wraps the list-driven Confirm so that the report folder is deleted just before the
    // next-device question is answered. The first line is written and the second cannot be.
    hooks.Prompts.Confirm = [&](const Question& question) {
        if (question.MessageNumber == TextNumber::NextDevice) {
            QDir(folder_.filePath(QStringLiteral("inner"))).removeRecursively();
        }
        return confirm(question);
    };
    // No clock is given here, and the times are not checked.
    const BatchSeriesResult result = WriteReportedSeries({configuration, inner, {}}, hooks);
    // Device one is written and recorded, and the NextDevice question removes the folder and goes
    // on. Device two is written but its line fails, and the user declines to go on without a
    // report. The result is two devices, outcome NotRecorded and one report message.
    EXPECT_EQ(result.Outcome, BatchSeriesOutcome::NotRecorded);
    EXPECT_EQ(result.Devices.size(), 2u);
    EXPECT_EQ(answers.Confirmed,
              (std::vector<std::int32_t>{TextNumber::NextDevice, TextNumber::ReportGoOnWithout}));
    EXPECT_EQ(answers.Reported.size(), 1u);
}

} // namespace
