/*
 * Checks ParseInteger and ParseBoolean against tables of texts, each of which must give a value or
 * std::nullopt when refused, with every case run as its own parameterised test.
 */
#include "descriptions/TextConversion.h"

#include <gtest/gtest.h>

namespace {

// One input text and the integer it must give, or nullopt when it must be refused.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Lets gtest print a case as its quoted text in test names and failure messages instead of as raw
// bytes.
void PrintTo(const IntegerCase& entry, std::ostream* out) {
    *out << '"' << entry.text << '"';
}

class IntegerConversion : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, ConvertsOrRefuses) {
    EXPECT_EQ(ParseInteger(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerConversion,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"-42", -42},
                    IntegerCase{"+7", 7}, IntegerCase{"   12", 12}, IntegerCase{" 0x1F", 31},
                    IntegerCase{"0X1f", 31}, IntegerCase{"$ff", 255}, IntegerCase{"x10", 16},
                    IntegerCase{"X10", 16}, IntegerCase{"-$10", -16}, IntegerCase{"$FFFFFFFF", -1},
                    IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                    IntegerCase{"65536", 65536},
                    // refused
                    IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                    IntegerCase{"1F", std::nullopt}, IntegerCase{"12 ", std::nullopt},
                    IntegerCase{"\t12", std::nullopt}, IntegerCase{"0x", std::nullopt},
                    IntegerCase{"$", std::nullopt}, IntegerCase{"--1", std::nullopt},
                    IntegerCase{"2147483648", std::nullopt},
                    IntegerCase{"$100000000", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                    IntegerCase{"99999999999999999999999", std::nullopt},
                    IntegerCase{"\xd9\xa3", std::nullopt}));

struct BooleanCase {
    const char* text;
    std::optional<bool> expected;
};

void PrintTo(const BooleanCase& entry, std::ostream* out) {
    *out << '"' << entry.text << '"';
}

class BooleanConversion : public testing::TestWithParam<BooleanCase> {};

TEST_P(BooleanConversion, ConvertsOrRefuses) {
    EXPECT_EQ(ParseBoolean(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Forms, BooleanConversion,
                         testing::Values(BooleanCase{"TRUE", true}, BooleanCase{"true", true},
                                         BooleanCase{"False", false}, BooleanCase{"1", true},
                                         BooleanCase{"-2", true}, BooleanCase{"0", false},
                                         BooleanCase{"yes", std::nullopt},
                                         BooleanCase{"", std::nullopt}));

} // namespace
