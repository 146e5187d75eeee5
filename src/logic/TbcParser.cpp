/*
 * Implements the evaluator: variables and one-, two- and N-parameter functions live in maps keyed
 * by upper-cased name, and Parse turns the expression into a tree whose nodes read variable cells
 * by address. FDirty marks the tree as out of step with the expression or the vocabulary, and
 * Evaluate and the Is...Used queries parse again while it is set. Adding or deleting a variable or
 * function sets FDirty. Changing the value of an existing variable leaves FDirty alone, because
 * the tree reads the cell directly. Deleting variables also drops the tree at once, so no node
 * outlives a cell it points to.
 */
#include "logic/TbcParser.h"

#include "logic/TbcParserNodes.h"
#include "logic/TbcParserText.h"
#include "logic/TbcParserTree.h"

using namespace ParserText;

namespace {

// The three built-in function maps, keyed by each table name as written; those names are already
// upper-case, so lookups by AsciiUpper find them without going through CheckedName.
struct TDefaultFunctionLists {
    QMap<QString, TbcParser::TFunction<TOneParamFunc>> OneParam;
    QMap<QString, TbcParser::TFunction<TTwoParamFunc>> TwoParam;
    QMap<QString, TbcParser::TNParamRecord> NParam;
};

// Built once; every evaluator starts from a shared copy, so that one made for a single
// evaluation does not register the built-in functions again.
const TDefaultFunctionLists& DefaultFunctionLists() {
    // A function-local static, so the lists are built on first use and kept for the rest of the
    // process.
    static const TDefaultFunctionLists lists = [] {
        TDefaultFunctionLists made;
        for (const TOneParamBuiltIn& entry : OneParamBuiltIns()) {
            const QString name = QString::fromLatin1(entry.Name);
            made.OneParam.insert(name, {name, entry.Function});
        }
        for (const TTwoParamBuiltIn& entry : TwoParamBuiltIns()) {
            const QString name = QString::fromLatin1(entry.Name);
            made.TwoParam.insert(name, {name, entry.Function});
        }
        for (const TNParamBuiltIn& entry : NParamBuiltIns()) {
            const QString name = QString::fromLatin1(entry.Name);
            made.NParam.insert(name, {name, entry.Function, entry.ParamCount});
        }
        return made;
    }();
    return lists;
}

// The message, sub-expression and invalid portion all carry the name as the caller wrote it.
EbcParserError FunctionExists(const QString& name) {
    return EbcParserError(QStringLiteral("Function ") + name + QStringLiteral(" already exists."),
                          name, name);
}

} // namespace

TbcParser::TbcParser() {
    // The maps are still empty here, so CreateDefaultFuncs takes the shared copies instead of
    // registering each built-in one by one.
    CreateDefaultFuncs();
    CreateDefaultVars();
}

TbcParser::~TbcParser() = default;

void TbcParser::SetExpression(const QString& text) {
    FExpression = text;
    FDirty = true;
}

void TbcParser::Parse() {
    // The old tree is dropped and FDirty set before any check, so a failed parse leaves no tree
    // and the next Evaluate parses again.
    FDirty = true;
    FNode.reset();
    if (FExpression.isEmpty()) {
        throw EbcParserError(QStringLiteral("Expression is empty."), QString(), QString());
    }
    // Parsing works on an upper-cased copy in which square and curly brackets become round ones,
    // so "[x+1]*{2}" is parsed as "(X+1)*(2)".
    QString copy = AsciiUpper(FExpression);
    for (QChar& c : copy) {
        if (c == u'[' || c == u'{') {
            c = u'(';
        } else if (c == u']' || c == u'}') {
            c = u')';
        }
    }
    CheckBrackets(copy);
    // The text is stored in the member before the tree is built, so the nodes' views point into
    // FParsedText and not into the local copy, which ends with this call.
    FParsedText = copy;
    std::unique_ptr<TNode> root = TParseTreeBuilder(*this, FParsedText).Build();
    // A null root is reported with the expression as written in the message and the processed copy
    // as the sub-expression and the invalid portion.
    if (!root) {
        throw EbcParserError(QStringLiteral("Syntax error in expression ") + FExpression, copy,
                             copy);
    }
    if (FOptimizationOn) {
        // Folding can raise here; FNode then stays empty and FDirty stays true.
        FoldConstants(root);
    }
    // A tree is installed only once it has been fully built and folded, and FDirty is cleared
    // last.
    FNode = std::move(root);
    FDirty = false;
}

// Whenever FNode is reset, FDirty is set as well, and Parse either installs a tree or raises, so
// FNode is never null at the return.
long double TbcParser::Evaluate() {
    if (FDirty) {
        Parse();
    }
    return FNode->GetValue();
}

