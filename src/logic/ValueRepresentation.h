#pragma once

#include "model/Registers.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// How the raw value of a register of the current device becomes the text a user sees, and back:
// transformation formula, type conversion, enumeration or decimal scaling, prefix and suffix.
namespace CRegistersLogicController {

// The first register of the current description with that identifier (compared with case); a
// new blank register when there is none, which shows its value as plain decimal text.
RegisterPtr FindRegister(const QString& uniqueIdentifier);
// The first physical register at that Modbus address; a new blank register when there is none.
RegisterPtr FindRegisterByAddress(std::uint16_t address);

// The cached value as the register shows it; empty text when the value is not known. Errors of
// the register's expressions (EbcParserError) and of its BCD1 decoding (ConversionError) reach
// the caller.
QString GetDisplayValue(const QString& uniqueIdentifier);
// Any raw value as the register would show it, whatever the cache holds for the register itself;
// empty text for NoValue. Raises what GetDisplayValue raises.
QString GetDisplayText(const QString& uniqueIdentifier, std::int64_t value);
// The raw value a shown text stands for; NoValue for empty text. The text may be typed without
// the prefix and suffix, with blanks around it, and with "." or "," as the decimal separator where
// no group separator could be meant. Raises ConversionError for a text that does not read as the
// register's number, and EbcParserError from its expressions.
std::int64_t GetRawValue(const QString& uniqueIdentifier, const QString& text);
// The texts of the register's enumeration in order; empty for a register without one.
QStringList GetEnumerationTexts(const QString& uniqueIdentifier);

} // namespace CRegistersLogicController
