#pragma once

#include <QChar>
#include <QStringView>

#include <span>
#include <vector>

// The functions an expression can call, and the built-in ones with the operators.
// A function reports an arithmetic fault by throwing `TArithmeticFault` (TbcParserError.h) or by
// returning an infinity or NaN; either becomes an `EbcArithmeticError` at the calling node.

using TDoubleArray = std::vector<long double>;
using TOneParamFunc = long double (*)(long double x);
// x is the left operand or first argument.
using TTwoParamFunc = long double (*)(long double x, long double y);
// The argument values in argument order.
using TNParamFunc = long double (*)(const TDoubleArray& arguments);

struct TOneParamBuiltIn {
    const char* Name;
    TOneParamFunc Function;
};
struct TTwoParamBuiltIn {
    const char* Name;
    TTwoParamFunc Function;
};
struct TNParamBuiltIn {
    const char* Name;
    TNParamFunc Function;
    int ParamCount;
};

// The built-in functions in registration order.
std::span<const TOneParamBuiltIn> OneParamBuiltIns();
std::span<const TTwoParamBuiltIn> TwoParamBuiltIns();
std::span<const TNParamBuiltIn> NParamBuiltIns();

// "!", "+" or "-" in front of an operand; null for any other character.
TOneParamFunc PrefixOperator(QChar symbol);
// One of | & = < > <= >= <> + - * / % ^; null for anything else.
TTwoParamFunc InfixOperator(QStringView symbol);

// Seeds the process-wide generator behind RND and RANDOM from a non-deterministic source.
void SeedRandomGenerator();
