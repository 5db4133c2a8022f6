#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FlexGrid;

// What the table printing reads of a grid.
class PrintGridSource
{
public:
    virtual ~PrintGridSource() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual QString text(int row, int col) const = 0;
};

class FlexGridPrintSource : public PrintGridSource
{
public:
    explicit FlexGridPrintSource(const FlexGrid &grid) : m_grid(grid) {}
    int rows() const override;
    int cols() const override;
    QString text(int row, int col) const override;

private:
    const FlexGrid &m_grid;
};

// What the table printing measures of a grid: column widths and row heights
// in cm. A grid's measure depends on the grid and the fonts only, so a
// printout measures once and hands the result to every page.
struct PrintGridLayout
{
    QList<float> widths;
    float rowHeight = 0;
    float headHeight = 0;
    float width() const;
};

// The measure of PrintGrid (fit false) or PrintGridFit (fit true) with these
// fonts; empty names and sizes of 0 take the table's defaults.
PrintGridLayout MeasurePrintGrid(bool fit, const PrintGridSource &grid, int headRow, QString headFont,
                                 float headFontSize, QString cellFont, float cellFontSize);

// Records one page of a grid as a table: the header row, the data rows from
// StartRow on while they fit, and a frame. StartRow comes back as the row the
// next page starts with; the caller stops once it is no longer below the row
// count. Defaults are written back into the arguments. Without `layout` the
// grid is measured on every call.
void PrintGrid(const PrintGridSource &Grid, int &HeadRow, int &StartRow, float &X, float &Y, float &BottomGap,
               QString &HeadFont, float &HeadFontSize, int &HeadLineWidth, QString &CellFont,
               float &CellFontSize, int &CellLineWidth, const QStringList &AlignList,
               const PrintGridLayout *layout = nullptr);

// The same, with narrower columns: long texts widen a column only a tenth of
// their excess and are shrunk or spread to fit, and data texts are trimmed.
// Needs a header row: false (nothing advanced) without one.
bool PrintGridFit(const PrintGridSource &Grid, int &HeadRow, int &StartRow, float &X, float &Y,
                  float &BottomGap, QString &HeadFont, float &HeadFontSize, int &HeadLineWidth,
                  QString &CellFont, float &CellFontSize, int &CellLineWidth, const QStringList &AlignList,
                  const PrintGridLayout *layout = nullptr);
