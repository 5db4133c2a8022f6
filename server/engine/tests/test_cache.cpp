#include "EngineTestDir.h"

#include "Clock.h"
#include "RecordWriter.h"

#include <QTest>

// Cache slots, counters, yield, backup names and folders.
class TestCache : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::setSource({}); }
    void fillsSlotsInOrderThenEvictsLeastRecent();
    void outsideChangeIsReadAgainInPlace();
    void emptyFileIsCached();
    void forgetAndStore();
    void spellingsAreSeparateSlots();
    void missingFileFreesItsSlot();
    void slotsUsedBeforeMidnightAreEvictedLast();
    void yieldIsRateLimited();
    void readAfterYieldReturnsTextStoredMeanwhile();
    void bakFileName_data();
    void bakFileName();
    void makeFoldersStopsAtTenLevels();
};

namespace {

// A clock the test moves by hand.
struct ManualClock
{
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0));
    ManualClock()
    {
        Clock::setSource([this] { return now; });
    }
    void advance(int ms) { now = now.addMSecs(ms); }
};

} // namespace

void TestCache::fillsSlotsInOrderThenEvictsLeastRecent()
{
    EngineTestDir dir;
    ManualClock clock;
    for (int i = 0; i < 12; ++i)
        QVERIFY(dir.write(QStringLiteral("f%1.qex").arg(i), QStringLiteral("<a>%1</a>").arg(i)));
    for (int i = 0; i < 11; ++i) {
        clock.advance(10);
        QCOMPARE(ReadDbFile(QStringLiteral("f%1.qex").arg(i)), QStringLiteral("<a>%1</a>").arg(i));
    }
    auto cache = FileCacheSlots();
    for (int i = 0; i < 11; ++i)
        QCOMPARE(cache[i].filePath, QStringLiteral("f%1.qex").arg(i));

    clock.advance(10);
    ReadDbFile(QStringLiteral("f0.qex")); // slot 0 is now the most recent
    clock.advance(10);
    ReadDbFile(QStringLiteral("f11.qex"));
    cache = FileCacheSlots();
    QCOMPARE(cache[0].filePath, QStringLiteral("f0.qex"));
    QCOMPARE(cache[1].filePath, QStringLiteral("f11.qex"));
    QCOMPARE(EngineSettings::readCount(), 12);
    QCOMPARE(EngineSettings::readBuffCnt(), 1);
}

void TestCache::outsideChangeIsReadAgainInPlace()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<a>1</a>")));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<a>1</a>"));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<a>1</a>"));
    QCOMPARE(EngineSettings::readCount(), 1);
    QCOMPARE(EngineSettings::readBuffCnt(), 1);

    // A different length is noticed at once.
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<a>22</a>")));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<a>22</a>"));
    QCOMPARE(EngineSettings::readCount(), 2);

    // The same length with another modification time too.
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<a>33</a>")));
    dir.age(QStringLiteral("a.qex"));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<a>33</a>"));
    QCOMPARE(EngineSettings::readCount(), 3);

    int used = 0;
    for (const auto &s : FileCacheSlots())
        used += s.filePath == QStringLiteral("a.qex");
    QCOMPARE(used, 1);
}

void TestCache::emptyFileIsCached()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("e.qex"), QString()));
    QCOMPARE(ReadDbFile(QStringLiteral("e.qex")), QString());
    QCOMPARE(ReadDbFile(QStringLiteral("e.qex")), QString());
    QCOMPARE(EngineSettings::readCount(), 1);
    QCOMPARE(EngineSettings::readBuffCnt(), 1);
}

void TestCache::forgetAndStore()
{
    EngineTestDir dir;
    QList<QPair<qint64, qint64>> seen;
    EngineSettings::setReadCounts(100, 200);
    EngineSettings::setCounterObserver([&](qint64 r, qint64 b) { seen.append({r, b}); });
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<a>1</a>")));
    ReadDbFile(QStringLiteral("a.qex"));
    ReadDbFile(QStringLiteral("a.qex"), kReadDbForget);
    ReadDbFile(QStringLiteral("a.qex"));
    QCOMPARE(EngineSettings::readCount(), 102);
    QCOMPARE(seen.last(), qMakePair(qint64(102), qint64(200)));

    // A store of the text now on disk serves it without a disk read; a store
    // the disk does not bear out makes the next read go to the disk.
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<a>22</a>")));
    ReadDbFile(QStringLiteral("a.qex"), kReadDbStore, QStringLiteral("<a>22</a>"));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<a>22</a>"));
    QCOMPARE(EngineSettings::readCount(), 102);
    ReadDbFile(QStringLiteral("a.qex"), kReadDbStore, QStringLiteral("not on disk"));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<a>22</a>"));
    QCOMPARE(EngineSettings::readCount(), 103);

    // A store for a path that is not cached adds nothing.
    QVERIFY(dir.write(QStringLiteral("b.qex"), QStringLiteral("<b/>")));
    QCOMPARE(ReadDbFile(QStringLiteral("b.qex"), kReadDbStore, QStringLiteral("x")), QString());
    for (const auto &s : FileCacheSlots())
        QVERIFY(s.filePath != QStringLiteral("b.qex"));
}

