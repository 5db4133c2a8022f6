// The range statistics and the day check against the real server on
// departments of different sizes: every cell of the result grids, and the
// records the day check stores, compared with what the record-by-record
// reads and the whole-grid walks gave (golden/range_stats/, golden/day_check/,
// written by them before the look-ups replaced them). And the sums' text
// against the number pattern writer it stands in for.
#include "../../attendance/punch/tests/PunchTestSupport.h"
#include "../../attendance/punch/tests/PeriodText.h"
#include "ProcessingTestEnv.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmTj.h>
#include <GridStats.h>
#include <Numbers.h>
#include <frmCheck.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <QtTest>
#include <QScreen>

#include <limits>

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

// The day checked: 2006-03-20, a Monday, seen on the 21st.
const QDateTime kCheckNow(QDate(2006, 3, 21), QTime(9, 0, 0));

// The staff with their periods: a day shift, two half-day shifts, a night
// shift, or a rotating shift with a partner of the same start.
QList<TestEmployee> StaffWithPeriods()
{
    QList<TestEmployee> staff = Staff();
    for (int i = 0; i < staff.size(); ++i) {
        QString &p = staff[i].periods;
        if (i % 5 == 0) {
            p = PeriodEntry(u"01"_qs, u"夜班"_qs, u"22:00:00"_qs, u"06:00:00"_qs);
        } else if (i % 7 == 0) {
            p = PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"12:00:00"_qs, u"1111111"_qs, u"10"_qs, u"15"_qs)
                + PeriodEntry(u"02"_qs, u"晚班"_qs, u"13:00:00"_qs, u"17:00:00"_qs);
        } else if (i % 11 == 0) {
            p = PeriodEntry(u"01"_qs, u"倒班"_qs, u"08:00:00"_qs, u"16:00:00"_qs, u"1111111"_qs, u"30"_qs, u"30"_qs,
                            u"倒班"_qs)
                + PeriodEntry(u"02"_qs, u"长班"_qs, u"08:00:00"_qs, u"20:00:00"_qs);
        } else {
            p = PeriodEntry(u"01"_qs, u"正班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"20"_qs, u"40"_qs);
        }
    }
    return staff;
}

// The checked day's punches as the clock stores them, one record name a
// second: late and early ones, missing ones, doubled ones, overtime, one
// without a number, a rotating shift's evening punch booked to its partner.
QString CheckedDay(const QList<TestEmployee> &staff)
{
    QSet<QString> used;
    QMap<QString, QString> records; // by name, so the file runs in time order
    auto punch = [&](const TestEmployee &e, QTime t, const QString &state, const QString &shift,
                     const QString &method, const QString &function) {
        QString key = u"060320"_qs + t.toString(u"HHmmss"_qs);
        while (used.contains(key)) {
            t = t.addSecs(1);
            key = u"060320"_qs + t.toString(u"HHmmss"_qs);
        }
        used.insert(key);
        records.insert(key, Field(u"编号"_qs, e.bh) + Field(u"姓名"_qs, e.xm) + Field(u"所在部门"_qs, e.bm)
                                + Field(u"实到时间"_qs, t.toString(u"HH:mm:ss"_qs)) + Field(u"状态"_qs, state)
                                + Field(u"班次名称"_qs, shift) + Field(u"考勤方式"_qs, method)
                                + Field(u"考勤功能"_qs, function) + Field(u"日期"_qs, u"2006-03-20"_qs)
                                + Field(u"地点"_qs, u"大门"_qs));
    };
    for (int i = 0; i < staff.size(); ++i) {
        const TestEmployee &e = staff.at(i);
        struct Shift
        {
            QString name;
            QTime start, end;
        };
        QList<Shift> shifts;
        if (i % 5 == 0)
            shifts = {{u"夜班"_qs, QTime(22, 0), QTime(6, 0)}};
        else if (i % 7 == 0)
            shifts = {{u"早班"_qs, QTime(8, 0), QTime(12, 0)}, {u"晚班"_qs, QTime(13, 0), QTime(17, 0)}};
        else if (i % 11 == 0)
            shifts = {{u"倒班"_qs, QTime(8, 0), QTime(16, 0)}};
        else
            shifts = {{u"正班"_qs, QTime(8, 0), QTime(17, 0)}};
        for (const Shift &s : shifts) {
            const int late = (i * 7) % 23 - 8, early = (i * 5) % 19 - 12;
            if (i % 6 != 1)
                punch(e, s.start.addSecs(late * 60 + i), late > 0 ? u"迟到"_qs : u"正常"_qs, s.name, u"常规"_qs, u"上班"_qs);
            if (i % 13 == 2)
                punch(e, s.start.addSecs(300 + i), u"正常"_qs, s.name, u"常规"_qs, u"上班"_qs);
            if (i % 11 == 0)
                punch(e, s.end.addSecs(120 + i), u"正常"_qs, u"长班"_qs, u"常规"_qs, u"下班"_qs);
            else if (i % 8 != 3)
                punch(e, s.end.addSecs(early * 60 + i), early < 0 ? u"早退"_qs : u"正常"_qs, s.name, u"常规"_qs,
                      u"下班"_qs);
        }
        if (i % 9 == 4) {
            punch(e, QTime(6, 40).addSecs(i), u"正常"_qs, QString(), u"加班"_qs, QString());
            punch(e, QTime(19, 30).addSecs(i), u"正常"_qs, QString(), u"加班"_qs, QString());
        }
    }
    punch(TestEmployee{u"车间"_qs, QString(), u"无名"_qs, {}, {}, {}, {}}, QTime(8, 3), u"正常"_qs, u"正班"_qs, u"常规"_qs,
          u"上班"_qs);
    QString items;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        items += u"  <"_qs + it.key() + u">\r\n"_qs + it.value() + u"  </"_qs + it.key() + u">\r\n"_qs;
    return u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + items + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;
}

