// The employee list window filling its grid: one department of 1,000 and
// all departments at 5,000, each also at half to show linearity. The real
// window shown offscreen against the real server on loopback, against the
// floor of decoding the detail file and reading the list's fields of every
// listed record once in-process, in the same run.
#include "../FloorSupport.h"
#include "StaffTestSupport.h"

#include <ClientTagText.h>
#include <FlexGrid.h>
#include <FrmYgxx.h>
#include <GbkCodec.h>
#include <TagText.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDepartments = 10;

// The fields a detailed record carries: those of the roster.
QStringList DetailFields()
{
    return RosterTitles().mid(1);
}

QString Department(int d)
{
    return QStringLiteral("部门%1").arg(d + 1, 2, 10, QLatin1Char('0'));
}

// A detailed record with every field filled as a real one would be; every
// fiftieth holds a part-time post in the first department.
QString DetailRecord(int i, const QString &department)
{
    const QString number = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
    QString r;
    static const QStringList fields = DetailFields();
    for (const QString &f : fields) {
        QString v;
        if (f == u"编号"_qs)
            v = number;
        else if (f == u"工号"_qs)
            v = u'G' + number;
        else if (f == u"姓名"_qs)
            v = QStringLiteral("员工%1").arg(i + 1);
        else if (f == u"所在部门"_qs)
            v = department;
        else if (f == u"职务"_qs)
            v = i % 7 == 0 ? u"经理"_qs : u"职员"_qs;
        else if (f == u"性别"_qs)
            v = i % 2 ? u"男"_qs : u"女"_qs;
        else if (f == u"联系电话"_qs)
            v = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        else if (f == u"识别卡号"_qs)
            v = QStringLiteral("9%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        else if (f == u"身份证号"_qs)
            v = QStringLiteral("44010619800101%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        else if (f == u"兼职部门1"_qs)
            v = i % 50 == 49 ? Department(0) : QString();
        else if (f == u"照片"_qs)
            v = QStringLiteral("员工%1%2.jpg").arg(i + 1).arg(number);
        else if (f == u"家庭住址"_qs || f == u"通讯地址"_qs || f == u"户口地址"_qs)
            v = QStringLiteral("广东省广州市天河区某某路%1号").arg(i % 300);
        else if (f == u"备注说明"_qs)
            v = i % 3 ? QString() : u"无"_qs;
        else
            v = f + QString::number(i % 13);
        if (!v.isEmpty())
            r += u'<' + f + u'>' + v + u"</"_qs + f + u">\r\n"_qs;
    }
    return r;
}

struct Files
{
    QString detail, brief;
    int listed = 0; // rows the list of the measured choice shows
};

// n employees over `departments` departments, newest first in each item as
// adding writes them.
Files MakeFiles(int n, int departments, bool oneDepartment)
{
    std::vector<QStringList> detailItems(static_cast<size_t>(departments)), briefItems(static_cast<size_t>(departments));
    Files files;
    // One department holds the n listed, the others a tenth of n each.
    const int total = oneDepartment ? n + n * (departments - 1) / 10 : n;
    for (int i = 0; i < total; ++i) {
        const int d = oneDepartment ? (i < n ? 0 : 1 + i % (departments - 1)) : i % departments;
        const QString number = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        const QString record = DetailRecord(i, Department(d));
        detailItems[size_t(d)].append(u"  <"_qs + number + u">\r\n"_qs + record + u"  </"_qs + number + u">\r\n"_qs);
        briefItems[size_t(d)].append(u"  <"_qs + number + u">\r\n"_qs + MakeEmployeeBrief(record) + u"  </"_qs + number
                                      + u">\r\n"_qs);
        if (!oneDepartment || d == 0 || i % 50 == 49)
            ++files.listed;
    }
    files.detail = files.brief = u"<库说明>\r\n</库说明>\r\n"_qs;
    for (int d = 0; d < departments; ++d) {
        std::reverse(detailItems[size_t(d)].begin(), detailItems[size_t(d)].end());
        std::reverse(briefItems[size_t(d)].begin(), briefItems[size_t(d)].end());
        files.detail += u'<' + Department(d) + u">\r\n"_qs + detailItems[size_t(d)].join(QString()) + u"</"_qs + Department(d) + u">\r\n"_qs;
        files.brief += u'<' + Department(d) + u">\r\n"_qs + briefItems[size_t(d)].join(QString()) + u"</"_qs + Department(d) + u">\r\n"_qs;
    }
    return files;
}

// The floor: the detail file decoded and the list's fields of every record
// of the listed departments read once.
double Floor(const QByteArray &bytes, const QStringList &departments, const QStringList &titles)
{
    qsizetype chars = 0;
    const double ms = MedianOfThreeMs([&] {
        const QString text = GbkCodec::decode(bytes);
        for (const QString &d : departments)
            ForEachRecordOf(TagValueOfAnyLength(text, d), [&](const QString &rec) {
                for (const QString &field : titles)
                    chars += TagValueOfAnyLength(rec, field).size();
            });
    });
    if (chars == 0)
        std::printf("  !! floor read nothing\n");
    return ms;
}

struct Figures
{
    double cold = 0, list = 0, names = 0, floor = 0;
    int rows = 0, expected = 0, requests = 0;
};

Figures Run(int n, bool oneDepartment)
{
    Figures f;
    const int departments = oneDepartment ? 5 : kDepartments;
    const Files files = MakeFiles(n, departments, oneDepartment);
    f.expected = files.listed;
    TestStaffEnv env;
    env.settings[u"EmplMax"_qs] = u"5000"_qs;
    ServerFixture server;
    if (!server.writeText(u"Ygxx/Ygxx.QEX"_qs, files.detail) || !server.writeText(u"Ygxx/YgJmxx.QEX"_qs, files.brief)
        || !StartStaffServer(server)) {
        std::printf("  server did not start\n");
        return f;
    }
    ResetCommandCaches();
    {
        FrmYgxx w;
        w.show();
        QApplication::processEvents();
        const QString choice = oneDepartment ? Department(0) : QString::fromUtf16(kAllDepartments);
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(choice));
        // The first load after the server started: its cache holds none of
        // the files yet.
        QElapsedTimer first;
        first.start();
        w.ComBm_Click();
        QApplication::processEvents();
        f.cold = first.nsecsElapsed() / 1e6;
        int requests = 0;
        SetCommandObserver([&requests](const QString &) { ++requests; });
        // The median of three loads, each without the reply cache, as the
        // floor takes its median: one load on a shared machine varies by more
        // than the linearity goal allows.
        int loads = 0;
        f.list = MedianOfThreeMs([&] {
            ResetCommandCaches();
            w.ComBm_Click();
            QApplication::processEvents();
            ++loads;
        });
        f.requests = requests / loads;
        SetCommandObserver({});
        QElapsedTimer t;
        f.rows = w.YgxxQd()->Rows() - 1;
        if (oneDepartment) {
            QListWidget names;
            t.restart();
            w.LoadYglstByBm(Department(0), w.ComBm(), &names);
            f.names = t.nsecsElapsed() / 1e6;
        }
        QStringList titles;
        for (int c = 1; c < w.YgxxQd()->Cols(); ++c)
            titles << w.YgxxQd()->TextMatrix(0, c);
        QStringList listed;
        for (int d = 0; d < departments; ++d)
            listed << Department(d);
        f.floor = Floor(GbkCodec::encode(files.detail), oneDepartment ? listed.mid(0, 1) : listed, titles);
    }
    server.stop();
    return f;
}

void Report(const char *what, const std::vector<int> &sizes, bool oneDepartment, int goalSize, double goalMs)
{
    std::printf("%s on %s (goal at %d: <= %.0f ms; twice the staff <= 2.2x the time; the median of five rounds "
                "(each of three loads, after the first load after the server started), the sizes in turn, and of "
                "the rounds' ratios)\n",
                what, qPrintable(QGuiApplication::platformName()), goalSize, goalMs);
    const auto runs = RunsInTurn(sizes, [oneDepartment](int n) { return Run(n, oneDepartment); }, kGoalRounds);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const int n = sizes[s];
        for (const Figures &f : runs[s])
            if (f.rows != f.expected)
                std::printf("  !! the list shows %d rows, %d expected\n", f.rows, f.expected);
        Figures f = runs[s].front();
        for (double Figures::*figure : {&Figures::cold, &Figures::list, &Figures::names, &Figures::floor})
            f.*figure = MedianOf(runs[s], figure);
        const double ratio = s > 0 ? MedianRatio(FigureOf(runs[s], &Figures::list), FigureOf(runs[s - 1], &Figures::list)) : 0;
        std::printf("  %5d listed: %9.1f ms  %5d requests  floor %6.1f ms  ratio %6.1fx%s%s\n", f.rows, f.list,
                    f.requests, f.floor, f.floor > 0 ? f.list / f.floor : 0.0,
                    n == goalSize ? (f.list <= goalMs ? "  goal met" : "  GOAL MISSED") : "", HalfNote(ratio).c_str());
        const double coldRatio =
            s > 0 ? MedianRatio(FigureOf(runs[s], &Figures::cold), FigureOf(runs[s - 1], &Figures::cold)) : 0;
        std::printf("         first after the server started: %9.1f ms%s%s\n", f.cold,
                    n == goalSize ? (f.cold <= goalMs ? "  goal met" : "  GOAL MISSED") : "",
                    HalfNote(coldRatio).c_str());
        if (oneDepartment)
            std::printf("         names of the department (LoadYglstByBm): %9.1f ms\n", f.names);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    // A size given on the command line runs alone (for profiling): n for one
    // department, -n for all departments.
    if (argc > 1 && QByteArray(argv[1]).toInt() != 0) {
        const int n = QByteArray(argv[1]).toInt();
        Report("employee list", {std::abs(n)}, n > 0, 0, 0);
        return 0;
    }
    Report("employee list, one department", {500, 1000}, true, 1000, 500);
    Report("employee list, all departments", {2500, 5000}, false, 5000, 2000);
    return 0;
}
