/*
 * Turns the edited rows of a register editor into a checked write plan, working against the
 * register value cache. Edited text is matched to its register by mnemonic, translated back and
 * converted to a raw value. The changed writable registers, their values and the components of any
 * virtual ones make up the plan. CheckValues puts the candidates in the cache only while the
 * checks run, and the rule steps and setting decisions complete the write flow.
 */
#include "screens/ScreenWriting.h"

#include "logic/RangeText.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/TbcParserError.h"
#include "logic/TypeConversions.h"
#include "logic/ValueRepresentation.h"
#include "logic/VirtualRegisters.h"
#include "logic/WriteRuleEvaluation.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <algorithm>

namespace ScreenWriting {

namespace {

using namespace CRegistersLogicController;

const QString kParameter = QStringLiteral("[PARAM]");

// The first candidate that fails, as its message; a value out of range as the user typed it, or
// as the register shows it where nobody typed it.
std::optional<QString> FirstRefusal(const RegisterIdentificationList& registers,
                                    const std::vector<std::int64_t>& values,
                                    const QStringList& typed) {
    // Checks run in list order and the first failure wins; a NoValue candidate fails as not valid
    // before any range check.
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const QString& uid = registers[i].uniqueIdentifier;
        if (values[i] == NoValue) {
            return CTranslationController::GetText(TextNumber::ValueNotValid)
                .replace(kParameter, uid);
        }
        if (!IsInRange(uid, values[i])) {
            const auto index = static_cast<qsizetype>(i);
            // Components are checked with no typed texts, so for them index is never below
            // typed.size() and the message shows the display text.
            return OutOfRangeMessage(uid, index < typed.size() ? typed[index]
                                                               : GetDisplayText(uid, values[i]));
        }
    }
    return std::nullopt;
}

// The row keyed by the register's mnemonic; none when the register has none.
const EditedRow* RowOf(const EditedRows& rows, const QString& uniqueIdentifier) {
    const RegisterInformationPtr information = FindRegister(uniqueIdentifier)->GetInformation();
    if (!information) {
        return nullptr;
    }
    // The first row with a matching mnemonic wins; the pointer points into rows and is valid only
    // while rows is.
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&information](const EditedRow& r) {
        return r.Key == information->Mnemonic;
    });
    return row != rows.cend() ? &*row : nullptr;
}

// Puts the kept values back into the cache however the check ends.
class CacheRestorer {
public:
    explicit CacheRestorer(const RegisterIdentificationList& registers)
        : registers_(registers) {
        for (const RegisterIdentification& entry : registers_) {
            kept_.push_back(GetRegisterValue(entry.uniqueIdentifier));
        }
    }
    CacheRestorer(const CacheRestorer&) = delete;
    CacheRestorer& operator=(const CacheRestorer&) = delete;
    ~CacheRestorer() {
        for (std::size_t i = 0; i < registers_.size(); ++i) {
            StoreRegisterValue(registers_[i].uniqueIdentifier, kept_[i]);
        }
    }

private:
    // A reference, so the list must outlive the restorer; in CheckValues it is the caller's list.
    const RegisterIdentificationList& registers_;
    std::vector<std::int64_t> kept_;
};

} // namespace

std::int64_t ReadEditedValue(const EditedRows& rows, const QString& uniqueIdentifier) {
    const EditedRow* row = RowOf(rows, uniqueIdentifier);
    if (!row) {
        return NoValue;
    }
    try {
        // The text is translated back to the base language before conversion, so a translated
        // option converts; a conversion or parse error gives NoValue, as a missing row does.
        return GetRawValue(uniqueIdentifier,
                           CTranslationController::TranslateTextToBase(row->Value));
    } catch (const ConversionError&) {
        return NoValue;
    } catch (const EbcParserError&) {
        return NoValue;
    }
}

std::vector<std::int64_t> ReadEditedValues(const EditedRows& rows,
                                           const RegisterIdentificationList& registers) {
    std::vector<std::int64_t> values;
    values.reserve(registers.size());
    for (const RegisterIdentification& entry : registers) {
        values.push_back(ReadEditedValue(rows, entry.uniqueIdentifier));
    }
    return values;
}

RegisterIdentificationList GetChangedRegisters(const EditedRows& rows,
                                               const RegisterIdentificationList& registers) {
    RegisterIdentificationList changed;
    for (const RegisterIdentification& entry : registers) {
        const QString& uid = entry.uniqueIdentifier;
        // A register without a row reads NoValue, so it counts as changed whenever its cached
        // value is known, and its plan is then refused as not valid.
        if (IsDisplayable(uid) && IsWritable(uid) &&
            ReadEditedValue(rows, uid) != GetRegisterValue(uid)) {
            changed.push_back(entry);
        }
    }
    return changed;
}

