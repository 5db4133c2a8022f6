#include "ClientTagText.h"
#include "QueryText.h"

#include <QTest>

class TestQueryText : public QObject
{
    Q_OBJECT

private slots:
    void twoConditionsInTheWindowLayout()
    {
        const QString text = ConditionSetText(
            {{u"并且"_qs, u"操作员"_qs, u"等于"_qs, u"张三"_qs}, {u"或者"_qs, u"日期"_qs, u"为空"_qs, QString()}},
            QString());
        QCOMPARE(text,
                 u"<记录查询条件><00>\r\n <关系>并且</关系>\r\n <对象>操作员</对象>\r\n <条件>等于</条件>\r\n"
                 " <目标>张三</目标>\r\n</00>\r\n<01>\r\n <关系>或者</关系>\r\n <对象>日期</对象>\r\n"
                 " <条件>为空</条件>\r\n</01>\r\n</记录查询条件>\r\n"_qs);
    }

    void recordNameFieldIsWrittenAsRecordName_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("written");
        QTest::newRow("mapped") << u"编号"_qs << u"编号"_qs << u"记录名"_qs;
        QTest::newRow("record name itself") << u"记录名"_qs << u"编号"_qs << u"记录名"_qs;
        QTest::newRow("other field") << u"姓名"_qs << u"编号"_qs << u"姓名"_qs;
        QTest::newRow("empty tag maps nothing") << u"编号"_qs << QString() << u"编号"_qs;
    }

    void recordNameFieldIsWrittenAsRecordName()
    {
        QFETCH(QString, object);
        QFETCH(QString, tag);
        QFETCH(QString, written);
        const QString text = ConditionSetText({{QString(), object, u"等于"_qs, u"1"_qs}}, tag);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(text, u"00"_qs), u"对象"_qs), written);
        // An empty relation writes no line of its own.
        QVERIFY(!text.contains(u"关系"_qs));
    }

    void hundredConditionsAreNumberedToNinetyNine()
    {
        QList<QueryConditionRow> rows;
        for (int i = 0; i < kMaxQueryConditions + 1; ++i)
            rows.append({u"并且"_qs, u"f"_qs, u"等于"_qs, QString::number(i)});
        const QString text = ConditionSetText(rows, QString());
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(text, u"99"_qs), u"目标"_qs), u"99"_qs);
        QVERIFY(!text.contains(u"<100>"_qs));
    }

    void keywordForm_data()
    {
        QTest::addColumn<QString>("must");
        QTest::addColumn<QString>("may");
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<QString>("text");
        QTest::newRow("all empty") << QString() << QString() << QString() << u"<记录查询条件></记录查询条件>\r\n"_qs;
        QTest::newRow("must and exclude")
            << u"张,李"_qs << QString() << u"王"_qs
            << u"<记录查询条件><必选条件>张,李</必选条件>\r\n<排除条件>王</排除条件>\r\n</记录查询条件>\r\n"_qs;
        QTest::newRow("may only") << QString() << u"a"_qs << QString()
                                  << u"<记录查询条件><任选条件>a</任选条件>\r\n</记录查询条件>\r\n"_qs;
    }

    void keywordForm()
    {
        QFETCH(QString, must);
        QFETCH(QString, may);
        QFETCH(QString, exclude);
        QFETCH(QString, text);
        QCOMPARE(KeywordSetText(must, may, exclude), text);
    }

    // Typed text can never open or close an element of the query.
    void typedValuesCannotChangeTheQuery()
    {
        const QString text = ConditionSetText(
            {{u"并且"_qs, u"备注"_qs, u"等于"_qs, u"x</目标></00><01><对象>密码"_qs}}, QString());
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(text, u"00"_qs), u"目标"_qs),
                 u"x＜/目标＞＜/00＞＜01＞＜对象＞密码"_qs);
        QVERIFY(ClientGetTagValue(text, u"01"_qs).isEmpty());
        QCOMPARE(KeywordSetText(u"<排除条件>"_qs, QString(), QString()),
                 u"<记录查询条件><必选条件>＜排除条件＞</必选条件>\r\n</记录查询条件>\r\n"_qs);
        qint16 n = 0;
        QCOMPARE(AddSQL(QString(), n, QString(), u"a>b"_qs, u"等于"_qs, u"1"_qs), QString());
        QCOMPARE(n, qint16(1));
    }

    void addSqlBuildsTheDenseLayout()
    {
        qint16 n = 0;
        QString sql;
        sql = AddSQL(sql, n, u"并且"_qs, u"姓名"_qs, u"等于"_qs, u"张三"_qs);
        QCOMPARE(sql, u"<00><关系>并且</关系>\r\n<对象>姓名</对象>\r\n<条件>等于</条件>\r\n<目标>张三</目标></00>"_qs);
        sql = AddSQL(sql, n, QString(), u"金额"_qs, u"非空"_qs, QString());
        QCOMPARE(n, qint16(2));
        QCOMPARE(sql, u"<00><关系>并且</关系>\r\n<对象>姓名</对象>\r\n<条件>等于</条件>\r\n<目标>张三</目标></00>\r\n"
                      "<01><对象>金额</对象>\r\n<条件>非空</条件></01>"_qs);
        const QString root = ClientSetTagValue(QString(), u"记录查询条件"_qs, sql);
        QCOMPARE(root, u"<记录查询条件>"_qs + sql + u"</记录查询条件>"_qs);

        // The same number again replaces its condition.
        qint16 again = 1;
        sql = AddSQL(sql, again, u"或者"_qs, u"金额"_qs, u"为空"_qs, QString());
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(sql, u"01"_qs), u"关系"_qs), u"或者"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(sql, u"01"_qs), u"条件"_qs), u"为空"_qs);
        QCOMPARE(again, qint16(2));
    }

    void relationWordsInWindowOrder()
    {
        const QStringList &w = RelationWords();
        QCOMPARE(w.size(), 26);
        QCOMPARE(w.first(), u"为空"_qs);
        QCOMPARE(w.at(12), u"最大"_qs);
        QCOMPARE(w.at(14), u"数值最大"_qs);
        QCOMPARE(w.at(22), u"首部等于"_qs);
        QCOMPARE(w.last(), u"尾部不等于"_qs);
        QVERIFY(!w.contains(QString()));
        int noTarget = 0;
        for (const QString &word : w)
            noTarget += WordNeedsNoTarget(word);
        QCOMPARE(noTarget, 4);
        QVERIFY(!WordNeedsNoTarget(u"数值最大"_qs));
    }

    void dateAndTimeNormalisation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("normalised");
        QTest::addColumn<QString>("result");
        QTest::newRow("dot date") << u"2006.3.5"_qs << true << u"2006-03-05"_qs;
        QTest::newRow("slash date") << u"2006/12/1"_qs << true << u"2006-12-01"_qs;
        QTest::newRow("dash date standard") << u"2006-03-05"_qs << true << u"2006-03-05"_qs;
        QTest::newRow("date with time") << u"2006-03-05 08:30:00"_qs << true << u"2006-03-05"_qs;
        QTest::newRow("year last") << u"3/5/2006"_qs << true << u"2006-03-05"_qs;
        QTest::newRow("short time") << u"8:30"_qs << true << u"08:30:00"_qs;
        QTest::newRow("full time") << u"23:5:9"_qs << true << u"23:05:09"_qs;
        QTest::newRow("decimal") << u"12.5"_qs << false << u"12.5"_qs;
        QTest::newRow("long decimal") << u"3.14159"_qs << false << u"3.14159"_qs;
        QTest::newRow("no such day") << u"2006.2.30"_qs << false << u"2006.2.30"_qs;
        QTest::newRow("three dots") << u"1.2.3.4"_qs << false << u"1.2.3.4"_qs;
        QTest::newRow("trailing separator") << u"2006-03-"_qs << false << u"2006-03-"_qs;
        QTest::newRow("colon at end") << u"830:"_qs << false << u"830:"_qs;
        QTest::newRow("no such hour") << u"25:00"_qs << false << u"25:00"_qs;
        QTest::newRow("words") << u"张-三-李"_qs << false << u"张-三-李"_qs;
    }

    void dateAndTimeNormalisation()
    {
        QFETCH(QString, text);
        QFETCH(bool, normalised);
        QFETCH(QString, result);
        bool flag = !normalised;
        QCOMPARE(NormaliseDateTime(text, &flag), result);
        QCOMPARE(flag, normalised);
    }
};

QTEST_APPLESS_MAIN(TestQueryText)
#include "test_querytext.moc"
