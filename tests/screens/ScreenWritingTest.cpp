/*
 * Feeds tables of edited texts or candidate values to the ScreenWriting functions, with a fixture
 * that first stores known start values in the register cache. Each test compares the raw values,
 * changed registers, refusal texts and write plans that come back against the table. The tests
 * without the fixture only check how settings map to leaving actions and how result codes map to
 * text numbers.
 */
#include "screens/ScreenWriting.h"
#include "../firmware/TextPrinting.h"
#include "RegisterLists.h"
#include "SampleDescriptionTest.h"
#include "logic/RegisterValueCache.h"
#include "screens/ScreenLoading.h"
#include "services/CTranslationController.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The decisions of the configuration screen, without a window or a device: which edits count,
// which candidates pass, what a write sends, what leaving does.

namespace {

using namespace ScreenWriting;
using CRegistersLogicController::GetRegisterValue;
using CRegistersLogicController::NoValue;
using CRegistersLogicController::StoreRegisterValue;
using CTranslationController::GetText;
using CTranslationController::TranslateText;

class ScreenDecisions : public SampleDescriptionTest {
protected:
    // The base SetUp runs first, so the sample description is current before the start values
    // enter the cache. Every test of this fixture relies on these exact values; for example,
    // HR_FILT 10 shows as 1.0 s.
    void SetUp() override {
        SampleDescriptionTest::SetUp();
        // The sample indicator's start values: a thermocouple, one decimal.
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, std::int64_t>>{{"HR_INTY", 1},
                                                               {"HR_DPPO", 1},
                                                               {"HR_FILT", 10},
                                                               {"HR_SCLO", 0},
                                                               {"HR_SCHI", 1000},
                                                               {"HR_FDEF", 0},
                                                               {"HR_UNIT", 0},
                                                               {"IR_PV", 2347}}) {
            StoreRegisterValue(QString::fromLatin1(name), value);
        }
    }
};

// A row holds the screen key whose text is edited, the typed text, the register read back, the raw
// value expected (NoValue when the text cannot be read) and whether that register should count as
// changed.
struct EditRow {
    const char* Key;
    QString Text;
    const char* Register;
    std::int64_t Raw;
    bool Changed;
};

TEST_F(ScreenDecisions, EditedTextsBecomeRawValuesAndChangesAreFound) {
    // Traced: with one decimal, 2.5 s is raw 25, while 1.0 s is raw 10, equal to the cached value,
    // so it is unchanged. A text that cannot be read still counts as changed. For DPPO, 0.0 is the
    // option at the cached position 1.
    const std::vector<EditRow> rows{
        {"FILT", QStringLiteral("1.0 s"), "HR_FILT", 10, false},
        {"FILT", QStringLiteral("2.5 s"), "HR_FILT", 25, true},
        {"FILT", QStringLiteral("2.5"), "HR_FILT", 25, true},
        {"FILT", QStringLiteral("2,5s"), "HR_FILT", 25, true},
        {"FILT", QStringLiteral("2.5 ms"), "HR_FILT", NoValue, true},
        {"FILT", QStringLiteral("fast s"), "HR_FILT", NoValue, true},
        {"DPPO", QStringLiteral("0.0"), "HR_DPPO", 1, false},
        {"DPPO", QStringLiteral("0"), "HR_DPPO", 0, true},
        {"FDEF", TranslateText(QStringLiteral("Sim")), "HR_FDEF", 1, true},
        {"FDEF", QStringLiteral("no such option"), "HR_FDEF", NoValue, true},
        {"PV", QStringLiteral("100.0"), "IR_PV", 1000, false},     // not writable
        {"SCLO", QStringLiteral("5.0"), "HR_SCLO", 50, false},     // not shown for a thermocouple
        {"OFFS", QStringLiteral("1.0"), "HR_FILT", NoValue, true}, // FILT has no row
    };
    for (const EditRow& row : rows) {
        // Each edited set also carries a DVID row, so the wanted row has to be found by its key.
        const EditedRows edited{{QStringLiteral("DVID"), QStringLiteral("0x0301")},
                                {QString::fromLatin1(row.Key), row.Text}};
        const QString uid = QString::fromLatin1(row.Register);
        EXPECT_EQ(ReadEditedValue(edited, uid), row.Raw)
            << row.Key << " " << row.Text.toStdString();
        // GetChangedRegisters gets a one-register list, so the count can only be 1 or 0.
        EXPECT_EQ(GetChangedRegisters(edited, {{uid}}).size(), row.Changed ? 1U : 0U)
            << row.Key << " " << row.Text.toStdString();
    }
}

