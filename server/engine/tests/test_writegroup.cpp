// Record writes made in one write group against the same writes made one by
// one: the same replies, the same reads between them, the same bytes on disk
// once the group is committed, one disk write per file for the group, and a
// failed write that fails its own file's changes only.
#include "EngineTestDir.h"

#include "Database.h"
#include "RecordSteps.h"
#include "WriteGroup.h"

#include <QTest>

namespace {

const QString kDay = TextLines("<库说明>|</库说明>|<上班记录>|  <060301080000>|<标记></标记>|<编号>1</编号>|"
                               "  </060301080000>|  <060301080001>|<编号>2</编号>|  </060301080001>|"
                               "</上班记录>|<缺勤记录>|  <r1>v</r1>|</缺勤记录>|");

QByteArray bytesOf(const QString &local)
{
    QFile f(local);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList readAll(const QString &file)
{
    QStringList replies;
    for (const QString &item : {QString(), QStringLiteral("上班记录"), QStringLiteral("缺勤记录"), QStringLiteral("新项目")})
        for (const QString &record : {QStringLiteral("060301080000"), QStringLiteral("060301080001"),
                                      QStringLiteral("r1"), QStringLiteral("new"), QStringLiteral("a")})
            replies << ReadRecord(file, item, record);
    return replies;
}

} // namespace

class TestWriteGroup : public QObject
{
    Q_OBJECT
private slots:
    void groupMatchesOneByOne_data();
    void groupMatchesOneByOne();
    void writesWithoutReadsMatchOneByOne_data();
    void writesWithoutReadsMatchOneByOne();
    void failedWriteFailsItsFileOnly();
    void heldTextStaysAsRead();
    void secondNameSeesTheChanges();
    void manyFilesOutgrowTheCache();
    void failingWritesAreRefused();
};

void TestWriteGroup::groupMatchesOneByOne_data()
{
    QTest::addColumn<QList<RecordStep>>("steps");
    // The steps whose write reaches the disk at once.
    QTest::addColumn<QList<int>>("atOnce");
    // Only inside items that stand: nothing reaches the disk before the commit.
    QTest::newRow("marks and corrections") << QList<RecordStep>{
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), TextLines("<标记>删除</标记>|<编号>1</编号>")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080001"), QStringLiteral("<编号>二</编号>")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("<编号>again</编号>")},
        {'c', QStringLiteral("上班记录"), QStringLiteral("new"), QStringLiteral("<编号>3</编号>")},
        {'c', QStringLiteral("缺勤记录"), QString(), QStringLiteral("<a>plain line</a>")},
        {'d', QStringLiteral("缺勤记录"), QStringLiteral("r1"), QString()},
        {'s', QStringLiteral("缺勤记录"), QStringLiteral("r1"), QStringLiteral("back")},
    } << QList<int>{};
    // An item made and a top-level write go to the disk at once, with what
    // the group changed before them.
    QTest::newRow("with writes that cannot wait") << QList<RecordStep>{
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("<标记>删除</标记>")},
        {'s', QStringLiteral("新项目"), QStringLiteral("r1"), QStringLiteral("v")},
        {'s', QStringLiteral("新项目"), QStringLiteral("new"), QStringLiteral("w")},
        {'s', QString(), QStringLiteral("a"), QStringLiteral("top")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080001"), QStringLiteral("x")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080001"), QString::fromUtf16(u"\U0001F600 no GBK")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("y")},
    } << QList<int>{1, 3, 5};
    // The backup an item's removal makes first holds the group's changes
    // before it, as the file one by one did.
    QTest::newRow("an item removed after marks") << QList<RecordStep>{
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("<标记>删除</标记>")},
        {'s', QStringLiteral("缺勤记录"), QStringLiteral("r1"), QStringLiteral("longer than it was")},
        {'i', QStringLiteral("缺勤记录"), QString(), QString()},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080001"), QStringLiteral("<编号>二</编号>")},
    } << QList<int>{2};
}

