#include "GridPrintout.h"

#include "FlexGrid.h"
#include "PrintGrid.h"
#include "PrintJob.h"
#include "Prompt.h"

int RecordGridPrintout(const FlexGrid &grid, const GridPrintSettings &s,
                       const std::function<void(int row, const QString &tip)> &progress)
{
    PrintInit(s.paperWidth, s.paperHeight);
    PrintMargin(s.leftMargin, s.rightMargin, s.topMargin, s.bottomMargin);
    const FlexGridPrintSource source(grid);
    const int rows = grid.Rows();
    // Every page has the same columns and rows: the grid is measured once.
    const PrintGridLayout layout =
        MeasurePrintGrid(s.fitCells, source, 0, s.headFont, s.headFontSize, s.cellFont, s.cellFontSize);
    const float tableX = 1;
    const float printable = printState().printableWidth();
    if (tableX + layout.width() > printable + 0.005f)
        Prompt::show(QStringLiteral("表格宽%1厘米，纸张的可打印宽度只有%2厘米，右边的列打印不全！"
                                    "请加大纸宽、减小边距或字号，或选择“自动调整单元字号”。")
                         .arg(double(tableX + layout.width()), 0, 'f', 1)
                         .arg(double(printable), 0, 'f', 1),
                     QStringLiteral("表格超出纸宽"), Prompt::Ok, Prompt::Warning);
    // An empty header field prints no header, not the one an earlier job
    // left behind: two blank texts clear it.
    const QString head = s.pageHead.isEmpty() ? QStringLiteral(" ") : s.pageHead;
    int row = 1;
    int pages = 0;
    for (int p = 1; p <= kMaxPrintoutPages; ++p) {
        PrintPageHead(head, head);
        PrintInLeft(1, 0.5f, s.title, s.titleFont, s.titleFontSize, s.titleBold ? 1 : 0);
        // The table call writes its defaults back; every page starts from
        // the settings again.
        int headRow = 0;
        float x = tableX, y = 1, gap = s.bottomGap;
        QString headFont = s.headFont, cellFont = s.cellFont;
        float headSize = s.headFontSize, cellSize = s.cellFontSize;
        int headLine = s.headLineWidth, cellLine = s.cellLineWidth;
        if (s.fitCells)
            PrintGridFit(source, headRow, row, x, y, gap, headFont, headSize, headLine, cellFont, cellSize,
                         cellLine, s.alignments, &layout);
        else
            PrintGrid(source, headRow, row, x, y, gap, headFont, headSize, headLine, cellFont, cellSize, cellLine,
                      s.alignments, &layout);
        const QString label = QStringLiteral("第%1页").arg(p);
        PrintPageTail(s.pageTail.isEmpty() ? label : s.pageTail, label);
        pages = p;
        if (row >= rows)
            break;
        if (progress)
            progress(row, QStringLiteral("%1/%2, 第%3页").arg(row).arg(rows).arg(p));
    }
    if (row < rows)
        Prompt::show(QStringLiteral("打印内容超过%1页，只记录了前%1页（到第%2行），后面的%3行没有打印！")
                         .arg(kMaxPrintoutPages)
                         .arg(row - 1)
                         .arg(rows - row),
                     QStringLiteral("打印页数太多"), Prompt::Ok, Prompt::Warning);
    return pages;
}