void TestCache::spellingsAreSeparateSlots()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("d/a.qex"), QStringLiteral("<a>1</a>")));
    ReadDbFile(QStringLiteral("d\\a.qex"));
    ReadDbFile(QStringLiteral("d/a.qex"));
    QCOMPARE(EngineSettings::readCount(), 2);
    QCOMPARE(FileCacheSlots()[0].filePath, QStringLiteral("d\\a.qex"));
    QCOMPARE(FileCacheSlots()[1].filePath, QStringLiteral("d/a.qex"));
}

void TestCache::missingFileFreesItsSlot()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<a>1</a>")));
    ReadDbFile(QStringLiteral("a.qex"));
    QVERIFY(QFile::remove(dir.path(QStringLiteral("a.qex"))));
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QString());
    QCOMPARE(FileCacheSlots()[0].filePath, QString());
    // A refused name never reaches the disk.
    QCOMPARE(ReadDbFile(QStringLiteral("..\\a.qex")), QString());
    QCOMPARE(EngineSettings::readCount(), 1);
}

void TestCache::slotsUsedBeforeMidnightAreEvictedLast()
{
    EngineTestDir dir;
    ManualClock clock;
    clock.now = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59));
    for (int i = 0; i < 12; ++i)
        QVERIFY(dir.write(QStringLiteral("f%1.qex").arg(i), QStringLiteral("%1").arg(i)));
    ReadDbFile(QStringLiteral("f0.qex"));
    clock.advance(2000); // past midnight
    for (int i = 1; i < 11; ++i)
        ReadDbFile(QStringLiteral("f%1.qex").arg(i));
    ReadDbFile(QStringLiteral("f11.qex"));
    // Slot 1 holds the smallest time of day, not slot 0.
    QCOMPARE(FileCacheSlots()[0].filePath, QStringLiteral("f0.qex"));
    QCOMPARE(FileCacheSlots()[1].filePath, QStringLiteral("f11.qex"));
}

void TestCache::yieldIsRateLimited()
{
    EngineTestDir dir;
    ManualClock clock;
    int yields = 0;
    EngineSettings::setYieldHandler([&] { ++yields; });
    YieldIdle();
    YieldIdle();
    QCOMPARE(yields, 1);
    clock.advance(50);
    YieldIdle();
    QCOMPARE(yields, 1);
    clock.advance(60);
    YieldIdle();
    QCOMPARE(yields, 2);

    clock.now = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59, 990));
    YieldIdle();
    QCOMPARE(yields, 3);
    clock.advance(20); // just after midnight
    YieldIdle();
    QCOMPARE(yields, 4);
}

void TestCache::readAfterYieldReturnsTextStoredMeanwhile()
{
    EngineTestDir dir;
    ManualClock clock;
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("<I>\r\n</I>\r\n")));
    bool wrote = false;
    // Another channel's record write runs in the yield after the disk read.
    EngineSettings::setYieldHandler([&] {
        if (!wrote)
            SetRecord(QStringLiteral("a.qex"), QStringLiteral("I"), QStringLiteral("r"), QStringLiteral("v"));
        wrote = true;
    });
    QCOMPARE(ReadDbFile(QStringLiteral("a.qex")), QStringLiteral("<I>\r\n<r>\r\nv\r\n</r>\r\n</I>\r\n"));
    QVERIFY(wrote);
}

void TestCache::bakFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bak");
    QTest::newRow("extension") << "a\\b\\d.qex" << "a\\b\\d.BAK";
    QTest::newRow("no extension") << "a\\b\\d" << "a\\b\\d.BAK";
    QTest::newRow("dot in folder") << "a.x\\d" << "a.x\\d.BAK";
    QTest::newRow("blanks") << "  d.qex  " << "d.BAK";
    QTest::newRow("ends in dot") << "d." << "d..BAK";
    QTest::newRow("database in capitals") << "Ygxx\\Ygxx.QEX" << "Ygxx\\Ygxx.BAK";
    // A stem shared with a database never shares its backup.
    QTest::newRow("other extension") << "USER.X" << "USER.X.BAK";
    QTest::newRow("backup of a backup") << "d.BAK" << "d.BAK.BAK";
    QTest::newRow("only the extension") << "a\\.qex" << "a\\.qex.BAK";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank only") << "   " << "";
}

void TestCache::bakFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, bak);
    QCOMPARE(BakFileName(name), bak);
}

void TestCache::makeFoldersStopsAtTenLevels()
{
    EngineTestDir dir;
    MakeFolders(QStringLiteral(" 1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\f.qex "));
    QVERIFY(QFileInfo(dir.path(QStringLiteral("1/2/3/4/5/6/7/8/9/10"))).isDir());
    QVERIFY(!QFileInfo::exists(dir.path(QStringLiteral("1/2/3/4/5/6/7/8/9/10/11"))));
    QVERIFY(!QFileInfo::exists(dir.path(QStringLiteral("1/2/3/4/5/6/7/8/9/10/f.qex"))));
    MakeFolders(QStringLiteral("..\\up\\f.qex"));
    QVERIFY(!QFileInfo::exists(dir.path(QStringLiteral("../up"))));
}

QTEST_GUILESS_MAIN(TestCache)
#include "test_cache.moc"