void TestWriteGroup::groupMatchesOneByOne()
{
    QFETCH(QList<RecordStep>, steps);
    QFETCH(QList<int>, atOnce);
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString warm = QStringLiteral("kqxx\\0603\\060301.qex");
    const QString cold = QStringLiteral("cold.qex");
    QVERIFY(dir.write(warm, kDay));
    QVERIFY(dir.write(cold, kDay));
    // One by one first, each write on disk before the next.
    QList<int> results;
    QList<QStringList> replies;
    QList<QByteArray> disk;
    QList<QByteArray> backups;
    for (const RecordStep &step : steps) {
        results << ApplyStep(cold, step);
        disk << bytesOf(dir.path(cold));
        backups << bytesOf(dir.path(QStringLiteral("cold.BAK")));
        ReadDbFile(cold, kReadDbForget);
        replies << readAll(cold);
    }
    {
        WriteGroup group;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QCOMPARE(ApplyStep(warm, steps[i]), results[i]);
            QCOMPARE(readAll(warm), replies[i]);
            if (atOnce.contains(int(i)))
                QCOMPARE(bytesOf(dir.path(warm)), disk[i]);
            if (steps[i].kind == 'i')
                QCOMPARE(bytesOf(dir.path(QStringLiteral("kqxx/0603/060301.BAK"))), backups[i]);
            else if (atOnce.isEmpty())
                QCOMPARE(bytesOf(dir.path(warm)), GbkCodec::encode(kDay));
        }
        QVERIFY(group.commit().isEmpty());
    }
    QCOMPARE(bytesOf(dir.path(warm)), bytesOf(dir.path(cold)));
    // The backup holds the file as the group found it or as a write that
    // could not wait left it, never a half.
    QVERIFY(QFile::exists(dir.path(QStringLiteral("kqxx/0603/060301.BAK"))));
    ResetFileCache();
    QCOMPARE(readAll(warm), replies.last());
}

void TestWriteGroup::writesWithoutReadsMatchOneByOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<RecordStep>>("steps");
    // The steps after which every record is read; the others follow one
    // another with no read between, as the day check sends its marks.
    QTest::addColumn<QList<int>>("readAfter");
    const QString work = QStringLiteral("上班记录");
    const QString absent = QStringLiteral("缺勤记录");
    const QString first = QStringLiteral("060301080000");
    const QString second = QStringLiteral("060301080001");
    QTest::newRow("several writes, then a read of one of them")
        << kDay
        << QList<RecordStep>{{'s', work, first, TextLines("<标记>删除</标记>|<编号>1</编号>")},
                             {'s', work, second, QStringLiteral("<编号>二</编号>")},
                             {'s', absent, QStringLiteral("r1"), QStringLiteral("w")},
                             {'s', work, second, QStringLiteral("<编号>3</编号>")}}
        << QList<int>{2, 3};
    QTest::newRow("two writes to one record") << kDay
                                              << QList<RecordStep>{{'s', work, first, QStringLiteral("one")},
                                                                   {'s', work, first, QStringLiteral("two")},
                                                                   {'s', work, second, QStringLiteral("x")},
                                                                   {'s', work, first, QString()},
                                                                   {'s', work, first, QStringLiteral("back")}}
                                              << QList<int>{};
    QTest::newRow("writes in two items, side by side")
        << kDay
        << QList<RecordStep>{{'s', absent, QStringLiteral("r1"), QStringLiteral("a")},
                             {'s', work, second, QStringLiteral("b")},
                             {'s', work, first, QStringLiteral("c")},
                             {'c', absent, QStringLiteral("r2"), QStringLiteral("d")},
                             {'s', absent, QStringLiteral("r1"), QStringLiteral("e")}}
        << QList<int>{};
    QTest::newRow("a record grows, one shrinks")
        << kDay
        << QList<RecordStep>{{'s', work, first, TextLines("<标记>删除</标记>|<编号>1</编号>|<备注>a longer mark</备注>")},
                             {'s', work, second, QStringLiteral("2")},
                             {'s', absent, QStringLiteral("r1"), QString(200, u'长')}}
        << QList<int>{1};
    // A write refused for its value, one the encoding does not carry (made
    // at once, with what the group held before it) and one to a record not
    // there: the writes around them are kept.
    QTest::newRow("failing writes in the middle")
        << kDay
        << QList<RecordStep>{{'s', work, first, QStringLiteral("kept")},
                             {'s', work, second, QStringLiteral("<a>unclosed")},
                             {'s', absent, QStringLiteral("r1"), QString::fromUtf16(u"\U0001F600 no GBK")},
                             {'d', work, QStringLiteral("none"), QString()},
                             {'s', work, second, QStringLiteral("after")}}
        << QList<int>{};
    QTest::newRow("new records, one after another")
        << kDay
        << QList<RecordStep>{{'c', work, QStringLiteral("new"), QStringLiteral("1")},
                             {'c', work, QStringLiteral("new2"), QStringLiteral("2")},
                             {'s', work, QStringLiteral("new"), QStringLiteral("3")},
                             {'c', absent, QString(), QStringLiteral("<a>plain line</a>")},
                             {'s', work, first, QStringLiteral("4")}}
        << QList<int>{};
    // A record whose namesake stands further on: once it is removed, reads
    // find the namesake.
    QTest::newRow("a record with a namesake removed")
        << TextLines("<库说明>|</库说明>|<上班记录>|  <060301080000>|<编号>1</编号>|  </060301080000>|"
                     "  <060301080001>|<编号>2</编号>|  </060301080001>|  <060301080000>|<编号>again</编号>|"
                     "  </060301080000>|</上班记录>|<缺勤记录>|  <r1>v</r1>|</缺勤记录>|")
        << QList<RecordStep>{{'s', work, second, TextLines("<编号>2</编号>|<备注>%1</备注>").arg(QString(80, u'长'))},
                             {'d', work, first, QString()},
                             {'s', absent, QStringLiteral("r1"), QStringLiteral("y")}}
        << QList<int>{};
    QTest::newRow("an item removed and a top-level write after held writes")
        << kDay
        << QList<RecordStep>{{'s', work, first, QStringLiteral("a")},
                             {'s', absent, QStringLiteral("r1"), QStringLiteral("b")},
                             {'i', absent, QString(), QString()},
                             {'s', work, second, QStringLiteral("c")},
                             {'s', QString(), QStringLiteral("a"), QStringLiteral("top")},
                             {'s', work, first, QStringLiteral("d")}}
        << QList<int>{};
}

