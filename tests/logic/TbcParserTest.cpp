/*
 * Checks the expression evaluator end to end. Each table row goes through SetExpression and
 * Evaluate on its own TbcParser, and the result is compared within a relative tolerance. Failing
 * rows are compared on the message, sub-expression and invalid portion that EbcParserError
 * carries. A fixture registers COUNTED, a one-parameter function that counts its calls. Because
 * folding runs during Parse, that count separates work done once at parse from work repeated at
 * each Evaluate.
 */
#include "logic/TbcParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A new parser per call keeps variables, functions and trees from leaking between rows. Evaluate
// is called without an explicit Parse, which the rows rely on to parse on demand.
long double Evaluated(const QString& expression) {
    TbcParser parser;
    parser.SetExpression(expression);
    return parser.Evaluate();
}

// Within a few units in the last place of an 80-bit value.
void ExpectClose(long double actual, long double expected, const std::string& expression) {
    // Relative above a magnitude of 1 and absolute below it: an expected 1000 allows 1e-14, while
    // an expected 0.001 keeps the bound at 1e-17.
    const long double tolerance = 1e-17L * std::max(1.0L, std::fabs(expected));
    // The casts to double serve only the failure text; the comparison itself stays in long double.
    EXPECT_LE(std::fabs(actual - expected), tolerance)
        << expression << " gave " << static_cast<double>(actual) << ", expected "
        << static_cast<double>(expected);
}

// One table entry: the expression text and the value it must evaluate to.
struct ValueRow {
    const char* Expression;
    long double Expected;
};

// Operators, priorities, grouping, brackets and literals.
TEST(TbcParserTest, OperatorsAndLiteralsGiveTheirValues) {
    // The rows fix the grammar. ^ groups to the right (2^3^2 is 2^9) and binds tighter than unary
    // minus (-2^2 is -4). % yields the quotient cut toward zero (7.9/-2.5 is -3.16, giving -3).
    // Comparisons and logic give 1 or 0. Square and curly brackets act as parentheses. Lower case
    // is accepted. An exponent far below range reads as 0, and both 64-bit integer extremes are
    // exact.
    const std::vector<ValueRow> rows = {
        {"2+3*4", 14},
        {"8-2-1", 5},
        {"2^3^2", 64},
        {"-2^2", -4},
        {"2*-3", -6},
        {"2^-1", 0.5L},
        {"7%2", 3},
        {"-7%2", -3},
        {"7.9%-2.5", -3},
        {"10/4", 2.5L},
        {"-2+3", 1},
        {"--2", 2},
        {"+5", 5},
        {"-(2+3)", -5},
        {"1<>2", 1},
        {"1<>1", 0},
        {"3>=3", 1},
        {"2>=3", 0},
        {"1<=2", 1},
        {"2<=1", 0},
        {"1<2", 1},
        {"2<1", 0},
        {"2>1", 1},
        {"1>2", 0},
        {"1<=-2", 0}, // "<=" counts as one operator character, so "-" is a sign
        {"2>=-1", 1},
        {"1<>-1", 1},
        {"1<2=1", 1},   // the = is the split point: (1<2)=1
        {"1=2|3=3", 1}, // (1=2)|(3=3), not 1=(2|3)=3
        {"!1=2", 1},    // !(1=2)
        {"!0&0", 0},    // (!0)&0
        {"1|0&0", 1},   // 1|(0&0): & binds more tightly than |
        {"!5", 0},
        {"5&2", 1},
        {"5&0", 0},
        {"0|0", 0},
        {"0|-3", 1},
        {"[1+2]*{3}", 9},
        {"((2))", 2},
        {" ( 2 + 3 ) * 2 ", 10},
        {"7 % 2", 3},
        {"sin(0)+pi", 3.14159265358979L},
        {"X+1", 1},
        {"0.5E-3*2", 0.001L},
        {"2*1E-3", 0.002L},
        {"1E-3+1", 1.001L},
        {"1E3", 1000},
        {"1e+2", 100},
        {".5", 0.5L},
        {"5.", 5},
        {"+.5E+1", 5},
        {"0", 0},
        {"0.25", 0.25L},
        {"-05", -5},
        {"E5", 0},
        {".", 0},
        {"1E-99999", 0},
        {"9223372036854775807-1", 9223372036854775806.0L},
        {"-9223372036854775808", -9223372036854775807.0L - 1},
        {"IF(1,2,3)", 2},
        {"IF(0,2,3)", 3},
        {"IF(-1,2,3)", 2}, // any non-zero condition holds, not only a positive one
        {"IF(1>2,3,4)", 4},
        {"if(1,(2),[3])", 2},
        {"MAX(1,MIN(5,3))", 3},
        {"MAX((1),(2))", 2},
        {"SIN (0)", 0},
    };
    // The try keeps one raising expression from ending the loop, so it is reported and the
    // remaining rows still run.
    for (const ValueRow& row : rows) {
        try {
            ExpectClose(Evaluated(QString::fromUtf8(row.Expression)), row.Expected, row.Expression);
        } catch (const EbcParserError& error) {
            ADD_FAILURE() << row.Expression << " raised " << error.what();
        }
    }
}

