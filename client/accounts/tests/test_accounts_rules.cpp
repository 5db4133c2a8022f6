// The rules of the deposit and materials windows that need no server: the
// deduction keys, amounts, the posting arithmetic, voucher file names,
// top-level fields of a record and the stored form of an issue list.
#include "AccountsTestEnv.h"
#include "CommonSub.h"
#include "FlexGrid.h"
#include "IssuePanel.h"
#include "RecordFields.h"
#include "StaffLists.h"
#include "Vouchers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TestAccountsRules : public QObject
{
    Q_OBJECT

private slots:
    void deductionKeys_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("move");
        QTest::newRow("digit") << 9 << int('5') << u"12"_qs << true << u"125"_qs << false;
        QTest::newRow("point") << 16 << int('.') << u"1"_qs << true << u"1."_qs << false;
        QTest::newRow("minus") << 9 << int('-') << QString() << true << u"-"_qs << false;
        QTest::newRow("letter dropped") << 9 << int('a') << u"1"_qs << false << QString() << false;
        QTest::newRow("plus dropped") << 9 << int('+') << u"1"_qs << false << QString() << false;
        QTest::newRow("tab dropped in amount") << 16 << 9 << u"1"_qs << false << QString() << false;
        QTest::newRow("esc empties") << 9 << 27 << u"12"_qs << true << QString() << false;
        QTest::newRow("backspace") << 9 << 8 << u"12"_qs << true << u"1"_qs << false;
        QTest::newRow("backspace on empty") << 9 << 8 << QString() << true << QString() << false;
        QTest::newRow("paste") << 9 << 22 << u"1"_qs << true << u"1100+20"_qs << false;
        QTest::newRow("copy keeps") << 9 << 3 << u"7"_qs << true << u"7"_qs << false;
        QTest::newRow("enter moves") << 9 << 13 << u"7"_qs << true << u"7"_qs << true;
        QTest::newRow("remark capitals") << 10 << int('x') << u"A"_qs << true << u"AX"_qs << false;
        QTest::newRow("remark tab moves") << 10 << 9 << u"A"_qs << true << u"A"_qs << true;
        QTest::newRow("remark angle") << 10 << int('<') << QString() << true << u"＜"_qs << false;
        QTest::newRow("other column") << 3 << int('1') << u"x"_qs << false << QString() << false;
    }

    void deductionKeys()
    {
        QFETCH(int, col);
        QFETCH(int, key);
        QFETCH(QString, cell);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        QFETCH(bool, move);
        const DeductionKey k = ApplyDeductionKey(col, key, cell, u"100+20"_qs);
        QCOMPARE(k.accepted, accepted);
        if (accepted) {
            QCOMPARE(k.text, text);
            QCOMPARE(k.move, move);
        }
    }

    void enterWalksTheEnterableCells()
    {
        int row = 1, col = 9;
        NextDeductionCell(3, row, col);
        QCOMPARE(col, 10);
        NextDeductionCell(3, row, col);
        QCOMPARE(col, 16);
        NextDeductionCell(3, row, col);
        QCOMPARE(row, 2);
        QCOMPARE(col, 9);
        row = 2;
        col = 16;
        NextDeductionCell(3, row, col);
        QCOMPARE(row, 1);
        QCOMPARE(col, 9);
    }

    void leftAmountCells_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("decimal") << u"120.5"_qs << u"120.50"_qs;
        QTest::newRow("sum") << u"100+20"_qs << u"120.00"_qs;
        QTest::newRow("full width") << u"１００＋２０"_qs << u"120.00"_qs;
        QTest::newRow("negative") << u"-30"_qs << u"-30.00"_qs;
        QTest::newRow("zero empties") << u"0"_qs << QString();
        QTest::newRow("zero sum empties") << u"5-5"_qs << QString();
        QTest::newRow("empty stays") << QString() << QString();
        QTest::newRow("malformed stays") << u"1.2.3"_qs << u"1.2.3"_qs;
        QTest::newRow("half cent up") << u"1.005"_qs << u"1.01"_qs;
        QTest::newRow("blanks") << u" 7 "_qs << u"7.00"_qs;
    }

    void leftAmountCells()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(LeftAmountCell(typed), shown);
    }

    void posting_data()
    {
        QTest::addColumn<QStringList>("in");   // 余额, 本期扣款, 应收, 已收, 离职扣款
        QTest::addColumn<QStringList>("out");  // 余额, 本期扣款, 已收, 离职扣款, 离职退款
        QTest::newRow("deduction") << QStringList{u"300.00"_qs, u"50"_qs, u"500.00"_qs, u"200.00"_qs, QString()}
                                   << QStringList{u"250.00"_qs, u"50.00"_qs, u"250.00"_qs, QString(), QString()};
        QTest::newRow("negative deduction")
            << QStringList{u"250.00"_qs, u"-30"_qs, u"500.00"_qs, u"250.00"_qs, QString()}
            << QStringList{u"280.00"_qs, u"-30.00"_qs, u"220.00"_qs, QString(), QString()};
        QTest::newRow("leaving alone") << QStringList{u"250.00"_qs, QString(), u"500.00"_qs, u"250.00"_qs, u"100"_qs}
                                       << QStringList{u"250.00"_qs, QString(), u"250.00"_qs, u"100.00"_qs, u"150.00"_qs};
        QTest::newRow("both: refund from the new amount received")
            << QStringList{u"300.00"_qs, u"50"_qs, u"500.00"_qs, u"200.00"_qs, u"100"_qs}
            << QStringList{u"250.00"_qs, u"50.00"_qs, u"250.00"_qs, u"100.00"_qs, u"150.00"_qs};
        QTest::newRow("no amount due recorded: received grows by the deduction")
            << QStringList{u"300.00"_qs, u"50"_qs, QString(), u"200.00"_qs, QString()}
            << QStringList{u"250.00"_qs, u"50.00"_qs, u"250.00"_qs, QString(), QString()};
        QTest::newRow("cents add up") << QStringList{u"0.30"_qs, u"0.10"_qs, u"0.30"_qs, QString(), QString()}
                                      << QStringList{u"0.20"_qs, u"0.10"_qs, u"0.10"_qs, QString(), QString()};
    }

    void posting()
    {
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        QStringList cells(AccountCol::Count);
        cells[AccountCol::Ye] = in[0];
        cells[AccountCol::Kk] = in[1];
        cells[AccountCol::Ysbzj] = in[2];
        cells[AccountCol::Yjbzj] = in[3];
        cells[AccountCol::Lzkk] = in[4];
        QVERIFY(RowQualifies(cells));
        ComputePosting(cells);
        QCOMPARE((QStringList{cells[AccountCol::Ye], cells[AccountCol::Kk], cells[AccountCol::Yjbzj],
                              cells[AccountCol::Lzkk], cells[AccountCol::Lztk]}),
                 out);
        cells[AccountCol::Pzh] = u"26040112000000"_qs;
        QVERIFY(!RowQualifies(cells));
    }

    void remarksOrZerosBookNothing()
    {
        QStringList cells(AccountCol::Count);
        cells[AccountCol::Sm] = u"备注"_qs;
        cells[AccountCol::Kk] = u"0.00"_qs;
        QVERIFY(!RowQualifies(cells));
    }

    void voucherFiles()
    {
        QCOMPARE(VoucherFileOfDate(u"Ygxx\\"_qs, QDate(2006, 4, 1)), u"Ygxx\\Ygzm\\06\\0604.qex"_qs);
        QCOMPARE(VoucherFileOfNumber(u"Ygxx\\"_qs, u"06040112000000"_qs), u"Ygxx\\Ygzm\\06\\0604.qex"_qs);
        QCOMPARE(VoucherFilesOfPeriod(u"Y\\"_qs, QDate(2006, 1, 31), QDate(2006, 3, 1)),
                 (QStringList{u"Y\\Ygzm\\06\\0601.qex"_qs, u"Y\\Ygzm\\06\\0602.qex"_qs, u"Y\\Ygzm\\06\\0603.qex"_qs}));
        QCOMPARE(VoucherFilesOfPeriod(u"Y\\"_qs, QDate(2005, 12, 5), QDate(2006, 1, 2)),
                 (QStringList{u"Y\\Ygzm\\05\\0512.qex"_qs, u"Y\\Ygzm\\06\\0601.qex"_qs}));
        QVERIFY(VoucherFilesOfPeriod(u"Y\\"_qs, QDate(2006, 3, 2), QDate(2006, 3, 1)).isEmpty());
    }

    void topLevelFieldsIgnoreListEntries()
    {
        const QString record = u"<编号>001</编号>\r\n<物资领用>\r\n<01>\r\n<应收保证金>99</应收保证金>\r\n</01>\r\n"
                               "</物资领用>\r\n<应收保证金>500.00</应收保证金>"_qs;
        QCOMPARE(TopLevelField(record, u"应收保证金"_qs), u"500.00"_qs);
        QCOMPARE(TopLevelField(record, u"已收保证金"_qs), QString());

        const QString set = SetTopLevelField(record, u"应收保证金"_qs, u"400.00"_qs);
        QVERIFY(set.contains(u"<应收保证金>99</应收保证金>"_qs));
        QCOMPARE(TopLevelField(set, u"应收保证金"_qs), u"400.00"_qs);

        // A record whose only such element lies in an entry gets one of its own.
        const QString added =
            SetTopLevelField(u"<编号>1</编号>\r\n<物资领用>\r\n<01>\r\n<已收保证金>5</已收保证金>\r\n</01>\r\n</物资领用>"_qs,
                             u"已收保证金"_qs, u"250.00"_qs);
        QVERIFY(added.endsWith(u"</物资领用>\r\n<已收保证金>250.00</已收保证金>"_qs));
        QCOMPARE(TopLevelField(added, u"已收保证金"_qs), u"250.00"_qs);

        const QString removed = SetTopLevelField(record, u"物资领用"_qs, QString());
        QCOMPARE(removed, u"<编号>001</编号>\r\n<应收保证金>500.00</应收保证金>"_qs);
    }

    void issueListRoundTrip()
    {
        FlexGrid grid;
        grid.setCols(4);
        grid.setRows(1);
        const QStringList headers = {u"序号"_qs, u"物资品种"_qs, u"号码型号"_qs, u"数量"_qs};
        for (int c = 0; c < 4; ++c)
            grid.setTextMatrix(0, c, headers.at(c));
        // Entry 04 follows a gap: it is not shown but must survive a save.
        const QString list = u"<01>\r\n<物资品种>手机</物资品种>\r\n<数量>1</数量>\r\n</01>\r\n"
                             "<02>\r\n<物资品种>工作服</物资品种>\r\n<号码型号>L</号码型号>\r\n</02>\r\n"
                             "<04>\r\n<物资品种>图书资料</物资品种>\r\n</04>"_qs;
        const QStringList kept = LoadIssueGrid(grid, list);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(1, 0), u"01"_qs);
        QCOMPARE(grid.TextMatrix(1, 2), QString());
        QCOMPARE(grid.TextMatrix(2, 2), u"L"_qs);
        QCOMPARE(kept.size(), 1);

        QCOMPARE(IssueListText(grid, kept),
                 u"<01><物资品种>手机</物资品种>\r\n<数量>1</数量></01>\r\n"
                 "<02><物资品种>工作服</物资品种>\r\n<号码型号>L</号码型号></02>\r\n"
                 "<03>\r\n<物资品种>图书资料</物资品种>\r\n</03>"_qs);

        // Deleting the second row renumbers by position; an empty row adds nothing.
        grid.RemoveItem(2);
        grid.setRows(3);
        QCOMPARE(IssueListText(grid), u"<01><物资品种>手机</物资品种>\r\n<数量>1</数量></01>"_qs);
    }

    void recordEditorPanelKeepsNoDepositPerEntry()
    {
        TestEnv env;
        IssuePanel p(nullptr, IssuePanel::Kind::RecordEditor);
        QCOMPARE(p.WzQd()->Cols(), 14);
        QCOMPARE(FindColumn(*p.WzQd(), u"应收保证金"_qs), -1);
        QVERIFY(p.ExitCmd()->isHidden());
        p.Lysl()->setText(u"2"_qs);
        p.Lydj()->setText(u"3.5"_qs);
        QCOMPARE(p.Lyje()->text(), u"7.00"_qs);
        p.Lywz()->setEditText(u"手机"_qs);
        p.Lyxh()->setText(u"M1"_qs);
        p.Lyzt()->setEditText(u"领用"_qs);
        p.Ysbzj()->setText(u"100"_qs);
        p.Ysje()->setText(u"40"_qs);
        p.AddWz_Click();
        QCOMPARE(p.WzQd()->Rows(), 2);
        QCOMPARE(p.WzQd()->TextMatrix(1, FindColumn(*p.WzQd(), u"合计金额"_qs)), u"7.00"_qs);
        QCOMPARE(p.WzQd()->TextMatrix(1, 13), u"管理员"_qs);
        // The deposit due is the editor's own field: the entries do not total into it.
        QCOMPARE(p.Ysbzj()->text(), u"100"_qs);
        QCOMPARE(p.YsbzjYe()->text(), u"60.00"_qs);
        QCOMPARE(env.logs.last(), qMakePair(u"增加员工领用物资"_qs, u"物资：手机，型号：M1，数量：2"_qs));
        QCOMPARE(IssueListText(*p.WzQd()).count(u"保证金"_qs), 0);
        p.WzQd()->setRow(1);
        p.WzQd_Click();
        QCOMPARE(p.Lyxh()->text(), u"M1"_qs);
    }

    void orderByHeaderGroups()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(5);
        const QList<QStringList> rows = {{u"序号"_qs, u"所在部门"_qs, u"姓名"_qs},
                                         {u"001"_qs, u"A"_qs, u"甲"_qs},
                                         {u"002"_qs, u"B"_qs, u"乙"_qs},
                                         {u"003"_qs, u" A "_qs, u"丙"_qs},
                                         {u"004"_qs, u"X"_qs, u"丁"_qs}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setTextMatrix(r, c, rows[r][c]);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.table()->horizontalHeader();
        const auto clickHeader = [&](int col) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(col) + 3, header->height() / 2));
        };
        clickHeader(1);
        QCOMPARE(grid.MouseRow(), 0);
        QCOMPARE(grid.MouseCol(), 1);
        OrderByClickedHeader(grid, {u"B"_qs, u"A"_qs}, {});
        QStringList order;
        for (int r = 1; r < 5; ++r)
            order << grid.TextMatrix(r, 0);
        QCOMPARE(order, (QStringList{u"002"_qs, u"001"_qs, u"003"_qs, u"004"_qs}));
        OrderByClickedHeader(grid, {u"B"_qs, u"A"_qs}, {});
        QCOMPARE(grid.TextMatrix(1, 0), u"002"_qs);
        QCOMPARE(grid.TextMatrix(4, 0), u"004"_qs);

        // Another header sorts; a data-row click changes nothing.
        clickHeader(2);
        OrderByClickedHeader(grid, {}, {});
        QCOMPARE(SortedColumn(), 2);
        QCOMPARE(SortMode(), 1);
        OrderByClickedHeader(grid, {}, {});
        QCOMPARE(SortMode(), 2);
        QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        const QString before = grid.TextMatrix(1, 0);
        OrderByClickedHeader(grid, {u"X"_qs}, {});
        QCOMPARE(grid.TextMatrix(1, 0), before);
    }
};

QTEST_MAIN(TestAccountsRules)
#include "test_accounts_rules.moc"
