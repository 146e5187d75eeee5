/*
 * Tests ConfigurationCompare against the sample indicator's description. HoldOnDevice puts the
 * device's values into the register value cache, FileOf builds a saved configuration from the same
 * values with changes, and CompareValues judges each register. The CompareWorkflow calls run the
 * same steps against the simulated indicator that SampleDevice provides. The cache and the current
 * device are shared static state, so each test loads the description and holds the device's values
 * before comparing. Several assertions then read the cache, to show that comparing and preparing
 * writes leave the device's values in it.
 */
#include "screens/ConfigurationCompare.h"
#include "RegisterLists.h"
#include "SampleDevice.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "logic/RegisterValueCache.h"
#include "screens/CompareWorkflow.h"
#include "screens/WrittenValuesCheck.h"
#include "services/ApplicationFolders.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Comparing a saved configuration with the device: the verdict of every kind of difference, the
// texts each side shows, what the write of the chosen rows sends, and the read-back after it.

namespace {

using namespace ConfigurationCompare;
using CRegistersLogicController::GetRegisterValue;
using CRegistersLogicController::NoValue;
using CRegistersLogicController::StoreRegisterValue;

using Values = std::map<std::string, std::int64_t>;

// What the sample indicator holds in the tests: a thermocouple input with one decimal, alarm 1
// on at 220.0, alarms 3 and 4 off, the process value moving.
const Values kDevice{
    {"HR_INTY", 1},       {"HR_DPPO", 1},     {"HR_SCLO", 0},    {"HR_SCHI", 1000},
    {"HR_OFFS", 2000},    {"HR_FILT", 10},    {"HR_FUA1", 2},    {"HR_SPA1", 2200},
    {"HR_FUA3", 0},       {"HR_SPA3", 0},     {"HR_ADDR", 1},    {"HR_PASS", 0},
    {"IR_PV", 2347},      {"IR_OPHR", 12873}, {"IR_SNLO", 4821}, {"IR_SNHI", 2519},
    {"IR_SERN", NoValue},
};

// values is taken by copy, so kDevice is never changed. A change naming a register not in the map
// adds it, as HR_GHOST does.
Values With(Values values, const Values& changes) {
    for (const auto& [name, value] : changes) {
        values[name] = value;
    }
    return values;
}

// A file holding the sample's registers with the changes, in name order.
ConfigurationFile::SavedConfiguration FileOf(const Values& changes) {
    // Registers and Values are filled in step, one entry each per name, so the same index in both
    // lists refers to the same register.
    ConfigurationFile::SavedConfiguration saved;
    const Values values = With(kDevice, changes);
    for (const auto& [name, value] : values) {
        saved.Registers.push_back({QString::fromStdString(name)});
        // Saved as the file keeps it: a virtual register reads as -1.
        saved.Values.push_back(name == "IR_SERN" ? -1 : value);
    }
    return saved;
}

class CompareDecisions : public testing::Test {
protected:
    // The C locale fixes the decimal point to a period, which expected texts such as 220.0 rely
    // on; TearDown restores the locale that was the default when the fixture was built.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        CTranslationController::LoadLanguagesFrom(ProgramFolder() + QStringLiteral("/strings"));
        CConfigurationController::SetLanguage(1);
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/nx48-indicator.zdd")));
    }
    void TearDown() override { QLocale::setDefault(locale_); }

    // Puts every register of kDevice, with the changes applied, into the value cache. The cache is
    // the device side that CompareValues compares the file against.
    static void HoldOnDevice(const Values& changes) {
        for (const auto& [name, value] : With(kDevice, changes)) {
            StoreRegisterValue(QString::fromStdString(name), value);
        }
    }

    // A linear search by identifier. nullopt means the register was left out of the comparison,
    // which rows with no expected verdict assert.
    static std::optional<ComparedRegister> Find(const Comparison& comparison, const char* name) {
        for (const ComparedRegister& compared : comparison) {
            if (compared.UniqueIdentifier == QLatin1String(name)) {
                return compared;
            }
        }
        return std::nullopt;
    }