TEST(TbcParserTest, BuiltInFunctionsGiveTheirValues) {
    // Angles are in radians. INTPOW drops the fraction of its exponent (10.9 acts as 10). MOD
    // keeps the sign of its first argument and cuts 7.9 to 7. AND and OR round to nearest with
    // ties to even, then work on the low 32 bits read as signed: 4294967297 keeps only 1, and
    // 2147483648 turns negative.
    const std::vector<ValueRow> rows = {
        {"SQR(-3)", 9},
        {"SIN(PI/2)", std::sin(3.14159265358979L / 2)},
        {"COS(0)", 1},
        {"TAN(1)", std::tan(1.0L)},
        {"ACOS(-1)", 3.141592L},
        {"ACOS(1)", 0},
        {"ACOS(2)", 999999},
        {"ACOS(-1.5)", 999999},
        {"ACOS(0.5)", std::acos(0.5L)},
        {"ATAN(1)", std::atan(1.0L)},
        {"SINH(1)", std::sinh(1.0L)},
        {"COSH(1)", std::cosh(1.0L)},
        {"COTAN(1)", 1 / std::tan(1.0L)},
        {"EXP(1)", std::exp(1.0L)},
        {"LN(10)", std::log(10.0L)},
        {"LOG(1000)", 3},
        {"SQRT(16)", 4},
        {"ABS(-3.5)", 3.5L},
        {"SIGN(-4)", -1},
        {"SIGN(0)", 0},
        {"SIGN(0.1)", 1},
        {"TRUNC(-2.7)", -2},
        {"TRUNC(1E30)", 1e30L},
        {"CEIL(-1.5)", -1},
        {"CEIL(1.2)", 2},
        {"CEIL(2)", 2},
        {"FLOOR(-1.5)", -2},
        {"FLOOR(1.7)", 1},
        {"FLOOR(-2)", -2},
        {"RND(1)", 0},
        {"RANDOM(0)", 0},
        {"INTPOW(2,10.9)", 1024},
        {"INTPOW(2,-1)", 0.5L},
        {"INTPOW(-2,3)", -8},
        {"POW(2,0.5)", std::sqrt(2.0L)},
        {"2^0.5", std::sqrt(2.0L)},
        {"LOGN(2,8)", 3},
        {"MIN(1,2)", 1},
        {"MAX(1,2)", 2},
        {"MOD(-7,2)", -1},
        {"MOD(7,-2)", 1},
        {"MOD(7.9,2)", 1},
        {"MOD(-9223372036854775808,-1)", 0},
        {"AND(6,3)", 2},
        {"OR(4,1)", 5},
        {"AND(-1,5)", 5},
        {"OR(2.5,0)", 2}, // ties to even
        {"OR(3.5,0)", 4},
        {"AND(4294967297,3)", 1},             // low 32 bits only
        {"OR(2147483648,0)", -2147483648.0L}, // read as signed 32 bits
    };
    for (const ValueRow& row : rows) {
        try {
            ExpectClose(Evaluated(QString::fromUtf8(row.Expression)), row.Expected, row.Expression);
        } catch (const EbcParserError& error) {
            ADD_FAILURE() << row.Expression << " raised " << error.what();
        }
    }
}

TEST(TbcParserTest, RandomFunctionsStayInTheirRange) {
    TbcParser parser;
    // Randomize only seeds the generator; the checks below hold for any seed, so the 200 draws
    // probe ranges rather than values.
    parser.Randomize();
    parser.SetExpression(QStringLiteral("RND(X)+RANDOM(Y)/1000"));
    // X and Y change after SetExpression; only their values change, so the expression text need
    // not be set again.
    parser.SetX(10);
    parser.SetY(1);
    for (int i = 0; i < 200; ++i) {
        const long double value = parser.Evaluate();
        // With X=10 and Y=1, the sum must lie in [0,10) with a fraction below 0.001, so RND(10)
        // must be a whole number and RANDOM(1)/1000 must stay under 0.001.
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10);
        EXPECT_LT(value - std::trunc(value), 0.001L);
    }
}

// Expected texts of a raised EbcParserError: its message, the sub-expression it names and the
// portion judged invalid.
struct ErrorRow {
    const char* Expression;
    const char* Message;
    const char* SubExpression;
    const char* InvalidPortion;
};

