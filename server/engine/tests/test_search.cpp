#include "EngineTestDir.h"

#include "Search.h"

#include <QTest>

namespace {

const QString kFile = QStringLiteral("s.qex");
const QString kHeader = QStringLiteral("<库说明>\r\n    <创建人>张三</创建人>\r\n</库说明>\r\n");

QString crlf(const QString &lines)
{
    return QString(lines).replace(QStringLiteral("|"), QStringLiteral("\r\n"));
}

QString success(int count, const QString &tail = QString())
{
    return QStringLiteral("<SUCCESS>\r\n找到 %1个记录").arg(count) + tail + QStringLiteral("\r\n</SUCCESS>\r\n");
}

QString error(const QString &message)
{
    return QStringLiteral("<ERROR>\r\n") + message + QStringLiteral("\r\n</ERROR>\r\n");
}

// Three employees; r3 has a remark and two phone numbers.
const QString kPeople = crlf(QStringLiteral(
    "<人员>|"
    "<r1>|<姓名>张三</姓名>|<部门>生产部</部门>|<工资>900</工资>|</r1>|"
    "<r2>|<姓名>李四</姓名>|<部门>销售部</部门>|<工资>1000</工资>|<电话>1</电话>|</r2>|"
    "<r3>|<姓名>王五</姓名>|<部门>生产部</部门>|<工资>950</工资>|<备注>Ab</备注>|<电话>2</电话>|<电话>3</电话>|<电话></电话>|<电话>4</电话>|</r3>|"
    "</人员>|"));

QString condition(int n, const QString &combine, const QString &object, const QString &word, const QString &target)
{
    const QString tag = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return u'<' + tag + QStringLiteral("><关系>") + combine + QStringLiteral("</关系><对象>") + object
        + QStringLiteral("</对象><条件>") + word + QStringLiteral("</条件><目标>") + target
        + QStringLiteral("</目标></") + tag + u'>';
}

// The names the list carried, after checking its frame.
QStringList listedNames(const RecordingSink &sink)
{
    const QString all = sink.joined();
    if (!all.startsWith(QStringLiteral("<记录清单>\r\n")) || !all.endsWith(QStringLiteral("</记录清单>\r\n")))
        return {QStringLiteral("<bad frame>") + all};
    QStringList names = all.mid(8, all.size() - 8 - 9).split(QStringLiteral("\r\n"));
    names.removeAll(QString());
    return names;
}

} // namespace

// Keyword search and field query over an item.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findWords_data();
    void findWords();
    void findWithoutItemListsItems();
    void findOnMalformedText_data();
    void findOnMalformedText();
    void missingFileAndItem();
    void longResultLeavesInPieces();
    void query_data();
    void query();
    void queryReadsConditionsUpToFirstGap();
    void badInputAlwaysAnswers();

private:
    EngineTestDir *m_dir = nullptr;
    RecordingSink m_sink;
};

void TestSearch::init()
{
    m_dir = new EngineTestDir;
    m_sink.sent.clear();
    EngineSettings::setChannelSink(&m_sink);
    QVERIFY(m_dir->write(kFile, kHeader + kPeople + crlf(QStringLiteral("<其它>|<r9>|<姓名>赵六</姓名>|</r9>|</其它>|"))));
}

