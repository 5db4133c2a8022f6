#include "GridPrintout.h"

#include "FlexGrid.h"
#include "PrintGrid.h"
#include "PrintJob.h"

int RecordGridPrintout(const FlexGrid &grid, const GridPrintSettings &s,
                       const std::function<void(int row, const QString &tip)> &progress)
{
    PrintInit(s.paperWidth, s.paperHeight);
    PrintMargin(s.leftMargin, s.rightMargin, s.topMargin, s.bottomMargin);
    const FlexGridPrintSource source(grid);
    const int rows = grid.Rows();
    int row = 1;
    int pages = 0;
    for (int p = 1; p <= kMaxPrintoutPages; ++p) {
        PrintPageHead(s.pageHead, s.pageHead);
        PrintInLeft(1, 0.5f, s.title, s.titleFont, s.titleFontSize, s.titleBold ? 1 : 0);
        // The table call writes its defaults back; every page starts from
        // the settings again.
        int headRow = 0;
        float x = 1, y = 1, gap = s.bottomGap;
        QString headFont = s.headFont, cellFont = s.cellFont;
        float headSize = s.headFontSize, cellSize = s.cellFontSize;
        int headLine = s.headLineWidth, cellLine = s.cellLineWidth;
        if (s.fitCells)
            PrintGridFit(source, headRow, row, x, y, gap, headFont, headSize, headLine, cellFont, cellSize,
                         cellLine, s.alignments);
        else
            PrintGrid(source, headRow, row, x, y, gap, headFont, headSize, headLine, cellFont, cellSize, cellLine,
                      s.alignments);
        const QString label = QStringLiteral("第%1页").arg(p);
        PrintPageTail(s.pageTail.isEmpty() ? label : s.pageTail, label);
        pages = p;
        if (row >= rows)
            break;
        if (progress)
            progress(row, QStringLiteral("%1/%2, 第%3页").arg(row).arg(rows).arg(p));
    }
    return pages;
}
