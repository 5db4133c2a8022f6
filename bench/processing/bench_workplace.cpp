// A large workplace at the program's default settings: 10,000 employees, one
// department of 5,000 (five times EmplMax) beside departments of 500, and a
// day of 20,000 punches stored newest first with repeated evening punches.
// The day-check window (opening, automatic check, absences, day statistics
// and their save) and the range statistics over the day, the real windows
// offscreen against the real server on loopback, against the floor of
// decoding the day file and reading every field of its records once
// in-process. Each run also checks what the windows computed against a count
// of the files: every absence true, the totals whole. The half workplace runs
// in turn to show linearity.
#include "DayCheckBench.h"
#include "BusyDay.h"
#include "PeriodText.h"
#include "PunchTestSupport.h"
#include "../../client/processing/tests/ProcessingTestEnv.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmTj.h>
#include <GbkCodec.h>
#include <TagText.h>
#include <Wck_comm.h>
#include <frmCheck.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSmallDepartment = 500;
constexpr int kAbsentEvery = 1000; // one employee in a thousand never comes
const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the windows open on 2006-03-01
const QDate kDay(2006, 3, 1);

struct Figures
{
    double open = 0, check = 0, absences = 0, stats = 0, save = 0, load = 0, range = 0, floor = 0;
    int punches = 0;
    bool right = true;
};

void Wrong(Figures &f, const char *what, qint64 got, qint64 expected)
{
    if (got == expected)
        return;
    f.right = false;
    std::printf("  !! %s: %lld, a count of the files gives %lld\n", what, got, expected);
}


// n employees, half of them in one department; about two punches each.
Figures Run(int n)
{
    Figures f;
    // One punch a second from 07:00 runs past 09:00 at this size: the
    // periods take punches three hours either side.
    const QString periods =
        PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"180"_qs, u"180"_qs);
    QList<TestEmployee> staff;
    QStringList coming, absent;
    for (int i = 0; i < n; ++i) {
        const QString bm = i < n / 2 ? u"总厂"_qs : QStringLiteral("分厂%1").arg((i - n / 2) / kSmallDepartment + 1);
        const QString bh = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        staff.append({bm, bh, u"员工"_qs + bh, {}, u"职员"_qs, periods, {}});
        (i % kAbsentEvery == kAbsentEvery - 1 ? absent : coming) << bh;
    }
    // Two punches for everyone who comes, the rest of 2n repeated evenings.
    const QList<DayPunch> happened = BusyDay(coming, 2 * n - 2 * int(coming.size()));
    f.punches = int(happened.size());
    const QString day = DayPunchFile(kDay, happened);

    ServerFixture server;
    if (!StartDayServer(server, staff, day, kNow))
        return f;
    ProcessingTestEnv env;
    {
        frmCheck w;
        RunDayCheck(w, f.open, f.check, f.absences, f.stats, f.save);
        Wrong(f, "punches listed", w.Kqqd()->Rows() - 1, f.punches);
        Wrong(f, "employees with periods", w.KqtjQd()->Rows() - 1, n);
    }
    const QStringList absences = ItemRecords(server.readText(u"kqxx/0603/060301.qex"_qs), u"缺勤记录"_qs);
    Wrong(f, "absences stored", absences.size(), absent.size());
    for (const QString &rec : absences)
        if (!absent.contains(ClientGetTagValue(rec, u"编号"_qs)))
            std::printf("     a false absence: %s\n", qPrintable(QString(rec).replace(u"\r\n"_qs, u" "_qs)));
    qint64 attendances = 0;
    const QStringList saved = ItemRecords(server.readText(u"kqtj/0603/060301.qex"_qs), u"当天统计数据"_qs);
    for (const QString &rec : saved)
        attendances += ClientGetTagValue(rec, u"出勤次数"_qs).toLongLong();
    Wrong(f, "day statistics saved", saved.size(), n);
    {
        QElapsedTimer t;
        t.start();
        FrmTj w;
        w.show();
        w.Form_Load();
        w.ComBm()->setCurrentText(u"所有部门"_qs);
        w.ComBm_Click();
        f.load = Ms(t);
        w.KsDate()->setDate(kDay);
        w.JsDate()->setDate(kDay);
        w.CmdTj_Click();
        f.range = Ms(t);
        const FlexGrid &g = *w.KqtjQd();
        Wrong(f, "range statistics rows", g.Rows() - 2, n);
        Wrong(f, "range total 出勤次数", g.TextMatrix(g.Rows() - 1, FindColumn(g, u"出勤次数"_qs)).toLongLong(),
              attendances);
    }
    f.floor = EndDayServer(server, day);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    std::printf("large workplace at default settings, half the staff in one department, two punches per employee "
                "(the results checked against the files; twice the staff <= 2.2x the time; each step the median "
                "of three runs, the sizes in turn)\n");
    const std::vector<int> sizes = BenchSizes(argc, argv, {5000, 10000});
    const auto runs = RunsInTurn(sizes, Run, 3);
    for (size_t s = 0; s < sizes.size(); ++s) {
        Figures f = runs[s].front();
        for (double Figures::*step : {&Figures::open, &Figures::check, &Figures::absences, &Figures::stats,
                                      &Figures::save, &Figures::load, &Figures::range, &Figures::floor})
            f.*step = MedianOf(runs[s], step);
        bool right = true;
        for (const Figures &r : runs[s])
            right = right && r.right;
        std::printf("  %5d employees (%d in one department), %5d punches (floor %.1f ms)%s:\n", sizes[s],
                    sizes[s] / 2, f.punches, f.floor, right ? "" : ", RESULTS WRONG");
        const auto line = [&](const char *what, double Figures::*step) {
            const double ms = f.*step;
            const double ratio = s > 0 ? MedianRatio(FigureOf(runs[s], step), FigureOf(runs[s - 1], step)) : 0;
            std::printf("    %-24s %9.1f ms  ratio %7.1fx%s\n", what, ms, f.floor > 0 ? ms / f.floor : 0.0,
                        HalfNote(ratio).c_str());
        };
        line("day check opens", &Figures::open);
        line("automatic check", &Figures::check);
        line("absences", &Figures::absences);
        line("day statistics", &Figures::stats);
        line("statistics saved", &Figures::save);
        line("range: all departments", &Figures::load);
        line("range: the day summed", &Figures::range);
    }
    return 0;
}
