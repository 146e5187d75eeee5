/*
 * Tests GetPermittedRange, which reduces a register's lower and upper limit statements to a
 * PermittedRange, and the texts built on it, GetPermittedValuesText and OutOfRangeMessage. The
 * parameterized suite builds register R with the row's limits next to MODE and OTHER, stores the
 * row's values and compares kind and bounds. SampleRanges loads the translated strings, makes a
 * sample description current with its simulator start values cached, and switches language and
 * default locale together. This lets each text be checked in English and Portuguese; TearDown puts
 * the locale back to C.
 */
#include "logic/PermittedRange.h"

#include "LogicTestDevice.h"
#include "RuleTestDevice.h"
#include "descriptions/CDeviceDescriptionController.h"
#include "logic/RangeText.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/IniFile.h"
#include "services/TextNumbers.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// What the permitted values of a register are, said in its own units: the limits are reduced to
// bounds only where they are comparisons of VALUE, and are said to be unknown or not a range
// otherwise, never guessed.

namespace CRegistersLogicController {
// Lets gtest print a PermittedRange in failure messages. It lives in the type's namespace so that
// argument-dependent lookup finds it, and a missing bound prints as -.
static void PrintTo(const PermittedRange& range, std::ostream* out) {
    *out << "kind " << static_cast<int>(range.Status) << " ["
         << (range.Lower ? std::to_string(*range.Lower) : std::string("-")) << ", "
         << (range.Upper ? std::to_string(*range.Upper) : std::string("-")) << "]";
}
} // namespace CRegistersLogicController

