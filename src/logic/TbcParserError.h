#pragma once

#include <QString>

#include <stdexcept>

// The evaluator's error: besides the message it keeps the expression (or sub-expression) that was
// being worked on and the part of it found invalid, so that a caller can point at the fault.
class EbcParserError : public std::runtime_error {
public:
    EbcParserError(const QString& message, const QString& expression, const QString& errPortion)
        : std::runtime_error(message.toStdString())
        , FMessage(message)
        , FExp(expression)
        , FErr(errPortion) {}

    QString Message() const { return FMessage; }
    QString GetSubExpression() const { return FExp; }
    QString GetInvalidPortionOfExpression() const { return FErr; }

private:
    QString FMessage;
    QString FExp;
    QString FErr;
};

// An arithmetic fault while a value was computed (at evaluation, or while constants are folded
// during parsing). Sub-expression and invalid portion are both the part whose value failed.
class EbcArithmeticError : public EbcParserError {
public:
    using EbcParserError::EbcParserError;
};

// What a function or operator raises for an arithmetic fault; the tree node that called it turns
// it into an `EbcArithmeticError` naming the sub-expression. `Reason` is one of the texts below.
struct TArithmeticFault {
    const char* Reason;
};

namespace ArithmeticFaultReason {
inline constexpr char DivisionByZero[] = "Division by zero";
inline constexpr char InvalidOperation[] = "Invalid floating point operation";
inline constexpr char Overflow[] = "Floating point overflow";
inline constexpr char IntegerOverflow[] = "Integer overflow";
} // namespace ArithmeticFaultReason
