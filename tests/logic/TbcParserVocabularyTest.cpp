/*
 * Tests how TbcParser keeps its vocabulary of variables and functions. Names match without letter
 * case, and invalid or clashing names are refused without changing either list. A change of names
 * forces a new parse, while a new value does not; the global Parses counter shows which happened.
 * The tests also cover functions of one, two and N parameters, the IsVariableUsed and
 * IsFunctionUsed queries, and the handler that supplies values for unknown names.
 */
#include "logic/TbcParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

int Parses = 0;
// Registered under the name PARSES and always called with a constant, so that folding calls it
// once per parse: the count tells whether the evaluator parsed again.
long double CountParse(long double x) {
    ++Parses;
    return x;
}

long double Twice(long double x) {
    return 2 * x;
}
long double Difference(long double x, long double y) {
    return x - y;
}
// Reads the first three entries of its argument array.
long double SumOfThree(const TDoubleArray& arguments) {
    return arguments[0] + arguments[1] + arguments[2];
}

class TbcParserVocabularyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Parses = 0;
        parser.CreateOneParamFunc(QStringLiteral("PARSES"), CountParse);
    }

    // Unlike the free helper in the evaluator tests, this uses the fixture's parser, so
    // registrations and the Parses count carry over between expressions.
    long double Evaluated(const QString& expression) {
        parser.SetExpression(expression);
        return parser.Evaluate();
    }

    // Joins message, sub-expression and invalid portion with " | " so that one string compare
    // checks all three. "no error" is returned when the action finishes, and it matches no
    // expected row.
    std::string ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EbcParserError& error) {
            return error.Message().toStdString() + " | " + error.GetSubExpression().toStdString() +
                   " | " + error.GetInvalidPortionOfExpression().toStdString();
        }
        return "no error";
    }

    TbcParser parser;
};

TEST_F(TbcParserVocabularyTest, VariablesAreFoundWithoutLetterCase) {
    parser.CreateVar(QStringLiteral("Alpha_1"), 2);
    EXPECT_EQ(parser.GetVar(QStringLiteral("ALPHA_1")), 2);
    EXPECT_EQ(Evaluated(QStringLiteral("alpha_1*3")), 6);
    // Creating a name that exists in another letter case updates the existing entry and keeps its
    // first spelling.
    parser.CreateVar(QStringLiteral("ALPHA_1"), 5);
    parser.AssignVar(QStringLiteral("alpha_1"), 7);
    EXPECT_EQ(parser.GetVar(QStringLiteral("Alpha_1")), 7);
    // Alpha_1 comes before the defaults PI, X and Y, so this list is not in creation order.
    EXPECT_EQ(parser.GetVariables(), QStringList({QStringLiteral("Alpha_1"), QStringLiteral("PI"),
                                                  QStringLiteral("X"), QStringLiteral("Y")}))
        << "one entry, under the name first given";
    EXPECT_TRUE(parser.IsVariable(QStringLiteral("aLPHA_1")));
    parser.CreateVar(QStringLiteral("Step2e"), 5);
    EXPECT_EQ(Evaluated(QStringLiteral("STEP2E-1")), 4) << "an E ending a name is no exponent mark";
    EXPECT_FALSE(parser.IsVariable(QStringLiteral("Alpha")));
}

TEST_F(TbcParserVocabularyTest, PredefinedVariables) {
    // PI holds exactly the value of the literal 3.14159265358979, and X and Y start at 0.
    EXPECT_EQ(parser.GetVar(QStringLiteral("pi")), 3.14159265358979L);
    EXPECT_EQ(parser.GetX(), 0);
    EXPECT_EQ(parser.GetY(), 0);
    parser.SetX(1.5L);
    parser.SetY(-2);
    EXPECT_EQ(parser.GetVar(QStringLiteral("x")), 1.5L);
    EXPECT_EQ(Evaluated(QStringLiteral("X*Y")), -3);
}

