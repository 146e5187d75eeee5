/*
 * Reduces a register's lower and upper limit statements to whole-number bounds on VALUE, using the
 * cached values of the registers they read. Reduce follows each conditional down the branch that
 * the current values choose. ReduceExpression splits the expression it reaches at top-level "&",
 * and ApplyComparison turns each comparison of VALUE with a VALUE-free expression into a bound;
 * both limits tighten one shared Bounds. Every reason the limits cannot be bounds is thrown as
 * Unreducible and mapped to a Kind in GetPermittedRange, which checks the result against IsInRange
 * itself before calling it Bounded.
 */
#include "logic/PermittedRange.h"

#include "logic/ExpressionEvaluation.h"
#include "logic/RegisterIndex.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/TbcParserText.h"
#include "logic/ValueRepresentation.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace CRegistersLogicController {

namespace {

using Kind = PermittedRange::Kind;

// Ends the reduction with what keeps the limits from being bounds.
struct Unreducible {
    // The Kind that GetPermittedRange returns as the result when this is caught.
    Kind Status;
};

const QString kValueName = QStringLiteral("VALUE");

bool IsOpening(QChar c) {
    return c == u'(' || c == u'[' || c == u'{';
}

bool IsClosing(QChar c) {
    return c == u')' || c == u']' || c == u'}';
}

bool ReadsValue(const QString& expression) {
    return ParserText::IdentifierRuns(expression).contains(kValueName);
}

// A bound computed from a register that was never read would be computed from NoValue.
void RequireKnownValues(const QString& expression) {
    const RegisterIndex& index = CurrentRegisterIndex();
    // Names that are no register's expression variable, such as VALUE itself, are skipped; the
    // first read register still holding NoValue stops the reduction as ValuesUnknown.
    for (const QString& name : ParserText::IdentifierRuns(expression)) {
        const auto found = index.VariableRegisters.constFind(name);
        if (found != index.VariableRegisters.cend() && GetRegisterValue(found.value()) == NoValue) {
            throw Unreducible{Kind::ValuesUnknown};
        }
    }
}

// The parts of the text between the separator characters that stand outside every bracket.
QStringList SplitOutsideBrackets(const QString& text, QChar separator) {
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    // All three bracket kinds count alike for depth, so "A&(B&C)" splits into "A" and "(B&C)".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsOpening(text[i])) {
            ++depth;
        } else if (IsClosing(text[i])) {
            --depth;
        } else if (depth == 0 && text[i] == separator) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last separator is always appended, so text without the separator is one
    // part and a size above one means the separator occurred.
    parts.append(text.mid(start));
    return parts;
}

// Without brackets that enclose the whole text.
QString Unbracketed(QString text) {
    text = text.trimmed();
    while (text.size() >= 2 && IsOpening(text.front()) && IsClosing(text.back())) {
        int depth = 0;
        qsizetype closing = -1;
        // The outer pair is removed only when the bracket at the front closes at the very end:
        // "((a))" becomes "a", while "(a)+(b)" stays as it is, because its first bracket closes at
        // index 2.
        for (qsizetype i = 0; i < text.size() && closing < 0; ++i) {
            depth += IsOpening(text[i]) ? 1 : IsClosing(text[i]) ? -1 : 0;
            if (depth == 0) {
                closing = i;
            }
        }
        if (closing != text.size() - 1) {
            break;
        }
        text = text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

struct Comparison {
    QString Left;
    QString Operator;
    QString Right;
};

// The one comparison outside the brackets; none when there are none or several.
std::optional<Comparison> ComparisonOf(const QString& text) {
    std::optional<Comparison> found;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsOpening(c)) {
            ++depth;
            continue;
        }
        if (IsClosing(c)) {
            --depth;
            continue;
        }
        if (depth != 0 || (c != u'<' && c != u'>' && c != u'=')) {
            continue;
        }
        // Only "<=", "<>" and ">=" are read as one operator; any other pair counts as two
        // comparisons, so "==" or "=<" gives none.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        const bool twoCharacters =
            (c == u'<' && (next == u'=' || next == u'>')) || (c == u'>' && next == u'=');
        if (found) {
            return std::nullopt;
        }
        const qsizetype length = twoCharacters ? 2 : 1;
        found = Comparison{text.left(i).trimmed(), text.mid(i, length), QString()};
        found->Right = text.mid(i + length).trimmed();
        // Skips the operator's second character so that ">=" is not met again as "=".
        // "VALUE>=-110*10^HR_DPPO" gives Left "VALUE", Operator ">=" and Right "-110*10^HR_DPPO".
        i += length - 1;
    }
    return found;
}

