#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The punch clock's table of employees, built once from the brief employee
// database so that a punch needs no server request to know who it is. It
// lives for the whole run of the program: closing the punch-clock window
// does not clear it.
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

    // Looks the code up; a table that is not built yet is built first from
    // the departments' items of the database, matching while it reads.
    void ScanByCode(const QString &cd, const QStringList &departments, const QString &database, Found &out);

    bool built() const;
    int count() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }
    // Forgets every employee (tests; the program never rebuilds).
    void clear() { m_entries.clear(); }

    // Whether the code names the employee: its card number or its number as
    // text, or the same number by value.
    static bool IsHit(const QString &cd, const Entry &e);
    // Two texts that both begin with a number and name the same one.
    static bool SameNumber(const QString &a, const QString &b);

private:
    QList<Entry> m_entries;
};

// Employees read from one department; further records of the item are left.
constexpr int kScanPerDepartment = 500;
