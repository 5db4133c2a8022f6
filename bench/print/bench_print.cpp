// A result-grid printout of 5,000 rows as the operator meets it: the pages
// recorded into the job file and the job replayed to a PDF file, against
// replaying the same job alone (what any job of that size costs). The goal
// is a ratio within 2 and a cost linear in the rows (the 2,500-row printout
// about half the 5,000-row one).
#include "FlexGrid.h"
#include "GridPrintout.h"
#include "PrintJob.h"
#include "PrintReplay.h"
#include "WorkFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void fill(FlexGrid &g, int rows)
{
    const QStringList header{QStringLiteral("记录名"), QStringLiteral("姓名"), QStringLiteral("日期"),
                             QStringLiteral("时间"),   QStringLiteral("金额"), QStringLiteral("备注")};
    g.setCols(int(header.size()));
    g.setRows(rows + 1);
    for (int c = 0; c < header.size(); ++c)
        g.setTextMatrix(0, c, header[c]);
    for (int r = 1; r <= rows; ++r) {
        g.setTextMatrix(r, 0, QStringLiteral("2612%1").arg(r, 10, 10, QChar(u'0')));
        g.setTextMatrix(r, 1, QStringLiteral("员工%1").arg(r % 997));
        g.setTextMatrix(r, 2, QStringLiteral("2026-12-%1").arg(r % 28 + 1, 2, 10, QChar(u'0')));
        g.setTextMatrix(r, 3,
                        QStringLiteral("%1:%2:00").arg(r % 24, 2, 10, QChar(u'0')).arg(r % 60, 2, 10, QChar(u'0')));
        g.setTextMatrix(r, 4, QStringLiteral("%1.50").arg(r * 37 % 10000));
        g.setTextMatrix(r, 5, r % 3 ? QString() : QStringLiteral("补卡"));
    }
}

struct Run
{
    double recordMs = 0, replayMs = 0;
    int pages = 0;
};

double replayToPdf(const QString &pdf, int pages)
{
    currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    currentPrinter().setOutputFileName(pdf);
    QElapsedTimer t;
    t.start();
    PrintAbort = false;
    PrintPages(1, pages);
    return t.nsecsElapsed() / 1e6;
}

Run printout(int rows, const QTemporaryDir &dir)
{
    FlexGrid g;
    fill(g, rows);
    GridPrintSettings s;
    s.title = QStringLiteral("考勤记录");
    s.pageHead = QStringLiteral("某某公司");
    Run run;
    QElapsedTimer t;
    t.start();
    run.pages = RecordGridPrintout(g, s);
    run.recordMs = t.nsecsElapsed() / 1e6;
    run.replayMs = replayToPdf(dir.filePath(QStringLiteral("printout.pdf")), run.pages);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    WorkFolder::setPath(dir.path());
    setPrinterAvailableCheck([] { return true; });

    printout(200, dir); // fonts and the PDF engine warmed up
    // The best of three runs each: the machine may be busy with other work.
    auto best = [&](int rows) {
        Run b = printout(rows, dir);
        for (int i = 0; i < 2; ++i) {
            const Run r = printout(rows, dir);
            if (r.recordMs + r.replayMs < b.recordMs + b.replayMs)
                b = r;
        }
        return b;
    };
    const Run half = best(2500);
    const Run full = best(5000);
    // The 5,000-row job once more, replayed alone: the cost of any job this size.
    double replayAlone = 0;
    for (int i = 0; i < 3; ++i) {
        const double ms = replayToPdf(dir.filePath(QStringLiteral("again.pdf")), full.pages);
        replayAlone = i == 0 ? ms : std::min(replayAlone, ms);
    }

    const double fullMs = full.recordMs + full.replayMs;
    const double halfMs = half.recordMs + half.replayMs;
    std::printf("printout of 5000 rows, %d pages: recorded %.0f ms, replayed to PDF %.0f ms\n", full.pages,
                full.recordMs, full.replayMs);
    std::printf("printout against replaying the same job alone (%.0f ms): ratio %.2f (goal 2 or less)\n",
                replayAlone, replayAlone > 0 ? fullMs / replayAlone : 0.0);
    std::printf("5000 rows against 2500 rows (%d pages, %.0f ms): ratio %.2f (linear: about 2)\n", half.pages,
                halfMs, halfMs > 0 ? fullMs / halfMs : 0.0);
    return 0;
}