void TestSearch::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestSearch::findWords_data()
{
    QTest::addColumn<QString>("must");
    QTest::addColumn<QString>("optional");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QStringList>("names");
    const QStringList all{"r1", "r2", "r3"};
    QString hundredOne;
    for (int i = 0; i < 100; ++i)
        hundredOne += QStringLiteral("无此词,");
    QString hundred = hundredOne.left(hundredOne.size() - 1); // exactly 100 words
    hundredOne += QStringLiteral("x");

    QTest::newRow("no words") << "" << "" << "" << all;
    QTest::newRow("must") << "生产部" << "" << "" << QStringList{"r1", "r3"};
    QTest::newRow("must, all of them") << "生产部,张三" << "" << "" << QStringList{"r1"};
    QTest::newRow("must ending in comma counts as none") << "无此词," << "" << "" << all;
    QTest::newRow("101 pieces count as none") << hundredOne << "" << "" << all;
    QTest::newRow("exactly 100 words") << hundred << "" << "" << QStringList{};
    QTest::newRow("empty word always present") << "生产部,,张三" << "" << "" << QStringList{"r1"};
    QTest::newRow("full-width comma stays in the word") << "生产部，张三" << "" << "" << QStringList{};
    QTest::newRow("optional, one of them") << "" << "张三,李四" << "" << QStringList{"r1", "r2"};
    QTest::newRow("optional none occurs") << "" << "无此词" << "" << QStringList{};
    QTest::newRow("exclude") << "" << "" << "王五" << QStringList{"r1", "r2"};
    QTest::newRow("empty exclude word excludes all") << "" << "" << "a,,b" << QStringList{};
    QTest::newRow("case-sensitive") << "ab" << "" << "" << QStringList{};
    QTest::newRow("exact case") << "Ab" << "" << "" << QStringList{"r3"};
    QTest::newRow("field tag as word") << "电话" << "" << "" << QStringList{"r2", "r3"};
    QTest::newRow("part of record name") << "r2" << "" << "" << QStringList{"r2"};
    QTest::newRow("all three lists") << "生产部" << "王五,张三" << "900" << QStringList{"r3"};
}

void TestSearch::findWords()
{
    QFETCH(QString, must);
    QFETCH(QString, optional);
    QFETCH(QString, exclude);
    QFETCH(QStringList, names);
    const QString status = FindRecords(kFile, QStringLiteral("人员"), must, optional, exclude, 4);
    QCOMPARE(listedNames(m_sink), names);
    QCOMPARE(status, success(int(names.size())));
    for (const auto &piece : m_sink.sent)
        QCOMPARE(piece.first, 4);
}

void TestSearch::findWithoutItemListsItems()
{
    QCOMPARE(FindRecords(kFile, QString(), QString(), QString(), QString(), 0), success(3));
    QCOMPARE(listedNames(m_sink), (QStringList{"库说明", "人员", "其它"}));
}

void TestSearch::findOnMalformedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("must");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("status");
    // The state of the last scan step decides: a fault followed by more text
    // ends as "no further tag".
    QTest::newRow("unclosed element last, after a match")
        << crlf("<I>|<a>x</a>|<b></I>|") << "x" << QStringList{"a"} << success(1, ",记录b无结束标志错误");
    QTest::newRow("unclosed element last, no match")
        << crlf("<I>|<a>x</a>|<b></I>|") << "y" << QStringList{} << error("没有找到记录,记录b无结束标志错误");
    QTest::newRow("stray closing tag last")
        << crlf("<I>|<a>x</a>|</c></I>|") << "" << QStringList{"a"} << success(1, ",记录/c无开始标志错误");
    QTest::newRow("stray closing tag, no match")
        << crlf("<I>|<a>x</a>|</c></I>|") << "y" << QStringList{} << error("没有找到记录,记录/c无开始标志错误");
    QTest::newRow("fault followed by text")
        << crlf("<I>|<a>x</a>|<b>x|</I>|") << "x" << QStringList{"a"} << success(1);
    QTest::newRow("unclosed element's contents scanned at this level")
        << crlf("<I>|<b>|<a>x</a>|</I>|") << "x" << QStringList{"a"} << success(1);
    QTest::newRow("item without closing tag runs on to the end")
        << crlf("<I>|<a>x</a>|<J>|<b>x</b>|</J>|") << "x" << QStringList{"a", "J"} << success(2);
    QTest::newRow("closing tag right after the last record")
        << QStringLiteral("<I><a>x</a></I>") << "" << QStringList{"a"} << success(1);
}