QString TbcParser::CheckedName(const QString& name, bool isVariable) {
    // The length is checked on the name as given, and a name that is too long reports only its
    // first MaxNameLength characters as the invalid portion.
    if (name.size() > MaxNameLength) {
        throw EbcParserError(
            name + QStringLiteral(" is too long. Maximum variable or function name length is ") +
                QString::number(MaxNameLength) + QLatin1Char('.'),
            name, name.left(MaxNameLength));
    }
    QString upper = AsciiUpper(name);
    if (!IsIdentifier(upper)) {
        throw EbcParserError(name + (isVariable ? QStringLiteral(" is not a valid variable name.")
                                                : QStringLiteral(" is not a valid function name.")),
                             name, name);
    }
    return upper;
}

// The key must already be upper-cased; the result is the address of the value inside the map node,
// or nullptr for an unknown name.
const long double* TbcParser::FindVariableCell(const QString& upperName) const {
    const auto variable = FVariables.find(upperName);
    return variable == FVariables.end() ? nullptr : &variable->second.Value;
}

void TbcParser::CreateVar(const QString& name, long double value) {
    // The key is the checked upper-cased name, but Name keeps the spelling: CreateVar("Gain", 2)
    // adds key "GAIN" with Name "Gain". For an existing variable the spelling given first is kept.
    const auto [variable, created] =
        FVariables.try_emplace(CheckedName(name, true), TVariable{name, value});
    if (created) {
        // A new name changes what the expression can resolve, so the tree is rebuilt on its next
        // use; an existing variable only has its cell overwritten.
        FDirty = true;
    } else {
        variable->second.Value = value;
    }
}

void TbcParser::CreateOneParamFunc(const QString& name, TOneParamFunc procAddr) {
    const QString key = CheckedName(name, false);
    // Only the one- and two-parameter maps are checked, so a name already held by an N-parameter
    // function is not rejected here.
    if (FOneParamFuncs.contains(key) || FTwoParamFuncs.contains(key)) {
        throw FunctionExists(name);
    }
    FOneParamFuncs.insert(key, {name, procAddr});
    FDirty = true;
}

void TbcParser::CreateTwoParamFunc(const QString& name, TTwoParamFunc procAddr) {
    const QString key = CheckedName(name, false);
    if (FOneParamFuncs.contains(key) || FTwoParamFuncs.contains(key)) {
        throw FunctionExists(name);
    }
    FTwoParamFuncs.insert(key, {name, procAddr});
    FDirty = true;
}

void TbcParser::CreateNParamFunc(const QString& name, TNParamFunc procAddr, int nParam) {
    const QString key = CheckedName(name, false);
    // All three maps are checked here, unlike in the one- and two-parameter versions.
    if (FOneParamFuncs.contains(key) || FTwoParamFuncs.contains(key) ||
        FNParamFuncs.contains(key)) {
        throw FunctionExists(name);
    }
    FNParamFuncs.insert(key, {name, procAddr, nParam});
    FDirty = true;
}

void TbcParser::CreateDefaultFuncs() {
    // With all three maps empty, as at construction or after DeleteAllFuncs, the shared lists are
    // assigned whole. QMap copies them only when they are written.
    if (FOneParamFuncs.isEmpty() && FTwoParamFuncs.isEmpty() && FNParamFuncs.isEmpty()) {
        const TDefaultFunctionLists& defaults = DefaultFunctionLists();
        FOneParamFuncs = defaults.OneParam;
        FTwoParamFuncs = defaults.TwoParam;
        FNParamFuncs = defaults.NParam;
        FDirty = true;
        return;
    }
    // Otherwise each built-in goes through the Create...Func calls, which raise FunctionExists at
    // the first built-in already defined and keep the ones added before it.
    for (const TOneParamBuiltIn& entry : OneParamBuiltIns()) {
        CreateOneParamFunc(QString::fromLatin1(entry.Name), entry.Function);
    }
    for (const TTwoParamBuiltIn& entry : TwoParamBuiltIns()) {
        CreateTwoParamFunc(QString::fromLatin1(entry.Name), entry.Function);
    }
    for (const TNParamBuiltIn& entry : NParamBuiltIns()) {
        CreateNParamFunc(QString::fromLatin1(entry.Name), entry.Function, entry.ParamCount);
    }
}

void TbcParser::CreateDefaultVars() {
    // Descriptions were written against this rounded value, not the full-precision constant.
    CreateVar(QStringLiteral("PI"), 3.14159265358979L);
    // GetX, SetX, GetY and SetY use these two variables; GetX raises once X has been deleted,
    // while SetX creates X again.
    CreateVar(QStringLiteral("X"), 0);
    CreateVar(QStringLiteral("Y"), 0);
}

