// A busy day at a large site at the program's default settings, through the
// real day-check and statistics windows against the real server: one
// department one employee past EmplMax, a day one punch past ten thousand,
// stored newest first as the clock stores them, with a few employees punching
// off duty twice. Every punch is listed, every employee gets his periods,
// only the two who never came get an absence, and the totals of the range
// statistics are those a count of the files gives. The punch query, which
// keeps its bound, says which day it cut.
#include "../../../attendance/punch/tests/BusyDay.h"
#include "../../../attendance/punch/tests/PeriodText.h"
#include "../../../attendance/punch/tests/PunchTestSupport.h"
#include "../../tests/ProcessingTestEnv.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <CmnQuery.h>
#include <FrmTj.h>
#include <ModalDisplay.h>
#include <frmCheck.h>
#include <frmCx.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {

constexpr int kEmplMaxDefault = 1000;
constexpr int kMainDepartment = kEmplMaxDefault + 1; // 总厂
constexpr int kOtherDepartment = 3999;                // 分厂
constexpr int kRepeats = 5;                           // second off-duty punches in the evening
// The last of 总厂, past EmplMax, and the last of 分厂 never come.
const QStringList kAbsent = {u"F3999"_qs, u"Z1001"_qs};
constexpr int kComing = kMainDepartment + kOtherDepartment - 2;
constexpr int kPunches = 2 * kComing + kRepeats;
static_assert(kPunches == 10001);
const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the windows open on 2006-03-01
const QString kDayFile = u"kqxx\\0603\\060301.qex"_qs;


} // namespace

class DayCheckLargeTest : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    ProcessingTestEnv m_env;

