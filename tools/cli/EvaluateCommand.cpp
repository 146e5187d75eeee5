/*
 * Evaluates a register expression against a loaded description and prints the result. --VALUE
 * gives the raw value the expression sees.
 */
#include "Commands.h"
#include "DescriptionSession.h"

#include "logic/ExpressionEvaluation.h"

int RunEvaluate(CliArguments& arguments) {
    const QString valueText = arguments.TakeOption(QStringLiteral("--VALUE"));
    OpenDescriptionSession(arguments);
    const QStringList positional = arguments.Positional();
    if (positional.size() != 1) {
        throw CliError(QStringLiteral("usage: pandrel-cli evaluate --description FILE "
                                      "[--value UID=RAW...] [--VALUE RAW] EXPR"));
    }
    // An empty or missing --VALUE gives 0; any other text must read as a signed 64-bit integer.
    const std::int64_t value =
        valueText.isEmpty() ? 0 : RawValueArgument(valueText, QStringLiteral("--VALUE"));
    PrintLine(
        QString::number(CRegistersLogicController::EvaluateExpression(positional.front(), value)));
    return 0;
}
