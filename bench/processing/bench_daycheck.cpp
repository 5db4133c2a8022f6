// The day-check window on a day as the clocks leave it: some employees swiped
// twice on coming in, some left twice, some never left, a few punches were
// marked by an earlier check, late punches carry their state and remark, and
// punches a station sent on later stand at the end of the item, out of time
// order. Opening the window (the first after the server started, and again
// warm), the automatic check (which has marks to make and store), the
// absence generation, the day statistics and their save. The real window
// shown (offscreen, or on a desktop when scripts/bench.sh runs it there)
// against the real server on loopback, against the floor of the same job
// done plainly in the same run: the day file decoded, every field of its
// records read, the punches grouped by employee and shift, a plain grid
// filled and shown. Each size also at half to show linearity, the two sizes
// run in turn.
#include "../FloorSupport.h"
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
#include <QHash>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPerDepartment = 500;
const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the window opens on 2006-03-01

// Shares of the staff, in percent, as a busy day leaves them.
constexpr int kTwiceIn = 10;     // swiped a second time on coming in
constexpr int kTwiceOut = 3;     // left twice
constexpr int kNeverOut = 2;     // no off-duty punch
constexpr int kMarkedBefore = 2; // a punch marked by an earlier check
constexpr int kSentLater = 5;    // punches a station sent on later

const QStringList kFields{u"标记"_qs, u"编号"_qs, u"姓名"_qs, u"所在部门"_qs, u"实到时间"_qs, u"状态"_qs,
                          u"班次名称"_qs, u"考勤方式"_qs, u"考勤功能"_qs, u"模式"_qs, u"照片"_qs, u"日期"_qs,
                          u"考勤说明"_qs, u"操作员"_qs, u"修订人"_qs, u"修订日期"_qs};

// The same day for a size in every round.
class Dice
{
public:
    explicit Dice(quint32 seed) : m_rng(seed) {}
    int below(int n) { return int(m_rng.bounded(n)); }
    bool percent(int p) { return below(100) < p; }

private:
    QRandomGenerator m_rng;
};

struct Punch
{
    QString bh, bm;
    QTime time;
    QString function, state = u"正常"_qs, remark, mark;
};

QString Record(const Punch &p)
{
    QString rec;
    auto add = [&rec](const QString &tag, const QString &value) {
        if (!value.isEmpty())
            rec += u'<' + tag + u'>' + value + u"</"_qs + tag + u">\r\n"_qs;
    };
    add(u"标记"_qs, p.mark);
    add(u"编号"_qs, p.bh);
    add(u"姓名"_qs, u"员工"_qs + p.bh);
    add(u"所在部门"_qs, p.bm);
    add(u"实到时间"_qs, p.time.toString(u"HH:mm:ss"_qs));
    add(u"状态"_qs, p.state);
    add(u"班次名称"_qs, u"早班"_qs);
    add(u"考勤方式"_qs, u"常规"_qs);
    add(u"考勤功能"_qs, p.function);
    add(u"模式"_qs, u"磁卡刷卡"_qs);
    add(u"日期"_qs, u"2006-03-01"_qs);
    add(u"考勤说明"_qs, p.remark);
    add(u"操作员"_qs, u"管理员"_qs);
    if (!p.mark.isEmpty()) {
        add(u"修订人"_qs, u"检查员"_qs);
        add(u"修订日期"_qs, u"2006-03-01"_qs);
    }
    add(u"地点"_qs, u"大门"_qs);
    return rec;
}

struct Day
{
    QString text;
    int punches = 0;
};

