// The day's processing on the grids alone: the automatic check, the absence
// generation, the day statistics, the item texts and the cell colours.
#include "DayGrids.h"

#include <DayCheckRules.h>
#include <FlexGrid.h>

#include <QTime>
#include <QtTest>

namespace {

// What a statistics row holds, "header=value" for each non-empty cell from
// column 2 on.
QString Filled(const FlexGrid &g, int r)
{
    QStringList out;
    for (int c = 2; c < g.Cols(); ++c)
        if (!g.TextMatrix(r, c).isEmpty())
            out << g.TextMatrix(0, c) + "=" + g.TextMatrix(r, c);
    return out.join(",");
}

QStringList Absences(const FlexGrid &g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, 0).isEmpty())
            out << RowCells(g, r, 1, 6).mid(0, 1).join("") + "|" + g.TextMatrix(r, 3) + "|" + g.TextMatrix(r, 4)
                       + "|" + g.TextMatrix(r, 5) + "|" + g.TextMatrix(r, 6);
    return out;
}

} // namespace

class DayCheckRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void autoCheck_data();
    void autoCheck();
    void autoCheckTwiceMarksNothingNew();
    void autoCheckMarksAsTheWholeGridWalkDid();
    void generation_data();
    void generation();
    void generatedRowCarriesReviserAndNumber();
    void statistics_data();
    void statistics();
    void statisticsSixShifts();
    void itemText();
    void colours();
};

void DayCheckRulesTest::autoCheck_data()
{
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QStringList>("marked");    // times handed to the mark, in order
    QTest::addColumn<QStringList>("remaining"); // times left in the grid, in order

    QTest::newRow("two on-duty: the later") << QStringList{"1|08:05:00|A|上班", "1|08:00:00|A|上班"}
                                            << QStringList{"08:05:00"} << QStringList{"08:00:00", "08:05:00"};
    QTest::newRow("two off-duty: the earlier") << QStringList{"1|17:10:00|A|下班", "1|17:00:00|A|下班"}
                                               << QStringList{"17:00:00"} << QStringList{"17:00:00", "17:10:00"};
    QTest::newRow("on then off survive") << QStringList{"1|17:00:00|A|下班", "1|08:00:00|A|上班"} << QStringList{}
                                         << QStringList{"08:00:00", "17:00:00"};
    // The morning's off-duty punch of a night shift and the evening's
    // on-duty punch of the same shift name both stand.
    QTest::newRow("night shift: off then on") << QStringList{"1|21:00:00|N|上班", "1|06:00:00|N|下班"}
                                              << QStringList{} << QStringList{"06:00:00", "21:00:00"};
    QTest::newRow("night shift: off, on, on") << QStringList{"1|21:00:00|N|上班", "1|06:00:00|N|下班", "1|21:05:00|N|上班"}
                                              << QStringList{"21:05:00"}
                                              << QStringList{"06:00:00", "21:00:00", "21:05:00"};
    QTest::newRow("no number: marked, starts nothing")
        << QStringList{"|08:00:00|A|上班", "|07:00:00|A|上班"} << QStringList{"07:00:00", "08:00:00"}
        << QStringList{"07:00:00", "08:00:00"};
    QTest::newRow("other shift apart") << QStringList{"1|08:00:00|A|上班", "1|09:00:00|B|上班"} << QStringList{}
                                       << QStringList{"08:00:00", "09:00:00"};
    QTest::newRow("other function starts the passes")
        << QStringList{"1|09:00:00|A|上班", "1|08:00:00|A|未知", "1|10:00:00|A|未知"} << QStringList{"09:00:00"}
        << QStringList{"08:00:00", "09:00:00", "10:00:00"};
    QTest::newRow("marked before: dropped") << QStringList{"1|08:00:00|A|上班||常规|删除", "1|09:00:00|A|上班"}
                                            << QStringList{} << QStringList{"09:00:00"};
    QTest::newRow("day without punches") << QStringList{} << QStringList{""} << QStringList{""};
    QTest::newRow("only a marked row stays marked")
        << QStringList{"|08:00:00|A|上班||常规|删除"} << QStringList{} << QStringList{"08:00:00"};
}