void TestSearch::findOnMalformedText()
{
    QFETCH(QString, text);
    QFETCH(QString, must);
    QFETCH(QStringList, names);
    QFETCH(QString, status);
    QVERIFY(m_dir->write(QStringLiteral("m.qex"), text));
    QCOMPARE(FindRecords(QStringLiteral("m.qex"), QStringLiteral("I"), must, QString(), QString(), 0), status);
    QCOMPARE(listedNames(m_sink), names);
    m_sink.sent.clear();
    // The field query shares the scan and its status texts.
    const QString any = condition(0, QString(), QStringLiteral("记录名"), QStringLiteral("非空"), QString());
    const QString queried = QueryRecords(QStringLiteral("m.qex"), QStringLiteral("I"), any, 0);
    if (must.isEmpty())
        QCOMPARE(queried, status);
    QVERIFY(queried.contains(QStringLiteral("标志错误")) == status.contains(QStringLiteral("标志错误")));
}

void TestSearch::missingFileAndItem()
{
    const QString missing = FindRecords(QStringLiteral("none.qex"), QStringLiteral("人员"), {}, {}, {}, 0);
    QCOMPARE(missing, error(QStringLiteral("数据库none.qex不存在")));
    QCOMPARE(QueryRecords(QStringLiteral("..\\s.qex"), QStringLiteral("人员"), {}, 0),
             error(QStringLiteral("数据库..\\s.qex不存在")));
    QVERIFY(m_sink.sent.isEmpty());

    QCOMPARE(FindRecords(kFile, QStringLiteral("无此项"), {}, {}, {}, 0), error(QStringLiteral("指定的项目不存在")));
    QCOMPARE(m_sink.joined(), QStringLiteral("<记录清单>\r\n</记录清单>\r\n"));
    m_sink.sent.clear();
    QCOMPARE(QueryRecords(kFile, QStringLiteral("无此项"), {}, 0), error(QStringLiteral("指定的项目不存在")));
    QCOMPARE(m_sink.joined(), QStringLiteral("<记录清单>\r\n</记录清单>\r\n"));

    m_sink.sent.clear();
    QCOMPARE(FindRecords(kFile, QStringLiteral("人员"), QStringLiteral("无此词"), {}, {}, 0), success(0));
    QCOMPARE(m_sink.joined(), QStringLiteral("<记录清单>\r\n</记录清单>\r\n"));
}

void TestSearch::longResultLeavesInPieces()
{
    QString body;
    for (int i = 0; i < 3000; ++i)
        body += QStringLiteral("<记录%1><编号>%1</编号></记录%1>\r\n").arg(i, 5, 10, QLatin1Char('0'));
    QVERIFY(m_dir->write(QStringLiteral("long.qex"), kHeader + QStringLiteral("<I>\r\n") + body + QStringLiteral("</I>\r\n")));
    QCOMPARE(FindRecords(QStringLiteral("long.qex"), QStringLiteral("I"), {}, {}, {}, 2), success(3000));
    QVERIFY(m_sink.sent.size() >= 2);
    QVERIFY(m_sink.sent.first().second.startsWith(QStringLiteral("<记录清单>\r\n")));
    QVERIFY(m_sink.sent.last().second.endsWith(QStringLiteral("</记录清单>\r\n")));
    for (qsizetype i = 0; i + 1 < m_sink.sent.size(); ++i) {
        QVERIFY(m_sink.sent[i].second.size() > 16384);
        QVERIFY(m_sink.sent[i].second.size() < 16384 + 20);
    }
    QCOMPARE(listedNames(m_sink).size(), 3000);
    QCOMPARE(listedNames(m_sink).last(), QStringLiteral("记录02999"));

    m_sink.sent.clear();
    const QString all = condition(0, QString(), QStringLiteral("编号"), QStringLiteral("非空"), QString());
    QCOMPARE(QueryRecords(QStringLiteral("long.qex"), QStringLiteral("I"), all, 2), success(3000));
    QVERIFY(m_sink.sent.size() >= 2);
    QCOMPARE(listedNames(m_sink).size(), 3000);
}