// The day's punch file: records in the order the clocks wrote them (by time,
// named by their second), the punches sent on later at the end.
Day MakeDay(const QList<TestEmployee> &staff, quint32 seed)
{
    Dice d(seed);
    QList<Punch> punches;
    for (const TestEmployee &e : staff) {
        Punch in{e.bh, e.bm, QTime(7, 30).addSecs(d.below(45 * 60)), u"上班"_qs};
        if (in.time > QTime(8, 0)) {
            in.state = u"迟到"_qs;
            if (d.percent(30))
                in.remark = u"路上堵车"_qs;
        }
        punches << in;
        if (d.percent(kTwiceIn)) {
            Punch again = in;
            again.time = in.time.addSecs(20 + d.below(300));
            punches << again;
        }
        if (d.percent(kNeverOut))
            continue;
        Punch out{e.bh, e.bm, QTime(17, 0).addSecs(d.below(40 * 60)), u"下班"_qs};
        if (d.percent(kTwiceOut)) {
            Punch early = out;
            early.time = QTime(11, 30).addSecs(d.below(60 * 60));
            punches << early;
        }
        punches << out;
    }
    for (Punch &p : punches)
        if (d.percent(kMarkedBefore))
            p.mark = u"删除"_qs;
    std::stable_sort(punches.begin(), punches.end(), [](const Punch &a, const Punch &b) { return a.time < b.time; });
    QList<Punch> later;
    QList<Punch> inOrder;
    for (const Punch &p : punches)
        (d.percent(kSentLater) ? later : inOrder) << p;
    Day day;
    QSet<QString> names;
    QString items;
    for (const QList<Punch> *part : {&inOrder, &later}) {
        for (const Punch &p : *part) {
            // The clock names a record by its second, one second on where
            // the second is taken.
            QTime t = p.time;
            QString name;
            do {
                name = u"060301"_qs + t.toString(u"HHmmss"_qs);
                t = t.addSecs(1);
            } while (names.contains(name));
            names.insert(name);
            items += u"  <"_qs + name + u">\r\n"_qs + Record(p) + u"  </"_qs + name + u">\r\n"_qs;
            ++day.punches;
        }
    }
    day.text = u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + items + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;
    return day;
}

struct Figures
{
    double cold = 0, warm = 0, check = 0, absences = 0, stats = 0, save = 0, floor = 0;
    // The server's part of the check: its stores alone, a read and a write
    // of a record a mark, as many as the check made.
    double stores = 0;
    int punches = 0, marks = 0, checkRequests = 0;
};

double Ms(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

int Marked(const FlexGrid &g)
{
    int n = 0;
    for (int r = 1; r < g.Rows(); ++r)
        n += !g.TextMatrix(r, 1).isEmpty();
    return n;
}

// The floor: the day file decoded, every field of every record read, the
// punches grouped by employee and shift, a plain grid filled and shown.
double FloorMs(const QByteArray &bytes, int punches)
{
    QTableWidget plain;
    plain.resize(1000, 700);
    plain.show();
    int grouped = 0;
    const double ms = MedianOfThreeMs([&] {
        const QString text = GbkCodec::decode(bytes);
        QList<QStringList> rows;
        ForEachRecordOf(TagValueOfAnyLength(text, u"上班记录"_qs), [&](const QString &rec) {
            QStringList row;
            for (const QString &field : kFields)
                row << TagValueOfAnyLength(rec, field);
            rows << row;
        });
        QHash<QString, QList<int>> groups;
        for (int r = 0; r < rows.size(); ++r)
            groups[rows[r][1] + u'|' + rows[r][6]].append(r);
        grouped = int(groups.size());
        plain.clear();
        plain.setColumnCount(int(kFields.size()));
        plain.setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < kFields.size(); ++c)
                plain.setItem(r, c, new QTableWidgetItem(rows[r][c]));
        plain.scrollToBottom();
        QCoreApplication::processEvents();
    });
    if (grouped == 0 || plain.rowCount() != punches)
        std::printf("  !! floor read %d rows\n", plain.rowCount());
    return ms;
}

