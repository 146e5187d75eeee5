#pragma once

#include "logic/TbcParser.h"

#include <QStringList>

// An evaluator that also takes double-quoted strings, for the one function that reads them:
// STRLEN("text") is the length of the text. Each quoted string is replaced by
// "_PPARSER,<index in the string table>", where `_PPARSER` holds this evaluator's index in a
// process-wide list; a plain function finds the evaluator, and so the string, through it.
// User-interface thread only: the list is not locked.
class TbcParserEx : public TbcParser {
public:
    TbcParserEx();
    ~TbcParserEx() override;

    // Also empties the string table.
    void SetExpression(const QString& text) override;
    // Collects the quoted strings, then parses the text with each replaced; raises a
    // std::runtime_error for an unpaired quote.
    void Parse() override;
    void CreateDefaultFuncs() override;
    void CreateDefaultVars() override;

    QStringList GetStringTable() const { return FStringTable; }
    int GetParserIndex() const { return FParserIndex; }

private:
    // STRLEN(_PPARSER, i): the length of string i of the evaluator with that index.
    static long double StringLength(long double parserIndex, long double stringIndex);
    void CreateStringFuncs();
    void CreateStringVars();

    QStringList FStringTable;
    int FParserIndex;
};
