#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Whether the evaluator can parse a description's expression, before a screen needs its value.
struct ExpressionProblem {
    // "unknown-register" for a name that is neither a register nor the evaluator's own, else
    // "bad-expression".
    QString Code;
    QString Message; // the evaluator's own where it gives one
};

// `registers` holds the identifiers of the description's registers in upper case, as the
// evaluator names them. Nothing when the expression parses.
std::optional<ExpressionProblem> CheckExpression(const QString& expression,
                                                 const QSet<QString>& registers);
