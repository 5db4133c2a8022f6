#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

inline const QString kUnlockItem = QStringLiteral("门禁开锁记录");

// One door opening by card.
struct UnlockRecord
{
    QString department; // 部门
    QString name;       // 姓名
    QString place;      // 位置
    QString lock;       // 门锁
    QDateTime at;
};

// The day's log file name below the punch folder: ksxx\yyMM\yyMMdd.qex.
QString UnlockLogFileName(const QString &punchFolder, const QDate &day);
// Names the day's file and creates it with its empty item when it is new.
QString CreatKsDb(const QString &punchFolder, const QDate &day);
// The record's tagged text; empty fields are left out.
QString UnlockRecordText(const UnlockRecord &r);
// The line of the on-screen list of openings.
QString UnlockLine(const UnlockRecord &r);
// Stores the record under the moment's yyMMddHHmmss, or the next free second
// when another opening took that name; the name used, or "" on failure.
QString WriteUnlockRecord(const QString &file, const UnlockRecord &r);
