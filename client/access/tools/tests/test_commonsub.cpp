#include "Clock.h"
#include "CommonSub.h"
#include "FlexGrid.h"
#include "Numbers.h"
#include "WindowEffects.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTableWidget>
#include <QStyle>
#include <QtTest>

#include <cmath>

namespace {

QStringList column(const FlexGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

int fitted(const FlexGrid &g, const QString &text)
{
    return int(std::ceil(g.TextWidth(text))) + AutoFitRoom(g);
}

void clickHeader(FlexGrid &g, int col)
{
    QHeaderView *h = g.table()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
}

} // namespace

class TestCommonSub : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::setSource({}); }

    void ansiByteLen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("two chinese three ascii") << "张三abc" << 7;
        QTest::newRow("full-width digit") << "１" << 2;
        QTest::newRow("full-width space") << QString::fromUtf16(u"\u3000") << 2;
        QTest::newRow("multiplication sign") << QString::fromUtf16(u"\u00D7") << 2;
        QTest::newRow("euro is one byte") << QString::fromUtf16(u"\u20AC") << 1;
        QTest::newRow("no gbk code counts as ?") << QString::fromUtf16(u"\u0E01") << 1;
        QTest::newRow("line break") << "a\r\nb" << 4;
    }
    void ansiByteLen()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(AnsiByteLen(text), bytes);
    }

    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("spaces");
        QTest::newRow("all blank kinds") << QString::fromUtf16(u"\u3000\t\r\n内 容\r\n \u3000")
                                         << "内 容" << QString::fromUtf16(u"\u3000\t\r\n内 容\r\n \u3000");
        QTest::newRow("spaces") << "  a b  " << "a b" << "a b";
        QTest::newRow("tab inside spaces") << " \ta " << "a" << "\ta";
        QTest::newRow("only blanks") << QString::fromUtf16(u" \t\u3000 ") << "" << QString::fromUtf16(u"\t\u3000");
        QTest::newRow("empty") << "" << "" << "";
    }
    void trimming()
    {
        QFETCH(QString, text);
        QTEST(TrimBlank(text), "blank");
        QTEST(TrimText(text), "spaces");
    }

    void digitsOnly()
    {
        QCOMPARE(DigitsOnly("a1 -2b３3"), QString("123"));
        QCOMPARE(DigitsOnly("无"), QString());
    }

    void findColumn()
    {
        FlexGrid g;
        g.setCols(4);
        const QStringList headers{"编号", "姓名", "编号", ""};
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(0, c, headers[c]);
        QCOMPARE(FindColumn(g, "编号"), 0);
        QCOMPARE(FindColumn(g, "姓名"), 1);
        QCOMPARE(FindColumn(g, "记录号"), -1);
        QCOMPARE(FindColumn(g, ""), 3);
    }

    void stampId_data()
    {
        QTest::addColumn<int>("msec");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("hundredths") << 123 << "25030405060712";
        QTest::newRow("round up") << 127 << "25030405060713";
        QTest::newRow("half to even") << 5 << "25030405060700";
        QTest::newRow("half to even up") << 15 << "25030405060702";
        QTest::newRow("last hundredth") << 996 << "25030405060700";
        QTest::newRow("zero") << 0 << "25030405060700";
    }
    void stampId()
    {
        QFETCH(int, msec);
        Clock::setSource([msec] { return QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, msec)); });
        const QString id = NewStampId();
        QCOMPARE(id.size(), 14);
        QTEST(id, "stamp");
    }

    // The wait is measured on the program clock; a clock that steps 50 ms at
    // each look shows how many looks the wait takes.
    void delayEndsAtMidnight_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("looks");
        QTest::newRow("noon") << QTime(12, 0) << 200 << 6;      // 0, 50, ..., 250 ms
        QTest::newRow("before midnight") << QTime(23, 59, 59, 900) << 5000 << 3; // .900 .950 0:00
        QTest::newRow("negative") << QTime(12, 0) << -1 << 2;
    }
    void delayEndsAtMidnight()
    {
        QFETCH(QTime, start);
        QFETCH(int, ms);
        int looks = 0;
        const QDateTime base(QDate(2025, 1, 1), start);
        Clock::setSource([&] { return base.addMSecs(50 * looks++); });
        DelayMs(ms);
        QTEST(looks, "looks");
    }

    void delayRunsEvents()
    {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        DelayMs(30);
        QVERIFY(ran);
    }

    void autoFit()
    {
        FlexGrid g;
        g.setCols(4);
        g.setRows(3);
        const QStringList header{"很长的列标题", "名", "X", ""};
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(0, c, header[c]);
        g.setTextMatrix(1, 0, "a");
        g.setTextMatrix(1, 1, "abcde");
        g.setTextMatrix(2, 1, "张三丰");
        g.setTextMatrix(1, 2, "ab");
        g.setTextMatrix(2, 2, "WW"); // as many bytes as "ab", and wider: the width goes by it
        g.setColWidth(2, fitted(g, "WW") - 8); // within the tolerance
        g.setColWidth(3, 11);
        QFont big = g.font();
        big.setPointSize(30);
        QWidget measure;
        measure.setFont(big);

        AutoFitColumns(g, &measure);
        QCOMPARE(g.ColWidth(0), fitted(g, "很长的列标题"));
        QCOMPARE(g.ColWidth(1), std::max(fitted(g, "张三丰"), fitted(g, "abcde")));
        QCOMPARE(g.ColWidth(2), fitted(g, "WW") - 8);
        QCOMPARE(g.ColWidth(3), 0); // nothing in it at all
        QCOMPARE(measure.font().pointSize(), 30);

        g.setColWidth(2, fitted(g, "WW") - 11);
        AutoFitColumns(g);
        QCOMPARE(g.ColWidth(2), fitted(g, "WW"));
        // The room beside the text is the margin on top of the style's padding.
        QVERIFY(AutoFitRoom(g) > kAutoFitMargin);
    }

    void autoFitRowLimit()
    {
        FlexGrid g;
        g.setRows(2001);
        g.setTextMatrix(1, 0, "a long text for the column");
        g.setTopRow(500);
        g.setColWidth(0, 30000);
        AutoFitColumns(g);
        QCOMPARE(g.ColWidth(0), 30000); // above the limit a wide column stays
        g.setColWidth(0, 15);
        AutoFitColumns(g);
        QCOMPARE(g.ColWidth(0), fitted(g, "a long text for the column")); // but is widened to show its text
        g.setRows(2000);
        g.setColWidth(0, 30000);
        AutoFitColumns(g);
        QCOMPARE(g.ColWidth(0), fitted(g, "a long text for the column"));
        QCOMPARE(g.TopRow(), 500);
    }

    // A load that refits as rows come in, across the refit limit, with a
    // width changed by hand and a sort in between: the running fit leaves
    // every column as a fit over every cell leaves its twin.
    void runningFitMatchesFullFit()
    {
        FlexGrid a, b;
        for (FlexGrid *g : {&a, &b}) {
            g->setCols(3);
            g->setRows(1);
            g->setTextMatrix(0, 0, "序号");
            g->setTextMatrix(0, 1, "名");
            g->setColWidth(2, 400);
        }
        RunningColumnFit running(a);
        for (int r = 1; r <= kAutoFitMaxRows + 300; ++r) {
            for (FlexGrid *g : {&a, &b}) {
                g->setRows(r + 1);
                g->setTextMatrix(r, 0, QString::number(r));
                // Texts that widen now and then, a column empty until late.
                g->setTextMatrix(r, 1, QString(r % 97 == 0 ? r / 97 + 1 : 1, u'宽'));
                if (r > kAutoFitMaxRows - 10)
                    g->setTextMatrix(r, 2, QString(r % 7 + 1, u'W'));
            }
            if (r == 1500)
                for (FlexGrid *g : {&a, &b})
                    g->setColWidth(1, 20);
            if (r == 1700)
                for (FlexGrid *g : {&a, &b}) {
                    g->setRow(1);
                    g->setRowSel(g->Rows() - 1);
                    g->setCol(1);
                    g->Sort(2);
                }
            if (r % 20 == 0 || r == kAutoFitMaxRows + 1) {
                running.fit();
                AutoFitColumns(b);
                for (int c = 0; c < 3; ++c)
                    QCOMPARE(a.ColWidth(c), b.ColWidth(c));
            }
        }
    }

    // A big grid whose cells were rewritten after a widening fit: the fit to
    // the texts gives the widths a fresh grid of the final cells gets, so
    // they do not depend on when the earlier fits ran.
    void fitToTextsForgetsOverwrittenTexts()
    {
        FlexGrid rewritten, fresh;
        for (FlexGrid *g : {&rewritten, &fresh}) {
            g->setCols(2);
            g->setRows(kAutoFitMaxRows + 50);
            g->setTextMatrix(0, 0, "编号");
            g->setTextMatrix(0, 1, "出勤天数");
            for (int r = 1; r < g->Rows(); ++r)
                g->setTextMatrix(r, 0, QString::number(r));
        }
        for (int r = 1; r < rewritten.Rows(); ++r)
            rewritten.setTextMatrix(r, 1, "31.0000000000");
        AutoFitColumns(rewritten); // widens to the running sums
        for (FlexGrid *g : {&rewritten, &fresh}) {
            for (int r = 1; r < g->Rows(); ++r)
                g->setTextMatrix(r, 1, "31");
            FitColumnsToTexts(*g);
        }
        for (int c = 0; c < 2; ++c)
            QCOMPARE(rewritten.ColWidth(c), fresh.ColWidth(c));
        QCOMPARE(rewritten.ColWidth(1), fitted(rewritten, "出勤天数"));
    }

    // The progress of a run widens a column to the texts written into it,
    // as a fit of those cells would, and never narrows one.
    void wideningToWrittenTexts()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(3);
        g.setTextMatrix(0, 0, "编号");
        g.setTextMatrix(0, 1, "在岗时间");
        g.setTextMatrix(0, 2, "名称1");
        AutoFitColumns(g);
        const int numberWidth = g.ColWidth(0), nameWidth = g.ColWidth(2);
        ColumnWidening widen(g);
        widen.add(1, "12345678.5");
        widen.add(1, "8.0");
        widen.add(2, "早");
        widen.add(5, "outside the grid");
        widen.apply();
        QCOMPARE(g.ColWidth(0), numberWidth);
        QCOMPARE(g.ColWidth(1), fitted(g, "12345678.5"));
        QCOMPARE(g.ColWidth(2), nameWidth);
        // What was added before the last apply() is forgotten.
        widen.add(1, "1.0");
        widen.apply();
        QCOMPARE(g.ColWidth(1), fitted(g, "12345678.5"));
    }

    // A column fitted while the grid was empty, then filled with more rows
    // than the refit limit, shows its texts.
    void bigGridColumnFittedWhenEmpty()
    {
        FlexGrid g;
        g.setCols(2);
        g.setRows(1);
        g.setTextMatrix(0, 1, "日期");
        AutoFitColumns(g);
        QCOMPARE(g.ColWidth(0), 0);
        g.setRows(2501);
        for (int r = 1; r < g.Rows(); ++r) {
            g.setTextMatrix(r, 0, QStringLiteral("26123121253600%1").arg(r % 100, 2, 10, QChar(u'0')));
            g.setTextMatrix(r, 1, "2026-12-31");
        }
        AutoFitColumns(g);
        QCOMPARE(g.ColWidth(0), fitted(g, "2612312125360099"));
        QVERIFY(g.ColWidth(1) >= fitted(g, "2026-12-31"));
    }

    // Typical cells of the lists: the fitted column shows the whole text, of
    // the header and of the cell, as the grid's style lays it out in the
    // grid's font, with the margin to spare.
    void fittedColumnShowsWholeText_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("date") << "日期" << QStringList{"2026-12-31", "2026-1-5"} << 9;
        QTest::newRow("time") << "时间" << QStringList{"21:25:36", "08:00:00"} << 9;
        QTest::newRow("amount") << "金额" << QStringList{"6000.00", "-35.50"} << 9;
        QTest::newRow("record name") << "记录名" << QStringList{"2612312125360012"} << 9;
        QTest::newRow("Chinese name") << "照片" << QStringList{"张三001.jpg", "欧阳明月"} << 9;
        QTest::newRow("header widest") << "事假天数合计" << QStringList{"3"} << 9;
        QTest::newRow("one row, big font") << "编号" << QStringList{"212"} << 16;
        QTest::newRow("one char") << "" << QStringList{"W"} << 9;
    }

    void fittedColumnShowsWholeText()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, cells);
        QFETCH(int, pointSize);
        FlexGrid g;
        QFont f(QStringLiteral("宋体"));
        f.setPointSize(pointSize);
        g.setFont(f);
        g.setCols(2);
        g.setRows(int(cells.size()) + 1);
        g.setTextMatrix(0, 0, header);
        g.setTextMatrix(0, 1, "x");
        for (int r = 0; r < cells.size(); ++r)
            g.setTextMatrix(r + 1, 0, cells[r]);
        g.resize(800, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        AutoFitColumns(g);
        QTableWidget *t = g.table();
        // What the style itself asks for the texts: the delegate's size of
        // every cell and the header section's size.
        const int cellHint = static_cast<QAbstractItemView *>(t)->sizeHintForColumn(0);
        const int headHint = header.isEmpty() ? 0 : t->horizontalHeader()->sectionSizeHint(0);
        const int shown = t->columnWidth(0);
        QVERIFY2(shown >= std::max(cellHint, headHint),
                 qPrintable(QStringLiteral("%1 px < %2/%3 px").arg(shown).arg(cellHint).arg(headHint)));
        QVERIFY(g.ColWidth(0) >= std::max(cellHint, headHint) * FlexGrid::kTwipsPerPixel + kAutoFitMargin
                                     - kAutoFitTolerance - FlexGrid::kTwipsPerPixel);
        // And what is painted is the text, not an elided one.
        const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        for (const QString &cell : cells) {
            const int room = shown - 1 - 2 * margin;
            QCOMPARE(QFontMetrics(t->font()).elidedText(cell, Qt::ElideRight, room), cell);
        }
    }

    void sortModesCycle()
    {
        FlexGrid g;
        FlexGrid other;
        for (FlexGrid *grid : {&g, &other}) {
            grid->setCols(3);
            grid->setRows(1);
            for (const char *v : {"10", "9", "b", "A"})
                grid->AddItem(QStringLiteral("x\t%1\ty").arg(v));
            grid->resize(300, 200);
            grid->show();
            QVERIFY(QTest::qWaitForWindowExposed(grid));
            connect(grid, &FlexGrid::clicked, grid, [grid] { SortByClickedHeader(*grid); });
        }
        const QList<QStringList> expected{
            {"9", "10", "A", "b"},  // 1 generic up
            {"b", "A", "10", "9"},  // 2 generic down
            {"b", "A", "9", "10"},  // 3 numeric up; the texts are 0 and keep their order
            {"10", "9", "b", "A"},  // 4 numeric down
            {"10", "9", "A", "b"},  // 5 text up, case ignored
            {"b", "A", "9", "10"},  // 6 text down
            {"9", "10", "A", "b"},  // 1 again
        };
        for (int i = 0; i < expected.size(); ++i) {
            clickHeader(g, 1);
            QCOMPARE(SortMode(), i % 6 + 1);
            QCOMPARE(SortedColumn(), 1);
            QCOMPARE(column(g, 1), expected[i]);
        }
        // A click in a data row changes nothing.
        const QRect cell = g.table()->visualRect(g.table()->model()->index(0, 1));
        QTest::mouseClick(g.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(SortMode(), 1);
        QCOMPARE(column(g, 1), expected[0]);
        // The same column number in another grid goes on with the cycle.
        clickHeader(other, 1);
        QCOMPARE(SortMode(), 2);
        QCOMPARE(column(other, 1), (QStringList{"b", "A", "10", "9"}));
        // Another column starts again at mode 1.
        clickHeader(g, 2);
        QCOMPARE(SortMode(), 1);
        QCOMPARE(SortedColumn(), 2);
    }

    void keepRowVisible_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("newTop");
        QTest::newRow("below the view") << 1 << 15 << 5;
        QTest::newRow("at the top") << 8 << 8 << 7;
        QTest::newRow("above the view") << 20 << 12 << 11;
        QTest::newRow("in view") << 5 << 12 << 5;
        QTest::newRow("last that fits") << 5 << 15 << 5;
        QTest::newRow("first row stays") << 1 << 1 << 1; // row 0 cannot be the top row
    }
    void keepRowVisible()
    {
        QFETCH(int, top);
        QFETCH(int, row);
        FlexGrid g;
        g.setRows(100);
        g.setRowHeight(0, 300);
        g.resize(300, 257); // 3855 twips: room for 10 rows of 300 + 50
        QVERIFY(g.setTopRow(top));
        QVERIFY(g.setRow(row));
        KeepRowVisible(g);
        QTEST(g.TopRow(), "newTop");
    }

    void addUniqueItem()
    {
        QComboBox combo;
        QListWidget list;
        for (const QString &t : {QString("  甲  "), QString("甲"), QString("   "), QString("乙"), QString("\t乙")}) {
            AddUniqueItem(&combo, t);
            AddUniqueItem(&list, t);
        }
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QString("甲"));
        QCOMPARE(combo.itemText(2), QString("\t乙")); // only spaces are trimmed
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1)->text(), QString("乙"));
    }

    void zoomOpen()
    {
        QWidget w;
        w.setGeometry(100, 100, 400, 300);
        // Nothing is drawn offscreen: the window is only shown, in its place.
        QCOMPARE(ZoomOpen(&w, 1000), nullptr);
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), QRect(100, 100, 400, 300));

        QPropertyAnimation *anim = ZoomOpenAnimation(&w, 1000);
        QVERIFY(anim);
        QCOMPARE(anim->startValue().toRect().center(), w.geometry().center());
        QSignalSpy done(anim, &QAbstractAnimation::finished);
        // Started again halfway, the window still ends at its own size.
        QTRY_VERIFY_WITH_TIMEOUT(w.width() > 1 && w.width() < 400, 3000);
        QPropertyAnimation *again = ZoomOpenAnimation(&w, 1000);
        QCOMPARE(done.count(), 1);
        QCOMPARE(again->endValue().toRect(), QRect(100, 100, 400, 300));
        QSignalSpy doneAgain(again, &QAbstractAnimation::finished);
        QVERIFY(doneAgain.wait(3000));
        QCOMPARE(w.geometry(), QRect(100, 100, 400, 300));
        QCOMPARE(ZoomOpenAnimation(&w, 0), nullptr);
    }

    void comboDropHeight()
    {
        QComboBox combo;
        for (int i = 0; i < 60; ++i)
            combo.addItem(QString::number(i));
        combo.resize(120, combo.sizeHint().height());
        const int before = combo.maxVisibleItems();
        SetComboDropHeight(&combo);
        QVERIFY(combo.maxVisibleItems() > before);
        const int row = combo.view()->sizeHintForRow(0);
        QVERIFY(combo.maxVisibleItems() * row <= (kComboDropFactor - 1) * combo.height());
    }
};

QTEST_MAIN(TestCommonSub)
#include "test_commonsub.moc"