void TestSearch::query_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QStringList>("names");
    const QString dept = QStringLiteral("部门");
    const QString pay = QStringLiteral("工资");
    const QString phone = QStringLiteral("电话");
    const QString name = QStringLiteral("记录名");
    const QString AND = QStringLiteral("并且");
    const QString OR = QStringLiteral("或者");
    const auto c = [](int n, const QString &comb, const QString &obj, const char *word, const QString &target) {
        return condition(n, comb, obj, QString::fromUtf8(word), target);
    };

    QTest::newRow("等于 alone") << c(0, {}, dept, "等于", "生产部") << QStringList{"r1", "r3"};
    QTest::newRow("failing 00 with 并且 stops")
        << c(0, AND, dept, "等于", "销售部") + c(1, OR, pay, "非空", {}) << QStringList{"r2"};
    QTest::newRow("或者: second holds") << c(0, {}, dept, "等于", "无") + c(1, OR, pay, "等于", "900")
                                     << QStringList{"r1"};
    QTest::newRow("并且: second fails") << c(0, {}, dept, "等于", "生产部") + c(1, AND, pay, "等于", "1000")
                                     << QStringList{};
    QTest::newRow("并且: both hold") << c(0, {}, dept, "等于", "生产部") + c(1, AND, pay, "数值大于", "920")
                                  << QStringList{"r3"};
    QTest::newRow("unknown word with 并且 excludes all")
        << c(0, {}, dept, "非空", {}) + c(1, AND, dept, "相似", "生产部") << QStringList{};
    QTest::newRow("unknown word with 或者 adds nothing")
        << c(0, {}, dept, "等于", "销售部") + c(1, OR, dept, "相似", "生产部") << QStringList{"r2"};
    QTest::newRow("word with 最 never stops") << c(0, AND, dept, "最好", {}) + c(1, OR, pay, "等于", "950")
                                           << QStringList{"r3"};
    QTest::newRow("为空 on absent field") << c(0, {}, QStringLiteral("备注"), "为空", {}) << QStringList{"r1", "r2"};
    QTest::newRow("为空 with filled first occurrence, empty later") << c(0, {}, phone, "为空", {})
                                                                 << QStringList{"r1"};
    QTest::newRow("等于 any occurrence") << c(0, {}, phone, "等于", "3") << QStringList{"r3"};
    QTest::newRow("occurrences after an empty one are not read") << c(0, {}, phone, "等于", "4") << QStringList{};
    QTest::newRow("不等于 any occurrence differs") << c(0, {}, phone, "不等于", "2") << QStringList{"r1", "r2", "r3"};
    QTest::newRow("属于 absent field") << c(0, {}, QStringLiteral("备注"), "属于", "x") << QStringList{"r1", "r2"};
    QTest::newRow("首部等于 empty target") << c(0, {}, dept, "首部等于", {}) << QStringList{"r1", "r2", "r3"};
    QTest::newRow("text order: 1000 below 950") << c(0, {}, pay, "小于", "950") << QStringList{"r1", "r2"};
    QTest::newRow("numbers: 1000 above 950") << c(0, {}, pay, "数值大于", "950") << QStringList{"r2"};
    QTest::newRow("record name") << c(0, {}, name, "尾部等于", "2") << QStringList{"r2"};
    QTest::newRow("empty object is not evaluated") << c(0, {}, {}, "为空", {}) << QStringList{};
    QTest::newRow("最大 alone") << c(0, {}, pay, "最大", {}) << QStringList{"r3"};
    QTest::newRow("数值最大 alone") << c(0, {}, pay, "数值最大", {}) << QStringList{"r2"};
    QTest::newRow("最大 first of equal values") << c(0, {}, dept, "最大", {}) << QStringList{"r2"};
    QTest::newRow("最小 first of equal values") << c(0, {}, dept, "最小", {}) << QStringList{"r1"};
    QTest::newRow("filter, then aggregate with 或者")
        << c(0, {}, dept, "等于", "生产部") + c(1, OR, pay, "数值最大", {}) << QStringList{"r1", "r3", "r2"};
    QTest::newRow("winner that passed the filter listed once")
        << c(0, {}, dept, "等于", "销售部") + c(1, OR, pay, "数值最大", {}) << QStringList{"r2"};
    QTest::newRow("aggregate with 并且: only the winner")
        << c(0, {}, dept, "等于", "生产部") + c(1, AND, pay, "数值最大", {}) << QStringList{"r2"};
    QTest::newRow("filter 并且, aggregate 并且: winner among filtered")
        << c(0, AND, dept, "等于", "生产部") + c(1, AND, pay, "数值最大", {}) << QStringList{"r3"};
    QTest::newRow("two aggregates, same winner")
        << c(0, {}, pay, "数值最大", {}) + c(1, OR, phone, "数值最小", {}) << QStringList{"r2"};
    QTest::newRow("aggregate over empty values: last record wins")
        << c(0, {}, QStringLiteral("无此字段"), "最大", {}) << QStringList{"r3"};
    QTest::newRow("最小 where one record lacks the field")
        << c(0, {}, QStringLiteral("备注"), "最小", {}) << QStringList{"r3"};
    QTest::newRow("aggregate as condition 00 starts false")
        << c(0, {}, pay, "最大", {}) + c(1, AND, dept, "非空", {}) << QStringList{"r3"};
}

