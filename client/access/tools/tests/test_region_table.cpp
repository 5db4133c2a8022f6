// The delivered region table, read the way the employee editors read it.
#include "AnalysisPIN.h"
#include "Clock.h"
#include "Prompt.h"

#include <QtTest>

namespace {

// The check character of an 18-character number (ISO 7064, MOD 11-2), so the
// numbers below have the form of real ones.
QString WithCheckCharacter(const QString &first17)
{
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17.at(i).digitValue() * weights[i];
    return first17 + QStringLiteral("10X98765432").at(sum % 11);
}

} // namespace

class TestRegionTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 26), QTime(9, 0)); });
        SetRegionCodeFolder(QStringLiteral(TESSEL_DELIVERED_DATA));
    }
    void cleanupTestCase() { Clock::setSource({}); }

    void realNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("sex");
        QTest::newRow("Beijing, 18 digits") << WithCheckCharacter("11010119800101123") << "北京市" << "市辖区"
                                            << "东城区" << "1980-01-01" << "46" << "男";
        QTest::newRow("Shenzhen, 18 digits") << WithCheckCharacter("44030419951227002") << "广东省" << "深圳市"
                                             << "福田区" << "1995-12-27" << "30" << "女";
        QTest::newRow("Shanghai, check letter X") << "31011519900307001X" << "上海市" << "市辖区" << "浦东新区"
                                                  << "1990-03-07" << "36" << "男";
        QTest::newRow("Chengdu, 15 digits") << "510104750615123" << "四川省" << "成都市" << "锦江区"
                                            << "1975-06-15" << "51" << "男";
        QTest::newRow("Xinjiang county") << WithCheckCharacter("65282719880808004") << "新疆维吾尔自治区"
                                         << "巴音郭楞蒙古自治州" << "和静县" << "1988-08-08" << "38" << "女";
    }
    void realNumbers()
    {
        QFETCH(QString, number);
        QString province, city, county, birth, age, sex;
        Prompt::clearHistory();
        QCOMPARE(AnalyzeIdNumber(number, province, city, county, birth, age, sex), 0);
        QVERIFY(Prompt::history().isEmpty()); // the table was found
        QTEST(province, "province");
        QTEST(city, "city");
        QTEST(county, "county");
        QTEST(birth, "birth");
        QTEST(age, "age");
        QTEST(sex, "sex");
    }

    void withdrawnCountyKeepsTheRest()
    {
        // 110103 (the old Chongwen district) was merged into Dongcheng.
        QString province, city, county = QStringLiteral("旧县"), birth, age, sex;
        QCOMPARE(AnalyzeIdNumber(WithCheckCharacter("11010319700101123"), province, city, county, birth, age, sex),
                 0);
        QCOMPARE(province, QStringLiteral("北京市"));
        QCOMPARE(county, QStringLiteral("旧县"));
        QCOMPARE(birth, QStringLiteral("1970-01-01"));
    }
};

QTEST_MAIN(TestRegionTable)
#include "test_region_table.moc"
