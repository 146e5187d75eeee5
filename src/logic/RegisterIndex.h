#pragma once

#include "logic/TbcParserError.h"
#include "model/Registers.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace CRegistersLogicController {

// Lookups into the register list of the current device description, built once per list so that
// finding a register or binding an expression variable costs the same whatever the list's size.
struct RegisterIndex {
    // The indexed list, held so that no other list can take its address while it is indexed.
    RegisterListPtr Registers;
    // First register of each unique identifier (compared with case).
    QHash<QString, RegisterPtr> ByIdentifier;
    // First physical register at each Modbus address.
    QHash<std::uint16_t, RegisterPtr> ByAddress;
    // Expression variable name (the identifier with a-z upper-cased) → identifier of the last
    // register of that name: when several registers share a name, the last one's value counts.
    QHash<QString, QString> VariableRegisters;
    // What defining one variable per register raises: the error of the first register whose
    // identifier is not a valid variable name. While it is set, no expression can be evaluated.
    std::optional<EbcParserError> VariableError;
};

// The index of the current session's device registers; rebuilt when another register list
// becomes current. The reference stays valid until then.
const RegisterIndex& CurrentRegisterIndex();

} // namespace CRegistersLogicController
