#include "CmnGrd.h"
#include "GridFixture.h"
#include "Prompt.h"
#include "WaitFrm.h"

#include <GbkCodec.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QStringList chooserTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QList<bool> chooserTicks(const QListWidget *list)
{
    QList<bool> out;
    for (int i = 0; i < list->count(); ++i)
        out << (list->item(i)->checkState() == Qt::Checked);
    return out;
}

const QList<QStringList> kStaff = {
    {u"编号"_qs, u"姓名"_qs, u"部门"_qs, u"备注"_qs, u"金额"_qs},
    {u"003"_qs, u"张三"_qs, u"车间"_qs, QString(), u"12.5"_qs},
    {u"001"_qs, u"李四"_qs, u"仓库"_qs, QString(), u"3"_qs},
    {u"002"_qs, u"王五"_qs, u"财务部"_qs, QString(), u"7"_qs},
};

// The data grid filled and handed over as a caller does after a search.
void handOver(const QList<QStringList> &rows)
{
    CmnGrd &w = CmnGrd::instance();
    FillGrid(*w.Grd(), rows);
    w.setTimerTag(u"Check"_qs);
    w.Timer1_Timer();
}

QPoint chooserPoint(QListWidget *list, int row)
{
    return list->visualItemRect(list->item(row)).center() + QPoint(20, 0);
}

void dragChooserEntry(QListWidget *list, int from, int to)
{
    QWidget *vp = list->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, chooserPoint(list, from));
    QTest::mouseMove(vp, chooserPoint(list, to));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, chooserPoint(list, to));
}

QPoint viewCellPoint(FlexGrid *grid, int row, int col)
{
    QTableWidget *t = grid->table();
    return t->visualRect(t->model()->index(row - grid->FixedRows(), col)).center();
}

} // namespace

class TestCmnGrd : public QObject
{
    Q_OBJECT

private slots:
    // On a desktop a prompt or a modal display without a script would wait
    // for a person: both answer as they do headless.
    void init()
    {
        Prompt::clearHistory();
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        CmnGrd &w = CmnGrd::instance();
        w.setTimerTag(QString());
        w.Unload();
        w.modalDisplay().setDriver([](QWidget &) {});
        w.setSaveDialog({});
    }

    void checkTicksColumnsWithDataAndBuildsTheView()
    {
        CmnGrd &w = CmnGrd::instance();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        // First activation: every column ticked, empty ones too.
        QCOMPARE(chooserTicks(w.SelList()), (QList<bool>{true, true}));
        handOver(kStaff);
        QVERIFY(w.timerTag().isEmpty());
        QVERIFY(!w.Grd()->isVisible());
        QVERIFY(w.GrdView()->isVisible());
        QCOMPARE(chooserTexts(w.SelList()), kStaff.first());
        QCOMPARE(chooserTicks(w.SelList()), (QList<bool>{true, true, true, false, true}));
        QCOMPARE(chooserTexts(w.AligList()), kStaff.first());
        QCOMPARE(w.GrdView()->Cols(), 4);
        QCOMPARE(GridRow(*w.GrdView(), 0), (QStringList{u"编号"_qs, u"姓名"_qs, u"部门"_qs, u"金额"_qs}));
        QCOMPARE(GridRow(*w.GrdView(), 3), (QStringList{u"002"_qs, u"王五"_qs, u"财务部"_qs, u"7"_qs}));
        QCOMPARE(w.GrdView()->FixedRows(), 1);
        QCOMPARE(w.GrdView()->FixedCols(), 1);

        w.AllClr_Click();
        QCOMPARE(w.GrdView()->Cols(), 1);
        QCOMPARE(GridColumn(*w.GrdView(), 0), (QStringList{QString(), QString(), QString(), QString()}));
        w.AllSet_Click();
        QCOMPARE(w.GrdView()->Cols(), 5);
        w.AutoSet_Click();
        QCOMPARE(chooserTicks(w.SelList()), (QList<bool>{true, true, true, false, true}));
        // A tick by the operator rebuilds the view.
        w.SelList()->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(GridRow(*w.GrdView(), 0), (QStringList{u"编号"_qs, u"部门"_qs, u"金额"_qs}));

        // A header-only grid: nothing ticked, one empty column.
        handOver({{u"a"_qs, u"b"_qs}});
        QCOMPARE(chooserTicks(w.SelList()), (QList<bool>{false, false}));
        QCOMPARE(w.GrdView()->Cols(), 1);
        QCOMPARE(w.GrdView()->Rows(), 1);
        QCOMPARE(w.GrdView()->TextMatrix(0, 0), QString());

        const QString shots = qEnvironmentVariable("TESSEL_SHOT_DIR");
        if (!shots.isEmpty()) {
            handOver(kStaff);
            w.resize(w.sizeHint());
            QTest::qWait(100);
            w.grab().save(shots + u"/cmngrd.png"_qs);
            w.PrtSet_Click();
            QTest::qWait(100);
            w.grab().save(shots + u"/cmngrd_print.png"_qs);
        }
    }

