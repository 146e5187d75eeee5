#include "logic/ExpressionCheck.h"

#include "logic/TbcParser.h"
#include "logic/TbcParserText.h"

namespace {

bool IsName(const QString& text) {
    if (text.isEmpty() || text[0].isDigit()) {
        return false;
    }
    for (const QChar c : text) {
        if (!ParserText::IsIdentifierChar(c)) {
            return false;
        }
    }
    return true;
}

// Every run of identifier characters that is a register becomes a variable, as the evaluation
// binds them; the value is immaterial to the parse.
void BindRegisters(TbcParser& parser, const QString& expression, const QSet<QString>& registers) {
    for (const QString& name : ParserText::IdentifierRuns(expression)) {
        if (registers.contains(name)) {
            parser.CreateVar(name, 1);
        }
    }
}

} // namespace

std::optional<ExpressionProblem> CheckExpression(const QString& expression,
                                                 const QSet<QString>& registers) {
    TbcParser parser;
    try {
        parser.SetExpression(expression);
        parser.CreateVar(QStringLiteral("TRUE"), 1);
        parser.CreateVar(QStringLiteral("FALSE"), 0);
        parser.CreateVar(QStringLiteral("VALUE"), 0);
        BindRegisters(parser, expression, registers);
        parser.Parse();
    } catch (const EbcArithmeticError& error) {
        // Constant parts are computed while parsing: this fault comes at every evaluation.
        return ExpressionProblem{QStringLiteral("bad-expression"), error.Message()};
    } catch (const EbcParserError& error) {
        const QString portion = error.GetInvalidPortionOfExpression().trimmed();
        if (IsName(portion) && !parser.IsFunction(portion)) {
            return ExpressionProblem{
                QStringLiteral("unknown-register"),
                QStringLiteral("the expression \"%1\" names %2, which is no register of the "
                               "description")
                    .arg(expression, portion)};
        }
        return ExpressionProblem{QStringLiteral("bad-expression"), error.Message()};
    }
    return std::nullopt;
}
