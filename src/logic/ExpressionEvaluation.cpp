#include "logic/ExpressionEvaluation.h"

#include "logic/RegisterIndex.h"
#include "logic/RegisterValueCache.h"
#include "logic/TbcParser.h"
#include "logic/TbcParserText.h"
#include "logic/TypeConversions.h"

#include <cmath>

namespace CRegistersLogicController {

namespace {

// Defines the variables of the registers that the expression names. The evaluator looks a name
// up only for an operand that is a whole identifier, and operands end at operators, brackets,
// commas and blanks, never inside a run of identifier characters; so the runs of the expression
// are all the names it can ask for, and defining only those gives the result that defining every
// register would.
void BindNamedRegisters(TbcParser& parser, const QString& expression, const RegisterIndex& index) {
    const QString upper = ParserText::AsciiUpper(expression);
    const qsizetype length = upper.size();
    qsizetype position = 0;
    while (position < length) {
        if (!ParserText::IsIdentifierChar(upper[position])) {
            ++position;
            continue;
        }
        const qsizetype start = position;
        while (position < length && ParserText::IsIdentifierChar(upper[position])) {
            ++position;
        }
        const QString name = upper.sliced(start, position - start);
        const auto found = index.VariableRegisters.constFind(name);
        if (found != index.VariableRegisters.cend()) {
            parser.CreateVar(name, static_cast<long double>(GetRegisterValue(found.value())));
        }
    }
}

} // namespace

std::int64_t EvaluateExpression(const QString& expression, std::int64_t value) {
    const RegisterIndex& index = CurrentRegisterIndex();
    TbcParser parser;
    parser.SetExpression(expression);
    parser.CreateVar(QStringLiteral("TRUE"), 1);
    parser.CreateVar(QStringLiteral("FALSE"), 0);
    parser.CreateVar(QStringLiteral("VALUE"), static_cast<long double>(value));
    if (index.VariableError) {
        throw *index.VariableError;
    }
    BindNamedRegisters(parser, expression, index);
    const auto narrowed = static_cast<double>(parser.Evaluate());
    return TypeConversions::TruncatedToInt64(std::ceil(narrowed));
}

} // namespace CRegistersLogicController