private slots:
    void initTestCase()
    {
        QCOMPARE(m_env.settings.value(u"EmplMax"_qs), QString::number(kEmplMaxDefault));
        const QString periods =
            PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"60"_qs, u"60"_qs);
        QList<TestEmployee> staff;
        for (int i = 1; i <= kMainDepartment; ++i)
            staff.append({u"总厂"_qs, QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')), {}, {}, u"职员"_qs, periods, {}});
        for (int i = 1; i <= kOtherDepartment; ++i)
            staff.append({u"分厂"_qs, QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0')), {}, {}, u"职员"_qs, periods, {}});
        for (TestEmployee &e : staff)
            e.xm = u"员工"_qs + e.bh;

        QStringList coming;
        for (const TestEmployee &e : std::as_const(staff))
            if (!kAbsent.contains(e.bh))
                coming << e.bh;
        const QList<DayPunch> happened = BusyDay(coming, kRepeats);
        QCOMPARE(happened.size(), kPunches);
        const QString day = DayPunchFile(QDate(2006, 3, 1), happened);
        QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)));
        QVERIFY(m_server.writeText(u"kqxx/0603/060301.qex"_qs, day));
        QVERIFY(StartPunchServer(m_server, staff));
        Clock::setSource([] { return kNow; });
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    }

    void cleanupTestCase() { Clock::setSource({}); }

    void everyPunchCountsAndOnlyTheAbsentAreAbsent()
    {
        Prompt::clearHistory();
        frmCheck w;
        w.Form_Load();
        QCOMPARE(w.Kqqd()->Rows() - 1, kPunches);
        // Everyone has his periods, the employee past EmplMax as well.
        QCOMPARE(w.KqtjQd()->Rows() - 1, kMainDepartment + kOtherDepartment);
        QCOMPARE(w.YgBh()->findText(u"Z1001"_qs), kMainDepartment - 1);

        w.button(u"AutoChk"_qs)->click();
        int marked = 0;
        for (int r = 1; r < w.Kqqd()->Rows(); ++r)
            marked += w.Kqqd()->TextMatrix(r, 1) == u"删除"_qs;
        QCOMPARE(marked, kRepeats); // the earlier of each two off-duty punches
        w.button(u"MakeQq"_qs)->click();
        QVERIFY(!w.busy());

        // The stored absences: the two who never came, nobody else.
        const QString absences = ApiReadRecord(kDayFile, QString(), u"缺勤记录"_qs);
        QStringList absent;
        for (int n = 1;; ++n) {
            const QString rec = ClientGetTagValue(absences, QString::number(n));
            if (rec.isEmpty())
                break;
            absent << ClientGetTagValue(rec, u"编号"_qs);
        }
        absent.sort();
        QCOMPARE(absent, kAbsent);

        // The day statistics: one row per employee, present time for all who
        // punched; saved whole.
        w.button(u"FreshTj"_qs)->click();
        const FlexGrid &stats = *w.KqtjQd();
        QCOMPARE(stats.Rows() - 1, kMainDepartment + kOtherDepartment);
        const int numberCol = FindColumn(stats, u"编号"_qs);
        const int presentCol = FindColumn(stats, u"在岗时间"_qs);
        QVERIFY(numberCol >= 0 && presentCol >= 0);
        int present = 0;
        for (int r = 1; r < stats.Rows(); ++r) {
            const bool came = !kAbsent.contains(stats.TextMatrix(r, numberCol));
            if (came && stats.TextMatrix(r, presentCol).toDouble() > 0)
                ++present;
        }
        QCOMPARE(present, kComing);
        w.button(u"SaveTj"_qs)->click();
        QVERIFY(!w.busy());
        // Nothing was cut, so nothing was said.
        for (const Prompt::Shown &s : Prompt::history())
            QVERIFY2(s.title == u"慎重确认"_qs, qPrintable(s.text));
    }

    void rangeTotalsAreTheFilesCount()
    {
        // The saved day as the server holds it, counted record by record,
        // and the punch file's employees who came on duty.
        const QStringList saved = ItemRecords(m_server.readText(u"kqtj/0603/060301.qex"_qs), u"当天统计数据"_qs);
        QCOMPARE(saved.size(), kMainDepartment + kOtherDepartment);
        qint64 attendances = 0;
        for (const QString &rec : saved)
            attendances += ClientGetTagValue(rec, u"出勤次数"_qs).toLongLong();
        QSet<QString> onDuty;
        for (const QString &rec : ItemRecords(m_server.readText(u"kqxx/0603/060301.qex"_qs), u"上班记录"_qs))
            if (ClientGetTagValue(rec, u"考勤功能"_qs) == u"上班"_qs)
                onDuty.insert(ClientGetTagValue(rec, u"编号"_qs));
        QCOMPARE(onDuty.size(), kComing);
        QCOMPARE(attendances, qint64(kComing));

        Prompt::clearHistory();
        FrmTj w;
        w.Form_Load();
        w.ComBm()->setCurrentText(u"所有部门"_qs);
        w.ComBm_Click();
        const FlexGrid &t = *w.KqtjQd();
        QCOMPARE(t.Rows() - 1, kMainDepartment + kOtherDepartment);
        w.KsDate()->setDate(QDate(2006, 3, 1));
        w.JsDate()->setDate(QDate(2006, 3, 1));
        w.CmdTj_Click();
        QCOMPARE(t.TextMatrix(t.Rows() - 1, 0), u"合计"_qs);
        QCOMPARE(t.TextMatrix(t.Rows() - 1, FindColumn(t, u"出勤次数"_qs)), QString::number(attendances));
        QVERIFY(Prompt::history().isEmpty());
    }

    // The punch query keeps its bound of hits a day, and names the day it cut.
    void punchQueryNamesTheDayItCut()
    {
        Prompt::clearHistory();
        frmCx w;
        w.Form_Load();
        CmnQuery &q = CmnQuery::instance();
        q.modalDisplay().setDriver([&](QWidget &) {
            q.StDay()->setDate(QDate(2006, 3, 1));
            q.EndDay()->setDate(QDate(2006, 3, 2));
            q.setTag(u"<记录查询条件><必选条件>大门</必选条件></记录查询条件>"_qs);
        });
        w.Scancmd_Click();
        q.modalDisplay().setDriver({});
        QCOMPARE(w.Kqqd()->Rows() - 1, kPunches - 1);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text,
                 u"2006-03-01满足条件的考勤纪录多于10000条，只列出前10000条，请重新设定条件再查询！"_qs);
    }
};

QTEST_MAIN(DayCheckLargeTest)
#include "test_daycheck_large.moc"
