#pragma once

#include "logic/TbcParserError.h"
#include "logic/TbcParserFunctions.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class TNode;
class TbcParser;

// Resolves a name that is no variable, at every evaluation; `RetVal` comes in as 0.
using TOnVariableFoundEvent =
    std::function<void(TbcParser* Sender, const QString& varName, long double& RetVal)>;

// The expression evaluator: turns an expression text into a parse tree once and evaluates the
// tree as often as asked. Values are 80-bit extended numbers; names are case-insensitive (only
// a-z and A-Z are letters). All parse and vocabulary errors are `EbcParserError`; arithmetic
// faults are `EbcArithmeticError`, raised by `Evaluate`, or by `Parse` when constant folding
// meets them.
//
// Binding variables is cheap: construction shares the built-in function lists (copy on write),
// a variable is one entry of a sorted map whose cell the tree reads directly, and setting the
// value of an existing variable keeps the tree.
class TbcParser {
public:
    template <class Function>
    struct TFunction {
        QString Name; // as given, not upper-cased
        Function Func;
    };
    struct TNParamRecord {
        QString Name;
        TNParamFunc Func;
        int ParamCount;
    };

    // Deepest nesting of brackets, and of the parse tree, that an expression may have; it keeps
    // the recursive parse and evaluation off the end of the stack.
    static constexpr int MaxNestingDepth = 256;

    // Defines the built-in functions and the variables PI, X and Y. In a derived class these
    // calls reach the base versions; a derived constructor adds its own.
    TbcParser();
    virtual ~TbcParser();
    TbcParser(const TbcParser&) = delete;
    TbcParser& operator=(const TbcParser&) = delete;

    virtual void SetExpression(const QString& text);
    QString GetExpression() const { return FExpression; }
    // Builds the tree from the expression; constant subtrees are folded when OptimizationOn.
    virtual void Parse();
    // Parses first when the tree does not match the expression or the vocabulary.
    virtual long double Evaluate();

    // Defines a variable, or sets the value of an existing one.
    virtual void CreateVar(const QString& name, long double value);
    virtual void CreateOneParamFunc(const QString& name, TOneParamFunc procAddr);
    virtual void CreateTwoParamFunc(const QString& name, TTwoParamFunc procAddr);
    // Only nParam of 3 or more can ever be called.
    virtual void CreateNParamFunc(const QString& name, TNParamFunc procAddr, int nParam);
    virtual void CreateDefaultFuncs();
    virtual void CreateDefaultVars();
    // Sets the value of an existing variable, else defines it.
    virtual void AssignVar(const QString& name, long double value);
    // Raises for an unknown name.
    virtual long double GetVar(const QString& name) const;
    // Nothing happens for an unknown name.
    virtual void DeleteVar(const QString& name);
    // Removes the name from the first of the one-, two- and N-parameter lists that holds it.
    virtual void DeleteFunc(const QString& name);
    virtual void DeleteAllVars();
    virtual void DeleteAllFuncs();
    // One-, then two-, then N-parameter function names, each list sorted.
    virtual QStringList GetFunctions() const;
    virtual QStringList GetVariables() const;
    // Seeds the generator behind RND and RANDOM.
    virtual void Randomize();
    virtual void FreeParseTree();
    // Parses when needed, then reports whether the tree reads the variable; for a name that is no
    // variable, and only while OnVariableFound is set, whether the tree resolves that name.
    virtual bool IsVariableUsed(const QString& varName);
    // Parses when needed, then reports whether the tree calls that one- or two-parameter function.
    virtual bool IsFunctionUsed(const QString& funcName);

    bool IsVariable(const QString& name) const;
    bool IsOneParamFunction(const QString& name) const;
    bool IsTwoParamFunction(const QString& name) const;
    bool IsNParamFunction(const QString& name) const;
    bool IsFunction(const QString& name) const;

    // Folds the constant subtrees of the whole tree.
    void Optimize();

    long double GetX() const { return GetVar(QStringLiteral("X")); }
    void SetX(long double value) { AssignVar(QStringLiteral("X"), value); }
    long double GetY() const { return GetVar(QStringLiteral("Y")); }
    void SetY(long double value) { AssignVar(QStringLiteral("Y"), value); }
    bool GetOptimizationOn() const { return FOptimizationOn; }
    void SetOptimizationOn(bool on) { FOptimizationOn = on; }
    const TOnVariableFoundEvent& GetOnVariableFound() const { return FOnVariableFound; }
    void SetOnVariableFound(TOnVariableFoundEvent handler) {
        FOnVariableFound = std::move(handler);
    }

protected:
    QString FExpression;

private:
    friend class TParseTreeBuilder;

    struct TVariable {
        QString Name;      // as given, not upper-cased
        long double Value; // the cell: its address is stable while the variable exists
    };

    // The upper-cased name after the name rules, raising as CreateVar / Create...Func do.
    static QString CheckedName(const QString& name, bool isVariable);
    const long double* FindVariableCell(const QString& upperName) const;

    bool FDirty = true;
    std::unique_ptr<TNode> FNode;
    // The upper-cased copy the tree was built from; nodes keep views into it.
    QString FParsedText;
    // Keyed by upper-cased name. Node-based, so a cell never moves.
    std::map<QString, TVariable> FVariables;
    QMap<QString, TFunction<TOneParamFunc>> FOneParamFuncs;
    QMap<QString, TFunction<TTwoParamFunc>> FTwoParamFuncs;
    QMap<QString, TNParamRecord> FNParamFuncs;
    bool FOptimizationOn = true;
    TOnVariableFoundEvent FOnVariableFound;
};
