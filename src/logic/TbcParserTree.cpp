/*
 * Turns an upper-cased expression with balanced brackets into a node tree by recursive descent
 * over views of its text. Create trims the text and strips enclosing brackets. It then tries, in
 * order: a number literal, a known variable, an unknown variable (only when an OnVariableFound
 * handler is set), a prefix operator or one-argument call, an infix operator or two-argument call,
 * and finally a call with three or more arguments. The split point comes from a TSplitScan that a
 * left operand inherits, so a left-leaning chain is scanned once, while every other operand starts
 * a fresh scan. Create returns null when nothing matches; CreateOperand turns that into an
 * EbcParserError and bounds the depth by TbcParser::MaxNestingDepth.
 */
#include "logic/TbcParserTree.h"

#include "logic/TbcParser.h"
#include "logic/TbcParserText.h"

#include <cmath>
#include <optional>
#include <vector>

using namespace ParserText;

namespace {

QString MaximumDepthSentence() {
    return QStringLiteral(" Maximum nesting depth is ") +
           QString::number(TbcParser::MaxNestingDepth) + QLatin1Char('.');
}

// The message reads "Sub expression <operand> in <text> verdict". The error also carries the whole
// current text and the operand.
EbcParserError OperandError(QStringView operand, QStringView text, const QString& verdict) {
    const QString operandText = operand.toString();
    const QString currentText = text.toString();
    return EbcParserError(QStringLiteral("Sub expression <") + operandText +
                              QStringLiteral("> in <") + currentText + QStringLiteral("> ") +
                              verdict,
                          currentText, operandText);
}

// A text "NAME (ARGUMENTS)": the name and the index of its "(".
struct TCall {
    QString Name;
    qsizetype Open;
};

// Example: "MAX (1,2)" gives Name "MAX" and Open 4. "(1)+(2)" gives an empty name, which no
// function table holds. A name over MaxNameLength throws instead of returning null.
std::optional<TCall> MatchCall(QStringView text) {
    if (!text.endsWith(u')')) {
        return std::nullopt;
    }
    qsizetype nameLength = 0;
    while (nameLength < text.size() && IsIdentifierChar(text[nameLength])) {
        if (++nameLength > MaxNameLength) {
            const QString whole = text.toString();
            throw EbcParserError(
                QStringLiteral("Function name in ") + whole +
                    QStringLiteral(" is too long. Maximum possible name length is ") +
                    QString::number(MaxNameLength) + QLatin1Char('.'),
                whole, whole.left(MaxNameLength));
        }
    }
    qsizetype open = nameLength;
    while (open < text.size() && text[open] == u' ') {
        ++open;
    }
    if (open >= text.size() || text[open] != u'(') {
        return std::nullopt;
    }
    return TCall{text.first(nameLength).toString(), open};
}

// The commas between the call's "(" and its final ")" that divide arguments: those at the call's
// own bracket level and before the last two characters; at most `limit` of them.
std::vector<qsizetype> ArgumentCommas(QStringView text, qsizetype open, std::size_t limit) {
    // Example: "F(1,2,3)" gives the commas at 3 and 5. The i < size - 2 test keeps a comma right
    // before the final ")" from dividing arguments.
    std::vector<qsizetype> commas;
    qsizetype depth = 1;
    for (qsizetype i = open + 1; i < text.size() - 1 && commas.size() < limit; ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')') {
            --depth;
        } else if (text[i] == u',' && depth == 1 && i < text.size() - 2) {
            commas.push_back(i);
        }
    }
    return commas;
}

// Both bounds are excluded: Between("F(1,2)", 1, 3) is "1".
QStringView Between(QStringView text, qsizetype before, qsizetype after) {
    return text.sliced(before + 1, after - before - 1);
}

} // namespace

// k is 1-based, so the reported index counts the offending bracket itself. Example: "())" is a
// mismatch at index 3, and "(()" is a missing ")".
void CheckBrackets(const QString& text) {
    qsizetype depth = 0;
    for (qsizetype k = 1; k <= text.size(); ++k) {
        const QChar c = text[k - 1];
        if (c == u'(' && ++depth > TbcParser::MaxNestingDepth) {
            throw EbcParserError(QStringLiteral("Brackets in expression ") + text +
                                     QStringLiteral(" are nested too deeply at index ") +
                                     QString::number(k) + QLatin1Char('.') + MaximumDepthSentence(),
                                 text, text.left(k));
        }
        if (c == u')' && --depth < 0) {
            throw EbcParserError(QStringLiteral("Bracket mismatch in expression ") + text +
                                     QStringLiteral(" at index ") + QString::number(k) +
                                     QLatin1Char('.'),
                                 text, text.left(k));
        }
    }
    if (depth > 0) {
        throw EbcParserError(QStringLiteral("Missing bracket \")\" in expression ") + text +
                                 QLatin1Char('.'),
                             text, text);
    }
}

