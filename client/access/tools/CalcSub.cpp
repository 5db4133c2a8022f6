#include "CalcSub.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Positions are 16-bit in the messages the callers show.
constexpr int kMaxExpressionLength = 32767;

const QString kOpen = QStringLiteral("(");
const QString kUnaryMinus = QStringLiteral("(-)");

bool isOperatorChar(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'^';
}

bool isNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// A token of digits and at most one point ("1.", ".5" included), read without
// the locale's idea of a decimal point.
bool parseNumber(const QString &token, double &value)
{
    if (token.isEmpty())
        return false;
    std::string s;
    s.reserve(size_t(token.size()) + 1);
    int points = 0;
    for (QChar c : token) {
        if (!isNumberChar(c))
            return false;
        points += c == u'.';
        s.push_back(char(c.unicode()));
    }
    if (points > 1 || s == ".")
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range)
        throw ExpressionError(kErrOverflow, QStringLiteral("溢出"));
    return ec == std::errc() && end == s.data() + s.size();
}

double checked(double result, double left, double right, QChar op)
{
    if (std::isfinite(result))
        return result;
    if (op == u'^' && left == 0 && right < 0)
        throw ExpressionError(kErrDivisionByZero, QStringLiteral("除数为零"));
    if (std::isnan(result))
        throw ExpressionError(kErrInvalidArgument, QStringLiteral("无效的过程调用或参数"));
    throw ExpressionError(kErrOverflow, QStringLiteral("溢出"));
}

} // namespace

ExpressionError::ExpressionError(uint32_t code, const QString &description, int position)
    : std::runtime_error(description.toStdString())
    , m_code(code)
    , m_description(description)
    , m_position(position)
{
}

QString ExpressionEvaluator::MapFullWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E || u == 0x3002)
            c = u'.';
        else if (u == 0xFF0B)
            c = u'+';
        else if (u == 0xFF0D)
            c = u'-';
        else if (u == 0xFF0A)
            c = u'*';
        else if (u == 0xFF0F || u == 0x00F7)
            c = u'/';
        else if (u == 0xFF08 || u == 0xFF5B || u == 0xFF3B)
            c = u'(';
        else if (u == 0xFF09 || u == 0xFF5D || u == 0xFF3D)
            c = u')';
    }
    return out;
}

int ExpressionEvaluator::OperatorPriority(const QString &token)
{
    if (token == u"+" || token == u"-")
        return 1;
    if (token == u"*" || token == u"/")
        return 2;
    if (token == u"^")
        return 3;
    if (token == kUnaryMinus)
        return 10;
    return 0;
}

void ExpressionEvaluator::PushValue(const Value &v)
{
    m_stack.push_back(v);
}

ExpressionEvaluator::Value ExpressionEvaluator::PopValue()
{
    if (m_stack.empty())
        throw ExpressionError(kErrStackEmpty, QStringLiteral("内部堆栈错误"));
    Value v = m_stack.back();
    m_stack.pop_back();
    return v;
}

ExpressionEvaluator::Value ExpressionEvaluator::PeekValue() const
{
    if (m_stack.empty())
        throw ExpressionError(kErrStackPeek, QStringLiteral("内部堆栈弹出错误"));
    return m_stack.back();
}

void ExpressionEvaluator::output(const QString &token)
{
    m_postfix += token;
    m_postfix += u' ';
}

int ExpressionEvaluator::fail(const QString &message, int position)
{
    m_syntaxMessage = message;
    return position;
}

