/*
 * Checks the register rule queries against devices built in code with the RuleTestDevice helpers.
 * Each suite makes a device current with MakeCurrent, seeds the register value cache through
 * Cache, calls one query such as EvaluateStatement, IsInRange or GetRegisterDependencies, and
 * compares the result; list results must match in order. Each row struct carries a name that
 * RowName turns into the test name and the templated PrintTo prints, so a failing row is reported
 * by that name. Rows with an empty cached list expect their registers to read as uncached, so no
 * value may carry over from an earlier row.
 */
#include "logic/RegisterRules.h"

#include "LogicTestDevice.h"
#include "RuleTestDevice.h"
#include "logic/RegisterValueCache.h"
#include "logic/TbcParserError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

// Lets gtest show a RegisterIdentification by its uniqueIdentifier when an EXPECT_EQ on
// identification lists fails, instead of dumping its bytes.
static void PrintTo(const RegisterIdentification& item, std::ostream* out) {
    *out << item.uniqueIdentifier.toStdString();
}

namespace {

using namespace CRegistersLogicController;

using CachedValues = std::vector<std::pair<const char*, std::int64_t>>;

// Stores the pairs in the given order; a later pair with the same identifier replaces the earlier
// value, as RegisterValueCacheTest checks.
void Cache(const CachedValues& values) {
    for (const auto& [identifier, value] : values) {
        StoreRegisterValue(QString::fromUtf8(identifier), value);
    }
}

// Keeps the given order and any repeats, because results are compared as whole ordered lists.
RegisterIdentificationList Identifications(const std::vector<const char*>& identifiers) {
    RegisterIdentificationList list;
    for (const char* identifier : identifiers) {
        list.push_back({QString::fromUtf8(identifier)});
    }
    return list;
}

// gtest appends the returned string to the test name, so each row name in a suite must be unique
// and made only of letters, digits and underscores.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// Prints any row struct by its name field alone when gtest reports a failing parameter; the
// requires-clause limits this overload to types with a name member.
template <typename Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// ---- EvaluateStatement ----

struct StatementCase {
    const char* name;
    StatementPtr statement;
    // Passed to EvaluateStatement as the value VALUE stands for; it is not cached, so only the
    // statement's own text sees it.
    std::int64_t value;
    // Stored before the call so expressions naming other registers, such as MODE, read these
    // values.
    CachedValues cached;
    std::int64_t expected;
};

class EvaluateStatementTest : public testing::TestWithParam<StatementCase> {
protected:
    // Registers MODE so the statements that name it refer to a known register.
    void SetUp() override { MakeCurrent(PlainRegisters({"MODE"})); }
};

TEST_P(EvaluateStatementTest, GivesTheChosenStatementsValue) {
    const StatementCase& row = GetParam();
    Cache(row.cached);
    EXPECT_EQ(EvaluateStatement(row.statement, row.value), row.expected);
}

// Shared by three rows: MODE cached as 2 picks 20, MODE cached as 7 matches no case and gives the
// default 99, and MODE left uncached also gives 99.
const StatementPtr kModeSwitch = Switch("MODE", {{"1", Expr("10")}, {"2", Expr("20")}}, Expr("99"));

// The If rows expect VALUE/10 of 0.3 to count as true but 0 and -0.5 as false, and
// SwitchSelectorRoundedUp expects a selector of 0.3 to match case "1", not "0". Case texts "02"
// and "2.0" never match a selector of 2, the first of two equal cases wins, and a null branch or
// default gives 0. The broken texts "1+", "(" and "*" sit only in untaken branches, so these rows
// would throw if those branches were evaluated.
INSTANTIATE_TEST_SUITE_P(
    Statements, EvaluateStatementTest,
    testing::Values(
        StatementCase{"ExpressionSeesValue", Expr("VALUE*2"), 21, {}, 42},
        StatementCase{"ExpressionSeesOtherRegister", Expr("MODE+VALUE"), 1, {{"MODE", 4}}, 5},
        StatementCase{"PlainStatementIsZero", MakePlainStatement(), 5, {}, 0},
        StatementCase{"PlainConditionalIsZero", std::make_shared<const Conditional>(), 5, {}, 0},
        StatementCase{"NullIsZero", nullptr, 5, {}, 0},
        StatementCase{"IfFractionIsTrue", If("VALUE/10", Expr("11"), Expr("22")), 3, {}, 11},
        StatementCase{"IfZeroIsFalse", If("VALUE/10", Expr("11"), Expr("22")), 0, {}, 22},
        StatementCase{
            "IfNegativeFractionIsFalse", If("VALUE/10", Expr("11"), Expr("22")), -5, {}, 22},
        StatementCase{
            "IfBranchesSeeValue", If("VALUE>0", Expr("VALUE+1"), Expr("VALUE-1")), -4, {}, -5},
        StatementCase{"IfPlainElseIsZero", If("FALSE", Expr("7"), nullptr), 0, {}, 0},
        StatementCase{"IfUntakenBranchNotEvaluated", If("TRUE", Expr("5"), Expr("1+")), 0, {}, 5},
        StatementCase{"SwitchSecondCase", kModeSwitch, 0, {{"MODE", 2}}, 20},
        StatementCase{"SwitchNoCaseGivesDefault", kModeSwitch, 0, {{"MODE", 7}}, 99},
        StatementCase{"SwitchUnknownSelectorGivesDefault", kModeSwitch, 1, {}, 99},
        StatementCase{"SwitchFirstEqualCaseWins",
                      Switch("VALUE", {{"2", Expr("20")}, {"2", Expr("21")}}, nullptr),
                      2,
                      {},
                      20},
        StatementCase{"SwitchLeadingZeroNeverMatches",
                      Switch("VALUE", {{"02", Expr("20")}}, Expr("99")),
                      2,
                      {},
                      99},
        StatementCase{"SwitchDecimalNeverMatches",
                      Switch("VALUE", {{"2.0", Expr("20")}}, Expr("99")),
                      2,
                      {},
                      99},
        StatementCase{"SwitchNegativeSelector",
                      Switch("VALUE", {{"3", Expr("30")}, {"-3", Expr("-30")}}, nullptr),
                      -3,
                      {},
                      -30},
        StatementCase{"SwitchSelectorRoundedUp",
                      Switch("VALUE/10", {{"0", Expr("0")}, {"1", Expr("10")}}, nullptr),
                      3,
                      {},
                      10},
        StatementCase{
            "SwitchPlainDefaultIsZero", Switch("VALUE", {{"1", Expr("10")}}, nullptr), 4, {}, 0},
        StatementCase{"SwitchUntakenCasesNotEvaluated",
                      Switch("1", {{"2", Expr("(")}, {"1", Expr("6")}}, Expr("*")),
                      0,
                      {},
                      6},
        StatementCase{"IfNestedInSwitch",
                      Switch("MODE", {{"1", If("VALUE>5", Expr("1"), Expr("2"))}}, Expr("0")),
                      9,
                      {{"MODE", 1}},
                      1},
        StatementCase{"SwitchNestedInIf",
                      If("VALUE", Switch("MODE", {{"4", Expr("VALUE*4")}}, nullptr), Expr("-1")),
                      3,
                      {{"MODE", 4}},
                      12}),
    RowName<StatementCase>);

// Each broken statement puts a malformed expression where it must be evaluated: the expression
// itself, the If condition, the Switch selector, or the branch that TRUE selects; the
// EbcParserError must escape EvaluateStatement.
TEST(EvaluateStatementErrorTest, EvaluatorErrorsReachTheCaller) {
    MakeCurrent(PlainRegisters({"MODE"}));
    const std::vector<StatementPtr> broken{
        Expr("1+"),
        If("(", Expr("1"), Expr("1")),
        Switch("MODE+", {{"1", Expr("1")}}, Expr("1")),
        If("TRUE", Expr("1/"), Expr("1")),
    };
    for (std::size_t index = 0; index < broken.size(); ++index) {
        // The streamed index names the failing statement, since every pass of the loop reports the
        // same source line.
        EXPECT_THROW(EvaluateStatement(broken[index], 0), EbcParserError) << "statement " << index;
    }
}

TEST(IsStatementPresentTest, ExpressionsAndConditionalsArePresent) {
    // Any expression counts as present, even one with empty text, and so does a conditional with
    // no branches or cases and a default-constructed Conditional; the plain statement and null
    // count as absent.
    const std::vector<std::pair<StatementPtr, bool>> rows{
        {Expr("1"), true},
        {Expr(""), true},
        {If("1", nullptr, nullptr), true},
        {Switch("1", {}, nullptr), true},
        {std::make_shared<const Conditional>(), true},
        {MakePlainStatement(), false},
        {nullptr, false},
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(IsStatementPresent(rows[index].first), rows[index].second) << "row " << index;
    }
}

// ---- IsWritable, IsDisplayable, IsDynamic ----

using Query = bool (*)(const QString&);

struct AccessCase {
    const char* name;
    // One of IsWritable, IsDisplayable or IsDynamic, so one table covers all three queries.
    Query query;
    const char* uniqueIdentifier;
    CachedValues cached;
    bool expected;
};

class AccessQueryTest : public testing::TestWithParam<AccessCase> {
protected:
    void SetUp() override {
        // W5 is writable unless its own value is 5, SHOWN is displayable when MODE is 2, DYN uses
        // the fractional If condition of the statement tests, MIXED answers each query
        // differently, and NORULES has no statements.
        MakeCurrent({
            Physical("W5", {.Writable = Expr("VALUE<>5")}),
            Physical("SHOWN", {.Displayable = Expr("MODE=2")}),
            Physical("MODE"),
            Physical("DYN", {.Dynamic = If("VALUE/10", Expr("TRUE"), Expr("FALSE"))}),
            Physical("MIXED", {.Writable = Expr("TRUE"),
                               .Displayable = Expr("FALSE"),
                               .Dynamic = Expr("VALUE=1")}),
            Physical("NORULES"),
        });
    }
};

TEST_P(AccessQueryTest, EvaluatesWithTheCachedValue) {
    const AccessCase& row = GetParam();
    Cache(row.cached);
    // The query gets only an identifier, so VALUE is the register's own cached value:
    // WritableRefusesCachedFive caches W5 as 5 and expects false.
    EXPECT_EQ(row.query(QString::fromUtf8(row.uniqueIdentifier)), row.expected);
}

// With nothing cached, W5's VALUE<>5 still holds, while SHOWN with MODE uncached is not
// displayable. A register without the asked statement, an unknown identifier and the lower-case
// "w5" all give false, so identifiers match with their letter case.
INSTANTIATE_TEST_SUITE_P(
    Access, AccessQueryTest,
    testing::Values(
        AccessCase{"WritableRefusesCachedFive", IsWritable, "W5", {{"W5", 5}}, false},
        AccessCase{"WritableWithoutCachedValue", IsWritable, "W5", {}, true},
        AccessCase{"WritableOtherValue", IsWritable, "W5", {{"W5", 4}}, true},
        AccessCase{"DisplayableFollowsMode", IsDisplayable, "SHOWN", {{"MODE", 2}}, true},
        AccessCase{"DisplayableOtherMode", IsDisplayable, "SHOWN", {{"MODE", 3}}, false},
        AccessCase{"DisplayableUnknownMode", IsDisplayable, "SHOWN", {{"SHOWN", 2}}, false},
        AccessCase{"DynamicFractionTrue", IsDynamic, "DYN", {{"DYN", 3}}, true},
        AccessCase{"DynamicZeroFalse", IsDynamic, "DYN", {{"DYN", 0}}, false},
        AccessCase{"DynamicNegativeFractionFalse", IsDynamic, "DYN", {{"DYN", -5}}, false},
        AccessCase{"MixedWritable", IsWritable, "MIXED", {}, true},
        AccessCase{"MixedDisplayable", IsDisplayable, "MIXED", {}, false},
        AccessCase{"MixedDynamic", IsDynamic, "MIXED", {{"MIXED", 1}}, true},
        AccessCase{"MixedNotDynamic", IsDynamic, "MIXED", {{"MIXED", 0}}, false},
        AccessCase{"AbsentWritable", IsWritable, "NORULES", {}, false},
        AccessCase{"AbsentDisplayable", IsDisplayable, "NORULES", {}, false},
        AccessCase{"AbsentDynamic", IsDynamic, "NORULES", {}, false},
        AccessCase{"UnknownRegister", IsWritable, "NOWHERE", {}, false},
        AccessCase{"IdentifierCaseMatters", IsWritable, "w5", {}, false}),
    RowName<AccessCase>);

// ---- IsInRange ----

struct RangeCase {
    const char* name;
    const char* uniqueIdentifier;
    // The candidate the limits see as VALUE; CandidateNotCachedValue caches 500 for LIM yet
    // expects 50 to pass.
    std::int64_t value;
    CachedValues cached;
    bool expected;
};

class IsInRangeTest : public testing::TestWithParam<RangeCase> {
protected:
    void SetUp() override {
        // The limits are conditions on VALUE, not numbers. SHORTCUT's upper limit "1+" is
        // malformed, which shows whether it gets evaluated; CAP compares against the cached MAXV
        // and BYMODE picks its upper limit by the cached MODE.
        MakeCurrent({
            Physical("LIM", {.LowerLimit = Expr("VALUE>=0"), .UpperLimit = Expr("VALUE<=100")}),
            Physical("NORANGE"),
            Physical("LOWONLY", {.LowerLimit = Expr("VALUE>=10")}),
            Physical("UPONLY", {.UpperLimit = Expr("VALUE<5")}),
            Physical("SHORTCUT", {.LowerLimit = Expr("VALUE>=0"), .UpperLimit = Expr("1+")}),
            Physical("CAP", {.UpperLimit = Expr("VALUE<=MAXV")}),
            Physical("MAXV"),
            Physical("BYMODE",
                     {.UpperLimit = Switch("MODE", {{"1", Expr("VALUE<10")}}, Expr("TRUE"))}),
            Physical("MODE"),
        });
    }
};

TEST_P(IsInRangeTest, LimitsAreConditionsOnTheCandidate) {
    const RangeCase& row = GetParam();
    Cache(row.cached);
    EXPECT_EQ(IsInRange(QString::fromUtf8(row.uniqueIdentifier), row.value), row.expected);
}

constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

// A register with no limits, and an unknown register, accept anything, even kMin64 and NoValue.
// FailedLowerSkipsUpper expects false, not an error: -1 fails VALUE>=0, so "1+" is never
// evaluated. UnknownOtherRegisterIsNoValue expects 51 <= MAXV to hold with MAXV uncached.
INSTANTIATE_TEST_SUITE_P(
    Range, IsInRangeTest,
    testing::Values(RangeCase{"UpperBoundAccepted", "LIM", 100, {}, true},
                    RangeCase{"LowerBoundAccepted", "LIM", 0, {}, true},
                    RangeCase{"AboveRefused", "LIM", 101, {}, false},
                    RangeCase{"BelowRefused", "LIM", -1, {}, false},
                    RangeCase{"CandidateNotCachedValue", "LIM", 50, {{"LIM", 500}}, true},
                    RangeCase{"NoRangeAcceptsLowest", "NORANGE", kMin64, {}, true},
                    RangeCase{"NoRangeAcceptsNoValue", "NORANGE", NoValue, {}, true},
                    RangeCase{"LowerOnlyRefuses", "LOWONLY", 9, {}, false},
                    RangeCase{"LowerOnlyAccepts", "LOWONLY", 1000000, {}, true},
                    RangeCase{"UpperOnlyAccepts", "UPONLY", 4, {}, true},
                    RangeCase{"UpperOnlyRefuses", "UPONLY", 5, {}, false},
                    RangeCase{"FailedLowerSkipsUpper", "SHORTCUT", -1, {}, false},
                    RangeCase{"OtherRegisterAccepts", "CAP", 50, {{"MAXV", 50}}, true},
                    RangeCase{"OtherRegisterRefuses", "CAP", 51, {{"MAXV", 50}}, false},
                    RangeCase{"UnknownOtherRegisterIsNoValue", "CAP", 51, {}, true},
                    RangeCase{"ConditionalLimitCase", "BYMODE", 10, {{"MODE", 1}}, false},
                    RangeCase{"ConditionalLimitDefault", "BYMODE", 10, {{"MODE", 2}}, true},
                    RangeCase{"UnknownRegister", "NOWHERE", -7, {}, true}),
    RowName<RangeCase>);

TEST(IsInRangeErrorTest, UpperLimitErrorReachesTheCaller) {
    MakeCurrent({Physical("SHORTCUT", {.LowerLimit = Expr("VALUE>=0"), .UpperLimit = Expr("1+")})});
    // Here 1 passes VALUE>=0, so the upper limit "1+" is evaluated and its parse error reaches the
    // caller instead of becoming a refusal.
    EXPECT_THROW(IsInRange(QStringLiteral("SHORTCUT"), 1), EbcParserError);
}

// ---- GetRuleTexts ----

struct RuleTextsCase {
    const char* name;
    // The only register of the device each row makes current; its texts are asked for by its
    // unique identifier.
    RegisterPtr subject;
    std::vector<const char*> expected;
};

class GetRuleTextsTest : public testing::TestWithParam<RuleTextsCase> {};

TEST_P(GetRuleTextsTest, CollectsEveryExpressionInOrder) {
    const RuleTextsCase& row = GetParam();
    MakeCurrent({row.subject});
    QStringList expected;
    for (const char* text : row.expected) {
        expected.append(QString::fromUtf8(text));
    }
    EXPECT_EQ(GetRuleTexts(UniqueIdentifierOf(*row.subject)), expected);
}

// EveryRuleInOrder fixes the order: Writable, then Displayable's If condition, then-branch and
// nested Switch selector, cases and default, then both limits, both formulae, the
// DecimalFormatting text, and last each component's expression followed by its identifier.
// Dynamic's "DYN" is not collected and a null case adds nothing, while a DecimalFormatting without
// text adds one empty string and an Enumeration adds none.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetRuleTextsTest,
    testing::Values(
        RuleTextsCase{
            "EveryRuleInOrder",
            Virtual("FULL", {{"C0", "VALUE*1"}, {"C1", "VALUE"}},
                    {.Writable = Expr("W"),
                     .Displayable = If("D_IF", Expr("D_THEN"),
                                       Switch("D_SEL", {{"1", Expr("D_CASE1")}, {"2", nullptr}},
                                              Expr("D_DEFAULT"))),
                     .Dynamic = Expr("DYN"),
                     .LowerLimit = Expr("LO"),
                     .UpperLimit = Expr("UP"),
                     .TransformationFormulae = Expr("TR"),
                     .ReverseFormulae = Expr("RE"),
                     .Representation =
                         std::make_shared<const DecimalFormatting>(QStringLiteral("EXP"))}),
            {"W", "D_IF", "D_THEN", "D_SEL", "D_CASE1", "D_DEFAULT", "LO", "UP", "TR", "RE", "EXP",
             "VALUE*1", "C0", "VALUE", "C1"}},
        RuleTextsCase{"AbsentStatementsGiveNothing", Physical("BARE"), {}},
        RuleTextsCase{
            "EmptyExponentKept",
            Physical("DEC", {.Representation = std::make_shared<const DecimalFormatting>()}),
            {""}},
        RuleTextsCase{"EnumerationHasNoExponent",
                      Physical("ENUM", {.Writable = Expr("TRUE"),
                                        .Representation = std::make_shared<const Enumeration>()}),
                      {"TRUE"}},
        RuleTextsCase{"VirtualWithoutRules", Virtual("V", {{"LO", "VALUE"}}), {"VALUE", "LO"}}),
    RowName<RuleTextsCase>);

