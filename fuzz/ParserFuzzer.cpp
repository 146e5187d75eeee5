// Feeds arbitrary text to the expression evaluator. Every input must end in a finite value or an
// error of the evaluator, never in a crash, a hang, a stack overflow, a leak, or an infinity or
// NaN handed out as a value; folding constants must not change the outcome.
#include "logic/TbcParser.h"
#include "logic/TbcParserEx.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

// RND and RANDOM draw anew at every evaluation.
bool IsRandom(const QString& expression) {
    return expression.contains(QStringLiteral("RND"), Qt::CaseInsensitive) ||
           expression.contains(QStringLiteral("RANDOM"), Qt::CaseInsensitive);
}

template <class Parser>
std::optional<long double> Outcome(Parser& parser, const QString& expression) {
    parser.CreateVar(QStringLiteral("A"), 3);
    parser.CreateVar(QStringLiteral("b"), -2.5L);
    parser.SetExpression(expression);
    try {
        const long double value = parser.Evaluate();
        if (!std::isfinite(value) || (!IsRandom(expression) && parser.Evaluate() != value)) {
            __builtin_trap();
        }
        (void)parser.IsVariableUsed(QStringLiteral("A"));
        (void)parser.IsFunctionUsed(QStringLiteral("SIN"));
        return value;
    } catch (const EbcParserError&) {
        return std::nullopt;
    }
}

std::optional<long double> PlainOutcome(const QString& expression, bool optimizationOn) {
    TbcParser parser;
    parser.SetOptimizationOn(optimizationOn);
    return Outcome(parser, expression);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString expression =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<long double> folded = PlainOutcome(expression, true);
    const std::optional<long double> unfolded = PlainOutcome(expression, false);
    if (!IsRandom(expression) && folded != unfolded) {
        __builtin_trap();
    }

    // Strings, STRLEN and names resolved by the handler.
    TbcParserEx parser;
    parser.SetOnVariableFound([](TbcParser*, const QString& name, long double& value) {
        value = static_cast<long double>(name.size());
    });
    try {
        (void)Outcome(parser, expression);
    } catch (const std::runtime_error&) {
        // the string errors of TbcParserEx
    }
    return 0;
}
