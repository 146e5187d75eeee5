#include "logic/VirtualRegisters.h"

#include "logic/RegisterValueCache.h"
#include "logic/TypeConversions.h"
#include "logic/ValueRepresentation.h"

#include <stdexcept>

namespace CRegistersLogicController {

namespace {

using namespace TypeConversions;

constexpr qsizetype kGroupDigits = 4;

// Held with its register, so that the composition outlives the lookup.
struct VirtualLookup {
    RegisterPtr reg;
    const VirtualRegister* virtualRegister;
};

VirtualLookup FindVirtual(const QString& uniqueIdentifier) {
    RegisterPtr reg = FindRegister(uniqueIdentifier);
    const auto* virtualRegister = dynamic_cast<const VirtualRegister*>(reg.get());
    if (virtualRegister && !virtualRegister->Composition) {
        virtualRegister = nullptr;
    }
    return {std::move(reg), virtualRegister};
}

// A component's value as its own type conversion shows it, when that reads as a decimal number
// (a BCD register's nibbles become its decimal digits); the raw value otherwise.
std::int64_t ComponentValue(const QString& uniqueIdentifier) {
    const std::int64_t raw = GetRegisterValue(uniqueIdentifier);
    try {
        const QString text =
            ValueToText(FindRegister(uniqueIdentifier)->VisualFormatting.TypeConversion, raw);
        return ReadInteger(text).value_or(raw);
    } catch (const ConversionError&) {
        return raw;
    }
}

QString Digits(std::int64_t value, qsizetype minimumDigits) {
    return OnlyDigits(QString::number(value)).rightJustified(minimumDigits, u'0');
}

} // namespace

void ComposeVirtualValue(const QString& uniqueIdentifier) {
    const VirtualLookup lookup = FindVirtual(uniqueIdentifier);
    if (!lookup.virtualRegister) {
        return;
    }
    QString text;
    for (const ConcatenationPtr& part : *lookup.virtualRegister->Composition) {
        text.prepend(Digits(ComponentValue(part->RegisterIdentifier), kGroupDigits));
    }
    StoreRegisterValue(uniqueIdentifier, IntegerFromText(text));
}

RegisterIdentificationList GetComponentRegisters(const RegisterIdentificationList& registers) {
    RegisterIdentificationList components;
    for (const RegisterIdentification& entry : registers) {
        const VirtualLookup lookup = FindVirtual(entry.uniqueIdentifier);
        if (!lookup.virtualRegister) {
            continue;
        }
        for (const ConcatenationPtr& part : *lookup.virtualRegister->Composition) {
            components.push_back({part->RegisterIdentifier});
        }
    }
    return components;
}

std::vector<std::int64_t> DecomposeVirtualValues(const RegisterIdentificationList& registers,
                                                 const std::vector<std::int64_t>& values) {
    if (values.size() < registers.size()) {
        throw std::invalid_argument("DecomposeVirtualValues: fewer values than registers");
    }
    std::vector<std::int64_t> components;
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const VirtualLookup lookup = FindVirtual(registers[i].uniqueIdentifier);
        if (!lookup.virtualRegister) {
            continue;
        }
        const ConcatenationList& parts = *lookup.virtualRegister->Composition;
        const auto count = static_cast<qsizetype>(parts.size());
        const std::int64_t converted = TextToValue(
            lookup.virtualRegister->VisualFormatting.TypeConversion, QString::number(values[i]));
        // Groups are cut from the left: surplus digits on the right are lost.
        const QString digits = Digits(converted, kGroupDigits * count);
        for (qsizetype j = count - 1; j >= 0; --j) {
            // The group at j goes to component count-1-j but is read with component j's type;
            // when the components share one type, as they normally do, either reading agrees.
            const QString targetType =
                FindRegister(parts[static_cast<std::size_t>(j)]->RegisterIdentifier)
                    ->VisualFormatting.TypeConversion.TargetType;
            const bool bcd = targetType.compare(QLatin1String("BCD"), Qt::CaseInsensitive) == 0;
            const TypeConversion groupType{QString(),
                                           bcd ? QStringLiteral("BCD") : QStringLiteral("int")};
            components.push_back(
                TextToValue(groupType, digits.mid(kGroupDigits * j, kGroupDigits)));
        }
    }
    return components;
}

} // namespace CRegistersLogicController
