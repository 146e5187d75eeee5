/*
 * Defines the arithmetic behind the evaluator: the operators, the built-in one-, two- and
 * N-parameter functions, and the tables that name them. A fault is thrown as a TArithmeticFault
 * carrying a fixed reason text, for the calling node to turn into an error. Integer work first
 * truncates or rounds the extended value into 64 bits and faults when it does not fit. RND and
 * RANDOM draw from one process-wide 64-bit Mersenne Twister, which keeps its default seed until
 * SeedRandomGenerator runs.
 */
#include "logic/TbcParserFunctions.h"

#include "logic/TbcParserError.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

[[noreturn]] void Fault(const char* reason) {
    throw TArithmeticFault{reason};
}

// Comparisons and logic operators give 1 for true and 0 for false.
long double Truth(bool condition) {
    return condition ? 1.0L : 0.0L;
}

// Values outside the 64-bit range have no integer to stand for them.
std::int64_t ToInt64(long double integral) {
    constexpr long double limit = 9223372036854775808.0L; // 2^63, exact in 80 bits
    // The negated test also rejects NaN, for which every comparison is false; 2^63 faults, while
    // -2^63 converts.
    if (!(integral >= -limit && integral < limit)) {
        Fault(ArithmeticFaultReason::IntegerOverflow);
    }
    return static_cast<std::int64_t>(integral);
}

std::int64_t TruncToInt64(long double x) {
    return ToInt64(std::trunc(x));
}

// Rounded to the nearest integer, ties to even, and cut to the low 32 bits.
std::uint32_t Low32Bits(long double x) {
    // 2.5 becomes 2 and 3.5 becomes 4, and -1 keeps all 32 low bits set.
    const std::int64_t rounded = ToInt64(std::nearbyint(x));
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(rounded));
}

std::mt19937_64& RandomGenerator() {
    static std::mt19937_64 generator;
    return generator;
}

// Uniform in [0, 1): 64 random bits scaled by 2^-64 are exact in the 64-bit mantissa.
long double RandomFraction() {
    return static_cast<long double>(RandomGenerator()()) * 0x1p-64L;
}

// Operators.
long double Not(long double x) {
    // Any nonzero value counts as true: !0 is 1 and !-3 is 0.
    return Truth(x == 0);
}
long double Identity(long double x) {
    return x;
}
long double Negate(long double x) {
    return -x;
}
long double Or(long double x, long double y) {
    return Truth(x != 0 || y != 0);
}
long double And(long double x, long double y) {
    return Truth(x != 0 && y != 0);
}
long double Equal(long double x, long double y) {
    return Truth(x == y);
}
long double NotEqual(long double x, long double y) {
    return Truth(x != y);
}
long double Less(long double x, long double y) {
    return Truth(x < y);
}
long double Greater(long double x, long double y) {
    return Truth(x > y);
}
long double LessOrEqual(long double x, long double y) {
    return Truth(x <= y);
}
long double GreaterOrEqual(long double x, long double y) {
    return Truth(x >= y);
}
long double Add(long double x, long double y) {
    return x + y;
}
long double Subtract(long double x, long double y) {
    return x - y;
}
long double Multiply(long double x, long double y) {
    return x * y;
}

long double Divide(long double x, long double y) {
    // 0/0 faults as an invalid operation and any other x/0 as a division by zero, so division
    // never yields an infinity or NaN from a zero divisor.
    if (y == 0) {
        Fault(x == 0 ? ArithmeticFaultReason::InvalidOperation
                     : ArithmeticFaultReason::DivisionByZero);
    }
    return x / y;
}

// Integer quotient, truncated toward zero.
long double IntegerDivide(long double x, long double y) {
    // Both operands are truncated first, so 7.9 % 2.5 is 7 / 2 = 3; the lowest 64-bit value
    // divided by -1 has no 64-bit quotient and faults.
    const std::int64_t dividend = TruncToInt64(x);
    const std::int64_t divisor = TruncToInt64(y);
    if (divisor == 0) {
        Fault(ArithmeticFaultReason::DivisionByZero);
    }
    if (divisor == -1 && dividend == std::numeric_limits<std::int64_t>::min()) {
        Fault(ArithmeticFaultReason::IntegerOverflow);
    }
    const std::int64_t quotient = dividend / divisor;
    return static_cast<long double>(quotient);
}