    QLocale locale_;
};

// File and Device hold only each side's changes from kDevice; an empty map means that side equals
// the sample.
struct VerdictRow {
    const char* Name;
    Values File;
    Values Device;
    const char* Register;
    // Nothing: the register is left out of the comparison.
    std::optional<Verdict> Expected;
};

// Lets gtest print the row's name, not its bytes, when it reports a failing parameter.
void PrintTo(const VerdictRow& row, std::ostream* out) {
    *out << row.Name;
}

class CompareVerdicts : public CompareDecisions, public testing::WithParamInterface<VerdictRow> {};

// Presence is asserted first, so a register that was left out never reaches the dereference below.
TEST_P(CompareVerdicts, JudgesEachDifference) {
    const VerdictRow& row = GetParam();
    HoldOnDevice(row.Device);
    const std::optional<ComparedRegister> compared =
        Find(CompareValues(FileOf(row.File)), row.Register);
    ASSERT_EQ(compared.has_value(), row.Expected.has_value());
    if (row.Expected) {
        EXPECT_EQ(VerdictKey(compared->Outcome), VerdictKey(*row.Expected));
    }
}

// The empty first argument gives the instantiation no prefix. The last argument names each case
// after its row, so every Name must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    , CompareVerdicts,
    testing::Values(
        VerdictRow{"Same", {}, {}, "HR_FILT", Verdict::Same},
        VerdictRow{"Writable", {{"HR_FILT", 25}}, {}, "HR_FILT", Verdict::Writable},
        VerdictRow{"OutsideItsLimits", {{"HR_OFFS", 5000}}, {}, "HR_OFFS", Verdict::OutOfLimits},
        VerdictRow{"ReadOnly", {{"IR_SNHI", 1}}, {}, "IR_SNHI", Verdict::NotWritableNow},
        // Only the address asked for a device may move it.
        VerdictRow{"TheAddress", {{"HR_ADDR", 5}}, {}, "HR_ADDR", Verdict::NotWritableNow},
        // Alarm 3 is off on the device: its set point is hidden there, shown by the file.
        VerdictRow{"HiddenOnTheDevice",
                   {{"HR_FUA3", 1}, {"HR_SPA3", 100}},
                   {},
                   "HR_SPA3",
                   Verdict::NotWritableNow},
        VerdictRow{"ShownOnTheDevice",
                   {{"HR_FUA3", 0}, {"HR_SPA3", 100}},
                   {{"HR_FUA3", 1}},
                   "HR_SPA3",
                   Verdict::Writable},
        VerdictRow{"HiddenOnBothSides", {{"HR_SPA3", 100}}, {}, "HR_SPA3", std::nullopt},
        VerdictRow{"HiddenPasswordRegister", {}, {{"HR_PASS", 1234}}, "HR_PASS", std::nullopt},
        VerdictRow{"ChangesByItself", {{"IR_PV", 1000}}, {}, "IR_PV", std::nullopt},
        VerdictRow{
            "NotInTheDescription", {{"HR_GHOST", 5}}, {}, "HR_GHOST", Verdict::NotInDescription},
        // The low end of the scale must stay under its high end: the file's high end counts.
        VerdictRow{"LimitNamingAnotherRegisterOfTheFile",
                   {{"HR_INTY", 9}, {"HR_SCLO", 1500}, {"HR_SCHI", 2000}},
                   {{"HR_INTY", 9}},
                   "HR_SCLO",
                   Verdict::Writable},
        VerdictRow{"LimitNamingAnotherRegisterOfTheFileFails",
                   {{"HR_INTY", 9}, {"HR_SCLO", 1500}},
                   {{"HR_INTY", 9}},
                   "HR_SCLO",
                   Verdict::OutOfLimits},
        // Saved as -1, a virtual register is made of its components on both sides.
        VerdictRow{"VirtualFromItsComponents", {}, {}, "IR_SERN", Verdict::Same},
        VerdictRow{"VirtualWhoseComponentDiffers",
                   {{"IR_SNLO", 1}},
                   {},
                   "IR_SERN",
                   Verdict::NotWritableNow}),
    [](const testing::TestParamInfo<VerdictRow>& shown) { return std::string(shown.param.Name); });

