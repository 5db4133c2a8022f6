#include "ScanTable.h"

#include <ClientTagText.h>
#include <Numbers.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <StationChanges.h>

#include <ReplyKind.h>

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

const QString kCardMode = QStringLiteral("刷卡模式");
const QString kDeparted = QStringLiteral("离职");
// The check that gives the file's modification date, time and length.
constexpr int kStampCode = 6;
const QString kNoStamp = QStringLiteral("-1");
// How soon a change told during a build is looked at again.
constexpr int kRebuildAfterBuildMs = 50;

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

void ScanTable::ScanCardByCode(const QString &cd, Found &out) const
{
    out.Xm.clear();
    out.Ms.clear();
    if (const Entry *e = find(cd, &ScanTable::IsCardHit)) {
        take(*e, out);
        if (e->Kh != e->Bh)
            out.Ms = kCardMode;
    }
}

bool ScanTable::read(const QString &cd, const QStringList &departments, const QString &database,
                     QList<Entry> &fresh, Found *out, Match match, bool firstHitWins)
{
    bool hit = false;
    bool whole = true;
    for (const QString &d : departments) {
        QString item = ApiReadRecord(database, QString(), d);
        if (ReplyIsFailure(item))
            whole = false;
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
            if (out && match(cd, e) && !(firstHitWins && hit)) {
                hit = true;
                take(e, *out);
                out->Ms = cd == e.Kh ? kCardMode : QString();
            }
            fresh.append(e);
        }
    }
    return whole;
}

void ScanTable::install(QList<Entry> fresh, const QString &stamp, const QString &database,
                        const QStringList &departments)
{
    m_recheck = stamp != m_stamp || database != m_database;
    m_entries = std::move(fresh);
    m_stamp = stamp;
    m_database = database;
    m_departments = departments;
}

bool ScanTable::follow(const QString &database, const QStringList &departments)
{
    if (m_building || database.isEmpty())
        return false;
    // The background has nobody to tell: a door or a punch that needs the
    // server reports its own outcome.
    const HoldServerAwayNotice quiet;
    m_building = true;
    const auto done = qScopeGuard([this] { m_building = false; });
    const QString stamp = ApiCheckDatabase(database, kStampCode);
    if (stamp == kNoStamp)
        return false;
    if (built() && database == m_database && stamp == m_stamp && !m_recheck)
        return true;

    QStringList listed;
    for (int i = 1;; ++i) {
        const QString name = ApiListItems(database, i);
        if (name.isEmpty())
            break;
        if (name != u"库说明" && !listed.contains(name))
            listed << name;
    }
    for (const QString &d : departments)
        if (!d.isEmpty() && !listed.contains(d))
            listed << d;
    // A file that lists nothing while its stamp says it is there was not
    // read: the list reply failed.
    if (listed.isEmpty())
        return false;
    QList<Entry> fresh;
    if (!read(QString(), listed, database, fresh, nullptr, &ScanTable::IsHit, false))
        return false;
    install(std::move(fresh), stamp, database, listed);
    return true;
}

void ScanTable::startFollowing(const QString &database, const QStringList &departments)
{
    m_followDatabase = database;
    m_followDepartments = departments;
    static QPointer<QTimer> timer;
    if (timer || !QCoreApplication::instance())
        return;
    timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(QStringLiteral("CardTableFollow"));
    timer->setInterval(kCardTableFollowMs);
    ListenToStationChanges(timer, [this](const QString &file) { changedHere(file); });
    QObject::connect(timer, &QTimer::timeout, timer, [this] { follow(m_followDatabase, m_followDepartments); });
    timer->start();
    // The first look at once: a station that starts with no table refuses
    // every card until it has one.
    QTimer::singleShot(0, timer, [this] { follow(m_followDatabase, m_followDepartments); });
}

void ScanTable::changedHere(const QString &database)
{
    if (m_followDatabase.isEmpty() || database.compare(m_followDatabase, Qt::CaseInsensitive) != 0)
        return;
    // A build under way may have read the file before the change: the
    // change is taken once it is done.
    if (m_building) {
        QTimer::singleShot(kRebuildAfterBuildMs, QCoreApplication::instance(),
                           [this, database] { changedHere(database); });
        return;
    }
    m_stamp.clear();
    follow(m_followDatabase, m_followDepartments);
}

void ScanTable::lookup(const QString &cd, const QStringList &departments, const QString &database, Found &out,
                       Match match, bool firstHitWins)
{
    out.Xm.clear();
    out.Ms.clear();

    // A lookup while a build reads works from the table as it stands
    // rather than build a second time into the same list.
    if (m_building) {
        if (const Entry *e = find(cd, match)) {
            take(*e, out);
            if (cd == e->Kh && e->Kh != e->Bh)
                out.Ms = kCardMode;
        }
        return;
    }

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

    m_building = true;
    const auto done = qScopeGuard([this] { m_building = false; });
    QList<Entry> fresh;
    QStringList all = departments;
    for (const QString &d : std::as_const(m_departments))
        if (!all.contains(d))
            all << d;
    const bool whole = read(cd, all, database, fresh, &out, match, firstHitWins);
    // A build that read nobody while the server was away keeps the table
    // it had: a miss during an outage must not empty it; nor does a build
    // that lost part of the file.
    if ((!fresh.isEmpty() || !unreachable) && (whole || !built()))
        install(std::move(fresh), stamp, database, all);
}
