/*
 * Checks that EvaluateExpression turns text into an integer using the registers of the current
 * device and the VALUE argument. The fixture makes HR_A, HR_B and E5 current and caches only HR_A
 * and E5, so HR_B has no value. Tests that need other registers call MakeCurrent again, which also
 * empties the value cache, and registers of the previous device stop being names.
 */
#include "logic/ExpressionEvaluation.h"

#include "LogicTestDevice.h"
#include "logic/RegisterValueCache.h"
#include "logic/TbcParserError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace CRegistersLogicController;

// One case: the expression, the number passed as VALUE, and the integer expected back.
struct EvaluationRow {
    const char* Expression;
    std::int64_t Value;
    std::int64_t Expected;
};

class ExpressionEvaluationTest : public testing::Test {
protected:
    void SetUp() override {
        MakeCurrent({MakePhysical(QStringLiteral("HR_A")), MakePhysical(QStringLiteral("HR_B")),
                     MakePhysical(QStringLiteral("E5"))});
        StoreRegisterValue(QStringLiteral("HR_A"), 3);
        StoreRegisterValue(QStringLiteral("E5"), 9);
    }
};

// The rows expect rounding toward positive infinity: 0.5 gives 1, -0.5 gives 0 and -1.5 gives -1,
// and VALUE/10 gives 2 for 15 and -1 for -15. A result whose double lies outside the int64 range
// comes back as INT64_MIN. Examples are ±1E300, and 9223372036854775807, which becomes 2^63 as a
// double.
TEST_F(ExpressionEvaluationTest, ResultsAreRoundedUpToIntegers) {
    const std::vector<EvaluationRow> rows = {
        {"0.5", 0, 1},
        {"-0.5", 0, 0},
        {"2.0000001", 0, 3},
        {"-1.5", 0, -1},
        {"VALUE/10", 15, 2},
        {"VALUE/10", -15, -1},
        {"VALUE", INT64_MIN, INT64_MIN},
        {"TRUE+FALSE", 0, 1},
        {"HR_A*2", 0, 6},
        {"hr_a+VALUE", 4, 7}, // names are case-insensitive
        {"MAX(HR_A,VALUE)", 5, 5},
        {"IF(HR_A=3,10,20)", 0, 10},
        {"E5", 0, 0}, // a number literal before the register of that name
        {"HR_B=9223372036854775807", 0, 1},
        {"HR_B", 0, INT64_MIN}, // NoValue narrowed to double is 2^63, out of range
        {"1E300", 0, INT64_MIN},
        {"-1E300", 0, INT64_MIN},
        {"9223372036854775807", 0, INT64_MIN},
        {"9223372036854774784", 0, 9223372036854774784}, // largest double below 2^63
    };
    // Each row is checked on its own and prints its expression and VALUE on failure, so one bad
    // row does not hide the others.
    for (const EvaluationRow& row : rows) {
        EXPECT_EQ(EvaluateExpression(QString::fromLatin1(row.Expression), row.Value), row.Expected)
            << row.Expression << " with VALUE " << row.Value;
    }
}

// 1/0, and HR_A/(VALUE-1) with VALUE 1 (3 divided by 0), raise EbcArithmeticError. An empty
// expression and an unknown name raise EbcParserError, whose message quotes the bad part and the
// whole text.
TEST_F(ExpressionEvaluationTest, EvaluatorErrorsReachTheCaller) {
    EXPECT_THROW(EvaluateExpression(QStringLiteral("1/0"), 0), EbcArithmeticError);
    EXPECT_THROW(EvaluateExpression(QStringLiteral("HR_A/(VALUE-1)"), 1), EbcArithmeticError);
    EXPECT_THROW(EvaluateExpression(QString(), 0), EbcParserError);
    try {
        EvaluateExpression(QStringLiteral("Q+1"), 0);
        FAIL() << "an unknown name must not evaluate";
    } catch (const EbcParserError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Sub expression <Q> in <Q+1> is not valid."));
    }
    // A register of another device is no name here.
    MakeCurrent({MakePhysical(QStringLiteral("HR_OTHER"))});
    EXPECT_THROW(EvaluateExpression(QStringLiteral("HR_A+1"), 0), EbcParserError);
    // HR_OTHER has no cached value after MakeCurrent, and its NoValue narrows to the same double
    // as this literal, so the equality holds and yields 1.
    EXPECT_EQ(EvaluateExpression(QStringLiteral("HR_OTHER=9223372036854775807"), 0), 1);
}

