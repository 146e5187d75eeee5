/*
 * Turns the batch screen's saved configuration into cached values and write plans without any
 * window. ReadBatchValues converts the editor texts row by row. PlanBatchWrite stores them in the
 * register value cache and checks them before adding the components of virtual registers.
 * HasPendingEdits compares values against that same cache, so it only finds differences while
 * PlanBatchWrite has not yet stored them. The address write is planned apart, from the
 * description's address register alone.
 */
#include "screens/BatchWriting.h"

#include "comm/ModbusFrames.h"
#include "descriptions/TextConversion.h"
#include "logic/RegisterRules.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "logic/VirtualRegisters.h"

namespace BatchWriting {

namespace {

using namespace CRegistersLogicController;

// The text as the configuration screen would read it from a row of its own: the conversion is
// the same, only the row is found by position here instead of by mnemonic.
std::int64_t ConvertText(const QString& uniqueIdentifier, const QString& text) {
    // Text conversion needs the register's mnemonic, so a register without information gets
    // NoValue rather than a converted value.
    const RegisterInformationPtr information = FindRegister(uniqueIdentifier)->GetInformation();
    if (!information) {
        return NoValue;
    }
    // A one-row map keyed by the mnemonic lets ReadEditedValue find the text the way it finds a
    // configuration-screen row.
    return ScreenWriting::ReadEditedValue({{information->Mnemonic, text}}, uniqueIdentifier);
}

} // namespace

void StoreValues(const RegisterIdentificationList& registers,
                 const std::vector<std::int64_t>& values) {
    for (std::size_t i = 0; i < registers.size(); ++i) {
        // Registers past the end of values are stored as NoValue, so a shorter value list still
        // replaces each register's cached value.
        StoreRegisterValue(registers[i].uniqueIdentifier, i < values.size() ? values[i] : NoValue);
    }
}

RegisterIdentificationList BatchRegistersOf(const Device& device,
                                            const RegisterIdentificationList& loaded) {
    const QString& address = device.Registers.CommunicationRegisters.Address;
    RegisterIdentificationList offered;
    for (const RegisterIdentification& entry : ScreenLoading::DisplayableRegisters(loaded)) {
        if (entry.uniqueIdentifier != address && IsWritable(entry.uniqueIdentifier)) {
            offered.push_back(entry);
        }
    }
    return offered;
}

std::vector<ScreenLoading::EditorRow> MakeBatchRows(const RegisterIdentificationList& registers) {
    return ScreenLoading::MakeEditorRows(registers, ScreenLoading::KeyKind::Mnemonic,
                                         ScreenLoading::DynamicValues::Keep);
}

BatchValues ReadBatchValues(const QStringList& texts, const RegisterIdentificationList& list) {
    BatchValues read;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString& uid = list[i].uniqueIdentifier;
        // Unwritable registers are skipped, but i keeps counting, so each text stays paired with
        // its own row: for list A (read-only), B, C and texts t0, t1, t2, B gets t1 and C gets t2.
        if (!IsWritable(uid)) {
            continue;
        }
        read.Registers.push_back(list[i]);
        read.Values.push_back(static_cast<qsizetype>(i) < texts.size()
                                  ? ConvertText(uid, texts[static_cast<qsizetype>(i)])
                                  : NoValue);
    }
    return read;
}

ScreenWriting::WritePlan PlanBatchWrite(const BatchValues& values) {
    StoreValues(values.Registers, values.Values);
    ScreenWriting::WritePlan plan;
    // The values are in the cache already, so the check leaves it as it is now.
    plan.Refusal = ScreenWriting::CheckValues(values.Registers, values.Values);
    if (plan.Refusal) {
        return plan;
    }
    // Components are written as the virtual values make them, without a check of their own.
    const RegisterIdentificationList components = GetComponentRegisters(values.Registers);
    const std::vector<std::int64_t> componentValues =
        DecomposeVirtualValues(values.Registers, values.Values);
    plan.Registers = values.Registers;
    plan.Values = values.Values;
    // Components come after the offered registers, so the plan lists each virtual register before
    // the component values derived from it.
    plan.Registers.insert(plan.Registers.end(), components.begin(), components.end());
    plan.Values.insert(plan.Values.end(), componentValues.begin(), componentValues.end());
    return plan;
}

bool HasPendingEdits(const BatchValues& values) {
    for (std::size_t i = 0; i < values.Registers.size(); ++i) {
        // Values must be at least as long as Registers, because the index runs over Registers
        // only.
        if (GetRegisterValue(values.Registers[i].uniqueIdentifier) != values.Values[i]) {
            return true;
        }
    }
    return false;
}

std::optional<int> ParseNewAddress(const QString& text) {
    const std::optional<std::int32_t> number = ParseInteger(text);
    // Both bounds are inclusive; text that is not an integer fails the same way as an address out
    // of range.
    if (!number || *number < ModbusFrames::kLowestSlaveAddress ||
        *number > ModbusFrames::kHighestSlaveAddress) {
        return std::nullopt;
    }
    return *number;
}

BatchValues PlanAddressWrite(const Device& device, int address) {
    // A single register identification, the description's address register, paired with the single
    // value address.
    return {{{device.Registers.CommunicationRegisters.Address}}, {address}};
}

} // namespace BatchWriting
