#pragma once

#include "logic/TbcParserFunctions.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class TbcParser;

// A node of the parse tree; every node owns its children. The `text` given to a node is the
// sub-expression it stands for, a view into the evaluator's parsed text, which lives as long as
// the tree; arithmetic errors name it.
class TNode {
public:
    virtual ~TNode() = default;

    virtual long double GetValue() const = 0;
    // Whether the subtree reads the given variable cell or calls the given function.
    virtual bool IsUsed(const void* address) const = 0;
    // Folds the constant subtrees below this node.
    virtual void Optimize() = 0;

    // Whether the subtree holds an unknown-variable node of that upper-cased name.
    virtual bool IsUnknownVariableUsed(QStringView /*name*/) const { return false; }
    // Whether the node computes from constants only, so that its value can replace it.
    virtual bool HasConstantOperands() const { return false; }
};

// Raises the `EbcArithmeticError` "<reason> in <text>." for the sub-expression `text`.
[[noreturn]] void RaiseArithmeticError(const char* reason, QStringView text);

// Optimizes the subtree of `node`, then replaces `node` by its value when its operands are all
// constants. Evaluates, so it raises what the evaluation raises.
void FoldConstants(std::unique_ptr<TNode>& node);

class TBasicNode final : public TNode {
public:
    explicit TBasicNode(long double value)
        : FValue(value) {}

    long double GetValue() const override { return FValue; }
    bool IsUsed(const void* /*address*/) const override { return false; }
    void Optimize() override {}

private:
    long double FValue;
};

// Reads the variable's cell at every evaluation, so a new value needs no new parse.
class TVarNode final : public TNode {
public:
    TVarNode(const long double* cell, QStringView text)
        : FCell(cell)
        , FText(text) {}

    long double GetValue() const override;
    bool IsUsed(const void* address) const override { return address == FCell; }
    void Optimize() override {}

private:
    const long double* FCell;
    QStringView FText;
};

// A name that is no variable, resolved at every evaluation by the evaluator's OnVariableFound.
class TUnknownVarNode final : public TNode {
public:
    TUnknownVarNode(QStringView name, TbcParser* evaluator)
        : FName(name.toString())
        , FEvaluator(evaluator)
        , FText(name) {}

    long double GetValue() const override;
    bool IsUsed(const void* /*address*/) const override { return false; }
    void Optimize() override {}
    bool IsUnknownVariableUsed(QStringView name) const override { return name == FName; }

private:
    QString FName;
    TbcParser* FEvaluator;
    QStringView FText;
};

class TOneParamNode final : public TNode {
public:
    TOneParamNode(std::unique_ptr<TNode> child, TOneParamFunc function, QStringView text)
        : FChild(std::move(child))
        , FFunction(function)
        , FText(text) {}

    long double GetValue() const override;
    bool IsUsed(const void* address) const override;
    void Optimize() override { FoldConstants(FChild); }
    bool IsUnknownVariableUsed(QStringView name) const override;
    bool HasConstantOperands() const override;

private:
    std::unique_ptr<TNode> FChild;
    TOneParamFunc FFunction;
    QStringView FText;
};

class TTwoParamNode final : public TNode {
public:
    TTwoParamNode(std::unique_ptr<TNode> left, std::unique_ptr<TNode> right, TTwoParamFunc function,
                  QStringView text)
        : FLeft(std::move(left))
        , FRight(std::move(right))
        , FFunction(function)
        , FText(text) {}

    // Left, then right, then the function.
    long double GetValue() const override;
    bool IsUsed(const void* address) const override;
    void Optimize() override;
    bool IsUnknownVariableUsed(QStringView name) const override;
    bool HasConstantOperands() const override;

private:
    std::unique_ptr<TNode> FLeft;
    std::unique_ptr<TNode> FRight;
    TTwoParamFunc FFunction;
    QStringView FText;
};

class TNParamNode final : public TNode {
public:
    TNParamNode(std::vector<std::unique_ptr<TNode>> children, TNParamFunc function,
                QStringView text)
        : FChildren(std::move(children))
        , FFunction(function)
        , FText(text) {}

    // Every argument in order, then the function.
    long double GetValue() const override;
    bool IsUsed(const void* address) const override;
    void Optimize() override;
    bool IsUnknownVariableUsed(QStringView name) const override;
    bool HasConstantOperands() const override;

private:
    std::vector<std::unique_ptr<TNode>> FChildren;
    TNParamFunc FFunction;
    QStringView FText;
};
