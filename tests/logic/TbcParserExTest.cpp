/*
 * Tests the string support of TbcParserEx. Quoted strings are moved into a per-parser string table
 * and the text is rewritten into STRLEN calls naming _PPARSER and a slot, as the missing-bracket
 * message shows, while GetExpression still returns the text as set. Each live parser has its own
 * index, held in its _pparser variable.
 */
#include "logic/TbcParserEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// EbcParserError is caught first and given a prefix, so the rows can tell parser errors from other
// std::runtime_error messages.
std::string GeneralErrorOf(TbcParserEx& parser) {
    try {
        parser.Evaluate();
    } catch (const EbcParserError& error) {
        return std::string("EbcParserError: ") + error.what();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(TbcParserExTest, QuotedStringsHaveTheirLength) {
    struct Row {
        const char* Expression;
        long double Value;
    };
    // STRLEN is matched without letter case, quotes shield operators, commas and brackets inside
    // them, a UTF-8 encoded character counts once, and expressions without strings still evaluate.
    const std::vector<Row> rows = {
        {"STRLEN(\"abc\")", 3},
        {"strlen(\"\")", 0},
        {"STRLEN(\"ab\")+STRLEN(\"xyz\")*10", 32},
        {"STRLEN(\"a+b,c)(\")", 7},
        {"STRLEN(\"\xC3\xA4\")", 1},
        {"IF(STRLEN(\"ab\")=2,5,6)", 5},
        {"1+2", 3},
    };
    for (const Row& row : rows) {
        TbcParserEx parser;
        parser.SetExpression(QString::fromUtf8(row.Expression));
        EXPECT_EQ(parser.Evaluate(), row.Value) << row.Expression;
        EXPECT_EQ(parser.GetExpression(), QString::fromUtf8(row.Expression)) << "restored";
    }
}

// Parse fills the table in order of appearance; setting a new expression empties it until the next
// parse.
TEST(TbcParserExTest, StringTableFollowsTheExpression) {
    TbcParserEx parser;
    parser.SetExpression(QStringLiteral("STRLEN(\"one\")+STRLEN(\"three\")"));
    parser.Parse();
    EXPECT_EQ(parser.GetStringTable(),
              QStringList({QStringLiteral("one"), QStringLiteral("three")}));
    parser.SetExpression(QStringLiteral("STRLEN(\"one\")"));
    EXPECT_TRUE(parser.GetStringTable().isEmpty());
}

TEST(TbcParserExTest, BadStringsRaiseGeneralErrors) {
    struct Row {
        const char* Expression;
        const char* Message;
    };
    // A _PPARSER call given a slot holding no string, or a fractional or negative slot, is
    // refused, as is a negative parser index.
    const std::vector<Row> rows = {
        {"STRLEN(\"abc)", "Invalid string input. Quotes do not match: \"abc)"},
        {"STRLEN(\"a\")+\"", "Invalid string input. Quotes do not match: \""},
        {"STRLEN(_PPARSER,1)",
         "Invalid string parameter. Valid string input is required. Parameter was: 1"},
        {"STRLEN(\"a\")+STRLEN(_PPARSER,0.5)",
         "Invalid string parameter. Valid string input is required. Parameter was: 0.5"},
        {"STRLEN(\"a\")+STRLEN(_PPARSER,-1)",
         "Invalid string parameter. Valid string input is required. Parameter was: -1"},
        {"STRLEN(-1,0)", "Invalid parser index. Parameter was: -1"},
        {"STRLEN(\"a\"", "EbcParserError: Missing bracket \")\" in expression STRLEN(_PPARSER,0."},
    };
    for (const Row& row : rows) {
        TbcParserEx parser;
        parser.SetExpression(QString::fromUtf8(row.Expression));
        EXPECT_EQ(GeneralErrorOf(parser), row.Message) << row.Expression;
        EXPECT_EQ(parser.GetExpression(), QString::fromUtf8(row.Expression)) << "restored";
    }
}

TEST(TbcParserExTest, EveryEvaluatorHasItsOwnIndexAndStrings) {
    auto first = std::make_unique<TbcParserEx>();
    auto second = std::make_unique<TbcParserEx>();
    EXPECT_NE(first->GetParserIndex(), second->GetParserIndex());
    EXPECT_EQ(second->GetVar(QStringLiteral("_pparser")), second->GetParserIndex());

    first->SetExpression(QStringLiteral("STRLEN(\"four\")"));
    second->SetExpression(QStringLiteral("STRLEN(\"sixsix\")"));
    EXPECT_EQ(first->Evaluate(), 4);
    EXPECT_EQ(second->Evaluate(), 6);

    // Destroying first frees its index, and the next parser made takes it.
    const int freed = first->GetParserIndex();
    first.reset();
    const TbcParserEx third;
    EXPECT_EQ(third.GetParserIndex(), freed) << "a freed slot is used again";
    EXPECT_TRUE(third.IsTwoParamFunction(QStringLiteral("STRLEN")));
}

} // namespace