Figures Run(int n)
{
    Figures f;
    QList<TestEmployee> staff;
    for (int i = 0; i < n; ++i)
        staff.append({QStringLiteral("部门%1").arg(i / kPerDepartment + 1), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                      QStringLiteral("员工%1").arg(i + 1), {}, u"职员"_qs,
                      PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"17:00:00"_qs, u"1111111"_qs, u"60"_qs, u"60"_qs), {}});
    const Day day = MakeDay(staff, quint32(n));
    f.punches = day.punches;

    ServerFixture server;
    if (!server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)) || !server.writeText(u"kqxx/0603/060301.qex"_qs, day.text)
        || !StartPunchServer(server, staff)) {
        std::printf("  server did not start\n");
        return f;
    }
    ResetCommandCaches();
    Clock::setSource([] { return kNow; });
    ProcessingTestEnv env;
    {
        QElapsedTimer t;
        t.start();
        {
            // The first opening after the server started: its cache holds
            // none of the files yet.
            frmCheck first;
            first.show();
            first.Form_Load();
            f.cold = Ms(t);
        }
        QCoreApplication::processEvents();
        t.restart();
        frmCheck w;
        w.show();
        w.Form_Load();
        f.warm = Ms(t);
        const int before = Marked(*w.Kqqd());
        int requests = 0;
        SetCommandObserver([&requests](const QString &) { ++requests; });
        w.button(u"AutoChk"_qs)->click();
        f.check = Ms(t);
        SetCommandObserver({});
        f.checkRequests = requests;
        f.marks = Marked(*w.Kqqd());
        if (before == 0 || f.marks == 0)
            std::printf("  !! the day shows %d marks before the check and %d after\n", before, f.marks);
        w.button(u"MakeQq"_qs)->click();
        f.absences = Ms(t);
        w.button(u"FreshTj"_qs)->click();
        f.stats = Ms(t);
        w.button(u"SaveTj"_qs)->click();
        f.save = Ms(t);
        QStringList keys;
        for (int r = 1; r < w.Kqqd()->Rows() && keys.size() < 50; ++r)
            if (!w.Kqqd()->TextMatrix(r, 1).isEmpty())
                keys << w.Kqqd()->TextMatrix(r, 17);
        const QString file = u"kqxx\\0603\\060301.qex"_qs;
        t.restart();
        for (const QString &key : std::as_const(keys))
            ApiModifyRecord(file, u"上班记录"_qs, key, ApiReadRecord(file, u"上班记录"_qs, key));
        if (!keys.isEmpty())
            f.stores = Ms(t) * f.checkRequests / 2 / keys.size();
    }
    Clock::setSource({});
    f.floor = FloorMs(GbkCodec::encode(day.text), day.punches);
    Wck_comm::destroyInstance();
    server.stop();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    std::printf("day check on %s, a day with repeats, earlier marks and punches out of order, the window shown "
                "(goal at 3000: opening and the check each <= 1000 ms; twice the staff <= 2.2x the time; each "
                "step the median of five rounds, the sizes in turn, and of the rounds' ratios)\n",
                qPrintable(QGuiApplication::platformName()));
    // A size given on the command line runs alone (for profiling).
    std::vector<int> sizes = {1500, 3000};
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        sizes = {QByteArray(argv[1]).toInt()};
    const auto runs = RunsInTurn(sizes, Run, kGoalRounds);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const int n = sizes[s];
        Figures f = runs[s].front();
        for (double Figures::*step : {&Figures::cold, &Figures::warm, &Figures::check, &Figures::absences,
                                      &Figures::stats, &Figures::save, &Figures::floor, &Figures::stores})
            f.*step = MedianOf(runs[s], step);
        std::printf("  %5d employees, %5d punches, %4d marked after the check, %4d requests of the check (floor %.1f ms):\n",
                    n, f.punches, f.marks, f.checkRequests, f.floor);
        const auto line = [&](const char *what, double Figures::*step, bool goal) {
            const double ms = f.*step;
            const double ratio = s > 0 ? MedianRatio(FigureOf(runs[s], step), FigureOf(runs[s - 1], step)) : 0;
            std::printf("    %-22s %9.1f ms  ratio %7.1fx%s%s\n", what, ms, f.floor > 0 ? ms / f.floor : 0.0,
                        goal && n == 3000 ? (ms <= 1000 ? "  goal met" : "  GOAL MISSED") : "",
                        HalfNote(ratio).c_str());
        };
        line("opens, server just up", &Figures::cold, true);
        line("opens again", &Figures::warm, true);
        line("automatic check", &Figures::check, true);
        line("  its stores alone", &Figures::stores, false);
        line("absences", &Figures::absences, false);
        line("day statistics", &Figures::stats, false);
        line("statistics saved", &Figures::save, false);
    }
    return 0;
}
