/*
 * Evaluates a register's rule statements against a value and finds which other registers its rules
 * name. EvaluateStatement follows conditionals through ChosenBranch down to an expression, which
 * is evaluated with the given VALUE. IsInRange and the access checks build on it, and the access
 * checks feed in the register's own cached value. GetRuleTexts gathers every text of a register's
 * rules, whether its branch would be taken or not, and the dependency functions search those texts
 * for the identifiers in the current device's list.
 */
#include "logic/RegisterRules.h"

#include "logic/ExpressionEvaluation.h"
#include "logic/RegisterValueCache.h"
#include "logic/ValueRepresentation.h"
#include "services/CConfigurationController.h"

#include <algorithm>
#include <iterator>

namespace CRegistersLogicController {

namespace {

RegisterListPtr CurrentRegisters() {
    RegisterListPtr registers = CConfigurationController::GetCurrentDevice().Registers.RegisterList;
    // A device without a list counts as one with no registers, so callers loop over the result
    // without a null check.
    return registers ? registers : std::make_shared<const RegisterList>();
}

// An empty identifier never counts as occurring in a text: it would name every register's
// rules, and no register can be read by it.
bool Occurs(const QString& identifier, const QString& text) {
    // A plain substring test, so the identifier "T1" also occurs in a text naming "T10".
    return !identifier.isEmpty() && text.contains(identifier, Qt::CaseSensitive);
}

// Duplicates are judged ignoring case, although Occurs matches with case.
bool ContainsIgnoringCase(const RegisterIdentificationList& list, const QString& identifier) {
    return std::any_of(
        list.cbegin(), list.cend(), [&identifier](const RegisterIdentification& item) {
            return item.uniqueIdentifier.compare(identifier, Qt::CaseInsensitive) == 0;
        });
}

// The condition or selector is always collected; then every branch, whether or not it would be
// taken, because any of them may be the one that reads another register.
void CollectTexts(const StatementPtr& statement, QStringList& texts) {
    // A statement that is neither an expression nor a conditional adds no text.
    if (const Expression* expression = AsExpression(statement)) {
        texts.append(expression->Text);
    } else if (const auto* choice = dynamic_cast<const IfConditional*>(statement.get())) {
        texts.append(choice->Condition.Text);
        CollectTexts(choice->Then, texts);
        CollectTexts(choice->Else, texts);
    } else if (const auto* selection = dynamic_cast<const SwitchConditional*>(statement.get())) {
        texts.append(selection->Selector.Text);
        for (const CasePtr& entry : selection->Cases) {
            if (entry) {
                CollectTexts(entry->Statement, texts);
            }
        }
        CollectTexts(selection->DefaultCase, texts);
    }
}

// Case values are texts: a case "02" or "2.0" never matches the selector value 2.
StatementPtr ChosenCase(const SwitchConditional& selection, std::int64_t value) {
    // The selector's result is compared as decimal text, ignoring case; the first matching case is
    // taken, and the default is taken when no case matches.
    const QString selected = QString::number(EvaluateExpression(selection.Selector.Text, value));
    for (const CasePtr& entry : selection.Cases) {
        if (entry && entry->Value.compare(selected, Qt::CaseInsensitive) == 0) {
            return entry->Statement;
        }
    }
    return selection.DefaultCase;
}

// The pointer to member picks which access statement is evaluated; VALUE is the register's own
// cached value, and any nonzero result means that the access holds.
bool AccessHolds(const QString& uniqueIdentifier, StatementPtr Access::*statement) {
    const RegisterPtr reg = FindRegister(uniqueIdentifier);
    const std::int64_t value = GetRegisterValue(uniqueIdentifier);
    return EvaluateStatement(reg->Constraints.Access.*statement, value) != 0;
}

} // namespace

std::int64_t EvaluateStatement(const StatementPtr& statement, std::int64_t value) {
    if (const Expression* expression = AsExpression(statement)) {
        return EvaluateExpression(expression->Text, value);
    }
    // A plain statement or plain conditional takes no branch and states nothing.
    const StatementPtr branch = ChosenBranch(statement, value);
    // A chosen branch is evaluated in turn, so nested conditionals resolve to the expression at
    // their end.
    return branch != statement ? EvaluateStatement(branch, value) : 0;
}

StatementPtr ChosenBranch(const StatementPtr& statement, std::int64_t value) {
    if (const auto* choice = dynamic_cast<const IfConditional*>(statement.get())) {
        // Any nonzero condition takes Then.
        return EvaluateExpression(choice->Condition.Text, value) != 0 ? choice->Then : choice->Else;
    }
    if (const auto* selection = dynamic_cast<const SwitchConditional*>(statement.get())) {
        return ChosenCase(*selection, value);
    }
    return statement;
}

bool IsStatementPresent(const StatementPtr& statement) {
    // Only an expression or a conditional counts as present; callers treat any other statement as
    // no rule.
    return AsExpression(statement) != nullptr ||
           dynamic_cast<const Conditional*>(statement.get()) != nullptr;
}

bool IsWritable(const QString& uniqueIdentifier) {
    return AccessHolds(uniqueIdentifier, &Access::Writable);
}

bool IsDisplayable(const QString& uniqueIdentifier) {
    return AccessHolds(uniqueIdentifier, &Access::Displayable);
}

bool IsDynamic(const QString& uniqueIdentifier) {
    return AccessHolds(uniqueIdentifier, &Access::Dynamic);
}

bool IsInRange(const QString& uniqueIdentifier, std::int64_t value) {
    const RegisterPtr reg = FindRegister(uniqueIdentifier);
    const Range& range = reg->Constraints.Range;
    // An absent limit does not restrict, and a present one must give nonzero. The lower limit is
    // evaluated first, so a failing lower limit skips the upper one.
    if (IsStatementPresent(range.LowerLimit) && EvaluateStatement(range.LowerLimit, value) == 0) {
        return false;
    }
    return !IsStatementPresent(range.UpperLimit) || EvaluateStatement(range.UpperLimit, value) != 0;
}

QStringList GetRuleTexts(const QString& uniqueIdentifier) {
    const RegisterPtr reg = FindRegister(uniqueIdentifier);
    QStringList texts;
    CollectTexts(reg->Constraints.Access.Writable, texts);
    CollectTexts(reg->Constraints.Access.Displayable, texts);
    CollectTexts(reg->Constraints.Range.LowerLimit, texts);
    CollectTexts(reg->Constraints.Range.UpperLimit, texts);
    const VisualFormatting& formatting = reg->VisualFormatting;
    CollectTexts(formatting.ValueTransformation.TransformationFormulae, texts);
    CollectTexts(formatting.ValueTransformation.ReverseFormulae, texts);
    // The decimal exponent is searched as well, and so are each composition part's expression and
    // register identifier, so a composed register depends on the registers it is built from.
    if (const auto* decimal =
            dynamic_cast<const DecimalFormatting*>(formatting.ComplexRepresentation.get())) {
        texts.append(decimal->Exponent);
    }
    if (const auto* composed = dynamic_cast<const VirtualRegister*>(reg.get());
        composed && composed->Composition) {
        for (const ConcatenationPtr& part : *composed->Composition) {
            if (part) {
                texts.append(part->Expression.Text);
                texts.append(part->RegisterIdentifier);
            }
        }
    }
    return texts;
}

RegisterIdentificationList GetRegisterDependencies(const QString& uniqueIdentifier) {
    const QStringList texts = GetRuleTexts(uniqueIdentifier);
    const RegisterListPtr registers = CurrentRegisters();
    RegisterIdentificationList dependencies;
    // The results follow the order of first occurrence, text by text; the register itself is left
    // out, and each other register is listed once whatever its case.
    for (const QString& text : texts) {
        for (const RegisterPtr& reg : *registers) {
            if (!reg) {
                continue;
            }
            const QString identifier = UniqueIdentifierOf(*reg);
            if (identifier != uniqueIdentifier && Occurs(identifier, text) &&
                !ContainsIgnoringCase(dependencies, identifier)) {
                dependencies.push_back({identifier});
            }
        }
    }
    return dependencies;
}

RegisterIdentificationList GetRelatedRegisters(const RegisterIdentificationList& registers,
                                               bool excludeListed) {
    RegisterIdentificationList related;
    for (const RegisterIdentification& listed : registers) {
        for (const RegisterIdentification& dependency :
             GetRegisterDependencies(listed.uniqueIdentifier)) {
            const QString& identifier = dependency.uniqueIdentifier;
            // The dependencies of all listed registers are merged without duplicates; with
            // excludeListed, those already in the input are dropped, leaving only the registers
            // that they bring in.
            if (!ContainsIgnoringCase(related, identifier) &&
                !(excludeListed && ContainsIgnoringCase(registers, identifier))) {
                related.push_back(dependency);
            }
        }
    }
    return related;
}

RegisterIdentificationList GetDisplayDependencies(const RegisterIdentificationList& registers) {
    const RegisterListPtr current = CurrentRegisters();
    QStringList rendered;
    for (const RegisterPtr& reg : *current) {
        // Only registers with a Displayable statement add text.
        if (reg && reg->Constraints.Access.Displayable) {
            rendered.append(reg->Constraints.Access.Displayable->ToString());
        }
    }
    // One statement per line, so that no identifier is made of the end of one and the start of
    // the next.
    const QString joined = rendered.join(QLatin1Char('\n'));
    RegisterIdentificationList named;
    // Keeps the given registers, in their order, whose identifier occurs in some register's
    // display rule.
    std::copy_if(registers.cbegin(), registers.cend(), std::back_inserter(named),
                 [&joined](const RegisterIdentification& item) {
                     return Occurs(item.uniqueIdentifier, joined);
                 });
    return named;
}

} // namespace CRegistersLogicController
