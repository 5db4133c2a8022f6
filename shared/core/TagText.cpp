#include "TagText.h"

#include "Clock.h"
#include "Numbers.h"

#include <algorithm>

namespace {

struct OccurrenceCursor
{
    QString open; // empty: nothing remembered
    int n = 0;
    qsizetype pos = 0;
};

OccurrenceCursor g_cursor;

constexpr int kMaxOccurrence = 32767;

std::function<QString()> &marginStepSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

QString TrimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

QString GetTagValue(const QString &text, const QString &tag)
{
    if (text.size() >= kMaxTagText)
        return {};
    return TagValueOfAnyLength(text, tag);
}

TagPair::TagPair(const QString &tag)
    : open(u'<' + tag + u'>')
    , close(QStringLiteral("</") + tag + u'>')
{
}

QString TagValueOfAnyLength(const QString &text, const QString &tag)
{
    if (text.isEmpty())
        return {};
    return TagValueOfAnyLength(text, TagPair(tag));
}

QString TagValueOfAnyLength(const QString &text, const TagPair &tag)
{
    return TagValueView(text, tag).toString();
}

QStringView TagValueView(QStringView text, const TagPair &tag)
{
    const QString &open = tag.open, &close = tag.close;
    const qsizetype a = text.indexOf(open);
    if (a < 0)
        return {};
    const qsizetype b = text.indexOf(close);
    const qsizetype from = a + open.size();
    if (b < 0 || a >= b || b < from)
        return {};
    return text.mid(from, b - from);
}

TagIndex::TagIndex(const QString &text)
    : m_text(text)
{
    const QStringView t(m_text);
    qsizetype gt = -1;
    qsizetype lt = t.indexOf(u'<');
    while (lt >= 0) {
        // One ">" serves every "<" before it, so a run of "<" costs no rescan.
        if (gt <= lt)
            gt = t.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        const qsizetype next = t.indexOf(u'<', lt + 1);
        if (next < 0 || next > gt)
            m_at[t.mid(lt + 1, gt - lt - 1)].append(lt);
        lt = next;
    }
}

bool TagIndex::indexable(QStringView needle)
{
    if (needle.size() < 2 || needle.front() != u'<' || needle.back() != u'>')
        return false;
    const QStringView inner = needle.mid(1, needle.size() - 2);
    return !inner.contains(u'<') && !inner.contains(u'>');
}

qsizetype TagIndex::find(QStringView needle, qsizetype from) const
{
    if (!indexable(needle))
        return QStringView(m_text).indexOf(needle, qMax<qsizetype>(from, 0));
    const auto it = m_at.constFind(needle.mid(1, needle.size() - 2));
    if (it == m_at.cend())
        return -1;
    const auto at = std::lower_bound(it->cbegin(), it->cend(), from);
    return at == it->cend() ? -1 : *at;
}

QString TagIndex::value(const QString &tag) const
{
    return valueView(tag).toString();
}

QStringView TagIndex::valueView(const QString &tag) const
{
    const TagPair pair(tag);
    if (!indexable(pair.open))
        return TagValueView(m_text, pair);
    if (m_text.isEmpty())
        return {};
    const qsizetype a = find(pair.open);
    if (a < 0)
        return {};
    const qsizetype b = find(pair.close);
    const qsizetype from = a + pair.open.size();
    if (b < 0 || a >= b || b < from)
        return {};
    return QStringView(m_text).mid(from, b - from);
}

QString GetTagValueN(const QString &text, const QString &tag, int n)
{
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';

    qsizetype start = 0;
    int counter = 1;
    if (!g_cursor.open.isEmpty() && g_cursor.open == open && n == g_cursor.n + 1) {
        start = g_cursor.pos;
        counter = n;
    }
    if (text.isEmpty() || text.size() > kMaxTagText - 1 || n < counter) {
        g_cursor.open.clear();
        return {};
    }
    for (;;) {
        const qsizetype p = text.indexOf(open, start);
        if (p < 0) {
            g_cursor.open.clear();
            return {};
        }
        if (counter == n) {
            const qsizetype c = text.indexOf(close, p);
            if (c < 0) {
                g_cursor.open.clear();
                return {};
            }
            const qsizetype from = p + open.size();
            g_cursor.open = open;
            g_cursor.n = n;
            g_cursor.pos = c;
            return c >= from ? text.mid(from, c - from) : QString();
        }
        start = p + open.size();
        if (counter < kMaxOccurrence)
            ++counter;
        else {
            // The counter is stuck at its ceiling: n can never be reached.
            g_cursor.open.clear();
            return {};
        }
    }
}

QString SetTagValue(const QString &text, const QString &tagIn, const QString &value)
{
    const QString tag = TrimBlanks(tagIn);
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const qsizetype a = text.indexOf(open);
    if (a >= 0) {
        const qsizetype b = text.indexOf(close, a + 1);
        if (b < 0)
            return text;
        if (!value.isEmpty()) {
            const qsizetype keep = std::max(b, a + open.size());
            return text.left(a + open.size()) + value + text.mid(keep);
        }
        return text.left(a) + text.mid(b + close.size());
    }
    if (value.isEmpty() || tag.isEmpty())
        return text;
    const QString element = open + value + close;
    if (text.endsWith(u'>'))
        return text + QStringLiteral("\r\n") + element;
    return text + element;
}

QString PutTagValue(const QString &text, const QString &tag, const QString &value)
{
    return SetTagValue(text, tag, value);
}

void SetMarginStepSource(std::function<QString()> source)
{
    marginStepSource() = std::move(source);
}

QString MarginStepText()
{
    const auto &source = marginStepSource();
    return source ? source() : QStringLiteral("2");
}

QString IndentTag(int &level, const QString &line)
{
    if (line.isEmpty())
        return {};
    qint64 step = RoundHalfEven(NumberValue(MarginStepText()));
    if (step > 10)
        step = 4;
    if (step < 0)
        step = 0;
    qint64 delta = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != u'<')
            continue;
        if (i + 1 < line.size() && line.at(i + 1) == u'/')
            delta -= step;
        else
            delta += step;
    }
    const qint64 newLevel = std::clamp<qint64>(level + delta, 0, 6 * step);
    const qint64 indent = delta > 0 ? level : newLevel;
    qsizetype lead = 0;
    while (lead < line.size() && line.at(lead) == u' ')
        ++lead;
    level = int(newLevel);
    return QString(qMax<qint64>(indent, 0), u' ') + line.mid(lead);
}

void AppendLine(QString &text, const QString &line)
{
    text += line;
    if (!line.endsWith(QStringLiteral("\r\n")))
        text += QStringLiteral("\r\n");
}

QString ClockStamp()
{
    const QTime t = Clock::now().time();
    // Hundredths of the millisecond fraction, halves to even, worked out in
    // whole numbers: in floating point 0.545 * 100 lands above 54.5.
    int hundredths = t.msec() / 10;
    const int rest = t.msec() % 10;
    if (rest > 5 || (rest == 5 && hundredths % 2 == 1))
        ++hundredths;
    if (hundredths >= 100)
        hundredths = 0; // no carry into the seconds, and never three digits
    return t.toString(QStringLiteral("HH:mm:ss")) + u'.'
        + QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

QString StampNow()
{
    return Clock::now().toString(QStringLiteral("yyMMddHHmmss"));
}