// Each side's text uses that side's decimal point: the file, with DPPO 0, shows 2300, while the
// device, with DPPO 1, shows 220.0. A register unknown to the description gets no device text and
// NoValue. Afterwards the cache still holds the device's values, with IR_SERN composed from the
// device's halves.
TEST_F(CompareDecisions, ShowsEachSideUnderItsOwnValuesAndLeavesTheDevicesCached) {
    HoldOnDevice({});
    const Comparison comparison =
        CompareValues(FileOf({{"HR_DPPO", 0}, {"HR_SPA1", 2300}, {"HR_GHOST", -7}}));
    const std::optional<ComparedRegister> setPoint = Find(comparison, "HR_SPA1");
    ASSERT_TRUE(setPoint);
    EXPECT_EQ(setPoint->FileText, QStringLiteral("2300")) << "the file's decimal point";
    EXPECT_EQ(setPoint->DeviceText, QStringLiteral("220.0"));
    EXPECT_EQ(setPoint->Mnemonic, QStringLiteral("SPA1"));
    const std::optional<ComparedRegister> ghost = Find(comparison, "HR_GHOST");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->FileText, QStringLiteral("-7"));
    EXPECT_EQ(ghost->DeviceText, QString());
    EXPECT_EQ(ghost->DeviceValue, NoValue);
    EXPECT_TRUE(HasDifferences(comparison));

    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_DPPO")), 1);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_SPA1")), 2200);
    EXPECT_EQ(GetRegisterValue(QStringLiteral("IR_SERN")), 25194821) << "composed, the device's";
}

TEST_F(CompareDecisions, NothingDiffersInTheDevicesOwnFile) {
    HoldOnDevice({});
    EXPECT_FALSE(HasDifferences(CompareValues(FileOf({}))));
}

// The rows written carry the file's raw values whatever decimal point either side has.
TEST_F(CompareDecisions, RowsToWriteReadBackAsTheFilesValues) {
    HoldOnDevice({});
    const Comparison comparison = CompareValues(FileOf({{"HR_DPPO", 0}, {"HR_SPA1", 2300}}));
    Comparison chosen;
    for (const char* name : {"HR_DPPO", "HR_SPA1"}) {
        chosen.push_back(*Find(comparison, name));
    }
    // RowsToWrite shows the file's raw 2300 under the device's decimal point as 230.0.
    // ReadEditedValues turns the rows back into the raw 0 and 2300, in the order they were chosen.
    const ScreenWriting::EditedRows rows = RowsToWrite(chosen);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].Key, QStringLiteral("SPA1"));
    EXPECT_EQ(rows[1].Value, QStringLiteral("230.0")) << "under the device's decimal point";
    EXPECT_EQ(ScreenWriting::ReadEditedValues(rows, RegistersOf(chosen)),
              (std::vector<std::int64_t>{0, 2300}));
    EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_SPA1")), 2200) << "the cache is the device's";
}

// Against the simulated indicator: the comparison read from it, the chosen rows written as the
// write button writes them, and read back.
class CompareWithTheDevice : public CompareDecisions {
protected:
    // Every write test in this fixture runs with this password set in the configuration.
    void SetUp() override {
        CompareDecisions::SetUp();
        CConfigurationController::SetPassword(QStringLiteral("1234"));
    }

    // Reads a register straight from the first simulated device on the bus, not from the cache.
    // at() throws for an address that the simulator does not hold.
    std::uint16_t Held(std::uint16_t address) {
        return device_.Simulator().Bus().Devices().front().Registers.at(address);
    }

    SampleDevice device_;
};

