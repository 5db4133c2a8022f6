// The grid colouring, shown in a window, against the walk that moved the
// cursor onto every cell it tinted: the same tints, the same current cell and
// selection, and the grid scrolled to the same place, offscreen and on a
// desktop.
#include "DayGrids.h"

#include <DayCheckRules.h>
#include <FlexGrid.h>

#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

namespace {

// The colouring as it walked before: every tinted cell made the current
// cell and the selection first.
void WalkTint(FlexGrid &g, int r, int c, const QString &bgr)
{
    g.setCol(c);
    g.setRow(r);
    g.setColSel(c);
    g.setRowSel(r);
    g.setCellBackColor(r, c, FlexGrid::ColorFromBgrText(bgr));
}

void WalkColorKqQd(FlexGrid &g)
{
    const std::pair<int, QString> passes[] = {{PunchCol::Bj, "&H00DBD9DF"},
                                              {PunchCol::Zt, "&H00FCFCE2"},
                                              {PunchCol::Kqgn, "&H00cffcE2"},
                                              {PunchCol::Kqsm, "&H00D5E3E0"}};
    for (const auto &[col, color] : passes) {
        for (int i = 1; i <= g.Rows() - 1; ++i)
            if (col == PunchCol::Bj || g.TextMatrix(i, PunchCol::Zt) != "正常")
                WalkTint(g, i, col, color);
        QCoreApplication::processEvents();
    }
    g.setCol(1);
}

void WalkColorQqQd(FlexGrid &g)
{
    const std::pair<int, QString> passes[] = {
        {AbsenceCol::Qqlb, "&H00FCFCE2"}, {AbsenceCol::Qqzs, "&H00cffcE2"}, {AbsenceCol::Qqsm, "&H00D5E3E0"}};
    for (const auto &[col, color] : passes) {
        for (int i = 1; i <= g.Rows() - 1; ++i)
            WalkTint(g, i, col, color);
        QCoreApplication::processEvents();
    }
    g.setCol(1);
}

// What the operator sees of a grid and where its cursor stands.
QStringList Picture(const FlexGrid &g)
{
    QStringList out;
    out << QString("row %1 col %2 rowsel %3 colsel %4 top %5 left %6")
               .arg(g.Row())
               .arg(g.Col())
               .arg(g.RowSel())
               .arg(g.ColSel())
               .arg(g.TopRow())
               .arg(g.LeftCol());
    out << QString("scrolled %1,%2")
               .arg(g.table()->horizontalScrollBar()->value())
               .arg(g.table()->verticalScrollBar()->value());
    QStringList selected;
    for (const QModelIndex &i : g.table()->selectionModel()->selectedIndexes())
        selected << QString("%1,%2").arg(i.row()).arg(i.column());
    out << "selected " + selected.join(" ");
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList tints;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.CellBackColor(r, c) != g.CellBackColor(0, 0))
                tints << QString("%1=%2").arg(c).arg(g.CellBackColor(r, c).name());
        out << QString::number(r) + ": " + tints.join(" ");
    }
    return out;
}

// "n" rows, every `lateEvery`-th from `firstLate` to `lastLate` of a state
// other than 正常, the one at `emptyAt` with none.
std::unique_ptr<FlexGrid> Punches(int n, int lateEvery, int firstLate, int lastLate, int emptyAt)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i) {
        const bool late = lateEvery > 0 && i >= firstLate && i <= lastLate && (i - firstLate) % lateEvery == 0;
        rows << QString("%1|08:%2:00|早班|上班|%3").arg(i).arg(i % 60, 2, 10, QChar('0')).arg(late ? "迟到" : "正常");
    }
    auto g = PunchGrid(rows);
    if (emptyAt > 0)
        g->setTextMatrix(emptyAt, PunchCol::Zt, QString());
    return g;
}

struct Shown
{
    QWidget window;
    FlexGrid *grid = nullptr;
};

// The grid in a window of a given width, its cursor and scrolling where a
// load left them.
void Show(Shown &s, std::unique_ptr<FlexGrid> grid, int width, int row, int topRow)
{
    s.grid = grid.release();
    s.grid->setParent(&s.window);
    s.window.resize(width, 300);
    s.grid->setGeometry(0, 0, width, 300);
    s.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    s.grid->setRow(row);
    s.grid->setTopRow(topRow);
    QCoreApplication::processEvents();
}

} // namespace

