// What the operator sees while the long steps of the statistics run, with
// the windows shown: the range statistics behind a relay that holds every
// reply, the day statistics on a day of many employees. The grids are
// painted now and then, not inside every wait, and what such a paint shows
// in the rows in view is what the days have added so far. Of what the
// operator does during a slow run, only a stop is taken.
#include "../../attendance/punch/tests/PunchTestSupport.h"
#include "../../attendance/punch/tests/PeriodText.h"
#include "ProcessingTestEnv.h"

#include <ClientThroughRelay.h>
#include <CommonSub.h>
#include <DelayRelay.h>
#include <FlexGrid.h>
#include <FrmTj.h>
#include <GridGolden.h>
#include <frmCheck.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kStaff = 1200;   // two departments of 600
constexpr int kEmployees = 60; // with saved statistics, the first of 车间
constexpr int kDays = 12;
const QDateTime kMonthEnd(QDate(2006, 3, kDays), QTime(18, 0, 0)); // the window sums 2006-03-01 .. 03-12
const QDateTime kDayAfter(QDate(2006, 3, 2), QTime(9, 0, 0));      // the day check opens on 2006-03-01

QString Field(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + u"</"_qs + tag + u">\r\n"_qs;
}

QString Record(const QString &name, const QString &value)
{
    return u"  <"_qs + name + u">\r\n"_qs + value + u"  </"_qs + name + u">\r\n"_qs;
}

QList<TestEmployee> Staff(int n)
{
    QList<TestEmployee> staff;
    for (int i = 0; i < n; ++i)
        staff.append({i < n / 2 ? u"车间"_qs : u"仓库"_qs, QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(i + 1),
                      {}, u"工人"_qs,
                      PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"60"_qs, u"60"_qs), {}});
    return staff;
}

// A saved day: the first employees present once, with a day shift.
QString StatisticsDay(const QList<TestEmployee> &staff)
{
    QString stats, shifts;
    for (int i = 0; i < kEmployees; ++i) {
        const QString n = QString::number(i + 1);
        stats += Record(n, Field(u"编号"_qs, staff.at(i).bh) + Field(u"出勤次数"_qs, u"1"_qs) + Field(u"工作时间"_qs, u"8.0"_qs));
        shifts += Record(n, Field(u"编号"_qs, staff.at(i).bh) + Field(u"名称1"_qs, u"早班"_qs) + Field(u"次数1"_qs, u"1"_qs));
    }
    return u"<库说明>\r\n</库说明>\r\n<当天统计数据>\r\n"_qs + stats + u"</当天统计数据>\r\n<当天班次数据>\r\n"_qs + shifts
           + u"</当天班次数据>\r\n"_qs;
}

// A day of punches: everyone in at about eight and out at about five.
QString PunchDay(const QList<TestEmployee> &staff)
{
    QString items;
    for (int i = 0; i < staff.size(); ++i) {
        const QString bh = staff.at(i).bh;
        for (const auto &[time, function] : {std::pair{QTime(7, 50).addSecs(i), u"上班"_qs}, std::pair{QTime(17, 5).addSecs(i), u"下班"_qs}})
            items += Record(u"060301"_qs + time.toString(u"HHmmss"_qs),
                            Field(u"编号"_qs, bh) + Field(u"姓名"_qs, staff.at(i).xm) + Field(u"实到时间"_qs, time.toString(u"HH:mm:ss"_qs))
                                + Field(u"状态"_qs, u"正常"_qs) + Field(u"班次名称"_qs, u"早班"_qs) + Field(u"考勤方式"_qs, u"常规"_qs)
                                + Field(u"考勤功能"_qs, function) + Field(u"日期"_qs, u"2006-03-01"_qs) + Field(u"地点"_qs, u"大门"_qs));
    }
    return u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + items + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;
}

// What each paint of a grid showed in one cell.
struct CellAtPaints : QObject
{
    const FlexGrid &grid;
    int row, col;
    QStringList seen;
    CellAtPaints(const FlexGrid &g, int r, int c)
        : grid(g), row(r), col(c)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            seen << grid.TextMatrix(row, col);
        return false;
    }
};

// The window shown on the desktop with the employees of 车间 listed.
bool ShowWorkshop(FrmTj &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.Form_Load();
    w.ComBm()->setCurrentText(u"车间"_qs);
    w.ComBm_Click();
    return w.ComBmTag() == u"车间"_qs;
}

} // namespace

class TestProcessingProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QList<TestEmployee> staff = Staff(kStaff);
        for (int d = 1; d <= kDays; ++d)
            QVERIFY(m_server.writeText(u"kqtj/0603/0603"_qs + QString::number(d).rightJustified(2, u'0') + u".qex"_qs,
                                       StatisticsDay(staff)));
        QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)));
        QVERIFY(m_server.writeText(u"kqxx/0603/060301.qex"_qs, PunchDay(staff)));
        QVERIFY(StartPunchServer(m_server, staff));
    }

    // Every test ends connected straight to the server, not through a relay.
    void cleanup()
    {
        Clock::setSource({});
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, m_server.port()), qint16(0));
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), qint16(kLoginAccepted));
    }

    // The days of a run come in slowly: the grid is painted at most every
    // 0.2 s, and each paint shows the sums so far in the rows in view.
    void rangeStatisticsShowTheSumsSoFar()
    {
        DelayRelay relay(m_server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        Clock::setSource([] { return kMonthEnd; });
        ProcessingTestEnv env;
        FrmTj w;
        QVERIFY(ShowWorkshop(w));
        FlexGrid &grid = *w.KqtjQd();
        QCOMPARE(grid.Rows(), kStaff / 2 + 1);
        QVERIFY(grid.RowIsVisible(1));
        QVERIFY(!grid.RowIsVisible(kEmployees));
        const auto [first, end] = RowsInView(grid);
        QCOMPARE(first, 1);
        QVERIFY2(end > 5 && end < kEmployees, qPrintable(QString::number(end)));
        const int present = FindColumn(grid, u"出勤次数"_qs);
        CellAtPaints inView(grid, 1, present);
        PaintCounter counter;
        grid.table()->viewport()->installEventFilter(&inView);
        grid.table()->viewport()->installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = 0;
        relay.setDelay(40);
        QElapsedTimer t;
        t.start();
        w.CmdTj_Click();
        const qint64 took = t.elapsed();
        relay.setDelay(0);
        grid.table()->viewport()->removeEventFilter(&inView);
        QVERIFY2(counter.paints <= took / kGridProgressPaintMs + 3,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(took)));
        // The paints during the run: the first row's days grow from paint to
        // paint, and some paint shows a part of the month.
        QStringList during = inView.seen;
        QVERIFY2(during.size() >= 2, qPrintable(during.join(u',')));
        double last = 0;
        bool partOfTheMonth = false;
        for (const QString &text : std::as_const(during)) {
            const double days = text.toDouble();
            QVERIFY2(days >= last, qPrintable(during.join(u',')));
            partOfTheMonth = partOfTheMonth || (days >= 1 && days < kDays);
            last = days;
        }
        QVERIFY2(partOfTheMonth, qPrintable(during.join(u',')));
        // When the run is done every row holds the whole month, in view or
        // not; the rows without statistics stay empty.
        for (int r = 1; r <= kEmployees; ++r)
            QCOMPARE(grid.TextMatrix(r, present), QString::number(kDays));
        QCOMPARE(grid.TextMatrix(kEmployees, FindColumn(grid, u"工作时间"_qs)), u"96.0"_qs);
        QCOMPARE(grid.TextMatrix(kEmployees + 1, present), QString());
        QCOMPARE(w.BctjQd()->TextMatrix(kEmployees, FindColumn(*w.BctjQd(), u"次数1"_qs)), QString::number(kDays));
    }

    // While a slow run waits, the operator clicks 统计 again, picks another
    // department, closes the window and then clicks 中止: only the stop is
    // taken, and every row, in view or not, holds the same days.
    void actingDuringASlowRun()
    {
        DelayRelay relay(m_server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        Clock::setSource([] { return kMonthEnd; });
        ProcessingTestEnv env;
        FrmTj w;
        QVERIFY(ShowWorkshop(w));
        FlexGrid &grid = *w.KqtjQd();
        const int present = FindColumn(grid, u"出勤次数"_qs);
        int requests = 0;
        bool acted = false, closeRefused = false;
        relay.onRequest([&](const QByteArray &) {
            if (++requests != 8 || acted)
                return;
            acted = true;
            QTimer::singleShot(0, &w, [&] {
                QTest::mouseClick(w.CmdTj(), Qt::LeftButton);
                QTest::keyClick(w.ComBm(), Qt::Key_Down);
                closeRefused = !w.close();
                QTest::mouseClick(w.CmdStop(), Qt::LeftButton);
            });
        });
        relay.setDelay(40);
        Prompt::clearHistory();
        w.CmdTj_Click();
        relay.setDelay(0);
        relay.onRequest({});
        QVERIFY(acted);
        QVERIFY(closeRefused);
        QVERIFY(w.isVisible());
        QCOMPARE(Prompt::last().text, u"尚未完成统计，中途停止！"_qs);
        QCOMPARE(w.ComBmTag(), u"车间"_qs);
        QCOMPARE(grid.Rows(), kStaff / 2 + 2); // the employees and the totals row
        // The final pass stops at its first check: the first cell is
        // written whole, the others keep their "#0.0" text.
        const double days = grid.TextMatrix(1, present).toDouble();
        QVERIFY2(days >= 1 && days < kDays, qPrintable(grid.TextMatrix(1, present)));
        QCOMPARE(grid.TextMatrix(1, present), StatText(days, 0));
        for (int r = 2; r <= kEmployees; ++r)
            QCOMPARE(grid.TextMatrix(r, present), StatText(days, 1));
    }

    // The day statistics of many employees: the result grids are painted
    // now and then while the step runs, not at every yield.
    void dayStatisticsRepaintOnlyNowAndThen()
    {
        Clock::setSource([] { return kDayAfter; });
        ProcessingTestEnv env;
        frmCheck w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Form_Load();
        QVERIFY2(w.Kqqd()->Rows() > 2000, qPrintable(QString::number(w.Kqqd()->Rows())));
        w.button(u"MakeQq"_qs)->click();
        // The statistics page in front, as when the operator watches them.
        QTabWidget *tabs = w.KqTab();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w.KqtjQd()))
                tabs->setCurrentIndex(i);
        QTRY_VERIFY(w.KqtjQd()->isVisible());
        PaintCounter counter;
        for (FlexGrid *g : {w.KqtjQd(), w.KqbcQd(), w.Kqqd()})
            g->table()->viewport()->installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = 0;
        QElapsedTimer t;
        t.start();
        w.button(u"FreshTj"_qs)->click();
        const qint64 took = t.elapsed();
        QVERIFY2(counter.paints <= took / kGridProgressPaintMs + 3,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(took)));
        const FlexGrid &stats = *w.KqtjQd();
        QCOMPARE(stats.Rows(), kStaff + 1);
        QCOMPARE(stats.TextMatrix(kStaff, FindColumn(stats, u"出勤次数"_qs)), u"1"_qs);
    }

private:
    ServerFixture m_server;
};

QTEST_MAIN(TestProcessingProgress)
#include "test_processing_progress.moc"
