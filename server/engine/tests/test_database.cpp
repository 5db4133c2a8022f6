#include "EngineTestDir.h"

#include "Database.h"
#include "RecordWriter.h"

#include <QTest>

namespace {

const QString kHeader = QStringLiteral(
    "<库说明>\r\n    <创建人>张三</创建人>\r\n    <创建日期>03-01-2026</创建日期>\r\n    <创建时间>08:00:00</创建时间>\r\n</库说明>");
const QString kFile = QStringLiteral("db.qex");

QString crlf(const char *lines)
{
    return QString::fromUtf8(lines).replace(QStringLiteral("|"), QStringLiteral("\r\n"));
}

QString error(const char *message)
{
    return QStringLiteral("<ERROR>\r\n") + QString::fromUtf8(message) + QStringLiteral("\r\n</ERROR>\r\n");
}

} // namespace

// Databases, items, record reads, lists and checks.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void createDbFile();
    void createItem();
    void deleteItem();
    void deleteItemWriteFailure();
    void readRecord_data();
    void readRecord();
    void readRecordBuffered();
    void listItems();
    void listRecords();
    void longListLeavesInPieces();
    void checkDatabase_data();
    void checkDatabase();
};

void TestDatabase::createDbFile()
{
    EngineTestDir dir;
    QCOMPARE(CreateDbFile(QStringLiteral(" tessel\\new\\a.qex "), kHeader), 0);
    QCOMPARE(dir.read(QStringLiteral("tessel/new/a.qex")), kHeader + QStringLiteral("\r\n"));
    QCOMPARE(CreateDbFile(QStringLiteral("tessel\\new\\a.qex"), QStringLiteral("other")), 1);
    QCOMPARE(dir.read(QStringLiteral("tessel/new/a.qex")), kHeader + QStringLiteral("\r\n"));
    for (const QString &bad : {QStringLiteral("\\x.qex"), QStringLiteral("C:\\x.qex"), QStringLiteral(""),
                               QStringLiteral("a\\..\\..\\x.qex")})
        QCOMPARE(CreateDbFile(bad, kHeader), 3);
    QCOMPARE(dir.entries(), QStringList());
}

void TestDatabase::createItem()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("|<A>|<字段>1</字段>|</A>|")));
    QCOMPARE(CreateItem(QStringLiteral("none.qex"), QStringLiteral("B"), QString()), 1);
    QCOMPARE(CreateItem(kFile, QStringLiteral("字段"), QString()), 2); // present as a field
    QCOMPARE(CreateItem(kFile, QStringLiteral(" "), QString()), 6);
    ReadDbFile(kFile);
    const qint64 reads = EngineSettings::readCount();
    QCOMPARE(CreateItem(kFile, QStringLiteral(" B "), QStringLiteral("<x>1</x>")), 0);
    QCOMPARE(CreateItem(kFile, QStringLiteral("C"), QString()), 0);
    const QString expected = kHeader + crlf("|<A>|<字段>1</字段>|</A>|<B>|<x>1</x>|</B>|<C>|</C>|");
    QCOMPARE(dir.read(kFile), expected);
    QCOMPARE(ReadDbFile(kFile), expected);
    QCOMPARE(EngineSettings::readCount(), reads + 2); // forgotten: the read went to the disk
}

void TestDatabase::deleteItem()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString before = kHeader + crlf("|  <A>|<r>1</r>|</A>|<B>|</B>|<A>|</A>|");
    QVERIFY(dir.write(kFile, before));
    QCOMPARE(DeleteItem(QStringLiteral("none.qex"), QStringLiteral("A")), 1);
    QCOMPARE(DeleteItem(kFile, QStringLiteral("Z")), 2);
    QCOMPARE(DeleteItem(kFile, QStringLiteral(" A ")), 0);
    QCOMPARE(dir.read(kFile), kHeader + crlf("|  |<B>|</B>|<A>|</A>|"));
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), before + QStringLiteral("\r\n"));
    QCOMPARE(ReadDbFile(kFile), kHeader + crlf("|  |<B>|</B>|<A>|</A>|"));

    QVERIFY(dir.write(kFile, kHeader + crlf("|<A>|")));
    QCOMPARE(DeleteItem(kFile, QStringLiteral("A")), 2);
}

