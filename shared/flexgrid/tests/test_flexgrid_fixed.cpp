// The fixed columns of a grid stay at its left edge while the other columns
// scroll sideways, as the operator sees it: the pixels of the left strip do
// not change, a click there is a click on the fixed cell, and the wheel over
// it scrolls the rows of both parts together.
#include <FlexGrid.h>

#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// A roster of 40 rows and 16 columns whose first column holds the names.
void Fill(FlexGrid &g, int fixedCols)
{
    g.setCols(16);
    g.setRows(41);
    g.setFixedRows(1);
    g.setFixedCols(fixedCols);
    for (int c = 0; c < 16; ++c) {
        g.setColWidth(c, 1200);
        g.setTextMatrix(0, c, c == 0 ? u"姓名"_qs : u"第%1列"_qs.arg(c));
    }
    for (int r = 1; r <= 40; ++r) {
        g.setTextMatrix(r, 0, u"员工%1"_qs.arg(r));
        for (int c = 1; c < 16; ++c)
            g.setTextMatrix(r, c, QString::number(r * 100 + c));
    }
}

QImage LeftStrip(FlexGrid &g, int width)
{
    // Down to the last row in view, above the scroll bar and the frame.
    return g.grab(QRect(0, 0, width, g.table()->viewport()->geometry().bottom())).toImage();
}

} // namespace

class TestFlexGridFixed : public QObject
{
    Q_OBJECT

private slots:
    void fixedColumnStaysInView_data()
    {
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("one fixed column") << 1;
        QTest::newRow("two fixed columns") << 2;
    }

    void fixedColumnStaysInView()
    {
        QFETCH(int, fixedCols);
        FlexGrid g;
        g.resize(400, 300);
        Fill(g, fixedCols);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTest::qWait(50);
        const int strip = fixedCols * 1200 / FlexGrid::kTwipsPerPixel - 2;
        const QImage before = LeftStrip(g, strip);
        // Sideways as far as it goes, then by the scroll bar half way.
        QVERIFY(g.setLeftCol(12));
        QTest::qWait(50);
        QVERIFY(g.table()->horizontalScrollBar()->value() > 0);
        QCOMPARE(LeftStrip(g, strip), before);
        g.table()->horizontalScrollBar()->setValue(g.table()->horizontalScrollBar()->maximum() / 2);
        QTest::qWait(50);
        QCOMPARE(LeftStrip(g, strip), before);

        // A click on a fixed cell is a click on that cell.
        int row = -1, col = -1;
        connect(&g, &FlexGrid::clicked, this, [&](int r, int c) {
            row = r;
            col = c;
        });
        auto *fixed = g.table()->findChild<QTableView *>(u"fixedColumns"_qs);
        QVERIFY(fixed && fixed->isVisible());
        const QRect cell = fixed->visualRect(fixed->model()->index(2, 0));
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(row, 3);
        QCOMPARE(col, 0);
        QCOMPARE(g.Row(), 3);

        // Rows scrolled down move both parts.
        QVERIFY(g.setTopRow(20));
        QTest::qWait(50);
        QCOMPARE(fixed->verticalScrollBar()->value(), g.table()->verticalScrollBar()->value());
        const QModelIndex top = fixed->indexAt(QPoint(5, 5));
        QCOMPARE(top.row() + 1, g.TopRow());
    }

    // A grid without fixed columns gets no second view.
    void noFixedColumnsNoOverlay()
    {
        FlexGrid g;
        Fill(g, 0);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(!g.table()->findChild<QTableView *>(u"fixedColumns"_qs));
    }
};

QTEST_MAIN(TestFlexGridFixed)
#include "test_flexgrid_fixed.moc"
