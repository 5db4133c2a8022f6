#include "PrintGrid.h"

#include "FlexGrid.h"
#include "PrintFormat.h"
#include "PrintJob.h"

#include <QList>

int FlexGridPrintSource::rows() const
{
    return m_grid.Rows();
}

int FlexGridPrintSource::cols() const
{
    return m_grid.Cols();
}

QString FlexGridPrintSource::text(int row, int col) const
{
    return m_grid.TextMatrix(row, col);
}

namespace {

const QString kDefaultFont = QStringLiteral("宋体");

QString trimBlanks(const QString &s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

QString markerWord(const QString &marker)
{
    if (marker == u"->")
        return QStringLiteral("右对齐");
    if (marker == u"<-")
        return QStringLiteral("左对齐");
    if (marker == u"<>")
        return QStringLiteral("匀齐");
    if (marker == u" -")
        return QStringLiteral("居中");
    return QString();
}

// Numbers with a point line up on the right; everything else is centred.
QString defaultWord(const QString &text)
{
    if (!text.isEmpty() && text[0].unicode() <= u'9' && text.contains(u'.'))
        return QStringLiteral("右对齐");
    return QStringLiteral("居中");
}

void applyDefaults(QString &headFont, float &headFontSize, QString &cellFont, float &cellFontSize)
{
    if (headFont.isEmpty())
        headFont = kDefaultFont;
    if (cellFont.isEmpty())
        cellFont = kDefaultFont;
    if (headFontSize == 0)
        headFontSize = 10;
    if (cellFontSize == 0)
        cellFontSize = 8;
}

bool hasHeadRow(const PrintGridSource &grid, int headRow)
{
    return headRow >= 0 && headRow < grid.rows();
}

bool layTable(bool fit, const PrintGridSource &grid, int &headRow, int &startRow, float &X, float &Y,
              float &bottomGap, QString &headFont, float &headFontSize, int &headLineWidth, QString &cellFont,
              float &cellFontSize, int &cellLineWidth, const QStringList &alignList,
              const PrintGridLayout *given)
{
    applyDefaults(headFont, headFontSize, cellFont, cellFontSize);
    if (headLineWidth == 0)
        headLineWidth = 2;
    if (cellLineWidth == 0)
        cellLineWidth = 1;
    const bool hasHead = hasHeadRow(grid, headRow);
    if (fit && !hasHead)
        return false; // the fitted table reads its header texts unconditionally

    const int cols = grid.cols();
    QList<QString> words(cols);
    for (const QString &entry : alignList) {
        QString title = entry;
        QString word = markerWord(entry.right(2));
        if (!word.isEmpty() && entry.size() >= 2)
            title.chop(2);
        for (int c = 0; c < cols; ++c) {
            if (grid.rows() > 0 && grid.text(0, c) == title) {
                words[c] = word;
                break;
            }
        }
    }

    const PrintGridLayout measured = given && given->widths.size() == cols
        ? *given
        : MeasurePrintGrid(fit, grid, headRow, headFont, headFontSize, cellFont, cellFontSize);
    const QList<float> &widths = measured.widths;
    const float headH = measured.headHeight;
    const float rowH = measured.rowHeight;

    const PrintState &st = printState();
    float tableH = 0;
    const float available = st.paperHeight - st.topMargin - st.bottomMargin - Y - bottomGap;
    const float right = X + measured.width();

    if (hasHead) {
        float x = X;
        for (int c = 0; c < cols; ++c) {
            const QString word = words[c].isEmpty() ? QStringLiteral("居中") : words[c];
            PrintCell(word, x, Y, widths[c], headH, grid.text(headRow, c), headFont, headFontSize, -1, 0,
                      headLineWidth);
            x += widths[c];
        }
        tableH = headH;
    }

    int r = startRow;
    for (; r < grid.rows(); ++r) {
        float x = X;
        const float top = Y + tableH;
        for (int c = 0; c < cols; ++c) {
            QString t = grid.text(r, c);
            if (fit)
                t = trimBlanks(t);
            const QString word = words[c].isEmpty() ? defaultWord(t) : words[c];
            PrintCell(word, x, top, widths[c], rowH, t, cellFont, cellFontSize, 0, 0, cellLineWidth);
            x += widths[c];
        }
        tableH += rowH;
        if (tableH >= available)
            break;
    }
    // Past the last row this is the row count + 1 (or StartRow + 1): the
    // caller's test against the row count ends the printout either way.
    startRow = r + 1;
    PrintBox(X, Y, right, Y + tableH, headLineWidth);
    return true;
}

} // namespace

float PrintGridLayout::width() const
{
    float sum = 0;
    for (float w : widths)
        sum += w;
    return sum;
}

PrintGridLayout MeasurePrintGrid(bool fit, const PrintGridSource &grid, int headRow, QString headFont,
                                 float headFontSize, QString cellFont, float cellFontSize)
{
    applyDefaults(headFont, headFontSize, cellFont, cellFontSize);
    const bool hasHead = hasHeadRow(grid, headRow);
    const int cols = grid.cols();
    PrintGridLayout l;
    l.widths = QList<float>(cols, 0.0f);
    float rowH = 0;
    for (int c = 0; c < cols; ++c) {
        if (hasHead)
            l.widths[c] = float(PrintTextWidth(grid.text(headRow, c), headFont, headFontSize, 0) + 100);
        for (int r = 0; r < grid.rows(); ++r) {
            const QString t = grid.text(r, c);
            const float w = float(PrintTextWidth(t, cellFont, cellFontSize, 0) + 100);
            if (w > l.widths[c])
                l.widths[c] = fit ? (1.8f * l.widths[c] + 0.2f * w) / 2 : w;
            const float h = float(PrintTextHeight(t, cellFont, cellFontSize, 0) + 60);
            if (h > rowH)
                rowH = h;
        }
        l.widths[c] /= float(kTwipsPerCm);
    }
    l.headHeight = (hasHead ? rowH * 1.1f : rowH) / float(kTwipsPerCm);
    l.rowHeight = rowH / float(kTwipsPerCm);
    return l;
}

void PrintGrid(const PrintGridSource &Grid, int &HeadRow, int &StartRow, float &X, float &Y, float &BottomGap,
               QString &HeadFont, float &HeadFontSize, int &HeadLineWidth, QString &CellFont,
               float &CellFontSize, int &CellLineWidth, const QStringList &AlignList,
               const PrintGridLayout *layout)
{
    layTable(false, Grid, HeadRow, StartRow, X, Y, BottomGap, HeadFont, HeadFontSize, HeadLineWidth, CellFont,
             CellFontSize, CellLineWidth, AlignList, layout);
}

bool PrintGridFit(const PrintGridSource &Grid, int &HeadRow, int &StartRow, float &X, float &Y,
                  float &BottomGap, QString &HeadFont, float &HeadFontSize, int &HeadLineWidth,
                  QString &CellFont, float &CellFontSize, int &CellLineWidth, const QStringList &AlignList,
                  const PrintGridLayout *layout)
{
    return layTable(true, Grid, HeadRow, StartRow, X, Y, BottomGap, HeadFont, HeadFontSize, HeadLineWidth,
                    CellFont, CellFontSize, CellLineWidth, AlignList, layout);
}
