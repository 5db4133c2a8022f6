#include "Relations.h"

#include <QTest>

// Every relation word of the field query, with text and numeric forms.
class TestRelations : public QObject
{
    Q_OBJECT

private slots:
    void holds_data();
    void holds();
    void everyWordRoundTrips();
    void aggregates_data();
    void aggregates();
    void findTextAgreesWithIndexOf();
};

void TestRelations::holds_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("holds");
    const auto row = [](const char *tag, const char *w, const char *v, const char *t, bool h) {
        QTest::newRow(tag) << QString::fromUtf8(w) << QString::fromUtf8(v) << QString::fromUtf8(t) << h;
    };
    row("为空 empty", "为空", "", "x", true);
    row("为空 filled", "为空", "a", "", false);
    row("非空 filled", "非空", "a", "", true);
    row("非空 empty", "非空", "", "a", false);
    row("大于 text order", "大于", "b", "abc", true);
    row("大于 ten below nine", "大于", "10", "9", false);
    row("大于 prefix is smaller", "大于", "ab", "abc", false);
    row("大于 case by code", "大于", "a", "B", true);
    row("小于", "小于", "10", "9", true);
    row("小于 equal", "小于", "a", "a", false);
    row("等于", "等于", "张三", "张三", true);
    row("等于 case", "等于", "abc", "ABC", false);
    row("首部等于", "首部等于", "260301080000", "2603", true);
    row("首部等于 empty target", "首部等于", "x", "", true);
    row("首部等于 shorter value", "首部等于", "26", "2603", false);
    row("尾部等于", "尾部等于", "员工.jpg", ".jpg", true);
    row("尾部等于 no", "尾部等于", "员工.png", ".jpg", false);
    row("不等于", "不等于", "a", "b", true);
    row("不等于 same", "不等于", "a", "a", false);
    row("首部不等于", "首部不等于", "2604", "2603", true);
    row("首部不等于 same head", "首部不等于", "260399", "2603", false);
    row("尾部不等于", "尾部不等于", "a.png", ".jpg", true);
    row("尾部不等于 same tail", "尾部不等于", "a.jpg", ".jpg", false);
    row("不大于 equal", "不大于", "a", "a", true);
    row("不大于 greater", "不大于", "b", "a", false);
    row("不小于 equal", "不小于", "a", "a", true);
    row("不小于 less", "不小于", "a", "b", false);
    row("属于", "属于", "生产", "生产部,销售部", true);
    row("属于 empty value", "属于", "", "生产部", true);
    row("属于 empty target", "属于", "", "", false);
    row("属于 whole target only", "属于", "部,销", "生产部,销售部", true);
    row("不属于", "不属于", "财务部", "生产部,销售部", true);
    row("不属于 empty in empty", "不属于", "", "", true);
    row("包含", "包含", "生产部一组", "部一", true);
    row("包含 empty target", "包含", "abc", "", true);
    row("包含 empty value", "包含", "", "", false);
    row("不包含", "不包含", "abc", "x", true);
    row("不包含 present", "不包含", "abc", "b", false);
    row("数值大于", "数值大于", "10", "9", true);
    row("数值大于 blanks and sign", "数值大于", " - 1 0", "-11", true);
    row("数值小于", "数值小于", "9", "10", true);
    row("数值小于 leading number only", "数值小于", "3元", "4", true);
    row("数值等于", "数值等于", "1.50", "1.5", true);
    row("数值等于 both not numbers", "数值等于", "abc", "xyz", true);
    row("数值等于 hex", "数值等于", "&H1F", "31", true);
    row("数值等于 exponent", "数值等于", "1E3", "1000", true);
    row("数值等于 non-numeric target", "数值等于", "5", "五", false);
    row("数值不等于", "数值不等于", "5", "6", true);
    row("数值不等于 same", "数值不等于", "05", "5", false);
    row("数值不大于", "数值不大于", "5", "5", true);
    row("数值不大于 greater", "数值不大于", "6", "5", false);
    row("数值不小于", "数值不小于", "5", "5.0", true);
    row("数值不小于 less", "数值不小于", "4", "5", false);
    row("最大 never holds", "最大", "9", "1", false);
    row("最小 never holds", "最小", "", "", false);
    row("数值最大 never holds", "数值最大", "9", "1", false);
    row("数值最小 never holds", "数值最小", "1", "9", false);
    row("unknown word", "相似", "a", "a", false);
    row("word with blank", "等于 ", "a", "a", false);
    row("empty word", "", "", "", false);
}

void TestRelations::holds()
{
    QFETCH(QString, word);
    QFETCH(QString, value);
    QFETCH(QString, target);
    QFETCH(bool, holds);
    QCOMPARE(RelationHolds(word, value, target), holds);
}

void TestRelations::everyWordRoundTrips()
{
    int known = 0;
    for (int r = int(Relation::IsEmpty); r <= int(Relation::NumMin); ++r) {
        const QString word = RelationWord(Relation(r));
        QVERIFY(!word.isEmpty());
        QCOMPARE(RelationOf(word), Relation(r));
        ++known;
    }
    QCOMPARE(known, 26);
    QCOMPARE(RelationOf(u"最好"), Relation::Unknown);
    QVERIFY(!IsAggregate(Relation::Unknown));
    QVERIFY(IsAggregate(RelationOf(u"数值最小")));
}

void TestRelations::aggregates_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("best");
    QTest::addColumn<bool>("replaces");
    const auto row = [](const char *tag, const char *w, const char *v, const char *b, bool r) {
        QTest::newRow(tag) << QString::fromUtf8(w) << QString::fromUtf8(v) << QString::fromUtf8(b) << r;
    };
    row("empty best always replaced", "最大", "", "", true);
    row("最大 text", "最大", "9", "10", true);
    row("最大 equal keeps first", "最大", "5", "5", false);
    row("最小 text", "最小", "10", "9", true);
    row("最小 empty value against filled best", "最小", "", "3", true);
    row("数值最大", "数值最大", "10", "9", true);
    row("数值最大 text would say otherwise", "数值最大", "9", "10", false);
    row("数值最小", "数值最小", "-1", "0", true);
    row("not an aggregate", "等于", "1", "", false);
}

void TestRelations::aggregates()
{
    QFETCH(QString, word);
    QFETCH(QString, value);
    QFETCH(QString, best);
    QFETCH(bool, replaces);
    QCOMPARE(AggregateReplaces(RelationOf(word), value, best), replaces);
}

void TestRelations::findTextAgreesWithIndexOf()
{
    // Small alphabets make many near misses: the fast search must find
    // exactly what QString::indexOf finds, from every start position.
    const QString alphabet = QStringLiteral("<>/ab1部门\r");
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 300; ++round) {
        QString hay;
        const int n = int(next() % 120);
        for (int i = 0; i < n; ++i)
            hay += alphabet.at(int(next() % alphabet.size()));
        QString needle;
        const int m = int(next() % 6);
        if (m > 0 && n > 0 && next() % 2) {
            needle = hay.mid(int(next() % n), m); // often present
        } else {
            for (int i = 0; i < m; ++i)
                needle += alphabet.at(int(next() % alphabet.size()));
        }
        for (int from = 0; from <= n + 1; from += 1 + int(next() % 7))
            QCOMPARE(FindText(hay, needle, from), hay.indexOf(needle, from));
    }
    QCOMPARE(FindText(u"abc", u"", 3), 3);
    QCOMPARE(FindText(u"abc", u"", 4), -1);
    QCOMPARE(FindText(u"abc", u"abcd"), -1);
}

QTEST_APPLESS_MAIN(TestRelations)
#include "test_relations.moc"
