// The deposit account window against the real Tesselsvr: loading a
// department's accounts, typing deductions, posting them into the monthly
// voucher files and the employee records, the statistics and the query.
#include "AccountWindows.h"
#include "AccountsTestEnv.h"
#include "FeatureRegistry.h"
#include "ClientLogin.h"
#include "ClientTagText.h"
#include "CmnGrd.h"
#include "CmnQuery.h"
#include "FlexGrid.h"
#include "FrmYgZm.h"
#include "Prompt.h"
#include "RecordFields.h"
#include "ServApi.h"
#include "ServApiCommands.h"
#include "ServerFixture.h"
#include "StaffLists.h"
#include "Vouchers.h"
#include "CommonSub.h"

#include <Clock.h>

#include <InputMethodText.h>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QDateTime kNow(QDate(2026, 12, 26), QTime(10, 0, 0));

QStringList Column(const FlexGrid &g, int c)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

int FindRow(const FlexGrid &g, const QString &number)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, AccountCol::Bh) == number)
            return r;
    return -1;
}

void Type(FrmYgZm &w, const QString &keys)
{
    for (QChar ch : keys) {
        int k = ch.unicode();
        w.ZmxxQd_KeyPress(k);
    }
}

} // namespace

class TestDepositWindow : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    TestEnv m_env;
    int m_calls = 0;

    void choose(FrmYgZm &w, const QString &d)
    {
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(d));
        w.ComBm_Click();
    }

    // 王五 (101) of 办公室 listed, the keys typed into his deduction cell;
    // his row.
    int typeDeduction(FrmYgZm &w, const QString &keys)
    {
        choose(w, u"办公室"_qs);
        FlexGrid &g = *w.ZmxxQd();
        const int r = FindRow(g, u"101"_qs);
        g.setRow(r);
        g.setCol(AccountCol::Kk);
        Type(w, keys);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LayStaffFiles(m_server));
        // Vouchers of June: three of 办公室 and one dated past the month's end.
        const auto voucher = [](const QString &no, const QString &date, const QString &deduction) {
            return Rec(no, Field(u"编号"_qs, u"101"_qs) + Field(u"姓名"_qs, u"王五"_qs)
                               + Field(u"所在部门"_qs, u"办公室"_qs) + Field(u"应收保证金余额"_qs, u"10.00"_qs)
                               + Field(u"本期扣款"_qs, deduction) + Field(u"日期"_qs, date)
                               + Field(u"凭证号"_qs, no));
        };
        QVERIFY(m_server.writeText(u"Ygxx/Ygzm/26/2606.qex"_qs,
                                   Db(Item(kVoucherItem, voucher(u"26060110000001"_qs, u"2026-06-01"_qs, u"10.00"_qs)
                                                             + voucher(u"26061510000001"_qs, u"2026-06-15"_qs, u"20.00"_qs)
                                                             + voucher(u"26063010000001"_qs, u"2026-06-30"_qs, u"30.50"_qs)
                                                             + voucher(u"26070110000001"_qs, u"2026-07-01"_qs, u"99.00"_qs)))));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
        // Each reading of the clock is 2 ms later: numbers drawn in one
        // hundredth have to wait for the next.
        Clock::setSource([this] { return kNow.addMSecs(2 * m_calls++); });
    }

    void cleanupTestCase() { Clock::setSource({}); }

    void init()
    {
        Clock::setSource([this] { return kNow.addMSecs(2 * m_calls++); });
        Prompt::setScript({});
        Prompt::clearHistory();
        ResetCommandCaches();
        m_env.logs.clear();
        m_env.messages.clear();
    }

    void openingFillsDepartmentsAndOrderLists()
    {
        FrmYgZm w;
        QCOMPARE(ComboTexts(w.ComBm()), (QStringList{u"车间"_qs, u"办公室"_qs, u"所有部门"_qs}));
        QCOMPARE(w.ComBm()->currentIndex(), -1);
        QCOMPARE(ListTexts(w.Bmtmp()), (QStringList{u"办公室"_qs, u"车间"_qs}));
        QCOMPARE(ListTexts(w.Zwtmp()), (QStringList{u"经理"_qs, u"职员"_qs}));
        QCOMPARE(m_env.setting(u"DeptMax"_qs), u"100"_qs);
        QCOMPARE(m_env.setting(u"EmplMax"_qs), u"1000"_qs);
        QCOMPARE(w.ZmxxQd()->Rows(), 1);
        QCOMPARE(w.ZmxxQd()->Cols(), 18);
        QCOMPARE(w.ZmxxQd()->FixedCols(), 4);
        QCOMPARE(w.TjxxQd()->Cols(), 17);
        QCOMPARE(w.TjxxQd()->TextMatrix(0, 0), u"凭证号"_qs);
        QCOMPARE(w.TjxxQd()->TextMatrix(0, 3), u"姓名"_qs);
        w.Timer1_Timer();
        QVERIFY(w.CmdPrint()->isEnabled());
    }

    void departmentListsOwnThenPartTimeStaff()
    {
        FrmYgZm w;
        choose(w, u"车间"_qs);
        const FlexGrid &g = *w.ZmxxQd();
        QCOMPARE(Column(g, AccountCol::Xh), (QStringList{u"001"_qs, u"002"_qs, u"003"_qs}));
        QCOMPARE(Column(g, AccountCol::Bh), (QStringList{u"001"_qs, u"002"_qs, u"101"_qs}));
        QCOMPARE(Column(g, AccountCol::Bm), (QStringList{u"车间"_qs, u"车间"_qs, u"办公室"_qs}));
        // The employee's balance, not the deposit of one of the entries; the
        // cells are trimmed.
        QCOMPARE(g.TextMatrix(1, AccountCol::Ysbzj), u"500.00"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Ye), u"300.00"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Dh), u"5550001"_qs);
        QVERIFY(g.TextMatrix(1, AccountCol::Pzh).isEmpty());
        QCOMPARE(g.CellBackColor(1, AccountCol::Kk), FlexGrid::ColorFromBgrText(u"&H00DBD9DF"_qs));
        QCOMPARE(g.CellBackColor(3, AccountCol::Lzkk), FlexGrid::ColorFromBgrText(u"&H00DBD9DF"_qs));
        QCOMPARE(w.YgqdFrm()->title(), u"车间员工信息清单"_qs);
        QVERIFY(w.ComBm()->isEnabled());
        QVERIFY(w.CmdStop()->isHidden());
        QVERIFY(!w.busy());

        // A department whose staff are nobody's part-time post elsewhere.
        choose(w, u"办公室"_qs);
        QCOMPARE(Column(g, AccountCol::Bh), (QStringList{u"101"_qs, u"102"_qs}));

        choose(w, u"所有部门"_qs);
        QCOMPARE(Column(g, AccountCol::Bh), (QStringList{u"001"_qs, u"002"_qs, u"101"_qs, u"102"_qs}));
        QCOMPARE(Column(g, AccountCol::Xh).last(), u"004"_qs);
    }

    void stopEndsTheLoadAndClosingWaitsForIt()
    {
        FrmYgZm w;
        w.show();
        bool closedDuringLoad = true;
        w.setRowObserver([&](int row) {
            if (row == 1) {
                closedDuringLoad = w.close();
                w.CmdStop()->click();
            }
        });
        QVERIFY(w.CmdStop()->isHidden());
        choose(w, u"车间"_qs);
        QVERIFY(!closedDuringLoad);
        // The own pass ends after its first row, the part-time pass after
        // the first department it searches.
        QCOMPARE(Column(*w.ZmxxQd(), AccountCol::Bh), (QStringList{u"001"_qs, u"101"_qs}));
        QVERIFY(w.close());
    }

    void typedAmountsAreFormattedWhenLeft()
    {
        FrmYgZm w;
        choose(w, u"车间"_qs);
        FlexGrid &g = *w.ZmxxQd();
        g.setRow(1);
        g.setCol(AccountCol::Kk);
        Type(w, u"120.5"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Kk), u"120.5"_qs);
        QCOMPARE(g.Tag(), u"已修改"_qs);
        Type(w, u"\r"_qs);
        QCOMPARE(g.Col(), int(AccountCol::Sm));
        QCOMPARE(g.TextMatrix(1, AccountCol::Kk), u"120.50"_qs);
        Type(w, u"ab"_qs);
        // The remark takes Chinese composed with an input method.
        CommitText(g.table(), u"预支"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Sm), u"AB预支"_qs);
        Type(w, u"\b\b\t"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Sm), u"AB"_qs);
        QCOMPARE(g.Col(), int(AccountCol::Lzkk));
        Type(w, u"0\r"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Lzkk), QString());
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), int(AccountCol::Kk));

        // Keys into a column that takes none change and move nothing.
        g.setTag(QString());
        g.setCol(AccountCol::Xm);
        int key = '1';
        w.ZmxxQd_KeyPress(key);
        QCOMPARE(key, 0);
        QCOMPARE(g.TextMatrix(2, AccountCol::Xm), u"李四"_qs);
        QVERIFY(g.Tag().isEmpty());

        // Through the grid's own key events, Ctrl+V pasting a sum.
        QGuiApplication::clipboard()->setText(u"100+20"_qs);
        g.setCol(AccountCol::Kk);
        QTest::keyClick(g.table(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g.TextMatrix(2, AccountCol::Kk), u"100+20"_qs);
        QTest::keyClick(g.table(), Qt::Key_Return);
        QCOMPARE(g.TextMatrix(2, AccountCol::Kk), u"120.00"_qs);
    }

    void postingBooksVouchersAndUpdatesTheRecords()
    {
        FrmYgZm w;
        w.CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"没有设定扣款、或调整的金额，不需要确定记账！"_qs);

        choose(w, u"车间"_qs);
        FlexGrid &g = *w.ZmxxQd();
        const int zs = FindRow(g, u"001"_qs);
        const int ls = FindRow(g, u"002"_qs);
        g.setRow(zs);
        g.setCol(AccountCol::Kk);
        Type(w, u"50\r"_qs);
        g.setRow(ls);
        g.setCol(AccountCol::Lzkk);
        Type(w, u"100\r"_qs);
        // A remark alone books nothing.
        g.setRow(FindRow(g, u"101"_qs));
        g.setCol(AccountCol::Sm);
        Type(w, u"x"_qs);

        // Meanwhile another client posts 20.00 for 张三: the deduction applies
        // to the balance the server holds now, not the one the grid loaded.
        const QString detail = u"Ygxx\\Ygxx.QEX"_qs;
        QString zhang = ApiReadRecord(detail, u"车间"_qs, u"001"_qs);
        zhang = SetTopLevelField(zhang, u"应收保证金余额"_qs, u"280.00"_qs);
        zhang = SetTopLevelField(zhang, u"已收保证金"_qs, u"220.00"_qs);
        QCOMPARE(ApiModifyRecord(detail, u"车间"_qs, u"001"_qs, zhang), qint16(0));

        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdModify_Click();
        QCOMPARE(Prompt::history().at(Prompt::history().size() - 1).text, u"确实要对这些金额进行登账处理？"_qs);
        QVERIFY(g.Tag().isEmpty());
        QVERIFY(!g.isEnabled());

        const QString pzh1 = g.TextMatrix(zs, AccountCol::Pzh);
        const QString pzh2 = g.TextMatrix(ls, AccountCol::Pzh);
        QCOMPARE(pzh1.size(), 14);
        QVERIFY(pzh1.startsWith(u"261226100000"_qs));
        QVERIFY(pzh1 != pzh2);
        QVERIFY(g.TextMatrix(FindRow(g, u"101"_qs), AccountCol::Pzh).isEmpty());

        const QString file = u"Ygxx\\Ygzm\\26\\2612.qex"_qs;
        QCOMPARE(w.ZmDB(QDate(2026, 12, 1)), file);
        QCOMPARE(w.PzZmDB(pzh1), file);
        const QString v1 = ApiReadRecord(file, kVoucherItem, pzh1);
        // The server keeps a record on lines of its own.
        QCOMPARE(v1.trimmed(), Field(u"序号"_qs, u"001"_qs).chopped(2) + u"\r\n"_qs
                          + Field(u"编号"_qs, u"001"_qs) + Field(u"工号"_qs, u"G001"_qs) + Field(u"姓名"_qs, u"张三"_qs)
                          + Field(u"所在部门"_qs, u"车间"_qs) + Field(u"职务"_qs, u"职员"_qs)
                          + Field(u"性别"_qs, u"男"_qs) + Field(u"联系电话"_qs, u"5550001"_qs)
                          + Field(u"应收保证金余额"_qs, u"230.00"_qs) + Field(u"本期扣款"_qs, u"50.00"_qs)
                          + Field(u"经办人"_qs, u"管理员"_qs) + Field(u"日期"_qs, u"2026-12-26"_qs)
                          + Field(u"凭证号"_qs, pzh1) + Field(u"应收保证金"_qs, u"500.00"_qs)
                          + Field(u"已收保证金"_qs, u"270.00"_qs).chopped(2));
        const QString v2 = ApiReadRecord(file, kVoucherItem, pzh2);
        QCOMPARE(ClientGetTagValue(v2, u"离职扣款"_qs), u"100.00"_qs);
        QCOMPARE(ClientGetTagValue(v2, u"离职退款"_qs), u"150.00"_qs);
        QVERIFY(!v2.contains(u"本期扣款"_qs));

        zhang = ApiReadRecord(detail, u"车间"_qs, u"001"_qs);
        QCOMPARE(TopLevelField(zhang, u"应收保证金余额"_qs), u"230.00"_qs);
        QCOMPARE(TopLevelField(zhang, u"已收保证金"_qs), u"270.00"_qs);
        // The entries of the issue list keep their own deposits.
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(zhang, u"01"_qs), u"应收保证金"_qs), u"99"_qs);
        const QString li = ApiReadRecord(detail, u"车间"_qs, u"002"_qs);
        QCOMPARE(TopLevelField(li, u"应收保证金余额"_qs), u"250.00"_qs);
        QCOMPARE(TopLevelField(li, u"已收保证金"_qs), u"250.00"_qs);

        QVERIFY(m_env.messages.contains(u"提示:成功保存员工：张三 的账目记录！"_qs));
        QVERIFY(m_env.messages.contains(u"提示:成功修改员工：李四 的应收保证金余额记录！"_qs));
        QVERIFY(m_env.logs.contains(qMakePair(u"员工保证金账目修改成功"_qs, u"员工:张三"_qs)));

        // Booked rows never qualify again: a second posting books nothing.
        g.setTag(u"已修改"_qs);
        const int before = Prompt::history().size();
        w.CmdModify_Click();
        QCOMPARE(Prompt::history().size(), before);
        QVERIFY(g.Tag().isEmpty());
    }

    // A deduction the evaluator refuses, or one beyond the amount range,
    // stays as typed, and the posting names it and books nothing; a sum not
    // yet left is booked at its value.
    void unbookableAmountsBookNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("booked"); // "" when the posting is refused
        QTest::newRow("exponent") << u"1e7"_qs << QString();
        QTest::newRow("two points") << u"1.2.3"_qs << QString();
        QTest::newRow("sixteen digits") << u"1000000000000000"_qs << QString();
        QTest::newRow("sum not left") << u"30+5"_qs << u"35.00"_qs;
    }
    void unbookableAmountsBookNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, booked);
        const QString detail = u"Ygxx\\Ygxx.QEX"_qs;
        const QString before = ApiReadRecord(detail, u"办公室"_qs, u"101"_qs);
        FrmYgZm w;
        choose(w, u"办公室"_qs);
        FlexGrid &g = *w.ZmxxQd();
        const int r = FindRow(g, u"101"_qs);
        g.setRow(r);
        g.setCol(AccountCol::Kk);
        // Keys take digits and points only; other texts come in pasted.
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(g.table(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g.TextMatrix(r, AccountCol::Kk), typed);
        if (booked.isEmpty()) {
            // Leaving the cell keeps the text as typed, nothing wrapped.
            Type(w, u"\r"_qs);
            QCOMPARE(g.TextMatrix(r, AccountCol::Kk), typed);
        }
        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdModify_Click();
        if (booked.isEmpty()) {
            QCOMPARE(Prompt::last().text,
                     u"员工：王五 的本期扣款“"_qs + typed + u"”不是有效的金额，没有登账！"_qs);
            QVERIFY(g.TextMatrix(r, AccountCol::Pzh).isEmpty());
            QCOMPARE(g.TextMatrix(r, AccountCol::Kk), typed);
            QCOMPARE(ApiReadRecord(detail, u"办公室"_qs, u"101"_qs), before);
            QVERIFY(m_env.logs.isEmpty());
            return;
        }
        const QString pzh = g.TextMatrix(r, AccountCol::Pzh);
        QCOMPARE(pzh.size(), 14);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(w.PzZmDB(pzh), kVoucherItem, pzh), u"本期扣款"_qs), booked);
        // Put the balance back for the other tests.
        QCOMPARE(ApiModifyRecord(detail, u"办公室"_qs, u"101"_qs, before), qint16(0));
    }

    // Choosing another department over deductions not yet posted asks
    // first; No keeps the list and its deductions.
    void anotherDepartmentAsksBeforeDroppingDeductions()
    {
        FrmYgZm w;
        choose(w, u"车间"_qs);
        FlexGrid &g = *w.ZmxxQd();
        g.setRow(1);
        g.setCol(AccountCol::Kk);
        Type(w, u"20\r"_qs);
        Prompt::scriptAnswers({Prompt::No});
        choose(w, u"办公室"_qs);
        QCOMPARE(Prompt::last().text, u"还有没有登账的扣款，要放弃这些扣款吗？"_qs);
        QCOMPARE(w.ComBm()->currentText(), u"车间"_qs);
        QCOMPARE(g.TextMatrix(1, AccountCol::Kk), u"20.00"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        choose(w, u"办公室"_qs);
        QVERIFY(FindRow(g, u"101"_qs) > 0);
    }

    // Closing the window over deductions not yet posted asks as a switch
    // of department does; No keeps the window open with them.
    void closingAsksBeforeDroppingDeductions()
    {
        FrmYgZm w;
        w.show();
        choose(w, u"车间"_qs);
        FlexGrid &g = *w.ZmxxQd();
        g.setRow(1);
        g.setCol(AccountCol::Kk);
        Type(w, u"20\r"_qs);
        Prompt::scriptAnswers({Prompt::No});
        QVERIFY(!w.close());
        QCOMPARE(Prompt::last().text, u"还有没有登账的扣款，要放弃这些扣款吗？"_qs);
        QVERIFY(w.isVisible());
        QCOMPARE(g.TextMatrix(1, AccountCol::Kk), u"20.00"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        QVERIFY(w.close());
    }

    // The range covers what the posting leaves, not only the typed
    // deduction: a balance that would pass what a record keeps is refused
    // before any voucher is drawn, and the record stays as it was.
    void postingBeyondTheRangeBooksNothing()
    {
        const QString detail = u"Ygxx\\Ygxx.QEX"_qs;
        const QString before = ApiReadRecord(detail, u"办公室"_qs, u"101"_qs);
        QString low = SetTopLevelField(before, u"应收保证金余额"_qs, u"-9999999999.99"_qs);
        low = SetTopLevelField(low, u"应收保证金"_qs, QString());
        QCOMPARE(ApiModifyRecord(detail, u"办公室"_qs, u"101"_qs, low), qint16(0));
        FrmYgZm w;
        FlexGrid &g = *w.ZmxxQd();
        const int r = typeDeduction(w, u"100\r"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"员工：王五 登账后的应收保证金余额超出可以保存的金额范围，没有登账！"_qs);
        QVERIFY(g.TextMatrix(r, AccountCol::Pzh).isEmpty());
        QCOMPARE(ApiReadRecord(detail, u"办公室"_qs, u"101"_qs), low);
        QVERIFY(m_env.logs.isEmpty());
        QCOMPARE(ApiModifyRecord(detail, u"办公室"_qs, u"101"_qs, before), qint16(0));
    }

    // An employee whose record cannot be read is listed by number, but
    // spent: nothing is booked for a balance nobody could read.
    void anUnreadableRecordIsNeverBooked()
    {
        const QString detail = u"Ygxx\\Ygxx.QEX"_qs;
        const QString kept = ApiReadRecord(detail, u"办公室"_qs, u"102"_qs);
        QCOMPARE(ApiDeleteRecord(detail, u"办公室"_qs, u"102"_qs), qint16(0));
        ResetCommandCaches();
        FrmYgZm w;
        choose(w, u"办公室"_qs);
        FlexGrid &g = *w.ZmxxQd();
        const int r = FindRow(g, u"102"_qs);
        QVERIFY(r > 0);
        QCOMPARE(g.TextMatrix(r, AccountCol::Pzh), u"-"_qs);
        g.setTextMatrix(r, AccountCol::Kk, u"10"_qs);
        g.setTag(u"已修改"_qs);
        const int shown = Prompt::history().size();
        w.CmdModify_Click();
        QCOMPARE(Prompt::history().size(), shown); // nothing to confirm, nothing booked
        QVERIFY(m_env.logs.isEmpty());
        QCOMPARE(ApiModifyRecord(detail, u"办公室"_qs, u"102"_qs, kept), qint16(0));
        ResetCommandCaches();
    }

    void aFailedStoreLeavesTheRecordAndTheRowSpent()
    {
        // A file where the year folder of 2025 would go: no voucher of that
        // year can be stored.
        QVERIFY(m_server.writeText(u"Ygxx/Ygzm/25"_qs, u"x"_qs));
        const int calls = m_calls;
        Clock::setSource([this] { return QDateTime(QDate(2025, 3, 1), QTime(8, 0)).addMSecs(10 * m_calls++); });
        FrmYgZm w;
        FlexGrid &g = *w.ZmxxQd();
        const int r = typeDeduction(w, u"40\r"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"保存员工：王五 的账目记录失败！"_qs);
        QCOMPARE(Prompt::last().title, u"错误提示"_qs);
        QCOMPARE(g.TextMatrix(r, AccountCol::Ye), u"60.00"_qs);
        QVERIFY(!g.TextMatrix(r, AccountCol::Pzh).isEmpty());
        QVERIFY(g.isEnabled());
        QCOMPARE(TopLevelField(ApiReadRecord(u"Ygxx\\Ygxx.QEX"_qs, u"办公室"_qs, u"101"_qs), u"应收保证金余额"_qs),
                 u"100.00"_qs);
        QVERIFY(m_env.logs.isEmpty());
        // The row does not qualify again.
        g.setTag(u"已修改"_qs);
        const int shown = Prompt::history().size();
        w.CmdModify_Click();
        QCOMPARE(Prompt::history().size(), shown);
        m_calls = calls;
        Clock::setSource([this] { return kNow.addMSecs(2 * m_calls++); });
    }

    void aStoredVoucherIsNeverOverwritten()
    {
        const QString file = u"Ygxx\\Ygzm\\24\\2401.qex"_qs;
        const QString taken = u"24010208000000"_qs;
        QCOMPARE(ApiCreateDatabase(file), qint16(0));
        ApiCreateItem(file, kVoucherItem, QString());
        QCOMPARE(ApiModifyRecord(file, kVoucherItem, taken, Field(u"姓名"_qs, u"别人"_qs).chopped(2)), qint16(0));
        const int calls = m_calls;
        m_calls = 0;
        // The first number this window draws is the one already stored.
        Clock::setSource([this] { return QDateTime(QDate(2024, 1, 2), QTime(8, 0)).addMSecs(m_calls++ < 4 ? 0 : 20 * m_calls); });
        FrmYgZm w;
        choose(w, u"办公室"_qs);
        FlexGrid &g = *w.ZmxxQd();
        const int r = FindRow(g, u"102"_qs);
        g.setRow(r);
        g.setCol(AccountCol::Lzkk);
        Type(w, u"5\r"_qs);
        m_calls = 0;
        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdModify_Click();
        const QString pzh = g.TextMatrix(r, AccountCol::Pzh);
        QVERIFY(pzh != taken);
        QVERIFY(pzh.startsWith(u"2401020800"_qs));
        QCOMPARE(ApiReadRecord(file, kVoucherItem, taken).trimmed(), u"<姓名>别人</姓名>"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(file, kVoucherItem, pzh), u"离职扣款"_qs), u"5.00"_qs);
        m_calls = calls;
        Clock::setSource([this] { return kNow.addMSecs(2 * m_calls++); });
    }

    void periodStatisticsTotalTheVouchers()
    {
        FrmYgZm w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"所有部门"_qs));
        w.Tj_cmd_Click();
        QVERIFY(w.Tjfrm()->isVisibleTo(&w));
        QVERIFY(!w.ComBm()->isEnabled());
        QCOMPARE(w.Tjfrm()->title(), u"所有部门 员工账目统计信息清单"_qs);
        QCOMPARE(w.CxStDate()->date(), QDate(2026, 12, 1));
        QCOMPARE(w.CxEndDate()->date(), QDate(2026, 12, 26));

        w.CxStDate()->setDate(QDate(2026, 5, 31));
        w.CxEndDate()->setDate(QDate(2026, 6, 30));
        w.TjCmd_Click();
        const FlexGrid &t = *w.TjxxQd();
        QCOMPARE(t.Rows(), 5);
        QCOMPARE(t.TextMatrix(4, 0), u"合计"_qs);
        QCOMPARE(t.TextMatrix(4, FindColumn(t, u"本期扣款"_qs)), u"60.50"_qs);
        QCOMPARE(t.TextMatrix(4, FindColumn(t, u"姓名"_qs)), u"3"_qs);
        QCOMPARE(t.TextMatrix(1, 0), u"26060110000001"_qs);
        QVERIFY(t.TextMatrix(4, FindColumn(t, u"应收保证金"_qs)).isEmpty());
        QCOMPARE(m_env.logs.last(), qMakePair(u"统计员工账目凭证信息记录"_qs, u"统计员工账目凭证信息处理纪录"_qs));

        // Printing the shown statistics names the department and period.
        w.CmdPrint_Click();
        QCOMPARE(m_env.logs.last(), qMakePair(u"执行员工账目统计清单打印功能"_qs, u"共有:4条信息打印或显示"_qs));

        // Hiding and showing again keeps the chosen period; a reversed
        // period reads no file.
        w.Tj_cmd_Click();
        QVERIFY(w.ComBm()->isEnabled());
        w.Tj_cmd_Click();
        QCOMPARE(w.CxStDate()->date(), QDate(2026, 5, 31));
        w.CxStDate()->setDate(QDate(2026, 7, 1));
        w.TjCmd_Click();
        QCOMPARE(w.TjxxQd()->Rows(), 1);
        QCOMPARE(Prompt::last().text, u"没有找到满足条件的信息！"_qs);
        QCOMPARE(Prompt::last().title, u"重新查询"_qs);

        w.Tj_cmd_Click();
        w.CmdPrint_Click();
        QCOMPARE(m_env.logs.last(), qMakePair(u"执行员工账目清单打印功能"_qs, u"共有:0条信息打印或显示"_qs));
    }

    void mainWindowMakesEachWindowAfreshAfterAClose()
    {
        FeatureRegistry features;
        RegisterAccountWindows(features);
        for (const QString &name : {u"FrmYgZm"_qs, u"FrmYgWz"_qs}) {
            QVERIFY(features.show(name, nullptr));
            QPointer<QWidget> first = features.window(name);
            QVERIFY(first);
            QCOMPARE(first->objectName(), name);
            QVERIFY(first->close());
            QTRY_VERIFY(first.isNull());
            QVERIFY(features.show(name, nullptr));
            QVERIFY(features.window(name));
            features.close(name);
        }
    }

    void voucherQueryShowsNumbersAndLogsACancel()
    {
        FrmYgZm w;
        // Headless the condition window comes back at once without a query.
        w.Scancmd_Click();
        QCOMPARE(m_env.logs.last(), qMakePair(u"查询员工账目凭证信息记录"_qs, u"查询员工账目凭证信息处理纪录"_qs));

        CmnQuery &q = CmnQuery::instance();
        QStringList fields;
        q.modalDisplay().setDriver([&](QWidget &) {
            for (int i = 0; i < q.Fld()->count(); ++i)
                fields << q.Fld()->itemText(i);
            q.StDay()->setDate(QDate(2026, 6, 1));
            q.EndDay()->setDate(QDate(2026, 6, 30));
            q.setTag(u"<记录查询条件><00><关系>并且</关系><对象>本期扣款</对象><条件>等于</条件><目标>20.00</目标></00>"
                     "</记录查询条件>"_qs);
        });
        QStringList shown;
        CmnGrd::instance().modalDisplay().setDriver([&](QWidget &) {
            const FlexGrid &G = *CmnGrd::instance().Grd();
            for (int r = 1; r < G.Rows(); ++r)
                shown << G.TextMatrix(r, 0) + u'|' + G.TextMatrix(r, AccountCol::Pzh);
        });
        w.Scancmd_Click();
        q.modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
        QCOMPARE(fields.size(), 19);
        QCOMPARE(fields.first(), u"记录名"_qs);
        QCOMPARE(shown, (QStringList{u"26061510000001|26061510000001"_qs}));
    }
};

QTEST_MAIN(TestDepositWindow)
#include "test_deposit_window.moc"
