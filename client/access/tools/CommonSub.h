#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class FlexGrid;
class QComboBox;
class QListWidget;
class QWidget;

// Grid and text procedures that nearly every window of the client calls.

// Fits each column to its widest cell, measured in the grid's own font (the
// one it draws with), plus the room the grid's style keeps beside a cell's
// text plus a margin, so no cell is cut. A column whose width would change by
// kAutoFitTolerance twips or less is not touched, so a refill does not
// repaint for nothing; a column without any text goes to width 0. Grids of
// more than kAutoFitMaxRows rows are not refitted: their columns are only
// widened where a cell would not fit. The measuring window is no longer
// needed (its font is not the grid's) and is left as it is.
void AutoFitColumns(FlexGrid &grid, const QWidget *measure = nullptr);
// The same fitting, under the name some lists call it by.
void FitColumnsToCells(FlexGrid &grid, const QWidget *measure = nullptr);
// Fits every column to the cells it holds now, as AutoFitColumns does below
// its row limit, however many rows the grid has. For the end of a run that
// rewrote its cells while it refitted now and then: above the limit those
// refits only widen, so without this the widths would keep a text that is no
// longer there, and depend on when the refits happened to run.
void FitColumnsToTexts(FlexGrid &grid);
// Widens the columns whose cells in rows [first, end) would be cut. On a grid
// past kAutoFitMaxRows whose other rows and widths are as its last fit left
// them, this gives what AutoFitColumns gives, without reading every cell.
void WidenColumnsToRows(FlexGrid &grid, int first, int end);
// The fit after a correction of one row: what AutoFitColumns gives, reading
// only that row past kAutoFitMaxRows. There AutoFitColumns only widens, and
// the row's new texts are all it can widen to while the other rows fit as
// their last fit left them.
void FitColumnsToChangedRow(FlexGrid &grid, int row);
// AutoFitColumns again and again while a load appends rows: each fit()
// measures only the rows added since the last and gives what AutoFitColumns
// gives then, as long as the rows measured before keep their texts (appended
// rows, or rows only reordered).
class RunningColumnFit
{
public:
    explicit RunningColumnFit(FlexGrid &grid);
    void fit();

private:
    FlexGrid &m_grid;
    QString m_font;
    std::vector<double> m_widest;
    std::vector<bool> m_any;
    int m_measured = 0;
};
// The scrollable rows in view while the grid is shown, [first, end): what a
// progress paint of a long step shows.
std::pair<int, int> RowsInView(const FlexGrid &grid);
// Widens a grid's columns to texts written into them, without reading the
// rest of the grid: the progress of a run that rewrites cells all over a
// large grid. Columns are never narrowed; the run fits the whole grid when
// it ends.
class ColumnWidening
{
public:
    explicit ColumnWidening(FlexGrid &grid);
    void add(int col, const QString &text);
    // Widens the columns to the texts added since the last apply().
    void apply();

private:
    FlexGrid &m_grid;
    // The distinct texts added, by column.
    std::vector<QSet<QString>> m_texts;
};
// A refit as a long step's progress (after every day, every few rows): it
// runs at most every 0.2 s and takes no more than a tenth of the step's
// time, since each refit reads every cell of the grid and refits at a fixed
// pace made the step grow with the square of the rows. The step refits once
// more when it is done, so the widths end as they would have.
class PacedColumnFit
{
public:
    explicit PacedColumnFit(std::function<void()> fit);
    // Refits now when the pace allows it.
    void operator()();

private:
    std::function<void()> m_fit;
    QElapsedTimer m_since;
    qint64 m_lastCostMs = 0;
};
// What the fitting adds to a text's width in this grid: the style's padding
// and the margin, in twips.
int AutoFitRoom(const FlexGrid &grid);

constexpr int kAutoFitMaxRows = 2000;    // re-fitting bigger grids costs more than it shows
constexpr int kAutoFitMargin = 100;      // twips beside the text
constexpr int kAutoFitTolerance = 10;    // twips

// Sorts rows 1 to the last by the header column just clicked; clicking the
// same column number again (in any grid) steps through the six sort modes.
void SortByClickedHeader(FlexGrid &grid);
// The state the header clicks share: last sorted column and current mode.
int SortedColumn();
int SortMode();

// Scrolls so that the current row is in view, with one row above it.
void KeepRowVisible(FlexGrid &grid);

// The first column whose header (row 0) equals the text exactly; -1 if none.
int FindColumn(const FlexGrid &grid, const QString &header);

// Waits while the program's events run; ends early when the clock passes
// midnight, as a seconds-since-midnight clock would.
void DelayMs(int milliseconds);

// "yyMMddHHmmss" and the hundredths of the second: 14 characters, a record key.
QString NewStampId();

// The length of the text in GBK bytes.
int AnsiByteLen(const QString &text);
// The ASCII digits of the text, in order.
QString DigitsOnly(const QString &text);
// Without spaces at both ends.
QString TrimText(const QString &text);
// Without spaces, CR, LF, TAB and full-width spaces at both ends.
QString TrimBlank(const QString &text);

// Adds the trimmed text unless it is empty or an entry equals it exactly.
void AddUniqueItem(QComboBox *box, const QString &text);
void AddUniqueItem(QListWidget *box, const QString &text);
