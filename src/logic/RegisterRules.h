#pragma once

#include "model/Interface.h"
#include "model/Statements.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The rules a register's statements state: whether it may be written, is shown, changes by itself
// or accepts a value, and which other registers those rules read. Other registers' values come
// from the register value cache; errors of the expression evaluator reach the caller.
namespace CRegistersLogicController {

// The value of a statement with VALUE bound to `value`; 0 for an absent statement.
std::int64_t EvaluateStatement(const StatementPtr& statement, std::int64_t value);
// The branch an if or switch conditional takes with VALUE bound to `value` (its condition or
// selector evaluated); any other statement itself.
StatementPtr ChosenBranch(const StatementPtr& statement, std::int64_t value);
// True for an expression or any conditional; a plain statement stands for "no statement".
bool IsStatementPresent(const StatementPtr& statement);

// The register's access statements, evaluated with VALUE = its cached value; an absent
// statement and an unknown register answer false.
bool IsWritable(const QString& uniqueIdentifier);
bool IsDisplayable(const QString& uniqueIdentifier);
bool IsDynamic(const QString& uniqueIdentifier);
// Whether the register's limit statements hold for the candidate `value`; an absent limit
// accepts every value, and a failed lower limit leaves the upper one unevaluated.
bool IsInRange(const QString& uniqueIdentifier, std::int64_t value);

// Every expression text of the register, in this order: Writable, Displayable, LowerLimit,
// UpperLimit, TransformationFormulae, ReverseFormulae, the decimal exponent, then each
// component's expression followed by its register identifier. Dynamic is left out.
QStringList GetRuleTexts(const QString& uniqueIdentifier);
// The other registers whose identifiers occur, as case-sensitive substrings, in the rule texts:
// text by text, each text in register list order, each register once (letter case aside).
RegisterIdentificationList GetRegisterDependencies(const QString& uniqueIdentifier);
// The dependencies of the listed registers, one level deep, in order of first appearance and
// without repeats (letter case aside); with `excludeListed` the listed registers themselves are
// left out.
RegisterIdentificationList GetRelatedRegisters(const RegisterIdentificationList& registers,
                                               bool excludeListed);
// The listed registers, in list order, whose identifiers occur in the Displayable statement of
// some register of the current description.
RegisterIdentificationList GetDisplayDependencies(const RegisterIdentificationList& registers);

} // namespace CRegistersLogicController
