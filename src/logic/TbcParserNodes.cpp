/*
 * Evaluates and inspects parse-tree nodes. Operator and function nodes compute their children
 * first, then call their function pointer through CallFunction, which turns a thrown
 * TArithmeticFault or a NaN or infinite result into an EbcArithmeticError naming the node's
 * sub-expression. Optimize walks down with FoldConstants, which optimizes a child's subtree first
 * and then replaces the child by a TBasicNode once all its operands are constants, so folding
 * proceeds bottom-up. IsUsed and IsUnknownVariableUsed answer by recursing over the same children.
 */
#include "logic/TbcParserNodes.h"

#include "logic/TbcParser.h"
#include "logic/TbcParserError.h"

#include <algorithm>
#include <cmath>

// The sub-expression is passed both as the error's context text and as its offending part.
void RaiseArithmeticError(const char* reason, QStringView text) {
    const QString subExpression = text.toString();
    throw EbcArithmeticError(QString::fromLatin1(reason) + QStringLiteral(" in <") + subExpression +
                                 QStringLiteral(">."),
                             subExpression, subExpression);
}

namespace {

// No infinity or NaN leaves a node: every value is checked where it is made.
long double Checked(long double value, QStringView text) {
    // NaN is reported as an invalid operation and infinity as an overflow.
    if (std::isnan(value)) {
        RaiseArithmeticError(ArithmeticFaultReason::InvalidOperation, text);
    }
    if (std::isinf(value)) {
        RaiseArithmeticError(ArithmeticFaultReason::Overflow, text);
    }
    return value;
}

// RaiseArithmeticError never returns, so after a fault the initial 0 is never handed back. A value
// returned normally is still checked for NaN and infinity.
template <class Call>
long double CallFunction(QStringView text, const Call& call) {
    long double value = 0;
    try {
        value = call();
    } catch (const TArithmeticFault& fault) {
        RaiseArithmeticError(fault.Reason, text);
    }
    return Checked(value, text);
}

// Only a TBasicNode counts as constant. A TVarNode does not, because its cell can change between
// evaluations.
bool IsConstant(const std::unique_ptr<TNode>& node) {
    return dynamic_cast<const TBasicNode*>(node.get()) != nullptr;
}

} // namespace

// Example: for (1+2)*3, the root's Optimize first folds 1+2 into a TBasicNode holding 3. The root
// then has two constant operands and becomes a TBasicNode holding 9.
void FoldConstants(std::unique_ptr<TNode>& node) {
    node->Optimize();
    if (node->HasConstantOperands()) {
        node = std::make_unique<TBasicNode>(node->GetValue());
    }
}

long double TVarNode::GetValue() const {
    return Checked(*FCell, FText);
}

long double TUnknownVarNode::GetValue() const {
    long double value = 0;
    // With no handler set, the value is 0.
    if (const TOnVariableFoundEvent& handler = FEvaluator->GetOnVariableFound()) {
        handler(FEvaluator, FName, value);
    }
    return Checked(value, FText);
}

long double TOneParamNode::GetValue() const {
    const long double x = FChild->GetValue();
    return CallFunction(FText, [&] { return FFunction(x); });
}

bool TOneParamNode::IsUsed(const void* address) const {
    // Comparing the function pointer as well as recursing lets one query answer for both variable
    // cells and functions.
    return address == reinterpret_cast<const void*>(FFunction) || FChild->IsUsed(address);
}

bool TOneParamNode::IsUnknownVariableUsed(QStringView name) const {
    return FChild->IsUnknownVariableUsed(name);
}

bool TOneParamNode::HasConstantOperands() const {
    return IsConstant(FChild);
}

long double TTwoParamNode::GetValue() const {
    const long double x = FLeft->GetValue();
    // The left operand is evaluated fully before the right one, so a fault on the left stops
    // evaluation before the right side runs.
    const long double y = FRight->GetValue();
    return CallFunction(FText, [&] { return FFunction(x, y); });
}

bool TTwoParamNode::IsUsed(const void* address) const {
    return address == reinterpret_cast<const void*>(FFunction) || FLeft->IsUsed(address) ||
           FRight->IsUsed(address);
}

// Only the operands are folded here. This node itself is replaced by its parent's FoldConstants,
// or by the top-level caller's.
void TTwoParamNode::Optimize() {
    FoldConstants(FLeft);
    FoldConstants(FRight);
}

bool TTwoParamNode::IsUnknownVariableUsed(QStringView name) const {
    return FLeft->IsUnknownVariableUsed(name) || FRight->IsUnknownVariableUsed(name);
}

bool TTwoParamNode::HasConstantOperands() const {
    return IsConstant(FLeft) && IsConstant(FRight);
}

long double TNParamNode::GetValue() const {
    // A fresh argument array is built on every evaluation, in child order.
    TDoubleArray arguments;
    arguments.reserve(FChildren.size());
    for (const std::unique_ptr<TNode>& child : FChildren) {
        arguments.push_back(child->GetValue());
    }
    return CallFunction(FText, [&] { return FFunction(arguments); });
}

bool TNParamNode::IsUsed(const void* address) const {
    return address == reinterpret_cast<const void*>(FFunction) ||
           std::any_of(FChildren.begin(), FChildren.end(),
                       [&](const std::unique_ptr<TNode>& child) { return child->IsUsed(address); });
}

void TNParamNode::Optimize() {
    for (std::unique_ptr<TNode>& child : FChildren) {
        FoldConstants(child);
    }
}

bool TNParamNode::IsUnknownVariableUsed(QStringView name) const {
    return std::any_of(
        FChildren.begin(), FChildren.end(),
        [&](const std::unique_ptr<TNode>& child) { return child->IsUnknownVariableUsed(name); });
}

bool TNParamNode::HasConstantOperands() const {
    // all_of is true for an empty list, so a node with no children counts as constant.
    return std::all_of(FChildren.begin(), FChildren.end(), IsConstant);
}