TEST(GetRuleTextsUnknownTest, UnknownRegisterHasNoTexts) {
    MakeCurrent({Physical("KNOWN", {.Writable = Expr("TRUE")})});
    // Lookup keeps letter case, so "known" finds nothing although KNOWN has a rule.
    EXPECT_TRUE(GetRuleTexts(QStringLiteral("NOWHERE")).isEmpty());
    EXPECT_TRUE(GetRuleTexts(QStringLiteral("known")).isEmpty());
}

// ---- GetRegisterDependencies ----

struct DependencyCase {
    const char* name;
    RegisterPtr subject;
    std::vector<const char*> others; // the rest of the register list, in order
    std::vector<const char*> expected;
};

class GetRegisterDependenciesTest : public testing::TestWithParam<DependencyCase> {};

TEST_P(GetRegisterDependenciesTest, FindsIdentifiersInTheRuleTexts) {
    const DependencyCase& row = GetParam();
    std::vector<RegisterPtr> registers{row.subject};
    for (const RegisterPtr& other : PlainRegisters(row.others)) {
        registers.push_back(other);
    }
    MakeCurrent(std::move(registers));
    EXPECT_EQ(GetRegisterDependencies(UniqueIdentifierOf(*row.subject)),
              Identifications(row.expected));
}