// The lines against the golden file; TESSEL_GOLDEN_OUT=<folder> writes the
// expected lines again instead (from the code they guard).
void CompareWithGolden(const QStringList &got, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("TESSEL_GOLDEN_OUT"); !dir.isEmpty()) {
        QFile f(QDir(dir).filePath(name));
        QVERIFY(QDir(dir).mkpath(QFileInfo(f).path()));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((got.join(u'\n') + u'\n').toUtf8());
        QSKIP("expected lines written");
    }
    QFile f(QFINDTESTDATA("golden/" + name));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
    const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList kept = got;
    kept.removeAll(QString());
    // Line by line, so a difference names its grid, row and cells.
    for (int i = 0; i < std::min(kept.size(), want.size()); ++i)
        QCOMPARE(kept.at(i), want.at(i));
    QCOMPARE(kept.size(), want.size());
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
    void sumsBeyondThePatternKeepTheirText();
    void rangeStatisticsGiveTheFormerCells_data();
    void rangeStatisticsGiveTheFormerCells();
    void dayCheckGivesTheFormerCellsAndRecords();

private:
    ServerFixture m_server;
};

void TestProcessingSame::initTestCase()
{
    const QList<TestEmployee> staff = Staff();
    QVERIFY(WriteDays(m_server, staff));
    QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(StaffWithPeriods())));
    QVERIFY(m_server.writeText(u"kqxx/0603/060320.qex"_qs, CheckedDay(StaffWithPeriods())));
    QVERIFY(StartPunchServer(m_server, staff));
    Clock::setSource([] { return kNow; });
}

void TestProcessingSame::sumsWrittenAsThePatterns_data()
{
    QTest::addColumn<double>("value");
    for (double v : {0.0, 0.04, 0.05, 0.049999, 0.5, 0.55, 0.95, 0.96, 1.0, 1.25, 1.35, 2.5, 9.95, 19.5, 99.99, 123456.78,
                     -0.04, -0.05, -0.5, -0.55, -1.0, -2.5, -19.5, 1e12, -1e12, 7.25, 8.3499, 8.35, 0.1 + 0.2,
                     12345678901.25, 8.99999999e13, -8.99999999e13})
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
    // A sum kept as a number reads as its text does, and writes that text
    // again.
    for (int decimals : {0, 1}) {
        const std::optional<double> kept = StatTextValue(value, decimals);
        QVERIFY(kept.has_value());
        QCOMPARE(*kept, StatValue(StatText(value, decimals)));
        QCOMPARE(StatText(*kept, decimals), StatText(value, decimals));
    }
}

// Sums too large for the pattern are written as plain numbers and kept as
// their text.
void TestProcessingSame::sumsBeyondThePatternKeepTheirText()
{
    for (double v : {1e14, -1e14, 1e300, std::numeric_limits<double>::infinity()})
        for (int decimals : {0, 1})
            QVERIFY(!StatTextValue(v, decimals).has_value());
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
    ProcessingTestEnv env;
    FrmTj w;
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
    CompareWithGolden(got, u"range_stats/"_qs + QString(QTest::currentDataTag()).replace(u' ', u'_') + u".txt"_qs);
}

void TestProcessingSame::dayCheckGivesTheFormerCellsAndRecords()
{
    Clock::setSource([] { return kCheckNow; });
    ProcessingTestEnv env;
    QStringList got;
    {
        frmCheck w;
        w.Form_Load();
        QCOMPARE(w.Kqqd()->Tag(), u"2006-03-20"_qs);
        // The colouring scrolled the held grid: what the screen shows of it
        // is what the grid draws.
        QCoreApplication::processEvents();
        QWidget *win = w.window();
        const QRect area(w.Kqqd()->mapTo(win, QPoint(0, 0)), w.Kqqd()->size());
        const QImage shown = win->screen()->grabWindow(win->winId()).toImage().copy(area);
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 w.Kqqd()->grab().toImage().convertToFormat(QImage::Format_RGB32));
        got << Cells(*w.KqsdQd(), u"periods"_qs) << Cells(*w.Kqqd(), u"loaded"_qs);
        for (const QString &step : {u"AutoChk"_qs, u"MakeQq"_qs, u"MakeQq"_qs, u"FreshTj"_qs, u"SaveTj"_qs}) {
            w.button(step)->click();
            QVERIFY(!w.busy());
        }
        got << Cells(*w.Kqqd(), u"punches"_qs) << Cells(*w.KqqqQd(), u"absences"_qs)
            << Cells(*w.KqtjQd(), u"statistics"_qs) << Cells(*w.KqbcQd(), u"shifts"_qs);
    }
    Clock::setSource([] { return kNow; });
    // What the steps stored: the marks, the absences, the day statistics.
    for (const QString &file : {u"kqxx/0603/060320.qex"_qs, u"kqtj/0603/060320.qex"_qs}) {
        got << u"file "_qs + file;
        // The server stamps a file it makes with its own clock.
        static const QRegularExpression stamp(u"<(创建日期|创建时间)>[^<]*</"_qs);
        for (QString line : m_server.readText(file).split(u"\r\n"_qs))
            got << line.replace(stamp, u"<\\1>*</"_qs);
    }
    CompareWithGolden(got, u"day_check/stored.txt"_qs);
}

QTEST_MAIN(TestProcessingSame)
#include "test_processing_same.moc"
