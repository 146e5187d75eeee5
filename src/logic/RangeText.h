#pragma once

#include <QString>

// The permitted values of a register said in its own units and format, as the description panel
// and the out-of-range message show them, in the current language.
namespace CRegistersLogicController {

// "0.0 to 20.0 s", "at least 1", "Pt100, J, K" for a register with options; or why the values
// cannot be stated. From the cached values of the registers its limits read.
QString GetPermittedValuesText(const QString& uniqueIdentifier);

// The register as the user knows it: its translated name with its mnemonic, "Filter (FILT)".
QString GetShownName(const QString& uniqueIdentifier);

// The message for a value outside the register's limits: the register by its shown name, the
// value as the user typed it and, where they can be stated, the permitted values.
QString OutOfRangeMessage(const QString& uniqueIdentifier, const QString& typed);

} // namespace CRegistersLogicController