namespace {

using namespace CRegistersLogicController;
using Kind = PermittedRange::Kind;
using CTranslationController::GetText;

// Short name for an absent bound in the expected values.
constexpr std::optional<std::int64_t> None = std::nullopt;

// Expected range of kind Bounded; either bound may be None for an open side.
PermittedRange Bounded(std::optional<std::int64_t> lower, std::optional<std::int64_t> upper) {
    return {Kind::Bounded, lower, upper};
}

// Expected range of a kind that carries no bounds.
PermittedRange Only(Kind kind) {
    return {kind, std::nullopt, std::nullopt};
}

// One parameter: a name that also becomes the test's name, the two limit statements (nullptr for
// none), the cached values and the expected range.
struct RangeCase {
    const char* Name;
    StatementPtr Lower;
    StatementPtr Upper;
    // Values of the other registers; MODE and OTHER are unknown unless given.
    std::vector<std::pair<const char*, std::int64_t>> Values;
    PermittedRange Expected;
};

// gtest prints the parameter with this, showing just its name.
void PrintTo(const RangeCase& row, std::ostream* out) {
    *out << row.Name;
}

class PermittedRangeTest : public testing::TestWithParam<RangeCase> {};

// Each run makes a fresh device, which empties the value cache before the row's values are stored.
TEST_P(PermittedRangeTest, ReducesTheLimitsToBoundsOrSaysWhyNot) {
    const RangeCase& row = GetParam();
    MakeCurrent({Physical("R", {.LowerLimit = row.Lower, .UpperLimit = row.Upper}),
                 Physical("MODE", {}, 2), Physical("OTHER", {}, 3)});
    for (const auto& [identifier, value] : row.Values) {
        StoreRegisterValue(QString::fromLatin1(identifier), value);
    }
    EXPECT_EQ(GetPermittedRange(QStringLiteral("R")), row.Expected);
}

// Bounds are whole raw values: VALUE>-5 and VALUE<10 give -4 and 9, VALUE>=2.5 and VALUE<=7.5 give
// 3 and 7, and 0<=VALUE counts as VALUE>=0. Other registers take their cached values: with MODE 2,
// -10*10^MODE is -1000, and with OTHER 50, VALUE<OTHER gives 49; an unknown one gives
// ValuesUnknown. If and Switch follow the branch chosen by the cached values. Conditions on VALUE,
// alternatives, <>, VALUE inside arithmetic, parse errors and a bound like -1E30 give NotABound. A
// false limit, crossed bounds or an empty branch give Nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, PermittedRangeTest,
    testing::Values(
        RangeCase{"Inclusive", Expr("VALUE>=0"), Expr("VALUE<=100"), {}, Bounded(0, 100)},
        RangeCase{"Strict", Expr("VALUE>-5"), Expr("VALUE<10"), {}, Bounded(-4, 9)},
        RangeCase{"ValueOnTheRight", Expr("0<=VALUE"), Expr("(100 > value)"), {}, Bounded(0, 99)},
        RangeCase{"FractionalBounds", Expr("VALUE>=2.5"), Expr("VALUE<=7.5"), {}, Bounded(3, 7)},
        RangeCase{"Equality", Expr("VALUE=0"), nullptr, {}, Bounded(0, 0)},
        RangeCase{
            "BothInOneStatement", Expr("VALUE>=1 & (VALUE<=9)"), Expr("true"), {}, Bounded(1, 9)},
        RangeCase{"NoLimits", nullptr, nullptr, {}, Bounded(None, None)},
        RangeCase{"TrueLimits", Expr("true"), Expr("TRUE"), {}, Bounded(None, None)},
        RangeCase{"OneSided", Expr("VALUE>=-1999"), nullptr, {}, Bounded(-1999, None)},
        RangeCase{"OtherRegister",
                  Expr("VALUE>=-10*10^MODE"),
                  Expr("VALUE<OTHER"),
                  {{"MODE", 2}, {"OTHER", 50}},
                  Bounded(-1000, 49)},
        RangeCase{"OtherRegisterUnknown",
                  Expr("VALUE>=0"),
                  Expr("VALUE<OTHER"),
                  {},
                  Only(Kind::ValuesUnknown)},
        RangeCase{"IfTakesTheBranchOfTheValues",
                  If("MODE=3", Expr("VALUE<=999"), Expr("VALUE<=9999")),
                  nullptr,
                  {{"MODE", 3}},
                  Bounded(None, 999)},
        RangeCase{
            "SwitchTakesTheCaseOfTheValues",
            nullptr,
            Switch("MODE", {{"5", Expr("VALUE=0")}, {"6", Expr("VALUE<=1")}}, Expr("VALUE<=3")),
            {{"MODE", 5}},
            Bounded(0, 0)},
        RangeCase{"SwitchDefault",
                  nullptr,
                  Switch("MODE", {{"5", Expr("VALUE=0")}}, Expr("VALUE<=3")),
                  {{"MODE", 7}},
                  Bounded(None, 3)},
        RangeCase{"SelectorUnknown",
                  Switch("MODE", {{"5", Expr("VALUE>=0")}}, Expr("VALUE>=1")),
                  nullptr,
                  {},
                  Only(Kind::ValuesUnknown)},
        RangeCase{"ConditionOnTheValue",
                  If("VALUE>5", Expr("VALUE<=10"), Expr("VALUE>=0")),
                  nullptr,
                  {},
                  Only(Kind::NotABound)},
        RangeCase{"Alternatives", Expr("VALUE<0 | VALUE>10"), nullptr, {}, Only(Kind::NotABound)},
        RangeCase{"NotEqual", Expr("VALUE<>5"), nullptr, {}, Only(Kind::NotABound)},
        RangeCase{"ValueInsideArithmetic", Expr("VALUE*2<=10"), nullptr, {}, Only(Kind::NotABound)},
        RangeCase{"ValueOnBothSides", Expr("VALUE>=VALUE-1"), nullptr, {}, Only(Kind::NotABound)},
        RangeCase{"TwoComparisons", Expr("VALUE>=0=1"), nullptr, {}, Only(Kind::NotABound)},
        RangeCase{"ParseError", Expr("VALUE>=(1"), nullptr, {}, Only(Kind::NotABound)},
        RangeCase{"ConstantlyFalse", Expr("0"), nullptr, {}, Only(Kind::Nothing)},
        RangeCase{"CrossedBounds", Expr("VALUE>=10"), Expr("VALUE<=5"), {}, Only(Kind::Nothing)},
        RangeCase{"BranchThatStatesNothing",
                  If("MODE=1", Expr("VALUE>=0"), nullptr),
                  nullptr,
                  {{"MODE", 2}},
                  Only(Kind::Nothing)},
        RangeCase{
            "BoundOutsideTheRawValues", Expr("VALUE>=-1E30"), nullptr, {}, Only(Kind::NotABound)}),
    [](const testing::TestParamInfo<RangeCase>& row) { return std::string(row.param.Name); });

// ---- The sample descriptions, with the simulator's start values ----

struct Language {
    // The number passed to CConfigurationController::SetLanguage.
    std::int32_t Number;
    // The default locale set with that language, which decides the decimal separator in the
    // expected texts.
    QLocale Locale;
};

