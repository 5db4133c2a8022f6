#include "QueryText.h"

#include "ClientTagText.h"
#include "Relations.h"

#include <QDate>
#include <QTime>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString numberTag(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Exactly two separators with at least one character before, between and
// after them.
bool twoSeparators(const QString &w, QChar c)
{
    const qsizetype p1 = w.indexOf(c) + 1;
    const qsizetype p2 = p1 > 0 ? w.indexOf(c, p1) + 1 : 0;
    const qsizetype p3 = p2 > 0 ? w.indexOf(c, p2) + 1 : 0;
    return p1 >= 2 && p2 >= p1 + 2 && p3 == 0 && p2 < w.size();
}

bool allDigits(const QString &s)
{
    if (s.isEmpty() || s.size() > 4)
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

int twoDigitYear(int y)
{
    // The platform's window for two-digit years: 1930 to 2029.
    return y < 30 ? 2000 + y : 1900 + y;
}

QTime readTime(const QString &text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    int v[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString p = parts.at(i).trimmed();
        if (!allDigits(p) || p.size() > 2)
            return {};
        v[i] = p.toInt();
    }
    const QTime t(v[0], v[1], v[2]);
    return t.isValid() ? t : QTime();
}

// A date in the reading the client's platform gives such texts: year first
// when the first part has more than two digits, else year last when the last
// part has, else year, month, day in the local order; a time of day may
// follow the day after a blank and is dropped.
QDate readDate(const QString &text, QChar sep)
{
    const QStringList parts = text.split(sep);
    if (parts.size() != 3)
        return {};
    const QString a = parts.at(0).trimmed();
    const QString b = parts.at(1).trimmed();
    QString c = parts.at(2).trimmed();
    const qsizetype blank = c.indexOf(u' ');
    if (blank >= 0) {
        if (!readTime(c.mid(blank + 1)).isValid())
            return {};
        c = c.left(blank);
    }
    if (!allDigits(a) || !allDigits(b) || !allDigits(c))
        return {};
    const int x = a.toInt(), y = b.toInt(), z = c.toInt();
    QDate d;
    if (a.size() > 2) {
        d = QDate(x, y, z);
    } else if (c.size() > 2) {
        d = x <= 12 ? QDate(z, x, y) : QDate(z, y, x);
    } else {
        d = QDate(twoDigitYear(x), y, z);
    }
    return d.isValid() ? d : QDate();
}

} // namespace

const QStringList &RelationWords()
{
    static const QStringList words = [] {
        const Relation order[] = {
            Relation::IsEmpty,      Relation::NotEmpty,    Relation::Greater,      Relation::Less,
            Relation::Equal,        Relation::NotEqual,    Relation::NotGreater,   Relation::NotLess,
            Relation::In,           Relation::NotIn,       Relation::Contains,     Relation::NotContains,
            Relation::Max,          Relation::Min,         Relation::NumMax,       Relation::NumMin,
            Relation::NumGreater,   Relation::NumLess,     Relation::NumEqual,     Relation::NumNotEqual,
            Relation::NumNotGreater, Relation::NumNotLess, Relation::HeadEqual,    Relation::TailEqual,
            Relation::HeadNotEqual, Relation::TailNotEqual,
        };
        QStringList out;
        for (Relation r : order)
            out << RelationWord(r);
        return out;
    }();
    return words;
}

bool WordNeedsNoTarget(const QString &word)
{
    const Relation r = RelationOf(word);
    return r == Relation::IsEmpty || r == Relation::NotEmpty || r == Relation::Max || r == Relation::Min;
}

QString SafeConditionValue(const QString &text)
{
    QString t = text;
    return t.replace(u'<', QChar(0xFF1C)).replace(u'>', QChar(0xFF1E));
}

bool ConditionNameIsSafe(const QString &name)
{
    return !name.contains(u'<') && !name.contains(u'>');
}

QString AddSQL(const QString &SQL, qint16 &n, const QString &Gx, const QString &Dx, const QString &Tj,
               const QString &Mb)
{
    const int number = n;
    ++n;
    if (!ConditionNameIsSafe(Dx))
        return SQL;
    QString x;
    x = ClientSetTagValue(x, QStringLiteral("关系"), SafeConditionValue(Gx));
    x = ClientSetTagValue(x, QStringLiteral("对象"), Dx);
    x = ClientSetTagValue(x, QStringLiteral("条件"), SafeConditionValue(Tj));
    if (!Mb.isEmpty())
        x = ClientSetTagValue(x, QStringLiteral("目标"), SafeConditionValue(Mb));
    return ClientSetTagValue(SQL, numberTag(number), x);
}

QString ConditionSetText(const QList<QueryConditionRow> &rows, const QString &recordNameField)
{
    QString out = QStringLiteral("<记录查询条件>");
    const qsizetype count = std::min<qsizetype>(rows.size(), kMaxQueryConditions);
    auto piece = [&out](const QString &tag, const QString &value) {
        if (!value.isEmpty())
            out += QStringLiteral(" <") + tag + u'>' + value + QStringLiteral("</") + tag + u'>' + kCrLf;
    };
    for (qsizetype i = 0; i < count; ++i) {
        const QueryConditionRow &row = rows.at(i);
        const QString nn = numberTag(int(i));
        QString object = row.object;
        if (!recordNameField.isEmpty() && object == recordNameField)
            object = QStringLiteral("记录名");
        if (!ConditionNameIsSafe(object))
            object.clear();
        out += u'<' + nn + u'>' + kCrLf;
        piece(QStringLiteral("关系"), SafeConditionValue(row.relation));
        piece(QStringLiteral("对象"), object);
        piece(QStringLiteral("条件"), SafeConditionValue(row.word));
        piece(QStringLiteral("目标"), SafeConditionValue(row.target));
        out += QStringLiteral("</") + nn + u'>' + kCrLf;
    }
    return out + QStringLiteral("</记录查询条件>") + kCrLf;
}

QString KeywordSetText(const QString &must, const QString &may, const QString &exclude)
{
    QString out = QStringLiteral("<记录查询条件>");
    auto piece = [&out](const QString &tag, const QString &words) {
        if (!words.isEmpty())
            out += u'<' + tag + u'>' + SafeConditionValue(words) + QStringLiteral("</") + tag + u'>' + kCrLf;
    };
    piece(QStringLiteral("必选条件"), must);
    piece(QStringLiteral("任选条件"), may);
    piece(QStringLiteral("排除条件"), exclude);
    return out + QStringLiteral("</记录查询条件>") + kCrLf;
}

QString NormaliseDateTime(const QString &text, bool *normalised)
{
    QString w = text;
    bool flag = false;
    auto dateTest = [&](QChar sep, bool toSlash) {
        if (flag || w.size() < 5 || !twoSeparators(w, sep))
            return;
        flag = true;
        if (toSlash) {
            w.replace(sep, u'/');
            sep = u'/';
        }
        const QDate d = readDate(w, sep);
        if (d.isValid())
            w = d.toString(QStringLiteral("yyyy-MM-dd"));
        else
            flag = false;
    };
    dateTest(u'.', true);
    dateTest(u'/', false);
    dateTest(u'-', false);
    if (!flag && w.size() >= 3) {
        const qsizetype colons = w.count(u':');
        const bool one = colons == 1 && !w.startsWith(u':') && !w.endsWith(u':');
        if (one || twoSeparators(w, u':')) {
            const QTime t = readTime(w);
            if (t.isValid()) {
                flag = true;
                w = t.toString(QStringLiteral("HH:mm:ss"));
            }
        }
    }
    if (normalised)
        *normalised = flag;
    return flag ? w : text;
}