// The writes of a group held back without a read between them: the same
// replies, the same bytes once committed and the same reads (the first read
// after them through what the cache carried over) as one by one.
void TestWriteGroup::writesWithoutReadsMatchOneByOne()
{
    QFETCH(QString, text);
    QFETCH(QList<RecordStep>, steps);
    QFETCH(QList<int>, readAfter);
    EngineTestDir dir;
    const QString warm = QStringLiteral("warm.qex");
    const QString cold = QStringLiteral("cold.qex");
    QVERIFY(dir.write(warm, text));
    QVERIFY(dir.write(cold, text));
    QList<int> results;
    QList<QStringList> replies;
    for (const RecordStep &step : steps) {
        results << ApplyStep(cold, step);
        ReadDbFile(cold, kReadDbForget);
        replies << readAll(cold);
    }
    // Read once first, so the writes find the records through the cache's
    // index of the file, as a day check's do.
    readAll(warm);
    {
        WriteGroup group;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QCOMPARE(ApplyStep(warm, steps[i]), results[i]);
            if (readAfter.contains(int(i)))
                QCOMPARE(readAll(warm), replies[i]);
        }
        QCOMPARE(readAll(warm), replies.last());
        QVERIFY(group.commit().isEmpty());
    }
    QCOMPARE(bytesOf(dir.path(warm)), bytesOf(dir.path(cold)));
    QCOMPARE(readAll(warm), replies.last());
    ResetFileCache();
    QCOMPARE(readAll(warm), replies.last());
}

void TestWriteGroup::failedWriteFailsItsFileOnly()
{
    EngineTestDir dir;
    const QString good = QStringLiteral("a.qex");
    const QString bad = QStringLiteral("b.qex");
    const QString expected = QStringLiteral("c.qex");
    QVERIFY(dir.write(good, kDay));
    QVERIFY(dir.write(bad, kDay));
    QVERIFY(dir.write(expected, kDay));
    QCOMPARE(SetRecord(expected, QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("g1")), 0);
    QCOMPARE(SetRecord(expected, QStringLiteral("缺勤记录"), QStringLiteral("r1"), QStringLiteral("g2")), 0);
    const QString badLocal = WriteTargetOf(bad);
    EngineSettings::setWriteFaultForTest(
        [&](const QString &local) { return local.endsWith(QStringLiteral("b.qex")) ? qint64(10) : qint64(-1); });
    QSet<QString> failed;
    {
        WriteGroup group;
        QCOMPARE(SetRecord(good, QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("g1")), 0);
        QCOMPARE(SetRecord(bad, QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("b1")), 0);
        QCOMPARE(SetRecord(good, QStringLiteral("缺勤记录"), QStringLiteral("r1"), QStringLiteral("g2")), 0);
        failed = group.commit();
    }
    EngineSettings::setWriteFaultForTest({});
    QCOMPARE(failed, QSet<QString>{badLocal});
    QCOMPARE(dir.read(bad), kDay);
    // The cache serves what the disk holds, not the lost change.
    QVERIFY(ReadRecord(bad, QStringLiteral("上班记录"), QStringLiteral("060301080000")).contains(QStringLiteral("<编号>1")));
    QCOMPARE(dir.read(good), dir.read(expected));
}

