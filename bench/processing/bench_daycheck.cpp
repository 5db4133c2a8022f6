// The day-check window on a day of two punches per employee: opening it,
// the automatic check, the absence generation and the day statistics. The
// real window offscreen against the real server on loopback, against the
// floor of decoding the day file and reading every field of its records
// once in-process, in the same run; each size also at half to show
// linearity, the two sizes run in turn.
#include "DayCheckBench.h"
#include "PeriodText.h"
#include "PunchTestSupport.h"
#include "../../client/processing/tests/ProcessingTestEnv.h"

#include <FlexGrid.h>
#include <GbkCodec.h>
#include <TagText.h>
#include <Wck_comm.h>
#include <frmCheck.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPerDepartment = 500;
const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the window opens on 2006-03-01

QString Punch(const QString &bh, const QString &time, const QString &function)
{
    return u"<编号>"_qs + bh + u"</编号>\r\n<姓名>员工"_qs + bh + u"</姓名>\r\n<实到时间>"_qs + time
           + u"</实到时间>\r\n<状态>正常</状态>\r\n<班次名称>早班</班次名称>\r\n<考勤方式>常规</考勤方式>\r\n<考勤功能>"_qs
           + function + u"</考勤功能>\r\n<日期>2006-03-01</日期>\r\n<地点>大门</地点>\r\n"_qs;
}

struct Figures
{
    double open = 0, check = 0, absences = 0, stats = 0, save = 0, floor = 0;
    int punches = 0;
};

Figures Run(int n)
{
    Figures f;
    QList<TestEmployee> staff;
    for (int i = 0; i < n; ++i)
        staff.append({QStringLiteral("部门%1").arg(i / kPerDepartment + 1), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                      QStringLiteral("员工%1").arg(i + 1), {}, u"职员"_qs,
                      PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"60"_qs, u"60"_qs), {}});
    // Nearly everyone punches twice; every fiftieth is missing the evening.
    QString items;
    // One record name a second, as the clock writes them.
    for (int i = 0; i < n; ++i) {
        const QString bh = staff.at(i).bh;
        const QTime in = QTime(7, 0).addSecs(i);
        const QString k1 = u"060301"_qs + in.toString(u"HHmmss"_qs);
        items += u"  <"_qs + k1 + u">\r\n"_qs + Punch(bh, in.toString(u"HH:mm:ss"_qs), u"上班"_qs) + u"  </"_qs + k1 + u">\r\n"_qs;
        ++f.punches;
        if (i % 50 == 49)
            continue;
        const QTime out = QTime(17, 0).addSecs(i);
        const QString k2 = u"060301"_qs + out.toString(u"HHmmss"_qs);
        items += u"  <"_qs + k2 + u">\r\n"_qs + Punch(bh, out.toString(u"HH:mm:ss"_qs), u"下班"_qs) + u"  </"_qs + k2 + u">\r\n"_qs;
        ++f.punches;
    }
    const QString day = u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + items + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;

    ServerFixture server;
    if (!StartDayServer(server, staff, day, kNow))
        return f;
    ProcessingTestEnv env;
    {
        frmCheck w;
        RunDayCheck(w, f.open, f.check, f.absences, f.stats, f.save);
        if (w.Kqqd()->Rows() < f.punches / 2)
            std::printf("  !! the day list shows %d rows\n", w.Kqqd()->Rows());
    }
    f.floor = EndDayServer(server, day);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    std::printf("day check, two punches per employee, the window shown (goal at 3000: each <= 1000 ms; twice the "
                "staff <= 2.2x the time; each step the median of seven runs, the sizes in turn, and of the rounds' ratios)\n");
    const std::vector<int> sizes = BenchSizes(argc, argv, {1500, 3000});
    // Each step's median, the floor's too: one run of a step of a few tens
    // of milliseconds varies on a shared machine by more than the linearity
    // goal allows.
    const auto runs = RunsInTurn(sizes, Run);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const int n = sizes[s];
        Figures f = runs[s].front();
        for (double Figures::*step : {&Figures::open, &Figures::check, &Figures::absences, &Figures::stats,
                                      &Figures::save, &Figures::floor})
            f.*step = MedianOf(runs[s], step);
        std::printf("  %5d employees, %5d punches (floor %.1f ms):\n", n, f.punches, f.floor);
        const auto line = [&](const char *what, double Figures::*step) {
            const double ms = f.*step;
            const double ratio = s > 0 ? MedianRatio(FigureOf(runs[s], step), FigureOf(runs[s - 1], step)) : 0;
            std::printf("    %-18s %9.1f ms  ratio %7.1fx%s%s\n", what, ms, f.floor > 0 ? ms / f.floor : 0.0,
                        n == 3000 ? (ms <= 1000 ? "  goal met" : "  GOAL MISSED") : "", HalfNote(ratio).c_str());
        };
        line("window opens", &Figures::open);
        line("automatic check", &Figures::check);
        line("absences", &Figures::absences);
        line("day statistics", &Figures::stats);
        line("statistics saved", &Figures::save);
    }
    return 0;
}
