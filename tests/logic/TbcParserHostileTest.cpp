/*
 * Feeds TbcParser hard inputs: arithmetic faults, faulting variable values, deep nesting and
 * megabyte-sized texts. Each case must end in a specific error message or a finite value, and
 * ErrorOf and the row loops turn either outcome into something to compare.
 */
#include "logic/TbcParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string Repeated(const std::string& part, std::size_t count) {
    std::string text;
    // Reserves the final size so the megabyte inputs are built without repeated reallocation.
    text.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

// The message of the error that evaluating `expression` raises.
template <class Error = EbcParserError>
std::string ErrorOf(const std::string& expression, bool optimizationOn = true) {
    TbcParser parser;
    parser.SetOptimizationOn(optimizationOn);
    parser.SetExpression(QString::fromStdString(expression));
    try {
        const long double value = parser.Evaluate();
        // A success is returned as text too, so a missing error shows as a mismatched message;
        // exceptions other than Error escape and fail the test.
        return "value " + std::to_string(static_cast<double>(value));
    } catch (const Error& error) {
        return error.Message().toStdString();
    }
}

struct FaultRow {
    const char* Expression;
    const char* Message;
};

// Faults in constant parts are met by folding, during the parse; without folding the same fault
// comes from the evaluation. Never an infinity or NaN as a value.
TEST(TbcParserHostileTest, ArithmeticFaultsRaiseArithmeticErrors) {
    // Each message names the faulting sub expression, not the whole text: "1E4932*10-1" reports
    // <1E4932*10>. IF(0,1/0,5) faults in both modes although its condition picks 5. The %, MOD and
    // AND rows fault because an operand leaves the int64 range, 9223372036854775808 being one
    // above its largest value.
    const std::vector<FaultRow> rows = {
        {"1/0", "Division by zero in <1/0>."},
        {"0/0", "Invalid floating point operation in <0/0>."},
        {"IF(0,1/0,5)", "Division by zero in <1/0>."},
        {"5%0.5", "Division by zero in <5%0.5>."},
        {"MOD(5,0)", "Division by zero in <MOD(5,0)>."},
        {"0^-1", "Division by zero in <0^-1>."},
        {"INTPOW(0,-2)", "Division by zero in <INTPOW(0,-2)>."},
        {"COTAN(0)", "Division by zero in <COTAN(0)>."},
        {"LOGN(1,8)", "Division by zero in <LOGN(1,8)>."},
        {"SQRT(-1)", "Invalid floating point operation in <SQRT(-1)>."},
        {"LN(-1)", "Invalid floating point operation in <LN(-1)>."},
        {"LN(0)", "Invalid floating point operation in <LN(0)>."},
        {"LOG(0)", "Invalid floating point operation in <LOG(0)>."},
        {"LOGN(-2,8)", "Invalid floating point operation in <LOGN(-2,8)>."},
        {"(-8)^(1/3)", "Invalid floating point operation in <(-8)^(1/3)>."},
        {"EXP(12000)", "Floating point overflow in <EXP(12000)>."},
        {"SINH(12000)", "Floating point overflow in <SINH(12000)>."},
        {"COSH(-12000)", "Floating point overflow in <COSH(-12000)>."},
        {"10^5000", "Floating point overflow in <10^5000>."},
        {"SQR(1E2500)", "Floating point overflow in <SQR(1E2500)>."},
        {"1E4932*10-1", "Floating point overflow in <1E4932*10>."},
        {"-1E4932-1E4932", "Floating point overflow in <-1E4932-1E4932>."},
        {"9223372036854775808%1", "Integer overflow in <9223372036854775808%1>."},
        {"(-9223372036854775808)%-1", "Integer overflow in <(-9223372036854775808)%-1>."},
        {"MOD(1E19,3)", "Integer overflow in <MOD(1E19,3)>."},
        {"AND(1E30,1)", "Integer overflow in <AND(1E30,1)>."},
    };
    // Each row must give the same message with folding on and off.
    for (const FaultRow& row : rows) {
        EXPECT_EQ(ErrorOf<EbcArithmeticError>(row.Expression), row.Message) << row.Expression;
        EXPECT_EQ(ErrorOf<EbcArithmeticError>(row.Expression, false), row.Message)
            << row.Expression << " without folding";
    }
    EXPECT_EQ(ErrorOf<EbcArithmeticError>("1E99999", false),
              "Floating point overflow in <1E99999>.")
        << "a literal too large for 80 bits";
}

