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
// modification stamp), or finds nobody, builds it anew, so that an employee
// deleted or departed stops opening doors at once.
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
    // "0000007" open as employee 7. A hit is confirmed against the brief
    // record as the server holds it now (the file's stamp counts seconds,
    // a change within one could pass it), unless the server cannot be
    // reached; a record gone or changed builds the table again.
    void ScanCardByCode(const QString &cd, const QStringList &departments, const QString &database, Found &out);

    bool built() const;
    int count() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }
    // Forgets every employee (tests).
    void clear()
    {
        m_entries.clear();
        m_stamp.clear();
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
    // Whether the brief record of the entry still gives the hit; true when
    // the server cannot be reached.
    static bool Confirmed(const QString &cd, const Entry &e, const QString &database);
    const Entry *find(const QString &cd, Match match) const;

    QList<Entry> m_entries;
    // The database's modification stamp when the table was built.
    QString m_stamp;
    QString m_database;
};