// A check holds the candidate registers, their values in the same order, and the refusal text
// expected, or nullopt when all of them pass.
struct CheckRow {
    const char* Name;
    RegisterIdentificationList Registers;
    std::vector<std::int64_t> Values;
    std::optional<QString> Refusal;
};

TEST_F(ScreenDecisions, CandidatesAreCheckedTogetherAndTheCacheStaysAsItWas) {
    // The text has a [PARAM] placeholder, which each expectation fills with the unique identifier
    // of the unreadable register.
    const QString unreadable = GetText(71);
    // Traced: FILT has one decimal and a 20.0 s limit, so 200 passes and 201 shows as 20.1 s. With
    // 1500 and 2000, SCLO is judged against the candidate SCHI, not the cached 1000. With SCHI's
    // candidate 400 (40.0), SCLO's upper bound becomes 39.9, one step below.
    const std::vector<CheckRow> rows{
        {"in range", Registers({"HR_FILT"}), {200}, std::nullopt},
        {"above the limit, as shown where nobody typed it",
         Registers({"HR_FILT"}),
         {201},
         QStringLiteral("The value 20.1 s for Digital filter (FILT) is outside the permitted "
                        "values: 0.0 to 20.0 s.")},
        {"unknown",
         Registers({"HR_FILT"}),
         {NoValue},
         QString(unreadable).replace(QStringLiteral("[PARAM]"), QStringLiteral("HR_FILT"))},
        {"a limit sees the other candidate",
         Registers({"HR_SCLO", "HR_SCHI"}),
         {1500, 2000},
         std::nullopt},
        {"the other candidate refuses, and bounds the range",
         Registers({"HR_SCLO", "HR_SCHI"}),
         {500, 400},
         QStringLiteral("The value 50.0 for Scale low limit (SCLO) is outside the permitted "
                        "values: -199.9 to 39.9.")},
        {"the first failure speaks",
         Registers({"HR_DPPO", "HR_FILT"}),
         {NoValue, 999},
         QString(unreadable).replace(QStringLiteral("[PARAM]"), QStringLiteral("HR_DPPO"))},
        {"nothing to check", {}, {}, std::nullopt},
    };
    for (const CheckRow& row : rows) {
        // After every check the four cached values must still be the SetUp ones, so checking never
        // stores its candidates.
        EXPECT_EQ(CheckValues(row.Registers, row.Values), row.Refusal) << row.Name;
        EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_SCLO")), 0) << row.Name;
        EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_SCHI")), 1000) << row.Name;
        EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_FILT")), 10) << row.Name;
        EXPECT_EQ(GetRegisterValue(QStringLiteral("HR_DPPO")), 1) << row.Name;
    }
}