// "E op VALUE" read as "VALUE op' E".
QString Mirrored(const QString& op) {
    // For "10<VALUE" the operator becomes ">", read as VALUE>10.
    if (op == QLatin1String("<")) {
        return QStringLiteral(">");
    }
    if (op == QLatin1String(">")) {
        return QStringLiteral("<");
    }
    if (op == QLatin1String("<=")) {
        return QStringLiteral(">=");
    }
    if (op == QLatin1String(">=")) {
        return QStringLiteral("<=");
    }
    // "=" and "<>" read the same either way round; any other text is passed on for ApplyComparison
    // to reject.
    return op;
}

bool IsValue(const QString& side) {
    // Case and enclosing brackets do not matter: "(value)" counts as VALUE.
    return ParserText::AsciiUpper(Unbracketed(side)) == kValueName;
}

// Every comparison only tightens these, keeping the largest lower and the smallest upper bound;
// Nothing records a false VALUE-free condition or a branch that states nothing.
struct Bounds {
    std::optional<std::int64_t> Lower;
    std::optional<std::int64_t> Upper;
    bool Nothing = false;

    void AtLeast(std::int64_t bound) { Lower = Lower ? std::max(*Lower, bound) : bound; }
    void AtMost(std::int64_t bound) { Upper = Upper ? std::min(*Upper, bound) : bound; }
};

// The evaluator rounds up, so the expression gives its ceiling and its negation its floor.
std::int64_t Rounded(const QString& expression, bool up) {
    // For 2.5 the ceiling comes from "2.5" as 3, and the floor from "-(2.5)" as -(-2) = 2.
    const std::int64_t result = up ? EvaluateExpression(expression, 0)
                                   : EvaluateExpression(QStringLiteral("-(%1)").arg(expression), 0);
    // Outside the 64-bit range the evaluator gives the lowest value, which is no bound.
    if (result == std::numeric_limits<std::int64_t>::min()) {
        // Throwing here also keeps the negation below from overflowing.
        throw Unreducible{Kind::NotABound};
    }
    return up ? result : -result;
}

// One comparison of VALUE with an expression of other values; raw values are whole numbers.
void ApplyComparison(const QString& op, const QString& bound, Bounds& bounds) {
    // Checked before any evaluation, so an unread register reports ValuesUnknown rather than an
    // evaluation error.
    RequireKnownValues(bound);
    if (op == QLatin1String(">=")) {
        // Raw values are whole, so VALUE>=2.5 first lets 3 through: the ceiling.
        bounds.AtLeast(Rounded(bound, true));
    } else if (op == QLatin1String(">")) {
        // VALUE>2.5 and VALUE>2 both start at floor+1 = 3; the check below keeps the +1 from
        // overflowing.
        const std::int64_t floor = Rounded(bound, false);
        if (floor == std::numeric_limits<std::int64_t>::max()) {
            throw Unreducible{Kind::NotABound};
        }
        bounds.AtLeast(floor + 1);
    } else if (op == QLatin1String("<=")) {
        // VALUE<=2.5 ends at the floor, 2.
        bounds.AtMost(Rounded(bound, false));
    } else if (op == QLatin1String("<")) {
        // VALUE<3 and VALUE<2.5 both end at ceiling-1 = 2; Rounded never returns the lowest value,
        // so the -1 cannot overflow.
        bounds.AtMost(Rounded(bound, true) - 1);
    } else if (op == QLatin1String("=")) {
        // "=2.5" gives lower 3 and upper 2, which GetPermittedRange reports as Nothing.
        bounds.AtLeast(Rounded(bound, true));
        bounds.AtMost(Rounded(bound, false));
    } else {
        // "<>" shuts out a single value and gives no interval, so it is no bound.
        throw Unreducible{Kind::NotABound};
    }
}

