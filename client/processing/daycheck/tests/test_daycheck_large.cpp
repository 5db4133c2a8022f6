// A busy day at a large site, through the real day-check window against the
// real server: one department of 5,002 employees, 10,000 punches in a day
// file far longer than any one request. Every punch is listed, only the two
// who never came get an absence, and the statistics count everyone else
// present.
#include "../../../attendance/punch/tests/PeriodText.h"
#include "../../../attendance/punch/tests/PunchTestSupport.h"
#include "../../tests/ProcessingTestEnv.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <frmCheck.h>

#include <QPushButton>
#include <QtTest>

namespace {

constexpr int kPunching = 5000;
const QStringList kAbsent = {u"X0001"_qs, u"X0002"_qs};
const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the window opens on 2006-03-01
const QString kDayFile = u"kqxx\\0603\\060301.qex"_qs;

QString Number(int i) { return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')); }

QString Punch(const QString &bh, const QTime &at, const QString &function)
{
    return u"<编号>"_qs + bh + u"</编号>\r\n<姓名>员工"_qs + bh + u"</姓名>\r\n<实到时间>"_qs + at.toString(u"HH:mm:ss"_qs)
           + u"</实到时间>\r\n<状态>正常</状态>\r\n<班次名称>早班</班次名称>\r\n<考勤方式>常规</考勤方式>\r\n<考勤功能>"_qs
           + function + u"</考勤功能>\r\n<日期>2006-03-01</日期>\r\n<地点>大门</地点>\r\n<考勤说明>正常登记</考勤说明>\r\n"
             "<登记人>管理员</登记人>\r\n<职务>职员</职务>\r\n"_qs;
}

} // namespace

class DayCheckLargeTest : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    ProcessingTestEnv m_env;

private slots:
    void initTestCase()
    {
        const QString periods =
            PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"60"_qs, u"60"_qs);
        QList<TestEmployee> staff;
        QString items;
        for (int i = 0; i < kPunching; ++i) {
            const QString bh = Number(i);
            staff.append({u"总厂"_qs, bh, u"员工"_qs + bh, {}, u"职员"_qs, periods, {}});
            // One record name a second, as the clock writes them.
            for (const auto &[at, function] : {std::pair{QTime(7, 0).addSecs(i), u"上班"_qs},
                                               std::pair{QTime(17, 0).addSecs(i), u"下班"_qs}}) {
                const QString key = u"060301"_qs + at.toString(u"HHmmss"_qs);
                items += u"  <"_qs + key + u">\r\n"_qs + Punch(bh, at, function) + u"  </"_qs + key + u">\r\n"_qs;
            }
        }
        for (const QString &bh : kAbsent)
            staff.append({u"总厂"_qs, bh, u"员工"_qs + bh, {}, u"职员"_qs, periods, {}});
        const QString day = u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + items + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;
        QVERIFY(day.size() > 2048000);
        QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)));
        QVERIFY(m_server.writeText(u"kqxx/0603/060301.qex"_qs, day));
        QVERIFY(StartPunchServer(m_server, staff));
        // A site this large sets its employee limit above its largest department.
        m_env.settings[u"EmplMax"_qs] = u"10000"_qs;
        Clock::setSource([] { return kNow; });
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    }

    void cleanupTestCase() { Clock::setSource({}); }

    void everyPunchCountsAndOnlyTheAbsentAreAbsent()
    {
        frmCheck w;
        w.Form_Load();
        QCOMPARE(w.Kqqd()->Rows() - 1, 2 * kPunching);
        w.button(u"AutoChk"_qs)->click();
        QCOMPARE(w.Kqqd()->Rows() - 1, 2 * kPunching); // nothing to condemn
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
        // punched.
        w.button(u"FreshTj"_qs)->click();
        const FlexGrid &stats = *w.KqtjQd();
        QCOMPARE(stats.Rows() - 1, kPunching + kAbsent.size());
        const int numberCol = FindColumn(stats, u"编号"_qs);
        const int presentCol = FindColumn(stats, u"在岗时间"_qs);
        QVERIFY(numberCol >= 0 && presentCol >= 0);
        int present = 0;
        for (int r = 1; r < stats.Rows(); ++r) {
            const bool came = !kAbsent.contains(stats.TextMatrix(r, numberCol));
            if (came && stats.TextMatrix(r, presentCol).toDouble() > 0)
                ++present;
        }
        QCOMPARE(present, kPunching);
    }
};

QTEST_MAIN(DayCheckLargeTest)
#include "test_daycheck_large.moc"