long double Power(long double x, long double y) {
    // Zero to a negative power faults, while 0^0 goes to std::pow, which gives 1.
    if (x == 0 && y < 0) {
        Fault(ArithmeticFaultReason::DivisionByZero);
    }
    return std::pow(x, y);
}

// One-parameter functions.
long double Sqr(long double x) {
    return x * x;
}
long double Sin(long double x) {
    return std::sin(x);
}
long double Cos(long double x) {
    return std::cos(x);
}
long double Tan(long double x) {
    return std::tan(x);
}

long double ArcCos(long double x) {
    // The end points and the out-of-range marker are fixed values that descriptions rely on.
    if (x == -1) {
        return 3.141592L;
    }
    if (x == 1) {
        return 0;
    }
    if (x < -1 || x > 1) {
        return 999999;
    }
    // Inside (-1, 1) the result is pi/2 - atan(x / sqrt(1 - x^2)); x = 0 gives 2*atan(1), which is
    // pi/2.
    return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0L);
}

long double ArcTan(long double x) {
    return std::atan(x);
}
long double Sinh(long double x) {
    return (std::exp(x) - std::exp(-x)) * 0.5L;
}
long double Cosh(long double x) {
    return (std::exp(x) + std::exp(-x)) * 0.5L;
}

long double Cotan(long double x) {
    const long double tangent = std::tan(x);
    // The tangent of 0 is 0, so COTAN(0) faults.
    if (tangent == 0) {
        Fault(ArithmeticFaultReason::DivisionByZero);
    }
    return 1 / tangent;
}

long double Exp(long double x) {
    return std::exp(x);
}

// A logarithm is defined for positive numbers only.
long double CheckedLog(long double x) {
    if (x <= 0) {
        Fault(ArithmeticFaultReason::InvalidOperation);
    }
    return std::log(x);
}

long double Ln(long double x) {
    return CheckedLog(x);
}

long double Log10(long double x) {
    // CheckedLog is called here only for its check, and its result is dropped.
    CheckedLog(x);
    return std::log10(x);
}