// HR_OFFS at 5000 is out of limits and is not chosen, so only the two writable rows are sent. The
// Written hook fires once for the whole write, and the simulator then holds the raw file values 25
// and 2300. A second comparison with the same file finds both registers the same.
TEST_F(CompareWithTheDevice, WritesTheChosenRowsAndVerifiesThem) {
    ConfigurationFile::SavedConfiguration saved =
        FileOf({{"HR_FILT", 25}, {"HR_SPA1", 2300}, {"HR_OFFS", 5000}});
    CompareResult compared = CompareWithDevice(saved, {});
    ASSERT_EQ(compared.ResultCode, ControllerResult::Done);
    Comparison chosen;
    for (const char* name : {"HR_FILT", "HR_SPA1"}) {
        chosen.push_back(*Find(compared.Comparison, name));
        EXPECT_EQ(chosen.back().Outcome, Verdict::Writable) << name;
    }
    EXPECT_EQ(Find(compared.Comparison, "HR_OFFS")->Outcome, Verdict::OutOfLimits);

    int written = 0;
    ConfigurationWriteHooks hooks;
    hooks.Written = [&] { ++written; };
    const CompareWriteResult result = WriteChosenDifferences(chosen, hooks);
    EXPECT_EQ(result.Outcome, ConfigurationWriteOutcome::Written);
    EXPECT_EQ(result.Verified, (std::vector<bool>{true, true}));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(Held(107), 25);
    EXPECT_EQ(Held(201), 2300);

    compared = CompareWithDevice(saved, {});
    EXPECT_EQ(Find(compared.Comparison, "HR_FILT")->Outcome, Verdict::Same);
    EXPECT_EQ(Find(compared.Comparison, "HR_SPA1")->Outcome, Verdict::Same);
}

// The out-of-limits row is chosen anyway. The write checks refuse it, report it once with its
// mnemonic in parentheses, and mark it as not verified, so nothing is sent.
TEST_F(CompareWithTheDevice, AValueRefusedByTheWriteChecksIsNeitherSentNorVerified) {
    const CompareResult compared = CompareWithDevice(FileOf({{"HR_OFFS", 5000}}), {});
    std::vector<QString> reports;
    ConfigurationWriteHooks hooks;
    hooks.Report = [&](const QString& text) { reports.push_back(text); };
    const CompareWriteResult result =
        WriteChosenDifferences({*Find(compared.Comparison, "HR_OFFS")}, hooks);
    EXPECT_EQ(result.Outcome, ConfigurationWriteOutcome::ValueRefused);
    EXPECT_EQ(result.Verified, std::vector<bool>{false});
    ASSERT_EQ(reports.size(), 1U);
    // Named as the user sees it: its name and mnemonic.
    EXPECT_TRUE(reports[0].contains(QStringLiteral("(OFFS)")));
}

// With the settings moved to address 9, reading the device fails: it is reported once, the result
// is ReadFailed and the comparison is empty.
TEST_F(CompareWithTheDevice, AFailedReadIsReportedAndComparesNothing) {
    CommunicationSettings settings = CConfigurationController::GetCommunicationSettings();
    settings.Address = 9;
    CConfigurationController::SetCommunicationSettings(settings);
    std::vector<QString> reports;
    WorkflowHooks hooks;
    hooks.Report = [&](const QString& text) { reports.push_back(text); };
    const CompareResult compared = CompareWithDevice(FileOf({}), hooks);
    EXPECT_EQ(compared.ResultCode, ControllerResult::ReadFailed);
    EXPECT_TRUE(compared.Comparison.empty());
    EXPECT_EQ(reports.size(), 1U);
}

// Each read value is compared with the expected value at the same index. The filter holds 10, not
// 99, so the first is false, while the composed serial number and the set point hold.
TEST_F(CompareWithTheDevice, TheReadBackTellsAValueThatDidNotHold) {
    const WrittenValuesCheck check =
        CheckWrittenValues(Registers({"HR_FILT", "IR_SERN", "HR_SPA1"}), {99, 25194821, 2200}, {});
    EXPECT_EQ(check.ResultCode, ControllerResult::Done);
    EXPECT_EQ(check.Held, (std::vector<bool>{false, true, true}))
        << "the filter holds 10, not 99; the serial number is read through its components";
}

} // namespace