    void duplicateAndUnknownEntries()
    {
        CmnGrd &w = CmnGrd::instance();
        handOver(kStaff);
        w.SelList()->item(2)->setText(u"姓名"_qs);
        w.SelList()->item(4)->setText(u"不存在"_qs);
        QCOMPARE(GridRow(*w.GrdView(), 0), (QStringList{u"编号"_qs, u"姓名"_qs, u"姓名"_qs}));
    }

    void dragMovesAnEntryWithItsTick_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("4 onto 1") << 4 << 1 << QStringList{u"编号"_qs, u"金额"_qs, u"姓名"_qs, u"部门"_qs, u"备注"_qs};
        QTest::newRow("1 onto 3") << 1 << 3 << QStringList{u"编号"_qs, u"部门"_qs, u"备注"_qs, u"姓名"_qs, u"金额"_qs};
        QTest::newRow("onto itself") << 2 << 2 << kStaff.first();
    }

    void dragMovesAnEntryWithItsTick()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        CmnGrd &w = CmnGrd::instance();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        handOver(kStaff);
        w.SelList()->item(1)->setCheckState(Qt::Unchecked);
        const bool fromTick = w.SelList()->item(from)->checkState() == Qt::Checked;
        dragChooserEntry(w.SelList(), from, to);
        QCOMPARE(chooserTexts(w.SelList()), order);
        QCOMPARE(w.SelList()->item(to)->checkState() == Qt::Checked, fromTick);
        QCOMPARE(chooserTexts(w.AligList()), kStaff.first());
        QStringList shown;
        for (int i = 0; i < order.size(); ++i)
            if (w.SelList()->item(i)->checkState() == Qt::Checked && order.at(i) != u"备注"_qs)
                shown << order.at(i);
        QCOMPARE(GridRow(*w.GrdView(), 0), shown);
    }

    void alignmentMarkerCycles()
    {
        QStringList seen;
        QString entry = u"金额"_qs;
        for (int i = 0; i < 5; ++i) {
            entry = CycleAlignMarker(entry);
            seen << entry;
        }
        QCOMPARE(seen, (QStringList{u"金额->"_qs, u"金额<-"_qs, u"金额<>"_qs, u"金额 -"_qs, u"金额"_qs}));
        // A name that ends in a marker counts as marked.
        QCOMPARE(CycleAlignMarker(u"A<>"_qs), u"A -"_qs);
        CmnGrd &w = CmnGrd::instance();
        handOver(kStaff);
        w.AligList()->setCurrentRow(4);
        w.AligList_Click();
        QCOMPARE(w.AligList()->item(4)->text(), u"金额->"_qs);
        w.AutoSet_Click();
        QCOMPARE(w.AligList()->item(4)->text(), u"金额"_qs);
    }

    void headerClickSortsTheViewOnly()
    {
        CmnGrd &w = CmnGrd::instance();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        handOver(kStaff);
        QHeaderView *header = w.GrdView()->table()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(0) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(GridColumn(*w.GrdView(), 0), (QStringList{u"编号"_qs, u"001"_qs, u"002"_qs, u"003"_qs}));
        QCOMPARE(GridColumn(*w.Grd(), 0), (QStringList{u"编号"_qs, u"003"_qs, u"001"_qs, u"002"_qs}));
        w.SelList()->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(GridColumn(*w.GrdView(), 0), (QStringList{u"编号"_qs, u"003"_qs, u"001"_qs, u"002"_qs}));

        // A click on a data row selects the whole row.
        QTest::mouseClick(w.GrdView()->table()->viewport(), Qt::LeftButton, {}, viewCellPoint(w.GrdView(), 2, 2));
        QCOMPARE(w.GrdView()->Row(), 2);
        QCOMPARE(w.GrdView()->RowSel(), 2);
        QCOMPARE(w.GrdView()->Col(), 0);
        QCOMPARE(w.GrdView()->ColSel(), w.GrdView()->Cols() - 1);
    }

    void statisticsFollowTheMouseColumn()
    {
        CmnGrd &w = CmnGrd::instance();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        handOver(kStaff);
        FlexGrid *view = w.GrdView();
        QTest::mouseMove(view->table()->viewport(), viewCellPoint(view, 1, 3));
        view->setRow(2);
        view->setCol(1);
        QCOMPARE(GridColumn(*w.StatusGrd(), 1),
                 (QStringList{u"4"_qs, u"3"_qs, u"12.5"_qs, u"3"_qs, u"22.5"_qs, u"7.50"_qs, u"3.89"_qs, u"9.5"_qs}));
        QCOMPARE(w.StatusGrd()->TextMatrix(7, 0), u"极  差"_qs);
        // The same mouse cell again: nothing is recomputed.
        w.StatusGrd()->setTextMatrix(4, 1, u"x"_qs);
        view->setCol(2);
        QCOMPARE(w.StatusGrd()->TextMatrix(4, 1), u"x"_qs);
        // Another column under the mouse.
        QTest::mouseMove(view->table()->viewport(), viewCellPoint(view, 1, 2));
        view->setCol(0);
        QCOMPARE(w.StatusGrd()->TextMatrix(2, 1), u"财务部"_qs);
        QCOMPARE(w.StatusGrd()->TextMatrix(3, 1), u"车间"_qs);
    }

    void waitShowsTheFillingGridAndItsCounts()
    {
        CmnGrd &w = CmnGrd::instance();
        w.show();
        FillGrid(*w.Grd(), kStaff);
        w.setTimerTag(u"Wait"_qs);
        w.Timer1_Timer();
        QVERIFY(w.Grd()->isVisible());
        QVERIFY(!w.GrdView()->isVisible());
        QCOMPARE(w.StatusGrd()->TextMatrix(0, 1), u"5"_qs);
        QCOMPARE(w.StatusGrd()->TextMatrix(1, 1), u"4"_qs);
        QCOMPARE(w.Timer1()->interval(), 1000);
        QCOMPARE(w.timerTag(), u"Wait"_qs);

        // A close during the search stops it and keeps the window.
        w.CmdStop()->setVisible(true);
        QVERIFY(!w.Unload());
        QVERIFY(w.isVisible());
        QCOMPARE(w.timerTag(), u"Abort"_qs);
        QCOMPARE(w.SelList()->count(), 0);
        QVERIFY(w.Unload());
        QVERIFY(!w.isVisible());
        QVERIFY(w.timerTag().isEmpty());
        QCOMPARE(w.windowTitle(), u"参考清单"_qs);
        QVERIFY(!w.CmdStop()->isVisible());
    }

    void stopButtonAborts()
    {
        CmnGrd &w = CmnGrd::instance();
        w.show();
        w.setTimerTag(u"Wait"_qs);
        w.CmdStop()->setVisible(true);
        w.CmdStop()->click();
        QCOMPARE(w.timerTag(), u"Abort"_qs);
        QVERIFY(!w.CmdStop()->isVisible());
    }

    void closeIsRefusedUnderTheHourglass()
    {
        CmnGrd &w = CmnGrd::instance();
        w.show();
        handOver(kStaff);
        w.setCursor(Qt::WaitCursor);
        QVERIFY(!w.Unload());
        QCOMPARE(w.SelList()->count(), 5);
        w.unsetCursor();
        QVERIFY(w.Unload());
    }

    void doubleClickHidesUntilACallerSetsIgnore()
    {
        CmnGrd &w = CmnGrd::instance();
        w.setDblClkIgnore(0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        handOver(kStaff);
        // The table's own double-click signal, as a real double click raises it.
        QTableWidget *table = w.GrdView()->table();
        emit table->cellDoubleClicked(0, 1);
        QVERIFY(!w.isVisible());
        w.setDblClkIgnore(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        emit table->cellDoubleClicked(0, 1);
        QVERIFY(w.isVisible());
    }

    void copyShowsTheSelectedRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("colSel");
        QTest::addColumn<QStringList>("firstCol");
        const QStringList all{u"n"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs};
        QTest::newRow("rows 3 to 7") << 7 << 3 << 1 << 0
                                     << QStringList{u"n"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs};
        QTest::newRow("one row, several columns") << 4 << 4 << 0 << 2 << QStringList{u"n"_qs, u"4"_qs};
        QTest::newRow("single cell") << 4 << 4 << 1 << 1 << all;
        QTest::newRow("reaching the header") << 0 << 5 << 0 << 2 << all;
    }

    void copyShowsTheSelectedRows()
    {
        QFETCH(int, row);
        QFETCH(int, rowSel);
        QFETCH(int, col);
        QFETCH(int, colSel);
        QFETCH(QStringList, firstCol);
        FlexGrid caller;
        QList<QStringList> rows{{u"n"_qs, u"名"_qs, u"空"_qs}};
        for (int i = 1; i <= 8; ++i)
            rows.append({QString::number(i), u"名"_qs + QString::number(i), QString()});
        FillGrid(caller, rows);
        caller.setRow(row);
        caller.setCol(col);
        caller.setRowSel(rowSel);
        caller.setColSel(colSel);

        CmnGrd &w = CmnGrd::instance();
        w.setDblClkIgnore(0);
        QStringList viewFirst, viewHeader, caption;
        bool refusedWhileShown = false;
        w.modalDisplay().setDriver([&](QWidget &) {
            QTRY_VERIFY_WITH_TIMEOUT(w.timerTag().isEmpty(), 3000);
            viewFirst = GridColumn(*w.GrdView(), 0);
            viewHeader = GridRow(*w.GrdView(), 0);
            caption << w.windowTitle() << w.bt()->text();
            refusedWhileShown = w.busy();
        });
        w.CmnGrdPrint(caller, u"员工清单"_qs);
        QCOMPARE(viewFirst, firstCol);
        QCOMPARE(viewHeader, (QStringList{u"n"_qs, u"名"_qs}));
        QCOMPARE(caption, (QStringList{u"员工清单"_qs, u"员工清单"_qs}));
        QVERIFY(!refusedWhileShown);
        QCOMPARE(w.DblClkIgnore(), 1);
        // Unloaded afterwards.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.windowTitle(), u"参考清单"_qs);
        QCOMPARE(w.SelList()->count(), 0);
    }

    void copyOfAHeaderOnlyGridDoesNothing()
    {
        FlexGrid caller;
        FillGrid(caller, {{u"a"_qs, u"b"_qs}});
        CmnGrd &w = CmnGrd::instance();
        bool shown = false;
        w.modalDisplay().setDriver([&](QWidget &) { shown = true; });
        w.CmnGrdPrint(caller, u"X"_qs);
        QVERIFY(!shown);
        QCOMPARE(w.windowTitle(), u"参考清单"_qs);
    }

    void exportWritesTheView_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("golden");
        QTest::newRow("full-width comma") << u"逗号，"_qs << u"export_fullwidth_comma.txt"_qs;
        QTest::newRow("comma") << u"逗号,"_qs << u"export_comma.txt"_qs;
        QTest::newRow("quoted blank") << u"双引号空格"_qs << u"export_quoted_blank.txt"_qs;
        QTest::newRow("quoted comma") << u"双引号逗号"_qs << u"export_quoted_comma.txt"_qs;
        QTest::newRow("blank") << u"空格紧缩"_qs << u"export_blank.txt"_qs;
        QTest::newRow("padded") << u"空格对齐"_qs << u"export_padded.txt"_qs;
        QTest::newRow("tab") << u"表停字符"_qs << u"export_tab.txt"_qs;
        QTest::newRow("nothing chosen") << QString() << u"export_padded.txt"_qs;
    }

    void exportWritesTheView()
    {
        QFETCH(QString, separator);
        QFETCH(QString, golden);
        CmnGrd &w = CmnGrd::instance();
        handOver({{u"编号"_qs, u"姓名"_qs, u"部门"_qs, u"备注"_qs},
                  {u"001"_qs, u"张三"_qs, QString(), u"say \"hi\""_qs},
                  {u"002"_qs, u"ABC"_qs, QString(), QString()}});
        for (int c = 0; c < w.GrdView()->Cols(); ++c)
            w.GrdView()->setColWidth(c, 1000);
        w.SepFlg()->setCurrentIndex(w.SepFlg()->findText(separator));
        QCOMPARE(w.SepFlg()->currentText(), separator);

        QTemporaryDir dir;
        const QString file = dir.filePath(u"清单.txt"_qs);
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(5000, 'x'));
        }
        QString offered;
        w.setSaveDialog([&](QWidget *, const QString &name, const QString &) {
            offered = name;
            return file;
        });
        w.FileSave_Click();
        QVERIFY(offered.endsWith(u"清单.txt"_qs));
        QCOMPARE(offered.size(), 6 + 6);
        QFile got(file), want(QStringLiteral(GOLDEN_DIR "/") + golden);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QVERIFY(want.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), want.readAll());
        QCOMPARE(WaitFrm::instance().messageText(), u"表格内容已经成功保存在:"_qs + file);
        QCOMPARE(WaitFrm::instance().promptText(), u"文件保存:"_qs);
        QVERIFY(Prompt::history().isEmpty());
    }

    // The padded layout keeps every field at its place: a value as wide as
    // its column's width or wider widens the field for the whole column,
    // so no line runs into the next field and every line is as long.
    void paddedExportKeepsFieldsApart_data()
    {
        QTest::addColumn<int>("twips"); // 0: as the view fits it
        QTest::addColumn<QString>("wide");
        QTest::newRow("name with middle dots, fitted") << 0 << u"阿卜杜热合曼·买买提艾力·库尔班江"_qs;
        QTest::newRow("fifteen letters in thirteen") << 1000 << u"ABCDEFGHIJKLMNO"_qs;
        QTest::newRow("exactly as wide") << 1000 << u"ABCDEFGHIJKLM"_qs;
    }

    void paddedExportKeepsFieldsApart()
    {
        QFETCH(int, twips);
        QFETCH(QString, wide);
        CmnGrd &w = CmnGrd::instance();
        handOver({{u"编号"_qs, u"姓名"_qs, u"年龄"_qs, u"性别"_qs},
                  {u"001"_qs, u"张三"_qs, u"30"_qs, u"男"_qs},
                  {u"002"_qs, wide, u"3"_qs, u"男"_qs},
                  {u"003"_qs, u"李四"_qs, u"41"_qs, u"女"_qs}});
        if (twips > 0)
            w.GrdView()->setColWidth(1, twips);
        w.SepFlg()->setCurrentIndex(w.SepFlg()->findText(u"空格对齐"_qs));
        QTemporaryDir dir;
        const QString file = dir.filePath(u"清单.txt"_qs);
        w.setSaveDialog([&](QWidget *, const QString &, const QString &) { return file; });
        w.FileSave_Click();
        QFile got(file);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = got.readAll().split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), 4);
        const QByteArray age = GbkCodec::encode(u"3"_qs);
        // The age field starts where its title does, on every line.
        const qsizetype title = lines.at(0).indexOf(GbkCodec::encode(u"年龄"_qs));
        for (const QByteArray &line : lines)
            QCOMPARE(line.size(), lines.at(0).size());
        QCOMPARE(lines.at(2).indexOf(age, title), title);
        QCOMPARE(lines.at(2).at(title - 1), ' ');
    }

    void exportFailures()
    {
        CmnGrd &w = CmnGrd::instance();
        int asked = 0;
        QString answer;
        w.setSaveDialog([&](QWidget *, const QString &, const QString &) {
            ++asked;
            return answer;
        });
        // Header only: nothing at all.
        handOver({{u"a"_qs}});
        w.FileSave_Click();
        QCOMPARE(asked, 0);
        QVERIFY(Prompt::history().isEmpty());

        handOver(kStaff);
        w.FileSave_Click(); // cancelled
        QCOMPARE(asked, 1);
        QCOMPARE(Prompt::last().text, u"文件无法生成!"_qs);
        QCOMPARE(Prompt::last().title, u"错误"_qs);

        Prompt::clearHistory();
        QTemporaryDir dir;
        answer = dir.filePath(u"no/such/folder/x.txt"_qs);
        w.FileSave_Click();
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, u"文件无法生成!"_qs);
    }

    void printSettingsStartWithTheirDesignValues()
    {
        CmnGrd &w = CmnGrd::instance();
        w.setWindowTitle(u"考勤统计"_qs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, 2000));
        QCOMPARE((QStringList{w.wd()->text(), w.ht()->text(), w.lm()->text(), w.rm()->text(), w.tm()->text(),
                              w.bm()->text(), w.fsiz1()->text(), w.lw1()->text(), w.fsiz2()->text(),
                              w.lw2()->text(), w.fsiz3()->text(), w.Bgap()->text()}),
                 (QStringList{u"21"_qs, u"28"_qs, u"1.5"_qs, u"1.0"_qs, u"1.5"_qs, u"1.0"_qs, u"10"_qs, u"2"_qs,
                              u"8"_qs, u"1"_qs, u"12"_qs, u"0.5"_qs}));
        QVERIFY(w.fbld()->isChecked());
        QVERIFY(!w.AutoAdj()->isChecked());
        QCOMPARE(w.SepFlg()->currentIndex(), -1);
        QCOMPARE(w.SepFlg()->count(), 7);
        QCOMPARE(w.bt()->text(), u"考勤统计"_qs);
        QCOMPARE(w.font1()->itemText(0), u"黑体"_qs);
        QCOMPARE(w.font2()->itemText(0), u"宋体"_qs);
        QCOMPARE(w.font3()->itemText(0), u"黑体"_qs);
        QCOMPARE(w.font1()->currentText(), QString());

        QVERIFY(!w.PrtPar()->isVisible());
        w.PrtSet_Click();
        QVERIFY(w.PrtPar()->isVisible());
        const int listed = w.font1()->count();
        w.PrtSet_Click();
        QVERIFY(!w.PrtPar()->isVisible());
        w.PrtSet_Click();
        if (listed >= 4)
            QCOMPARE(w.font1()->count(), listed);
        QCOMPARE(w.font2()->count(), listed);
        QCOMPARE(w.font2()->itemText(0), u"宋体"_qs);
        QVERIFY(!w.busy());
        QVERIFY(w.Unload());
        QVERIFY(!w.PrtPar()->isVisible());
    }
};

QTEST_MAIN(TestCmnGrd)
#include "test_cmngrd.moc"
