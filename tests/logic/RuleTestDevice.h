#pragma once

#include "model/Device.h"

#include <cstdint>
#include <utility>
#include <vector>

// Registers with rules, made in code for the rule tests; devices are made current with
// MakeCurrent (LogicTestDevice.h). A statement left null below is the plain statement, that is,
// "no statement".

StatementPtr Expr(const char* text);
StatementPtr If(const char* condition, StatementPtr then, StatementPtr otherwise);
StatementPtr Switch(const char* selector, std::vector<std::pair<const char*, StatementPtr>> cases,
                    StatementPtr defaultCase);

struct Rules {
    StatementPtr Writable = nullptr;
    StatementPtr Displayable = nullptr;
    StatementPtr Dynamic = nullptr;
    StatementPtr LowerLimit = nullptr;
    StatementPtr UpperLimit = nullptr;
    StatementPtr TransformationFormulae = nullptr;
    StatementPtr ReverseFormulae = nullptr;
    ComplexRepresentationPtr Representation = nullptr;
};

// A physical register at `address`.
RegisterPtr Physical(const char* uniqueIdentifier, const Rules& rules = {},
                     std::uint16_t address = 1);
// A virtual register made of (component identifier, expression) parts.
RegisterPtr Virtual(const char* uniqueIdentifier,
                    const std::vector<std::pair<const char*, const char*>>& composition,
                    const Rules& rules = {});

// Plain registers with these identifiers, for devices whose registers are only names.
std::vector<RegisterPtr> PlainRegisters(const std::vector<const char*>& identifiers);
