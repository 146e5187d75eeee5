/*
 * Implements the evaluator that takes strings: Parse swaps each quoted string for a reference into
 * FStringTable, and STRLEN, a plain two-parameter function, reaches that table through a
 * process-wide list of evaluators indexed by the _PPARSER variable. On construction an instance
 * takes the first free slot of the list, and on destruction it empties that slot, so indices are
 * reused.
 */
#include "logic/TbcParserEx.h"

#include "logic/TbcParserText.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Every live TbcParserEx at its index; a freed slot is taken by the next one made.
std::vector<TbcParserEx*>& Instances() {
    static std::vector<TbcParserEx*> instances;
    return instances;
}

int EnterInstance(TbcParserEx* evaluator) {
    // With slots {A, empty, C}, a new evaluator takes index 1; only when no slot is free is the
    // list extended.
    std::vector<TbcParserEx*>& instances = Instances();
    for (std::size_t i = 0; i < instances.size(); ++i) {
        if (!instances[i]) {
            instances[i] = evaluator;
            return int(i);
        }
    }
    instances.push_back(evaluator);
    return int(instances.size() - 1);
}

// The whole number in [0, count), or -1.
qsizetype IndexBelow(long double value, qsizetype count) {
    // 2.0 with count 3 gives 2, while 2.5, -1 and 3 all give -1.
    if (value >= 0 && value < static_cast<long double>(count) && value == std::trunc(value)) {
        return static_cast<qsizetype>(value);
    }
    return -1;
}

[[noreturn]] void RaiseGeneralError(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

TbcParserEx::TbcParserEx()
    : FParserIndex(EnterInstance(this)) {
    CreateStringFuncs();
    CreateStringVars();
}

TbcParserEx::~TbcParserEx() {
    Instances()[std::size_t(FParserIndex)] = nullptr;
}

void TbcParserEx::SetExpression(const QString& text) {
    FStringTable.clear();
    TbcParser::SetExpression(text);
}

void TbcParserEx::Parse() {
    FStringTable.clear();
    const QString original = FExpression;
    // With an empty table, STRLEN("ab") becomes STRLEN(_PPARSER,0) and the table holds "ab". There
    // is no escape, so the next quote always closes the string.
    QString replaced;
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (original[i] != u'"') {
            replaced += original[i];
            continue;
        }
        const qsizetype close = original.indexOf(u'"', i + 1);
        if (close < 0) {
            RaiseGeneralError(QStringLiteral("Invalid string input. Quotes do not match: \"") +
                              original.mid(i + 1));
        }
        replaced += QStringLiteral("_PPARSER,") + QString::number(FStringTable.size());
        FStringTable << original.mid(i + 1, close - i - 1);
        i = close;
    }
    // Only this replaced text is upper-cased by the base Parse, so the table keeps the strings'
    // letter case. FExpression is restored on both paths, so GetExpression still shows the quotes.
    FExpression = replaced;
    try {
        TbcParser::Parse();
    } catch (...) {
        FExpression = original;
        throw;
    }
    FExpression = original;
}

void TbcParserEx::CreateDefaultFuncs() {
    TbcParser::CreateDefaultFuncs();
    // STRLEN is added after the built-ins, and CreateTwoParamFunc raises if it already exists.
    CreateStringFuncs();
}

void TbcParserEx::CreateDefaultVars() {
    TbcParser::CreateDefaultVars();
    CreateStringVars();
}

void TbcParserEx::CreateStringFuncs() {
    CreateTwoParamFunc(QStringLiteral("STRLEN"), StringLength);
}

void TbcParserEx::CreateStringVars() {
    CreateVar(QStringLiteral("_PPARSER"), FParserIndex);
}

long double TbcParserEx::StringLength(long double parserIndex, long double stringIndex) {
    // Both arguments must be whole numbers in range, and the parser index must name a live
    // evaluator; the length is counted in QString code units.
    const std::vector<TbcParserEx*>& instances = Instances();
    const qsizetype slot = IndexBelow(parserIndex, qsizetype(instances.size()));
    if (slot < 0 || !instances[std::size_t(slot)]) {
        RaiseGeneralError(QStringLiteral("Invalid parser index. Parameter was: ") +
                          ParserText::FormatExtended(parserIndex));
    }
    const QStringList& strings = instances[std::size_t(slot)]->FStringTable;
    const qsizetype index = IndexBelow(stringIndex, strings.size());
    if (index < 0) {
        RaiseGeneralError(
            QStringLiteral("Invalid string parameter. Valid string input is required. "
                           "Parameter was: ") +
            ParserText::FormatExtended(stringIndex));
    }
    return static_cast<long double>(strings[index].size());
}
