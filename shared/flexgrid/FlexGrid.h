#pragma once

#include "FlexSort.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class QInputMethodEvent;
class QTableView;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class FlexGridTable;

// A grid in the manner the windows of the client expect: every cell holds
// text and is addressed by (row, column) including the fixed rows and
// columns; row 0 of a record grid is its header of field tags. Sizes are in
// twips (kTwipsPerPixel to the pixel), the unit the windows compute their
// column widths in.
//
// Over QTableWidget: when the grid has fixed rows, its row 0 is the table's
// horizontal header (so it stays in view and its clicks are header clicks);
// further fixed rows and the fixed columns are ordinary cells drawn like the
// header. The table itself is reachable through table() for what this adapter
// does not offer, but its row numbers are then the table's, not the grid's.
//
// Indexes outside the grid never throw: a getter answers an empty text (or
// -1), a setter changes nothing and returns false, so the callers can skip a
// failing step and go on.
class FlexGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTwipsPerPixel = 15;
    // The width a column has until one is set (64 pixels).
    static constexpr int kDefaultColWidth = 960;

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return m_rows; }
    bool setRows(int rows);
    int Cols() const { return m_cols; }
    bool setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    bool setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    bool setFixedCols(int cols);

    bool isCell(int row, int col) const;
    QString TextMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString &text);
    // The text of the current cell (Row, Col).
    QString Text() const { return TextMatrix(m_row, m_col); }
    bool setText(const QString &text) { return setTextMatrix(m_row, m_col, text); }

    // The current cell; setting Row (Col) also collapses RowSel (ColSel) onto
    // it, so a block is selected by setting Row and Col first.
    int Row() const { return m_row; }
    bool setRow(int row);
    int Col() const { return m_col; }
    bool setCol(int col);
    int RowSel() const { return m_rowSel; }
    bool setRowSel(int row);
    int ColSel() const { return m_colSel; }
    bool setColSel(int col);

    // The first scrollable row in view. A row that cannot stand at the top
    // (a fixed row, one past the end) is refused; one beyond the last
    // scroll position scrolls as far as the grid goes.
    int TopRow() const { return m_topRow; }
    bool setTopRow(int row);
    // The row stands at least partly in view while the grid is shown (the
    // title row always does).
    bool RowIsVisible(int row) const;

    int ColWidth(int col) const;
    bool setColWidth(int col, int twips);
    int RowHeight(int row) const;
    bool setRowHeight(int row, int twips);
    // Zero alignment: texts that read as numbers to the right, others to the
    // left.
    Qt::Alignment ColAlignment(int col) const;
    bool setColAlignment(int col, Qt::Alignment alignment);
    bool setCellAlignment(int row, int col, Qt::Alignment alignment);
    // A cell's own colours; an invalid colour gives the cell back the grid's.
    QColor CellBackColor(int row, int col) const;
    bool setCellBackColor(int row, int col, const QColor &color);
    bool setCellForeColor(int row, int col, const QColor &color);
    // The colour of a value written as "&H00" and six hexadecimal digits in
    // the order blue, green, red (an invalid colour for any other text).
    static QColor ColorFromBgrText(const QString &text);

    // The first scrollable column in view.
    int LeftCol() const { return m_leftCol; }
    bool setLeftCol(int col);

    // What TAB does in the grid: move the focus on (the default), or reach
    // keyPress as character 9 like any other key.
    enum class TabBehavior { Controls, Cells };
    void setTabBehavior(TabBehavior behavior) { m_tabBehavior = behavior; }

    // The grid's own size in twips.
    int Height() const { return height() * kTwipsPerPixel; }
    int Width() const { return width() * kTwipsPerPixel; }

    // The cell under the mouse at its last move or click (row 0 = header).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // Empties every cell, header included; rows and columns stay.
    void Clear();
    // A new row whose cells are the TAB-separated parts of the text, at the
    // end or at the given row.
    bool AddItem(const QString &text, int index = -1);
    // Removes a scrollable row; the last one stays, as the windows expect.
    bool RemoveItem(int row);

    // Sorts the rows Row..RowSel by the columns Col..ColSel.
    void Sort(FlexSortMode mode);
    void Sort(int mode) { Sort(FlexSortMode(mode)); }

    // The width of a text in the grid's font, in twips; the widest line of a
    // text with line breaks.
    double TextWidth(const QString &text) const;
    static double TextWidthIn(const QFont &font, const QString &text);

    // A small text the windows leave on a grid ("Load", "已修改" ...).
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    QTableWidget *table() const;

    // The text an input method is composing for the current cell (shown over
    // the cell after its text until the commit); empty when none.
    QString preeditText() const { return m_preedit; }