std::unique_ptr<TNode> TParseTreeBuilder::Build() {
    // The root is at depth 1 and starts with an empty scan, which covers no text.
    return Create(FExpression, 1, {});
}

// Example: "((1+2))" becomes "1+2" and "( (1) )" becomes "1". "(1)+(2)" is kept, because its first
// "(" closes at index 2. A bare "()" is left as it is.
QStringView TParseTreeBuilder::WithoutRedundantBrackets(QStringView text) const {
    // The expression's brackets are balanced, so what a "(" and the final ")" enclose is
    // balanced exactly when that ")" closes that "(".
    while (text.size() > 2 && text.front() == u'(' && text.back() == u')' &&
           FBrackets.Closing(FBrackets.Offset(text)) == FBrackets.Offset(text) + text.size() - 1) {
        text = Trimmed(text.sliced(1, text.size() - 2));
    }
    return text;
}

std::unique_ptr<TNode> TParseTreeBuilder::Create(QStringView text, int depth, TSplitScan scan) {
    text = WithoutRedundantBrackets(Trimmed(text));
    // An empty text, or one made only of blanks and brackets like "()", yields null, which
    // CreateOperand reports as not valid.
    if (text.isEmpty()) {
        return nullptr;
    }
    if (const std::optional<long double> value = ReadNumberLiteral(text)) {
        // A literal too large to hold fails at parse time as an overflow of that literal's text.
        if (std::isinf(*value)) {
            RaiseArithmeticError(ArithmeticFaultReason::Overflow, text);
        }
        return std::make_unique<TBasicNode>(*value);
    }
    if (IsIdentifier(text)) {
        // A name longer than MaxNameLength is never looked up as a variable, but it can still
        // become an unknown-variable node.
        if (text.size() <= MaxNameLength) {
            if (const long double* cell = FEvaluator.FindVariableCell(text.toString())) {
                return std::make_unique<TVarNode>(cell, text);
            }
        }
        if (FEvaluator.FOnVariableFound) {
            return std::make_unique<TUnknownVarNode>(text, &FEvaluator);
        }
    }
    // An inherited scan covers the text only if it starts at the same character and is no longer.
    // Stripped brackets or a right operand therefore force a new scan.
    if (!scan.Covers(text)) {
        scan = TSplitScan(text, FBrackets);
    }
    const qsizetype split = scan.SplitPoint(text.size());
    // Split 0 means no usable operator, and 1 means the operator is the first character, a prefix.
    // When CreateOneParam returns null for split 1, CreateTwoParam finds an empty left side and
    // also returns null.
    if (split <= 1) {
        if (std::unique_ptr<TNode> node = CreateOneParam(text, split, depth)) {
            return node;
        }
    }
    if (std::unique_ptr<TNode> node = CreateTwoParam(text, split, depth, scan)) {
        return node;
    }
    return CreateNParam(text, depth);
}

std::unique_ptr<TNode> TParseTreeBuilder::CreateOperand(QStringView operand, QStringView text,
                                                        int depth, TSplitScan scan) {
    // The check comes before recursing, so no operand is ever built at a depth above
    // MaxNestingDepth.
    if (depth >= TbcParser::MaxNestingDepth) {
        throw OperandError(operand, text,
                           QStringLiteral("is nested too deeply.") + MaximumDepthSentence());
    }
    std::unique_ptr<TNode> node = Create(operand, depth + 1, std::move(scan));
    if (!node) {
        throw OperandError(operand, text, QStringLiteral("is not valid."));
    }
    return node;
}

