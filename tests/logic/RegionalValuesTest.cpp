/*
 * Tests that GetDisplayValue and GetRawValue agree under regional settings. The first test builds
 * one register per formatting case and stores each raw value. Under every Qt locale, it checks the
 * shown text's affixes and characters and that the text reads back unchanged. The other two tests
 * feed typed texts to GetRawValue under chosen locales through ReadOrRefused, which turns a
 * ConversionError into an empty optional. DefaultLocale scopes each locale so the display, the
 * reading and the QLocale built in Fault all use the same one.
 */
#include "LogicTestDevice.h"
#include "logic/RegisterValueCache.h"
#include "logic/TypeConversions.h"
#include "logic/ValueRepresentation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// A value a technician reads off the screen and types back must land on the same raw value under
// whatever regional settings the machine has, and only the decimal separator may differ.

namespace {

using namespace CRegistersLogicController;

// Formatting whose representation is a DecimalFormatting with the given exponent text. With "2", a
// raw -1234 reads from -12,34 under Swedish.
VisualFormatting Decimal(const QString& exponent, const QString& prefix = {},
                         const QString& suffix = {}) {
    return MakeFormatting(QStringLiteral("int"),
                          std::make_shared<const DecimalFormatting>(exponent), prefix, suffix);
}

// One group of raw values that share a formatting, and what their shown text may contain.
struct RoundTripCase {
    const char* Name;
    VisualFormatting Formatting;
    std::vector<std::int64_t> Raws;
    // The characters the text may hold besides the regional separator; nullptr where the text is
    // a word rather than a number.
    const char* Characters;
    bool Separated; // whether every text holds the regional separator
};

std::vector<RoundTripCase> RoundTripCases() {
    const char* const digits = "0123456789-";
    // The 10^16 floating values may be shown in exponent form, so that row also allows +, e and E.
    return {
        {"two decimals",
         Decimal(QStringLiteral("2")),
         {-123456789, -1234, -5, 0, 1234},
         digits,
         true},
        {"one decimal", Decimal(QStringLiteral("1")), {-7}, digits, true},
        {"no decimals", Decimal(QStringLiteral("0")), {-1234}, digits, false},
        {"decimals with affixes",
         Decimal(QStringLiteral("2"), QStringLiteral("T="), QString::fromUtf8(" \u00b0C")),
         {-2150},
         digits,
         true},
        {"plain", MakeFormatting(QStringLiteral("int")), {-42, 0, 42}, digits, false},
        {"floating", MakeFormatting(QStringLiteral("float")), {-1234, 1234}, digits, false},
        {"floating with exponent",
         MakeFormatting(QStringLiteral("float")),
         {-10'000'000'000'000'000, 10'000'000'000'000'000},
         "0123456789-+eE",
         false},
        {"enumeration",
         MakeFormatting(QStringLiteral("int"),
                        MakeEnumeration({{QStringLiteral("-1"), QStringLiteral("Minus")},
                                         {QStringLiteral("1"), QStringLiteral("Plus")}})),
         {-1, 1},
         nullptr,
         false},
    };
}

// Register identifier for a row index: HR_0 belongs to rows[0] and so on, matching the register
// list built in the test.
QString IdentifierOf(std::size_t index) {
    return QStringLiteral("HR_%1").arg(index);
}

// What is wrong with the text shown for `raw` under the current default locale; empty when it
// is right.
std::string Fault(const RoundTripCase& row, const QString& identifier, std::int64_t raw) {
    // Default-constructed, this is the locale the caller's DefaultLocale set.
    const QLocale locale;
    const QString shown = GetDisplayValue(identifier);
    const std::string where = locale.name().toStdString() + " " + row.Name + " " +
                              std::to_string(raw) + " \"" + shown.toStdString() + "\": ";
    const AffixAppend& affixes = row.Formatting.AffixAppend;
    // Affixes must survive untouched around the number in any locale.
    if (!shown.startsWith(affixes.Prefix) || !shown.endsWith(affixes.Suffix)) {
        return where + "affixes lost";
    }
    if (row.Characters) {
        // Only the part between prefix and suffix is checked for characters.
        QString inner = shown.mid(affixes.Prefix.size(),
                                  shown.size() - affixes.Prefix.size() - affixes.Suffix.size());
        if (row.Separated && !inner.contains(locale.decimalPoint())) {
            return where + "no regional separator";
        }
        // All regional separators are removed, so only digits, minus and any allowed exponent
        // characters may remain. A locale's own digits or minus sign count as foreign.
        inner.remove(locale.decimalPoint());
        for (const QChar c : inner) {
            if (!QLatin1String(row.Characters).contains(c)) {
                return where + "foreign character";
            }
        }
    }
    try {
        // The whole shown text, affixes included, must read back as the stored raw value.
        const std::int64_t read = GetRawValue(identifier, shown);
        return read == raw ? std::string() : where + "reads back as " + std::to_string(read);
    } catch (const ConversionError& error) {
        return where + "refused: " + error.what();
    }
}

TEST(RegionalValuesTest, ShownValuesReadBackUnderEveryLocale) {
    const std::vector<RoundTripCase> rows = RoundTripCases();
    std::vector<RegisterPtr> registers;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        registers.push_back(MakePhysical(IdentifierOf(index), 0, rows[index].Formatting));
    }
    MakeCurrent(std::move(registers));

    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // The size check keeps the test from passing when few locales are listed.
    ASSERT_GT(locales.size(), 100);
    std::vector<std::string> faults;
    for (const QLocale& locale : locales) {
        // DefaultLocale restores the C locale when each iteration ends.
        const DefaultLocale regional(locale);
        for (std::size_t index = 0; index < rows.size(); ++index) {
            for (const std::int64_t raw : rows[index].Raws) {
                // Storing first lets GetDisplayValue in Fault show this raw value.
                StoreRegisterValue(IdentifierOf(index), raw);
                if (std::string fault = Fault(rows[index], IdentifierOf(index), raw);
                    !fault.empty()) {
                    faults.push_back(std::move(fault));
                }
            }
        }
    }
    std::string firstFaults;
    // Faults are collected across all locales and only the first ten are printed, so one
    // formatting broken everywhere does not flood the output.
    for (std::size_t index = 0; index < faults.size() && index < 10; ++index) {
        firstFaults += faults[index] + "\n";
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n" << firstFaults;
}

// A text as a user types it under a locale; empty `Read`: refused.
struct TypedRow {
    QLocale Locale;
    const char* Formatting; // "decimal" (two decimals), "float" or "int"
    const char* Typed;      // UTF-8
    std::optional<std::int64_t> Read;
};

// A ConversionError means refused and becomes nullopt, so one expected column holds both outcomes.
std::optional<std::int64_t> ReadOrRefused(const QString& identifier, const QString& text) {
    try {
        return GetRawValue(identifier, text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

TEST(RegionalValuesTest, TypedMinusSignsAndSeparators) {
    const QString decimal = QStringLiteral("HR_D");
    const QString floating = QStringLiteral("HR_F");
    const QString plain = QStringLiteral("HR_I");
    MakeCurrent({MakePhysical(decimal, 0, Decimal(QStringLiteral("2"))),
                 MakePhysical(floating, 1, MakeFormatting(QStringLiteral("float"))),
                 MakePhysical(plain, 2, MakeFormatting(QStringLiteral("int")))});
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    const std::vector<TypedRow> rows = {
        {swedish, "decimal", "\u221212,34", -1234},
        {swedish, "decimal", "-12,34", -1234},
        {swedish, "decimal", "12.34", 1234},
        {swedish, "decimal", "1.234", std::nullopt},
        {QLocale(QLocale::NorwegianBokmal, QLocale::Norway), "decimal", "\u22120,05", -5},
        {QLocale(QLocale::Finnish, QLocale::Finland), "float", "\u22127,9", -7},
        {persian, "decimal", "\u221212\u066b34", -1234},
        {persian, "decimal", "-0\u066b05", -5},
        {persian, "decimal", "0,05", 5},
        {persian, "decimal", "0,05\u066b1", std::nullopt},
        {QLocale(QLocale::Arabic, QLocale::Egypt), "decimal", "-12\u066b34", -1234},
        {QLocale::c(), "decimal", "\u221212.34", -1234},
        {QLocale::c(), "int", "\u221242", -42},
        {QLocale::c(), "int", "\u2212-42", std::nullopt},
    };
    for (const TypedRow& row : rows) {
        const DefaultLocale regional(row.Locale);
        const std::string formatting = row.Formatting;
        // The row's formatting word selects one of the three registers.
        const QString identifier = formatting == "decimal" ? decimal
                                   : formatting == "float" ? floating
                                                           : plain;
        const QString typed = QString::fromUtf8(row.Typed);
        const std::string where = row.Locale.name().toStdString() + " " + row.Typed;
        EXPECT_EQ(ReadOrRefused(identifier, typed), row.Read) << where;
    }
}

// A value typed as people type it: with or without the register's prefix and suffix, with blanks
// around them, and with "." or "," as the decimal separator where no group separator could be
// meant. What it stands for is what the shown text stands for.
struct AffixedRow {
    const char* Register; // "filter" (one decimal, " s"), "milli" (three decimals), "hex" ("0x"),
                          // "tagged" ("P=" and " s")
    const char* Typed;
    std::optional<std::int64_t> English;
    std::optional<std::int64_t> Portuguese;
};

// Each register tests one habit. filter drops or varies its " s" suffix, and milli checks which
// mark is the decimal one. hex makes the 0x prefix optional in either letter case, and tagged
// accepts its prefix and suffix or neither.
TEST(RegionalValuesTest, TypedWithOrWithoutAffixesAndWithEitherSeparator) {
    MakeCurrent({
        MakePhysical(QStringLiteral("filter"), 0,
                     Decimal(QStringLiteral("1"), {}, QStringLiteral(" s"))),
        MakePhysical(QStringLiteral("milli"), 1, Decimal(QStringLiteral("3"))),
        MakePhysical(QStringLiteral("hex"), 2,
                     MakeFormatting(QStringLiteral("hexa"), nullptr, QStringLiteral("0x"))),
        MakePhysical(QStringLiteral("tagged"), 3,
                     MakeFormatting(QStringLiteral("int"), nullptr, QStringLiteral("P="),
                                    QStringLiteral(" s"))),
    });
    // filter has one decimal, so 2.0 s is 20, and 2 S matches the suffix regardless of case. milli
    // 1.234 is 1234 in English but refused in Portuguese, while 0,125 and 0.125 read as 125 in
    // both, and 12.5 is 12500. A wrong suffix or prefix such as ms or Q=, or two marks in one
    // number, is refused.
    const std::vector<AffixedRow> rows{
        {"filter", "2.0 s", 20, 20},
        {"filter", "2,0 s", 20, 20},
        {"filter", "2.0", 20, 20},
        {"filter", " 2.0s", 20, 20},
        {"filter", "2 S", 20, 20},
        {"filter", "2.0 s and more", 20, 20},
        {"filter", "2.0 ms", std::nullopt, std::nullopt},
        {"filter", "s", std::nullopt, std::nullopt},
        {"filter", "1.5,0", std::nullopt, std::nullopt},
        {"filter", "1,2,3", std::nullopt, std::nullopt},
        // Three digits after the mark may be thousands wherever the mark is not the decimal one.
        {"milli", "1.234", 1234, std::nullopt},
        {"milli", "1,234", std::nullopt, 1234},
        {"milli", "0,125", 125, 125},
        {"milli", "0.125", 125, 125},
        {"milli", "1234.567", 1234567, 1234567},
        {"milli", "12.5", 12500, 12500},
        {"milli", "-1,234", std::nullopt, -1234},
        {"hex", "0x00FF", 255, 255},
        {"hex", "0X00ff", 255, 255},
        {"hex", "00FF", 255, 255},
        {"tagged", "P=7 s", 7, 7},
        {"tagged", "P= 7s", 7, 7},
        {"tagged", "7", 7, 7},
        {"tagged", "Q=7 s", std::nullopt, std::nullopt},
    };
    // The same rows run under both locales; the bool picks the English or Portuguese column.
    for (const auto& [locale, english] :
         {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), true},
          std::pair{QLocale(QLocale::Portuguese, QLocale::Brazil), false}}) {
        const DefaultLocale regional(locale);
        for (const AffixedRow& row : rows) {
            EXPECT_EQ(
                ReadOrRefused(QString::fromLatin1(row.Register), QString::fromUtf8(row.Typed)),
                english ? row.English : row.Portuguese)
                << locale.name().toStdString() << " " << row.Register << " \"" << row.Typed << "\"";
        }
    }
}

} // namespace
