// The range statistics against the real server on saved days of departments
// of different sizes: every cell of both result grids compared with what
// the record-by-record reads gave (golden/range_stats.txt, written by them
// before the item reads replaced them). And the sums' text against the
// number pattern writer it stands in for.
#include "../../attendance/punch/tests/PunchTestSupport.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmTj.h>
#include <GridStats.h>
#include <Numbers.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2006, 3, 6), QTime(18, 0, 0)); // the window sums 2006-03-01 .. 03-06

QString Field(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + u"</"_qs + tag + u">\r\n"_qs;
}

QString Item(const QString &name, const QStringList &records, int firstNumber = 1, int gapAt = -1)
{
    QString t = u'<' + name + u">\r\n"_qs;
    int n = firstNumber;
    for (int i = 0; i < records.size(); ++i, ++n) {
        if (i == gapAt)
            ++n;
        const QString key = QString::number(n);
        t += u"  <"_qs + key + u">\r\n"_qs + records.at(i) + u"  </"_qs + key + u">\r\n"_qs;
    }
    return t + u"</"_qs + name + u">\r\n"_qs;
}

QString DayPath(int day)
{
    return u"kqtj/0603/0603"_qs + QString::number(day).rightJustified(2, u'0') + u".qex"_qs;
}

// Departments of 1, 7 and 45 employees; one number stands in two of them.
QList<TestEmployee> Staff()
{
    QList<TestEmployee> staff;
    staff.append({u"办公室"_qs, u"A01"_qs, u"甲一"_qs, {}, u"主任"_qs, {}, {}});
    for (int i = 1; i <= 7; ++i)
        staff.append({u"车间"_qs, u"B%1"_qs.arg(i, 2, 10, QLatin1Char('0')), u"乙%1"_qs.arg(i), {}, u"工人"_qs, {}, {}});
    for (int i = 1; i <= 45; ++i)
        staff.append({u"仓库"_qs, u"C%1"_qs.arg(i, 2, 10, QLatin1Char('0')), u"丙%1"_qs.arg(i), {}, u"保管"_qs, {}, {}});
    staff.append({u"仓库"_qs, u"B03"_qs, u"乙3"_qs, {}, u"兼职"_qs, {}, {}});
    return staff;
}

// The saved days: every employee on most days, with figures that vary;
// numbers that are in no department; fields empty, missing or no number;
// a missing day; a day without shift records; a day whose numbering has a
// gap (the day ends there); up to seven shift names in one record.
bool WriteDays(ServerFixture &server, const QList<TestEmployee> &staff)
{
    static const QStringList kStatFields{u"出勤次数"_qs, u"加班次数"_qs, u"加班小时"_qs, u"迟到次数"_qs, u"迟到分钟"_qs,
                                         u"早退次数"_qs, u"早退分钟"_qs, u"事假次数"_qs, u"事假天数"_qs, u"病假次数"_qs,
                                         u"病假天数"_qs, u"缺勤次数"_qs, u"缺勤天数"_qs, u"脱岗统计"_qs, u"在岗时间"_qs,
                                         u"工作时间"_qs};
    static const QStringList kShiftNames{u"早班"_qs, u"晚班"_qs, u"夜班"_qs, u"中班"_qs, u"加班"_qs, u"值班"_qs, u"倒班"_qs};
    quint32 x = 7;
    const auto next = [&](int n) {
        x = x * 1103515245u + 12345u;
        return int((x >> 8) % quint32(n));
    };
    for (int day = 1; day <= 6; ++day) {
        if (day == 3)
            continue; // no statistics saved that day
        QStringList stats, shifts;
        QList<int> order;
        for (int i = 0; i < staff.size(); ++i)
            order << i;
        if (day == 2)
            std::reverse(order.begin(), order.end());
        for (int i : order) {
            if (next(10) == 0)
                continue; // not at work
            const QString bh = staff.at(i).bh;
            QString s = Field(u"编号"_qs, bh) + Field(u"姓名"_qs, staff.at(i).xm);
            for (const QString &f : kStatFields) {
                const int k = next(12);
                if (k < 5)
                    continue;
                const QString value = k == 5 ? QString() : k == 6 ? u"无"_qs : k == 7 ? u"-1"_qs
                                    : k == 8 ? QString::number(next(100) / 4.0) : QString::number(next(9));
                s += Field(f, value);
            }
            stats << s;
            QString b = Field(u"编号"_qs, bh);
            const int names = day == 5 && i % 9 == 0 ? 5 : 1 + next(3);
            for (int k = 1; k <= names; ++k) {
                const QString n = QString::number(k);
                b += Field(u"名称"_qs + n, kShiftNames.at((i + day + k * 2) % kShiftNames.size()))
                     + Field(u"次数"_qs + n, QString::number(next(3) / 2.0)) + Field(u"时间"_qs + n, QString::number(next(90) / 10.0))
                     + Field(u"在岗"_qs + n, next(5) == 0 ? QString() : QString::number(next(90) / 10.0));
            }
            shifts << b;
        }
        // Strangers: numbers that are in no department.
        stats.insert(stats.size() / 2, Field(u"编号"_qs, u"Z99"_qs) + Field(u"出勤次数"_qs, u"1"_qs));
        shifts.insert(1, Field(u"编号"_qs, u"Z98"_qs) + Field(u"名称1"_qs, u"早班"_qs) + Field(u"次数1"_qs, u"1"_qs));
        QString text = u"<库说明>\r\n</库说明>\r\n"_qs + Item(u"当天统计数据"_qs, stats, 1, day == 4 ? 30 : -1);
        if (day != 4)
            text += Item(u"当天班次数据"_qs, shifts);
        if (!server.writeText(DayPath(day), text))
            return false;
    }
    return true;
}