TEST_F(ScreenDecisions, AWriteSendsTheChangedRegistersThenTheComponentsOfVirtualOnes) {
    // The timer description replaces the sample one for this test, and the cached values are set
    // after the switch.
    UseDescription("descriptors/nxt4-timer.zdd");
    StoreRegisterValue(QStringLiteral("HR_MODE"), 1);
    StoreRegisterValue(QStringLiteral("HR_DPPO"), 0);
    StoreRegisterValue(QStringLiteral("HR_PRE"), 50000);
    const EditedRows edited{{QStringLiteral("PRE"), QStringLiteral("12345678")}};
    // The list names PRLO before PRE, yet the plan sends PRE first and then its components, PRLO
    // and PRHI.
    const WritePlan plan = PlanWrite(edited, Registers({"HR_PRLO", "HR_PRE", "HR_PRHI"}));
    EXPECT_FALSE(plan.Refusal.has_value());
    EXPECT_EQ(Names(plan.Registers),
              (QStringList{QStringLiteral("HR_PRE"), QStringLiteral("HR_PRLO"),
                           QStringLiteral("HR_PRHI")}));
    // Traced: 12345678 gives 0x5678 and 0x1234, because each group of four decimal digits is
    // written as the same digits in hexadecimal.
    EXPECT_EQ(plan.Values, (std::vector<std::int64_t>{12345678, 0x5678, 0x1234}))
        << "four decimal digits per packed-decimal component, the last one most significant";

    const WritePlan refused =
        PlanWrite({{QStringLiteral("PRE"), QStringLiteral(" 0 ")}}, Registers({"HR_PRE"}));
    ASSERT_TRUE(refused.Refusal.has_value()) << "below the lower limit";
    EXPECT_EQ(refused.Refusal->toStdString(),
              "The value 0 for Count preset (PRE) is outside the permitted values: 1 to 99999999.")
        << "the value as typed, the range as shown";
}

TEST_F(ScreenDecisions, TheDecimalPointCountsAsChangedOnlyWhenKnownAndDifferent) {
    const RegisterIdentificationList screen = Registers({"HR_DPPO", "HR_FILT"});
    // The cached DPPO is option 1, shown as 0.0. So 0 changes it, 0.0 matches it, and an
    // unreadable text counts as no change.
    const std::vector<std::pair<QString, bool>> rows{
        {QStringLiteral("0"), true},
        {QStringLiteral("0.0"), false},
        {QStringLiteral("no such option"), false},
    };
    for (const auto& [text, changed] : rows) {
        EXPECT_EQ(IsDecimalPointChanged({{QStringLiteral("DPPO"), text}}, screen), changed)
            << text.toStdString();
    }
    EXPECT_FALSE(IsDecimalPointChanged({{QStringLiteral("DPPO"), QStringLiteral("0")}},
                                       Registers({"HR_FILT"})))
        << "not on the screen";
}

// Settings outside 0 to 2, such as 3 and -1, fall back to Drop and to Nothing.
TEST(LeavingDecisions, FollowTheSettings) {
    const std::vector<std::pair<std::int32_t, PendingEditsAction>> pending{
        {0, PendingEditsAction::Write},
        {1, PendingEditsAction::Drop},
        {2, PendingEditsAction::Ask},
        {3, PendingEditsAction::Drop},
        {-1, PendingEditsAction::Drop}};
    for (const auto& [setting, action] : pending) {
        EXPECT_EQ(DecidePendingEdits(setting), action) << setting;
    }
    const std::vector<std::pair<std::int32_t, SaveOnLeaveAction>> saving{
        {0, SaveOnLeaveAction::Save},
        {1, SaveOnLeaveAction::Ask},
        {2, SaveOnLeaveAction::Nothing},
        {-1, SaveOnLeaveAction::Nothing}};
    for (const auto& [setting, action] : saving) {
        EXPECT_EQ(DecideSaveOnLeave(setting), action) << setting;
    }
}

TEST(ResultMessages, NameTheTextOfEachCode) {
    // Pairs of result code and text number. Codes 4 and 7 share a text, as do 5 and 8, and codes
    // 0, 9 and -1 all give 0.
    const std::vector<std::pair<int, std::int32_t>> rows{{0, 0},  {1, 66}, {2, 64}, {3, 65},
                                                         {4, 67}, {5, 68}, {6, 69}, {7, 67},
                                                         {8, 68}, {9, 0},  {-1, 0}};
    for (const auto& [code, number] : rows) {
        EXPECT_EQ(ScreenLoading::ResultMessageNumber(static_cast<ControllerResult>(code)), number)
            << code;
    }
}

} // namespace
