// Shift matching, time helpers, identification rules and the brief record,
// without a server.
#include "PeriodText.h"

#include <Clock.h>
#include <EmployeeBrief.h>
#include <PunchRules.h>
#include <PunchStore.h>
#include <ScanTable.h>

#include <QTest>

namespace {

// The arguments in the order of the period's fields.
QString Period(const QString &n, const QString &name, const QString &start, const QString &early,
               const QString &end, const QString &late, const QString &method, const QString &mask)
{
    return PeriodEntry(n, name, start, end, mask, early, late, method);
}

const QString kDay = Period(u"01"_qs, u"全天班"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs, u"30"_qs, u"常规"_qs,
                            u"1111100"_qs);
const QString kNight = Period(u"01"_qs, u"夜班"_qs, u"22:00:00"_qs, u"30"_qs, u"06:00:00"_qs, u"30"_qs, u"倒班"_qs,
                              u"1111111"_qs);

} // namespace

class TestPunchRules : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::setSource({}); }

    void matching_data()
    {
        QTest::addColumn<QString>("periods");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("kqgn");
        QTest::addColumn<QString>("kqzt");
        QTest::addColumn<QString>("bcmc");
        QTest::addColumn<QString>("kqfs");

        const QString U = u"上班"_qs, D = u"下班"_qs, X = u"未知"_qs;
        const QString ok = u"正常"_qs, late = u"迟到"_qs, early = u"早退"_qs, busy = u"工作中"_qs;
        const QString day = u"全天班"_qs, night = u"夜班"_qs, none;
        QTest::newRow("07:30 on duty in time") << kDay << "07:30:00" << 1 << U << ok << day << "常规";
        QTest::newRow("07:29 outside") << kDay << "07:29:00" << 1 << X << ok << none << "加班";
        QTest::newRow("08:00 on duty") << kDay << "08:00:00" << 1 << U << ok << day << "常规";
        QTest::newRow("08:00:59 seconds ignored") << kDay << "08:00:59" << 1 << U << ok << day << "常规";
        QTest::newRow("08:01 late") << kDay << "08:01:00" << 2 << U << late << day << "常规";
        QTest::newRow("08:30 late") << kDay << "08:30:00" << 3 << U << late << day << "常规";
        QTest::newRow("08:31 at work") << kDay << "08:31:00" << 4 << U << busy << day << "常规";
        QTest::newRow("17:29 at work") << kDay << "17:29:00" << 5 << U << busy << day << "常规";
        QTest::newRow("17:30 early leave") << kDay << "17:30:00" << 5 << D << early << day << "常规";
        QTest::newRow("18:00 off duty") << kDay << "18:00:00" << 1 << D << ok << day << "常规";
        QTest::newRow("18:30 off duty") << kDay << "18:30:00" << 1 << D << ok << day << "常规";
        QTest::newRow("18:31 outside") << kDay << "18:31:00" << 1 << X << ok << none << "加班";
        QTest::newRow("Saturday skipped") << kDay << "08:00:00" << 6 << X << ok << none << "加班";
        QTest::newRow("Sunday skipped") << kDay << "08:00:00" << 7 << X << ok << none << "加班";
        QTest::newRow("night 21:30") << kNight << "21:30:00" << 3 << U << ok << night << "倒班";
        QTest::newRow("night 22:10") << kNight << "22:10:00" << 3 << U << late << night << "倒班";
        QTest::newRow("night 23:00") << kNight << "23:00:00" << 3 << U << busy << night << "倒班";
        QTest::newRow("night 01:00") << kNight << "01:00:00" << 3 << U << busy << night << "倒班";
        QTest::newRow("night 05:40") << kNight << "05:40:00" << 3 << D << early << night << "倒班";
        QTest::newRow("night 06:20") << kNight << "06:20:00" << 3 << D << ok << night << "倒班";
        QTest::newRow("night 07:00 outside") << kNight << "07:00:00" << 3 << X << ok << none << "加班";
        QTest::newRow("equal start and end") << Period(u"01"_qs, u"值班"_qs, u"09:00:00"_qs, u"30"_qs, u"09:00:00"_qs,
                                                       u"30"_qs, u"常规"_qs, u"1111111"_qs)
                                             << "09:00:00" << 1 << X << ok << none << "加班";
        QTest::newRow("no periods") << QString() << "09:00:00" << 1 << X << ok << none << "加班";
        QTest::newRow("empty mask is Monday to Friday")
            << Period(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs, u"30"_qs, u"常规"_qs, QString())
            << "08:00:00" << 5 << U << ok << "早班" << "常规";
        QTest::newRow("empty mask not on Saturday")
            << Period(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs, u"30"_qs, u"常规"_qs, QString())
            << "08:00:00" << 6 << X << ok << none << "加班";
        QTest::newRow("short mask of two ones applies on Sunday")
            << Period(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs, u"30"_qs, u"常规"_qs, u"11"_qs)
            << "08:00:00" << 7 << U << ok << "早班" << "常规";
        QTest::newRow("unknown method falls to the second pass")
            << Period(u"01"_qs, u"自由班"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs, u"30"_qs, u"自由"_qs,
                      u"1111111"_qs)
            << "08:00:00" << 1 << U << busy << "自由班" << "自由";
        // The first period only holds the time; the second meets a rule.
        const QString wideThenNarrow =
            Period(u"01"_qs, u"全天班"_qs, u"06:00:00"_qs, u"0"_qs, u"20:00:00"_qs, u"0"_qs, u"常规"_qs, u"1111111"_qs)
            + Period(u"02"_qs, u"上午班"_qs, u"09:00:00"_qs, u"30"_qs, u"12:00:00"_qs, u"30"_qs, u"常规"_qs,
                     u"1111111"_qs);
        QTest::newRow("a rule beats an earlier window")
            << wideThenNarrow
            << "08:45:00" << 1 << U << ok << "上午班" << "常规";
        QTest::newRow("the earlier window wins the second pass")
            << wideThenNarrow
            << "10:45:00" << 1 << U << busy << "全天班" << "常规";
        QTest::newRow("both rules: the earlier entry wins")
            << kDay
                   + Period(u"02"_qs, u"早班"_qs, u"07:45:00"_qs, u"30"_qs, u"12:00:00"_qs, u"30"_qs, u"常规"_qs,
                            u"1111111"_qs)
            << "07:40:00" << 1 << U << ok << day << "常规";
        QTest::newRow("a gap in the numbering ends the list")
            << kDay + Period(u"03"_qs, u"夜班"_qs, u"22:00:00"_qs, u"30"_qs, u"06:00:00"_qs, u"30"_qs, u"倒班"_qs,
                             u"1111111"_qs)
            << "22:00:00" << 1 << X << ok << none << "加班";
        QTest::newRow("huge allowance is held to a day")
            << Period(u"01"_qs, u"值班"_qs, u"08:00:00"_qs, u"99999"_qs, u"18:00:00"_qs, u"0"_qs, u"常规"_qs,
                      u"1111111"_qs)
            << "00:10:00" << 1 << U << ok << "值班" << "常规";
    }

    void matching()
    {
        QFETCH(QString, periods);
        QFETCH(QString, time);
        QFETCH(int, pos);
        const ShiftMatch m = MatchPeriods(periods, CompuMin(time), pos, time);
        QTEST(m.Kqgn, "kqgn");
        QTEST(m.Kqzt, "kqzt");
        QTEST(m.Bcmc, "bcmc");
        QTEST(m.Kqfs, "kqfs");
        if (m.Bcmc.isEmpty()) {
            QCOMPARE(m.Kssj, time);
            QCOMPARE(m.Jssj, time);
            QCOMPARE(m.Tqsj, u"10"_qs);
            QCOMPARE(m.Ycsj, u"10"_qs);
            QCOMPARE(m.Xqsd, u"1111111"_qs);
        } else {
            QVERIFY(!m.Kssj.isEmpty());
            QVERIFY(m.Xqsd.size() >= 7);
        }
    }

    void compuMin()
    {
        QCOMPARE(CompuMin(u"08:00:59"_qs), qint16(480));
        QCOMPARE(CompuMin(u"23:59:00"_qs), qint16(1439));
        Clock::setSource([] { return QDateTime(QDate(2026, 5, 20), QTime(13, 7, 30)); });
        QCOMPARE(CompuMin(u"8:00"_qs), qint16(13 * 60 + 7));
        QCOMPARE(CompuMin(QString()), qint16(13 * 60 + 7));
    }

    void weekdays()
    {
        QCOMPARE(WeekToPos(u"星期一"_qs), 1);
        QCOMPARE(WeekToPos(u"星期六"_qs), 6);
        QCOMPARE(WeekToPos(u"星期天"_qs), 7);
        QCOMPARE(WeekToPos(u"星期日"_qs), 7);
        QCOMPARE(WeekToPos(QString()), 7);
        int pos = 0;
        QCOMPARE(SetWeek(u"2026-05-20"_qs, pos), u"星期三"_qs);
        QCOMPARE(pos, 3);
        QCOMPARE(SetWeek(u"2026-05-24"_qs, pos), u"星期天"_qs);
        QCOMPARE(pos, 7);
        Clock::setSource([] { return QDateTime(QDate(2026, 5, 23), QTime(9, 0)); });
        QCOMPARE(SetWeek(u"2026-02-30"_qs, pos), u"星期六"_qs);
        QCOMPARE(pos, 6);
    }

    void workdayQuery()
    {
        QCOMPARE(WorkdayQueryText(u"2026-05-23"_qs),
                 u"<记录查询条件>\r\n<00>\r\n<关系>或者</关系>\r\n<对象>日期</对象>\r\n<条件>等于</条件>\r\n"
                 "<目标>2026-05-23</目标>\r\n</00>\r\n</记录查询条件>\r\n"_qs);
    }

    void hits_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("hit");
        QTest::newRow("7 names 007") << "7" << "007" << "" << true;
        QTest::newRow("007 names 7") << "007" << "7" << "" << true;
        QTest::newRow("card number") << "88001234" << "015" << "88001234" << true;
        QTest::newRow("other number") << "16" << "015" << "88001234" << false;
        QTest::newRow("exact text number") << "A12" << "A12" << "" << true;
        QTest::newRow("zeros do not name a number without digits") << "000" << "A12" << "" << false;
        QTest::newRow("zeros name 0") << "000" << "0" << "" << true;
        QTest::newRow("long cards told apart") << "12345678901234567890" << "12345678901234567891" << "" << false;
        QTest::newRow("long card same digits") << "012345678901234567890" << "12345678901234567890" << "" << true;
        QTest::newRow("empty card is no card") << "" << "015" << "" << false;
    }

    void hits()
    {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(QString, card);
        QTEST(ScanTable::IsHit(code, {u"办公室"_qs, u"张三"_qs, number, card, u"职员"_qs}), "hit");
    }

    void punchKeys()
    {
        QCOMPARE(PunchKey(u"2026-05-20"_qs, u"08:01:02"_qs, 0), u"260520080102"_qs);
        QCOMPARE(PunchKey(u"2026-05-20"_qs, u"08:01:02"_qs, 1), u"260520080103"_qs);
        QCOMPARE(PunchKey(u"2026-05-20"_qs, u"23:59:59"_qs, 1), u"260520000000"_qs);
        QCOMPARE(DayFileName(u"Kqxx\\"_qs, u"2026-05-20"_qs), u"Kqxx\\2605\\260520.qex"_qs);
        QCOMPARE(PunchPhotoServerName(u"Kqzp\\"_qs, u"2026-05-20"_qs, u"260520080102.JPG"_qs),
                 u"Kqzp\\2605\\260520080102.JPG"_qs);
    }

    void brief()
    {
        const QString record = u"<编号>015</编号>\r\n<工号>W15</工号>\r\n<姓名>张三</姓名>\r\n<民族>汉</民族>\r\n"
                               "<状态>在职</状态>\r\n<所在部门>办公室</所在部门>\r\n<职务>职员</职务>\r\n<兼职部门1></兼职部门1>\r\n"
                               "<性别>男</性别>\r\n<考勤时段>\r\n<01><班次名称>早班</班次名称></01>\r\n</考勤时段>\r\n"
                               "<生日>1990-05-20</生日>\r\n"_qs;
        QCOMPARE(EmployeeBriefText(record),
                 u"<编号>015</编号>\r\n<工号>W15</工号>\r\n<姓名>张三</姓名>\r\n<所在部门>办公室</所在部门>\r\n"
                 "<职务>职员</职务>\r\n<性别>男</性别>\r\n<考勤时段>\r\n<01><班次名称>早班</班次名称></01>\r\n</考勤时段>\r\n"
                 "<生日>1990-05-20</生日>\r\n<状态>在职</状态>"_qs);
    }
};

QTEST_GUILESS_MAIN(TestPunchRules)
#include "test_punch_rules.moc"