void TestDatabase::deleteItemWriteFailure()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString before = kHeader + crlf("|<A>|</A>|");
    QVERIFY(dir.write(kFile, before));
    EngineSettings::setWriteFaultForTest([&](const QString &local) {
        return local.endsWith(QStringLiteral("db.qex")) ? qint64(5) : qint64(-1);
    });
    QCOMPARE(DeleteItem(kFile, QStringLiteral("A")), 3);
    QCOMPARE(dir.read(kFile), before);
    QCOMPARE(ReadDbFile(kFile), before);
    // The backup was made before the rewrite was tried.
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), before + QStringLiteral("\r\n"));
}

void TestDatabase::readRecord_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("result");
    QTest::newRow("in item") << "A" << "r" << crlf("<r>|1|</r>|");
    QTest::newRow("empty value") << "A" << "e" << crlf("<e></e>|");
    QTest::newRow("not in named item") << "A" << "s" << error("没有找到记录或记录空");
    QTest::newRow("empty item finds anywhere") << "" << "s" << crlf("<s>2</s>|");
    QTest::newRow("empty item finds an item") << "" << "B" << crlf("<B>|<s>2</s>|</B>|");
    QTest::newRow("missing item") << "Z" << "r" << error("没有找到记录或记录空");
    QTest::newRow("item without closing tag") << "C" << "t" << error("没有找到记录或记录空");
}

void TestDatabase::readRecord()
{
    QFETCH(QString, item);
    QFETCH(QString, record);
    QFETCH(QString, result);
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("|<A>|<r>|1|</r>|<e></e>|</A>|<B>|<s>2</s>|</B>|<C>|<t>3</t>|")));
    QCOMPARE(ReadRecord(kFile, item, record), result);
}

void TestDatabase::readRecordBuffered()
{
    EngineTestDir dir;
    RecordingSink sink;
    EngineSettings::setChannelSink(&sink);
    QString a;
    for (int i = 0; i < 300; ++i)
        a += QStringLiteral("<r%1>|<f>%2</f>|</r%1>|").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    a.replace(u'|', QStringLiteral("\r\n"));
    const QString text = kHeader + QStringLiteral("\r\n<A>\r\n") + a + QStringLiteral("</A>\r\n<B>\r\n<x>1</x>\r\n</B>\r\n");
    QVERIFY(dir.write(kFile, text));

    QCOMPARE(ReadRecordBuffered(kFile, QStringLiteral("A"), QStringLiteral("r010"), 3), QString());
    QCOMPARE(sink.sent.size(), 1);
    QCOMPARE(sink.sent[0].first, 3);
    const qsizetype r = text.indexOf(QStringLiteral("<r010>"));
    const qsizetype c = text.indexOf(QStringLiteral("</r010>"));
    QCOMPARE(sink.sent[0].second, text.mid(r, c + 4000 - r));

    // The last record brings the rest of the item, never the next item.
    sink.sent.clear();
    QCOMPARE(ReadRecordBuffered(kFile, QStringLiteral("A"), QStringLiteral("r299"), 3), QString());
    QCOMPARE(sink.sent[0].second, QStringLiteral("<r299>\r\n<f>299</f>\r\n</r299>\r\n"));

    sink.sent.clear();
    QCOMPARE(ReadRecordBuffered(kFile, QStringLiteral("A"), QStringLiteral("x"), 3), error("没有找到记录"));
    QCOMPARE(ReadRecordBuffered(QStringLiteral("no.qex"), QStringLiteral("A"), QStringLiteral("x"), 3),
             error("数据库操作错误"));
    QVERIFY(sink.sent.isEmpty());
}

void TestDatabase::listItems()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("|<A>|<r>1</r>|</A>|<B>|</B>|<C>|<r>|")));
    QCOMPARE(ListItems(kFile, 0), crlf("<项目清单>|库说明|A|B|</项目清单>|"));
    QCOMPARE(ListItems(QStringLiteral("none.qex"), 0), error("数据库操作错误"));
}

