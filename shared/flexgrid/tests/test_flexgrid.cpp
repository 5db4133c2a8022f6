#include "FlexGrid.h"
#include "FlexSort.h"
#include "GridGolden.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// A grid of `rows` rows (header included) whose column 0 holds the row number.
void fillNumbered(FlexGrid &g, int rows, int cols = 3)
{
    g.setCols(cols);
    g.setRows(rows);
    for (int c = 0; c < cols; ++c)
        g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, c == 0 ? QString::number(r) : QStringLiteral("r%1c%2").arg(r).arg(c));
}

QStringList column(const FlexGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

} // namespace

class TestFlexGrid : public QObject
{
    Q_OBJECT

private slots:
    void numberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("int") << "12" << true;
        QTest::newRow("signed point") << "-3.5" << true;
        QTest::newRow("lead point") << ".5" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("blanks around") << " 7 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters after") << "12a" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("bare exponent") << "1e" << false;
        QTest::newRow("full-width digits") << "１２" << false;
    }
    void numberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(FlexIsNumberText(text), number);
    }

    void sortOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        const QStringList mixed{"10", "b", "9", "A", "a", "-1"};
        QTest::newRow("1 generic up") << 1 << mixed << QStringList{"-1", "9", "10", "A", "a", "b"};
        QTest::newRow("2 generic down") << 2 << mixed << QStringList{"b", "a", "A", "10", "9", "-1"};
        // Texts without a number read as 0 and keep their order among the zeros.
        QTest::newRow("3 numeric up") << 3 << mixed << QStringList{"-1", "b", "A", "a", "9", "10"};
        QTest::newRow("4 numeric down") << 4 << mixed << QStringList{"10", "9", "b", "A", "a", "-1"};
        QTest::newRow("5 no case up") << 5 << mixed << QStringList{"-1", "10", "9", "A", "a", "b"};
        QTest::newRow("6 no case down") << 6 << mixed << QStringList{"b", "A", "a", "9", "10", "-1"};
        // GBK order puts the common characters in pinyin order.
        QTest::newRow("chinese by gbk") << 1 << QStringList{"张三", "李四", "王五", "阿七"}
                                        << QStringList{"阿七", "李四", "王五", "张三"};
    }
    void sortOrder()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, input);
        QFETCH(QStringList, sorted);
        QList<QStringList> keys;
        for (const QString &s : input)
            keys << QStringList{s};
        QStringList out;
        for (int i : FlexSortOrder(keys, FlexSortMode(mode)))
            out << input.at(i);
        QCOMPARE(out, sorted);
    }

    void defaultsAndHeaderRow()
    {
        FlexGrid g;
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.FixedCols(), 0);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.TopRow(), 1);
        QVERIFY(g.setTextMatrix(0, 1, "姓名"));
        QVERIFY(g.setTextMatrix(1, 1, "张三"));
        QCOMPARE(g.table()->horizontalHeaderItem(1)->text(), QString("姓名"));
        QCOMPARE(g.table()->rowCount(), 1);
        QCOMPARE(g.table()->item(0, 1)->text(), QString("张三"));
        // A header without text shows nothing, not a section number.
        QCOMPARE(g.table()->horizontalHeaderItem(0)->text(), QString());

        // Without fixed rows row 0 is an ordinary row, and back again.
        QVERIFY(g.setFixedRows(0));
        QCOMPARE(g.table()->rowCount(), 2);
        QVERIFY(g.table()->horizontalHeader()->isHidden());
        QCOMPARE(g.TextMatrix(0, 1), QString("姓名"));
        QCOMPARE(g.TextMatrix(1, 1), QString("张三"));
        QVERIFY(g.setFixedRows(1));
        QCOMPARE(g.table()->rowCount(), 1);
        QCOMPARE(g.TextMatrix(0, 1), QString("姓名"));
        QCOMPARE(g.TextMatrix(1, 1), QString("张三"));
    }

    void outsideTheGridIsRefused()
    {
        FlexGrid g;
        QCOMPARE(g.TextMatrix(2, 0), QString());
        QCOMPARE(g.TextMatrix(0, -1), QString());
        QVERIFY(!g.setTextMatrix(2, 0, "x"));
        QVERIFY(!g.setRow(2));
        QVERIFY(!g.setCol(-1));
        QVERIFY(!g.setTopRow(0)); // a fixed row cannot be the top row
        QVERIFY(!g.setColWidth(5, 100));
        QCOMPARE(g.ColWidth(5), -1);
        QVERIFY(!g.setRows(0)); // fewer rows than fixed rows
        QVERIFY(!g.RemoveItem(1)); // the only scrollable row stays
        QCOMPARE(g.Rows(), 2);
    }

    void widthsInTwips()
    {
        FlexGrid g;
        QCOMPARE(g.ColWidth(0), FlexGrid::kDefaultColWidth);
        QVERIFY(g.setColWidth(0, 1011));
        QCOMPARE(g.ColWidth(0), 1011); // kept exactly, not rounded to pixels
        QCOMPARE(g.table()->columnWidth(0), 67);
        QVERIFY(g.setColWidth(1, 0));
        QCOMPARE(g.table()->columnWidth(1), 0);
        // A width the user drags is read back in twips.
        g.table()->horizontalHeader()->resizeSection(0, 100);
        QCOMPARE(g.ColWidth(0), 1500);
        QVERIFY(g.setRowHeight(1, 450));
        QCOMPARE(g.RowHeight(1), 450);
        QVERIFY(g.setRowHeight(0, 300));
        QCOMPARE(g.RowHeight(0), 300);
    }

    void cursorAndSelection()
    {
        FlexGrid g;
        fillNumbered(g, 6, 4);
        g.setRow(2);
        g.setCol(1);
        g.setRowSel(4);
        g.setColSel(3);
        QCOMPARE(g.RowSel(), 4);
        QList<QTableWidgetSelectionRange> ranges = g.table()->selectedRanges();
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges.first().topRow(), 1); // table rows are one below the grid's
        QCOMPARE(ranges.first().bottomRow(), 3);
        QCOMPARE(ranges.first().leftColumn(), 1);
        QCOMPARE(ranges.first().rightColumn(), 3);
        QCOMPARE(g.Text(), QString("r2c1"));
        // Setting Row collapses RowSel, setting Col collapses ColSel.
        g.setRow(3);
        QCOMPARE(g.RowSel(), 3);
        QCOMPARE(g.ColSel(), 3);
        g.setCol(2);
        QCOMPARE(g.ColSel(), 2);
        // A selection made in the table comes back as Row..RowSel.
        g.table()->setCurrentCell(0, 0);
        g.table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 1), true);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.RowSel(), 3);
        QCOMPARE(g.ColSel(), 1);
        // Fewer rows pull the cursor back inside.
        g.setRow(5);
        g.setRows(3);
        QCOMPARE(g.Row(), 2);
    }

    void addRemoveClear()
    {
        FlexGrid g;
        g.setCols(3);
        QVERIFY(g.AddItem("a\tb\tc\td"));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(2, 2), QString("c"));
        QVERIFY(g.AddItem("x", 1));
        QCOMPARE(g.TextMatrix(1, 0), QString("x"));
        QCOMPARE(g.TextMatrix(3, 0), QString("a"));
        QVERIFY(!g.AddItem("header?", 0));
        QVERIFY(g.RemoveItem(1));
        QCOMPARE(g.TextMatrix(2, 1), QString("b"));
        g.setTextMatrix(0, 0, "H");
        g.setCellAlignment(2, 0, Qt::AlignCenter);
        g.Clear();
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.TextMatrix(0, 0), QString());
        QCOMPARE(g.TextMatrix(2, 1), QString());
    }

    void sortMovesWholeRows()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(1);
        g.AddItem("1\t王五\t30");
        g.AddItem("2\t张三\t5");
        g.AddItem("3\t李四\t100");
        g.setCellAlignment(3, 2, Qt::AlignCenter);
        g.setRow(1);
        g.setRowSel(g.Rows() - 1);
        g.setCol(2);
        g.Sort(FlexSortMode::GenericAscending);
        QCOMPARE(column(g, 0), (QStringList{"2", "1", "3"}));
        QCOMPARE(column(g, 1), (QStringList{"张三", "王五", "李四"}));
        QCOMPARE(Qt::Alignment(g.table()->item(2, 2)->textAlignment()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // Only Row..RowSel take part; the header never does.
        g.setRow(2);
        g.setRowSel(3);
        g.setCol(1);
        g.Sort(FlexSortMode::TextNoCaseAscending);
        QCOMPARE(column(g, 0), (QStringList{"2", "3", "1"}));
        QCOMPARE(g.TextMatrix(0, 0), QString());
    }

    void topRowScrollsTheView()
    {
        FlexGrid g;
        fillNumbered(g, 60);
        QVERIFY(g.setTopRow(20)); // hidden: remembered and applied when shown
        QCOMPARE(g.TopRow(), 20);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_COMPARE(g.table()->rowAt(0), 19);
        QVERIFY(g.setTopRow(5));
        QCOMPARE(g.table()->rowAt(0), 4);
        QCOMPARE(g.TopRow(), 5);
        // Past the last scroll position the view goes as far as it can.
        QVERIFY(g.setTopRow(59));
        QVERIFY(g.TopRow() < 59);
        QCOMPARE(g.TopRow(), g.table()->verticalScrollBar()->maximum() + 1);
        // The user's scrolling is what TopRow reports.
        g.table()->verticalScrollBar()->setValue(10);
        QCOMPARE(g.TopRow(), 11);
    }

    void clicksReportGridRows()
    {
        FlexGrid g;
        fillNumbered(g, 10);
        g.resize(300, 250);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicks(&g, &FlexGrid::clicked);
        QSignalSpy headers(&g, &FlexGrid::headerClicked);
        QHeaderView *h = g.table()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2));
        QCOMPARE(headers.count(), 1);
        QCOMPARE(headers.first().at(0).toInt(), 2);
        QCOMPARE(clicks.last().at(0).toInt(), 0);
        QCOMPARE(g.MouseRow(), 0);
        QCOMPARE(g.MouseCol(), 2);
        const QRect cell = g.table()->visualRect(g.table()->model()->index(2, 1));
        QTest::mouseClick(g.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(clicks.last().at(0).toInt(), 3);
        QCOMPARE(clicks.last().at(1).toInt(), 1);
        QCOMPARE(g.MouseRow(), 3);
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 1);
    }

    void cellEventsInOrder()
    {
        FlexGrid g;
        fillNumbered(g, 5, 3);
        QStringList seen;
        connect(&g, &FlexGrid::cellLeft, this, [&](int r, int c) {
            seen << QStringLiteral("leave %1,%2 text %3").arg(r).arg(c).arg(g.Text());
        });
        connect(&g, &FlexGrid::cellEntered, this, [&](int r, int c) {
            seen << QStringLiteral("enter %1,%2").arg(r).arg(c);
        });
        g.setRow(1);
        QVERIFY(seen.isEmpty()); // no move, no events
        g.setRow(3);
        g.setCol(2);
        QCOMPARE(seen, (QStringList{"leave 1,0 text 1", "enter 3,0", "leave 3,0 text 3", "enter 3,2"}));
        // A handler that moves the cursor on entering a cell, as the editing
        // windows keep it out of column 0.
        seen.clear();
        connect(&g, &FlexGrid::cellEntered, this, [&](int, int c) {
            if (c == 0)
                g.setCol(1);
        });
        g.table()->setCurrentCell(0, 0); // the user clicks row 1, column 0
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        QCOMPARE(seen.last(), QString("enter 1,1"));
    }

    void keysAsCharacterCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << int('a');
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << 13;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << 8;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 27;
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << 3;
        QTest::newRow("ctrl+v") << int(Qt::Key_V) << int(Qt::ControlModifier) << 22;
        QTest::newRow("arrow types nothing") << int(Qt::Key_Down) << 0 << 0;
    }
    void keysAsCharacterCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        FlexGrid g;
        fillNumbered(g, 5, 3);
        QSignalSpy keys(&g, &FlexGrid::keyPress);
        QTest::keyClick(g.table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (code == 0) {
            QCOMPARE(keys.count(), 0);
        } else {
            QCOMPARE(keys.count(), 1);
            QCOMPARE(keys.first().at(0).toInt(), code);
            QCOMPARE(g.Row(), 1); // typing never moves the cursor by itself
        }
    }

    void typedTextReachesTheHandler()
    {
        FlexGrid g;
        QSignalSpy keys(&g, &FlexGrid::keyPress);
        QTest::keyClicks(g.table(), "9600,n");
        QCOMPARE(keys.count(), 6);
        QCOMPARE(keys.at(4).at(0).toInt(), int(','));
        QTest::keyClick(g.table(), Qt::Key_Tab);
        QCOMPARE(keys.count(), 6); // TAB moves the focus on
        g.setTabBehavior(FlexGrid::TabBehavior::Cells);
        QTest::keyClick(g.table(), Qt::Key_Tab);
        QCOMPARE(keys.last().at(0).toInt(), 9);
    }

    void composedTextReachesTheHandler()
    {
        FlexGrid g;
        fillNumbered(g, 5, 3);
        g.setTextMatrix(1, 0, u"部"_qs);
        g.show();
        QSignalSpy keys(&g, &FlexGrid::keyPress);
        // The composition shows over the current cell and is not typed yet.
        QInputMethodEvent compose(u"menwei"_qs, {});
        QCoreApplication::sendEvent(g.table(), &compose);
        QCOMPARE(keys.count(), 0);
        QCOMPARE(g.preeditText(), u"menwei"_qs);
        auto *label = g.table()->viewport()->findChild<QLabel *>(u"preedit"_qs);
        QVERIFY(label && label->isVisible());
        QVERIFY(label->text().contains(u"menwei"_qs));
        // The commit is typed: one key press a character, as typed letters.
        QInputMethodEvent commit;
        commit.setCommitString(u"门卫"_qs);
        QCoreApplication::sendEvent(g.table(), &commit);
        QCOMPARE(keys.count(), 2);
        QCOMPARE(keys.at(0).at(0).toInt(), int(u'门'));
        QCOMPARE(keys.at(1).at(0).toInt(), int(u'卫'));
        QVERIFY(g.preeditText().isEmpty());
        QVERIFY(!label->isVisible());
        QCOMPARE(g.Row(), 1);
        QVERIFY(g.table()->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("blue green red") << "&H00B5C4FD" << QColor(0xFD, 0xC4, 0xB5);
        QTest::newRow("lower case") << "&H00cffcE2" << QColor(0xE2, 0xFC, 0xCF);
        QTest::newRow("no prefix") << "00B5C4FD" << QColor();
        QTest::newRow("not hex") << "&H00GGC4FD" << QColor();
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(FlexGrid::ColorFromBgrText(text), color);
        if (!color.isValid())
            return;
        FlexGrid g;
        QVERIFY(g.setCellBackColor(1, 1, color));
        QCOMPARE(g.CellBackColor(1, 1), color);
        QCOMPARE(g.TextMatrix(1, 1), QString()); // colouring adds no text
        QVERIFY(!g.setCellBackColor(2, 1, color));
    }

    void leftColumn()
    {
        FlexGrid g;
        fillNumbered(g, 5, 20);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.setLeftCol(5));
        QCOMPARE(g.table()->columnAt(0), 5);
        QCOMPARE(g.LeftCol(), 5);
        QVERIFY(!g.setLeftCol(20));
    }

    void textWidthInTwips()
    {
        FlexGrid g;
        const QFontMetricsF fm(g.font());
        QCOMPARE(g.TextWidth("abc"), fm.horizontalAdvance("abc") * 15);
        QCOMPARE(g.TextWidth("ab\r\nabcdef"), fm.horizontalAdvance("abcdef") * 15);
    }

    void paintHoldPaintsOnceOrAtItsInterval()
    {
        // The table's viewport counts the paints it gets.
        PaintCounter counter;
        FlexGrid g;
        fillNumbered(g, 3);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.table()->viewport()->installEventFilter(&counter);
        {
            GridPaintHold hold(g);
            GridPaintHold inner(g, 0);
            for (int r = 3; r < 60; ++r) {
                g.setRows(r + 1);
                g.setTextMatrix(r, 1, QString::number(r));
                inner.progress();
                QCoreApplication::processEvents();
            }
            QCOMPARE(counter.paints, 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 5000);
        QVERIFY(g.updatesEnabled());

        counter.paints = 0;
        {
            GridPaintHold hold(g, 0);
            g.setTextMatrix(1, 1, QStringLiteral("x"));
            QCoreApplication::processEvents();
            QCOMPARE(counter.paints, 0);
            hold.progress();
            QCOMPARE(counter.paints, 1);
            QVERIFY(!g.updatesEnabled());
        }
        QVERIFY(g.updatesEnabled());
    }

    // A held grid in its window, as the windows hold theirs: each paint the
    // hold gives is the only one, also when rows came in just before it and
    // no event ran since (the view's item layout still pending).
    void paintHoldShowsEachProgressInOnePaint()
    {
        PaintCounter counter;
        QWidget window;
        FlexGrid *g = new FlexGrid(&window);
        fillNumbered(*g, 3);
        window.resize(400, 300);
        g->resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        g->table()->viewport()->installEventFilter(&counter);
        const auto addRows = [g](int n) {
            for (int i = 0; i < n; ++i) {
                g->setRows(g->Rows() + 1);
                g->setTextMatrix(g->Rows() - 1, 1, QString::number(g->Rows()));
            }
        };
        {
            GridPaintHold hold(*g, 0);
            for (int step = 1; step <= 3; ++step) {
                addRows(20);
                hold.progress();
                QCOMPARE(counter.paints, step);
                QTest::qWait(100);
                QCOMPARE(counter.paints, step);
            }
            addRows(20);
        }
        QTRY_COMPARE_WITH_TIMEOUT(counter.paints, 4, 5000);
        QTest::qWait(100);
        QCOMPARE(counter.paints, 4);
        QVERIFY(g->updatesEnabled());
    }
};

QTEST_MAIN(TestFlexGrid)
#include "test_flexgrid.moc"
