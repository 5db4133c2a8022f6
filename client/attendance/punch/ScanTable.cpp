#include "ScanTable.h"

#include <ClientTagText.h>
#include <Numbers.h>
#include <ServApi.h>
#include <ServApiCommands.h>

#include <cmath>
#include <limits>

namespace {

const QString kCardMode = QStringLiteral("刷卡模式");
const QString kDeparted = QStringLiteral("离职");
// The check that gives the file's modification date, time and length.
constexpr int kStampCode = 6;
const QString kNoStamp = QStringLiteral("-1");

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
    return !m_entries.isEmpty();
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

bool ScanTable::IsCardHit(const QString &cd, const Entry &e)
{
    return !cd.isEmpty() && cd == e.Kh && e.Zt.trimmed() != kDeparted;
}

void ScanTable::take(const Entry &e, Found &out)
{
    out.bm = e.bm;
    out.Xm = e.Xm;
    out.Bh = e.Bh;
    out.Zw = e.Zw;
}

void ScanTable::ScanByCode(const QString &cd, const QStringList &departments, const QString &database, Found &out)
{
    lookup(cd, departments, database, out, &ScanTable::IsHit, false);
}

ScanTable::Entry ScanTable::EntryOf(const QString &rec, const QString &item, const QString &key)
{
    return {ClientGetTagValue(rec, QStringLiteral("所在部门")), ClientGetTagValue(rec, QStringLiteral("姓名")),
            ClientGetTagValue(rec, QStringLiteral("编号")),     ClientGetTagValue(rec, QStringLiteral("识别卡号")),
            ClientGetTagValue(rec, QStringLiteral("职务")),     ClientGetTagValue(rec, QStringLiteral("状态")),
            item,
            key};
}

const ScanTable::Entry *ScanTable::find(const QString &cd, Match match) const
{
    for (const Entry &e : m_entries)
        if (match(cd, e))
            return &e;
    return nullptr;
}

bool ScanTable::Confirmed(const QString &cd, const Entry &e, const QString &database)
{
    const QString rec = ApiReadRecord(database, e.item, e.key);
    // No answer from the server (away, or too slow): the door works from
    // the table as the punch clock does.
    if (rec.isEmpty() || rec == kNoConnectionReply || rec == kTimeoutReply)
        return true;
    if (IsErrorReply(rec))
        return false;
    const Entry now = EntryOf(rec, e.item, e.key);
    return IsComplete(now) && IsCardHit(cd, now);
}

void ScanTable::ScanCardByCode(const QString &cd, const QStringList &departments, const QString &database,
                               Found &out)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        lookup(cd, departments, database, out, &ScanTable::IsCardHit, true);
        if (out.Xm.isEmpty())
            return;
        const Entry *e = find(cd, &ScanTable::IsCardHit);
        if (!e)
            return; // found by a nested build meanwhile: taken as found
        const Entry hit = *e;
        if (Confirmed(cd, hit, database))
            return;
        out.Xm.clear();
        out.Ms.clear();
        // The record changed under a stamp that did not: build afresh.
        m_stamp.clear();
    }
}

void ScanTable::lookup(const QString &cd, const QStringList &departments, const QString &database, Found &out,
                       Match match, bool firstHitWins)
{
    out.Xm.clear();
    out.Ms.clear();

    // The build reads over the network and lets events run: a lookup nested
    // into it finds nobody rather than build a second time into the same
    // list.
    static bool building = false;
    if (building)
        return;

    // A stamp that cannot be had (server away) is no change: the table
    // keeps serving, as a punch clock without its server must. The lookup
    // tells nobody of the outage: the punch or the door that asked reports
    // its own outcome once.
    const HoldServerAwayNotice quiet;
    const QString stamp = ApiCheckDatabase(database, kStampCode);
    const bool unreachable = stamp == kNoStamp;
    const bool stale = database != m_database || (!unreachable && stamp != m_stamp);
    if (built() && !stale) {
        if (const Entry *e = find(cd, match)) {
            take(*e, out);
            if (cd == e->Kh && e->Kh != e->Bh)
                out.Ms = kCardMode;
            return;
        }
        // A miss builds again below: the employee may be new.
    }

    building = true;
    QList<Entry> fresh;
    bool hit = false;
    for (const QString &d : departments) {
        QString item = ApiReadRecord(database, QString(), d);
        if (IsErrorReply(item))
            item.clear();
        // Every record of the item, however many the department holds, each
        // read from its own span so that a large department costs no more
        // than its size. An empty or incomplete record is passed over.
        for (const ClientTagSpan &s : ClientTagSpans(item, std::numeric_limits<qsizetype>::max())) {
            const QString rec = ClientGetTagValue(item.mid(s.begin, s.end - s.begin), s.name);
            const Entry e = EntryOf(rec, d, s.name);
            if (!IsComplete(e))
                continue;
            if (match(cd, e) && !(firstHitWins && hit)) {
                hit = true;
                take(e, out);
                out.Ms = cd == e.Kh ? kCardMode : QString();
            }
            fresh.append(e);
        }
    }
    // A build that read nobody while the server was away keeps the table
    // it had: a miss during an outage must not empty it.
    if (!fresh.isEmpty() || !unreachable) {
        m_entries = fresh;
        m_stamp = stamp;
        m_database = database;
    }
    building = false;
}