TEST_F(TbcParserVocabularyTest, NewValuesKeepTheTreeAndNewNamesDoNot) {
    parser.SetExpression(QStringLiteral("PARSES(1)+X"));
    // X is 0 here, so the result is 1, and PARSES has run once.
    EXPECT_EQ(parser.Evaluate(), 1);
    parser.SetX(2);
    parser.AssignVar(QStringLiteral("Y"), 3);
    parser.CreateVar(QStringLiteral("x"), 4);
    // SetX, AssignVar of the known Y and CreateVar of the existing x change values only, so the
    // tree is kept: x=4 gives 1+4=5 with no second parse.
    EXPECT_EQ(parser.Evaluate(), 5);
    EXPECT_EQ(Parses, 1);

    parser.CreateVar(QStringLiteral("NEW"), 0);
    parser.Evaluate();
    EXPECT_EQ(Parses, 2) << "a new variable";
    parser.AssignVar(QStringLiteral("NEWER"), 0);
    parser.Evaluate();
    EXPECT_EQ(Parses, 3) << "AssignVar of an unknown name defines it";
    parser.DeleteVar(QStringLiteral("nope"));
    parser.DeleteFunc(QStringLiteral("nope"));
    parser.Evaluate();
    EXPECT_EQ(Parses, 3) << "deleting unknown names changes nothing";
    parser.DeleteVar(QStringLiteral("newer"));
    parser.Evaluate();
    EXPECT_EQ(Parses, 4) << "a deleted variable";
    parser.CreateTwoParamFunc(QStringLiteral("DIFF"), Difference);
    parser.Evaluate();
    EXPECT_EQ(Parses, 5) << "a new function";
    parser.DeleteFunc(QStringLiteral("diff"));
    parser.Evaluate();
    EXPECT_EQ(Parses, 6) << "a deleted function";
    parser.FreeParseTree();
    parser.Evaluate();
    EXPECT_EQ(Parses, 7) << "a freed tree";
    parser.SetExpression(parser.GetExpression());
    parser.Evaluate();
    EXPECT_EQ(Parses, 8) << "an expression set again";
}

TEST_F(TbcParserVocabularyTest, DeletedVariablesAreUnknown) {
    EXPECT_EQ(Evaluated(QStringLiteral("X+1")), 1);
    parser.DeleteVar(QStringLiteral("x"));
    EXPECT_FALSE(parser.IsVariable(QStringLiteral("X")));
    EXPECT_EQ(ErrorOf([&] { parser.Evaluate(); }),
              "Sub expression <X> in <X+1> is not valid. | X+1 | X");
    EXPECT_EQ(ErrorOf([&] { parser.GetVar(QStringLiteral("x")); }),
              "Variable x is not found. | x | x");
    // DeleteAllVars also removes PI, X and Y. PI then fails as a plain syntax error, unlike the
    // sub-expression message X got above, until CreateDefaultVars restores the defaults.
    parser.DeleteAllVars();
    EXPECT_TRUE(parser.GetVariables().isEmpty());
    EXPECT_EQ(ErrorOf([&] { Evaluated(QStringLiteral("PI")); }),
              "Syntax error in expression PI | PI | PI");
    parser.CreateDefaultVars();
    EXPECT_EQ(Evaluated(QStringLiteral("PI")), 3.14159265358979L);
}

