/*
 * Tests the ParserText helpers. FormatExtended prints long double values with up to 15 significant
 * digits, as printf does in the C locale. ReadNumberLiteral accepts only upper-case literal syntax
 * and returns nullopt for anything else. AsciiUpper, IsIdentifier and Trimmed handle names and
 * blanks.
 */
#include "logic/TbcParserText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ParserText;

TEST(TbcParserTextTest, ExtendedValuesPrintAsPrintfInTheCLocale) {
    struct Row {
        long double Value;
        const char* Text;
    };
    const std::vector<Row> rows = {
        {14, "14"},
        {0, "0"},
        {-0.5L, "-0.5"},
        {1.0L / 3, "0.333333333333333"},
        {3.14159265358979L, "3.14159265358979"},
        {9223372036854775807.0L, "9.22337203685478e+18"},
        {1e-5L, "1e-05"},
        {1e600L, "1e+600"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatExtended(row.Value).toStdString(), row.Text);
    }
}

TEST(TbcParserTextTest, NumberLiterals) {
    struct Row {
        const char* Text;
        std::optional<long double> Value;
    };
    // An exponent past the range must read as a signed infinity, and one far below it as 0.
    const long double infinity = HUGE_VALL;
    const std::vector<Row> rows = {
        {"1.5", 1.5L},
        {"-2", -2},
        {"+.5E+1", 5},
        {"E5", 0},
        {".", 0},
        {"0", 0},
        {"0.5", 0.5L},
        {"-05", -5},
        {"12E-1", 1.2L},
        {"1E99999", infinity},
        {"-1E99999", -infinity},
        {"1E-99999", 0},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"007", std::nullopt},
        {"0E5", std::nullopt},
        {"1E", std::nullopt},
        {"1E+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {" 1", std::nullopt},
        {"1e5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<long double> value = ReadNumberLiteral(QString::fromUtf8(row.Text));
        // Presence is checked first, and values are compared exactly only when both sides hold
        // one, so an unexpected nullopt yields a single failure.
        EXPECT_EQ(value.has_value(), row.Value.has_value()) << row.Text;
        if (value && row.Value) {
            EXPECT_EQ(*value, *row.Value) << row.Text;
        }
    }
}

TEST(TbcParserTextTest, NamesAndBlanks) {
    // Only a to z change; digits, underscore and letters outside ASCII stay as given.
    EXPECT_EQ(AsciiUpper(QStringLiteral("abz_\u00e4\u00df9")), QStringLiteral("ABZ_\u00e4\u00df9"));
    EXPECT_TRUE(IsIdentifier(u"_A1"));
    EXPECT_FALSE(IsIdentifier(u"1A"));
    // A lower-case letter is not an identifier character, so names must be upper-cased before this
    // check.
    EXPECT_FALSE(IsIdentifier(u"a"));
    EXPECT_FALSE(IsIdentifier(u""));
    // Control characters such as U+0001 are stripped with blanks at both ends, while the inner
    // space stays.
    EXPECT_EQ(Trimmed(u"\t\r\n x y \u0001"), QStringView(u"x y"));
}

} // namespace