// A group's write changes the cached text in place when nothing else holds
// it; a text a reader still holds is the file as that reader read it.
void TestWriteGroup::heldTextStaysAsRead()
{
    EngineTestDir dir;
    const QString file = QStringLiteral("held.qex");
    QVERIFY(dir.write(file, kDay));
    const QString held = ReadDbFile(file);
    QCOMPARE(held, kDay);
    WriteGroup group;
    QCOMPARE(SetRecord(file, QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("<标记>删除</标记>")),
             kRecordReplaced);
    QCOMPARE(held, kDay);
    QVERIFY(ReadDbFile(file).contains(QStringLiteral("<标记>删除</标记>")));
    QVERIFY(group.commit().isEmpty());
    QCOMPARE(held, kDay);
    QCOMPARE(bytesOf(dir.path(file)), GbkCodec::encode(ReadDbFile(file)));
}

void TestWriteGroup::secondNameSeesTheChanges()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("kqxx/060301.qex"), kDay));
    WriteGroup group;
    QCOMPARE(SetRecord(QStringLiteral("kqxx\\060301.qex"), QStringLiteral("上班记录"), QStringLiteral("060301080000"),
                       QStringLiteral("one")),
             0);
    // The other spelling reads the change, and its own write keeps it.
    QVERIFY(ReadRecord(QStringLiteral("kqxx/060301.qex"), QStringLiteral("上班记录"), QStringLiteral("060301080000"))
                .contains(QStringLiteral("one")));
    QCOMPARE(SetRecord(QStringLiteral("kqxx/060301.qex"), QStringLiteral("上班记录"), QStringLiteral("060301080001"),
                       QStringLiteral("two")),
             0);
    QVERIFY(group.commit().isEmpty());
    const QString text = dir.read(QStringLiteral("kqxx/060301.qex"));
    QVERIFY(text.contains(TextLines("<060301080000>|one|")));
    QVERIFY(text.contains(TextLines("<060301080001>|two|")));
}

void TestWriteGroup::manyFilesOutgrowTheCache()
{
    EngineTestDir dir;
    const int files = kFileCacheSlots + 4;
    for (int i = 0; i < files; ++i)
        QVERIFY(dir.write(QStringLiteral("d%1.qex").arg(i), kDay));
    {
        WriteGroup group;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < files; ++i)
                QCOMPARE(SetRecord(QStringLiteral("d%1.qex").arg(i), QStringLiteral("缺勤记录"),
                                   QStringLiteral("r%1").arg(round), QStringLiteral("v%1").arg(i)),
                         round == 0 ? 1 : 0);
        QVERIFY(group.commit().isEmpty());
    }
    for (int i = 0; i < files; ++i) {
        const QString text = dir.read(QStringLiteral("d%1.qex").arg(i));
        QVERIFY2(text.contains(TextLines("<r0>|v%1|").arg(i)) && text.contains(TextLines("<r1>|v%1|").arg(i)),
                 qPrintable(text));
    }
}

void TestWriteGroup::failingWritesAreRefused()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("a.qex"), kDay));
    WriteGroup group;
    {
        FailWritesTo failing({WriteTargetOf(QStringLiteral("a.qex"))});
        QCOMPARE(SetRecord(QStringLiteral("a.qex"), QStringLiteral("上班记录"), QStringLiteral("060301080000"),
                           QStringLiteral("x")),
                 int(kRecordWriteFailed));
    }
    QVERIFY(group.commit().isEmpty());
    QCOMPARE(dir.read(QStringLiteral("a.qex")), kDay);
}

QTEST_GUILESS_MAIN(TestWriteGroup)
#include "test_writegroup.moc"