// One case: a register named Identifier, the value Cached stored for it, and an expression that
// should read that register instead of the predefined name.
struct OverrideRow {
    const char* Identifier;
    std::int64_t Cached;
    const char* Expression;
    std::int64_t Expected;
};

// A register named like a predefined name takes its place, whatever the letter case.
TEST(ExpressionOverrideTest, RegistersOverridePredefinedNames) {
    // VALUE is passed as 1 in every row, so getting 7 in the first row shows that the register
    // wins. The last row shows that even an uncached register wins, because its NoValue equals the
    // 2^63 literal.
    const std::vector<OverrideRow> rows = {
        {"VALUE", 7, "VALUE", 7},
        {"TRUE", 0, "TRUE", 0},
        {"false", 5, "FALSE", 5},
        {"PI", 10, "PI", 10},
        {"x", 5, "X+1", 6},
        {"Y", -2, "y", -2},
        {"VALUE", NoValue, "VALUE=9223372036854775807", 1},
    };
    for (const OverrideRow& row : rows) {
        // Each row makes a fresh device holding only that register, which also drops the value
        // stored for the previous row.
        MakeCurrent({MakePhysical(QString::fromLatin1(row.Identifier))});
        StoreRegisterValue(QString::fromLatin1(row.Identifier), row.Cached);
        EXPECT_EQ(EvaluateExpression(QString::fromLatin1(row.Expression), 1), row.Expected)
            << row.Expression << " with a register " << row.Identifier;
    }
}

TEST(ExpressionOverrideTest, TheLastRegisterOfANameGivesItsValue) {
    // hr_c and HR_C differ only in case, so they name one variable, and reading hr_c yields the
    // value stored for the later register, 2.
    MakeCurrent({MakePhysical(QStringLiteral("hr_c")), MakePhysical(QStringLiteral("HR_C"))});
    StoreRegisterValue(QStringLiteral("hr_c"), 1);
    StoreRegisterValue(QStringLiteral("HR_C"), 2);
    EXPECT_EQ(EvaluateExpression(QStringLiteral("hr_c"), 0), 2);
}

struct InvalidIdentifierRow {
    QString Identifier;
    QString Message;
};

// One register whose identifier is no variable name stops every evaluation, however unrelated,
// until another description becomes current.
TEST(ExpressionIdentifierTest, AnInvalidRegisterIdentifierFailsEveryEvaluation) {
    // 256 characters, one more than the 255 the expected message names.
    const QString longName(256, u'A');
    // Messages show the identifier in upper case, so hr-1 reports HR-1, and an empty identifier
    // leaves the message starting with a blank.
    const std::vector<InvalidIdentifierRow> rows = {
        {QStringLiteral("hr-1"), QStringLiteral("HR-1 is not a valid variable name.")},
        {QStringLiteral("1ST"), QStringLiteral("1ST is not a valid variable name.")},
        {QStringLiteral("PRESSÃO"), QStringLiteral("PRESSÃO is not a valid variable name.")},
        {QString(), QStringLiteral(" is not a valid variable name.")},
        {longName,
         longName + QStringLiteral(" is too long. Maximum variable or function name length is "
                                   "255.")},
    };
    for (const InvalidIdentifierRow& row : rows) {
        // The bad identifier sits between two valid ones, so the check is not limited to the first
        // or last register.
        MakeCurrent({MakePhysical(QStringLiteral("HR_A")), MakePhysical(row.Identifier),
                     MakePhysical(QStringLiteral("HR_Z"))});
        // Even the constant 1 and the unbalanced ( report the identifier message rather than their
        // own result or parse error.
        for (const QString& expression :
             {QStringLiteral("1"), QStringLiteral("HR_A"), QStringLiteral("(")}) {
            try {
                EvaluateExpression(expression, 0);
                ADD_FAILURE() << expression.toStdString() << " evaluated with a register named "
                              << row.Identifier.toStdString();
            } catch (const EbcParserError& error) {
                EXPECT_EQ(error.Message(), row.Message) << expression.toStdString();
            }
        }
    }
    // Making a device with only valid identifiers current lets evaluation work again.
    MakeCurrent({MakePhysical(QStringLiteral("HR_A"))});
    EXPECT_EQ(EvaluateExpression(QStringLiteral("1"), 0), 1);
}

} // namespace
