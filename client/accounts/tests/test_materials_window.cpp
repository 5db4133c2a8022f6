// The materials window against the real Tesselsvr: the issue list of a
// department, the issue panel of one employee with its save into the
// employee record, and the materials query.
#include "AccountsTestEnv.h"
#include "ClientLogin.h"
#include "ClientTagText.h"
#include "CmnGrd.h"
#include "CmnQuery.h"
#include "CmnSubQuery.h"
#include "CommonSub.h"
#include "FlexGrid.h"
#include "FrmYgWz.h"
#include "IssuePanel.h"
#include "Prompt.h"
#include "RecordFields.h"
#include "ServApi.h"
#include "ServApiCommands.h"
#include "ServerFixture.h"
#include "StaffLists.h"

#include <Clock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

const QString kDetail = u"Ygxx\\Ygxx.QEX"_qs;

QStringList Column(const FlexGrid &g, int c)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

} // namespace

class TestMaterialsWindow : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    TestEnv m_env;

    void choose(FrmYgWz &w, const QString &d)
    {
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(d));
        w.ComBm_Click();
    }

    // Opens the panel on the list row of the employee.
    void open(FrmYgWz &w, const QString &number)
    {
        const FlexGrid &g = *w.WzxxQd();
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == number) {
                w.WzxxQd()->setRow(r);
                break;
            }
        w.WzxxQd_DblClick();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LayStaffFiles(m_server));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 26), QTime(9, 0)); });
    }

    void cleanupTestCase() { Clock::setSource({}); }

    void init()
    {
        Prompt::setScript({});
        Prompt::clearHistory();
        ResetCommandCaches();
        m_env.logs.clear();
        m_env.messages.clear();
    }

    void listHasOneRowPerIssue()
    {
        FrmYgWz w;
        QCOMPARE(w.WzxxQd()->Cols(), 25);
        QCOMPARE(w.WzxxQd()->TextMatrix(0, 7), u"物资品种"_qs);
        QCOMPARE(w.WzxxQd()->TextMatrix(0, 21), u"录入员"_qs);
        QCOMPARE(w.WzQd()->Cols(), 16);
        QVERIFY(w.WzFrm()->isHidden());
        QVERIFY(!w.JzFlag()->isChecked());

        choose(w, u"车间"_qs);
        const FlexGrid &g = *w.WzxxQd();
        QCOMPARE(Column(g, 0), (QStringList{u"001"_qs, u"002"_qs, u"003"_qs, u"004"_qs}));
        QCOMPARE(Column(g, 1), (QStringList{u"001"_qs, u"001"_qs, u"001"_qs, u"002"_qs}));
        QCOMPARE(Column(g, 7), (QStringList{u"手机"_qs, u"工作服"_qs, u"图书资料"_qs, QString()}));
        QCOMPARE(Column(g, 6), (QStringList{u"5550001"_qs, u"5550001"_qs, u"5550001"_qs, u"5550002"_qs}));
        QCOMPARE(Column(g, 23), (QStringList{QString(), QString(), QString(), u"车间"_qs}));
        QCOMPARE(w.YgqdFrm()->title(), u"车间员工领用物资信息清单"_qs);
        QCOMPARE(w.ComBm()->property("Tag").toString(), u"车间"_qs);

        w.JzFlag()->setChecked(true);
        choose(w, u"车间"_qs);
        QCOMPARE(Column(g, 1), (QStringList{u"001"_qs, u"001"_qs, u"001"_qs, u"002"_qs, u"101"_qs}));
        QCOMPARE(g.TextMatrix(5, 4), u"办公室"_qs);
        QCOMPARE(g.TextMatrix(5, 7), u"笔记本电脑"_qs);

        // All departments ignore the part-time box.
        choose(w, u"所有部门"_qs);
        QCOMPARE(Column(g, 1), (QStringList{u"001"_qs, u"001"_qs, u"001"_qs, u"002"_qs, u"101"_qs, u"102"_qs}));

        w.CmdPrint_Click();
        QCOMPARE(m_env.logs.last(), qMakePair(u"执行员工物资清单打印功能"_qs, u"共有:6条信息打印或显示"_qs));
    }

    void stopKeepsTheRowsBuilt()
    {
        FrmYgWz w;
        w.show();
        bool closed = true;
        int employees = 0;
        w.setEmployeeObserver([&] {
            if (++employees == 1) {
                closed = w.close();
                w.CmdStop()->click();
            }
        });
        choose(w, u"车间"_qs);
        QVERIFY(!closed);
        QCOMPARE(Column(*w.WzxxQd(), 1), (QStringList{u"001"_qs, u"001"_qs, u"001"_qs}));
        QVERIFY(w.CmdStop()->isHidden());
        QVERIFY(w.close());
    }

    void panelIssuesSettlesDeletesAndSaves()
    {
        FrmYgWz w;
        choose(w, u"车间"_qs);
        open(w, u"001"_qs);
        IssuePanel &p = *w.WzFrm();
        QVERIFY(p.isVisibleTo(&w));
        QCOMPARE(p.YgBh()->text(), u"001"_qs);
        QCOMPARE(p.YgXm()->text(), u"张三"_qs);
        QCOMPARE(p.Ygbm()->text(), u"车间"_qs);
        QCOMPARE(Column(*p.WzQd(), 0), (QStringList{u"01"_qs, u"02"_qs, u"03"_qs}));
        QCOMPARE(p.WzQd()->TextMatrix(2, 2), u"L"_qs);

        // An incomplete entry changes nothing.
        p.Lysl()->setText(u"3"_qs);
        p.Lydj()->setText(u"12.5"_qs);
        p.AddWz_Click();
        QCOMPARE(Prompt::last().text, u"主要信息（物资品名，领用状态,号码型号）不能有空白！"_qs);
        QVERIFY(p.Lyje()->text().isEmpty());
        QVERIFY(p.changeMark().isEmpty());

        p.Lywz()->setEditText(u"手机<b>"_qs);
        p.Lyxh()->setText(u"X2"_qs);
        p.Lyzt()->setEditText(u"领用"_qs);
        p.Ysje()->setText(u"5"_qs);
        p.AddWz_Click();
        QCOMPARE(p.WzQd()->Rows(), 5);
        QCOMPARE(p.WzQd()->TextMatrix(4, 0), u"04"_qs);
        QCOMPARE(p.WzQd()->TextMatrix(4, 1), u"手机＜b＞"_qs);
        QCOMPARE(p.WzQd()->TextMatrix(4, 5), u"37.50"_qs);
        QCOMPARE(p.WzQd()->TextMatrix(4, 15), u"管理员"_qs);
        // An issue still out has no settlement date, whatever the picker shows.
        QCOMPARE(p.WzQd()->TextMatrix(4, FindColumn(*p.WzQd(), u"结算日期"_qs)), QString());
        QCOMPARE(p.Ysbzj()->text(), u"67.50"_qs);
        QCOMPARE(p.YsbzjYe()->text(), u"62.50"_qs);
        QVERIFY(p.Lywz()->currentText().isEmpty());
        QVERIFY(p.Lyxh()->text().isEmpty());
        QCOMPARE(p.changeMark(), u"增加"_qs);
        QCOMPARE(m_env.logs.last(), qMakePair(u"增加员工领用物资"_qs, u"物资：手机＜b＞，型号：X2，数量：3"_qs));

        // Settle with no entry chosen changes and logs nothing.
        const qsizetype logged = m_env.logs.size();
        p.WzQd()->setRow(0);
        p.Lywz()->setEditText(u"雨衣"_qs);
        p.Lyxh()->setText(u"L"_qs);
        p.Lyzt()->setEditText(u"归还"_qs);
        p.ModWz_Click();
        QCOMPARE(Prompt::last().text, u"请先在清单中选择要修改的物资！"_qs);
        QCOMPARE(m_env.logs.size(), logged);
        QCOMPARE(p.Lyxh()->text(), u"L"_qs);

        // Settle answered No changes nothing.
        p.WzQd()->setRow(2);
        p.WzQd_Click();
        QCOMPARE(p.Lywz()->currentText(), u"工作服"_qs);
        p.Lyzt()->setEditText(u"归还"_qs);
        Prompt::scriptAnswers({Prompt::No});
        p.ModWz_Click();
        QCOMPARE(p.WzQd()->TextMatrix(2, 4), u"领用"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        p.ModWz_Click();
        QCOMPARE(p.WzQd()->TextMatrix(2, 4), u"归还"_qs);
        QCOMPARE(p.WzQd()->TextMatrix(2, 0), u"02"_qs);
        QCOMPARE(p.WzQd()->TextMatrix(2, FindColumn(*p.WzQd(), u"结算日期"_qs)),
                 p.Lyjsrq()->date().toString(u"yyyy-MM-dd"_qs));
        QCOMPARE(p.changeMark(), u"修改"_qs);

        // Delete keeps the numbers of the rows left.
        p.WzQd()->setRow(1);
        p.DelWz_Click();
        QCOMPARE(Column(*p.WzQd(), 0), (QStringList{u"02"_qs, u"03"_qs, u"04"_qs}));
        QCOMPARE(p.changeMark(), u"删除"_qs);
        QCOMPARE(m_env.logs.last(), qMakePair(u"删除员工领用物资"_qs, u"物资：手机，型号：A1，数量："_qs));

        // Cancel keeps the panel; Yes stores the list renumbered.
        Prompt::scriptAnswers({Prompt::Cancel});
        p.ExitCmd_Click();
        QVERIFY(p.isVisibleTo(&w));
        Prompt::scriptAnswers({Prompt::Yes});
        p.ExitCmd_Click();
        QVERIFY(!p.isVisibleTo(&w));
        QVERIFY(p.changeMark().isEmpty());
        QVERIFY(m_env.messages.contains(u"成功:领用物资信息保存成功！"_qs));
        QCOMPARE(m_env.logs.last(), qMakePair(u"员工领用物资修改成功"_qs, u"员工:001"_qs));

        const QString record = ApiReadRecord(kDetail, u"车间"_qs, u"001"_qs);
        const QString list = TopLevelField(record, u"物资领用"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(list, u"01"_qs), u"物资品种"_qs), u"工作服"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(list, u"01"_qs), u"领用状态"_qs), u"归还"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(list, u"03"_qs), u"合计金额"_qs), u"37.50"_qs);
        QVERIFY(ClientGetTagValue(list, u"04"_qs).isEmpty());
        // Everything else of the record stays as it was.
        QCOMPARE(TopLevelField(record, u"应收保证金余额"_qs), u"300.00"_qs);
        QCOMPARE(TopLevelField(record, u"已收保证金"_qs), u"200.00"_qs);
        QCOMPARE(TopLevelField(record, u"联系电话"_qs), u" 5550001 "_qs);

        // The list is not refreshed by the save.
        QCOMPARE(w.WzxxQd()->TextMatrix(1, 7), u"手机"_qs);
    }

    void panelExitWithoutChangesAndDroppedChanges()
    {
        FrmYgWz w;
        choose(w, u"办公室"_qs);
        open(w, u"102"_qs);
        IssuePanel &p = *w.WzFrm();
        QVERIFY(p.isVisibleTo(&w));
        QCOMPARE(p.WzQd()->Rows(), 1);
        // A second double click while the panel is open does nothing.
        open(w, u"101"_qs);
        QCOMPARE(p.YgBh()->text(), u"102"_qs);
        const int prompts = Prompt::history().size();
        p.ExitCmd_Click();
        QCOMPARE(Prompt::history().size(), prompts);
        QVERIFY(!p.isVisibleTo(&w));

        // Deleting the only entry and saving removes the list.
        open(w, u"101"_qs);
        QCOMPARE(p.WzQd()->Rows(), 2);
        p.WzQd()->setRow(1);
        p.DelWz_Click();
        QCOMPARE(p.WzQd()->Rows(), 1);
        Prompt::scriptAnswers({Prompt::No});
        p.ExitCmd_Click();
        QVERIFY(TopLevelField(ApiReadRecord(kDetail, u"办公室"_qs, u"101"_qs), u"物资领用"_qs).contains(u"T9"_qs));
        open(w, u"101"_qs);
        p.WzQd()->setRow(1);
        p.DelWz_Click();
        Prompt::scriptAnswers({Prompt::Yes});
        p.ExitCmd_Click();
        const QString record = ApiReadRecord(kDetail, u"办公室"_qs, u"101"_qs);
        QVERIFY(!record.contains(u"物资领用"_qs));
        QCOMPARE(TopLevelField(record, u"兼职部门2"_qs), u"车间"_qs);

        // A row whose record is gone leaves the panel closed.
        FlexGrid &g = *w.WzxxQd();
        g.setTextMatrix(1, 1, u"999"_qs);
        g.setRow(1);
        w.WzxxQd_DblClick();
        QVERIFY(!p.isVisibleTo(&w));
    }

    // A save whose fresh read fails says so and keeps the panel open with
    // its changes; once the record is back, the save stores them.
    // Closing the window over unsaved changes of the panel asks first.
    void closingAsksForThePanelsChanges()
    {
        FrmYgWz w;
        w.show();
        choose(w, u"车间"_qs);
        open(w, u"001"_qs);
        IssuePanel &p = *w.WzFrm();
        QVERIFY(p.isVisibleTo(&w));
        const QString stored = ApiReadRecord(kDetail, u"车间"_qs, u"001"_qs);
        const int entries = p.WzQd()->Rows();
        p.Lywz()->setEditText(u"雨衣"_qs);
        p.Lyxh()->setText(u"R1"_qs);
        p.Lyzt()->setEditText(u"领用"_qs);
        p.Lysl()->setText(u"1"_qs);
        p.Lydj()->setText(u"10"_qs);
        p.AddWz_Click();
        QCOMPARE(p.WzQd()->Rows(), entries + 1);
        Prompt::scriptAnswers({Prompt::Cancel});
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(p.isVisibleTo(&w));
        QCOMPARE(p.WzQd()->Rows(), entries + 1);
        // Declined: the window closes and nothing is stored.
        Prompt::scriptAnswers({Prompt::No});
        QVERIFY(w.close());
        QCOMPARE(ApiReadRecord(kDetail, u"车间"_qs, u"001"_qs), stored);
        Prompt::scriptAnswers({});
    }

    void aFailedSaveKeepsThePanelAndItsChanges()
    {
        FrmYgWz w;
        choose(w, u"车间"_qs);
        open(w, u"001"_qs);
        IssuePanel &p = *w.WzFrm();
        QVERIFY(p.isVisibleTo(&w));
        const int rows = p.WzQd()->Rows();
        p.WzQd()->setRow(1);
        p.DelWz_Click();
        const QString kept = ApiReadRecord(kDetail, u"车间"_qs, u"001"_qs);
        QCOMPARE(ApiDeleteRecord(kDetail, u"车间"_qs, u"001"_qs), qint16(0));
        Prompt::scriptAnswers({Prompt::Yes, Prompt::Ok});
        p.ExitCmd_Click();
        QCOMPARE(Prompt::last().text, u"员工记录无法读取，领用物资信息没有保存！"_qs);
        QVERIFY(p.isVisibleTo(&w));
        QCOMPARE(p.WzQd()->Rows(), rows - 1);
        for (const auto &entry : m_env.logs)
            QVERIFY(entry.first != u"员工领用物资修改成功"_qs);
        QCOMPARE(ApiModifyRecord(kDetail, u"车间"_qs, u"001"_qs, kept), qint16(0));
        Prompt::scriptAnswers({Prompt::No});
        p.ExitCmd_Click();
        QVERIFY(!p.isVisibleTo(&w));
    }

    void queryListsMatchingIssues()
    {
        FrmYgWz w;
        CmnQuery &q = CmnQuery::instance();
        CmnSubQuery &sub = CmnSubQuery::instance();
        // A cancelled condition window ends the query at once.
        bool subShown = false;
        sub.modalDisplay().setDriver([&](QWidget &) { subShown = true; });
        w.Scancmd_Click();
        QVERIFY(!subShown);

        q.modalDisplay().setDriver([&](QWidget &) {
            q.setTag(u"<记录查询条件><00><关系>并且</关系><对象>姓名</对象><条件>等于</条件><目标>张三</目标></00>"
                     "</记录查询条件>"_qs);
        });
        sub.modalDisplay().setDriver([&](QWidget &) {
            sub.setTag(u"<记录查询条件><00><关系>并且</关系><对象>号码型号</对象><条件>不等于</条件><目标>B</目标>"
                       "</00></记录查询条件><记录查询字段>物资领用</记录查询字段>"_qs);
        });
        QList<QStringList> rows;
        CmnGrd::instance().modalDisplay().setDriver([&](QWidget &) {
            const FlexGrid &G = *CmnGrd::instance().Grd();
            for (int r = 0; r < G.Rows(); ++r)
                rows << QStringList{G.TextMatrix(r, 0), G.TextMatrix(r, 2), G.TextMatrix(r, 13), G.TextMatrix(r, 14)};
            QCOMPARE(G.Cols(), 28);
        });
        w.Scancmd_Click();
        q.modalDisplay().setDriver({});
        sub.modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
        QCOMPARE(rows.value(0), (QStringList{u"编号"_qs, u"姓名"_qs, u"物资品种"_qs, u"号码型号"_qs}));
        QCOMPARE(rows.mid(1), (QList<QStringList>{{u"001"_qs, u"张三"_qs, u"工作服"_qs, u"L"_qs},
                                                  {u"001"_qs, u"张三"_qs, u"手机＜b＞"_qs, u"X2"_qs}}));
    }
};

QTEST_MAIN(TestMaterialsWindow)
#include "test_materials_window.moc"
