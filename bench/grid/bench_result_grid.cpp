// The result window filled by a field query: 5,000 rows found among 100,000
// records, and half of both to show linearity. The real window shown
// offscreen against the real server on loopback, from the search's start to
// the view the operator reads, against the floor of decoding the file and
// reading the fields of every hit once in-process, in the same run; the two
// sizes run in turn.
#include "../FloorSupport.h"

#include "ResultGridSupport.h"

#include <ClientLogin.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FlexGrid.h>
#include <GbkCodec.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ServerFixture.h>
#include <TagText.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");
const QString kItem = QStringLiteral("操作记录信息");
const QStringList kHeader = {u"记录名"_qs, u"操作员"_qs, u"日期"_qs, u"时间"_qs, u"操作内容"_qs, u"备注"_qs};
// Every twentieth record is the operator's.
constexpr int kEvery = 20;
const QString kQuery = QStringLiteral(
    "<记录查询条件><00>\r\n <关系>并且</关系>\r\n <对象>操作员</对象>\r\n <条件>等于</条件>\r\n <目标>张三</目标>\r\n"
    "</00>\r\n</记录查询条件>\r\n");

// A log file as the client writes it: one record per operation.
QString LogFile(int n)
{
    QString text = u"<库说明>\r\n</库说明>\r\n<"_qs + kItem + u">\r\n"_qs;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        const QString op = i % kEvery == 0 ? u"张三"_qs : QStringLiteral("操作员%1").arg(i % 17);
        const QString time = QStringLiteral("%1:%2:%3").arg(8 + i / 3600 % 10, 2, 10, QLatin1Char('0'))
                                 .arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        text += u"  <"_qs + name + u">\r\n<操作员>"_qs + op + u"</操作员>\r\n<日期>2006-03-01</日期>\r\n<时间>"_qs + time
                + u"</时间>\r\n<操作内容>修改员工信息</操作内容>\r\n<备注>员工部门:部门"_qs + QString::number(i % 10)
                + u",编号:"_qs + QString::number(i) + u"</备注>\r\n  </"_qs + name + u">\r\n"_qs;
    }
    return text + u"</"_qs + kItem + u">\r\n"_qs;
}

double Floor(const QByteArray &bytes)
{
    qsizetype chars = 0;
    const double ms = MedianOfThreeMs([&] {
        const QString text = GbkCodec::decode(bytes);
        ForEachRecordOf(TagValueOfAnyLength(text, kItem), [&](const QString &rec) {
            if (TagValueOfAnyLength(rec, u"操作员"_qs) == u"张三"_qs)
                for (const QString &field : kHeader)
                    chars += TagValueOfAnyLength(rec, field).size();
        });
    });
    if (chars == 0)
        std::printf("  !! floor read nothing\n");
    return ms;
}

struct Figures
{
    double search = 0, view = 0, floor = 0;
    int rows = 0, viewRows = 0, requests = 0;
};

Figures Run(int n)
{
    Figures f;
    const QString file = LogFile(n);
    ServerFixture server;
    if (!server.writeText(u"USER.QEX"_qs, kOperators) || !server.writeText(u"log/day.qex"_qs, file) || !server.start()) {
        std::printf("  server did not start\n");
        return f;
    }
    SetResponseTimeoutMs(10000);
    if (ApiConnect(u"127.0.0.1"_qs, server.port()) != 0 || ApiLogin(u"ADMIN"_qs, u"pw"_qs) != kLoginAccepted) {
        std::printf("  no login\n");
        return f;
    }
    ResetCommandCaches();
    CmnGrd &g = CmnGrd::instance();
    g.setWindowTitle(u"系统操作记录查询"_qs);
    QElapsedTimer t;
    t.start();
    int requests = 0;
    SetCommandObserver([&requests](const QString &) { ++requests; });
    FlexGrid *grd = &OpenResultGridFor(kHeader);
    qint16 stopped = 0;
    CmnQuery::instance().CmnSearch(u"log\\day.qex"_qs, kItem, kQuery, 0, stopped);
    f.search = t.nsecsElapsed() / 1e6;
    f.requests = requests;
    SetCommandObserver({});
    f.rows = grd->Rows() - 1;
    g.modalDisplay().setDriver([&](QWidget &) {
        QTRY_VERIFY_WITH_TIMEOUT(g.timerTag().isEmpty() && g.GrdView()->isVisible(), 60000);
        f.view = t.nsecsElapsed() / 1e6;
        f.viewRows = g.GrdView()->Rows() - 1;
    });
    ShowSearchResult(stopped);
    g.modalDisplay().setDriver({});
    g.Unload();
    f.floor = Floor(GbkCodec::encode(file));
    server.stop();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    std::vector<int> sizes = {50000, 100000};
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        sizes = {QByteArray(argv[1]).toInt()};
    std::printf("result window, field query, one hit in %d records (goal at 100000: <= 2000 ms; twice the records "
                "<= 2.2x the time; the median of five rounds, the sizes in turn, and of the rounds' ratios)\n",
                kEvery);
    const auto runs = RunsInTurn(sizes, Run);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const int n = sizes[s];
        for (const Figures &f : runs[s])
            if (f.rows != n / kEvery || f.viewRows != f.rows)
                std::printf("  !! %d rows found, %d in the view, %d expected\n", f.rows, f.viewRows, n / kEvery);
        Figures f = runs[s].front();
        for (double Figures::*figure : {&Figures::search, &Figures::view, &Figures::floor})
            f.*figure = MedianOf(runs[s], figure);
        const double ratio = s > 0 ? MedianRatio(FigureOf(runs[s], &Figures::view), FigureOf(runs[s - 1], &Figures::view)) : 0;
        std::printf("  %6d records, %4d rows: search %8.1f ms (%d requests), shown %8.1f ms  floor %6.1f ms  ratio "
                    "%6.1fx%s%s\n",
                    n, f.rows, f.search, f.requests, f.view, f.floor, f.floor > 0 ? f.view / f.floor : 0.0,
                    n == 100000 ? (f.view <= 2000 ? "  goal met" : "  GOAL MISSED") : "", HalfNote(ratio).c_str());
    }
    return 0;
}
