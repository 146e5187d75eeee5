/*
 * Compares a saved configuration with the device through the one register value cache: the
 * device's values, read beforehand for the list RegistersToRead gives, are shown, then the file's
 * values are stored over them, shown and checked against limits, and the device's values are
 * stored back. RowsToWrite borrows the cache the same way, one row at a time. A std::runtime_error
 * from a rule or conversion becomes an empty text or a failed rule, so one bad value never ends
 * the comparison.
 */
#include "screens/ConfigurationCompare.h"

#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "logic/VirtualRegisters.h"
#include "screens/BatchWriting.h"
#include "services/CConfigurationController.h"
#include "services/CTranslationController.h"
#include "services/TextNumbers.h"

#include <stdexcept>

namespace ConfigurationCompare {

namespace {

using namespace CRegistersLogicController;

// A null information marks an identifier the description lacks.
bool IsDescribed(const QString& uniqueIdentifier) {
    return FindRegister(uniqueIdentifier)->GetInformation() != nullptr;
}

// A file may hold values the description's expressions or conversions cannot take; such a value
// shows empty and fails whatever rule meets it, instead of ending the comparison.
QString ShownText(const QString& uniqueIdentifier) {
    // A virtual register that cannot be composed is set to NoValue, so its text and value are not
    // left over from the other side.
    try {
        ComposeVirtualValue(uniqueIdentifier);
    } catch (const std::runtime_error&) {
        StoreRegisterValue(uniqueIdentifier, NoValue);
    }
    try {
        return CTranslationController::TranslateText(GetDisplayValue(uniqueIdentifier));
    } catch (const std::runtime_error&) {
        return {};
    }
}

// A thrown rule counts as false: in IsSetting a throwing IsDynamic counts as not dynamic and a
// throwing IsDisplayable as hidden; in the limit check, as out of range.
template <typename Rule>
bool Holds(Rule rule) {
    try {
        return rule();
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Whether the register is shown, under the values in the cache, as a setting: a value that
// changes by itself is no part of a configuration, and one hidden on both sides concerns nobody.
bool IsSetting(const QString& uniqueIdentifier) {
    return !Holds([&] { return IsDynamic(uniqueIdentifier); }) &&
           Holds([&] { return IsDisplayable(uniqueIdentifier); });
}

// The texts and the values (virtual ones composed) of the registers under the cache as it is.
struct Side {
    QStringList Texts;
    std::vector<std::int64_t> Values;
};

// Texts first: ShownText composes virtual values and may store NoValue, and the values read
// afterwards must include that.
Side ShowSide(const RegisterIdentificationList& registers) {
    Side side;
    for (const RegisterIdentification& entry : registers) {
        side.Texts << ShownText(entry.uniqueIdentifier);
    }
    side.Values = ConfigurationFile::CachedValues(registers);
    return side;
}

bool Contains(const RegisterIdentificationList& registers, const QString& uniqueIdentifier) {
    return std::any_of(registers.begin(), registers.end(), [&](const RegisterIdentification& e) {
        return e.uniqueIdentifier == uniqueIdentifier;
    });
}

// Keeps the order of `list` and appends only identifiers not yet in it, so each register is read
// once.
void AppendMissing(RegisterIdentificationList& list, const RegisterIdentificationList& more) {
    for (const RegisterIdentification& entry : more) {
        if (!Contains(list, entry.uniqueIdentifier)) {
            list.push_back(entry);
        }
    }
}

} // namespace

// A register named twice in the file is read once.
RegisterIdentificationList RegistersToRead(const ConfigurationFile::SavedConfiguration& saved) {
    RegisterIdentificationList described;
    for (const RegisterIdentification& entry : saved.Registers) {
        if (IsDescribed(entry.uniqueIdentifier) && !Contains(described, entry.uniqueIdentifier)) {
            described.push_back(entry);
        }
    }
    RegisterIdentificationList toRead = described;
    AppendMissing(toRead, GetComponentRegisters(described));
    // The rules' related registers are asked for the components too, not only for the described
    // registers.
    AppendMissing(toRead, GetRelatedRegisters(toRead, true));
    return toRead;
}

Comparison CompareValues(const ConfigurationFile::SavedConfiguration& saved) {
    RegisterIdentificationList described;
    std::vector<std::int64_t> fileValues;
    // described and fileValues stay parallel; registers beyond the file's values get NoValue.
    for (std::size_t i = 0; i < saved.Registers.size(); ++i) {
        if (IsDescribed(saved.Registers[i].uniqueIdentifier)) {
            described.push_back(saved.Registers[i]);
            fileValues.push_back(i < saved.Values.size() ? saved.Values[i] : NoValue);
        }
    }
    // The device's side first: which registers the write button would write depends on the
    // values the device holds now, not on the file's.
    const Side device = ShowSide(described);
    const RegisterIdentificationList writable =
        BatchWriting::BatchRegistersOf(CConfigurationController::GetCurrentDevice(), described);
    // A register is compared when it is a setting under either side's values: the device's verdict
    // here, or-ed with the file's below.
    std::vector<bool> compared;
    for (const RegisterIdentification& entry : described) {
        compared.push_back(IsSetting(entry.uniqueIdentifier));
    }
    // The limits as the write of the file's values checks them: a limit that names another
    // register of the file sees the file's value, as the write's candidates see each other.
    BatchWriting::StoreValues(described, fileValues);
    const Side file = ShowSide(described);
    std::vector<bool> inRange;
    for (std::size_t i = 0; i < described.size(); ++i) {
        const QString& uid = described[i].uniqueIdentifier;
        inRange.push_back(Holds([&] { return IsInRange(uid, file.Values[i]); }));
        compared[i] = compared[i] || IsSetting(uid);
    }
    // Restores the device's values so that the cache leaves as it came, as WriteChosenDifferences
    // expects.
    BatchWriting::StoreValues(described, device.Values);

    Comparison comparison;
    // `at` indexes the parallel vectors of described registers while `i` walks the file; a
    // described register left out as no setting still uses up its index.
    std::size_t next = 0;
    for (std::size_t i = 0; i < saved.Registers.size(); ++i) {
        ComparedRegister register_;
        register_.UniqueIdentifier = saved.Registers[i].uniqueIdentifier;
        if (!IsDescribed(register_.UniqueIdentifier)) {
            // No description, so no text or rules: 65535 in the file shows as "65535".
            register_.FileValue = i < saved.Values.size() ? saved.Values[i] : NoValue;
            register_.DeviceValue = NoValue;
            register_.FileText = QString::number(register_.FileValue);
            register_.Outcome = Verdict::NotInDescription;
            comparison.push_back(register_);
            continue;
        }
        const std::size_t at = next++;
        if (!compared[at]) {
            continue;
        }
        register_.Mnemonic = FindRegister(register_.UniqueIdentifier)->GetInformation()->Mnemonic;
        register_.FileValue = file.Values[at];
        register_.DeviceValue = device.Values[at];
        register_.FileText = file.Texts[static_cast<qsizetype>(at)];
        register_.DeviceText = device.Texts[static_cast<qsizetype>(at)];
        // Equal raw values are Same whatever the rules say; NotWritableNow is decided before the
        // limits, so a register the write would skip never shows as out of limits.
        if (register_.FileValue == register_.DeviceValue) {
            register_.Outcome = Verdict::Same;
        } else if (!Contains(writable, register_.UniqueIdentifier)) {
            register_.Outcome = Verdict::NotWritableNow;
        } else if (!inRange[at]) {
            register_.Outcome = Verdict::OutOfLimits;
        } else {
            register_.Outcome = Verdict::Writable;
        }
        comparison.push_back(register_);
    }
    return comparison;
}

bool HasDifferences(const Comparison& comparison) {
    return std::any_of(comparison.begin(), comparison.end(),
                       [](const ComparedRegister& c) { return c.Outcome != Verdict::Same; });
}

bool IsWritable(const ComparedRegister& compared) {
    return compared.Outcome == Verdict::Writable;
}

// Each file value is stored only long enough to take its text under the device's other values,
// then the device's value goes back; the write turns that text back into the file's raw value.
ScreenWriting::EditedRows RowsToWrite(const Comparison& chosen) {
    ScreenWriting::EditedRows rows;
    for (const ComparedRegister& compared : chosen) {
        const QString& uid = compared.UniqueIdentifier;
        const std::int64_t device = GetRegisterValue(uid);
        StoreRegisterValue(uid, compared.FileValue);
        QString text;
        try {
            text = CTranslationController::TranslateText(GetDisplayValue(uid));
        } catch (const std::runtime_error&) {
            // Left empty, the value reads back as unknown and the write refuses it by name.
        }
        StoreRegisterValue(uid, device);
        rows.push_back({compared.Mnemonic, text});
    }
    return rows;
}

RegisterIdentificationList RegistersOf(const Comparison& chosen) {
    RegisterIdentificationList registers;
    for (const ComparedRegister& compared : chosen) {
        registers.push_back({compared.UniqueIdentifier});
    }
    return registers;
}

std::vector<std::int64_t> FileValuesOf(const Comparison& chosen) {
    std::vector<std::int64_t> values;
    for (const ComparedRegister& compared : chosen) {
        values.push_back(compared.FileValue);
    }
    return values;
}

QString VerdictKey(Verdict verdict) {
    switch (verdict) {
    case Verdict::Same:
        return QStringLiteral("same");
    case Verdict::Writable:
        return QStringLiteral("writable");
    case Verdict::NotWritableNow:
        return QStringLiteral("not-writable");
    case Verdict::OutOfLimits:
        return QStringLiteral("out-of-limits");
    case Verdict::NotInDescription:
        return QStringLiteral("not-in-description");
    }
    return {};
}

std::int32_t VerdictTextNumber(Verdict verdict) {
    switch (verdict) {
    case Verdict::Same:
        return TextNumber::CompareSame;
    case Verdict::Writable:
        return TextNumber::CompareWritable;
    case Verdict::NotWritableNow:
        return TextNumber::CompareNotWritable;
    case Verdict::OutOfLimits:
        return TextNumber::CompareOutOfLimits;
    case Verdict::NotInDescription:
        return TextNumber::CompareNotInDescription;
    }
    return 0;
}

} // namespace ConfigurationCompare