void ReduceExpression(const QString& text, Bounds& bounds) {
    // Alternatives joined by "|" at the top level are not reduced.
    if (SplitOutsideBrackets(text, u'|').size() > 1) {
        throw Unreducible{Kind::NotABound};
    }
    for (const QString& part : SplitOutsideBrackets(text, u'&')) {
        const QString conjunct = Unbracketed(part);
        // A conjunct that does not read VALUE is decided now, and a false one makes every value
        // fail. The loop goes on, so a later conjunct that cannot be reduced still decides the
        // result.
        if (!ReadsValue(conjunct)) {
            RequireKnownValues(conjunct);
            bounds.Nothing = bounds.Nothing || EvaluateExpression(conjunct, 0) == 0;
            continue;
        }
        const std::optional<Comparison> comparison = ComparisonOf(conjunct);
        if (!comparison) {
            throw Unreducible{Kind::NotABound};
        }
        // VALUE must stand alone on one side and must not appear on the other, so "VALUE*2<10" is
        // NotABound.
        if (IsValue(comparison->Left) && !ReadsValue(comparison->Right)) {
            ApplyComparison(comparison->Operator, comparison->Right, bounds);
        } else if (IsValue(comparison->Right) && !ReadsValue(comparison->Left)) {
            ApplyComparison(Mirrored(comparison->Operator), comparison->Left, bounds);
        } else {
            throw Unreducible{Kind::NotABound};
        }
    }
}

// Where a limit is evaluated, a statement that states nothing counts as 0: it lets nothing
// through.
void Reduce(const StatementPtr& statement, Bounds& bounds) {
    if (const Expression* expression = AsExpression(statement)) {
        ReduceExpression(expression->Text, bounds);
        return;
    }
    QString choosing;
    if (const auto* choice = dynamic_cast<const IfConditional*>(statement.get())) {
        choosing = choice->Condition.Text;
    } else if (const auto* selection = dynamic_cast<const SwitchConditional*>(statement.get())) {
        choosing = selection->Selector.Text;
    } else {
        bounds.Nothing = true;
        return;
    }
    // A selector that read VALUE would choose different branches for different values, so no
    // single branch could give the bounds.
    if (ReadsValue(choosing)) {
        throw Unreducible{Kind::NotABound};
    }
    RequireKnownValues(choosing);
    // The selector does not read VALUE, so the 0 passed for it changes nothing.
    Reduce(ChosenBranch(statement, 0), bounds);
}

// The limits themselves decide: the bounds pass and the values just outside them do not, or the
// reading of the rule was wrong.
bool Confirmed(const QString& uniqueIdentifier, const Bounds& bounds) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    // Bounds 0 and 200 are confirmed only if 0 and 200 pass and -1 and 201 fail; the extreme
    // 64-bit values skip the outside probe, which would overflow.
    if (bounds.Lower &&
        (!IsInRange(uniqueIdentifier, *bounds.Lower) ||
         (*bounds.Lower != lowest && IsInRange(uniqueIdentifier, *bounds.Lower - 1)))) {
        return false;
    }
    return !bounds.Upper ||
           (IsInRange(uniqueIdentifier, *bounds.Upper) &&
            (*bounds.Upper == highest || !IsInRange(uniqueIdentifier, *bounds.Upper + 1)));
}

} // namespace

PermittedRange GetPermittedRange(const QString& uniqueIdentifier) {
    const Range& limits = FindRegister(uniqueIdentifier)->Constraints.Range;
    Bounds bounds;
    try {
        // Both limits fold into one Bounds, and a limit that is absent adds nothing.
        for (const StatementPtr& limit : {limits.LowerLimit, limits.UpperLimit}) {
            if (IsStatementPresent(limit)) {
                Reduce(limit, bounds);
            }
        }
        // This comes before Confirmed, which would fail when no value passes; an empty interval
        // such as lower 3 and upper 2 counts as Nothing too.
        if (bounds.Nothing || (bounds.Lower && bounds.Upper && *bounds.Lower > *bounds.Upper)) {
            return {Kind::Nothing, std::nullopt, std::nullopt};
        }
        if (!Confirmed(uniqueIdentifier, bounds)) {
            return {Kind::NotABound, std::nullopt, std::nullopt};
        }
    } catch (const Unreducible& reason) {
        return {reason.Status, std::nullopt, std::nullopt};
    } catch (const std::exception&) {
        // The evaluator's errors and the conversions' both derive from it.
        return {Kind::NotABound, std::nullopt, std::nullopt};
    }
    // With neither bound set, Bounded means that the limits let every value through.
    return {Kind::Bounded, bounds.Lower, bounds.Upper};
}

} // namespace CRegistersLogicController
