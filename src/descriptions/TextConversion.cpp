/*
 * Turns description-file text into 32-bit integers and booleans, giving no value instead of
 * throwing when the text does not fit. ParseBoolean tries the two words first and then falls back
 * to ParseInteger, which does all digit work through DigitValue.
 */
#include "TextConversion.h"

namespace {

// Gives the value of one hexadecimal digit in either letter case, or -1. Callers reject values at
// or above the base, so "a" in decimal text fails as well.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<std::int32_t> ParseInteger(const QString& text) {
    qsizetype position = 0;
    const qsizetype length = text.size();
    while (position < length && text[position] == QLatin1Char(' ')) {
        ++position;
    }
    bool negative = false;
    if (position < length &&
        (text[position] == QLatin1Char('-') || text[position] == QLatin1Char('+'))) {
        negative = text[position] == QLatin1Char('-');
        ++position;
    }
    int base = 10;
    // Only one prefix is taken. With "$0x1", base 16 starts at "0", then "x" is no digit, so the
    // whole text fails.
    if (position < length && text[position] == QLatin1Char('$')) {
        base = 16;
        ++position;
    } else if (position < length &&
               (text[position] == QLatin1Char('x') || text[position] == QLatin1Char('X'))) {
        base = 16;
        ++position;
    } else if (position + 1 < length && text[position] == QLatin1Char('0') &&
               (text[position + 1] == QLatin1Char('x') || text[position + 1] == QLatin1Char('X'))) {
        base = 16;
        position += 2;
    }
    // Empty text, spaces alone, a lone sign or a bare prefix such as "-$" has no digits and fails
    // here.
    if (position == length) {
        return std::nullopt;
    }
    // Hexadecimal may reach 0xFFFFFFFF. Decimal may reach 2147483648 so that "-2147483648" parses;
    // the unsigned "2147483648" of the same magnitude is rejected after the loop.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : 0x80000000ull;
    std::uint64_t magnitude = 0;
    for (; position < length; ++position) {
        const int value = DigitValue(text[position].unicode());
        if (value < 0 || value >= base) {
            return std::nullopt;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(value);
        // Checking after every digit keeps the magnitude at most limit*16+15, far below 64-bit
        // overflow, however long the text is.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (base == 10 && !negative && magnitude == 0x80000000ull) {
        return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // The negation is done in unsigned arithmetic and then reinterpreted. "$FFFFFFFF" gives bits
    // 0xFFFFFFFF, which reads as -1, and "-$1" gives 0u-1, also -1.
    const auto value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return value;
}

std::optional<bool> ParseBoolean(const QString& text) {
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // Any parseable integer counts, so "0x0" is false and "-1" is true. Text such as "yes" gives
    // no value.
    if (const std::optional<std::int32_t> number = ParseInteger(text)) {
        return *number != 0;
    }
    return std::nullopt;
}
