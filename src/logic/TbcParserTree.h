#pragma once

#include "logic/TbcParserNodes.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class TbcParser;

// Raises the bracket errors of an upper-cased expression whose brackets are all round: a ")"
// without "(", a "(" never closed, and nesting deeper than TbcParser::MaxNestingDepth.
void CheckBrackets(const QString& text);

// Builds the parse tree of an upper-cased, bracket-checked expression against an evaluator's
// vocabulary. Nodes keep views into `text`, which must outlive them.
class TParseTreeBuilder {
public:
    explicit TParseTreeBuilder(TbcParser& evaluator)
        : FEvaluator(evaluator) {}

    // Null when the text is not recognised; raises for an operand that is not recognised, a
    // function name that is too long, and a tree nested too deeply.
    std::unique_ptr<TNode> Build(QStringView text);

private:
    // The split points of every prefix of one text, from one left-to-right scan. A left operand
    // is a prefix of its text, so a chain such as 1+2+...+n is scanned once, not once per level.
    struct TSplitScan {
        const QChar* Start = nullptr;
        qsizetype Length = -1; // the longest prefix it answers for
        // Where the split point moved, in increasing order: the split point of a prefix is the
        // last of these within it.
        std::vector<qsizetype> Splits;
        // The scan gives up here: every prefix at least this long has no split point.
        qsizetype GivenUpAt = 0;

        bool Covers(QStringView text) const;
        qsizetype SplitPoint(qsizetype prefixLength) const;
    };

    std::unique_ptr<TNode> Create(QStringView text, int depth, TSplitScan scan);
    // An operand or argument of `text`; raises when it is not recognised.
    std::unique_ptr<TNode> CreateOperand(QStringView operand, QStringView text, int depth,
                                         TSplitScan scan);
    std::unique_ptr<TNode> CreateOneParam(QStringView text, qsizetype split, int depth);
    std::unique_ptr<TNode> CreateTwoParam(QStringView text, qsizetype split, int depth,
                                          TSplitScan& scan);
    std::unique_ptr<TNode> CreateNParam(QStringView text, int depth);

    static TSplitScan ScanSplitPoints(QStringView text);

    TbcParser& FEvaluator;
};
