#include "EngineTestDir.h"

#include "Database.h"
#include "EngineDetail.h"
#include "RecordSteps.h"
#include "Relations.h"
#include "TagText.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

QString crlf(const char *lines)
{
    return QString::fromUtf8(lines).replace(QStringLiteral("|"), QStringLiteral("\r\n"));
}

// Every tag-like needle the text holds, and a few it does not.
QStringList needlesOf(const QString &text)
{
    QStringList needles = {QStringLiteral("<a>"), QStringLiteral("</a>"), QStringLiteral("<>"), QStringLiteral("</>"),
                           QStringLiteral("<项目>"), QStringLiteral("</项目>"), QStringLiteral("<无>")};
    for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
        const qsizetype gt = text.indexOf(u'>', lt);
        if (gt < 0)
            break;
        const QString n = text.mid(lt, gt - lt + 1);
        if (TagIndex::indexable(n) && !needles.contains(n))
            needles << n;
        const QString inner = n.mid(1, n.size() - 2);
        if (!inner.startsWith(u'/') && TagIndex::indexable(n))
            needles << QStringLiteral("</") + inner + u'>';
    }
    return needles;
}

QByteArray bytesOf(const QString &local)
{
    QFile f(local);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The record as the flat search reads it: the same text under another name,
// forgotten before every read, is never indexed.
QString flatReadRecord(EngineTestDir &dir, const QString &text, const QString &item, const QString &record)
{
    const QString flat = QStringLiteral("flat.qex");
    if (!dir.write(flat, text))
        return QStringLiteral("flat copy not written");
    ReadDbFile(flat, kReadDbForget);
    return ReadRecord(flat, item, record);
}

void addTrickyTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain item") << crlf("<项目>|  <r1>|    <a>1</a>|  </r1>|  <r2>|    <a>2</a>|  </r2>|</项目>|");
    QTest::newRow("same-name nesting") << crlf("<a><a>in</a></a>|<b><b><b>x</b></b>|<a>again</a>");
    QTest::newRow("record named like an item")
        << crlf("<项目>|  <项目>inner</项目>|  <r1>v</r1>|</项目>|<r1>outside</r1>|");
    QTest::newRow("closing tag before the opening one") << crlf("</a>|<a>x</a>|</r1><r1>y</r1>|");
    QTest::newRow("malformed tails") << crlf("<项目>|  <r1>v</r1>|  <r2>open only|  <r3") + QStringLiteral("<<a>>");
    QTest::newRow("runs of brackets") << QStringLiteral("<<<a>>>< a><a ><></><//a>/a><a<b>c>");
    QTest::newRow("empty element and blanks") << crlf("<a />|<a></a>|< 项目 >x</ 项目 >|<>|</>");
    QTest::newRow("no tags") << QStringLiteral("plain text > with < marks");
    QTest::newRow("empty") << QString();
}

} // namespace

// The tag index of a cached text against the flat search it stands in for.
class TestTagIndex : public QObject
{
    Q_OBJECT

private slots:
    void indexMatchesFlatSearch_data() { addTrickyTexts(); }
    void indexMatchesFlatSearch();
    void recordReadsMatchFlatReads_data() { addTrickyTexts(); }
    void recordReadsMatchFlatReads();
    void indexIsDroppedWithTheText();
    void writesBetweenReadsMatchColdWrites_data();
    void writesBetweenReadsMatchColdWrites();
};

void TestTagIndex::indexMatchesFlatSearch()
{
    QFETCH(QString, text);
    const auto index = std::make_shared<const TagIndex>(text);
    const engine_detail::TagFinder finder(text, index);
    for (const QString &needle : needlesOf(text)) {
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            QCOMPARE(index->find(needle, from), FindText(text, needle, from));
            QCOMPARE(finder.find(needle, from), FindText(text, needle, from));
            for (qsizetype before = from - 1; before <= text.size() + 2; ++before)
                QCOMPARE(finder.findBefore(needle, from, before),
                         engine_detail::findTextBefore(text, needle, from, before));
        }
        const QString inner = needle.mid(1, needle.size() - 2);
        QCOMPARE(index->value(inner), TagValueOfAnyLength(text, inner));
    }
    // Needles the index cannot answer are searched flat.
    QCOMPARE(index->find(QStringLiteral("a>"), 0), text.indexOf(QStringLiteral("a>")));
    QCOMPARE(index->value(QStringLiteral("<a")), TagValueOfAnyLength(text, QStringLiteral("<a")));
}

void TestTagIndex::recordReadsMatchFlatReads()
{
    QFETCH(QString, text);
    EngineTestDir dir;
    const QString file = QStringLiteral("db.qex");
    QVERIFY(dir.write(file, text));
    const QString cached = ReadDbFile(file);
    QCOMPARE(cached, text);
    QStringList names;
    for (const QString &needle : needlesOf(text))
        if (!needle.startsWith(QStringLiteral("</")))
            names << needle.mid(1, needle.size() - 2);
    for (const QString &item : {QString(), QStringLiteral("项目"), QStringLiteral("a")})
        for (const QString &record : names)
            for (int i = 0; i < 17; ++i)
                QCOMPARE(ReadRecord(file, item, record), flatReadRecord(dir, text, item, record));
}