void TestSearch::query()
{
    QFETCH(QString, conditions);
    QFETCH(QStringList, names);
    const QString status = QueryRecords(kFile, QStringLiteral("人员"), conditions, 5);
    QCOMPARE(listedNames(m_sink), names);
    QCOMPARE(status, success(int(names.size())));
}

void TestSearch::queryReadsConditionsUpToFirstGap()
{
    const QString dept = QStringLiteral("部门");
    // 03 would exclude everything, but 02 is missing, so it is never read.
    const QString set = condition(0, {}, dept, QStringLiteral("等于"), QStringLiteral("生产部"))
        + condition(1, QStringLiteral("或者"), dept, QStringLiteral("等于"), QStringLiteral("销售部"))
        + condition(3, QStringLiteral("并且"), dept, QStringLiteral("为空"), QString());
    QCOMPARE(QueryRecords(kFile, QStringLiteral("人员"), set, 0), success(3));
    m_sink.sent.clear();
    QCOMPARE(QueryRecords(kFile, QStringLiteral("人员"), QString(), 0), success(0));
    QCOMPARE(listedNames(m_sink), QStringList{});
    m_sink.sent.clear();
    QCOMPARE(QueryRecords(kFile, QStringLiteral("人员"), condition(1, {}, dept, QStringLiteral("非空"), {}), 0),
             success(0));
}

void TestSearch::badInputAlwaysAnswers()
{
    QString body;
    for (int i = 0; i < 20000; ++i)
        body += QStringLiteral("<%1>\r\n<编号>%1</编号>\r\n<金额>%2</金额>\r\n</%1>\r\n").arg(i + 100000).arg(i % 97);
    QVERIFY(m_dir->write(QStringLiteral("big.qex"), kHeader + QStringLiteral("<I>\r\n") + body + QStringLiteral("</I>\r\n")));

    QString hundred;
    const char *words[] = {"数值大于", "最大", "不存在的词", "等于", "数值最小", "包含"};
    for (int n = 0; n < 100; ++n)
        hundred += condition(n, n % 3 ? QStringLiteral("或者") : QString(), n % 2 ? QStringLiteral("金额") : QStringLiteral("编号"),
                             QString::fromUtf8(words[n % 6]), n % 4 ? QStringLiteral("abc") : QString());
    const QString status = QueryRecords(QStringLiteral("big.qex"), QStringLiteral("I"), hundred, 1);
    QVERIFY(status.startsWith(QStringLiteral("<SUCCESS>")));
    QVERIFY(m_sink.joined().endsWith(QStringLiteral("</记录清单>\r\n")));

    m_sink.sent.clear();
    const QString numeric = condition(0, {}, QStringLiteral("金额"), QStringLiteral("数值等于"), QStringLiteral("五"));
    QCOMPARE(QueryRecords(QStringLiteral("big.qex"), QStringLiteral("I"), numeric, 1), success(207));
    m_sink.sent.clear();
    QCOMPARE(FindRecords(QStringLiteral("big.qex"), QStringLiteral("I"), QStringLiteral("<金额>96<"), {}, {}, 1),
             success(206));
}

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
