#pragma once

#include "model/Device.h"
#include "model/Interface.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenWriting.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the batch screen shows, writes and asks, decided without any window: which registers of a
// saved configuration are offered, the values read back from the editor, the write that one
// device of the series gets, and the address it moves to.
namespace BatchWriting {

// Registers with their raw values, parallel and in the same order.
struct BatchValues {
    RegisterIdentificationList Registers;
    std::vector<std::int64_t> Values;
};

// Puts each value into the cache under its register, in order; missing values are unknown.
void StoreValues(const RegisterIdentificationList& registers,
                 const std::vector<std::int64_t>& values);
// The loaded registers the screen offers: those shown under the cached values, and of these the
// writable ones, in the order of the file. The address register of `device` is never among them,
// whatever the file holds: written with the configuration it would move the device before the
// rest of its values, and only the address asked for each device may move it.
RegisterIdentificationList BatchRegistersOf(const Device& device,
                                            const RegisterIdentificationList& loaded);
// The editor rows of the registers, made as the configuration screen makes them, except that
// the values of dynamic registers stay cached: nothing is read from the device here.
std::vector<ScreenLoading::EditorRow> MakeBatchRows(const RegisterIdentificationList& registers);

// The raw values of the registers of `list` that are writable now, each converted from the text
// at its own position in `texts` (the editor's rows, filled from the same list); NoValue for a
// text that does not convert or is missing.
BatchValues ReadBatchValues(const QStringList& texts, const RegisterIdentificationList& list);

// Stores the values in the cache, where they stay, and checks them in order. With a value that is
// unknown or out of range, the plan carries its message and nothing is to be written; otherwise
// it holds the registers followed by the components of the virtual ones, with their values.
ScreenWriting::WritePlan PlanBatchWrite(const BatchValues& values);

// Whether some value differs from the cached value of its register.
bool HasPendingEdits(const BatchValues& values);

// The address typed into the address dialog, when it is a slave address: neither broadcast nor
// reserved, and not one that would wrap to broadcast in the address byte.
std::optional<int> ParseNewAddress(const QString& text);
// The write that moves the device to `address`: the description's address register alone.
BatchValues PlanAddressWrite(const Device& device, int address);

} // namespace BatchWriting