// Identifiers are found by substring search of the rule texts, text order first, then register
// list order within one text. For ComponentsAndTheirExpressions V's texts are VALUE, LO, VALUE*K,
// HI, giving LO, K, HI. A is found inside VALUE and P1 inside P10=1; the search is case-sensitive,
// yet an identifier equal to one already found apart from case is dropped. The subject itself,
// Dynamic statements and the empty identifier are not counted.
INSTANTIATE_TEST_SUITE_P(
    Dependencies, GetRegisterDependenciesTest,
    testing::Values(
        DependencyCase{"TextOrderBeforeListOrder",
                       Physical("W", {.Writable = Expr("B=1"), .ReverseFormulae = Expr("C*2")}),
                       {"C", "B"},
                       {"B", "C"}},
        DependencyCase{"ListOrderWithinOneText",
                       Physical("W", {.Writable = Expr("B+C")}),
                       {"C", "B"},
                       {"C", "B"}},
        DependencyCase{"NotItself", Physical("W", {.Writable = Expr("W>0&B")}), {"B"}, {"B"}},
        DependencyCase{
            "ValueNamesRegisterA", Physical("W", {.Writable = Expr("VALUE<>5")}), {"A"}, {"A"}},
        DependencyCase{"ShorterIdentifierInsideLonger",
                       Physical("W", {.Writable = Expr("P10=1")}),
                       {"P1", "P10"},
                       {"P1", "P10"}},
        DependencyCase{
            "OccurrenceIsCaseSensitive", Physical("W", {.Writable = Expr("MODE=1")}), {"mode"}, {}},
        DependencyCase{"RepeatRecognisedWithoutCase",
                       Physical("W", {.Writable = Expr("MODE=1"), .ReverseFormulae = Expr("mode")}),
                       {"MODE", "mode"},
                       {"MODE"}},
        DependencyCase{"OnceAcrossTexts",
                       Physical("W", {.Writable = Expr("B=1"), .ReverseFormulae = Expr("B*2")}),
                       {"B"},
                       {"B"}},
        DependencyCase{"ComponentsAndTheirExpressions",
                       Virtual("V", {{"LO", "VALUE"}, {"HI", "VALUE*K"}}),
                       {"HI", "K", "LO"},
                       {"LO", "K", "HI"}},
        DependencyCase{"BranchesAndExponent",
                       Physical("W", {.Writable = If("MODE=1", Expr("B"), Expr("C")),
                                      .Representation = std::make_shared<const DecimalFormatting>(
                                          QStringLiteral("DP"))}),
                       {"C", "B", "DP", "MODE"},
                       {"MODE", "B", "C", "DP"}},
        DependencyCase{"DynamicIsNoDependency", Physical("W", {.Dynamic = Expr("B")}), {"B"}, {}},
        DependencyCase{
            "EmptyIdentifierNeverOccurs", Physical("W", {.Writable = Expr("1")}), {""}, {}}),
    RowName<DependencyCase>);

