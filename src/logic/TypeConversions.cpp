#include "logic/TypeConversions.h"

#include "logic/RegisterValueCache.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <utility>

namespace TypeConversions {

namespace {

enum class TargetKind { Decimal, Floating, Hexadecimal, Binary, Bcd, Bcd1, Bcd2, Other };

TargetKind KindOf(const QString& typeName) {
    static const std::array<std::pair<QLatin1String, TargetKind>, 11> names{{
        {QLatin1String("int"), TargetKind::Decimal},
        {QLatin1String("integer"), TargetKind::Decimal},
        {QLatin1String("float"), TargetKind::Floating},
        {QLatin1String("double"), TargetKind::Floating},
        {QLatin1String("hexa"), TargetKind::Hexadecimal},
        {QLatin1String("hexadecimal"), TargetKind::Hexadecimal},
        {QLatin1String("bin"), TargetKind::Binary},
        {QLatin1String("binary"), TargetKind::Binary},
        {QLatin1String("BCD"), TargetKind::Bcd},
        {QLatin1String("BCD1"), TargetKind::Bcd1},
        {QLatin1String("BCD2"), TargetKind::Bcd2},
    }};
    for (const auto& [name, kind] : names) {
        if (typeName.compare(name, Qt::CaseInsensitive) == 0) {
            return kind;
        }
    }
    return TargetKind::Other;
}

ConversionError NotA(const QString& text, const char* what) {
    return ConversionError(
        QStringLiteral("\"%1\" is not a valid %2 value.").arg(text, QLatin1String(what)));
}

QString HexadecimalText(std::int64_t value, qsizetype minimumDigits) {
    return QString::number(static_cast<std::uint64_t>(value), 16)
        .toUpper()
        .rightJustified(minimumDigits, u'0');
}

// Up to 16 significant digits, either letter case; the 64 bits wrap into the signed range.
std::optional<std::int64_t> ReadHexadecimal(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c.unicode() - u'0';
        } else if (c >= u'A' && c <= u'F') {
            digit = c.unicode() - u'A' + 10;
        } else if (c >= u'a' && c <= u'f') {
            digit = c.unicode() - u'a' + 10;
        }
        if (digit < 0 || value > (UINT64_MAX >> 4)) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(value);
}

std::int64_t ReadHexadecimalOrRaise(const QString& text) {
    if (const std::optional<std::int64_t> value = ReadHexadecimal(text)) {
        return *value;
    }
    throw NotA(text, "hexadecimal");
}

std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

QString BinaryText(std::int64_t value) {
    return QString::number(static_cast<std::uint32_t>(value), 2).rightJustified(16, u'0');
}

// A "1" at position k from the right adds the signed 32-bit value 1 << (k mod 32), so 32 digits
// with a leading 1 read as a negative number; every other character counts as 0.
std::int64_t ReadBinary(const QString& text) {
    std::int64_t value = 0;
    const qsizetype length = text.size();
    for (qsizetype k = 0; k < length; ++k) {
        if (text[length - 1 - k] == u'1') {
            value += static_cast<std::int32_t>(std::uint32_t{1} << (k % 32));
        }
    }
    return value;
}

// Each nibble shown as one decimal digit; nibbles A to F are left out.
QString BcdText(std::int64_t value) {
    return OnlyDigits(HexadecimalText(value, 4));
}

// Twelve nibbles: sign (1 is negative), overflow (not shown), ten decimal digits.
QString Bcd1Text(std::int64_t value) {
    const QString hexadecimal = HexadecimalText(value, 12);
    const QString digits = OnlyDigits(hexadecimal);
    if (digits.size() < 3) {
        throw NotA(hexadecimal, "BCD1");
    }
    const std::int64_t magnitude = digits.mid(2, 10).toLongLong();
    return QString::number(digits.front() == u'1' ? -magnitude : magnitude);
}

std::int64_t EncodeBcd1(const QString& text) {
    const std::optional<std::int64_t> number = ReadInteger(text);
    if (!number) {
        return CRegistersLogicController::NoValue;
    }
    const std::uint64_t magnitude = Magnitude(*number);
    const QString nibbles = QLatin1String(*number < 0 ? "1" : "0") +
                            QLatin1String(magnitude > 9999999999u ? "1" : "0") +
                            QString::number(magnitude).rightJustified(10, u'0');
    return ReadHexadecimalOrRaise(nibbles);
}

// Twelve decimal digits: sign (1 is negative), digit count of a negative number, ten digits.
QString Bcd2Text(std::int64_t value) {
    const QString signedText = QString::number(value);
    const QString digits =
        QString(std::max<qsizetype>(0, 12 - signedText.size()), u'0') + OnlyDigits(signedText);
    const std::int64_t magnitude = digits.mid(2, 10).toLongLong();
    return QString::number(digits.front() == u'1' ? -magnitude : magnitude);
}

std::int64_t EncodeBcd2(const QString& text) {
    const std::optional<std::int64_t> number = ReadInteger(text);
    if (!number) {
        return CRegistersLogicController::NoValue;
    }
    const bool negative = *number < 0;
    // Counted on the text as typed; a count of ten or more is no decimal digit, and the code
    // then does not read back.
    const qsizetype count = negative ? text.size() - 1 : 0;
    const QString code = QLatin1String(negative ? "1" : "0") +
                         (count <= 9 ? QChar(u'0' + static_cast<char16_t>(count)) : QChar(u':')) +
                         QString::number(Magnitude(*number)).rightJustified(10, u'0');
    return IntegerFromText(code);
}

// Truncated toward zero; a number outside the 64-bit range is no raw value either.
std::int64_t ReadFloatingValue(const QString& text) {
    const std::optional<double> number = ReadRegionalFloat(text);
    const double truncated = number ? std::trunc(*number) : 0;
    if (!number || truncated < -0x1p63 || truncated >= 0x1p63) {
        throw NotA(text, "floating point");
    }
    return static_cast<std::int64_t>(truncated);
}

constexpr QChar kUnicodeMinus = QChar(0x2212);

// The C locale writes and reads ASCII digits and signs whatever the regional settings; a locale of
// its own would bring native digits (Arabic, Persian) or a minus sign the user cannot type back
// (Swedish, Norwegian, Finnish).
QLocale PortableLocale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Whether the mark at `position` may separate thousands: one to three digits before it, not a lone
// "0", and exactly three after it, as in "1.234" or "12,500".
bool MayGroupThousands(const QString& text, qsizetype position) {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype before = 0;
    while (position - before > 0 && isDigit(text[position - before - 1])) {
        ++before;
    }
    qsizetype after = 0;
    while (position + after + 1 < text.size() && isDigit(text[position + after + 1])) {
        ++after;
    }
    const bool loneZero = before == 1 && text[position - 1] == u'0';
    return before >= 1 && before <= 3 && !loneZero && after == 3;
}

// A number in the C locale's text with the region's decimal separator, and its exponent mark
// where that is a Latin "E".
QString Regional(QString portable) {
    const QLocale regional;
    const QString separator = regional.decimalPoint();
    if (separator != QLatin1String(".")) {
        portable.replace(u'.', separator);
    }
    if (regional.exponential() == QLatin1String("E")) {
        portable.replace(u'e', u'E');
    }
    return portable;
}

} // namespace