void DayCheckRulesTest::autoCheck()
{
    QFETCH(QStringList, punches);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, remaining);
    auto g = PunchGrid(punches);
    g->setTag("2026-05-11");
    QStringList got;
    AutoCheckPunches(*g, [&](int r) {
        QCOMPARE(g->TextMatrix(r, PunchCol::Bj), QString());
        got << g->TextMatrix(r, PunchCol::Sdsj);
        g->setTextMatrix(r, PunchCol::Bj, "删除");
    });
    QCOMPARE(got, marked);
    QStringList left;
    for (int r = 1; r < g->Rows(); ++r)
        left << g->TextMatrix(r, PunchCol::Sdsj);
    QCOMPARE(left, remaining);
    QCOMPARE(g->Tag(), QString());
}

void DayCheckRulesTest::autoCheckTwiceMarksNothingNew()
{
    auto g = PunchGrid({"1|08:00:00|A|上班", "1|08:01:00|A|上班", "2|17:00:00|A|下班", "2|17:30:00|A|下班",
                        "2|08:00:00|A|上班"});
    auto mark = [&](int r) { g->setTextMatrix(r, PunchCol::Bj, "删除"); };
    QCOMPARE(AutoCheckPunches(*g, mark), 2);
    QCOMPARE(AutoCheckPunches(*g, mark), 0);
    QCOMPARE(g->Rows(), 4);
}

namespace {

// The former passes of the automatic check over rows 1..last: every row
// against every later (on duty) and every earlier (off duty) row.
QList<int> FormerPasses(FlexGrid &g, int last)
{
    QList<int> marked;
    const auto usable = [&](int r) { return g.TextMatrix(r, PunchCol::Bj).isEmpty(); };
    const auto mark = [&](int r) {
        marked << r;
        g.setTextMatrix(r, PunchCol::Bj, "删除");
    };
    for (int i = 1; i <= last; ++i)
        if (usable(i) && g.TextMatrix(i, PunchCol::YgBh).isEmpty())
            mark(i);
    for (int pass = 0; pass < 2; ++pass) {
        const bool on = pass == 0;
        for (int i = on ? 1 : last; on ? i <= last : i >= 1; i += on ? 1 : -1) {
            if (!usable(i) || g.TextMatrix(i, PunchCol::Kqgn) == (on ? "下班" : "上班"))
                continue;
            const QString e = g.TextMatrix(i, PunchCol::YgBh), s = g.TextMatrix(i, PunchCol::Bcmc);
            for (int j = on ? i + 1 : i - 1; on ? j <= last : j >= 1; j += on ? 1 : -1)
                if (usable(j) && g.TextMatrix(j, PunchCol::YgBh) == e && g.TextMatrix(j, PunchCol::Bcmc) == s
                    && g.TextMatrix(j, PunchCol::Kqgn) == (on ? "上班" : "下班"))
                    mark(j);
        }
    }
    return marked;
}

} // namespace