void TestDatabase::listRecords()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("|<A>|<r>|<f>1</f>|</r>|<s></s>|</A>|<E>|</E>|")));
    QCOMPARE(ListRecords(kFile, QStringLiteral("A"), -1), crlf("<记录清单>|r|s|</记录清单>|"));
    QCOMPARE(ListRecords(kFile, QStringLiteral("E"), -1), crlf("<记录清单>|</记录清单>|") + error("项目没有记录"));
    QCOMPARE(ListRecords(kFile, QStringLiteral("Z"), -1), crlf("<记录清单>|</记录清单>|") + error("指定的项目不存在"));
    QCOMPARE(ListRecords(kFile, QString(), -1), crlf("<记录清单>|库说明|A|E|</记录清单>|"));
}

void TestDatabase::longListLeavesInPieces()
{
    EngineTestDir dir;
    RecordingSink sink;
    EngineSettings::setChannelSink(&sink);
    QString records;
    QString names;
    for (int i = 0; i < 2000; ++i) {
        const QString name = QStringLiteral("rec%1").arg(i, 5, 10, QLatin1Char('0'));
        records += u'<' + name + QStringLiteral(">x</") + name + QStringLiteral(">\r\n");
        names += name + QStringLiteral("\r\n");
    }
    QVERIFY(dir.write(kFile, kHeader + QStringLiteral("\r\n<A>\r\n") + records + QStringLiteral("</A>\r\n")));
    const QString whole = QStringLiteral("<记录清单>\r\n") + names + QStringLiteral("</记录清单>\r\n");
    QVERIFY(whole.size() > 16385 && whole.size() < 2 * 16385);

    const QString last = ListRecords(kFile, QStringLiteral("A"), 7);
    QCOMPARE(sink.sent.size(), 1);
    QCOMPARE(sink.sent[0].first, 7);
    QVERIFY(sink.sent[0].second.size() >= 16385);
    QCOMPARE(sink.sent[0].second + last, whole);

    sink.sent.clear();
    QCOMPARE(ListRecords(kFile, QStringLiteral("A"), -1), whole);
    QVERIFY(sink.sent.isEmpty());
}

void TestDatabase::checkDatabase_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    const auto r = [](const QString &v) { return QStringLiteral("<检查结果>") + v + QStringLiteral("</检查结果>"); };
    QTest::newRow("length") << "db.qex" << "0" << r(QStringLiteral("%1").arg(0));
    QTest::newRow("lines") << "db.qex" << "1" << r("14");
    QTest::newRow("items") << "db.qex" << "2" << r("2"); // "<B></B>" on one line is never closed
    QTest::newRow("2.5 is items") << "db.qex" << "2.5" << r("2");
    QTest::newRow("records") << "db.qex" << "3" << r("6"); // 3 header fields, r, s, and C inside the unclosed B
    QTest::newRow("not a number is length") << " db.qex " << "x" << r("");
    QTest::newRow("bad code") << "db.qex" << "7" << "<ERROR>错误的功能号</ERROR>";
    QTest::newRow("bad code, missing file") << "no.qex" << "-1" << "<ERROR>错误的功能号</ERROR>";
    QTest::newRow("missing file date") << "no.qex" << "4" << r("-1");
    QTest::newRow("missing file length") << "no.qex" << "0" << r("-1");
}

void TestDatabase::checkDatabase()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, result);
    EngineTestDir dir;
    // Header with three field lines, an item with two records (one of them on
    // one line) and an item whose tags share one line (not closed there).
    const QString text = kHeader + crlf("|<A>|<r>|1|</r>|<s>2</s>|</A>|<B></B>|<C>|</C>");
    QVERIFY(dir.write(kFile, text));
    const qint64 size = QFileInfo(dir.path(kFile)).size();
    if (QTest::currentDataTag() == QByteArray("length") || QTest::currentDataTag() == QByteArray("not a number is length"))
        result = QStringLiteral("<检查结果>%1</检查结果>").arg(size);
    QCOMPARE(CheckDatabase(file, code), result);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
