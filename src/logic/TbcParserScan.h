#pragma once

#include <QStringView>

#include <vector>

// Where an expression text divides (the split-point scan, FindLastOper), and the bracket
// structure that lets the scan of a sub-expression skip its bracketed groups.

// The brackets of a whole upper-cased expression whose brackets are round and balanced; built
// once per parse. Parts are views into that expression.
class TBracketIndex {
public:
    explicit TBracketIndex(QStringView expression);

    // Position of `part` in the expression.
    qsizetype Offset(QStringView part) const { return part.data() - FExpression.data(); }
    // Position of the ")" that closes the "(" at `open`.
    qsizetype Closing(qsizetype open) const { return FClosing[std::size_t(open)]; }
    // Whether a scan that enters the group at `open` meets three operator characters in a row
    // before it leaves the group, and so gives up.
    bool GivesUpInside(qsizetype open) const;

private:
    QStringView FExpression;
    std::vector<qsizetype> FClosing;
    // [k]: the first position at or after k before which the operator run exceeds two.
    std::vector<qsizetype> FGiveUpFrom;
};

// The split points of every prefix of one text, from one scan. A left operand is a prefix of its
// text, so a chain such as 1+2+...+n is scanned once, not once per level; bracketed groups that
// can neither hold the split point nor stop the scan are stepped over.
class TSplitScan {
public:
    TSplitScan() = default;
    TSplitScan(QStringView text, const TBracketIndex& brackets);

    // Whether it answers for `text`: a prefix of the text it scanned.
    bool Covers(QStringView text) const;
    // The split point (1-based position of the operator, 0 for none) of the first
    // `prefixLength` characters: the rightmost operator of the lowest priority that stands
    // outside all brackets and does not directly follow another operator character.
    qsizetype SplitPoint(qsizetype prefixLength) const;

private:
    const QChar* FStart = nullptr;
    qsizetype FLength = -1;
    // Where the split point moved, increasing: a prefix's split point is the last one within it.
    std::vector<qsizetype> FSplits;
    // Every prefix at least this long has no split point: the scan gave up there.
    qsizetype FGivenUpAt = 0;
};
