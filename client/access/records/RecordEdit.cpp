#include "RecordEdit.h"

#include <CommonSub.h>

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

struct Element
{
    QString name;
    QString value;
    QString raw; // the element as it stood, written back when left unchanged
};

// The top-level elements of a text, in their order; an element without its
// closing tag ("<tag />") is kept by its raw text only.
QList<Element> Elements(const QString &text)
{
    QList<Element> elements;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        const QString name = TrimBlank(text.mid(lt + 1, gt - lt - 1));
        pos = gt + 1;
        if (name.isEmpty() || name.startsWith(u'/'))
            continue;
        const QString close = QStringLiteral("</") + name + u'>';
        const qsizetype c = text.indexOf(close, gt + 1);
        if (c < 0) {
            elements.append({QString(), QString(), text.mid(lt, gt + 1 - lt)});
            continue;
        }
        elements.append({name, text.mid(gt + 1, c - gt - 1), text.mid(lt, c + close.size() - lt)});
        pos = c + close.size();
    }
    return elements;
}

QString Written(const Element &e)
{
    if (!e.raw.isEmpty())
        return e.raw;
    return u'<' + e.name + u'>' + e.value + QStringLiteral("</") + e.name + u'>';
}

QString Joined(const QList<Element> &elements)
{
    QStringList parts;
    for (const Element &e : elements)
        parts.append(Written(e));
    return parts.join(QStringLiteral("\r\n"));
}

qsizetype IndexOf(const QList<Element> &elements, const QString &name)
{
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements[i].name == name)
            return i;
    return -1;
}

QString ValueOf(const QList<Element> &elements, const QString &name)
{
    const qsizetype i = IndexOf(elements, name);
    return i < 0 ? QString() : elements[i].value;
}

QString EntryName(qsizetype n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool IsList(const QString &value)
{
    const QList<Element> e = Elements(value);
    return !e.isEmpty() && e.first().name == EntryName(1);
}

// A list's entries "01", "02", ... up to the first one missing.
QStringList Entries(const QString &list)
{
    const QList<Element> elements = Elements(list);
    QStringList entries;
    for (qsizetype n = 1;; ++n) {
        const qsizetype i = IndexOf(elements, EntryName(n));
        if (i < 0)
            break;
        entries.append(elements[i].value);
    }
    return entries;
}

// For each entry of `after`, the index of the loaded entry it continues
// (kept or edited in place), or -1 for an added one. Unchanged entries are
// matched along their longest common run; between two such anchors entries
// pair up by position.
QList<qsizetype> MatchEntries(const QStringList &before, const QStringList &after)
{
    const qsizetype nb = before.size();
    const qsizetype na = after.size();
    QList<QList<int>> lcs(nb + 1, QList<int>(na + 1, 0));
    for (qsizetype i = nb - 1; i >= 0; --i)
        for (qsizetype j = na - 1; j >= 0; --j)
            lcs[i][j] = before[i] == after[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    QList<QPair<qsizetype, qsizetype>> anchors;
    for (qsizetype i = 0, j = 0; i < nb && j < na;) {
        if (before[i] == after[j]) {
            anchors.append({i, j});
            ++i;
            ++j;
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    anchors.append({nb, na});
    QList<qsizetype> origin(na, -1);
    qsizetype bi = 0, aj = 0;
    for (const auto &[i, j] : anchors) {
        for (qsizetype k = 0; bi + k < i && aj + k < j; ++k)
            origin[aj + k] = bi + k;
        if (j < na)
            origin[j] = i;
        bi = i + 1;
        aj = j + 1;
    }
    return origin;
}

QString Merge(const QString &current, const QString &before, const QString &after);

QString MergeList(const QString &current, const QString &before, const QString &after)
{
    const QStringList b = Entries(before);
    const QStringList a = Entries(after);
    const QStringList c = Entries(current);
    const QList<qsizetype> origin = MatchEntries(b, a);
    QStringList result;
    for (qsizetype j = 0; j < a.size(); ++j) {
        const qsizetype i = origin[j];
        if (i < 0)
            result.append(a[j]);
        else if (i < c.size())
            result.append(b[i] == a[j] ? c[i] : Merge(c[i], b[i], a[j]));
        else if (b[i] != a[j])
            // Gone from the server meanwhile but edited here: the operator's
            // edit is kept.
            result.append(a[j]);
    }
    for (qsizetype i = b.size(); i < c.size(); ++i)
        result.append(c[i]);
    QList<Element> entries;
    for (qsizetype n = 0; n < result.size(); ++n)
        entries.append({EntryName(n + 1), result[n], QString()});
    return Joined(entries);
}

QString Merge(const QString &current, const QString &before, const QString &after)
{
    const QList<Element> b = Elements(before);
    const QList<Element> a = Elements(after);
    QList<Element> result = Elements(current);
    QStringList names;
    for (const QList<Element> *side : {&a, &b})
        for (const Element &e : *side)
            if (!e.name.isEmpty() && !names.contains(e.name))
                names.append(e.name);
    for (const QString &name : names) {
        const QString vb = ValueOf(b, name);
        const QString va = ValueOf(a, name);
        if (vb == va)
            continue;
        const qsizetype at = IndexOf(result, name);
        const QString vc = at < 0 ? QString() : result[at].value;
        const QString value = IsList(vb) || IsList(va) || IsList(vc) ? MergeList(vc, vb, va) : va;
        if (value.isEmpty()) {
            if (at >= 0)
                result.removeAt(at);
        } else if (at >= 0) {
            result[at] = {name, value, QString()};
        } else {
            result.append({name, value, QString()});
        }
    }
    return Joined(result);
}

} // namespace

QString ApplyRecordEdit(const QString &current, const QString &before, const QString &after)
{
    return Merge(current, before, after);
}
