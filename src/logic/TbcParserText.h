#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The lexical rules of the expression language: letter case, names, blanks and number literals.
namespace ParserText {

// The longest name of a variable or function.
inline constexpr qsizetype MaxNameLength = 255;

// Only a-z become A-Z; every other character (accented letters too) stays as it is.
QString AsciiUpper(QStringView text);

// A-Z, digits and "_" (the text is upper-cased before it is asked).
bool IsIdentifierChar(QChar c);
// Starts with A-Z or "_", continues with identifier characters; not empty.
bool IsIdentifier(QStringView text);

// Every run of identifier characters in the upper-cased expression, in order: the names it may
// read (and its number literals' digit runs, which no register is called).
QStringList IdentifierRuns(QStringView expression);

// Without spaces and control characters (anything up to U+0020) at both ends.
QStringView Trimmed(QStringView text);

// The value of an upper-cased number literal: optional sign, digits, optional "." and digits,
// optional "E", sign and digits; both digit runs may be empty ("E5" is 0). A text of two or more
// characters starting with "0" not followed by "." is never a number. The decimal separator is
// always ".". Empty when the text is no literal; an infinity when it is one too large to hold.
std::optional<long double> ReadNumberLiteral(QStringView text);

// The value as printf's "%.15Lg" writes it in the C locale, whatever the process locale.
QString FormatExtended(long double value);

} // namespace ParserText
