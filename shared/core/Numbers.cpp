#include "Numbers.h"

#include <QVarLengthArray>

#include <charconv>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A carriage return is not among them: it ends the number like any other
// character, so "\r\n12" is 0.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text without the blanks, which the reader skips wherever they stand.
// Numbers are short: the copy stays on the stack, and only the part that can
// still belong to a number is kept.
using Squeezed = QVarLengthArray<QChar, 64>;

void squeeze(QStringView text, Squeezed &out)
{
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        // No number reads past a character that is none of these.
        const char16_t u = c.unicode();
        const bool numeric = (u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-' || u == u'&'
            || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        out.append(c);
        if (!numeric)
            break;
    }
}

int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 99;
}

double radixValue(QStringView s, qsizetype from, int radix)
{
    double v = 0;
    for (qsizetype i = from; i < s.size(); ++i) {
        const int d = digitOf(s.at(i));
        if (d >= radix)
            break;
        v = v * radix + d;
    }
    return v;
}

} // namespace

double NumberValue(QStringView text)
{
    Squeezed buffer;
    squeeze(text, buffer);
    const QStringView s(buffer.constData(), buffer.size());
    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar r = s.at(1).toUpper();
        if (r == u'H')
            return radixValue(s, 2, 16);
        if (r == u'O')
            return radixValue(s, 2, 8);
        return 0;
    }

    std::string num;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        num += char(s.at(i++).unicode());
    bool digits = false;
    bool dot = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            num += char(c.unicode());
            digits = true;
        } else if (c == u'.' && !dot) {
            num += '.';
            dot = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size()) {
        const QChar e = s.at(i).toUpper();
        if (e == u'E' || e == u'D') {
            std::string exp = "e";
            qsizetype j = i + 1;
            if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
                exp += char(s.at(j++).unicode());
            bool expDigits = false;
            for (; j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9'; ++j) {
                exp += char(s.at(j).unicode());
                expDigits = true;
            }
            if (expDigits)
                num += exp;
        }
    }
    // from_chars ignores the C locale, which the application may have set to
    // one with a decimal comma.
    double v = 0;
    const char *first = num.c_str();
    if (*first == '+')
        ++first;
    std::from_chars(first, num.c_str() + num.size(), v);
    return std::isfinite(v) ? v : 0;
}

qint64 RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

QString BlankSigned(qint64 value)
{
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

RoundedAmount RoundAmount(qint64 tenThousandths, int decimals)
{
    const bool negative = tenThousandths < 0;
    // Magnitudes as unsigned so the most negative amount does not overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(tenThousandths) : quint64(tenThousandths);
    const quint64 unit = decimals > 0 ? 1000 : 10000;
    const quint64 rounded = (magnitude + unit / 2) / unit;
    return {rounded, negative && rounded != 0};
}

QString WholeOrTenthsText(qint64 tenThousandths, int decimals)
{
    const RoundedAmount amount = RoundAmount(tenThousandths, decimals);
    quint64 rounded = amount.magnitude;
    const bool minus = amount.minus;
    // Written from the right into one buffer: one allocation per text.
    char16_t digits[24];
    int at = 24;
    if (decimals > 0) {
        digits[--at] = char16_t(u'0' + rounded % 10);
        digits[--at] = u'.';
        rounded /= 10;
    }
    do {
        digits[--at] = char16_t(u'0' + rounded % 10);
        rounded /= 10;
    } while (rounded > 0);
    if (minus)
        digits[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(digits + at), 24 - at);
}