long double Sqrt(long double x) {
    return std::sqrt(x);
}
long double Abs(long double x) {
    return std::fabs(x);
}
long double Sign(long double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
long double Trunc(long double x) {
    return std::trunc(x);
}

long double Ceil(long double x) {
    // 2.3 gives 3, -2.3 gives -2 and 4 stays 4.
    return x - std::trunc(x) > 0 ? std::trunc(x + 1) : std::trunc(x);
}

long double Floor(long double x) {
    // -2.3 gives -3, 2.3 gives 2 and 4 stays 4.
    return x - std::trunc(x) < 0 ? std::trunc(x - 1) : std::trunc(x);
}

long double Rnd(long double x) {
    // The argument is truncated, scaled by a fraction in [0, 1) and truncated again, so RND(10) is
    // a whole number from 0 to 9 and RND(-10) one from -9 to 0.
    return std::trunc(std::trunc(x) * RandomFraction());
}
long double Random(long double x) {
    // There is no truncation here: RANDOM(10) lies in [0, 10).
    return x * RandomFraction();
}

// Two-parameter functions. POW is its own function so that a tree using "^" does not count as
// calling POW.
long double Pow(long double x, long double y) {
    return Power(x, y);
}
long double IntPow(long double x, long double n) {
    // Only the exponent is truncated: INTPOW(2, 3.7) is 2^3 = 8.
    return Power(x, std::trunc(n));
}

long double LogN(long double base, long double x) {
    // Both logarithms are checked first, so a base or value that is not positive faults as an
    // invalid operation. Base 1 has logarithm 0 and faults as a division by zero; LOGN(2, 8) is 3.
    const long double baseLog = CheckedLog(base);
    const long double valueLog = CheckedLog(x);
    if (baseLog == 0) {
        Fault(ArithmeticFaultReason::DivisionByZero);
    }
    return valueLog / baseLog;
}

long double Min(long double x, long double y) {
    // When y is not less than x the result is x, so equal arguments and a NaN y both give x.
    return y < x ? y : x;
}
long double Max(long double x, long double y) {
    return y > x ? y : x;
}

// Remainder of the truncated integers, with the sign of x.
long double Mod(long double x, long double y) {
    // MOD(-7, 3) is -1, and MOD(7.9, -2.5) is 7 % -2 = 1.
    const std::int64_t dividend = TruncToInt64(x);
    const std::int64_t divisor = TruncToInt64(y);
    if (divisor == 0) {
        Fault(ArithmeticFaultReason::DivisionByZero);
    }
    // The hardware division traps for the lowest value by -1; the remainder is 0 anyway.
    return divisor == -1 ? 0.0L : static_cast<long double>(dividend % divisor);
}

long double BitAnd(long double x, long double y) {
    // AND(6, 3) is 2 and OR(6, 3) is 7; the 32-bit result is read as signed, so OR(-1, 0) is -1.
    return static_cast<std::int32_t>(Low32Bits(x) & Low32Bits(y));
}

long double BitOr(long double x, long double y) {
    return static_cast<std::int32_t>(Low32Bits(x) | Low32Bits(y));
}

// N-parameter functions. Every argument has been evaluated already.
long double If(const TDoubleArray& arguments) {
    // Since both branches have been evaluated, a fault in the branch not taken still raises.
    return arguments[0] != 0 ? arguments[1] : arguments[2];
}

// AND and OR in the two-parameter table are bitwise functions, separate from the logical & and |
// operators.
constexpr TOneParamBuiltIn OneParamTable[] = {
    {"SQR", Sqr},     {"SIN", Sin},   {"COS", Cos},     {"TAN", Tan},     {"ACOS", ArcCos},
    {"ATAN", ArcTan}, {"SINH", Sinh}, {"COSH", Cosh},   {"COTAN", Cotan}, {"EXP", Exp},
    {"LN", Ln},       {"LOG", Log10}, {"SQRT", Sqrt},   {"ABS", Abs},     {"SIGN", Sign},
    {"TRUNC", Trunc}, {"CEIL", Ceil}, {"FLOOR", Floor}, {"RND", Rnd},     {"RANDOM", Random},
};

constexpr TTwoParamBuiltIn TwoParamTable[] = {
    {"INTPOW", IntPow}, {"POW", Pow}, {"LOGN", LogN},  {"MIN", Min},
    {"MAX", Max},       {"MOD", Mod}, {"AND", BitAnd}, {"OR", BitOr},
};

constexpr TNParamBuiltIn NParamTable[] = {
    {"IF", If, 3},
};

} // namespace

std::span<const TOneParamBuiltIn> OneParamBuiltIns() {
    return OneParamTable;
}
std::span<const TTwoParamBuiltIn> TwoParamBuiltIns() {
    return TwoParamTable;
}
std::span<const TNParamBuiltIn> NParamBuiltIns() {
    return NParamTable;
}

TOneParamFunc PrefixOperator(QChar symbol) {
    switch (symbol.unicode()) {
    case u'!':
        return Not;
    case u'+':
        return Identity;
    case u'-':
        return Negate;
    default:
        // Any other character is no prefix operator and gives nullptr.
        return nullptr;
    }
}

// The whole symbol must match, so "<=" is found only when both characters are passed; an unknown
// symbol gives nullptr.
TTwoParamFunc InfixOperator(QStringView symbol) {
    struct Entry {
        const char16_t* Symbol;
        TTwoParamFunc Function;
    };
    static constexpr Entry table[] = {
        {u"|", Or},
        {u"&", And},
        {u"=", Equal},
        {u"<", Less},
        {u">", Greater},
        {u"<=", LessOrEqual},
        {u">=", GreaterOrEqual},
        {u"<>", NotEqual},
        {u"+", Add},
        {u"-", Subtract},
        {u"*", Multiply},
        {u"/", Divide},
        {u"%", IntegerDivide},
        {u"^", Power},
    };
    for (const Entry& entry : table) {
        if (symbol == QStringView(entry.Symbol)) {
            return entry.Function;
        }
    }
    return nullptr;
}

void SeedRandomGenerator() {
    std::random_device source;
    // The seed is built from two draws of std::random_device, the first shifted up 32 bits and
    // combined with the second by XOR.
    RandomGenerator().seed((static_cast<std::uint64_t>(source()) << 32) ^ source());
}