std::unique_ptr<TNode> TParseTreeBuilder::CreateOneParam(QStringView text, qsizetype split,
                                                         int depth) {
    // Example: "-X" applies the "-" prefix to "X". A "*" in front has no prefix function and
    // yields null.
    if (split == 1) {
        const TOneParamFunc prefix = PrefixOperator(text[0]);
        if (!prefix || text.size() < 2) {
            return nullptr;
        }
        return std::make_unique<TOneParamNode>(CreateOperand(text.sliced(1), text, depth, {}),
                                               prefix, text);
    }
    const std::optional<TCall> call = MatchCall(text);
    // The argument needs at least one character between "(" and ")".
    if (!call || call->Open >= text.size() - 2) {
        return nullptr;
    }
    // The argument is everything between "(" and the final ")", commas included, so a one-argument
    // call written with two arguments fails as an invalid operand.
    const auto function = FEvaluator.FOneParamFuncs.constFind(call->Name);
    if (function == FEvaluator.FOneParamFuncs.cend()) {
        return nullptr;
    }
    const QStringView argument = Between(text, call->Open, text.size() - 1);
    return std::make_unique<TOneParamNode>(CreateOperand(argument, text, depth, {}), function->Func,
                                           text);
}

std::unique_ptr<TNode> TParseTreeBuilder::CreateTwoParam(QStringView text, qsizetype split,
                                                         int depth, TSplitScan& scan) {
    if (split > 0) {
        const qsizetype at = split - 1;
        // An operator in the last position has no right operand.
        if (at == text.size() - 1) {
            return nullptr;
        }
        // Example: in "A<=B" the split is at "<", the symbol is "<=", the left side is "A" and the
        // right side is "B".
        const bool twoCharacters =
            (text[at] == u'<' && (text[at + 1] == u'>' || text[at + 1] == u'=')) ||
            (text[at] == u'>' && text[at + 1] == u'=');
        const qsizetype symbolLength = twoCharacters ? 2 : 1;
        const TTwoParamFunc function = InfixOperator(text.sliced(at, symbolLength));
        const QStringView left = text.first(at);
        const QStringView right = text.sliced(at + symbolLength);
        if (!function || left.isEmpty() || right.isEmpty()) {
            return nullptr;
        }
        // The left operand is a prefix of text and so reuses this scan. The right operand is
        // scanned afresh.
        std::unique_ptr<TNode> leftNode = CreateOperand(left, text, depth, std::move(scan));
        std::unique_ptr<TNode> rightNode = CreateOperand(right, text, depth, {});
        return std::make_unique<TTwoParamNode>(std::move(leftNode), std::move(rightNode), function,
                                               text);
    }
    const std::optional<TCall> call = MatchCall(text);
    if (!call) {
        return nullptr;
    }
    const auto function = FEvaluator.FTwoParamFuncs.constFind(call->Name);
    if (function == FEvaluator.FTwoParamFuncs.cend()) {
        return nullptr;
    }
    // Brackets hide inner commas, and the last outer comma divides the arguments. Example:
    // "F(G(1,2),3)" splits into "G(1,2)" and "3".
    const std::vector<qsizetype> commas = ArgumentCommas(text, call->Open, SIZE_MAX);
    if (commas.empty()) {
        return nullptr;
    }
    std::unique_ptr<TNode> leftNode =
        CreateOperand(Between(text, call->Open, commas.back()), text, depth, {});
    std::unique_ptr<TNode> rightNode =
        CreateOperand(Between(text, commas.back(), text.size() - 1), text, depth, {});
    return std::make_unique<TTwoParamNode>(std::move(leftNode), std::move(rightNode),
                                           function->Func, text);
}

std::unique_ptr<TNode> TParseTreeBuilder::CreateNParam(QStringView text, int depth) {
    const std::optional<TCall> call = MatchCall(text);
    if (!call) {
        return nullptr;
    }
    const auto record = FEvaluator.FNParamFuncs.constFind(call->Name);
    // Functions with fewer than three parameters are handled by the one- and two-parameter paths.
    if (record == FEvaluator.FNParamFuncs.cend() || record->ParamCount < 3) {
        return nullptr;
    }
    const std::size_t commaCount = std::size_t(record->ParamCount) - 1;
    std::vector<qsizetype> bounds = ArgumentCommas(text, call->Open, commaCount);
    // Fewer dividing commas than ParamCount - 1 means too few arguments for this function.
    if (bounds.size() < commaCount) {
        return nullptr;
    }
    // Commas after the last counted one stay inside the last argument.
    bounds.insert(bounds.begin(), call->Open);
    // bounds now hold the "(", the counted commas and the final ")". Each adjacent pair encloses
    // one argument.
    bounds.push_back(text.size() - 1);
    std::vector<std::unique_ptr<TNode>> children;
    children.reserve(bounds.size() - 1);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        children.push_back(CreateOperand(Between(text, bounds[i], bounds[i + 1]), text, depth, {}));
    }
    return std::make_unique<TNParamNode>(std::move(children), record->Func, text);
}
