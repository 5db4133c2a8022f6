#include "RecordFields.h"

#include <CalcSub.h>
#include <Numbers.h>

#include <cmath>

namespace {

struct Span
{
    qsizetype open = -1;       // '<' of the opening tag
    qsizetype valueStart = -1; // just after the opening tag
    qsizetype valueEnd = -1;   // '<' of the closing tag
    qsizetype end = -1;        // just after the closing tag
};

// Walks the top-level elements in order; an element's content, nested
// elements included, is skipped over as a whole.
Span FindTopLevel(const QString &record, const QString &tag)
{
    qsizetype pos = 0;
    while (pos < record.size()) {
        const qsizetype lt = record.indexOf(u'<', pos);
        if (lt < 0)
            break;
        const qsizetype gt = record.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        const QString name = record.mid(lt + 1, gt - lt - 1);
        if (name.startsWith(u'/') || name.endsWith(u'/') || name.isEmpty()) {
            pos = gt + 1;
            continue;
        }
        const QString closing = QStringLiteral("</") + name + u'>';
        const qsizetype close = record.indexOf(closing, gt + 1);
        if (close < 0) {
            pos = gt + 1;
            continue;
        }
        if (name == tag)
            return {lt, gt + 1, close, close + closing.size()};
        pos = close + closing.size();
    }
    return {};
}

} // namespace

QString TopLevelField(const QString &record, const QString &tag)
{
    const Span s = FindTopLevel(record, tag);
    return s.open < 0 ? QString() : record.mid(s.valueStart, s.valueEnd - s.valueStart);
}

QString SetTopLevelField(const QString &record, const QString &tag, const QString &value)
{
    if (tag.trimmed().isEmpty())
        return record;
    const Span s = FindTopLevel(record, tag);
    if (s.open >= 0) {
        if (!value.isEmpty())
            return record.left(s.valueStart) + value + record.mid(s.valueEnd);
        qsizetype next = record.indexOf(u'<', s.end);
        if (next < 0)
            next = record.size();
        return record.left(s.open) + record.mid(next);
    }
    if (value.isEmpty())
        return record;
    const QString element = u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
    const qsizetype last = record.lastIndexOf(u'>');
    if (last < 0)
        return element;
    return record.left(last + 1) + QStringLiteral("\r\n") + element;
}

bool AmountInRange(double value)
{
    return std::isfinite(value) && std::fabs(value) * 100.0 <= double(kMaxAmountCents) + 0.5;
}

qint64 CentsOf(double value)
{
    if (std::isnan(value))
        return 0;
    // Beyond the range the conversion to whole numbers would wrap.
    if (!AmountInRange(value))
        return value < 0 ? -kMaxAmountCents : kMaxAmountCents;
    // Through ten-thousandths first, so 1.005 typed is not 1.00499999 cents.
    const double tenThousandths = std::round(value * 10000.0);
    const qint64 t = qint64(tenThousandths);
    const qint64 q = t / 100;
    const qint64 r = t % 100;
    if (r >= 50)
        return q + 1;
    if (r <= -50)
        return q - 1;
    return q;
}

qint64 AmountCents(const QString &text)
{
    return CentsOf(NumberValue(text));
}

QString FormatCents(qint64 cents)
{
    const bool negative = cents < 0;
    const qint64 a = negative ? -cents : cents;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.'
        + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString FormatAmount(double value)
{
    return FormatCents(CentsOf(value));
}

bool BookableAmount(const QString &text, qint64 &cents)
{
    cents = 0;
    if (text.trimmed().isEmpty())
        return true;
    double value = 0;
    try {
        value = EvalExpression(text.trimmed());
    } catch (const ExpressionError &) {
        return false;
    }
    if (!AmountInRange(value))
        return false;
    cents = CentsOf(value);
    return true;
}

QString NotAnAmount(const QString &field, const QString &text)
{
    qint64 cents = 0;
    if (BookableAmount(text, cents))
        return QString();
    return field + QStringLiteral("“") + text + QStringLiteral("”不是有效的数字！");
}

QString FirstNotAnAmount(const QList<std::pair<QString, QString>> &fieldTexts)
{
    for (const auto &[field, text] : fieldTexts)
        if (QString problem = NotAnAmount(field, text); !problem.isEmpty())
            return problem;
    return QString();
}