// Fails when Evaluate returns normally. Otherwise it checks all three texts and requires what() to
// equal Message().
void ExpectParserError(const QString& expression, const ErrorRow& row) {
    TbcParser parser;
    parser.SetExpression(expression);
    try {
        parser.Evaluate();
        ADD_FAILURE() << row.Expression << " raised nothing";
    } catch (const EbcParserError& error) {
        EXPECT_EQ(error.Message().toStdString(), row.Message) << row.Expression;
        EXPECT_EQ(std::string(error.what()), row.Message) << row.Expression;
        EXPECT_EQ(error.GetSubExpression().toStdString(), row.SubExpression) << row.Expression;
        EXPECT_EQ(error.GetInvalidPortionOfExpression().toStdString(), row.InvalidPortion)
            << row.Expression;
    }
}

TEST(TbcParserTest, InvalidExpressionsRaiseTheirMessages) {
    // Messages show the text upper-cased (sin becomes SIN, q becomes Q), with square brackets
    // shown as round ones. A fault inside brackets names the innermost sub-expression, as in 3+Q.
    // Leading zeros, hex, a zero with an exponent and commas outside a call are syntax errors. In
    // 1=>2 the = splits first, leaving >2 invalid.
    const std::vector<ErrorRow> rows = {
        {"", "Expression is empty.", "", ""},
        {"   ", "Syntax error in expression    ", "   ", "   "},
        {"(1+2", "Missing bracket \")\" in expression (1+2.", "(1+2", "(1+2"},
        {"sin(0", "Missing bracket \")\" in expression SIN(0.", "SIN(0", "SIN(0"},
        {"[1+2", "Missing bracket \")\" in expression (1+2.", "(1+2", "(1+2"},
        {"1+2)", "Bracket mismatch in expression 1+2) at index 4.", "1+2)", "1+2)"},
        {"(1))+(2", "Bracket mismatch in expression (1))+(2 at index 4.", "(1))+(2", "(1))"},
        {"SIN()", "Syntax error in expression SIN()", "SIN()", "SIN()"},
        {"MAX(1)", "Syntax error in expression MAX(1)", "MAX(1)", "MAX(1)"},
        {"MAX(1,)", "Syntax error in expression MAX(1,)", "MAX(1,)", "MAX(1,)"},
        {"MAX(1,2,3)", "Sub expression <1,2> in <MAX(1,2,3)> is not valid.", "MAX(1,2,3)", "1,2"},
        {"MAX(,1)", "Sub expression <> in <MAX(,1)> is not valid.", "MAX(,1)", ""},
        {"SIN(1,2)", "Sub expression <1,2> in <SIN(1,2)> is not valid.", "SIN(1,2)", "1,2"},
        {"IF(1,2)", "Syntax error in expression IF(1,2)", "IF(1,2)", "IF(1,2)"},
        {"IF(1,2,3,4)", "Sub expression <3,4> in <IF(1,2,3,4)> is not valid.", "IF(1,2,3,4)",
         "3,4"},
        {"Q+1", "Sub expression <Q> in <Q+1> is not valid.", "Q+1", "Q"},
        {"q+1", "Sub expression <Q> in <Q+1> is not valid.", "Q+1", "Q"},
        {"1 + q ", "Sub expression < Q> in <1 + Q> is not valid.", "1 + Q", " Q"},
        {"(1+2)*(3+Q)", "Sub expression <Q> in <3+Q> is not valid.", "3+Q", "Q"},
        {"-SQRT(Q)", "Sub expression <Q> in <SQRT(Q)> is not valid.", "SQRT(Q)", "Q"},
        {"007", "Syntax error in expression 007", "007", "007"},
        {"0X1F", "Syntax error in expression 0X1F", "0X1F", "0X1F"},
        {"0e5", "Syntax error in expression 0e5", "0E5", "0E5"},
        {"1,5", "Syntax error in expression 1,5", "1,5", "1,5"},
        {"2E", "Syntax error in expression 2E", "2E", "2E"},
        {"1+", "Syntax error in expression 1+", "1+", "1+"},
        {"*2", "Syntax error in expression *2", "*2", "*2"},
        {"1!2", "Syntax error in expression 1!2", "1!2", "1!2"},
        {"2*--3", "Syntax error in expression 2*--3", "2*--3", "2*--3"},
        {"1=>2", "Sub expression <>2> in <1=>2> is not valid.", "1=>2", ">2"},
        {"( )", "Syntax error in expression ( )", "( )", "( )"},
        // An argument may hold a ")" of the call, so its scan goes below depth 0.
        {"MAX(1),(2-3),(5,6)", "Sub expression <1),(2> in <1),(2-3),(5> is not valid.",
         "1),(2-3),(5", "1),(2"},
        {"()", "Syntax error in expression ()", "()", "()"},
        {"1 2", "Syntax error in expression 1 2", "1 2", "1 2"},
        {"1.5.2", "Syntax error in expression 1.5.2", "1.5.2", "1.5.2"},
        {"\xC3\xA4+1", "Sub expression <\xC3\xA4> in <\xC3\xA4+1> is not valid.", "\xC3\xA4+1",
         "\xC3\xA4"},
    };
    for (const ErrorRow& row : rows) {
        ExpectParserError(QString::fromUtf8(row.Expression), row);
    }
}

