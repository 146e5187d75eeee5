/*
 * Evaluates a standalone expression with TbcParser, with no description involved. The first
 * positional argument is the expression, and each further NAME=VALUE becomes a parser variable
 * before evaluation.
 */
#include "Commands.h"

#include "logic/TbcParser.h"
#include "logic/TbcParserText.h"

#include <optional>

int RunEval(CliArguments& arguments) {
    const QStringList positional = arguments.Positional();
    if (positional.isEmpty()) {
        throw CliError(QStringLiteral("usage: pandrel-cli eval EXPR [NAME=VALUE...]"));
    }
    TbcParser parser;
    parser.SetExpression(positional.front());
    for (const QString& pair : positional.mid(1)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // A missing '=' goes straight to no value. Otherwise the value is upper-cased with
        // AsciiUpper before it is read as a number literal.
        const std::optional<long double> value =
            equals < 0
                ? std::nullopt
                : ParserText::ReadNumberLiteral(ParserText::AsciiUpper(pair.mid(equals + 1)));
        if (!value) {
            throw CliError(
                QStringLiteral("eval: expected NAME=VALUE with a number, not \"%1\"").arg(pair));
        }
        parser.CreateVar(pair.left(equals), *value);
    }
    PrintLine(ParserText::FormatExtended(parser.Evaluate()));
    return 0;
}
