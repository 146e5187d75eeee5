#pragma once

#include "model/Interface.h"

#include <QString>

#include <cstdint>
#include <vector>

// Virtual registers: a value made of four decimal digits per component register, the last
// component giving the most significant group.
namespace CRegistersLogicController {

// Computes a virtual register's value from the cached values of its components and caches it;
// nothing for any other register. Raises ConversionError when the digits do not make a 64-bit
// number.
void ComposeVirtualValue(const QString& uniqueIdentifier);
// For each virtual register of the list, in list order, its components in composition order.
RegisterIdentificationList GetComponentRegisters(const RegisterIdentificationList& registers);
// For each virtual register of the list, with its value at the same position of `values`, the
// raw values of its components, in the order of GetComponentRegisters.
std::vector<std::int64_t> DecomposeVirtualValues(const RegisterIdentificationList& registers,
                                                 const std::vector<std::int64_t>& values);

} // namespace CRegistersLogicController