void TbcParser::AssignVar(const QString& name, long double value) {
    // The name checks run only when the variable is new, by way of CreateVar; an existing one just
    // has its cell overwritten.
    const auto variable = FVariables.find(AsciiUpper(name));
    if (variable == FVariables.end()) {
        CreateVar(name, value);
    } else {
        variable->second.Value = value;
    }
}

long double TbcParser::GetVar(const QString& name) const {
    const auto variable = FVariables.find(AsciiUpper(name));
    if (variable == FVariables.end()) {
        throw EbcParserError(QStringLiteral("Variable ") + name + QStringLiteral(" is not found."),
                             name, name);
    }
    return variable->second.Value;
}

void TbcParser::DeleteVar(const QString& name) {
    const auto variable = FVariables.find(AsciiUpper(name));
    if (variable == FVariables.end()) {
        return;
    }
    // The tree may hold the cell that is about to go.
    FNode.reset();
    FVariables.erase(variable);
    FDirty = true;
}

void TbcParser::DeleteFunc(const QString& name) {
    const QString key = AsciiUpper(name);
    if (FOneParamFuncs.remove(key) > 0 || FTwoParamFuncs.remove(key) > 0 ||
        FNParamFuncs.remove(key) > 0) {
        FDirty = true;
    }
}

void TbcParser::DeleteAllVars() {
    FNode.reset();
    FVariables.clear();
    FDirty = true;
}

void TbcParser::DeleteAllFuncs() {
    // The tree is kept but marked dirty, and because the maps are now empty a later
    // CreateDefaultFuncs takes the shared lists again.
    FOneParamFuncs.clear();
    FTwoParamFuncs.clear();
    FNParamFuncs.clear();
    FDirty = true;
}

QStringList TbcParser::GetFunctions() const {
    QStringList names;
    for (const auto& function : FOneParamFuncs) {
        names << function.Name;
    }
    for (const auto& function : FTwoParamFuncs) {
        names << function.Name;
    }
    for (const auto& function : FNParamFuncs) {
        names << function.Name;
    }
    return names;
}

QStringList TbcParser::GetVariables() const {
    QStringList names;
    // The names come in std::map order, that is by upper-cased key, each spelled as it was first
    // given.
    for (const auto& [key, variable] : FVariables) {
        names << variable.Name;
    }
    return names;
}

void TbcParser::Randomize() {
    SeedRandomGenerator();
}

void TbcParser::FreeParseTree() {
    // With the expression and the vocabulary left as they are, this is also the way to force a
    // reparse.
    FNode.reset();
    FDirty = true;
}

bool TbcParser::IsVariableUsed(const QString& varName) {
    if (FDirty) {
        Parse();
    }
    // A known variable is matched by its cell address: with variable A and expression "a+1" the
    // answer is true. An unknown name is passed to the tree only while OnVariableFound is set;
    // otherwise the answer is false.
    const QString key = AsciiUpper(varName);
    if (const long double* cell = FindVariableCell(key)) {
        return FNode->IsUsed(cell);
    }
    return FOnVariableFound && FNode->IsUnknownVariableUsed(key);
}

bool TbcParser::IsFunctionUsed(const QString& funcName) {
    if (FDirty) {
        Parse();
    }
    // Functions are matched by function pointer, so two names bound to the same function answer
    // alike. N-parameter functions are never looked up and answer false.
    const QString key = AsciiUpper(funcName);
    if (const auto function = FOneParamFuncs.constFind(key); function != FOneParamFuncs.cend()) {
        return FNode->IsUsed(reinterpret_cast<const void*>(function->Func));
    }
    if (const auto function = FTwoParamFuncs.constFind(key); function != FTwoParamFuncs.cend()) {
        return FNode->IsUsed(reinterpret_cast<const void*>(function->Func));
    }
    return false;
}

bool TbcParser::IsVariable(const QString& name) const {
    return FVariables.contains(AsciiUpper(name));
}

bool TbcParser::IsOneParamFunction(const QString& name) const {
    return FOneParamFuncs.contains(AsciiUpper(name));
}

bool TbcParser::IsTwoParamFunction(const QString& name) const {
    return FTwoParamFuncs.contains(AsciiUpper(name));
}

bool TbcParser::IsNParamFunction(const QString& name) const {
    return FNParamFuncs.contains(AsciiUpper(name));
}

bool TbcParser::IsFunction(const QString& name) const {
    return IsOneParamFunction(name) || IsTwoParamFunction(name) || IsNParamFunction(name);
}

void TbcParser::Optimize() {
    // Without a tree nothing happens; with one, folding works in place whatever OptimizationOn
    // says.
    if (FNode) {
        FoldConstants(FNode);
    }
}