void DayCheckRulesTest::autoCheckMarksAsTheWholeGridWalkDid()
{
    // Many punches of a few employees over two shifts, some without a
    // number, some marked before, every function.
    QStringList punches;
    quint32 x = 12345;
    const auto next = [&](quint32 n) {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    for (int i = 0; i < 400; ++i) {
        const QString bh = next(15) == 0 ? QString() : QString::number(next(12));
        const QString time = QTime(6, 0).addSecs(int(next(14 * 3600))).toString("HH:mm:ss");
        const QString shift = next(3) == 0 ? "B" : "A";
        const QString function = QStringList{"上班", "下班", "未知"}.at(int(next(3)));
        punches << bh + "|" + time + "|" + shift + "|" + function + "|||" + (next(20) == 0 ? "删除" : "");
    }
    auto now = PunchGrid(punches);
    auto former = PunchGrid(punches);
    QList<int> got;
    const int count = AutoCheckPunches(*now, [&](int r) {
        got << r;
        now->setTextMatrix(r, PunchCol::Bj, "删除");
    });
    // The former passes on the same grid before its marking: the removal of
    // marked rows and the sort are as they were, and run on a twin.
    AutoCheckPunches(*former, [](int) {});
    for (int r = 1; r < former->Rows(); ++r)
        former->setTextMatrix(r, PunchCol::Bj, QString());
    QList<int> expected = FormerPasses(*former, former->Rows() - 1);
    QVERIFY(expected.size() > 50);
    QCOMPARE(got, expected);
    QCOMPARE(count, int(expected.size()));
    QCOMPARE(now->Rows(), former->Rows());
    for (int r = 0; r < now->Rows(); ++r)
        for (int c = 0; c < now->Cols(); ++c)
            QCOMPARE(now->TextMatrix(r, c), former->TextMatrix(r, c));
}

void DayCheckRulesTest::generation_data()
{
    QTest::addColumn<QStringList>("periods");
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QString>("cdxe");
    QTest::addColumn<QString>("ztxe");
    QTest::addColumn<QStringList>("absences"); // 编号|班次|类别|折算|说明
    QTest::addColumn<bool>("adjusted");

    const QString day = "1|A|常规|08:00:00|17:00:00|10|5|1";
    const QString early = "没有下班考勤纪录,默认为早退,";
    const QString late = "没有上班考勤纪录,默认为迟到,";
    QTest::newRow("常规 without punch") << QStringList{day} << QStringList{} << "30" << "30"
                                      << QStringList{"1|A|事假|1.0|没有任何考勤纪录,默认为事假"} << false;
    QTest::newRow("登记 without punch") << QStringList{"1|A|登记|08:00:00|17:00:00|10|5|0.5"} << QStringList{}
                                      << "30" << "30" << QStringList{"1|A|事假|0.5|没有任何考勤纪录,默认为事假"}
                                      << false;
    QTest::newRow("时间 without punch") << QStringList{"1|A|时间|08:00:00|17:00:00|10|5|1"} << QStringList{}
                                      << "30" << "30" << QStringList{} << false;
    QTest::newRow("倒班 without punch") << QStringList{"1|A|倒班|08:00:00|17:00:00|10|5|1"} << QStringList{}
                                      << "30" << "30" << QStringList{} << false;
    QTest::newRow("invalid period") << QStringList{day + "|-"} << QStringList{} << "30" << "30" << QStringList{}
                                    << false;
    QTest::newRow("on only, limit above") << QStringList{day} << QStringList{"1|08:00:00|A|上班"} << "30" << "30"
                                          << QStringList{"1|A|早退|10|" + early + "使用时段中可提前分钟数"} << false;
    QTest::newRow("on only, limit below") << QStringList{day} << QStringList{"1|08:00:00|A|上班"} << "30" << "5"
                                          << QStringList{"1|A|早退|5|" + early + "使用限额分钟数"} << false;
    QTest::newRow("on only, no limit") << QStringList{day} << QStringList{"1|08:00:00|A|上班"} << "30" << "0"
                                       << QStringList{"1|A|早退|10|" + early + "使用时段中可提前分钟数"} << false;
    QTest::newRow("on only, negative limit caps nothing")
        << QStringList{day} << QStringList{"1|08:00:00|A|上班"} << "30" << "-5"
        << QStringList{"1|A|早退|10|" + early + "使用时段中可提前分钟数"} << false;
    QTest::newRow("allowance rounds halves to even")
        << QStringList{"1|A|常规|08:00:00|17:00:00|12.5|5|1"} << QStringList{"1|08:00:00|A|上班"} << "30" << "0"
        << QStringList{"1|A|早退|12|" + early + "使用时段中可提前分钟数"} << false;
    QTest::newRow("off only, limit above") << QStringList{day} << QStringList{"1|17:00:00|A|下班"} << "30" << "30"
                                           << QStringList{"1|A|迟到|5|" + late + "使用时段中可延迟分钟数"} << false;
    QTest::newRow("off only, limit below") << QStringList{day} << QStringList{"1|17:00:00|A|下班"} << "3" << "30"
                                           << QStringList{"1|A|迟到|3|" + late + "使用限额分钟数"} << false;
    QTest::newRow("on and off") << QStringList{day} << QStringList{"1|17:00:00|A|下班", "1|08:00:00|A|上班"}
                                << "30" << "30" << QStringList{} << false;
    QTest::newRow("over midnight, on only") << QStringList{"1|N|常规|22:00:00|06:00:00|10|5|1"}
                                            << QStringList{"1|21:55:00|N|上班"} << "30" << "30" << QStringList{}
                                            << false;
    QTest::newRow("over midnight, off only") << QStringList{"1|N|常规|22:00:00|06:00:00|10|5|1"}
                                             << QStringList{"1|06:05:00|N|下班"} << "30" << "30" << QStringList{}
                                             << false;
    QTest::newRow("only punches in between")
        << QStringList{day} << QStringList{"1|12:00:00|A|未知"} << "30" << "30"
        << QStringList{"1|A|事假|0.5|不能判断上班下班,有中途考勤纪录，默认事假,应该确定"} << false;
    QTest::newRow("overtime punch before the start serves as on-duty")
        << QStringList{day} << QStringList{"1|17:00:00|A|下班", "1|07:50:00||||加班"} << "30" << "30"
        << QStringList{} << false;
    QTest::newRow("overtime alone is no punch of the shift")
        << QStringList{day} << QStringList{"1|07:50:00||||加班"} << "30" << "30"
        << QStringList{"1|A|事假|1.0|没有任何考勤纪录,默认为事假"} << false;
    QTest::newRow("overtime at the start is not taken")
        << QStringList{day} << QStringList{"1|17:00:00|A|下班", "1|08:00:00||||加班"} << "30" << "30"
        << QStringList{"1|A|迟到|5|" + late + "使用时段中可延迟分钟数"} << false;
    QTest::newRow("marked punch never counts")
        << QStringList{day} << QStringList{"1|08:00:00|A|上班||常规|删除"} << "30" << "30"
        << QStringList{"1|A|事假|1.0|没有任何考勤纪录,默认为事假"} << false;
    QTest::newRow("other employee's punch") << QStringList{day} << QStringList{"2|08:00:00|A|上班"} << "30"
                                            << "30" << QStringList{"1|A|事假|1.0|没有任何考勤纪录,默认为事假"}
                                            << false;

    const QString rotating = "1|A|倒班|08:00:00|16:00:00|10|5|1";
    const QStringList rotPunches{"1|08:00:00|A|上班", "1|15:59:00|B|下班"};
    QTest::newRow("rotating: other shift fits neither")
        << QStringList{rotating, "1|B|常规|12:00:00|20:00:00|10|5|1"} << rotPunches << "30" << "30"
        << QStringList{"1|A|早退|10|" + early + "使用时段中可提前分钟数", "1|B|迟到|5|" + late + "使用时段中可延迟分钟数"}
        << false;
    QTest::newRow("rotating: on-duty moves to the shift of the same start")
        << QStringList{rotating, "1|B|常规|08:00:00|20:00:00|10|5|1"} << rotPunches << "30" << "30" << QStringList{}
        << true;
    QTest::newRow("rotating: off-duty moves to the shift of the same end")
        << QStringList{rotating, "1|B|常规|12:00:00|16:00:00|10|5|1"} << rotPunches << "30" << "30"
        << QStringList{"1|B|事假|1.0|没有任何考勤纪录,默认为事假"} << true;
}

void DayCheckRulesTest::generation()
{
    QFETCH(QStringList, periods);
    QFETCH(QStringList, punches);
    QFETCH(QString, cdxe);
    QFETCH(QString, ztxe);
    QFETCH(QStringList, absences);
    QFETCH(bool, adjusted);
    auto kqsd = PeriodGrid(periods);
    auto kqqd = PunchGrid(punches);
    auto kqqq = AbsenceGrid({"9|9|旧|A|病假|1|old|x|2026-01-01", "10|9|旧|A|病假|1|old|x|2026-01-01"});
    QList<int> moved;
    const bool got = GenerateAbsences(*kqsd, *kqqd, *kqqq, DayLimits{cdxe, ztxe, "事假", "管理员", "2026-05-12"},
                                      [&](int r) {
                                          QCOMPARE(kqqd->Row(), r);
                                          QCOMPARE(kqqd->CellBackColor(r, PunchCol::Bcmc),
                                                   FlexGrid::ColorFromBgrText(kMovedShiftColor));
                                          moved << r;
                                      });
    QCOMPARE(got, adjusted);
    QCOMPARE(moved.size(), adjusted ? 1 : 0);
    QCOMPARE(Absences(*kqqq), absences);
    QCOMPARE(kqqq->Rows(), 1 + std::max<int>(1, int(absences.size())));
}

void DayCheckRulesTest::generatedRowCarriesReviserAndNumber()
{
    auto kqsd = PeriodGrid({"1|A|常规|08:00:00|17:00:00|10|5|1", "1|B|常规|18:00:00|20:00:00|10|5|1"});
    auto kqqd = PunchGrid({"1|17:00:00|A|下班", "1|07:50:00||||加班"});
    auto kqqq = AbsenceGrid();
    GenerateAbsences(*kqsd, *kqqd, *kqqq, DayLimits{"30", "30", "旷工", "管理员", "2026-05-12"});
    QCOMPARE(kqqd->TextMatrix(2, PunchCol::Kqgn), QString("上班"));
    QCOMPARE(RowCells(*kqqq, 1),
             (QStringList{"1", "1", "员工1", "B", "旷工", "1.0", "没有任何考勤纪录,默认为旷工", "管理员", "2026-05-12"}));
}

void DayCheckRulesTest::statistics_data()
{
    QTest::addColumn<QStringList>("periods");
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QStringList>("absences");
    QTest::addColumn<QString>("cdxe");
    QTest::addColumn<QString>("stats");
    QTest::addColumn<QString>("shifts");

    const QStringList day{"1|A|常规|08:00:00|17:00:00|10|5|1"};
    const QStringList none;
    QTest::newRow("late and off") << day << QStringList{"1|08:10:00|A|上班|迟到", "1|17:05:00|A|下班"} << none << "30"
                                  << "出勤次数=1,在岗时间=8.9,工作时间=9.0,迟到次数=1,迟到分钟=10,脱岗统计=0.2"
                                  << "名称1=A,次数1=1.0,时间1=9.0,在岗1=8.9";
    QTest::newRow("lateness capped") << day << QStringList{"1|08:45:00|A|上班|迟到", "1|17:05:00|A|下班"} << none
                                     << "30" << "出勤次数=1,在岗时间=8.3,工作时间=9.0,迟到次数=1,迟到分钟=30,脱岗统计=0.5"
                                     << "名称1=A,次数1=1.0,时间1=9.0,在岗1=8.3";
    QTest::newRow("no cap") << day << QStringList{"1|08:45:00|A|上班|迟到", "1|17:05:00|A|下班"} << none << "0"
                            << "出勤次数=1,在岗时间=8.3,工作时间=9.0,迟到次数=1,迟到分钟=45,脱岗统计=0.8"
                            << "名称1=A,次数1=1.0,时间1=9.0,在岗1=8.3";
    QTest::newRow("late mark before the start") << day << QStringList{"1|07:55:00|A|上班|迟到"} << none << "30"
                                                << "出勤次数=1,工作时间=9.0,迟到次数=1,脱岗统计=0.0"
                                                << "名称1=A,次数1=0.5,时间1=9.0";
    QTest::newRow("early leave") << day << QStringList{"1|08:00:00|A|上班", "1|16:20:00|A|下班|早退"} << none << "30"
                                 << "出勤次数=1,在岗时间=8.3,工作时间=9.0,早退次数=1,早退分钟=30,脱岗统计=0.5"
                                 << "名称1=A,次数1=1.0,时间1=9.0,在岗1=8.3";
    const QStringList night{"1|N|常规|22:00:00|06:00:00|10|5|1"};
    QTest::newRow("night, evening half") << night << QStringList{"1|21:50:00|N|上班"} << none << "30"
                                         << "出勤次数=1,在岗时间=2.2,工作时间=2.0,脱岗统计=0.0"
                                         << "名称1=N,次数1=0.5,时间1=2.0,在岗1=2.2";
    QTest::newRow("night, morning half") << night << QStringList{"1|06:10:00|N|下班"} << none << "30"
                                         << "出勤次数=1,在岗时间=6.2,工作时间=6.0,脱岗统计=0.0"
                                         << "名称1=N,次数1=0.5,时间1=6.0,在岗1=6.2";
    QTest::newRow("personal leave capped at a day") << day << none << QStringList{"1|1|员工1|A|事假|1.5"} << "30"
                                                    << "事假次数=1,事假天数=1.0,脱岗统计=8.0" << "";
    QTest::newRow("sick and absent") << day << none
                                     << QStringList{"1|1|员工1|A|病假|0.5", "2|1|员工1|A|旷工|-1"} << "30"
                                     << "病假次数=1,病假天数=0.5,缺勤次数=1,脱岗统计=4.0" << "";
    QTest::newRow("late absence capped") << day << none << QStringList{"1|1|员工1|A|迟到|45"} << "30"
                                         << "迟到次数=1,迟到分钟=30,脱岗统计=0.5" << "";
    QTest::newRow("early absence takes its own limit") << day << none << QStringList{"1|1|员工1|A|早退|45"} << "0"
                                                       << "早退次数=1,早退分钟=30,脱岗统计=0.5" << "";
    QTest::newRow("negative limit caps nothing") << day << none << QStringList{"1|1|员工1|A|迟到|45"} << "-5"
                                                 << "迟到次数=1,迟到分钟=45,脱岗统计=0.8" << "";
    QTest::newRow("business trip counts as attended") << day << none << QStringList{"1|1|员工1|A|出差|1"} << "30"
                                                      << "出勤次数=1,脱岗统计=0.0" << "";
    QTest::newRow("official business counts nothing") << day << none << QStringList{"1|1|员工1|A|公务|1"} << "30"
                                                       << "脱岗统计=0.0" << "";
    QTest::newRow("absence of another shift") << day << none << QStringList{"1|1|员工1|X|事假|1"} << "30"
                                              << "脱岗统计=0.0" << "";
    QTest::newRow("overtime around the period") << day << QStringList{"1|07:30:00||||加班", "1|19:00:00||||加班"}
                                                << none << "30" << "加班次数=1,加班小时=11.5,脱岗统计=0.0" << "";
    QTest::newRow("overtime ending inside") << day << QStringList{"1|07:30:00||||加班", "1|12:00:00||||加班"}
                                            << none << "30" << "加班次数=1,加班小时=4.5,脱岗统计=0.0" << "";
    QTest::newRow("overtime beside a night period") << night << QStringList{"1|20:00:00||||加班", "1|23:00:00||||加班"}
                                                    << none << "30" << "加班次数=1,加班小时=3.0,脱岗统计=0.0" << "";
    QTest::newRow("overtime counted once a day")
        << QStringList{day[0], "1|B|常规|09:00:00|18:00:00|10|5|1"}
        << QStringList{"1|07:30:00||||加班", "1|19:00:00||||加班"} << none << "30"
        << "加班次数=1,加班小时=11.5,脱岗统计=0.0" << "";
    QTest::newRow("own punches shut overtime out")
        << day << QStringList{"1|08:00:00|A|上班", "1|17:00:00|A|下班", "1|19:00:00||||加班"} << none << "30"
        << "出勤次数=1,在岗时间=9.0,工作时间=9.0,脱岗统计=0.0" << "名称1=A,次数1=1.0,时间1=9.0,在岗1=9.0";
    QTest::newRow("nothing at all") << day << none << none << "30" << "脱岗统计=0.0" << "";
    QTest::newRow("marked punch") << day << QStringList{"1|08:00:00|A|上班||常规|删除", "1|19:00:00||||加班|删除"}
                                  << none << "30" << "脱岗统计=0.0" << "";
    QTest::newRow("invalid period") << QStringList{day[0] + "|-"} << QStringList{"1|08:00:00|A|上班"}
                                    << QStringList{"1|1|员工1|A|事假|1"} << "30" << "脱岗统计=0.0" << "";
}

void DayCheckRulesTest::statistics()
{
    QFETCH(QStringList, periods);
    QFETCH(QStringList, punches);
    QFETCH(QStringList, absences);
    QFETCH(QString, cdxe);
    QFETCH(QString, stats);
    QFETCH(QString, shifts);
    auto kqsd = PeriodGrid(periods);
    auto kqqd = PunchGrid(punches);
    auto kqqq = AbsenceGrid(absences);
    auto kqtj = HeaderGrid(DayStatisticsHeaders(), 3);
    auto kqbc = HeaderGrid(DayShiftHeaders(), 3);
    for (int r = 1; r <= 2; ++r) {
        kqtj->setTextMatrix(r, 0, QString::number(r));
        kqtj->setTextMatrix(r, 1, "员工" + QString::number(r));
    }
    // Left over from an earlier run: must be gone.
    kqtj->setTextMatrix(1, 5, "7");
    kqbc->setTextMatrix(1, 6, "Z");
    int tooMany = 0;
    for (int run = 0; run < 2; ++run) {
        ComputeDayStatistics(*kqsd, *kqqd, *kqqq, *kqtj, *kqbc, DayLimits{cdxe, "30"}, [&] { ++tooMany; });
        QCOMPARE(Filled(*kqtj, 1), stats);
        QCOMPARE(Filled(*kqbc, 1), shifts);
        QCOMPARE(Filled(*kqtj, 2), QString("脱岗统计=0.0"));
        QCOMPARE(RowCells(*kqbc, 2, 0, 1), (QStringList{"2", "员工2"}));
    }
    QCOMPARE(tooMany, 0);
}

void DayCheckRulesTest::statisticsSixShifts()
{
    QStringList periods, punches;
    for (int k = 1; k <= 6; ++k) {
        const QString s = "S" + QString::number(k);
        periods << "1|" + s + "|常规|0" + QString::number(k) + ":00:00|0" + QString::number(k) + ":30:00|0|0|1";
        punches << "1|0" + QString::number(k) + ":00:00|" + s + "|上班";
    }
    auto kqsd = PeriodGrid(periods);
    auto kqqd = PunchGrid(punches);
    auto kqqq = AbsenceGrid();
    auto kqtj = HeaderGrid(DayStatisticsHeaders(), 2);
    auto kqbc = HeaderGrid(DayShiftHeaders(), 2);
    kqtj->setTextMatrix(1, 0, "1");
    int tooMany = 0;
    ComputeDayStatistics(*kqsd, *kqqd, *kqqq, *kqtj, *kqbc, DayLimits{}, [&] { ++tooMany; });
    QCOMPARE(tooMany, 1);
    QCOMPARE(kqtj->TextMatrix(1, 2), QString("6"));
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(kqbc->TextMatrix(1, 4 * k - 2), "S" + QString::number(k));
}

void DayCheckRulesTest::itemText()
{
    auto g = AbsenceGrid({"1|0012|甲|A|事假|1", "", "3|0013|乙|B|迟到|5|说明"});
    QCOMPARE(GridItemText(*g, 1),
             QString("<1><编号>0012</编号>\r\n<姓名>甲</姓名>\r\n<班次名称>A</班次名称>\r\n<缺勤类别>事假</缺勤类别>\r\n"
                     "<缺勤折算>1</缺勤折算></1>\r\n<3><编号>0013</编号>\r\n<姓名>乙</姓名>\r\n<班次名称>B</班次名称>\r\n"
                     "<缺勤类别>迟到</缺勤类别>\r\n<缺勤折算>5</缺勤折算>\r\n<缺勤说明>说明</缺勤说明></3>"));
    const RowNames names{0};
    const QString renamed = GridItemText(*g, 1, &names);
    QVERIFY(renamed.contains("<2><编号>0013</编号>"));
    QVERIFY(!renamed.contains("<3>"));
    const QStringList numbers{g->TextMatrix(1, 0), g->TextMatrix(2, 0), g->TextMatrix(3, 0)};
    QCOMPARE(numbers, (QStringList{"1", "", "2"}));
    auto empty = AbsenceGrid();
    QCOMPARE(GridItemText(*empty, 1), QString());
}

void DayCheckRulesTest::colours()
{
    auto g = PunchGrid({"1|08:00:00|A|上班|正常", "1|08:10:00|A|上班|迟到"});
    g->setTextMatrix(2, PunchCol::Zt, QString());
    ColorKqQd(*g);
    const QColor none = g->CellBackColor(1, 0); // never tinted
    auto colour = [&](const FlexGrid &grid, int r, int c) { return grid.CellBackColor(r, c); };
    QCOMPARE(colour(*g, 1, 1), FlexGrid::ColorFromBgrText("&H00DBD9DF"));
    QCOMPARE(colour(*g, 1, 6), none);
    QCOMPARE(colour(*g, 1, 9), none);
    QCOMPARE(colour(*g, 2, 6), FlexGrid::ColorFromBgrText("&H00FCFCE2"));
    QCOMPARE(colour(*g, 2, 9), FlexGrid::ColorFromBgrText("&H00cffcE2"));
    QCOMPARE(colour(*g, 2, 13), FlexGrid::ColorFromBgrText("&H00D5E3E0"));
    QCOMPARE(g->Col(), 1);
    QCOMPARE(g->Row(), 2);

    auto a = AbsenceGrid();
    ColorQqQd(*a);
    QCOMPARE(colour(*a, 1, 4), FlexGrid::ColorFromBgrText("&H00FCFCE2"));
    QCOMPARE(colour(*a, 1, 5), FlexGrid::ColorFromBgrText("&H00cffcE2"));
    QCOMPARE(colour(*a, 1, 6), FlexGrid::ColorFromBgrText("&H00D5E3E0"));
    QCOMPARE(colour(*a, 1, 3), a->CellBackColor(1, 0));
    QCOMPARE(a->Col(), 1);
}

QTEST_MAIN(DayCheckRulesTest)
#include "test_daycheck_rules.moc"