int ExpressionEvaluator::InfixToPostfix(const QString &text)
{
    m_postfix.clear();
    m_stack.clear();
    Prev prev = Prev::None;
    int open = 0;
    const int n = int(text.size());
    int j = 1;
    while (j <= n) {
        const QChar c = text.at(j - 1);
        if (c == u'(') {
            if (prev == Prev::Operand)
                return fail(QStringLiteral("缺少运算符"), j);
            PushValue({kOpen});
            ++open;
            if (prev == Prev::Sign)
                prev = Prev::Binary;
        } else if (c == u')') {
            if (prev != Prev::Operand)
                return fail(QStringLiteral("缺少运算项"), j);
            if (open == 0)
                return fail(QStringLiteral("右括号没有可以配对的左括号"), j);
            for (;;) {
                const Value top = PopValue();
                if (top.token == kOpen)
                    break;
                output(top.token);
            }
            --open;
        } else if (isOperatorChar(c)) {
            const QString op(c);
            if (prev == Prev::Operand) {
                while (!m_stack.empty() && OperatorPriority(PeekValue().token) >= OperatorPriority(op))
                    output(PopValue().token);
                PushValue({op});
                prev = Prev::Binary;
            } else {
                if (prev == Prev::Sign)
                    return fail(QStringLiteral("缺少运算符"), j);
                if (c == u'-')
                    PushValue({kUnaryMinus});
                else if (c != u'+')
                    return fail(QStringLiteral("缺少运算项"), j);
                prev = Prev::Sign;
            }
        } else if (!isNumberChar(c)) {
            if (c.unicode() > 32)
                return fail(QStringLiteral("不应该存在的符号"), j);
        } else {
            if (prev == Prev::Operand)
                return fail(QStringLiteral("缺少运算符"), j);
            const int first = j;
            bool point = false;
            while (j <= n && isNumberChar(text.at(j - 1))) {
                if (text.at(j - 1) == u'.') {
                    if (point)
                        return fail(QStringLiteral("小数点太多"), j);
                    point = true;
                }
                ++j;
            }
            const QString number = text.mid(first - 1, j - first);
            if (number == u".")
                return fail(QStringLiteral("无效操作符"), first);
            output(number);
            prev = Prev::Operand;
            continue; // j already stands after the number
        }
        ++j;
    }
    if (prev == Prev::Binary || prev == Prev::Sign)
        return fail(QStringLiteral("缺少运算项"), j);
    if (open > 0)
        return fail(QStringLiteral("括号不成对"), j);
    while (!m_stack.empty())
        output(PopValue().token);
    return 0;
}

double ExpressionEvaluator::EvalPostfix(const QString &postfix)
{
    m_stack.clear();
    const QStringList tokens = postfix.split(u' ', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        double number = 0;
        if (token.size() == 1 && isOperatorChar(token.at(0))) {
            const double right = PopValue().number;
            const double left = PopValue().number;
            const QChar op = token.at(0);
            double result = 0;
            switch (op.unicode()) {
            case u'+':
                result = left + right;
                break;
            case u'-':
                result = left - right;
                break;
            case u'*':
                result = left * right;
                break;
            case u'/':
                // A zero divisor is an error of the expression, never an
                // infinite amount.
                if (right == 0)
                    throw ExpressionError(kErrDivisionByZero, QStringLiteral("除数为零"));
                result = left / right;
                break;
            default:
                result = std::pow(left, right);
                break;
            }
            PushValue({QString(), checked(result, left, right, op)});
        } else if (token == kUnaryMinus) {
            PushValue({QString(), -PopValue().number});
        } else if (parseNumber(token, number)) {
            PushValue({QString(), number});
        } else {
            throw ExpressionError(kErrBadToken, QStringLiteral("Bad token in StrVal: ") + token);
        }
    }
    return m_stack.empty() ? 0 : m_stack.back().number;
}

double EvalExpression(const QString &expression)
{
    if (expression.size() > kMaxExpressionLength)
        throw ExpressionError(kErrOverflow, QStringLiteral("溢出"));
    ExpressionEvaluator eval;
    const int position = eval.InfixToPostfix(ExpressionEvaluator::MapFullWidth(expression));
    if (position != 0)
        throw ExpressionError(kErrSyntax, eval.lastSyntaxMessage() + QStringLiteral(" : 字符") + QString::number(position),
                              position);
    const double value = eval.EvalPostfix(eval.postfix());
    return value == 0 ? 0.0 : value; // no "-0.00" in an amount field
}
