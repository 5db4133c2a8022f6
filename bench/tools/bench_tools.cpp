// Grid costs the windows meet: filling a big result grid, sorting it by a
// header click, and fitting columns (every cell measured in the grid's font)
// against a bare measure of every cell.
#include "CommonSub.h"
#include "FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>

#include <cstdio>

namespace {

void fill(FlexGrid &g, int rows, int cols)
{
    g.setCols(cols);
    g.setRows(rows);
    for (int c = 0; c < cols; ++c)
        g.setTextMatrix(0, c, QStringLiteral("字段%1").arg(c));
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1张%2").arg((r * 7919 + c) % 10007).arg(c));
}

// Every cell measured and nothing else: the floor of any fitting that never cuts a cell.
void fitMeasuringAll(FlexGrid &g)
{
    const QFontMetricsF fm(g.font());
    for (int c = 0; c < g.Cols(); ++c) {
        double widest = 0;
        for (int r = 0; r < g.Rows(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(g.TextMatrix(r, c)));
        g.setColWidth(c, int(widest * FlexGrid::kTwipsPerPixel) + kAutoFitMargin);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QElapsedTimer t;

    FlexGrid big;
    t.start();
    fill(big, 30001, 18);
    const qint64 fillMs = t.elapsed();

    big.setRow(1);
    big.setRowSel(big.Rows() - 1);
    big.setCol(3);
    t.restart();
    big.Sort(FlexSortMode::GenericAscending);
    const qint64 sortMs = t.elapsed();

    FlexGrid g;
    fill(g, 2000, 18);
    t.restart();
    for (int i = 0; i < 5; ++i)
        AutoFitColumns(g);
    const double fitMs = t.nsecsElapsed() / 5e6;
    t.restart();
    for (int i = 0; i < 5; ++i)
        fitMeasuringAll(g);
    const double allMs = t.nsecsElapsed() / 5e6;

    std::printf("fill 30000 x 18 cells: %lld ms; sort by one column: %lld ms (%.2f of the fill)\n",
                fillMs, sortMs, fillMs ? double(sortMs) / fillMs : 0.0);
    std::printf("fit 2000 x 18: AutoFitColumns %.1f ms a fit (refits reuse the widths measured), "
                "bare measure of every cell %.1f ms, ratio %.2f\n",
                fitMs, allMs, fitMs > 0 ? allMs / fitMs : 0.0);
    return 0;
}
