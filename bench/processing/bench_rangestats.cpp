// The range statistics window over a month of saved day statistics: loading
// every department's employees and summing the 31 days. The real window
// offscreen against the real server on loopback, against the floor of
// decoding the month's day files and reading every field of their records
// once in-process, in the same run; each size also at half to show
// linearity, the two sizes run in turn.
#include "PunchTestSupport.h"
#include "../../client/processing/tests/ProcessingTestEnv.h"
#include "../engine/BenchSupport.h"
#include "../FloorSupport.h"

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
#include <memory>
#include <vector>

namespace {

constexpr int kPerDepartment = 500;
constexpr int kDays = 31;
const QDateTime kNow(QDate(2006, 3, 31), QTime(18, 0, 0)); // the window sums 2006-03-01 .. 03-31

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

// One size's data, server and window, alive while its pair is measured.
struct Fixture
{
    int n = 0;
    QList<QByteArray> files;
    std::unique_ptr<ServerFixture> server = std::make_unique<ServerFixture>();
    std::unique_ptr<FrmTj> window;
    double load = 0;
};

// The case's server connected on the real clock (the login's times are the
// server's), the window's clock set back to the month summed.
bool Enter(const Fixture &f)
{
    ResetCommandCaches();
    Clock::setSource({});
    const bool in = ApiConnect(u"127.0.0.1"_qs, f.server->port()) == 0 && ApiLogin(u"ADMIN"_qs, u"pw"_qs) == kLoginAccepted;
    Clock::setSource([] { return kNow; });
    return in;
}

// The month's files written, the server started and every department loaded.
bool SetUp(Fixture &f)
{
    QList<TestEmployee> staff;
    for (int i = 0; i < f.n; ++i)
        staff.append({QStringLiteral("部门%1").arg(i / kPerDepartment + 1), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                      QStringLiteral("员工%1").arg(i + 1), {}, u"职员"_qs, {}, {}});
    for (int d = 1; d <= kDays; ++d) {
        const QString text = DayFile(staff, d);
        f.files.append(GbkCodec::encode(text));
        if (!f.server->writeText(DayPath(d), text)) {
            std::printf("  day file not written\n");
            return false;
        }
    }
    if (!StartPunchServer(*f.server, staff)) {
        std::printf("  server did not start\n");
        return false;
    }
    ResetCommandCaches();
    Clock::setSource([] { return kNow; });
    f.window = std::make_unique<FrmTj>();
    f.window->show();
    f.window->Form_Load();
    QElapsedTimer t;
    t.start();
    f.window->ComBm()->setCurrentText(u"所有部门"_qs);
    f.window->ComBm_Click();
    f.load = Ms(t);
    Clock::setSource({});
    return true;
}

// One row per employee and the totals row, each with a month of days.
bool Sound(const Fixture &f)
{
    const FlexGrid &g = *f.window->KqtjQd();
    const int present = FindColumn(g, u"出勤次数"_qs);
    if (g.Rows() != f.n + 2 || g.TextMatrix(1, present) != QString::number(kDays)) {
        std::printf("  !! the statistics show %d rows, the first with %s days\n", g.Rows(),
                    qPrintable(g.TextMatrix(1, present)));
        return false;
    }
    return true;
}

// The floor: the month's files decoded and every field of every record
// read once.
double Floor(const Fixture &f)
{
    qsizetype chars = 0;
    const double ms = medianMicros(3, [&] {
                          for (const QByteArray &bytes : f.files)
                              chars += ReadEveryField(GbkCodec::decode(bytes));
                      })
                      / 1000.0;
    if (chars == 0)
        std::printf("  !! floor read nothing\n");
    return ms;
}

// The half and the whole size: both set up, then their sums run turn about
// (each run starts from empty cells), the median of each taken.
void MeasurePair(int half, int whole, const QHash<int, double> &goals)
{
    ProcessingTestEnv env;
    std::vector<Fixture> pair(2);
    pair[0].n = half;
    pair[1].n = whole;
    std::vector<TurnAbout> cases;
    bool ready = true;
    for (Fixture &f : pair) {
        ready = ready && SetUp(f);
        cases.push_back({[&f] {
                             if (!Enter(f))
                                 std::printf("  !! not connected\n");
                         },
                         [&f] { f.window->CmdTj_Click(); }});
    }
    if (ready) {
        Clock::setSource([] { return kNow; });
        const std::vector<std::vector<double>> runs = TurnAboutRunsMs(cases);
        std::vector<std::vector<double>> totals(pair.size());
        for (size_t k = 0; k < pair.size(); ++k) {
            Fixture &f = pair[k];
            for (double run : runs[k])
                totals[k].push_back(f.load + run);
            const bool sound = Sound(f);
            const double floor = Floor(f);
            const double total = f.load + Median(runs[k]);
            const double goal = goals.value(f.n);
            std::printf("  %5d employees, %6d day records (floor %.1f ms):\n", f.n, 2 * f.n * kDays, floor);
            std::printf("    %-22s %9.1f ms\n", "department load", f.load);
            std::printf("    %-22s %9.1f ms\n", "month summed", Median(runs[k]));
            std::printf("    %-22s %9.1f ms  ratio %7.1fx%s%s%s\n", "together", total, floor > 0 ? total / floor : 0.0,
                        goal > 0 ? (total <= goal ? "  goal met" : "  GOAL MISSED") : "",
                        HalfNote(k > 0 ? MedianRatio(totals[k], totals[k - 1]) : 0).c_str(), sound ? "" : "  WRONG RESULT");
        }
    }
    for (Fixture &f : pair) {
        f.window.reset();
        f.server->stop();
    }
    Wck_comm::destroyInstance();
    Clock::setSource({});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    std::printf("range statistics over a month, all departments (goal: load and sums together at 1000 <= 2000 ms, "
                "at 5000 <= 8000 ms; twice the staff <= 2.2x the time; the sums are the median of five rounds, "
                "the half and the whole size in turn, and of the rounds' ratios)\n");
    const QHash<int, double> goals = {{1000, 2000}, {5000, 8000}};
    // A size given on the command line runs with its half (for profiling).
    if (argc > 1 && QByteArray(argv[1]).toInt() > 1) {
        const int n = QByteArray(argv[1]).toInt();
        MeasurePair(n / 2, n, goals);
        return 0;
    }
    MeasurePair(500, 1000, goals);
    MeasurePair(2500, 5000, goals);
    return 0;
}
