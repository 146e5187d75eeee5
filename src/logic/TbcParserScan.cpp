#include "logic/TbcParserScan.h"

#include <algorithm>

namespace {

// Scan priorities: lower binds more loosely; 0 is no operator.
int OperatorPriority(QChar c) {
    switch (c.unicode()) {
    case u'|':
        return 1;
    case u'&':
        return 2;
    case u'!':
        return 3;
    case u'=':
        return 4;
    case u'<':
    case u'>':
        return 5;
    case u'+':
    case u'-':
        return 7;
    case u'*':
    case u'/':
    case u'%':
        return 9;
    case u'^':
        return 12;
    default:
        return 0;
    }
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The number of consecutive operator characters after the character at `i` of `text`, given
// the number before it. It depends on nothing before the last bracket, so inside a group it is
// the same whether the scan began at the start of the whole expression or of a part of it.
qsizetype RunAfter(QStringView text, qsizetype i, qsizetype run) {
    const QChar c = text[i];
    if (c == u' ') {
        return run;
    }
    if (OperatorPriority(c) > 0) {
        // "<=", ">=" and "<>" count as one operator character.
        const QChar opening = run > 0 ? text[i - run] : QChar();
        const bool joined =
            (c == u'=' && (opening == u'<' || opening == u'>')) || (c == u'>' && opening == u'<');
        return joined ? run : run + 1;
    }
    if (c != u'E') {
        return 0; // brackets and any other character
    }
    // An exponent mark ("1E-3") makes the sign after it no operator; an "E" ending a name does
    // not.
    if (i == 0) {
        return 0;
    }
    if (!IsDigit(text[i - 1])) {
        return run;
    }
    qsizetype j = i - 1;
    while (j >= 0 && (IsDigit(text[j]) || text[j] == u'.')) {
        --j;
    }
    if (j < 0) {
        return IsDigit(text[0]) ? run + 1 : run;
    }
    const bool inName = (text[j] >= u'A' && text[j] <= u'Z') || text[j] == u'_';
    return inName ? 0 : run + 1;
}

} // namespace

TBracketIndex::TBracketIndex(QStringView expression)
    : FExpression(expression)
    , FClosing(std::size_t(expression.size()), -1)
    , FGiveUpFrom(std::size_t(expression.size()) + 1, expression.size() + 1) {
    std::vector<qsizetype> open;
    qsizetype run = 0;
    std::vector<bool> givesUpBefore(std::size_t(expression.size()), false);
    for (qsizetype k = 0; k < expression.size(); ++k) {
        givesUpBefore[std::size_t(k)] = run > 2;
        if (expression[k] == u'(') {
            open.push_back(k);
        } else if (expression[k] == u')' && !open.empty()) {
            FClosing[std::size_t(open.back())] = k;
            open.pop_back();
        }
        run = RunAfter(expression, k, run);
    }
    for (qsizetype k = expression.size() - 1; k >= 0; --k) {
        FGiveUpFrom[std::size_t(k)] =
            givesUpBefore[std::size_t(k)] ? k : FGiveUpFrom[std::size_t(k) + 1];
    }
}

bool TBracketIndex::GivesUpInside(qsizetype open) const {
    // The "(" sets the run to 0, so from there on the run is the one of the whole expression.
    return FGiveUpFrom[std::size_t(open) + 1] <= Closing(open);
}

TSplitScan::TSplitScan(QStringView text, const TBracketIndex& brackets)
    : FStart(text.data())
    , FLength(text.size())
    , FGivenUpAt(text.size() + 1) {
    const qsizetype offset = brackets.Offset(text);
    qsizetype depth = 0;
    qsizetype run = 0;
    int best = 13;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (run > 2) {
            FGivenUpAt = i + 1; // three operator characters in a row
            break;
        }
        const QChar c = text[i];
        if (c == u'(' && depth >= 0) {
            // Inside a group entered at depth 0 or more nothing is outside all brackets; unless
            // the run exceeds two in there, its ")" leaves the scan as the "(" found it.
            const qsizetype close = brackets.Closing(offset + i) - offset;
            if (close < text.size() && !brackets.GivesUpInside(offset + i)) {
                i = close;
                run = 0;
                continue;
            }
        }
        const int priority = OperatorPriority(c);
        if (priority > 0 && depth <= 0 && run == 0 && priority <= best) {
            best = priority;
            FSplits.push_back(i + 1);
        }
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        }
        run = RunAfter(text, i, run);
    }
}

bool TSplitScan::Covers(QStringView text) const {
    return FStart == text.data() && text.size() <= FLength;
}

qsizetype TSplitScan::SplitPoint(qsizetype prefixLength) const {
    if (prefixLength >= FGivenUpAt) {
        return 0;
    }
    const auto after = std::upper_bound(FSplits.begin(), FSplits.end(), prefixLength);
    return after == FSplits.begin() ? 0 : *(after - 1);
}
