// The range statistics window over a month of saved day statistics: loading
// every department's employees and summing the 31 days. The real window
// offscreen against the real server on loopback, against the floor of
// decoding the month's day files and reading every field of their records
// once in-process, in the same run; each size also at half to show
// linearity.
#include "PunchTestSupport.h"
#include "../../client/processing/tests/ProcessingTestEnv.h"
#include "../engine/BenchSupport.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmTj.h>
#include <GbkCodec.h>
#include <TagText.h>
#include <Wck_comm.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPerDepartment = 500;
constexpr int kDays = 31;
const QDateTime kNow(QDate(2006, 3, 31), QTime(18, 0, 0)); // the window sums 2006-03-01 .. 03-31

struct Figures
{
    double load = 0, run = 0, floor = 0;
    int records = 0;
    bool sound = true;
};

double Ms(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

QString Field(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + u"</"_qs + tag + u">\r\n"_qs;
}

QString Record(int n, const QString &value)
{
    const QString name = QString::number(n);
    return u"  <"_qs + name + u">\r\n"_qs + value + u"  </"_qs + name + u">\r\n"_qs;
}

// One day's statistics file as the day check saves it: everyone's figures
// and shift figures, numbered by row. Figures vary with the day and the
// employee; one in seven works a second shift.
QString DayFile(const QList<TestEmployee> &staff, int day)
{
    QString stats, shifts;
    for (int i = 0; i < staff.size(); ++i) {
        const TestEmployee &e = staff.at(i);
        const bool late = (i + day) % 9 == 0, away = (i + day) % 23 == 0;
        QString s = Field(u"编号"_qs, e.bh) + Field(u"姓名"_qs, e.xm) + Field(u"出勤次数"_qs, u"1"_qs)
                    + Field(u"在岗时间"_qs, QString::number(8 + (i % 5) / 10.0, 'f', 1))
                    + Field(u"工作时间"_qs, u"9.0"_qs);
        if (late)
            s += Field(u"迟到次数"_qs, u"1"_qs) + Field(u"迟到分钟"_qs, QString::number(1 + i % 30));
        if (away)
            s += Field(u"事假次数"_qs, u"1"_qs) + Field(u"事假天数"_qs, u"0.5"_qs);
        s += Field(u"脱岗统计"_qs, away ? u"4.0"_qs : u"0.0"_qs);
        stats += Record(i + 1, s);
        QString b = Field(u"编号"_qs, e.bh) + Field(u"姓名"_qs, e.xm) + Field(u"名称1"_qs, u"早班"_qs)
                    + Field(u"次数1"_qs, u"1.0"_qs) + Field(u"时间1"_qs, u"9.0"_qs) + Field(u"在岗1"_qs, u"8.5"_qs);
        if (i % 7 == day % 7)
            b += Field(u"名称2"_qs, u"晚班"_qs) + Field(u"次数2"_qs, u"0.5"_qs) + Field(u"时间2"_qs, u"4.0"_qs)
                 + Field(u"在岗2"_qs, u"3.5"_qs);
        shifts += Record(i + 1, b);
    }
    return u"<库说明>\r\n</库说明>\r\n<当天统计数据>\r\n"_qs + stats + u"</当天统计数据>\r\n<当天班次数据>\r\n"_qs + shifts
           + u"</当天班次数据>\r\n"_qs;
}

QString DayPath(int day)
{
    return u"kqtj/0603/0603"_qs + QString::number(day).rightJustified(2, u'0') + u".qex"_qs;
}

// Every field of every record of both items, read once.
qsizetype ReadEveryField(const QString &text)
{
    qsizetype chars = 0;
    for (const QString &itemName : {u"当天统计数据"_qs, u"当天班次数据"_qs}) {
        const QString item = TagValueOfAnyLength(text, itemName);
        for (qsizetype p = item.indexOf(u'<'); p >= 0;) {
            const qsizetype gt = item.indexOf(u'>', p);
            if (gt < 0)
                break;
            const QString close = u"</"_qs + item.mid(p + 1, gt - p - 1) + u'>';
            const qsizetype end = item.indexOf(close, gt);
            if (end < 0)
                break;
            const QString rec = item.mid(gt + 1, end - gt - 1);
            for (qsizetype q = rec.indexOf(u'<'); q >= 0;) {
                const qsizetype fgt = rec.indexOf(u'>', q);
                if (fgt < 0)
                    break;
                const QString tag = rec.mid(q + 1, fgt - q - 1);
                const qsizetype fend = rec.indexOf(u"</"_qs + tag + u'>', fgt);
                if (fend < 0)
                    break;
                chars += fend - fgt - 1;
                q = rec.indexOf(u'<', fend + tag.size() + 3);
            }
            p = item.indexOf(u'<', end + close.size());
        }
    }
    return chars;
}

Figures Run(int n)
{
    Figures f;
    QList<TestEmployee> staff;
    for (int i = 0; i < n; ++i)
        staff.append({QStringLiteral("部门%1").arg(i / kPerDepartment + 1), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                      QStringLiteral("员工%1").arg(i + 1), {}, u"职员"_qs, {}, {}});
    ServerFixture server;
    QList<QByteArray> files;
    for (int d = 1; d <= kDays; ++d) {
        const QString text = DayFile(staff, d);
        files.append(GbkCodec::encode(text));
        if (!server.writeText(DayPath(d), text)) {
            std::printf("  day file not written\n");
            f.sound = false;
            return f;
        }
    }
    if (!StartPunchServer(server, staff)) {
        std::printf("  server did not start\n");
        f.sound = false;
        return f;
    }
    ResetCommandCaches();
    Clock::setSource([] { return kNow; });
    ProcessingTestEnv env;
    {
        FrmTj w;
        w.show();
        w.Form_Load();
        QElapsedTimer t;
        t.start();
        w.ComBm()->setCurrentText(u"所有部门"_qs);
        w.ComBm_Click();
        f.load = Ms(t);
        // The sums are run three times on the same window (each run starts
        // from empty cells) and the median taken, as for the floor: on a
        // shared machine a single run's time says more about the neighbours
        // than about the window.
        QList<double> runs;
        for (int k = 0; k < 3; ++k) {
            t.restart();
            w.CmdTj_Click();
            runs.append(Ms(t));
        }
        std::sort(runs.begin(), runs.end());
        f.run = runs.at(1);
        // One row per employee and the totals row, each with a month of days.
        const int present = FindColumn(*w.KqtjQd(), u"出勤次数"_qs);
        if (w.KqtjQd()->Rows() != n + 2 || w.KqtjQd()->TextMatrix(1, present) != QString::number(kDays)) {
            std::printf("  !! the statistics show %d rows, the first with %s days\n", w.KqtjQd()->Rows(),
                        qPrintable(w.KqtjQd()->TextMatrix(1, present)));
            f.sound = false;
        }
        f.records = 2 * n * kDays;
    }
    Clock::setSource({});

    // The floor: the month's files decoded and every field of every record
    // read once.
    qsizetype chars = 0;
    f.floor = medianMicros(3, [&] {
                  for (const QByteArray &bytes : files)
                      chars += ReadEveryField(GbkCodec::decode(bytes));
              })
              / 1000.0;
    if (chars == 0)
        std::printf("  !! floor read nothing\n");
    Wck_comm::destroyInstance();
    server.stop();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    std::printf("range statistics over a month, all departments (goal: load and sums together at 1000 <= 2000 ms, "
                "at 5000 <= 8000 ms; twice the staff <= 2.2x the time)\n");
    // A size given on the command line runs alone (for profiling).
    QList<int> sizes = {500, 1000, 2500, 5000};
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        sizes = {QByteArray(argv[1]).toInt()};
    QHash<int, double> totals;
    for (const int n : sizes) {
        const Figures f = Run(n);
        const double total = f.load + f.run;
        totals.insert(n, total);
        const double goal = n == 1000 ? 2000 : n == 5000 ? 8000 : 0;
        const double half = totals.value(n / 2);
        std::printf("  %5d employees, %6d day records (floor %.1f ms):\n", n, f.records, f.floor);
        std::printf("    %-22s %9.1f ms\n", "department load", f.load);
        std::printf("    %-22s %9.1f ms\n", "month summed", f.run);
        std::printf("    %-22s %9.1f ms  ratio %7.1fx%s%s%s\n", "together", total, f.floor > 0 ? total / f.floor : 0.0,
                    goal > 0 ? (total <= goal ? "  goal met" : "  GOAL MISSED") : "",
                    half > 0 ? qPrintable(QStringLiteral("  (%1x the half%2)")
                                              .arg(total / half, 0, 'f', 2)
                                              .arg(total / half <= 2.2 ? QString() : u", NOT LINEAR"_qs))
                             : "",
                    f.sound ? "" : "  WRONG RESULT");
    }
    return 0;
}