TEST(TbcParserHostileTest, FaultsOfVariableValuesComeFromEvaluate) {
    TbcParser parser;
    parser.SetExpression(QStringLiteral("x/y"));
    parser.SetX(1);
    parser.SetY(0);
    parser.Parse();
    try {
        parser.Evaluate();
        ADD_FAILURE() << "no error";
    } catch (const EbcArithmeticError& error) {
        // Names are reported upper case: x/y is shown as X/Y.
        EXPECT_EQ(error.Message(), QStringLiteral("Division by zero in <X/Y>."));
        EXPECT_EQ(error.GetSubExpression(), QStringLiteral("X/Y"));
        EXPECT_EQ(error.GetInvalidPortionOfExpression(), QStringLiteral("X/Y"));
    }
    // Only Y changes; the parsed tree is evaluated again without a new Parse.
    parser.SetY(4);
    EXPECT_EQ(parser.Evaluate(), 0.25L) << "the tree survives the fault";

    parser.SetExpression(QStringLiteral("X*Y*Y"));
    // Setting the inputs raises nothing; the error comes from the product during Evaluate.
    parser.SetX(1e4000L);
    parser.SetY(1e4000L);
    EXPECT_THROW(parser.Evaluate(), EbcArithmeticError);
    parser.SetExpression(QStringLiteral("X"));
    // A NaN set through SetX is refused when evaluated, not passed on as a value.
    parser.SetX(std::numeric_limits<long double>::quiet_NaN());
    EXPECT_THROW(parser.Evaluate(), EbcArithmeticError) << "a NaN put into a variable";
}

struct HostileRow {
    std::string Name;
    std::string Expression;
    std::string MessageStart; // empty for a value
    // Required end of the error message; both ends are checked because the middle can be a
    // megabyte long.
    std::string MessageEnd;
    // Expected result when MessageStart is empty; ignored otherwise.
    long double Value;
};