class DayCheckColoursTest : public QObject
{
    Q_OBJECT
private slots:
    void punchGridAsTheWalk_data();
    void punchGridAsTheWalk();
    void absenceGridAsTheWalk_data();
    void absenceGridAsTheWalk();
};

void DayCheckColoursTest::punchGridAsTheWalk_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lateEvery");
    QTest::addColumn<int>("firstLate");
    QTest::addColumn<int>("lastLate");
    QTest::addColumn<int>("emptyAt");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("topRow");
    // A load leaves its cursor on row 1 and the grid scrolled to the end.
    QTest::newRow("every state 正常") << 3000 << 0 << 0 << 0 << 0 << 600 << 1 << 2999;
    QTest::newRow("every seventh late") << 3000 << 7 << 5 << 3000 << 0 << 600 << 1 << 2999;
    QTest::newRow("late rows close together at the top") << 3000 << 2 << 3 << 9 << 0 << 600 << 1 << 2999;
    QTest::newRow("late rows a screen apart") << 3000 << 1 << 40 << 75 << 0 << 600 << 1 << 2999;
    QTest::newRow("late rows in the middle") << 3000 << 17 << 1200 << 1900 << 0 << 600 << 1 << 2999;
    QTest::newRow("one late row") << 3000 << 1 << 1500 << 1500 << 0 << 600 << 1 << 2999;
    QTest::newRow("an empty state near the end") << 3000 << 0 << 0 << 0 << 2990 << 600 << 1 << 2999;
    QTest::newRow("late rows, cursor in the middle") << 3000 << 11 << 1 << 3000 << 0 << 600 << 1500 << 1400;
    QTest::newRow("late rows, a wide window") << 3000 << 13 << 2 << 3000 << 0 << 1200 << 1 << 1;
    QTest::newRow("a day in view") << 12 << 3 << 2 << 12 << 7 << 600 << 1 << 1;
    QTest::newRow("a day without punches") << 0 << 0 << 0 << 0 << 0 << 600 << 1 << 1;
}

void DayCheckColoursTest::punchGridAsTheWalk()
{
    QFETCH(int, rows);
    QFETCH(int, lateEvery);
    QFETCH(int, firstLate);
    QFETCH(int, lastLate);
    QFETCH(int, emptyAt);
    QFETCH(int, width);
    QFETCH(int, row);
    QFETCH(int, topRow);
    Shown walked, tinted;
    Show(walked, Punches(rows, lateEvery, firstLate, lastLate, emptyAt), width, row, topRow);
    Show(tinted, Punches(rows, lateEvery, firstLate, lastLate, emptyAt), width, row, topRow);
    QCOMPARE(Picture(*tinted.grid), Picture(*walked.grid));
    WalkColorKqQd(*walked.grid);
    ColorKqQd(*tinted.grid, [] { QCoreApplication::processEvents(); });
    QCoreApplication::processEvents();
    const QStringList want = Picture(*walked.grid), got = Picture(*tinted.grid);
    // Line by line, so a difference names the cursor or the row.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

void DayCheckColoursTest::absenceGridAsTheWalk_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("topRow");
    QTest::newRow("only the empty row") << 0 << 1 << 1;
    QTest::newRow("a long list scrolled to its end") << 800 << 1 << 799;
    QTest::newRow("a long list at its top") << 800 << 1 << 1;
}

void DayCheckColoursTest::absenceGridAsTheWalk()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, topRow);
    QStringList list;
    for (int i = 1; i <= rows; ++i)
        list << QString("%1|%2|员工%2|早班|事假|1.0|说明").arg(i).arg(i, 5, 10, QChar('0'));
    Shown walked, tinted;
    Show(walked, AbsenceGrid(list), 500, row, topRow);
    Show(tinted, AbsenceGrid(list), 500, row, topRow);
    WalkColorQqQd(*walked.grid);
    ColorQqQd(*tinted.grid, [] { QCoreApplication::processEvents(); });
    QCoreApplication::processEvents();
    QCOMPARE(Picture(*tinted.grid), Picture(*walked.grid));
}

QTEST_MAIN(DayCheckColoursTest)
#include "test_daycheck_colours.moc"
