/*
 * Implements the lexical helpers: ASCII-only upper-casing, identifier tests and identifier runs,
 * trimming of control characters, and the reading and writing of number literals.
 * ReadNumberLiteral splits a literal into sign, integer digits, fraction digits and exponent.
 * LiteralValue then reassembles these into a C-locale string for std::from_chars and tells
 * underflow from overflow by adding the leading digit's order to the exponent. FormatExtended
 * writes values back with std::to_chars, so neither direction depends on the process locale.
 */
#include "logic/TbcParserText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace ParserText {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Advances position past the digits and returns them. The result is empty when no digit stands at
// position.
QStringView DigitRun(QStringView text, qsizetype& position) {
    const qsizetype start = position;
    while (position < text.size() && IsDigit(text[position])) {
        ++position;
    }
    return text.sliced(start, position - start);
}

// Decimal exponent of the first significant digit; empty when every digit is zero.
std::optional<std::int64_t> LeadingDigitOrder(QStringView integerDigits,
                                              QStringView fractionDigits) {
    // Example: integer digits "120" give order 2. Integer digits "0" with fraction "005" give
    // order -3.
    for (qsizetype i = 0; i < integerDigits.size(); ++i) {
        if (integerDigits[i] != u'0') {
            return integerDigits.size() - i - 1;
        }
    }
    for (qsizetype i = 0; i < fractionDigits.size(); ++i) {
        if (fractionDigits[i] != u'0') {
            return -(i + 1);
        }
    }
    return std::nullopt;
}

// The exponent's value, held at a bound far beyond any representable order of magnitude.
std::int64_t SaturatedExponent(bool negative, QStringView digits) {
    // Clamping keeps value * 10 from overflowing int64 on very long exponent digit strings.
    constexpr std::int64_t bound = 1'000'000'000;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        value = std::min(bound, value * 10 + (c.unicode() - u'0'));
    }
    return negative ? -value : value;
}

std::optional<long double> LiteralValue(bool negative, QStringView integerDigits,
                                        QStringView fractionDigits, bool exponentNegative,
                                        QStringView exponentDigits) {
    const std::optional<std::int64_t> order = LeadingDigitOrder(integerDigits, fractionDigits);
    if (!order) {
        // All-zero digits give a signed zero without calling from_chars, however large the
        // exponent, so "-0.0E99999" yields -0.
        return negative ? -0.0L : 0.0L;
    }
    // std::from_chars reads in the C locale whatever locale the application has set.
    std::string literal =
        integerDigits.isEmpty() ? std::string("0") : integerDigits.toLatin1().toStdString();
    if (!fractionDigits.isEmpty()) {
        literal += '.';
        literal += fractionDigits.toLatin1().toStdString();
    }
    if (!exponentDigits.isEmpty()) {
        literal += exponentNegative ? "e-" : "e";
        literal += exponentDigits.toLatin1().toStdString();
    }
    long double value = 0;
    const char* end = literal.data() + literal.size();
    const auto [stop, error] = std::from_chars(literal.data(), end, value);
    // Example: "1E-99999" has order 0 and exponent -99999, a negative sum, so it reads as 0.
    // "5E99999" becomes HUGE_VALL.
    if (error == std::errc::result_out_of_range) {
        // Too small is zero; too large is reported by the caller as an overflow.
        const bool tooSmall = *order + SaturatedExponent(exponentNegative, exponentDigits) < 0;
        value = tooSmall ? 0.0L : HUGE_VALL;
    } else if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

// Only a-z are changed, so lengths and positions stay the same, and non-ASCII letters still fail
// IsIdentifierChar.
QString AsciiUpper(QStringView text) {
    QString upper = text.toString();
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return upper;
}

bool IsIdentifierChar(QChar c) {
    return (c >= u'A' && c <= u'Z') || c == u'_' || IsDigit(c);
}

// Digits are identifier characters, so "x1+23" yields "X1" and "23".
QStringList IdentifierRuns(QStringView expression) {
    const QString upper = AsciiUpper(expression);
    QStringList runs;
    qsizetype position = 0;
    while (position < upper.size()) {
        if (!IsIdentifierChar(upper[position])) {
            ++position;
            continue;
        }
        const qsizetype start = position;
        while (position < upper.size() && IsIdentifierChar(upper[position])) {
            ++position;
        }
        runs.append(upper.sliced(start, position - start));
    }
    return runs;
}

bool IsIdentifier(QStringView text) {
    // Lower-case letters fail IsIdentifierChar, so the text must already be upper-cased.
    if (text.isEmpty() || IsDigit(text[0])) {
        return false;
    }
    for (const QChar c : text) {
        if (!IsIdentifierChar(c)) {
            return false;
        }
    }
    return true;
}

QStringView Trimmed(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Characters up to U+0020 cover the space, tab, line breaks and the other control characters.
    while (first < last && text[first].unicode() <= 0x20) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 0x20) {
        --last;
    }
    return text.sliced(first, last - first);
}

std::optional<long double> ReadNumberLiteral(QStringView text) {
    // Example: "07", "00" and "0E3" are rejected here, while "0" and "0.5" pass. The test looks at
    // the text's first two characters before any sign is read.
    if (text.size() >= 2 && text[0] == u'0' && text[1] != u'.') {
        return std::nullopt;
    }
    qsizetype position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        negative = text[position] == u'-';
        ++position;
    }
    // A lone sign has nothing left to read. "." alone passes on and reads as 0, since both digit
    // runs may be empty.
    if (position == text.size()) {
        return std::nullopt;
    }
    const QStringView integerDigits = DigitRun(text, position);
    QStringView fractionDigits;
    if (position < text.size() && text[position] == u'.') {
        ++position;
        fractionDigits = DigitRun(text, position);
    }
    bool exponentNegative = false;
    QStringView exponentDigits;
    // Only an upper-case "E" marks the exponent. An "E" with no digits after it, as in "1E+", is
    // no literal.
    if (position < text.size() && text[position] == u'E') {
        ++position;
        if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
            exponentNegative = text[position] == u'-';
            ++position;
        }
        exponentDigits = DigitRun(text, position);
        if (exponentDigits.isEmpty()) {
            return std::nullopt;
        }
    }
    // A leftover character, such as the "X" in "12X", makes the text no literal.
    if (position != text.size()) {
        return std::nullopt;
    }
    return LiteralValue(negative, integerDigits, fractionDigits, exponentNegative, exponentDigits);
}

QString FormatExtended(long double value) {
    // std::to_chars with a precision is defined as printf's "%.*Lg" in the C locale.
    char buffer[64];
    // Example: 0.1 is written as "0.1" and 1e20 as "1e+20". 64 bytes hold 15 significant digits,
    // sign, point and exponent.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace ParserText
