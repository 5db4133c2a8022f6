#include <EmployeeRecord.h>
#include <RecordRules.h>

#include <QTest>

using namespace EmployeeRecord;

namespace {

ControlTexts baseControls()
{
    return {{u"YgBh"_qs, u"005"_qs}, {u"YgXm"_qs, u"张三"_qs}, {u"Ygbm"_qs, u"财务部"_qs}, {u"Cjgz"_qs, u"2001-03-04"_qs},
            {u"Sr"_qs, u"1980-02-03"_qs}};
}

} // namespace

class TestEmployeeRecord : public QObject
{
    Q_OBJECT

private slots:
    void layoutOfBuiltText()
    {
        ControlTexts c = baseControls();
        c[u"YgGh"_qs] = u"005"_qs;
        GridRows periods = {{u"01"_qs, u"早班"_qs, u"0"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs, u"30"_qs, u"常规"_qs,
                             u"1111100"_qs}};
        const QString text = Build(c, {{u"考勤时段"_qs, periods}});
        QCOMPARE(text, u"<编号>005</编号>\r\n<工号>005</工号>\r\n<姓名>张三</姓名>\r\n<所在部门>财务部</所在部门>\r\n"
                       "<参加工作>2001-03-04</参加工作>\r\n<生日>1980-02-03</生日>\r\n"
                       "<考勤时段><01><班次名称>早班</班次名称>\r\n<缺勤折算>0</缺勤折算>\r\n<开始时间>08:00:00</开始时间>\r\n"
                       "<可提前>30</可提前>\r\n<结束时间>18:00:00</结束时间>\r\n<可延迟>30</可延迟>\r\n<考勤方式>常规</考勤方式>\r\n"
                       "<星期设定>1111100</星期设定></01></考勤时段>"_qs);
    }

