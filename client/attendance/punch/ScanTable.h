#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The punch clock's table of employees, built from the brief employee
// database so that a punch needs no more than one small server request to
// know who it is. It lives for the whole run of the program: closing the
// punch-clock window does not clear it. It holds every employee read,
// however many: one left out could neither punch nor open a door. It follows
// the database: a lookup that finds the file changed since the build (its
// modification stamp), or finds nobody, builds it anew.
//
// The door never waits for the server: it asks the table only, and the table
// follows the database in the background (follow(), on a timer started by
// startFollowing()), so that a card added, departed or deleted on any station
// reaches every door within a few seconds while the server answers, and a
// door keeps deciding as it did while the server is away.
class ScanTable
{
public:
    struct Entry
    {
        QString bm; // 所在部门
        QString Xm; // 姓名
        QString Bh; // 编号
        QString Kh; // 识别卡号
        QString Zw; // 职务
        QString Zt; // 状态
        // Where the brief record stands: its department item and its name.
        QString item;
        QString key;
    };

    // The outputs of a lookup. Xm and Ms are emptied by every lookup; bm, Bh
    // and Zw are written only on a match.
    struct Found
    {
        QString Xm;
        QString Ms; // "刷卡模式" when the code was the employee's card number
        QString bm;
        QString Bh;
        QString Zw;
    };

    // The one table of the program.
    static ScanTable &instance();

    // Looks the code up; a table that is not built yet, or stale, or that
    // holds no hit, is built from the departments' items of the database,
    // matching while it reads.
    void ScanByCode(const QString &cd, const QStringList &departments, const QString &database, Found &out);
    // The door's lookup: only the exact, non-empty card number of an
    // employee still employed opens. A number typed by value would let
    // "0000007" open as employee 7. It reads the table as it stands and
    // nothing else: a table not built yet refuses every card.
    void ScanCardByCode(const QString &cd, Found &out) const;

    // Brings the table up to the database: reads its stamp and builds anew
    // when the file changed, from every department the file lists and
    // `departments`. A build that cannot read the whole file keeps the table
    // as it was: a half table would refuse the cards of the departments it
    // missed. True when the table now stands for the file.
    bool follow(const QString &database, const QStringList &departments = {});
    // Follows `database` on a timer from now on (a second call only changes
    // the database and the departments), and at once after each change this
    // station stores into it.
    void startFollowing(const QString &database, const QStringList &departments = {});
    // This station stored a change into `database`: the followed table is
    // built anew now, whatever the stamp says (it counts whole seconds, and
    // the change may share the second of the last build).
    void changedHere(const QString &database);
    // The departments the last build read, in the file's order.
    const QStringList &departments() const { return m_departments; }

    bool built() const;
    int count() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }
    // Forgets every employee (tests).
    void clear()
    {
        m_entries.clear();
        m_stamp.clear();
        m_departments.clear();
        m_recheck = false;
    }

    // Whether the code names the employee: its card number or its number as
    // text, or the same number by value.
    static bool IsHit(const QString &cd, const Entry &e);
    // Two texts that both begin with a number and name the same one.
    static bool SameNumber(const QString &a, const QString &b);
    // The door's match: the card number itself, of an employee not departed.
    static bool IsCardHit(const QString &cd, const Entry &e);
    // An entry the table holds and a walk looks at: one without a department
    // is an incomplete brief record, passed over by building and walking
    // alike, never the end of the table.
    static bool IsComplete(const Entry &e) { return !e.bm.isEmpty(); }

private:
    using Match = bool (*)(const QString &, const Entry &);
    void lookup(const QString &cd, const QStringList &departments, const QString &database, Found &out,
                Match match, bool firstHitWins);
    static void take(const Entry &e, Found &out);
    static Entry EntryOf(const QString &rec, const QString &item, const QString &key);
    const Entry *find(const QString &cd, Match match) const;
    // Reads every record of the departments into `fresh`, matching `cd` on
    // the way; false when an item could not be read.
    bool read(const QString &cd, const QStringList &departments, const QString &database, QList<Entry> &fresh,
              Found *out, Match match, bool firstHitWins);
    void install(QList<Entry> fresh, const QString &stamp, const QString &database, const QStringList &departments);

    QList<Entry> m_entries;
    // The database's modification stamp when the table was built.
    QString m_stamp;
    QString m_database;
    QStringList m_departments;
    // A build reads over the network and lets events run: a second build
    // meanwhile would read the same file twice over, so it waits its turn.
    bool m_building = false;
    // The stamp counts whole seconds: a change in the second of a build may
    // leave it as the build saw it. The build after a change is done twice.
    bool m_recheck = false;
    QString m_followDatabase;
    QStringList m_followDepartments;
};

// How often the table looks at the database's stamp in the background; a
// change reaches the doors within two of these and a build.
constexpr int kCardTableFollowMs = 3000;