TEST_F(TbcParserVocabularyTest, InvalidNamesAreRefusedAndChangeNothing) {
    const QString name255(255, QLatin1Char('N'));
    const QString name256(256, QLatin1Char('N'));
    const std::string text255 = name255.toStdString();
    const std::string text256 = name256.toStdString();
    struct Row {
        std::function<void()> Action;
        std::string Expected;
    };
    // Empty names, leading digits, blanks, minus signs and letters outside ASCII are refused. Over
    // 255 characters the invalid portion is the first 255. One- and two-parameter names clash with
    // either of those lists in any letter case. N-parameter names clash with both N-parameter and
    // one-parameter names, as the if and abs rows show.
    const std::vector<Row> rows = {
        {[&] { parser.CreateVar(QStringLiteral("1A"), 0); },
         "1A is not a valid variable name. | 1A | 1A"},
        {[&] { parser.CreateVar(QStringLiteral("A B"), 0); },
         "A B is not a valid variable name. | A B | A B"},
        {[&] { parser.CreateVar(QString(), 0); }, " is not a valid variable name. |  | "},
        {[&] { parser.CreateVar(QStringLiteral("\u00C4RGER"), 0); },
         "\xC3\x84RGER is not a valid variable name. | \xC3\x84RGER | \xC3\x84RGER"},
        {[&] { parser.CreateVar(QStringLiteral("stra\u00DFe"), 0); },
         "stra\xC3\x9F"
         "e is not a valid variable name. | stra\xC3\x9F"
         "e | stra\xC3\x9F"
         "e"},
        {[&] { parser.CreateVar(name256, 0); },
         text256 + " is too long. Maximum variable or function name length is 255. | " + text256 +
             " | " + text255},
        {[&] { parser.CreateOneParamFunc(name256, Twice); },
         text256 + " is too long. Maximum variable or function name length is 255. | " + text256 +
             " | " + text255},
        {[&] { parser.CreateOneParamFunc(QStringLiteral("F-1"), Twice); },
         "F-1 is not a valid function name. | F-1 | F-1"},
        {[&] { parser.CreateTwoParamFunc(QStringLiteral("2F"), Difference); },
         "2F is not a valid function name. | 2F | 2F"},
        {[&] { parser.CreateNParamFunc(QStringLiteral(""), SumOfThree, 3); },
         " is not a valid function name. |  | "},
        {[&] { parser.CreateOneParamFunc(QStringLiteral("sin"), Twice); },
         "Function sin already exists. | sin | sin"},
        {[&] { parser.CreateOneParamFunc(QStringLiteral("Max"), Twice); },
         "Function Max already exists. | Max | Max"},
        {[&] { parser.CreateTwoParamFunc(QStringLiteral("SQRT"), Difference); },
         "Function SQRT already exists. | SQRT | SQRT"},
        {[&] { parser.CreateNParamFunc(QStringLiteral("if"), SumOfThree, 3); },
         "Function if already exists. | if | if"},
        {[&] { parser.CreateNParamFunc(QStringLiteral("abs"), SumOfThree, 3); },
         "Function abs already exists. | abs | abs"},
    };
    // The lists are taken before the rows, so the compares afterwards prove that no refused call
    // left a partial entry.
    const QStringList variables = parser.GetVariables();
    const QStringList functions = parser.GetFunctions();
    for (const Row& row : rows) {
        EXPECT_EQ(ErrorOf(row.Action), row.Expected);
    }
    EXPECT_EQ(parser.GetVariables(), variables);
    EXPECT_EQ(parser.GetFunctions(), functions);

    // 255 characters is the longest accepted name, and its lower-case spelling still finds it.
    parser.CreateVar(name255, 4);
    EXPECT_EQ(Evaluated(name255.toLower() + QStringLiteral("+1")), 5);
}

TEST_F(TbcParserVocabularyTest, FunctionListsInOrder) {
    TbcParser fresh;
    // Functions list in groups: the one-parameter names sorted, then the two-parameter names
    // sorted, then IF.
    const QStringList expected =
        QStringLiteral(
            "ABS ACOS ATAN CEIL COS COSH COTAN EXP FLOOR LN LOG RANDOM RND SIGN SIN SINH SQR SQRT "
            "TAN TRUNC AND INTPOW LOGN MAX MIN MOD OR POW IF")
            .split(QLatin1Char(' '));
    EXPECT_EQ(fresh.GetFunctions(), expected);
    EXPECT_TRUE(fresh.IsOneParamFunction(QStringLiteral("sqrt")));
    EXPECT_TRUE(fresh.IsTwoParamFunction(QStringLiteral("Mod")));
    EXPECT_TRUE(fresh.IsNParamFunction(QStringLiteral("if")));
    EXPECT_TRUE(fresh.IsFunction(QStringLiteral("If")));
    EXPECT_FALSE(fresh.IsFunction(QStringLiteral("PI")));

    fresh.DeleteAllFuncs();
    EXPECT_TRUE(fresh.GetFunctions().isEmpty());
    fresh.CreateDefaultFuncs();
    EXPECT_EQ(fresh.GetFunctions(), expected);
    EXPECT_THROW(fresh.CreateDefaultFuncs(), EbcParserError) << "SQR exists already";
}

