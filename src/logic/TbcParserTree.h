#pragma once

#include "logic/TbcParserNodes.h"
#include "logic/TbcParserScan.h"

#include <QString>
#include <QStringView>

#include <memory>

class TbcParser;

// Raises the bracket errors of an upper-cased expression whose brackets are all round: a ")"
// without "(", a "(" never closed, and nesting deeper than TbcParser::MaxNestingDepth.
void CheckBrackets(const QString& text);

// Builds the parse tree of an upper-cased, bracket-checked expression against an evaluator's
// vocabulary. Nodes keep views into the expression, which must outlive them.
class TParseTreeBuilder {
public:
    TParseTreeBuilder(TbcParser& evaluator, QStringView expression)
        : FEvaluator(evaluator)
        , FExpression(expression)
        , FBrackets(expression) {}

    // Null when the text is not recognised; raises for an operand that is not recognised, a
    // function name that is too long, and a tree nested too deeply.
    std::unique_ptr<TNode> Build();

private:
    std::unique_ptr<TNode> Create(QStringView text, int depth, TSplitScan scan);
    // An operand or argument of `text`; raises when it is not recognised.
    std::unique_ptr<TNode> CreateOperand(QStringView operand, QStringView text, int depth,
                                         TSplitScan scan);
    std::unique_ptr<TNode> CreateOneParam(QStringView text, qsizetype split, int depth);
    std::unique_ptr<TNode> CreateTwoParam(QStringView text, qsizetype split, int depth,
                                          TSplitScan& scan);
    std::unique_ptr<TNode> CreateNParam(QStringView text, int depth);
    // Strips brackets around the whole text while what they enclose is balanced.
    QStringView WithoutRedundantBrackets(QStringView text) const;

    TbcParser& FEvaluator;
    QStringView FExpression;
    TBracketIndex FBrackets;
};
