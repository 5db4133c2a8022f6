#include "AnalysisPIN.h"
#include "Clock.h"
#include "GbkCodec.h"
#include "Prompt.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kData = QStringLiteral(TESSEL_TOOLS_DATA);

void writeGbk(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(GbkCodec::encode(text));
}

struct Outputs
{
    QString province = QStringLiteral("旧省");
    QString city = QStringLiteral("旧市");
    QString county = QStringLiteral("旧县");
    QString birth, age, sex;
};

int analyze(const QString &number, Outputs &o)
{
    return AnalyzeIdNumber(number, o.province, o.city, o.county, o.birth, o.age, o.sex);
}

} // namespace

class TestAnalysisPin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Clock::setSource([] { return QDateTime(QDate(2025, 1, 1), QTime(9, 0)); });
    }
    void cleanupTestCase() { Clock::setSource({}); }
    void init()
    {
        SetRegionCodeFolder(kData);
        Prompt::clearHistory();
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("county");
        QTest::newRow("15 even") << "110101491231002" << 0 << "1949-12-31" << "75" << "女"
                                 << "北京市" << "北京市辖区" << "东城区";
        QTest::newRow("15 odd") << "110102491231003" << 0 << "1949-12-31" << "75" << "男"
                                << "北京市" << "北京市辖区" << "西城区";
        QTest::newRow("18 with X") << "44030419800101123X" << 0 << "1980-01-01" << "45" << "男"
                                   << "广东省" << "深圳市" << "福田区";
        QTest::newRow("18 wrong check digit") << "440304198001011231" << 0 << "1980-01-01" << "45" << "男"
                                              << "广东省" << "深圳市" << "福田区";
        QTest::newRow("18 a day short of 45") << "440103198001021224" << 0 << "1980-01-02" << "44" << "女"
                                              << "广东省" << "广州市" << "荔湾区";
        QTest::newRow("month 13 accepted") << "130102198013011224" << 0 << "1980-13-01" << "44" << "女"
                                           << "河北省" << "石家庄市" << "长安区";
        QTest::newRow("county not in file") << "110109491231002" << 0 << "1949-12-31" << "75" << "女"
                                            << "北京市" << "北京市辖区" << "旧县";
        QTest::newRow("no region known") << "990000491231002" << 0 << "1949-12-31" << "75" << "女"
                                         << "旧省" << "旧市" << "旧县";
        QTest::newRow("16 characters") << "1101014912310021" << -1 << "--" << "2025" << "女"
                                       << "旧省" << "旧市" << "旧县";
        QTest::newRow("15 with a letter") << "11010149123100A" << 1 << "--" << "2025" << "女"
                                          << "旧省" << "旧市" << "旧县";
        QTest::newRow("18 with a letter inside") << "4403041980A1011231" << 2 << "--" << "2025" << "女"
                                                 << "旧省" << "旧市" << "旧县";
        QTest::newRow("born after today") << "440304202601011231" << 0 << "2026-01-01" << "0" << "男"
                                          << "广东省" << "深圳市" << "福田区";
    }
    void numbers()
    {
        QFETCH(QString, number);
        QFETCH(int, result);
        Outputs o;
        QCOMPARE(analyze(number, o), result);
        QTEST(o.birth, "birth");
        QTEST(o.age, "age");
        QTEST(o.sex, "sex");
        QTEST(o.province, "province");
        QTEST(o.city, "city");
        QTEST(o.county, "county");
        QVERIFY(Prompt::history().isEmpty());
    }

    // The numbers the analysis accepts whose date or check character give
    // them away as mistyped.
    void faults_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fault");
        const QString date = QStringLiteral("身份证号码中的出生日期不存在");
        const QString check = QStringLiteral("身份证号码的校验位不符");
        QTest::newRow("18 sound") << "440304198001011239" << QString();
        QTest::newRow("18 sound, small x") << "11010119800505001x" << QString();
        QTest::newRow("18 wrong check digit") << "440304198001011231" << check;
        QTest::newRow("18 X where a digit belongs") << "44030419800101123X" << check;
        QTest::newRow("18 February 31") << "110101199902310023" << date;
        QTest::newRow("18 month 13") << "130102198013011224" << date;
        QTest::newRow("18 born after today") << "440304202601011231" << date;
        QTest::newRow("15 sound") << "110101491231002" << QString();
        QTest::newRow("15 February 30") << "110101490230002" << date;
        QTest::newRow("16 characters: not analysed") << "1101014912310021" << QString();
    }
    void faults()
    {
        QFETCH(QString, number);
        QFETCH(QString, fault);
        QCOMPARE(IdNumberFault(number), fault);
        const IdNumberFields f = DeriveFromIdNumber(number);
        if (f.result == 0 && !fault.isEmpty()) {
            QCOMPARE(f.fault, fault);
            QCOMPARE(f.birthDate, QString());
            QCOMPARE(f.nativePlace, QString());
            QCOMPARE(f.sex, QString());
        }
    }

    void fileLinesAndPadding()
    {
        Outputs o;
        QCOMPARE(analyze("110101491231002", o), 0);
        const RegionCodes &codes = ProgramRegionCodes();
        // Empty lines, lines without a blank, one-letter names and codes of
        // other lengths are left out.
        QCOMPARE(codes.provinces.count(), 4);
        QCOMPARE(codes.cities.count(), 4);
        QCOMPARE(codes.counties.count(), 5);
    }

    void missingFileEveryCall()
    {
        QTemporaryDir dir;
        SetRegionCodeFolder(dir.path());
        for (int call = 1; call <= 2; ++call) {
            Outputs o;
            QCOMPARE(analyze("110101491231002", o), 3);
            QCOMPARE(Prompt::history().size(), call);
            QCOMPARE(Prompt::last().text, QString("请将SFZCODE.DLL复制到当前目录下"));
            QCOMPARE(Prompt::last().title, QString("错误"));
            QCOMPARE(o.province, QString("旧省"));
        }
    }

    void nameInAnyCase()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(kData + "/SfzCode.dll", dir.filePath("sfzcode.DLL")));
        SetRegionCodeFolder(dir.path());
        Outputs o;
        QCOMPARE(analyze("110101491231002", o), 0);
        QCOMPARE(o.county, QString("东城区"));
        QVERIFY(Prompt::history().isEmpty());
    }

    // A file without provinces is read at every call; each read starts over
    // instead of adding the same cities again.
    void reloadStartsOver()
    {
        QTemporaryDir dir;
        writeGbk(dir.filePath("SfzCode.dll"), "广州市 4401\r\n荔湾区 440103\r\n");
        SetRegionCodeFolder(dir.path());
        for (int call = 0; call < 3; ++call) {
            Outputs o;
            QCOMPARE(analyze("440103198001021224", o), 0);
            QCOMPARE(o.city, QString("广州市"));
            QCOMPARE(o.province, QString("旧省"));
            QCOMPARE(ProgramRegionCodes().cities.count(), 1);
            QCOMPARE(ProgramRegionCodes().counties.count(), 1);
        }
    }

    void tableFull()
    {
        QTemporaryDir dir;
        QString text;
        for (int i = 10; i <= 60; ++i) // 51 provinces, one more than the table holds
            text += QStringLiteral("省份%1 %1\r\n").arg(i);
        writeGbk(dir.filePath("SfzCode.dll"), text);
        SetRegionCodeFolder(dir.path());
        Outputs o;
        QCOMPARE(analyze("110101491231002", o), 3);
        QCOMPARE(ProgramRegionCodes().provinces.count(), 50);
    }

    void searchByHalving()
    {
        RegionTable t(10);
        const QStringList codes{"11", "12", "13", "14", "15", "21", "22"};
        for (const QString &c : codes)
            t.append(c, "N" + c);
        for (const QString &c : codes)
            QCOMPARE(t.find(c), "N" + c);
        QVERIFY(t.find("16").isNull());
        QVERIFY(t.find("").isNull());
        QVERIFY(RegionTable(5).find("11").isNull());
    }
};

QTEST_MAIN(TestAnalysisPin)
#include "test_analysispin.moc"