std::int64_t TruncatedToInt64(double value) {
    const double truncated = std::trunc(value);
    if (!(truncated >= -0x1p63 && truncated < 0x1p63)) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(truncated);
}

std::optional<std::int64_t> ReadInteger(const QString& text) {
    qsizetype position = 0;
    const qsizetype length = text.size();
    while (position < length && text[position] == u' ') {
        ++position;
    }
    bool negative = false;
    if (position < length &&
        (text[position] == u'-' || text[position] == kUnicodeMinus || text[position] == u'+')) {
        negative = text[position] != u'+';
        ++position;
    }
    if (position == length) {
        return std::nullopt;
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : INT64_MAX;
    std::uint64_t magnitude = 0;
    for (; position < length; ++position) {
        const QChar c = text[position];
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c.unicode() - u'0');
        if (magnitude > (limit - digit) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

std::int64_t IntegerFromText(const QString& text) {
    if (const std::optional<std::int64_t> value = ReadInteger(text)) {
        return *value;
    }
    throw NotA(text, "integer");
}

QString OnlyDigits(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        }
    }
    return digits;
}

std::optional<double> ReadRegionalFloat(const QString& text) {
    QString portable = text;
    portable.replace(kUnicodeMinus, u'-');
    const QString separator = QLocale().decimalPoint();
    const bool regionalUsed = !separator.isEmpty() && portable.contains(separator);
    for (const QChar other : {QChar(u'.'), QChar(u',')}) {
        if (separator == other) {
            continue;
        }
        const qsizetype position = portable.indexOf(other);
        if (position < 0) {
            continue;
        }
        // Beside the region's own separator, or more than once, the other mark groups digits; and
        // a text that may be grouped must not read as a number a thousand times smaller.
        if (regionalUsed || portable.count(other) > 1 || MayGroupThousands(portable, position)) {
            return std::nullopt;
        }
        portable[position] = u'.';
    }
    if (separator != QLatin1String(".")) {
        portable.replace(separator, QLatin1String("."));
    }
    bool ok = false;
    const double value = PortableLocale().toDouble(portable, &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString RegionalGeneralText(double value) {
    return Regional(PortableLocale().toString(value, 'g', 15));
}

QString RegionalFixedText(double value, int decimals) {
    return Regional(PortableLocale().toString(value, 'f', decimals));
}

QString ValueToText(const TypeConversion& conversion, std::int64_t value) {
    if (KindOf(conversion.SourceType) != TargetKind::Decimal) {
        return QString::number(value);
    }
    switch (KindOf(conversion.TargetType)) {
    case TargetKind::Floating:
        return RegionalGeneralText(static_cast<double>(value));
    case TargetKind::Hexadecimal:
        return HexadecimalText(value, 4);
    case TargetKind::Binary:
        return BinaryText(value);
    case TargetKind::Bcd:
        return BcdText(value);
    case TargetKind::Bcd1:
        return Bcd1Text(value);
    case TargetKind::Bcd2:
        return Bcd2Text(value);
    case TargetKind::Decimal:
    case TargetKind::Other:
        break;
    }
    return QString::number(value);
}

std::int64_t TextToValue(const TypeConversion& conversion, const QString& text) {
    switch (KindOf(conversion.TargetType)) {
    case TargetKind::Floating:
        return ReadFloatingValue(text);
    case TargetKind::Hexadecimal:
    case TargetKind::Bcd:
        return ReadHexadecimalOrRaise(text);
    case TargetKind::Binary:
        return ReadBinary(text);
    case TargetKind::Bcd1:
        return EncodeBcd1(text);
    case TargetKind::Bcd2:
        return EncodeBcd2(text);
    case TargetKind::Decimal:
    case TargetKind::Other:
        break;
    }
    return IntegerFromText(text);
}

} // namespace TypeConversions