// ---- GetRelatedRegisters ----

struct RelatedCase {
    const char* name;
    std::vector<const char*> listed;
    // When true, identifiers in the listed argument are removed from the result, compared without
    // letter case: ExclusionWithoutCase drops b because B is listed.
    bool excludeListed;
    std::vector<const char*> expected;
};

class GetRelatedRegistersTest : public testing::TestWithParam<RelatedCase> {
protected:
    void SetUp() override {
        // S1 names B and C, S2 names C, D and S1, S3 names only S1, and S4 names b, which differs
        // from B only by case.
        std::vector<RegisterPtr> registers{
            Physical("S1", {.Writable = Expr("B=1+C")}),
            Physical("S2", {.Writable = Expr("C+D+S1")}),
            Physical("S3", {.Writable = Expr("S1")}),
            Physical("S4", {.Writable = Expr("b>0")}),
        };
        for (const RegisterPtr& plain : PlainRegisters({"B", "C", "D", "b"})) {
            registers.push_back(plain);
        }
        MakeCurrent(std::move(registers));
    }
};

TEST_P(GetRelatedRegistersTest, JoinsTheDependenciesOfTheList) {
    const RelatedCase& row = GetParam();
    EXPECT_EQ(GetRelatedRegisters(Identifications(row.listed), row.excludeListed),
              Identifications(row.expected));
}

