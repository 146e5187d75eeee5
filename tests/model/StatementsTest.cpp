/*
 * Checks how conditional statements render as text, and what default constraints and visual
 * formatting hold. Statements are built as shared const objects and rendered through ToString.
 * Nested statements render in place, so an IF inside a SWITCH case appears right after the case
 * label.
 */
#include "model/Statements.h"
#include "model/Constraints.h"
#include "model/VisualFormatting.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Wraps text as an Expression statement, which renders as that text unchanged.
StatementPtr Expr(const char* text) {
    return std::make_shared<const Expression>(QString::fromUtf8(text));
}

// Builds a SWITCH case pairing a case value with the statement it selects.
CasePtr MakeCase(const char* value, StatementPtr statement) {
    return std::make_shared<const Case>(Case{QString::fromUtf8(value), std::move(statement)});
}

struct RenderingCase {
    const char* name;
    StatementPtr statement;
    const char* expected;
};

class StatementRendering : public testing::TestWithParam<RenderingCase> {};

TEST_P(StatementRendering, RendersExactly) {
    EXPECT_EQ(GetParam().statement->ToString(), QString::fromUtf8(GetParam().expected));
}

// Plain statements and base conditionals render as empty text. IF and SWITCH start on a new line
// after a space, and each branch goes on its own line after a tab and a space. A plain ELSE or
// DEFAULT leaves its label followed by nothing.
INSTANTIATE_TEST_SUITE_P(
    Statements, StatementRendering,
    testing::Values(
        RenderingCase{"plain", MakePlainStatement(), ""},
        RenderingCase{"plainConditional", std::make_shared<const Conditional>(), ""},
        RenderingCase{"expression", Expr("VALUE*10"), "VALUE*10"},
        RenderingCase{"ifWithPlainElse",
                      std::make_shared<const IfConditional>(Expression(QStringLiteral("A>1")),
                                                            Expr("B"), MakePlainStatement()),
                      "\n IF A>1\n\t THEN B\n\t ELSE "},
        RenderingCase{"switchWithoutCases",
                      std::make_shared<const SwitchConditional>(Expression(QStringLiteral("S")),
                                                                Expr("D"), std::vector<CasePtr>{}),
                      "\n SWITCH S\n\t DEFAULT: D"},
        RenderingCase{"switchWithNestedIf",
                      std::make_shared<const SwitchConditional>(
                          Expression(QStringLiteral("HR_TYPE")), MakePlainStatement(),
                          std::vector<CasePtr>{MakeCase("0", Expr("1")),
                                               MakeCase("7", std::make_shared<const IfConditional>(
                                                                 Expression(QStringLiteral("X")),
                                                                 Expr("2"), Expr("3")))}),
                      "\n SWITCH HR_TYPE\n\t CASE 0 : 1\n\t CASE 7 : \n IF X\n\t THEN 2\n\t "
                      "ELSE 3\n\t DEFAULT: "}),
    [](const testing::TestParamInfo<RenderingCase>& param) { return param.param.name; });

// Default constraints hold five separate objects of the base Statement type, each rendering as
// empty text.
TEST(ConstraintsTest, DefaultHoldsFiveDistinctPlainStatements) {
    const Constraints constraints;
    const std::set<const Statement*> statements{
        constraints.Access.Writable.get(), constraints.Access.Displayable.get(),
        constraints.Access.Dynamic.get(), constraints.Range.LowerLimit.get(),
        constraints.Range.UpperLimit.get()};
    EXPECT_EQ(statements.size(), 5u);
    for (const Statement* statement : statements) {
        EXPECT_EQ(typeid(*statement), typeid(Statement));
        EXPECT_TRUE(statement->ToString().isEmpty());
    }
}

// Copies share the decimal representation and the transformation formulae objects instead of
// duplicating them.
TEST(VisualFormattingTest, CopySharesTheRepresentation) {
    VisualFormatting original;
    original.ComplexRepresentation =
        std::make_shared<const DecimalFormatting>(QStringLiteral("HR_DPPO"));
    const VisualFormatting copy = original;
    EXPECT_EQ(copy.ComplexRepresentation.get(), original.ComplexRepresentation.get());
    EXPECT_EQ(copy.ValueTransformation.TransformationFormulae.get(),
              original.ValueTransformation.TransformationFormulae.get());
}

} // namespace
