#pragma once

#include "model/Device.h"

#include <cstdint>
#include <utility>
#include <vector>

// Small devices made in code for the rule tests. A statement left null below is the plain
// statement, that is, "no statement".

StatementPtr Expr(const char* text);
StatementPtr If(const char* condition, StatementPtr then, StatementPtr otherwise);
StatementPtr Switch(const char* selector, std::vector<std::pair<const char*, StatementPtr>> cases,
                    StatementPtr defaultCase);

struct Rules {
    StatementPtr Writable;
    StatementPtr Displayable;
    StatementPtr Dynamic;
    StatementPtr LowerLimit;
    StatementPtr UpperLimit;
    StatementPtr TransformationFormulae;
    StatementPtr ReverseFormulae;
    ComplexRepresentationPtr Representation;
};

// A physical register at `address`.
RegisterPtr Physical(const char* uniqueIdentifier, const Rules& rules = {},
                     std::uint16_t address = 1);
// A virtual register made of (component identifier, expression) parts.
RegisterPtr Virtual(const char* uniqueIdentifier,
                    const std::vector<std::pair<const char*, const char*>>& composition,
                    const Rules& rules = {});

// Makes a device of these registers, in this order, current; the value cache is emptied.
void MakeCurrentDevice(std::vector<RegisterPtr> registers);
// Plain registers with these identifiers, for devices whose registers are only names.
std::vector<RegisterPtr> PlainRegisters(const std::vector<const char*>& identifiers);
