#include "logic/RegisterIndex.h"

#include "logic/TbcParser.h"
#include "logic/TbcParserText.h"
#include "services/CConfigurationController.h"

namespace CRegistersLogicController {

namespace {

struct IndexState {
    RegisterIndex index;
};

IndexState& State() {
    static IndexState state;
    return state;
}

RegisterIndex BuildIndex(RegisterListPtr registers) {
    RegisterIndex index;
    index.Registers = std::move(registers);
    // The evaluator's own name rules decide which identifiers are variable names, and its own
    // message reports the first that is not.
    TbcParser names;
    for (const RegisterPtr& reg : *index.Registers) {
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
            index.VariableRegisters.insert(variable, identifier);
        } catch (const EbcParserError& error) {
            if (!index.VariableError) {
                index.VariableError = error;
            }
        }
    }
    return index;
}

} // namespace

const RegisterIndex& CurrentRegisterIndex() {
    RegisterIndex& index = State().index;
    static const RegisterListPtr noRegisters = std::make_shared<const RegisterList>();
    RegisterListPtr current = CConfigurationController::GetCurrentDevice().Registers.RegisterList;
    if (!current) {
        current = noRegisters;
    }
    if (index.Registers != current) {
        index = BuildIndex(std::move(current));
    }
    return index;
}

} // namespace CRegistersLogicController
