#pragma once

#include "model/VisualFormatting.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

// A text that does not read as the number a conversion needs. Screens catch it and take the value
// as unknown.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString())
        , FMessage(message) {}

    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// The type conversions between a raw register value and its text: decimal, floating, hexadecimal,
// binary and the three packed-decimal codings. Numbers that users read and type have ASCII digits
// and signs and no group separators under every locale; only their decimal separator is that of
// QLocale(), and a typed one may be "." or "," where no group separator could be meant. A minus
// sign is "-", and the Unicode minus (U+2212) reads as one.
namespace TypeConversions {

// The value truncated toward zero; 0x8000000000000000 when it is outside the 64-bit range or not
// a number.
std::int64_t TruncatedToInt64(double value);

// A signed decimal 64-bit integer: leading spaces, an optional sign and ASCII digits, nothing
// after.
std::optional<std::int64_t> ReadInteger(const QString& text);
// The same, raising ConversionError for a text that is not such an integer.
std::int64_t IntegerFromText(const QString& text);
// The text without every character other than 0-9.
QString OnlyDigits(const QString& text);
// A floating-point number with the regional decimal separator, or with "." or "," instead where
// that cannot be a group separator ("2.5" and "2,5" under every locale, but "1.234" only where "."
// is the decimal separator); empty for anything else, infinite and not-a-number texts included.
std::optional<double> ReadRegionalFloat(const QString& text);
// The general format with up to 15 significant digits and the regional decimal separator.
QString RegionalGeneralText(double value);
// Exactly `decimals` digits after the regional decimal separator, none when it is 0.
QString RegionalFixedText(double value, int decimals);

// The raw value as text by the target type, when the source type is "int"/"integer"; the signed
// decimal text otherwise. Raises ConversionError where a BCD1 value has too few decimal nibbles.
QString ValueToText(const TypeConversion& conversion, std::int64_t value);
// The raw value a text stands for, by the target type alone. Raises ConversionError for a text
// that does not read as the type's number; BCD1 and BCD2 give NoValue for a text that is not an
// integer instead.
std::int64_t TextToValue(const TypeConversion& conversion, const QString& text);

} // namespace TypeConversions
