#pragma once

#include "model/Interface.h"
#include "screens/ConfigurationFile.h"
#include "screens/ScreenWriting.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a saved configuration has that the connected device has not, decided without any window
// or line: the screen, pandrel-cli compare and their tests share it.
namespace ConfigurationCompare {

// What becomes of a register whose value in the file is not the device's, in the order they are
// decided: a register the description lacks cannot be compared at all, one the write rules keep
// from being written now is not checked against its limits.
enum class Verdict {
    Same,
    Writable,       // differs, and the write button would write the file's value
    NotWritableNow, // differs, but hidden, read-only or the address under the device's values
    OutOfLimits,    // differs, and the file's value fails the register's limits
    NotInDescription,
};

struct ComparedRegister {
    QString UniqueIdentifier;
    // Empty for a register the description lacks.
    QString Mnemonic;
    // Raw values; a virtual register's are composed from its components' on either side.
    std::int64_t FileValue = 0;
    std::int64_t DeviceValue = 0;
    // As the configuration screen shows them, each under its own side's values (the file's
    // decimal point for the file's texts). The file's raw value in decimal for a register the
    // description lacks, whose device text stays empty.
    QString FileText;
    QString DeviceText;
    Verdict Outcome = Verdict::Same;
};
using Comparison = std::vector<ComparedRegister>;

// The registers of the file, in file order, against the values in the cache, which hold the
// device's: the file's values pass through the cache to be shown and leave it as it was. Left
// out are the registers whose values change by themselves (a process value) and those hidden
// under the device's values and under the file's alike (the password register).
Comparison CompareValues(const ConfigurationFile::SavedConfiguration& saved);

// The registers of the file that the device's values are read for: those of the description,
// the components of virtual ones and whatever their rules read.
RegisterIdentificationList RegistersToRead(const ConfigurationFile::SavedConfiguration& saved);

bool HasDifferences(const Comparison& comparison);

// The rows of the comparison that the write button may write.
bool IsWritable(const ComparedRegister& compared);

// The write of the file's values of `chosen` as the configuration screen's editor would hold
// them: each value shown under the device's values in the cache, so that it reads back as the
// file's raw value whatever the file's decimal point, keyed by mnemonic.
ScreenWriting::EditedRows RowsToWrite(const Comparison& chosen);
RegisterIdentificationList RegistersOf(const Comparison& chosen);

std::vector<std::int64_t> FileValuesOf(const Comparison& chosen);

// The verdict as a stable key for pandrel-cli ("same", "writable", ...) and as a text number.
QString VerdictKey(Verdict verdict);
std::int32_t VerdictTextNumber(Verdict verdict);

} // namespace ConfigurationCompare
