#pragma once

#include "model/Interface.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What writing from the configuration screen sends, checks and asks, decided from the edited
// texts without any window.
namespace ScreenWriting {

// The register whose change is written at once, without the write button, and whose write from
// the write button rebuilds the whole screen: the position of the decimal point, which every
// decimal value of the device follows.
inline const QString DecimalPointRegister = QStringLiteral("HR_DPPO");
inline const QString DecimalPointMnemonic = QStringLiteral("DPPO");

// One row of the screen editor: the register's mnemonic and the value text as it stands.
struct EditedRow {
    QString Key;
    QString Value;
};
using EditedRows = std::vector<EditedRow>;

// The raw value of the first row keyed by the register's mnemonic; NoValue when the register has
// no row or its text does not convert.
std::int64_t ReadEditedValue(const EditedRows& rows, const QString& uniqueIdentifier);
std::vector<std::int64_t> ReadEditedValues(const EditedRows& rows,
                                           const RegisterIdentificationList& registers);
// The registers of the list, in list order, that are shown and writable and whose edited value
// differs from the cached one.
RegisterIdentificationList GetChangedRegisters(const EditedRows& rows,
                                               const RegisterIdentificationList& registers);

// Checks each candidate against its register's limits, with all candidates in the cache so that
// limits naming another register of the same write see its new value; the cache is the same
// afterwards. The message of the first candidate that is unknown (text 71) or out of range (by
// the register's shown name, the value as `typed` holds it or else as shown, and the permitted
// values), or nothing when all pass.
std::optional<QString> CheckValues(const RegisterIdentificationList& registers,
                                   const std::vector<std::int64_t>& values,
                                   const QStringList& typed = {});

// The write of the changed registers of a list: the changed registers followed by the components
// of the virtual ones, with their values.
struct WritePlan {
    RegisterIdentificationList Registers;
    std::vector<std::int64_t> Values;
    // The message of the first candidate that failed its check; nothing is written then.
    std::optional<QString> Refusal;
};
WritePlan PlanWrite(const EditedRows& rows, const RegisterIdentificationList& registers);

// The before-write rules of the registers in order; false at the first that refuses.
bool ConfirmWrite(const RegisterIdentificationList& registers);
// The after-write rules of the registers in order; false at the first that fails.
bool ApplyAfterWriteRules(const RegisterIdentificationList& registers);

// Whether the decimal point register is on the screen with a known edited value that differs
// from the cached one.
bool IsDecimalPointChanged(const EditedRows& rows, const RegisterIdentificationList& screen);

// What becomes of unwritten edits when their screen is left, by the AUTOWRITE setting.
enum class PendingEditsAction { Drop, Write, Ask };
PendingEditsAction DecidePendingEdits(std::int32_t autoWrite);

// Whether the configuration is saved when the configuration screen is left, by AUTOSAVE.
enum class SaveOnLeaveAction { Nothing, Save, Ask };
SaveOnLeaveAction DecideSaveOnLeave(std::int32_t autoSave);

} // namespace ScreenWriting