std::optional<QString> CheckValues(const RegisterIdentificationList& registers,
                                   const std::vector<std::int64_t>& values,
                                   const QStringList& typed) {
    // A register without a candidate has nothing that could be written.
    std::vector<std::int64_t> candidates = values;
    // Example: three registers with two values give a third candidate of NoValue, which is refused
    // as not valid.
    candidates.resize(registers.size(), NoValue);
    // Built before the stores, so it keeps the values the cache held; its destructor restores them
    // after FirstRefusal's result is taken, even on an exception.
    const CacheRestorer restorer(registers);
    for (std::size_t i = 0; i < registers.size(); ++i) {
        StoreRegisterValue(registers[i].uniqueIdentifier, candidates[i]);
    }
    return FirstRefusal(registers, candidates, typed);
}

WritePlan PlanWrite(const EditedRows& rows, const RegisterIdentificationList& registers) {
    WritePlan plan;
    plan.Registers = GetChangedRegisters(rows, registers);
    plan.Values = ReadEditedValues(rows, plan.Registers);
    // Kept index-aligned with plan.Registers; a register without a row gets an empty text.
    QStringList typed;
    for (const RegisterIdentification& entry : plan.Registers) {
        const EditedRow* row = RowOf(rows, entry.uniqueIdentifier);
        typed.append(row ? row->Value : QString());
    }
    plan.Refusal = CheckValues(plan.Registers, plan.Values, typed);
    if (plan.Refusal) {
        return plan;
    }
    const RegisterIdentificationList components = GetComponentRegisters(plan.Registers);
    // The components' check replaces the first refusal, which was empty for the code to get this
    // far.
    const std::vector<std::int64_t> componentValues =
        DecomposeVirtualValues(plan.Registers, plan.Values);
    plan.Refusal = CheckValues(components, componentValues);
    // Components go after the changed registers, so Registers and Values stay index-aligned;
    // example: a virtual V with components A and B gives [V, A, B].
    plan.Registers.insert(plan.Registers.end(), components.begin(), components.end());
    plan.Values.insert(plan.Values.end(), componentValues.begin(), componentValues.end());
    return plan;
}

bool ConfirmWrite(const RegisterIdentificationList& registers) {
    for (const RegisterIdentification& entry : registers) {
        const RegisterPtr reg = FindRegister(entry.uniqueIdentifier);
        // Stops at the first rule not confirmed; the rules of later registers are not applied.
        if (!ApplyBeforeWriteRule(reg->SpecialDependency.BeforeWriteRules)) {
            return false;
        }
    }
    return true;
}

bool ApplyAfterWriteRules(const RegisterIdentificationList& registers) {
    for (const RegisterIdentification& entry : registers) {
        const RegisterPtr reg = FindRegister(entry.uniqueIdentifier);
        if (!ApplyAfterWriteRule(reg->SpecialDependency.AfterWriteRules)) {
            return false;
        }
    }
    return true;
}

bool IsDecimalPointChanged(const EditedRows& rows, const RegisterIdentificationList& screen) {
    for (const RegisterIdentification& entry : screen) {
        // Only the decimal point register is examined; an edit that does not convert counts as no
        // change.
        if (entry.uniqueIdentifier != DecimalPointRegister) {
            continue;
        }
        const std::int64_t edited = ReadEditedValue(rows, entry.uniqueIdentifier);
        if (edited != NoValue && edited != GetRegisterValue(entry.uniqueIdentifier)) {
            return true;
        }
    }
    return false;
}

PendingEditsAction DecidePendingEdits(std::int32_t autoWrite) {
    // Example: 0 writes, 2 asks, and 1 or any other number drops the edits.
    switch (autoWrite) {
    case 0:
        return PendingEditsAction::Write;
    case 2:
        return PendingEditsAction::Ask;
    default:
        return PendingEditsAction::Drop;
    }
}

SaveOnLeaveAction DecideSaveOnLeave(std::int32_t autoSave) {
    // The mapping differs from DecidePendingEdits: here 1 asks and 2 does nothing.
    switch (autoSave) {
    case 0:
        return SaveOnLeaveAction::Save;
    case 1:
        return SaveOnLeaveAction::Ask;
    default:
        return SaveOnLeaveAction::Nothing;
    }
}

} // namespace ScreenWriting
