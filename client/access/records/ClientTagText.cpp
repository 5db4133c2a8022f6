#include "ClientTagText.h"

#include <CommonSub.h>
#include <TagText.h>

#include <QStringList>

namespace {

struct OccurrenceCursor
{
    QString open;
    int n = 0;
    qsizetype position = 0;
};

OccurrenceCursor &cursor()
{
    static OccurrenceCursor c;
    return c;
}

struct NameList
{
    QString text;
    QStringList names;
};

NameList &nameList()
{
    static NameList l;
    return l;
}

constexpr int kMaxOccurrence = 32767;

} // namespace

QString ClientGetTagValue(const QString &text, const QString &tag)
{
    return TagValueOfAnyLength(text, tag);
}

QString ClientGetTagValueN(const QString &text, const QString &tag, int n)
{
    OccurrenceCursor &cur = cursor();
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const QString empty = u'<' + tag + QStringLiteral(" />");

    qsizetype start = 0;
    int counter = 1;
    if (open == cur.open && n == cur.n + 1) {
        start = cur.position;
        counter = n;
    }
    if (text.isEmpty() || n < counter) {
        cur.open.clear();
        return {};
    }
    for (;;) {
        const qsizetype p = text.indexOf(open, start);
        const qsizetype e = text.indexOf(empty, start);
        if (p < 0 && e < 0) {
            cur.open.clear();
            return {};
        }
        if (e >= 0 && (p < 0 || e < p)) {
            if (counter == n) {
                cur = {open, n, e + empty.size()};
                return {};
            }
            start = e + empty.size();
        } else {
            if (counter == n) {
                const qsizetype c = text.indexOf(close, p);
                if (c < 0) {
                    cur.open.clear();
                    return {};
                }
                cur = {open, n, c};
                return text.mid(p + open.size(), c - p - open.size());
            }
            start = p + open.size();
        }
        if (counter < kMaxOccurrence)
            ++counter;
    }
}

QString ClientSetTagValue(const QString &text, const QString &tag, const QString &value)
{
    const QString name = TrimText(tag);
    if (name.isEmpty())
        return text;
    const QString open = u'<' + name + u'>';
    const QString close = QStringLiteral("</") + name + u'>';
    const QString element = open + value + close;

    const qsizetype a = text.indexOf(open);
    if (a >= 0) {
        const qsizetype b = text.indexOf(close, a + 1);
        if (b < 0)
            return text;
        if (!value.isEmpty())
            return text.left(a + open.size()) + value + text.mid(b);
        // The line break and the next line's indentation go with the element.
        const qsizetype after = b + close.size();
        const qsizetype next = text.indexOf(u'<', after);
        return text.left(a) + text.mid(next >= 0 ? next : after);
    }
    if (value.isEmpty())
        return text;
    const qsizetype last = text.lastIndexOf(u'>');
    if (last < 0)
        return element;
    return text.left(last + 1) + QStringLiteral("\r\n") + element;
}

QList<ClientTagSpan> ClientTagSpans(const QString &text, qsizetype max)
{
    QList<ClientTagSpan> spans;
    qsizetype pos = 0;
    while (spans.size() < max) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        const QString name = TrimBlank(text.mid(lt + 1, gt - lt - 1));
        pos = gt + 1;
        if (name.isEmpty())
            continue;
        // The element's content, nested elements included, is skipped.
        const QString close = QStringLiteral("</") + name + u'>';
        const qsizetype c = text.indexOf(close, gt + 1);
        if (c >= 0)
            pos = c + close.size();
        spans.append({name, lt, pos});
    }
    return spans;
}

QString ClientTagName(const QString &text, int n)
{
    NameList &list = nameList();
    if (!(n > 1 && !list.names.isEmpty() && text == list.text)) {
        list.names.clear();
        list.text = text;
        for (const ClientTagSpan &s : ClientTagSpans(text, kMaxTagNames))
            list.names.append(s.name);
    }
    if (n < 1 || n > list.names.size())
        return {};
    return list.names[n - 1];
}

namespace serv_api {
QString PutTagValue(const QString &text, const QString &tag, const QString &value)
{
    return ClientSetTagValue(text, tag, value);
}
} // namespace serv_api