QStringList Cells(const FlexGrid &g, const QString &name)
{
    QStringList out{name + u' ' + QString::number(g.Rows()) + u'x' + QString::number(g.Cols())};
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.Cols(); ++c)
            row << g.TextMatrix(r, c);
        out << QString::number(r) + u": "_qs + row.join(u'|');
    }
    return out;
}

} // namespace

class TestProcessingSame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sumsWrittenAsThePatterns_data();
    void sumsWrittenAsThePatterns();
    void rangeStatisticsGiveTheFormerCells_data();
    void rangeStatisticsGiveTheFormerCells();

private:
    ServerFixture m_server;
};

void TestProcessingSame::initTestCase()
{
    const QList<TestEmployee> staff = Staff();
    QVERIFY(WriteDays(m_server, staff));
    QVERIFY(StartPunchServer(m_server, staff));
    Clock::setSource([] { return kNow; });
}

void TestProcessingSame::sumsWrittenAsThePatterns_data()
{
    QTest::addColumn<double>("value");
    for (double v : {0.0, 0.04, 0.05, 0.049999, 0.5, 0.55, 0.95, 0.96, 1.0, 1.25, 1.35, 2.5, 9.95, 19.5, 99.99, 123456.78,
                     -0.04, -0.05, -0.5, -0.55, -1.0, -2.5, -19.5, 1e12, -1e12, 7.25, 8.3499, 8.35})
        QTest::newRow(qPrintable(QString::number(v, 'g', 10))) << v;
}

void TestProcessingSame::sumsWrittenAsThePatterns()
{
    QFETCH(double, value);
    const qint64 scaled = qint64(std::llround(value * 10000.0));
    QCOMPARE(StatText(value, 0), FormatFixed(scaled, u"#0"_qs));
    QCOMPARE(StatText(value, 1), FormatFixed(scaled, u"#0.0"_qs));
    QCOMPARE(WholeOrTenthsText(scaled, 0), FormatFixed(scaled, u"#0"_qs));
    QCOMPARE(WholeOrTenthsText(scaled, 1), FormatFixed(scaled, u"#0.0"_qs));
}

void TestProcessingSame::rangeStatisticsGiveTheFormerCells_data()
{
    QTest::addColumn<QString>("department");
    QTest::newRow("one employee") << u"办公室"_qs;
    QTest::newRow("seven employees") << u"车间"_qs;
    QTest::newRow("forty-six employees") << u"仓库"_qs;
    QTest::newRow("all departments") << u"所有部门"_qs;
}

void TestProcessingSame::rangeStatisticsGiveTheFormerCells()
{
    QFETCH(QString, department);
    MapSettings settings;
    ProcessingHost host;
    host.settings = &settings;
    host.operatorName = [] { return u"统计员"_qs; };
    host.saveLog = [](const QString &, const QString &) {};
    FrmTj w(host);
    w.show();
    w.Form_Load();
    w.ComBm()->setCurrentText(department);
    w.ComBm_Click();
    QStringList got;
    // Twice: the second run starts from the first one's grids.
    for (int run = 1; run <= 2; ++run) {
        w.CmdTj_Click();
        got << u"run "_qs + QString::number(run);
        got << Cells(*w.KqtjQd(), u"totals"_qs) << Cells(*w.BctjQd(), u"shifts"_qs);
    }
    const QString name = QString(QTest::currentDataTag()).replace(u' ', u'_') + u".txt"_qs;
    // Writing the expected cells again (from the code they guard):
    // TESSEL_GOLDEN_OUT=<folder>.
    if (const QString dir = qEnvironmentVariable("TESSEL_GOLDEN_OUT"); !dir.isEmpty()) {
        QFile f(QDir(dir).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((got.join(u'\n') + u'\n').toUtf8());
        QSKIP("expected cells written");
    }
    QFile f(QFINDTESTDATA("golden/range_stats/" + name));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
    const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Line by line, so a difference names its grid, row and cells.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

QTEST_MAIN(TestProcessingSame)
#include "test_processing_same.moc"