signals:
    // A click anywhere in the grid, row 0 for the header.
    void clicked(int row, int col);
    void doubleClicked(int row, int col);
    void headerClicked(int col);
    // The current cell moves (by the user or by setRow/setCol): first
    // cellLeft with the old cell still current, then cellEntered and
    // rowColChanged with the new one.
    void cellLeft(int row, int col);
    void cellEntered(int row, int col);
    void rowColChanged();
    void selectionChanged();
    void gotFocus();
    // A typed character as its character code: Enter 13, Backspace 8, Esc 27,
    // Ctrl+letter 1..26 (Ctrl+C 3, Ctrl+V 22). The grid edits nothing itself;
    // arrow and page keys still move the current cell. Text an input method
    // composes arrives here too, one signal per character of the commit.
    void keyPress(int keyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class FlexGridDelegate;

    int headerRows() const { return m_fixedRows > 0 ? 1 : 0; }
    QTableWidgetItem *itemAt(int row, int col) const;
    QTableWidgetItem *ensureItem(int row, int col);
    void ensureHeaderItems();
    void applyColWidth(int col);
    void applyTopRow(bool readBack);
    void clampCursor();
    void syncSelection();
    void onCurrentCellChanged(int row, int col);
    void moveCursor(int row, int col);
    void applyLeftCol();
    void onSelectionChanged();
    void onScrolled(int value);
    void updateDefaultRowHeight();
    bool isFixedCell(int row, int col) const;
    void inputMethod(QInputMethodEvent *event);
    void showPreedit();
    void updateFrozen();

    FlexGridTable *m_table = nullptr;
    // The fixed columns drawn once more over the table's left edge, so they
    // stay in view while the other columns scroll sideways; made when a grid
    // first has fixed columns.
    QTableView *m_frozen = nullptr;
    int m_rows = 2;
    int m_cols = 2;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = 1;
    int m_col = 0;
    int m_rowSel = 1;
    int m_colSel = 0;
    int m_topRow = 1;
    int m_leftCol = 0;
    TabBehavior m_tabBehavior = TabBehavior::Controls;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    std::vector<int> m_colTwips;
    std::vector<Qt::Alignment> m_colAlign;
    int m_headerTwips = -1; // header height once set; -1 follows the style
    QString m_tag;
    QString m_preedit;
    QLabel *m_preeditLabel = nullptr;
    bool m_syncing = false;
    // A TopRow set while hidden waits for the first layout; the scrolling
    // that showing causes must not overwrite it.
    bool m_topRowPending = false;
};

// How often a held grid shows a load's progress at most.
constexpr int kGridProgressPaintMs = 200;

// Holds a grid's painting while a load fills it: repainting the growing grid
// inside every wait for the server cost a third of a long load. The rows
// appear in one paint when the hold ends, or, where the window shows the
// load's progress, at most every intervalMs as progress() is called.
class GridPaintHold
{
public:
    explicit GridPaintHold(FlexGrid &grid, int intervalMs = -1);
    ~GridPaintHold();
    GridPaintHold(const GridPaintHold &) = delete;
    GridPaintHold &operator=(const GridPaintHold &) = delete;
    // One paint now when the interval has passed since the last.
    void progress();
    // One paint now, whatever the interval (a step's first change that the
    // operator must see at once).
    void paintNow();

private:
    QWidget *m_grid;
    bool m_held = false;
    int m_intervalMs;
    qint64 m_lastPaintMs = 0;
};