const Language kEnglish{1, QLocale(QLocale::English, QLocale::UnitedStates)};
const Language kPortuguese{0, QLocale(QLocale::Portuguese, QLocale::Brazil)};

// Shared setup for tests on the sample descriptions kept in the source tree.
class SampleRanges : public testing::Test {
protected:
    void SetUp() override {
        // Loads the translated texts that GetText returns and the range texts are built from.
        CTranslationController::LoadLanguagesFrom(
            QStringLiteral(PANDREL_SOURCE_DIR "/data/strings"));
    }
    // Use changes the process-wide default locale, so each test resets it to C for the tests after
    // it.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Language and locale are switched together because one expected string holds both translated
    // words and regional separators.
    static void Use(const Language& language) {
        CConfigurationController::SetLanguage(language.Number);
        QLocale::setDefault(language.Locale);
    }

    // The description current, with the simulator's start values in the cache.
    static void UseSample(const QString& name) {
        // The device is made current before the values are stored. MakeCurrent, which does only
        // this call, empties the value cache, so values stored earlier would be lost.
        CConfigurationController::SetCurrentDevice(
            CDeviceDescriptionController::ReadDeviceDescription(
                QStringLiteral("descriptors/%1.zdd").arg(name)));
        const std::optional<IniFile> values =
            IniFile::Read(QStringLiteral(PANDREL_SOURCE_DIR "/data/simulator/%1.ini").arg(name));
        ASSERT_TRUE(values);
        for (const QString& key : values->Keys(QStringLiteral("REGISTERS"))) {
            bool ok = false;
            // Base 0 accepts C notation, so a value with a 0x prefix is read as hexadecimal.
            const std::int64_t value =
                values->ReadString(QStringLiteral("REGISTERS"), key).toLongLong(&ok, 0);
            // An ASSERT in this helper returns only from UseSample; the calling test goes on with
            // whatever values were stored so far.
            ASSERT_TRUE(ok) << key.toStdString();
            StoreRegisterValue(key, value);
        }
    }
};

// Expected permitted-values text of one register in each language.
struct SampleRow {
    const char* Register;
    const char* English;
    const char* Portuguese;
};

// Both passes read the same cached values and only language and locale change. The Portuguese
// column therefore differs in separator and words, while HR_DPPO expects the same text in both.
TEST_F(SampleRanges, TheIndicatorsLimitsInItsUnitsUnderBothSeparators) {
    UseSample(QStringLiteral("nx48-indicator"));
    // A type K thermocouple in °C with one decimal.
    const std::vector<SampleRow> rows{
        {"HR_SPA1", "-150.0 to 1370.0", "-150,0 a 1370,0"},
        {"HR_OFFS", "-99.9 to 99.9", "-99,9 a 99,9"},
        {"HR_FILT", "0.0 to 20.0 s", "0,0 a 20,0 s"},
        {"HR_SCLO", "-199.9 to 99.9", "-199,9 a 99,9"},
        {"HR_TRSP", "0 to 200 ms", "0 a 200 ms"},
        {"HR_ADDR", "1 to 247", "1 a 247"},
        {"HR_DPPO", "0, 0.0", "0, 0.0"},
        {"HR_INTY", "any of the options", "qualquer uma das opções"},
    };
    // The bool picks the English or Portuguese column of each row.
    for (const auto& [language, english] : {std::pair{kEnglish, true}, {kPortuguese, false}}) {
        Use(language);
        for (const SampleRow& row : rows) {
            EXPECT_EQ(GetPermittedValuesText(QString::fromLatin1(row.Register)).toStdString(),
                      english ? row.English : row.Portuguese)
                << row.Register << " " << language.Locale.name().toStdString();
        }
    }
}

// Bounds follow the cache at once: with HR_UNIT 1 and HR_DPPO 0 the setpoint reads -238 to 2498
// without decimals. Once HR_INTY has no value, the setpoint's range is reported as unknown.
TEST_F(SampleRanges, TheBoundsFollowTheValuesTheyDependOn) {
    UseSample(QStringLiteral("nx48-indicator"));
    Use(kEnglish);
    const QString setpoint = QStringLiteral("HR_SPA1");
    StoreRegisterValue(QStringLiteral("HR_UNIT"), 1); // °F
    StoreRegisterValue(QStringLiteral("HR_DPPO"), 0);
    EXPECT_EQ(GetPermittedValuesText(setpoint), QStringLiteral("-238 to 2498"));
    StoreRegisterValue(QStringLiteral("HR_INTY"), 5); // type R: no decimals at all
    EXPECT_EQ(GetPermittedValuesText(QStringLiteral("HR_DPPO")), QStringLiteral("0"));
    StoreRegisterValue(QStringLiteral("HR_INTY"), NoValue);
    EXPECT_EQ(GetPermittedValuesText(setpoint), GetText(TextNumber::RangeValuesUnknown));
}

