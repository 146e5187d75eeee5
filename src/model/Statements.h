#pragma once

#include <QString>

#include <memory>
#include <vector>

// Statements of a device description: the expressions and conditionals that decide whether a
// register is writable, shown, dynamic or in range, and how its value is transformed. A plain
// `Statement` (or plain `Conditional`) stands for "no statement". Objects are immutable once a
// reader has built them and are shared between registers that inherit from one another.

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = default;
    Statement& operator=(const Statement&) = default;
    virtual ~Statement() = default;

    // Text rendering, used by the command-line tool and in diagnostics.
    virtual QString ToString() const;
};

using StatementPtr = std::shared_ptr<const Statement>;

// A new plain statement; every default field that "states nothing" holds its own one.
StatementPtr MakePlainStatement();

class Expression : public Statement {
public:
    Expression() = default;
    explicit Expression(QString text)
        : Text(std::move(text)) {}
    QString ToString() const override;

    QString Text;
};

class Conditional : public Statement {};

class IfConditional : public Conditional {
public:
    IfConditional() = default;
    IfConditional(::Expression condition, StatementPtr then, StatementPtr otherwise)
        : Condition(std::move(condition))
        , Then(std::move(then))
        , Else(std::move(otherwise)) {}
    QString ToString() const override;

    ::Expression Condition;
    StatementPtr Then = MakePlainStatement();
    StatementPtr Else = MakePlainStatement();
};

struct Case {
    QString Value;
    StatementPtr Statement = MakePlainStatement();
};

using CasePtr = std::shared_ptr<const Case>;

class SwitchConditional : public Conditional {
public:
    SwitchConditional() = default;
    SwitchConditional(::Expression selector, StatementPtr defaultCase, std::vector<CasePtr> cases)
        : Selector(std::move(selector))
        , DefaultCase(std::move(defaultCase))
        , Cases(std::move(cases)) {}
    QString ToString() const override;

    ::Expression Selector;
    StatementPtr DefaultCase = MakePlainStatement();
    std::vector<CasePtr> Cases;
};

// The text of an `Expression`, or nothing when `statement` is of another kind.
const Expression* AsExpression(const StatementPtr& statement);