    void fieldConditions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown birthday") << u"Sr"_qs << u"1900-01-01"_qs << u"生日"_qs << QString();
        QTest::newRow("party member") << u"Zzmm"_qs << u"预备党员"_qs << u"入党团时间"_qs << u"2010-01-02"_qs;
        QTest::newRow("league member") << u"Zzmm"_qs << u"团员"_qs << u"入党团时间"_qs << u"2010-01-02"_qs;
        QTest::newRow("masses") << u"Zzmm"_qs << u"群众"_qs << u"入党团时间"_qs << QString();
        QTest::newRow("service none") << u"Fyqk"_qs << u"无"_qs << u"复转时间"_qs << u"2010-01-02"_qs;
        QTest::newRow("service empty") << u"Fyqk"_qs << QString() << u"复转时间"_qs << QString();
        QTest::newRow("licence") << u"Jsjn"_qs << u"C1"_qs << u"取证时间"_qs << u"2010-01-02"_qs;
        QTest::newRow("contract signed no number") << u"Ldht"_qs << u"签订"_qs << u"合同生效"_qs << QString();
        QTest::newRow("contract number") << u"Hth"_qs << u"H-1"_qs << u"合同截止"_qs << u"2010-01-02"_qs;
        QTest::newRow("trimmed name") << u"YgXm"_qs << u"  李四 \u3000"_qs << u"姓名"_qs << u"李四"_qs;
        QTest::newRow("address as typed") << u"Jtzz"_qs << u"  路 1 号 "_qs << u"家庭住址"_qs << u"  路 1 号 "_qs;
        QTest::newRow("blanks only") << u"Byyx"_qs << u"   "_qs << u"毕业院校"_qs << QString();
        QTest::newRow("angle brackets") << u"Qtqk"_qs << u"<姓名>x</姓名>"_qs << u"其他情况"_qs
                                        << u"＜姓名＞x＜/姓名＞"_qs;
    }

    void fieldConditions()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        ControlTexts c = baseControls();
        for (const QString &d : {u"Dtsj"_qs, u"Fzsj"_qs, u"Qzsj"_qs, u"Htsx"_qs, u"Htjz"_qs})
            c[d] = u"2010-01-02"_qs;
        c[control] = value;
        const QString text = Build(c, {});
        QCOMPARE(TopLevelValue(text, tag), expected);
        QCOMPARE(text.contains(u'<' + tag + u'>'), !expected.isEmpty());
        QCOMPARE(TopLevelValue(text, u"姓名"_qs).isEmpty(), false);
    }

    void listsAndEntries()
    {
        // A row without its first field is the operator's too and is kept;
        // an all-empty row closes up instead of leaving a gap.
        GridRows resume = {{u"01"_qs, u"2001-05-01"_qs, u"2002-01-01"_qs, u"甲"_qs},
                           {u"02"_qs, QString(), u"2003-01-01"_qs, u"乙"_qs},
                           {u"03"_qs, u"2004-01-01"_qs, u"2005-01-01"_qs, u"丙"_qs}};
        GridRows work = {{u"01"_qs, u"2001-01-01"_qs, u"厂"_qs}, {u"02"_qs}, {u"03"_qs, u"2003-01-01"_qs, u"所"_qs}};
        const QString text = Build(baseControls(), {{u"个人简历"_qs, resume}, {u"工作经历"_qs, work}});
        const QStringList r = ListEntries(text, u"个人简历"_qs);
        QCOMPARE(r.size(), 3);
        QCOMPARE(EntryRows(FindList(u"个人简历"_qs)->headers, r).at(1).mid(1, 3),
                 (QStringList{QString(), u"2003-01-01"_qs, u"乙"_qs}));
        const QStringList w = ListEntries(text, u"工作经历"_qs);
        QCOMPARE(w.size(), 2);
        QCOMPARE(EntryRows(FindList(u"工作经历"_qs)->headers, w).at(1).mid(0, 3),
                 (QStringList{u"02"_qs, u"2003-01-01"_qs, u"所"_qs}));
        QVERIFY(!text.contains(u"<家庭情况>"_qs));
    }

    void readingRules()
    {
        // Fields inside entries never pass for top-level ones; storage may
        // indent; entries stop at the first gap, and every entry up to it is read.
        QString materials;
        for (int n = 1; n <= 150; ++n)
            materials += u"  <"_qs + EntryName(n) + u"><物资品种>笔</物资品种></"_qs + EntryName(n) + u">\r\n"_qs;
        const QString rec = u"<福利待遇>\r\n  <01>\r\n    <状态>已办理</状态>\r\n  </01>\r\n</福利待遇>\r\n"
                            "<培训简历><01><证书编号>Z9</证书编号></01><02><证书编号>Z8</证书编号></02>"
                            "<04><证书编号>Z7</证书编号></04></培训简历>\r\n"
                            "   <编号>012</编号>\r\n<物资领用>"_qs
                            + materials + u"</物资领用>"_qs;
        QCOMPARE(TopLevelValue(rec, u"状态"_qs), QString());
        QCOMPARE(TopLevelValue(rec, u"证书编号"_qs), QString());
        QCOMPARE(TopLevelValue(rec, u"编号"_qs), u"012"_qs);
        QCOMPARE(ListEntries(rec, u"福利待遇"_qs).size(), 1);
        QCOMPARE(ListEntries(rec, u"培训简历"_qs).size(), 2);
        QCOMPARE(ListEntries(rec, u"物资领用"_qs).size(), 150);
        QCOMPARE(EntryName(100), u"100"_qs);
    }

    void unknownFieldsAreCarried()
    {
        const QString rec = u"<编号>1</编号>\r\n<已收保证金>50.00</已收保证金>\r\n<考勤时段><01><班次名称>早班</班次名称>"
                            "</01></考勤时段>"_qs;
        const ExtraFields extra = UnknownTopFields(rec);
        QCOMPARE(extra.size(), 1);
        QCOMPARE(extra[0].first, u"已收保证金"_qs);
        const QString built = Build({{u"YgBh"_qs, u"1"_qs}}, {}, extra);
        QCOMPARE(built, u"<编号>1</编号>\r\n<已收保证金>50.00</已收保证金>"_qs);
    }

    void numbers_data()
    {
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none") << QStringList() << u"000"_qs << u"001"_qs;
        QTest::newRow("padded") << QStringList{u"00012"_qs, u"7"_qs} << u"012"_qs << u"013"_qs;
        QTest::newRow("099") << QStringList{u"0099"_qs} << u"099"_qs << u"100"_qs;
        QTest::newRow("999") << QStringList{u"999"_qs} << u"999"_qs << u"1000"_qs;
        QTest::newRow("1234") << QStringList{u"1234"_qs, u"A99"_qs} << u"1234"_qs << u"1235"_qs;
        QTest::newRow("letters and zero") << QStringList{u"A12"_qs, u"0"_qs, u"-3"_qs} << u"000"_qs << u"001"_qs;
    }

    void numbers()
    {
        QFETCH(QStringList, found);
        QFETCH(QString, max);
        QFETCH(QString, proposed);
        QCOMPARE(RecordRules::FormatMaxNumber(found), max);
        QCOMPARE(RecordRules::ProposeNumber(max), proposed);
    }

    void queryTexts()
    {
        QCOMPARE(RecordRules::CardLookupQuery(u"77"_qs),
                 u"<记录查询条件>\r\n<00>\r\n<关系>或者</关系>\r\n<对象>编号</对象>\r\n<条件>等于</条件>\r\n<目标>77</目标>\r\n"
                 "</00>\r\n<01>\r\n<关系>或者</关系>\r\n<对象>识别卡号</对象>\r\n<条件>等于</条件>\r\n<目标>77</目标>\r\n"
                 "</01>\r\n</记录查询条件>\r\n"_qs);
        QVERIFY(!RecordRules::MaxNumberQuery().contains(u"目标"_qs));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("employer share") << u"share"_qs << u"3000"_qs << u"20"_qs << u"600.00"_qs;
        QTest::newRow("rate is percent") << u"share"_qs << u"3000"_qs << u"0.2"_qs << u"6.00"_qs;
        QTest::newRow("base not a number") << u"share"_qs << u"abc"_qs << u"20"_qs << u"0.00"_qs;
        QTest::newRow("total") << u"sum"_qs << u"600.00"_qs << u"240.00"_qs << u"840.00"_qs;
        QTest::newRow("material") << u"material"_qs << u"3"_qs << u"12.5"_qs << u"37.50"_qs;
        QTest::newRow("quantity with unit") << u"material"_qs << u"2台"_qs << u"10"_qs << u"20.00"_qs;
        QTest::newRow("price not a number") << u"material"_qs << u"2"_qs << u"abc"_qs << u"0.00"_qs;
    }

    void amounts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        const QString got = kind == u"share" ? RecordRules::Contribution(a, b)
                            : kind == u"sum" ? RecordRules::SumOf(a, b)
                                             : RecordRules::MaterialAmount(a, b);
        QCOMPARE(got, expected);
    }

    void depositTotals()
    {
        auto t = RecordRules::MaterialTotals({u"37.50"_qs}, u"20"_qs);
        QCOMPARE(t.due, u"37.50"_qs);
        QCOMPARE(t.balance, u"17.50"_qs);
        t = RecordRules::MaterialTotals({}, u"200"_qs);
        QCOMPARE(t.due, u"0.00"_qs);
        QCOMPARE(t.balance, u"-200.00"_qs);
    }

    // A period's absence in days and its buffers in minutes take numbers
    // within their range only; the message names the field.
    void periodNumbers_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("early");
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("problem");
        QTest::newRow("as the card starts") << "0" << "30" << "30" << QString();
        QTest::newRow("half a day, a whole day of minutes") << "0.5" << "1440" << "0" << QString();
        QTest::newRow("early in words") << "0" << u"三十"_qs << "30" << u"可提前“三十”必须是0到1440之间的数字！"_qs;
        QTest::newRow("absence past a month")
            << "99999999999" << "30" << "30" << u"缺勤折算“99999999999”必须是0到31之间的数字！"_qs;
        QTest::newRow("late negative") << "1" << "30" << "-5" << u"可延迟“-5”必须是0到1440之间的数字！"_qs;
        QTest::newRow("empty absence") << "" << "30" << "30" << u"缺勤折算“”必须是0到31之间的数字！"_qs;
    }
    void periodNumbers()
    {
        QFETCH(QString, days);
        QFETCH(QString, early);
        QFETCH(QString, late);
        QTEST(RecordRules::PeriodNumbersProblem(days, early, late), "problem");
    }

    void dates()
    {
        QCOMPARE(RecordRules::ServiceYears(QDate(2000, 5, 20), QDate(2006, 3, 1)), u"5.8"_qs);
        QCOMPARE(RecordRules::ServiceYears(QDate(2006, 3, 20), QDate(2006, 3, 1)), QString());
        QCOMPARE(RecordRules::ServiceYears(QDate(2006, 3, 1), QDate(2006, 3, 31)), u"0.0"_qs);
        QCOMPARE(RecordRules::ContractEndAfterStartChange(QDate(2020, 6, 1), QDate(2020, 1, 1)), QDate(2021, 6, 1));
        QCOMPARE(RecordRules::ContractStartAfterEndChange(QDate(2020, 6, 1), QDate(2020, 1, 1)),
                 QDate(2020, 1, 1).addDays(-365));
        QCOMPARE(RecordRules::ContractStartAfterEndChange(QDate(2020, 1, 1), QDate(2020, 1, 1)), QDate(2020, 1, 1));
    }
};

QTEST_GUILESS_MAIN(TestEmployeeRecord)
#include "test_employee_record.moc"