void TestTagIndex::indexIsDroppedWithTheText()
{
    EngineTestDir dir;
    SetMarginStepSource([] { return QStringLiteral("2"); });
    const QString file = QStringLiteral("db.qex");
    QVERIFY(dir.write(file, crlf("<库说明>|</库说明>|<项目>|  <r1>one</r1>|  <r2>two</r2>|</项目>|")));
    // Read often enough for the cache to index the text.
    for (int i = 0; i < 17; ++i)
        QVERIFY(ReadRecord(file, QStringLiteral("项目"), QStringLiteral("r2")).contains(QStringLiteral("two")));
    // A write in place of the same length, then one that moves r2.
    QCOMPARE(SetRecord(file, QStringLiteral("项目"), QStringLiteral("r1"), QStringLiteral("uno")), 0);
    QCOMPARE(SetRecord(file, QStringLiteral("项目"), QStringLiteral("r1"), QStringLiteral("a longer one")), 0);
    const QString text = ReadDbFile(file);
    for (int i = 0; i < 17; ++i) {
        QCOMPARE(ReadRecord(file, QStringLiteral("项目"), QStringLiteral("r2")),
                 flatReadRecord(dir, text, QStringLiteral("项目"), QStringLiteral("r2")));
        QCOMPARE(ReadRecord(file, QStringLiteral("项目"), QStringLiteral("r1")),
                 flatReadRecord(dir, text, QStringLiteral("项目"), QStringLiteral("r1")));
    }
    QVERIFY(ReadRecord(file, QStringLiteral("项目"), QStringLiteral("r1")).contains(QStringLiteral("a longer one")));
    SetMarginStepSource({});
}


void TestTagIndex::writesBetweenReadsMatchColdWrites_data()
{
    addTrickyTexts();
    QTest::newRow("day file") << crlf("<库说明>|</库说明>|<上班记录>|  <060301080000>|<标记></标记>|<编号>1</编号>|"
                                      "  </060301080000>|  <060301080001>|<编号>2</编号>|  </060301080001>|"
                                      "  <060301080000>|<编号>again</编号>|  </060301080000>|</上班记录>|"
                                      "<缺勤记录>|  <r1>v</r1>|</缺勤记录>|");
}

// Writes between reads, as the day check makes them: the file each write
// leaves and every read after it are those of the same writes made on a
// copy the cache forgets before each step, whose every search walks the text.
void TestTagIndex::writesBetweenReadsMatchColdWrites()
{
    QFETCH(QString, text);
    EngineTestDir dir;
    const QString warm = QStringLiteral("warm.qex");
    const QString cold = QStringLiteral("cold.qex");
    QVERIFY(dir.write(warm, text));
    QVERIFY(dir.write(cold, text));
    const QStringList items = {QString(), QStringLiteral("项目"), QStringLiteral("上班记录"), QStringLiteral("缺勤记录"),
                               QStringLiteral("a")};
    const QStringList records = {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("a"),
                                 QStringLiteral("项目"), QStringLiteral("060301080000"), QStringLiteral("060301080001"),
                                 QStringLiteral("new")};
    const QList<RecordStep> steps = {
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), crlf("<标记>删除</标记>|<编号>1</编号>")},
        {'s', QStringLiteral("项目"), QStringLiteral("r1"), QStringLiteral("a longer value than before")},
        {'s', QStringLiteral("项目"), QStringLiteral("r2"), QStringLiteral("<a>2</a>")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080001"), QStringLiteral("<编号>二</编号>")},
        {'s', QStringLiteral("上班记录"), QStringLiteral("new"), QStringLiteral("<编号>3</编号>")},
        {'c', QStringLiteral("项目"), QStringLiteral("new"), QStringLiteral("<new>nested</new>")},
        {'c', QStringLiteral("缺勤记录"), QString(), QStringLiteral("<r2>plain line</r2>")},
        {'s', QString(), QStringLiteral("a"), QStringLiteral("top")},
        {'d', QStringLiteral("上班记录"), QStringLiteral("060301080000"), QString()},
        {'s', QStringLiteral("上班记录"), QStringLiteral("060301080000"), QStringLiteral("<编号>back</编号>")},
        {'d', QStringLiteral("项目"), QStringLiteral("r1"), QString()},
        {'s', QStringLiteral("项目"), QStringLiteral("r1"), QStringLiteral("short")},
        {'s', QStringLiteral("新项目"), QStringLiteral("r1"), QStringLiteral("v")},
    };
    const auto readAll = [&](const QString &file) {
        QStringList replies;
        for (const QString &item : items)
            for (const QString &record : records)
                replies << ReadRecord(file, item, record);
        return replies;
    };
    for (const RecordStep &step : steps) {
        // Read often enough for the cache to index the text, then write.
        for (int i = 0; i < 17; ++i)
            readAll(warm);
        const int warmResult = ApplyStep(warm, step);
        ReadDbFile(cold, kReadDbForget);
        QCOMPARE(warmResult, ApplyStep(cold, step));
        QCOMPARE(bytesOf(dir.path(warm)), bytesOf(dir.path(cold)));
        const QStringList warmReplies = readAll(warm);
        ReadDbFile(cold, kReadDbForget);
        QCOMPARE(warmReplies, readAll(cold));
    }
}

QTEST_GUILESS_MAIN(TestTagIndex)
#include "test_tagindex.moc"
