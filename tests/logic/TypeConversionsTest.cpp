/*
 * Checks how TypeConversions turns raw 64-bit register values into text and back, based on a
 * conversion's source and target type names. Each table row goes through ValueToText or
 * TextToValue, and a mismatch reports the row's types and input. Most tables are built under a
 * DefaultLocale of the C locale. One test uses a German locale to check regional separators, and
 * the last checks the truncation helper on its own.
 */
#include "logic/TypeConversions.h"

#include "LogicTestDevice.h"
#include "logic/RegisterValueCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace TypeConversions;
using CRegistersLogicController::NoValue;

// One display case: the raw value that a conversion from SourceType to TargetType must show as
// Text.
struct ShownRow {
    const char* SourceType;
    const char* TargetType;
    std::int64_t Raw;
    const char* Text;
};

// Target names match regardless of case ("INTEGER", "HEXADECIMAL"), and unknown or empty targets
// fall back to decimal. Hexa pads to four digits (255 gives 00FF) but grows as needed, and
// negatives show all 64 bits. Binary pads to 16 digits, widens to 32 for -1 and keeps only the low
// 32 bits. BCD reads nibbles as digits, so 0x12 gives 0012. BCD1 shows up to ten digits under its
// sign nibble, as 0x019999999999 shows.
TEST(TypeConversionsTest, RawValuesShowByTargetType) {
    const DefaultLocale locale(QLocale::c());
    const std::vector<ShownRow> rows = {
        {"int", "int", -1234, "-1234"},
        {"INTEGER", "Integer", 7, "7"},
        {"int", "float", 1234, "1234"},
        {"int", "double", 1'000'000'000'000'000, "1e+15"},
        {"int", "hexa", 255, "00FF"},
        {"int", "HEXADECIMAL", 0x12345, "12345"},
        {"int", "hexa", -1, "FFFFFFFFFFFFFFFF"},
        {"int", "binary", 5, "0000000000000101"},
        {"int", "bin", -1, "11111111111111111111111111111111"},
        {"int", "binary", 0x100000005, "0000000000000101"}, // low 32 bits only
        {"int", "BCD", 0x1234, "1234"},
        {"int", "bcd", 0x12AB, "12"}, // nibbles A-F are left out
        {"int", "BCD", 0x12, "0012"},
        {"int", "BCD1", 0x100000000005, "-5"},
        {"int", "BCD1", 0x000000001234, "1234"},
        {"int", "BCD1", 0x019999999999, "9999999999"},
        {"int", "BCD2", 25, "25"},
        {"int", "BCD2", 120000000025, "-25"},
        {"int", "BCD2", 0, "0"},
        {"int", "unknown", 42, "42"},
        {"int", "", 42, "42"},
        {"float", "hexa", 255, "255"}, // a source type other than int shows the decimal value
        {"", "hexa", 255, "255"},
    };
    for (const ShownRow& row : rows) {
        const TypeConversion conversion{QString::fromLatin1(row.SourceType),
                                        QString::fromLatin1(row.TargetType)};
        EXPECT_EQ(ValueToText(conversion, row.Raw), QString::fromLatin1(row.Text))
            << row.SourceType << "/" << row.TargetType << " of " << row.Raw;
    }
}

// BCD1 needs enough decimal nibbles under the sign. Where only 1 and 2 are digits, or none at all,
// no text can be made and a ConversionError is thrown.
TEST(TypeConversionsTest, Bcd1WithTooFewDecimalNibblesIsAConversionError) {
    const TypeConversion bcd1{QStringLiteral("int"), QStringLiteral("BCD1")};
    EXPECT_THROW(ValueToText(bcd1, 0xAAAAAAAAAA12), ConversionError);
    EXPECT_THROW(ValueToText(bcd1, 0xABCDEFABCDEF), ConversionError);
    // Three digits are enough; the first, now a 1, still counts as the sign.
    EXPECT_EQ(ValueToText(bcd1, 0xAAAAAAAAA123), QStringLiteral("-3"));
}

// One read-back case: Text read as TargetType must give Raw.
struct RawRow {
    const char* TargetType;
    const char* Text;
    std::optional<std::int64_t> Raw; // empty: a conversion error
};

// Hexa reads up to 64 bits in two's complement, so sixteen F's give -1. Leading zeros beyond 16
// digits are accepted, but a 17th significant digit is not. Float texts are truncated toward zero
// and must fit in 64 bits. BCD2 results read as a sign digit, a digit count, then ten digits:
// 120000000025 is 1, 2 and 0000000025. In the 33-digit binary row, the leading 1 and the final 1
// both land on position 0 and add up to 2.
TEST(TypeConversionsTest, TextsReadBackByTargetType) {
    const DefaultLocale locale(QLocale::c());
    const std::vector<RawRow> rows = {
        {"int", "-42", -42},
        {"int", "  +42", 42},
        {"int", "9223372036854775807", INT64_MAX},
        {"int", "-9223372036854775808", INT64_MIN},
        {"int", "9223372036854775808", std::nullopt},
        {"int", "12 ", std::nullopt},
        {"int", "1.5", std::nullopt},
        {"int", "0x10", std::nullopt},
        {"int", "", std::nullopt},
        {"other", "17", 17},
        {"float", "12.7", 12},
        {"float", "-12.7", -12},
        {"float", "1e3", 1000},
        {"float", "1e30", std::nullopt},
        {"float", "inf", std::nullopt},
        {"float", "12,7", 12}, // the other separator, where it cannot group thousands
        {"float", "1,234", std::nullopt},
        {"hexa", "FF", 255},
        {"hexadecimal", "ff", 255},
        {"hexa", "FFFFFFFFFFFFFFFF", -1},
        {"hexa", "00000000000000000FF", 255},
        {"hexa", "1FFFFFFFFFFFFFFFF", std::nullopt},
        {"hexa", "0xFF", std::nullopt},
        {"hexa", "-1", std::nullopt},
        {"binary", "101", 5},
        {"bin", "1x1", 5}, // characters other than 1 count as 0
        {"binary", "10000000000000000000000000000000", -2147483648},
        {"binary", "100000000000000000000000000000001", 2}, // position 32 counts as position 0
        {"binary", "", 0},
        {"BCD", "1234", 0x1234},
        {"BCD", "12x4", std::nullopt},
        {"BCD1", "-5", 0x100000000005},
        {"BCD1", "1234", 0x000000001234},
        {"BCD1", "0", 0}, // zero is not negative: its sign nibble stays clear
        {"BCD1", "12345678901", 0x0112345678901}, // overflow nibble set
        {"BCD1", "five", NoValue},
        {"BCD2", "25", 25},
        {"BCD2", "-25", 120000000025},
        {"BCD2", "-123456789", 190123456789},
        {"BCD2", "-1234567890", std::nullopt}, // ten digits leave no digit for their count
        {"BCD2", "two", NoValue},
    };
    for (const RawRow& row : rows) {
        // Only the target type is set, so reading back here does not depend on the source type.
        const TypeConversion conversion{QString(), QString::fromLatin1(row.TargetType)};
        const QString text = QString::fromLatin1(row.Text);
        if (row.Raw) {
            EXPECT_EQ(TextToValue(conversion, text), *row.Raw)
                << row.TargetType << " of \"" << row.Text << "\"";
        } else {
            EXPECT_THROW(TextToValue(conversion, text), ConversionError)
                << row.TargetType << " of \"" << row.Text << "\"";
        }
    }
}

TEST(TypeConversionsTest, FloatingTextsUseTheRegionalSeparator) {
    const DefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
    const TypeConversion floating{QStringLiteral("int"), QStringLiteral("float")};
    // Under this locale, doubles show with a comma and an upper-case E, rounded to 15 significant
    // digits.
    EXPECT_EQ(ValueToText(floating, 1234567890123456789), QStringLiteral("1,23456789012346E+18"));
    EXPECT_EQ(TextToValue(floating, QStringLiteral("12,7")), 12);
    // The point is a group separator here, and group separators are not accepted.
    EXPECT_THROW(TextToValue(floating, QStringLiteral("1.234")), ConversionError);
    // RegionalGeneralText uses the same comma but shows 1234.5 without any group separator.
    EXPECT_EQ(RegionalGeneralText(1234.5), QStringLiteral("1234,5"));
}

// Values too large for int64, and NaN, do not throw but come back as INT64_MIN; -2^63 is itself
// INT64_MIN.
TEST(TypeConversionsTest, TruncationOutsideTheRangeGivesTheSmallestValue) {
    EXPECT_EQ(TruncatedToInt64(-2.9), -2);
    EXPECT_EQ(TruncatedToInt64(0x1p62), std::int64_t{1} << 62);
    EXPECT_EQ(TruncatedToInt64(0x1p63), INT64_MIN);
    EXPECT_EQ(TruncatedToInt64(-0x1p63), INT64_MIN);
    EXPECT_EQ(TruncatedToInt64(std::nan("")), INT64_MIN);
}

} // namespace
