// A grid's cells look as the style draws them, pixel for pixel: the grid
// draws plain cells itself from texts laid out once, and a table of the same
// cells that the style paints is the reference. Left, right and centred
// cells, numbers, Chinese text, a selection, colours, empty cells, a text
// too wide for its cell, a tab and a line break.
#include <FlexGrid.h>
#include <FlexSort.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTest>

namespace {

void Fill(FlexGrid &g)
{
    g.setCols(6);
    g.setRows(9);
    g.setFixedRows(1);
    const QStringList headers = {u"序号"_qs, u"编号"_qs, u"姓名"_qs, u"实到时间"_qs, u"状态"_qs, u"照片"_qs};
    for (int c = 0; c < 6; ++c) {
        g.setTextMatrix(0, c, headers.at(c));
        g.setColWidth(c, c == 5 ? 900 : 1300);
    }
    g.setColAlignment(0, Qt::AlignCenter);
    g.setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    for (int r = 1; r < 9; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, u"%1"_qs.arg(r * 37, 5, 10, QLatin1Char('0')));
        g.setTextMatrix(r, 2, u"员工%1"_qs.arg(r));
        g.setTextMatrix(r, 3, u"08:0%1:15"_qs.arg(r));
        if (r % 3 != 0)
            g.setTextMatrix(r, 4, r % 2 ? u"正常"_qs : u"迟到"_qs);
        g.setTextMatrix(r, 5, u"260524080%1_照片很长的名字.JPG"_qs.arg(r));
    }
    g.setTextMatrix(7, 4, u"早\t退"_qs);
    g.setTextMatrix(8, 2, u"两行\n文字"_qs);
    g.setCellBackColor(2, 4, QColor(255, 255, 0));
    g.setCellForeColor(4, 2, QColor(200, 0, 0));
    g.table()->setRangeSelected(QTableWidgetSelectionRange(4, 1, 5, 3), true);
}

// The same cells in a plain table: each with the alignment the grid gives it.
void CopyInto(const FlexGrid &g, QTableWidget &t)
{
    const QTableWidget &s = *g.table();
    t.setFont(s.font());
    t.setColumnCount(s.columnCount());
    t.setRowCount(s.rowCount());
    t.setWordWrap(s.wordWrap());
    t.setShowGrid(s.showGrid());
    t.verticalHeader()->setVisible(s.verticalHeader()->isVisible());
    t.horizontalHeader()->setMinimumSectionSize(0);
    t.verticalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < s.columnCount(); ++c) {
        t.setHorizontalHeaderItem(c, s.horizontalHeaderItem(c)->clone());
        t.setColumnWidth(c, s.columnWidth(c));
    }
    for (int r = 0; r < s.rowCount(); ++r) {
        t.setRowHeight(r, s.rowHeight(r));
        for (int c = 0; c < s.columnCount(); ++c) {
            auto *item = s.item(r, c) ? s.item(r, c)->clone() : new QTableWidgetItem;
            const QString text = item->text();
            Qt::Alignment align = g.ColAlignment(c);
            if (align == Qt::Alignment())
                align = FlexIsNumberText(text) ? Qt::AlignRight : Qt::AlignLeft;
            if (!(align & Qt::AlignVertical_Mask))
                align |= Qt::AlignVCenter;
            item->setTextAlignment(align);
            t.setItem(r, c, item);
        }
    }
    for (const QTableWidgetSelectionRange &range : s.selectedRanges())
        t.setRangeSelected(range, true);
    t.setCurrentCell(-1, -1);
}

} // namespace

class TestFlexGridPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A window that has the focus draws its selection as one that has
        // not: which of the two windows is active must not matter.
        QPalette p = QApplication::palette();
        for (const auto role : {QPalette::Highlight, QPalette::HighlightedText, QPalette::Text})
            p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
        QApplication::setPalette(p);
    }

    void cellsLookAsTheStyleDrawsThem()
    {
        FlexGrid g;
        g.resize(560, 260);
        Fill(g);
        g.table()->setCurrentCell(-1, -1);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTableWidget reference;
        CopyInto(g, reference);
        reference.resize(g.table()->size());
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        QCOMPARE(reference.viewport()->size(), g.table()->viewport()->size());
        const QImage drawn = g.table()->viewport()->grab().toImage();
        const QImage styled = reference.viewport()->grab().toImage();
        QCOMPARE(drawn.size(), styled.size());
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differ += drawn.pixel(x, y) != styled.pixel(x, y);
        QCOMPARE(differ, 0);
        // The cells are painted at all: the yellow cell is there.
        const QRect yellow = g.table()->visualItemRect(g.table()->item(1, 4));
        QCOMPARE(QColor(drawn.pixel(yellow.left() + 2, yellow.center().y())), QColor(255, 255, 0));
    }
};

QTEST_MAIN(TestFlexGridPaint)
#include "test_flexgrid_paint.moc"
