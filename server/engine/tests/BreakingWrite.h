#pragma once

#include "Database.h"
#include "EngineTestDir.h"
#include "RecordWriter.h"

#include <QTest>

// The database a write that would change what other data reads as is tried
// on: two records of 人员 and an item j after them.
inline const QString kBreakingWriteBefore =
    kTestDbHeader + TextLines("<人员>|<r1>|a|</r1>|<r2>|b|</r2>|</人员>|<j>|<x>1</x>|</j>|");

// The columns of a table of such writes: create (CreateRecord, else
// SetRecord), item, record, value.
inline void BreakingWriteColumns()
{
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("value");
}

// The row's write is refused and leaves its file as it was: its text and
// time, no backup or temporary file beside it, every record behind still
// listed. The same names with a harmless value still write.
inline void CheckBreakingWriteRefused()
{
    QFETCH(bool, create);
    QFETCH(QString, item);
    QFETCH(QString, record);
    QFETCH(QString, value);
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    QVERIFY(dir.write(kTestDbFile, kBreakingWriteBefore));
    dir.age(kTestDbFile);
    const qint64 stamp = dir.mtimeMs(kTestDbFile);
    QVERIFY(RecordWriteBreaksFile(item, record, value));
    const int r = create ? CreateRecord(kTestDbFile, item, record, value) : SetRecord(kTestDbFile, item, record, value);
    QCOMPARE(r, int(kRecordWriteFailed));
    QCOMPARE(dir.read(kTestDbFile), kBreakingWriteBefore);
    QCOMPARE(dir.mtimeMs(kTestDbFile), stamp);
    QCOMPARE(dir.entries(), QStringList{kTestDbFile});
    QCOMPARE(ListRecords(kTestDbFile, QStringLiteral("人员"), kNoChannel), TextLines("<记录清单>|r1|r2|</记录清单>|"));
    QCOMPARE(ListRecords(kTestDbFile, QStringLiteral("j"), kNoChannel), TextLines("<记录清单>|x|</记录清单>|"));
    QVERIFY(!RecordWriteBreaksFile(QStringLiteral("人员"), QStringLiteral("r1"), QStringLiteral("<值>x</值>")));
    QCOMPARE(SetRecord(kTestDbFile, QStringLiteral("人员"), QStringLiteral("r1"), QStringLiteral("<值>x</值>")), 0);
}
