/*
 * Builds the lookups of RegisterIndex and caches them in the session. CurrentRegisterIndex
 * rebuilds only when the session's register list pointer differs from the indexed one. BuildIndex
 * walks the list once and defines each upper-cased identifier as a variable in a scratch
 * TbcParser, so the evaluator's own rules sort names into variables and the first error.
 */
#include "logic/RegisterIndex.h"

#include "logic/DeviceSession.h"
#include "logic/TbcParser.h"
#include "logic/TbcParserText.h"

namespace CRegistersLogicController {

namespace {

std::shared_ptr<const RegisterIndex> BuildIndex(RegisterListPtr registers) {
    auto built = std::make_shared<RegisterIndex>();
    RegisterIndex& index = *built;
    index.Registers = std::move(registers);
    // The evaluator's own name rules decide which identifiers are variable names, and its own
    // message reports the first that is not.
    TbcParser names;
    for (const RegisterPtr& reg : *index.Registers) {
        // Null entries are neither indexed nor checked as variable names.
        if (!reg) {
            continue;
        }
        const QString identifier = UniqueIdentifierOf(*reg);
        if (!index.ByIdentifier.contains(identifier)) {
            index.ByIdentifier.insert(identifier, reg);
        }
        const auto* physical = dynamic_cast<const PhysicalRegister*>(reg.get());
        if (physical && physical->PhysicalInformation &&
            !index.ByAddress.contains(physical->PhysicalInformation->Address)) {
            index.ByAddress.insert(physical->PhysicalInformation->Address, reg);
        }
        const QString variable = ParserText::AsciiUpper(identifier);
        try {
            names.CreateVar(variable, 0);
            // Recorded only when the parser accepted the name, so a rejected identifier never
            // binds a variable.
            index.VariableRegisters.insert(variable, identifier);
        } catch (const EbcParserError& error) {
            if (!index.VariableError) {
                index.VariableError = error;
            }
        }
    }
    return built;
}

} // namespace

const RegisterIndex& CurrentRegisterIndex() {
    DeviceSession& session = CurrentSession();
    // Static, so a device without a list always yields the same pointer and the comparison below
    // does not rebuild the index on every call.
    static const RegisterListPtr noRegisters = std::make_shared<const RegisterList>();
    RegisterListPtr current = session.CurrentDevice.Registers.RegisterList;
    if (!current) {
        current = noRegisters;
    }
    if (!session.Index || session.Index->Registers != current) {
        session.Index = BuildIndex(std::move(current));
    }
    return *session.Index;
}

} // namespace CRegistersLogicController
