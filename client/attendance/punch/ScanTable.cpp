#include "ScanTable.h"

#include <ClientTagText.h>
#include <Numbers.h>
#include <ServApiCommands.h>

#include <cmath>

namespace {

const QString kCardMode = QStringLiteral("刷卡模式");

// The text after blanks starts a number: a digit, or a sign or "." before one.
bool StartsWithNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i].isDigit() && text[i].unicode() < 128;
}

// The leading digits without their leading zeros.
QString LeadingDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits += c;
        else
            break;
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

} // namespace

ScanTable &ScanTable::instance()
{
    static ScanTable table;
    return table;
}

bool ScanTable::built() const
{
    return !m_entries.isEmpty() && !m_entries.first().bm.isEmpty();
}

bool ScanTable::SameNumber(const QString &a, const QString &b)
{
    // A text without a number reads as 0: without this test a code of zeros
    // would name every employee whose number has no digits in front.
    if (!StartsWithNumber(a) || !StartsWithNumber(b))
        return false;
    const double x = NumberValue(a);
    const double y = NumberValue(b);
    if (x != y)
        return false;
    // Past 2^53 a double no longer tells neighbouring card numbers apart.
    if (std::fabs(x) < 9007199254740992.0)
        return true;
    return LeadingDigits(a) == LeadingDigits(b);
}

bool ScanTable::IsHit(const QString &cd, const Entry &e)
{
    // An empty code would be the card number of everyone who has none.
    if (cd.isEmpty())
        return false;
    return SameNumber(cd, e.Bh) || cd == e.Kh || cd == e.Bh;
}

void ScanTable::ScanByCode(const QString &cd, const QStringList &departments, const QString &database, Found &out)
{
    out.Xm.clear();
    out.Ms.clear();

    if (built()) {
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.bm.isEmpty())
                return;
            if (!IsHit(cd, e))
                continue;
            out.bm = e.bm;
            out.Xm = e.Xm;
            out.Bh = e.Bh;
            out.Zw = e.Zw;
            if (cd == e.Kh && e.Kh != e.Bh)
                out.Ms = kCardMode;
            return;
        }
        return;
    }

    // The build reads over the network and lets events run: a lookup nested
    // into it finds the table not built and must not build it a second time
    // into the same list.
    static bool building = false;
    if (building)
        return;
    building = true;
    QList<Entry> fresh;
    for (const QString &d : departments) {
        QString item = ApiReadRecord(database, QString(), d);
        if (item.contains(QStringLiteral("<ERROR>")))
            item.clear();
        for (int c = 1; c <= kScanPerDepartment; ++c) {
            const QString name = ClientTagName(item, c);
            const QString rec = name.isEmpty() ? QString() : ClientGetTagValue(item, name);
            if (rec.isEmpty())
                break;
            Entry e{ClientGetTagValue(rec, QStringLiteral("所在部门")), ClientGetTagValue(rec, QStringLiteral("姓名")),
                    ClientGetTagValue(rec, QStringLiteral("编号")), ClientGetTagValue(rec, QStringLiteral("识别卡号")),
                    ClientGetTagValue(rec, QStringLiteral("职务"))};
            if (IsHit(cd, e)) {
                out.bm = e.bm;
                out.Xm = e.Xm;
                out.Bh = e.Bh;
                out.Zw = e.Zw;
                out.Ms = cd == e.Kh ? kCardMode : QString();
            }
            fresh.append(e);
        }
    }
    m_entries = fresh;
    building = false;
}