// Deep nesting is refused before it reaches the stack; huge texts finish in linear or bounded
// time (a chain of n operators is scanned once, not once per level).
TEST(TbcParserHostileTest, DeepAndHugeInputsEndInAnErrorOrAValue) {
    const std::size_t megabyte = 1 << 20;
    const std::string depthLimit = " Maximum nesting depth is 256.";

    // A balanced sum of 2^17 ones, about a megabyte, with brackets 17 deep.
    std::string balanced = "1";
    // Each pass doubles the number of ones and adds one bracket level, so 17 passes give 131072
    // ones only 17 deep: large but shallow input must still evaluate.
    for (int level = 0; level < 17; ++level) {
        balanced = "(" + balanced + ")+(" + balanced + ")";
    }

    // Depth is capped at 256: 256 brackets, even "[" closed by "}", evaluate, while deeper
    // brackets are reported at the one-based index of the 257th opening bracket, 257 for "(" and
    // 4*257 = 1028 for "SIN(". A call adds a level to its argument, so 255 nested calls pass and
    // 256 fail; each binary operator adds a level, so 255 operators pass and 256 fail. A megabyte
    // of zeros after "0." gives 0 without error.
    const std::vector<HostileRow> rows = {
        {"100000 nested brackets", Repeated("(", 100000) + "1" + Repeated(")", 100000),
         "Brackets in expression ((((", " are nested too deeply at index 257." + depthLimit, 0},
        {"256 nested brackets", Repeated("(", 256) + "1" + Repeated(")", 256), "", "", 1},
        {"256 nested square brackets", Repeated("[", 256) + "1" + Repeated("}", 256), "", "", 1},
        {"255 nested calls", Repeated("SIN(", 255) + "0" + Repeated(")", 255), "", "", 0},
        {"256 nested calls", Repeated("SIN(", 256) + "0" + Repeated(")", 256),
         "Sub expression <0> in <SIN(0)> is nested too deeply.", depthLimit, 0},
        {"100000 nested calls", Repeated("SIN(", 100000) + "0" + Repeated(")", 100000),
         "Brackets in expression SIN(SIN(", " are nested too deeply at index 1028." + depthLimit,
         0},
        {"chain of 256", Repeated("1+", 255) + "1", "", "", 256},
        {"chain of 257", Repeated("1+", 256) + "1",
         "Sub expression <1> in <1+1> is nested too deeply.", depthLimit, 0},
        {"megabyte chain", Repeated("1+", megabyte / 2) + "1", "Sub expression <1+1+1+",
         " is nested too deeply." + depthLimit, 0},
        {"megabyte chain of bracketed terms", Repeated("(1)-", megabyte / 4) + "(1)",
         "Sub expression <(1)-(1)-", " is nested too deeply." + depthLimit, 0},
        {"megabyte prefix run", Repeated("-", megabyte) + "1", "Syntax error in expression ---",
         "-1", 0},
        {"megabyte balanced sum", balanced, "", "", 131072},
        {"megabyte number", Repeated("1", megabyte), "Floating point overflow in <111", "1>.", 0},
        {"megabyte fraction", "0." + Repeated("0", megabyte) + "1", "", "", 0},
        {"megabyte of blanks", Repeated(" ", megabyte), "Syntax error in expression    ", "   ", 0},
        {"blanks inside", "1" + Repeated(" ", megabyte) + "+1", "", "", 2},
        {"megabyte argument list", "MAX(" + Repeated("1,", megabyte / 2) + "1)",
         "Sub expression <1,1,1,", "> is not valid.", 0},
        {"megabyte function name", Repeated("A", megabyte) + "(1)", "Function name in AAAA",
         " is too long. Maximum possible name length is 255.", 0},
        {"megabyte identifier", Repeated("Z", megabyte), "Syntax error in expression ZZZ", "ZZZ",
         0},
        {"megabyte of exponent marks", Repeated("1E", megabyte / 2),
         "Syntax error in expression 1E1E", "1E", 0},
    };
    // Every row ends in a value or an EbcParserError; any other exception fails the test.
    for (const HostileRow& row : rows) {
        TbcParser parser;
        parser.SetExpression(QString::fromStdString(row.Expression));
        try {
            const long double value = parser.Evaluate();
            EXPECT_TRUE(row.MessageStart.empty()) << row.Name << " gave a value";
            EXPECT_EQ(value, row.Value) << row.Name;
        } catch (const EbcParserError& error) {
            const std::string message = error.Message().toStdString();
            // Failure output shows at most 200 characters of a message that can be megabytes long.
            EXPECT_FALSE(row.MessageStart.empty()) << row.Name << ": " << message.substr(0, 200);
            EXPECT_EQ(message.substr(0, row.MessageStart.size()), row.MessageStart) << row.Name;
            // The size check comes first, so a message shorter than MessageEnd fails instead of
            // wrapping the unsigned start index.
            EXPECT_TRUE(message.size() >= row.MessageEnd.size() &&
                        message.compare(message.size() - row.MessageEnd.size(),
                                        row.MessageEnd.size(), row.MessageEnd) == 0)
                << row.Name << ": ..."
                << message.substr(message.size() - std::min<std::size_t>(200, message.size()));
        }
    }
}

// Curly opening and square closing brackets are mixed to check how the message reports them.
TEST(TbcParserHostileTest, BracketDepthErrorPointsAtTheFirstBracketTooDeep) {
    TbcParser parser;
    parser.SetExpression(QString::fromStdString(Repeated("{", 300) + "1" + Repeated("]", 300)));
    try {
        parser.Parse();
        ADD_FAILURE() << "no error";
    } catch (const EbcParserError& error) {
        // The sub expression is the whole text: 300 + 1 + 300 = 601 characters.
        EXPECT_EQ(error.GetSubExpression().size(), 601);
        // The invalid portion runs through the 257th bracket, and the "{" brackets are reported as
        // "(".
        EXPECT_EQ(error.GetInvalidPortionOfExpression(), QString(257, QLatin1Char('(')));
    }
}

} // namespace