// Every limit of every sample reduces to values the user can read, and a bound typed back as it
// is shown is the bound itself.
TEST_F(SampleRanges, EveryLimitOfTheSamplesIsStatedAndItsBoundsReadBack) {
    // Every simulator file is used as a sample, in name order; chopped(4) drops the .ini extension
    // to give the description name.
    for (const QString& name : QDir(QStringLiteral(PANDREL_SOURCE_DIR "/data/simulator"))
                                   .entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        for (const Language& language : {kEnglish, kPortuguese}) {
            // Reloading for each language resets the cache to the start values before every pass.
            UseSample(name.chopped(4));
            Use(language);
            const RegisterListPtr registers =
                CConfigurationController::GetCurrentDevice().Registers.RegisterList;
            ASSERT_TRUE(registers);
            for (const RegisterPtr& reg : *registers) {
                const QString uid = reg->GetInformation()->UniqueIdentifier;
                const std::string where = name.toStdString() + " " + uid.toStdString() + " " +
                                          language.Locale.name().toStdString();
                // Only registers that IsWritable accepts need a permitted-values text.
                if (!IsWritable(uid)) {
                    continue;
                }
                const QString text = GetPermittedValuesText(uid);
                // Every writable limit must reduce to bounds with known values, so neither of
                // these two texts may appear.
                EXPECT_NE(text, GetText(TextNumber::RangeNotABound)) << where;
                EXPECT_NE(text, GetText(TextNumber::RangeValuesUnknown)) << where;
                const PermittedRange range = GetPermittedRange(uid);
                for (const std::optional<std::int64_t>& bound : {range.Lower, range.Upper}) {
                    if (bound) {
                        // A bound shown with GetDisplayText and read back with GetRawValue must
                        // give the same raw value, under either separator.
                        EXPECT_EQ(GetRawValue(uid, GetDisplayText(uid, *bound)), *bound) << where;
                    }
                }
            }
        }
    }
}

// ---- The message for a value out of range ----

TEST_F(SampleRanges, TheOutOfRangeMessageNamesTheRegisterTheValueAsTypedAndTheRange) {
    // The typed text is quoted after trimming but is otherwise unchanged, so " 5000 " appears as
    // 5000 and 25,0s keeps its comma in English.
    UseSample(QStringLiteral("nx48-indicator"));
    // In refers to one of the two Language constants, which outlive the rows.
    struct MessageRow {
        const Language& In;
        const char* Register;
        const char* Typed;
        const char* Expected;
    };
    const std::vector<MessageRow> rows{
        {kEnglish, "HR_SPA1", "5000",
         "The value 5000 for Alarm 1 setpoint (SPA1) is outside the permitted values: -150.0 to "
         "1370.0."},
        {kPortuguese, "HR_SPA1", " 5000 ",
         "O valor 5000 para Setpoint do alarme 1 (SPA1) está fora dos valores permitidos: -150,0 "
         "a 1370,0."},
        {kEnglish, "HR_FILT", "25,0s",
         "The value 25,0s for Digital filter (FILT) is outside the permitted values: 0.0 to 20.0 "
         "s."},
        // A typed text that looks like a placeholder stays as typed.
        {kEnglish, "HR_ADDR", "[RANGE]",
         "The value [RANGE] for Modbus address (ADDR) is outside the permitted values: 1 to 247."},
    };
    for (const MessageRow& row : rows) {
        Use(row.In);
        EXPECT_EQ(
            OutOfRangeMessage(QString::fromLatin1(row.Register), QString::fromUtf8(row.Typed)),
            QString::fromUtf8(row.Expected));
    }

    // With HR_INTY unknown the range cannot be stated, and the message falls back to naming the
    // parameter's rule.
    Use(kEnglish);
    StoreRegisterValue(QStringLiteral("HR_INTY"), NoValue);
    EXPECT_EQ(OutOfRangeMessage(QStringLiteral("HR_SPA1"), QStringLiteral("5000")),
              QStringLiteral("The value 5000 for Alarm 1 setpoint (SPA1) is not permitted by the "
                             "parameter's rule."));
}

} // namespace
