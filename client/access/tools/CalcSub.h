#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A failed evaluation: the error code and description the callers' messages
// are made of, and for a syntax error the 1-based character position.
class ExpressionError : public std::runtime_error
{
public:
    ExpressionError(uint32_t code, const QString &description, int position = 0);

    uint32_t code() const { return m_code; }
    QString description() const { return m_description; }
    int position() const { return m_position; }

private:
    uint32_t m_code;
    QString m_description;
    int m_position;
};

// Error codes: the user-defined error base plus the evaluator's numbers, and
// the run-time numbers of the arithmetic faults.
constexpr uint32_t kErrSyntax = 0x800403E9;
constexpr uint32_t kErrBadToken = 0x800403EA;
constexpr uint32_t kErrStackEmpty = 0x800403F3;
constexpr uint32_t kErrStackPeek = 0x800403F4;
constexpr uint32_t kErrInvalidArgument = 5;
constexpr uint32_t kErrOverflow = 6;
constexpr uint32_t kErrDivisionByZero = 11;

// The value of an arithmetic expression as typed into an amount field:
// + - * / ^ (all left-associative, "^" included), a unary minus that binds
// tighter than every operator, parentheses, and the full-width forms of
// digits, signs and brackets. An empty or blank text is 0. Throws
// ExpressionError.
double EvalExpression(const QString &expression);

// The conversion and evaluation steps, one evaluation's worth of state.
class ExpressionEvaluator
{
public:
    // Full-width digits, signs and brackets to their ASCII forms, one
    // character for one, so positions stay those of the typed text.
    static QString MapFullWidth(const QString &text);
    static int OperatorPriority(const QString &token);

    // Fills the postfix text (each token followed by one blank) and returns
    // 0, or the 1-based position of a syntax error whose message is then in
    // lastSyntaxMessage().
    int InfixToPostfix(const QString &text);
    QString postfix() const { return m_postfix; }
    QString lastSyntaxMessage() const { return m_syntaxMessage; }

    double EvalPostfix(const QString &postfix);

private:
    enum class Prev { None, Operand, Binary, Sign };
    struct Value
    {
        QString token;
        double number = 0;
    };

    void PushValue(const Value &v);
    Value PopValue();
    Value PeekValue() const;
    void output(const QString &token);
    int fail(const QString &message, int position);

    std::vector<Value> m_stack;
    QString m_postfix;
    QString m_syntaxMessage;
};