// Results join each listed register's dependencies in first-appearance order. For ListedKept, S1
// gives B, C and S2's C+D+S1 gives S1, C, D in register list order, so the join is B, C, S1, D;
// excluding the listed S1 leaves B, C, D. S3 gives only S1, not S1's own B and C.
INSTANTIATE_TEST_SUITE_P(
    Related, GetRelatedRegistersTest,
    testing::Values(RelatedCase{"ListedKept", {"S1", "S2"}, false, {"B", "C", "S1", "D"}},
                    RelatedCase{"ListedExcluded", {"S1", "S2"}, true, {"B", "C", "D"}},
                    RelatedCase{
                        "OrderOfFirstAppearance", {"S2", "S1"}, false, {"S1", "C", "D", "B"}},
                    RelatedCase{"OneLevelOnly", {"S3"}, false, {"S1"}},
                    RelatedCase{"RepeatWithoutCase", {"S1", "S4"}, false, {"B", "C"}},
                    RelatedCase{"ExclusionWithoutCase", {"S4", "B"}, true, {}},
                    RelatedCase{"NoExclusion", {"S4", "B"}, false, {"b"}},
                    RelatedCase{"EmptyList", {}, true, {}},
                    RelatedCase{"UnknownRegister", {"NOWHERE"}, false, {}}),
    RowName<RelatedCase>);

// ---- GetDisplayDependencies ----

TEST(GetDisplayDependenciesTest, ListedItemsNamedBySomeDisplayableStatement) {
    // Only Displayable statements are searched: W_ONLY appears just in Y's Writable rule and is
    // not reported.
    MakeCurrent({
        Physical("MODE", {.Displayable = Expr("TRUE")}),
        Physical("X", {.Displayable = If("MODE=2", Expr("UNITS>0"), Expr("FALSE"))}),
        Physical("Y", {.Writable = Expr("W_ONLY")}),
        Physical("W_ONLY"),
        Physical("UNITS"),
        Physical("Z", {.Displayable = Expr("AB")}),
        Physical("ZZ", {.Displayable = Expr("CD")}),
    });
    const RegisterIdentificationList listed =
        Identifications({"Q", "UNITS", "MODE", "mode", "W_ONLY", "BC", "UNIT", ""});
    // Results keep the listed order and count a listed item only as a substring of a single text:
    // UNIT occurs inside UNITS, but BC is not found across the separate texts AB and CD, and
    // "mode" and the empty identifier are not found.
    EXPECT_EQ(GetDisplayDependencies(listed), Identifications({"UNITS", "MODE", "UNIT"}));
}

} // namespace