TEST(TbcParserTest, FunctionNameOfMoreThan255CharactersIsTooLong) {
    const std::string name255(255, 'A');
    const std::string call256 = std::string(256, 'A') + "(1)";
    // Each c_str pointer refers to a temporary that lives until the end of the full expression, so
    // it stays valid for the whole call. 255 characters pass the length check and fail only as an
    // unknown function.
    ExpectParserError(QString::fromStdString(name255 + "(1)"),
                      {"", ("Syntax error in expression " + name255 + "(1)").c_str(),
                       (name255 + "(1)").c_str(), (name255 + "(1)").c_str()});
    // At 256 characters the length error is raised instead, and its invalid portion is the first
    // 255 characters of the name.
    ExpectParserError(
        QString::fromStdString("2*" + call256),
        {"",
         ("Function name in " + call256 + " is too long. Maximum possible name length is 255.")
             .c_str(),
         call256.c_str(), name255.c_str()});
}

// A failed parse leaves no tree, so every later evaluation raises the same error again.
TEST(TbcParserTest, FailedParseRaisesAgainOnEveryEvaluation) {
    TbcParser parser;
    parser.SetExpression(QStringLiteral("1+Q"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(parser.Evaluate(), EbcParserError);
    }
    // The new variable makes the same text valid, so the next Evaluate parses again and returns
    // 1+2.
    parser.CreateVar(QStringLiteral("Q"), 2);
    EXPECT_EQ(parser.Evaluate(), 3);
}

// Parse and evaluation count every call of this function.
int CountedCalls = 0;
long double Counted(long double x) {
    ++CountedCalls;
    return x;
}

class TbcParserFoldingTest : public ::testing::Test {
protected:
    // CountedCalls is global and shared by every test of this fixture, so it is reset before
    // COUNTED is registered on this test's parser.
    void SetUp() override {
        CountedCalls = 0;
        parser.CreateOneParamFunc(QStringLiteral("COUNTED"), Counted);
    }

    TbcParser parser;
};

TEST_F(TbcParserFoldingTest, ConstantSubtreesAreComputedOnceAtParse) {
    // With X=3 the result is 2*3+3=9. Only COUNTED(2) has a constant argument and runs at Parse;
    // each of the two evaluations adds one call of COUNTED(X), giving 1+2=3.
    parser.SetExpression(QStringLiteral("COUNTED(2)*X+COUNTED(X)"));
    parser.Parse();
    EXPECT_EQ(CountedCalls, 1) << "only COUNTED(2) is constant";
    parser.SetX(3);
    EXPECT_EQ(parser.Evaluate(), 9);
    EXPECT_EQ(parser.Evaluate(), 9);
    EXPECT_EQ(CountedCalls, 3) << "COUNTED(X) once per evaluation, no new parse";
    EXPECT_TRUE(parser.IsFunctionUsed(QStringLiteral("counted"))) << "COUNTED(X) stays";
}

TEST_F(TbcParserFoldingTest, WithoutOptimizationEveryCallHappensAtEvaluation) {
    // With folding off, Parse calls nothing and each Evaluate calls COUNTED twice. Optimize then
    // folds both calls at a cost of two more calls (4), after which evaluation no longer calls
    // COUNTED.
    parser.SetOptimizationOn(false);
    parser.SetExpression(QStringLiteral("COUNTED(2)*COUNTED(1+1)"));
    parser.Parse();
    EXPECT_EQ(CountedCalls, 0);
    EXPECT_EQ(parser.Evaluate(), 4);
    EXPECT_EQ(CountedCalls, 2);
    parser.Optimize();
    EXPECT_EQ(CountedCalls, 4);
    EXPECT_EQ(parser.Evaluate(), 4);
    EXPECT_EQ(CountedCalls, 4) << "folded to one constant";
    EXPECT_FALSE(parser.IsFunctionUsed(QStringLiteral("COUNTED")));
}

TEST_F(TbcParserFoldingTest, RandomValuesOfConstantArgumentsAreDrawnOnceAtParse) {
    // X is 0 both before and after SetX, so the two results can match only if the random value
    // drawn when RANDOM(1) was folded is reused rather than drawn again.
    parser.SetExpression(QStringLiteral("RANDOM(1)+COUNTED(X)"));
    const long double first = parser.Evaluate();
    parser.SetX(0);
    EXPECT_EQ(parser.Evaluate(), first);
}

} // namespace