TEST_F(TbcParserVocabularyTest, OwnFunctionsOfEveryArity) {
    parser.CreateOneParamFunc(QStringLiteral("Twice"), Twice);
    parser.CreateTwoParamFunc(QStringLiteral("Diff"), Difference);
    parser.CreateNParamFunc(QStringLiteral("Sum3"), SumOfThree, 3);
    parser.CreateNParamFunc(QStringLiteral("Pair"), SumOfThree, 2);
    parser.CreateOneParamFunc(QStringLiteral("IF"), Twice); // N-parameter names do not clash
    EXPECT_EQ(Evaluated(QStringLiteral("twice(DIFF(10,SUM3(1,2,X)))")), 14);
    // IF with one argument resolves to the one-parameter Twice registered above, giving 2*4=8.
    EXPECT_EQ(Evaluated(QStringLiteral("IF(4)")), 8);
    EXPECT_EQ(ErrorOf([&] { Evaluated(QStringLiteral("IF(1,2,3)")); }),
              "Sub expression <1,2,3> in <IF(1,2,3)> is not valid. | IF(1,2,3) | 1,2,3")
        << "the one-parameter call form comes first";
    EXPECT_EQ(ErrorOf([&] { Evaluated(QStringLiteral("PAIR(1,2)")); }),
              "Syntax error in expression PAIR(1,2) | PAIR(1,2) | PAIR(1,2)")
        << "fewer than three parameters can never be called";

    parser.DeleteFunc(QStringLiteral("if"));
    EXPECT_TRUE(parser.IsNParamFunction(QStringLiteral("IF"))) << "only the first list loses it";
    EXPECT_FALSE(parser.IsOneParamFunction(QStringLiteral("IF")));
    // The second DeleteFunc of the same name removes the N-parameter IF, after which no IF call
    // parses.
    parser.DeleteFunc(QStringLiteral("If"));
    EXPECT_EQ(ErrorOf([&] { Evaluated(QStringLiteral("IF(1,2,3)")); }),
              "Syntax error in expression IF(1,2,3) | IF(1,2,3) | IF(1,2,3)");
    // A built-in function can be deleted like a registered one.
    parser.DeleteFunc(QStringLiteral("sin"));
    EXPECT_EQ(ErrorOf([&] { Evaluated(QStringLiteral("SIN(0)")); }),
              "Syntax error in expression SIN(0) | SIN(0) | SIN(0)");
}

TEST_F(TbcParserVocabularyTest, UseOfVariablesAndFunctions) {
    parser.SetExpression(QStringLiteral("SIN(x)+MAX(Y,1)+COS(0)+2^X"));
    // The used queries look into the parsed tree, so they parse first; this is why an unknown name
    // raises from IsVariableUsed at the end.
    EXPECT_TRUE(parser.IsVariableUsed(QStringLiteral("X")));
    EXPECT_TRUE(parser.IsVariableUsed(QStringLiteral("y")));
    EXPECT_FALSE(parser.IsVariableUsed(QStringLiteral("PI")));
    EXPECT_FALSE(parser.IsVariableUsed(QStringLiteral("Q")));
    EXPECT_TRUE(parser.IsFunctionUsed(QStringLiteral("sin")));
    EXPECT_TRUE(parser.IsFunctionUsed(QStringLiteral("Max")));
    EXPECT_FALSE(parser.IsFunctionUsed(QStringLiteral("COS"))) << "folded away";
    EXPECT_FALSE(parser.IsFunctionUsed(QStringLiteral("POW"))) << "^ is no call of POW";
    EXPECT_FALSE(parser.IsFunctionUsed(QStringLiteral("IF")))
        << "N-parameter functions are not asked";
    EXPECT_FALSE(parser.IsFunctionUsed(QStringLiteral("NOSUCH")));

    parser.SetExpression(QStringLiteral("Q"));
    EXPECT_THROW(parser.IsVariableUsed(QStringLiteral("Q")), EbcParserError) << "it parses";
}

TEST_F(TbcParserVocabularyTest, UnknownNamesGoToTheHandler) {
    QStringList asked;
    long double preset = -1;
    // The handler receives each unknown name upper-cased, with the value preset to 0. BAR is left
    // at 0, so foo*2+bar+x is 5*2+0+0=10.
    parser.SetOnVariableFound([&](TbcParser* sender, const QString& name, long double& value) {
        EXPECT_EQ(sender, &parser);
        asked << name;
        preset = value;
        if (name == QStringLiteral("FOO")) {
            value = 5;
        }
    });
    EXPECT_EQ(Evaluated(QStringLiteral("foo*2+bar+x")), 10);
    EXPECT_EQ(asked, QStringList({QStringLiteral("FOO"), QStringLiteral("BAR")}));
    EXPECT_EQ(preset, 0);
    EXPECT_TRUE(parser.IsVariableUsed(QStringLiteral("Foo")));
    // Only names the handler was asked about count as used; a handled name never counts as a
    // function.
    EXPECT_FALSE(parser.IsVariableUsed(QStringLiteral("BAZ")));
    EXPECT_FALSE(parser.IsFunctionUsed(QStringLiteral("FOO")));

    asked.clear();
    parser.Evaluate();
    EXPECT_EQ(asked.size(), 2) << "asked again at every evaluation";

    parser.SetOnVariableFound(nullptr);
    EXPECT_FALSE(parser.IsVariableUsed(QStringLiteral("FOO"))) << "only with a handler";
}

} // namespace
