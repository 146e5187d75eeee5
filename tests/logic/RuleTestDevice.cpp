/*
 * Builds statements and registers in code for the rule tests. Expr, If and Switch make statements;
 * Physical and Virtual pour a Rules value through Parts into a register, and PlainRegisters makes
 * rule-less physical ones. Each statement argument left null is swapped for MakePlainStatement by
 * OrPlain, so the statement slots filled here hold the plain statement rather than null.
 */
#include "RuleTestDevice.h"

#include "LogicTestDevice.h"

namespace {

// Maps null to the plain statement and passes any other pointer through unchanged.
StatementPtr OrPlain(const StatementPtr& statement) {
    return statement ? statement : MakePlainStatement();
}

// Representation is copied only when set, so a null one leaves the Register's own default
// ComplexRepresentation in place.
Register Parts(const Rules& rules) {
    Register parts;
    parts.Constraints.Access.Writable = OrPlain(rules.Writable);
    parts.Constraints.Access.Displayable = OrPlain(rules.Displayable);
    parts.Constraints.Access.Dynamic = OrPlain(rules.Dynamic);
    parts.Constraints.Range.LowerLimit = OrPlain(rules.LowerLimit);
    parts.Constraints.Range.UpperLimit = OrPlain(rules.UpperLimit);
    parts.VisualFormatting.ValueTransformation.TransformationFormulae =
        OrPlain(rules.TransformationFormulae);
    parts.VisualFormatting.ValueTransformation.ReverseFormulae = OrPlain(rules.ReverseFormulae);
    if (rules.Representation) {
        parts.VisualFormatting.ComplexRepresentation = rules.Representation;
    }
    return parts;
}

// Passes the identifier as each of the first three RegisterInformation arguments and an empty
// QString as the fourth.
RegisterInformation Names(const char* uniqueIdentifier) {
    const QString identifier = QString::fromUtf8(uniqueIdentifier);
    return RegisterInformation(identifier, identifier, identifier, QString());
}

} // namespace

StatementPtr Expr(const char* text) {
    return MakeExpression(QString::fromUtf8(text));
}

StatementPtr If(const char* condition, StatementPtr then, StatementPtr otherwise) {
    return std::make_shared<const IfConditional>(Expression(QString::fromUtf8(condition)),
                                                 OrPlain(then), OrPlain(otherwise));
}

// Cases keep the given order, which the tests rely on: among equal case texts the first one wins.
StatementPtr Switch(const char* selector, std::vector<std::pair<const char*, StatementPtr>> cases,
                    StatementPtr defaultCase) {
    std::vector<CasePtr> entries;
    for (auto& [value, statement] : cases) {
        entries.push_back(
            std::make_shared<const Case>(Case{QString::fromUtf8(value), OrPlain(statement)}));
    }
    return std::make_shared<const SwitchConditional>(Expression(QString::fromUtf8(selector)),
                                                     OrPlain(defaultCase), std::move(entries));
}

RegisterPtr Physical(const char* uniqueIdentifier, const Rules& rules, std::uint16_t address) {
    return std::make_shared<const PhysicalRegister>(
        Parts(rules),
        std::make_shared<const PhysicalInformation>(Names(uniqueIdentifier), address));
}

RegisterPtr Virtual(const char* uniqueIdentifier,
                    const std::vector<std::pair<const char*, const char*>>& composition,
                    const Rules& rules) {
    // Each pair becomes a Concatenation of component identifier and expression, in the given
    // order.
    ConcatenationList parts;
    for (const auto& [component, expression] : composition) {
        parts.push_back(std::make_shared<const Concatenation>(Concatenation{
            QString::fromUtf8(component), Expression(QString::fromUtf8(expression))}));
    }
    return std::make_shared<const VirtualRegister>(
        Parts(rules), std::make_shared<const VirtualInformation>(Names(uniqueIdentifier)),
        std::make_shared<const ConcatenationList>(std::move(parts)));
}

std::vector<RegisterPtr> PlainRegisters(const std::vector<const char*>& identifiers) {
    std::vector<RegisterPtr> registers;
    for (const char* identifier : identifiers) {
        // Uses Physical's defaults: no rules and address 1.
        registers.push_back(Physical(identifier));
    }
    return registers;
}
