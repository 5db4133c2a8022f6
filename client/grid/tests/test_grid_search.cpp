// The searches run against the real Tesselsvr on loopback over real
// database files; only the modal displays and the message boxes are played.
#include "ClientLogin.h"
#include "ClientTagText.h"
#include "CmnGrd.h"
#include "CmnQuery.h"
#include "CmnSubQuery.h"
#include "ConditionPanel.h"
#include "DelayRelay.h"
#include "ClientThroughRelay.h"
#include "ErrorReplyRelay.h"
#include "ShellEnv.h"
#include "WaitFrm.h"
#include "GridFixture.h"
#include "QuerySearch.h"
#include "QueryText.h"
#include "Prompt.h"
#include "ServApi.h"
#include "ServApiCommands.h"
#include "ServerFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

const QString kItem = QStringLiteral("操作记录信息");

QString logRecord(const QString &name, const QString &op, const QString &content, const QString &remark)
{
    return u"  <"_qs + name + u">\r\n<操作员>"_qs + op + u"</操作员>\r\n<操作内容>"_qs + content
        + u"</操作内容>\r\n<备注>"_qs + remark + u"</备注>\r\n  </"_qs + name + u">\r\n"_qs;
}

QString logFile(const QString &records)
{
    return u"<库说明>\r\n</库说明>\r\n<"_qs + kItem + u">\r\n"_qs + records + u"</"_qs + kItem + u">\r\n"_qs;
}

const QString kByOperator = QStringLiteral(
    "<记录查询条件><00>\r\n <关系>并且</关系>\r\n <对象>操作员</对象>\r\n <条件>等于</条件>\r\n <目标>张三</目标>\r\n"
    "</00>\r\n</记录查询条件>\r\n");

const QStringList kHeader = {u"记录名"_qs, u"操作员"_qs, u"操作内容"_qs, u"备注"_qs};

// The sub-record query "名称 尾部等于 笔" on 物资领用, as the operator
// composes it in the sub-record query window.
QString pensQuery()
{
    CmnSubQuery &s = CmnSubQuery::instance();
    s.Unload();
    s.RegisterSubFields(u"物资领用"_qs, {u"名称"_qs, u"数量"_qs});
    s.Fld()->setCurrentIndex(0);
    s.Cnd()->setCurrentIndex(s.Cnd()->findText(u"尾部等于"_qs));
    s.Vl()->setCurrentText(u"笔"_qs);
    s.Add_cmd_Click();
    s.Search_cmd_Click();
    return s.Tag();
}

void prepareResultGrid(const QStringList &header)
{
    CmnGrd &g = CmnGrd::instance();
    g.Grd()->Clear();
    g.Grd()->setCols(int(header.size()));
    g.Grd()->setRows(1);
    for (int c = 0; c < header.size(); ++c)
        g.Grd()->setTextMatrix(0, c, header.at(c));
}

} // namespace

class TestGridSearch : public QObject
{
    Q_OBJECT

    ServerFixture m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.writeText("USER.QEX", kOperators));
        QVERIFY(m_server.writeText(
            "log/d1.qex",
            logFile(logRecord(u"080001"_qs, u"张三"_qs, u"登录"_qs, u"第一\r\n  行\r\n第二行"_qs)
                    + logRecord(u"080002"_qs, u"李四"_qs, u"登录"_qs, QString())
                    + logRecord(u"080003"_qs, u"张三"_qs, u"退出"_qs, u"  空格  "_qs))));
        QVERIFY(m_server.writeText("log/d3.qex", logFile(logRecord(u"090001"_qs, u"张三"_qs, u"查询"_qs, u"x"_qs))));
        QString many;
        for (int i = 0; i < 3; ++i)
            many += logRecord(u"10000"_qs + QString::number(i), u"张三"_qs, u"多"_qs, QString());
        QVERIFY(m_server.writeText("log/many.qex", logFile(many)));
        // Every other record of a busy day is 张三's; on a long day only two.
        QString busy, sparse;
        for (int i = 0; i < 200; ++i)
            busy += logRecord(QStringLiteral("11%1").arg(i, 4, 10, QLatin1Char('0')), i % 2 ? u"李四"_qs : u"张三"_qs,
                              u"修改员工信息"_qs, QStringLiteral("员工部门:部门%1,编号:%2").arg(i % 10).arg(i));
        for (int i = 0; i < 400; ++i)
            sparse += logRecord(QStringLiteral("12%1").arg(i, 4, 10, QLatin1Char('0')),
                                i == 7 || i == 300 ? u"张三"_qs : u"李四"_qs, u"修改员工信息"_qs,
                                QStringLiteral("员工部门:部门%1,编号:%2").arg(i % 10).arg(i));
        QVERIFY(m_server.writeText("log/busy.qex", logFile(busy)));
        QVERIFY(m_server.writeText("log/sparse.qex", logFile(sparse)));
        QVERIFY(m_server.writeText(
            "staff.qex",
            u"<库说明>\r\n</库说明>\r\n<车间>\r\n"
            "  <0001>\r\n<姓名>甲</姓名>\r\n<物资领用>\r\n<01>\r\n<名称>钢笔</名称>\r\n<数量>2</数量>\r\n</01>\r\n"
            "<02>\r\n<名称>铅笔</名称>\r\n<数量>5</数量>\r\n</02>\r\n<03>\r\n<名称>毛笔</名称>\r\n<数量>3</数量>\r\n</03>\r\n"
            "<04>\r\n<名称>本子</名称>\r\n<数量>9</数量>\r\n</04>\r\n</物资领用>\r\n  </0001>\r\n"
            "  <0002>\r\n<姓名>乙</姓名>\r\n<物资领用>\r\n<01>\r\n<名称>本子</名称>\r\n<数量>1</数量>\r\n</01>\r\n"
            "</物资领用>\r\n  </0002>\r\n</车间>\r\n"_qs));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
    }

    void init()
    {
        Prompt::setScript({});
        Prompt::clearHistory();
        SetCommandObserver({});
        ResetCommandCaches();
        CmnGrd &g = CmnGrd::instance();
        g.setTimerTag(QString());
        g.Unload();
        prepareResultGrid(kHeader);
    }

    void conditionsFillRowsByHeader()
    {
        CmnGrd &g = CmnGrd::instance();
        qint16 stop = 0;
        bool stopShown = false;
        SetCommandObserver([&](const QString &) { stopShown = stopShown || g.CmdStop()->isVisibleTo(&g); });
        CmnQuery::instance().CmnSearch(u"log\\d1.qex"_qs, kItem, kByOperator, 0, stop);
        QCOMPARE(stop, qint16(0));
        QCOMPARE(g.Grd()->Rows(), 3);
        QCOMPARE(GridRow(*g.Grd(), 1), (QStringList{u"080001"_qs, u"张三"_qs, u"登录"_qs, u"第一 行 第二行"_qs}));
        QCOMPARE(GridRow(*g.Grd(), 2), (QStringList{u"080003"_qs, u"张三"_qs, u"退出"_qs, u"空格"_qs}));
        QCOMPARE(g.timerTag(), u"Wait"_qs);
        QVERIFY(stopShown);
        QVERIFY(g.CmdStop()->isHidden());

        // Without a record-name column every column comes from the fields;
        // a second call appends.
        g.Grd()->setTextMatrix(0, 0, u"操作内容"_qs);
        CmnQuery::instance().CmnSearch(u"log\\d3.qex"_qs, kItem, kByOperator, -1, stop);
        QCOMPARE(g.Grd()->Rows(), 4);
        QCOMPARE(GridRow(*g.Grd(), 3), (QStringList{u"查询"_qs, u"张三"_qs, u"查询"_qs, u"x"_qs}));
    }

    void keywordsChooseTheKeywordSearch()
    {
        QStringList words;
        SetCommandObserver([&](const QString &r) { words << ClientGetTagValue(r, u"命令"_qs); });
        qint16 stop = 0;
        CmnQuery::instance().CmnSearch(u"log\\d1.qex"_qs, kItem,
                                       KeywordSetText(QString(), u"李四"_qs, QString()), 0, stop);
        QVERIFY(words.contains(u"查找记录"_qs));
        QVERIFY(!words.contains(u"字段查找"_qs));
        QCOMPARE(GridColumn(*CmnGrd::instance().Grd(), 0), (QStringList{u"记录名"_qs, u"080002"_qs}));

        words.clear();
        CmnQuery::instance().CmnSearch(u"log\\d3.qex"_qs, kItem, KeywordSetText({}, {}, {}), 0, stop);
        QVERIFY(words.contains(u"字段查找"_qs));
        QCOMPARE(stop, qint16(0));
    }

    void missingFileEndsQuietly()
    {
        CmnGrd &g = CmnGrd::instance();
        qint16 stop = 0;
        CmnQuery::instance().CmnSearch(u"log\\d2.qex"_qs, kItem, kByOperator, 0, stop);
        QCOMPARE(stop, qint16(0));
        QCOMPARE(g.Grd()->Rows(), 1);
        QVERIFY(g.timerTag().isEmpty());
        QVERIFY(Prompt::history().isEmpty());
    }

    void capOfTheResultWindow()
    {
        CmnGrd &g = CmnGrd::instance();
        g.Grd()->setRows(5000); // 4999 data rows
        qint16 stop = 0;
        CmnQuery::instance().CmnSearch(u"log\\many.qex"_qs, kItem, kByOperator, 0, stop);
        QCOMPARE(g.Grd()->Rows(), 5001);
        QCOMPARE(stop, kSearchCapped); // the caller's loop over files ends at the cap
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, u"清单太多，多于5000条，请重新设定条件再查询！"_qs);
        QCOMPARE(Prompt::last().title, u"无法继续查询"_qs);
    }

    void stopButtonEndsTheCallerLoop()
    {
        CmnGrd &g = CmnGrd::instance();
        // The operator stops while the hit list is on its way.
        SetCommandObserver([&](const QString &r) {
            if (r.contains(u"字段查找"_qs))
                g.CmdStop_Click();
        });
        qint16 stop = 0;
        int files = 0;
        for (const QString &f : {u"log\\many.qex"_qs, u"log\\d1.qex"_qs}) {
            ++files;
            CmnQuery::instance().CmnSearch(f, kItem, kByOperator, 0, stop);
            if (stop != 0)
                break;
        }
        QCOMPARE(files, 1);
        QCOMPARE(stop, qint16(1));
        QCOMPARE(g.Grd()->Rows(), 2);
        QCOMPARE(g.timerTag(), u"Abort"_qs);
    }

    void searchIntoTheCallersGrid()
    {
        FlexGrid grid;
        FillGrid(grid, {kHeader});
        QWidget stopControl;
        stopControl.setVisible(false);
        stopControl.setHidden(false); // shown, as the caller does, in a window that is not on screen
        qint16 stop = 0;
        CmnQuery::instance().CmnSearchToGrid(u"log\\many.qex"_qs, kItem, kByOperator, 0, stop, grid, stopControl);
        QCOMPARE(stop, qint16(0));
        QCOMPARE(grid.Rows(), 4);
        QVERIFY(CmnGrd::instance().timerTag().isEmpty());

        FillGrid(grid, {kHeader});
        SetCommandObserver([&](const QString &r) {
            if (r.contains(u"字段查找"_qs))
                stopControl.hide();
        });
        CmnQuery::instance().CmnSearchToGrid(u"log\\many.qex"_qs, kItem, kByOperator, 0, stop, grid, stopControl);
        QCOMPARE(stop, qint16(1));
        QCOMPARE(grid.Rows(), 2);
    }

    void aSecondSearchDuringTheWaitIsRefused()
    {
        CmnGrd &g = CmnGrd::instance();
        qint16 nested = 0;
        bool once = false;
        SetCommandObserver([&](const QString &r) {
            if (!once && r.contains(u"字段查找"_qs)) {
                once = true;
                CmnQuery::instance().CmnSearch(u"log\\d3.qex"_qs, kItem, kByOperator, 0, nested);
            }
        });
        qint16 stop = 0;
        CmnQuery::instance().CmnSearch(u"log\\d1.qex"_qs, kItem, kByOperator, 0, stop);
        QCOMPARE(nested, kSearchFailed);
        QCOMPARE(stop, qint16(0));
        QCOMPARE(GridColumn(*g.Grd(), 0), (QStringList{u"记录名"_qs, u"080001"_qs, u"080003"_qs}));
    }

    void subRecordsGiveOneRowEach()
    {
        CmnSubQuery &s = CmnSubQuery::instance();
        const QString mSub = pensQuery();
        QVERIFY(mSub.contains(u"<记录查询字段>物资领用</记录查询字段>"_qs));

        prepareResultGrid({u"记录名"_qs, u"姓名"_qs, u"名称"_qs, u"数量"_qs});
        const QString all = ConditionSetText({{QString(), u"记录名"_qs, u"首部等于"_qs, u"000"_qs}}, QString());
        qint16 stop = 0;
        s.CmnSearchSub(u"staff.qex"_qs, u"车间"_qs, all, 0, stop, mSub, 2);
        CmnGrd &g = CmnGrd::instance();
        QCOMPARE(stop, qint16(0));
        QCOMPARE(g.Grd()->Rows(), 4);
        QCOMPARE(GridRow(*g.Grd(), 1), (QStringList{u"0001"_qs, u"甲"_qs, u"钢笔"_qs, u"2"_qs}));
        QCOMPARE(GridRow(*g.Grd(), 3), (QStringList{u"0001"_qs, u"甲"_qs, u"毛笔"_qs, u"3"_qs}));

        // SubCol at the end: every column from the main record.
        prepareResultGrid({u"记录名"_qs, u"姓名"_qs});
        s.CmnSearchSub(u"staff.qex"_qs, u"车间"_qs, all, 0, stop, mSub, 2);
        QCOMPARE(GridColumn(*g.Grd(), 1), (QStringList{u"姓名"_qs, u"甲"_qs, u"甲"_qs, u"甲"_qs}));

        // No sub-record field: one row per main record.
        prepareResultGrid({u"记录名"_qs, u"姓名"_qs});
        s.CmnSearchSub(u"staff.qex"_qs, u"车间"_qs, all, 0, stop, QString(), 2);
        QCOMPARE(GridColumn(*g.Grd(), 0), (QStringList{u"记录名"_qs, u"0001"_qs, u"0002"_qs}));
    }

    // The cap is said once and holds over the files of one search, also for
    // hits that give several rows each.
    void capStopsAtTheCapOnce()
    {
        CmnGrd &g = CmnGrd::instance();
        g.Grd()->setRows(5000); // 4999 data rows
        qint16 stop = 0;
        // A caller that goes on with the next file whatever the flag says.
        for (const QString &f : {u"log\\many.qex"_qs, u"log\\d1.qex"_qs, u"log\\d3.qex"_qs})
            CmnQuery::instance().CmnSearch(f, kItem, kByOperator, 0, stop);
        QCOMPARE(g.Grd()->Rows(), 5001);
        QCOMPARE(Prompt::history().size(), 1);
        QVERIFY(stop & kSearchCapped);

        CmnSubQuery &s = CmnSubQuery::instance();
        const QString mSub = pensQuery();
        prepareResultGrid({u"记录名"_qs, u"姓名"_qs, u"名称"_qs, u"数量"_qs});
        g.Grd()->setRows(4999); // 4998 data rows; the first record gives three
        const QString all = ConditionSetText({{QString(), u"记录名"_qs, u"首部等于"_qs, u"000"_qs}}, QString());
        Prompt::clearHistory();
        stop = 0;
        s.CmnSearchSub(u"staff.qex"_qs, u"车间"_qs, all, 0, stop, mSub, 2);
        QCOMPARE(g.Grd()->Rows(), 5001);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(stop, kSearchCapped);
    }

    // A stopped search and one whose hit list never came keep the rows they
    // found, show them and say why the list is not whole.
    void stoppedOrFailedSearchShowsTheRowsFound_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<qint16>("flag");
        QTest::addColumn<QString>("why");
        QTest::newRow("stopped") << false << kSearchStopped << u"查询已中止"_qs;
        QTest::newRow("timed out") << true << kSearchFailed << u"查询出错"_qs;
    }
    void stoppedOrFailedSearchShowsTheRowsFound()
    {
        QFETCH(bool, timeOut);
        QFETCH(qint16, flag);
        QFETCH(QString, why);
        CmnGrd &g = CmnGrd::instance();
        DelayRelay relay(m_server.port());
        qint16 stop = 0;
        if (!timeOut) {
            SetCommandObserver([&](const QString &r) {
                if (r.contains(u"字段查找"_qs))
                    g.CmdStop_Click();
            });
            for (const QString &f : {u"log\\d1.qex"_qs, u"log\\many.qex"_qs}) {
                CmnQuery::instance().CmnSearch(f, kItem, kByOperator, 0, stop);
                if (stop != 0)
                    break;
            }
        } else {
            // The second file's hit list is held past the client's patience.
            QVERIFY(relay.listen() != 0);
            relay.setDelay(0);
            QCOMPARE(ApiConnect("127.0.0.1", relay.port()), qint16(0));
            QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
            CmnQuery::instance().CmnSearch(u"log\\d1.qex"_qs, kItem, kByOperator, 0, stop);
            QCOMPARE(stop, qint16(0));
            SetCommandObserver([&](const QString &r) {
                if (r.contains(u"字段查找"_qs)) {
                    relay.setDelay(3000);
                    SetResponseTimeoutMs(300);
                }
            });
            CmnQuery::instance().CmnSearch(u"log\\many.qex"_qs, kItem, kByOperator, 0, stop);
            SetCommandObserver({});
            SetResponseTimeoutMs(5000);
            relay.dropAll();
            QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
            QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
        }
        SetCommandObserver({});
        QCOMPARE(stop, flag);
        const int found = g.Grd()->Rows() - 1;
        QVERIFY(found >= 1);
        QStringList shownRows;
        g.modalDisplay().setDriver([&](QWidget &) {
            QTRY_VERIFY_WITH_TIMEOUT(g.timerTag().isEmpty(), 3000);
            shownRows = GridColumn(*g.GrdView(), 0);
        });
        ShowSearchResult(stop);
        g.modalDisplay().setDriver({});
        QCOMPARE(shownRows.size(), found + 1);
        QVERIFY(shownRows.contains(u"080001"_qs));
        QVERIFY2(Prompt::last().text.startsWith(why), qPrintable(Prompt::last().text));
        QVERIFY(Prompt::last().text.contains(QStringLiteral("%1条").arg(found)));
    }

    // An error reply to any step of a search is no "nothing": the rows found
    // before it stay, and the search says it failed; a file the server does
    // not have is still nothing to find.
    void errorRepliesAreNotNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<qint16>("flag");
        QTest::newRow("check fails") << u"检查数据库"_qs << u"访问错误"_qs << u"d3"_qs << kSearchFailed;
        QTest::newRow("check times out") << u"检查数据库"_qs << u"命令响应超时"_qs << u"d3"_qs << kSearchFailed;
        QTest::newRow("no such file") << u"检查数据库"_qs << u"数据库不存在"_qs << u"d3"_qs << qint16(0);
        QTest::newRow("hit list fails") << u"字段查找"_qs << u"访问错误"_qs << u"d3"_qs << kSearchFailed;
        // However the hits' records are read: one by one or the item whole.
        QTest::newRow("record read fails") << u"读取记录|缓冲读取记录"_qs << u"访问错误"_qs << u"d3"_qs << kSearchFailed;
    }
    void errorRepliesAreNotNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, error);
        QFETCH(QString, contains);
        QFETCH(qint16, flag);
        ErrorReplyRelay relay(m_server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        const QStringList words = command.split(u'|');
        relay.setRule([=](const QString &request) {
            for (const QString &word : words)
                if (request.contains(u"<命令>"_qs + word + u"</命令>"_qs) && request.contains(contains))
                    return error;
            return QString();
        });
        const QStringList days{u"log\\d1.qex"_qs, u"log\\d3.qex"_qs};

        // Into the result window: the caller's report says it.
        CmnGrd &g = CmnGrd::instance();
        qint16 stop = 0;
        for (const QString &f : days) {
            CmnQuery::instance().CmnSearch(f, kItem, kByOperator, 0, stop);
            if (stop != 0)
                break;
        }
        QCOMPARE(stop, flag);
        QCOMPARE(GridColumn(*g.Grd(), 0), (QStringList{u"记录名"_qs, u"080001"_qs, u"080003"_qs}));

        // Into a caller's grid: the search itself tells it once, in the prompt window.
        ResetCommandCaches();
        FlexGrid grid;
        FillGrid(grid, {kHeader});
        QWidget stopControl;
        stopControl.setHidden(false);
        WaitFrm &prompt = WaitFrm::instance();
        const qsizetype told = prompt.history().size();
        stop = 0;
        for (const QString &f : days) {
            CmnQuery::instance().CmnSearchToGrid(f, kItem, kByOperator, 0, stop, grid, stopControl);
            if (stop != 0)
                break;
        }
        QCOMPARE(stop, flag);
        QCOMPARE(GridColumn(grid, 0), (QStringList{u"记录名"_qs, u"080001"_qs, u"080003"_qs}));
        QCOMPARE(prompt.history().size(), told + (flag ? 1 : 0));
        if (flag)
            QCOMPARE(prompt.messageText(), kReadFailedNotice);
        QVERIFY(relay.answered() >= 1);

        relay.dropAll();
        QCOMPARE(ConnectAndLogIn(m_server.port(), u"ADMIN"_qs, u"pw"_qs), QString());
    }

    // Without rows a stop is said as a stop, not as "nothing found".
    void stoppedWithoutRowsSaysSo()
    {
        ShowSearchResult(kSearchStopped);
        QCOMPARE(Prompt::last().text, u"查询已中止，没有找到满足条件的信息！"_qs);
        ShowSearchResult(0);
        QCOMPARE(Prompt::last().text, u"没有找到满足条件的信息！"_qs);
    }

    // A caller's whole road: the query window, one search per day file, the
    // result window on "Check".
    void queryOverDayFiles()
    {
        CmnQuery &q = CmnQuery::instance();
        q.Unload();
        q.setLogWriter({});
        q.setWindowTitle(u"系统操作记录查询"_qs);
        q.Fld()->addItems(kHeader);
        q.modalDisplay().setDriver([&](QWidget &) {
            ConditionPanel &p = q.panel();
            p.Fld()->setCurrentIndex(p.Fld()->findText(u"操作员"_qs));
            p.Cnd()->setCurrentIndex(p.Cnd()->findText(u"等于"_qs));
            p.Vl()->setCurrentText(u"张三"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(q.Add_cmd()->isEnabled(), 3000);
            q.Add_cmd()->click();
            QTRY_VERIFY_WITH_TIMEOUT(q.Search_cmd()->isEnabled(), 3000);
            q.Search_cmd()->click();
        });
        q.showModal();
        const QString M = q.Tag();
        QVERIFY(!M.isEmpty());

        CmnGrd &g = CmnGrd::instance();
        g.show();
        prepareResultGrid(kHeader);
        qint16 stop = 0;
        for (const QString &day : {u"d1"_qs, u"d2"_qs, u"d3"_qs}) {
            q.CmnSearch(u"log\\"_qs + day + u".qex"_qs, kItem, M, 0, stop);
            if (stop != 0)
                break;
        }
        g.hide();
        QCOMPARE(stop, qint16(0));
        QStringList shownRows;
        g.modalDisplay().setDriver([&](QWidget &) {
            g.setTimerTag(u"Check"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(g.timerTag().isEmpty(), 3000);
            shownRows = GridColumn(*g.GrdView(), 0);
        });
        g.showModal();
        QCOMPARE(shownRows, (QStringList{u"记录名"_qs, u"080001"_qs, u"080003"_qs, u"090001"_qs}));
        g.modalDisplay().setDriver({});
        q.modalDisplay().setDriver({});
    }

    // Where the hits would bring more than the whole file one at a time, the
    // item comes in one reply; the rows are what the reads hit by hit give.
    void manyHitsComeInOneReply_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("wholeReads");
        QTest::addColumn<int>("hitReads");
        QTest::newRow("every other record") << u"log\\busy.qex"_qs << 100 << 1 << 0;
        QTest::newRow("two hits in a long day") << u"log\\sparse.qex"_qs << 2 << 0 << 2;
    }

    void manyHitsComeInOneReply()
    {
        QFETCH(QString, file);
        QFETCH(int, hits);
        QFETCH(int, wholeReads);
        QFETCH(int, hitReads);
        CmnGrd &g = CmnGrd::instance();
        int whole = 0, buffered = 0;
        SetCommandObserver([&](const QString &r) {
            whole += r.contains(u"<命令>读取记录</命令>"_qs);
            buffered += r.contains(u"<命令>缓冲读取记录</命令>"_qs);
        });
        qint16 stop = 0;
        CmnQuery::instance().CmnSearch(file, kItem, kByOperator, 0, stop);
        SetCommandObserver({});
        QCOMPARE(g.Grd()->Rows(), hits + 1);
        QCOMPARE(whole, wholeReads);
        QCOMPARE(buffered, hitReads);
        // The rows as the reads hit by hit fill them.
        ResetCommandCaches();
        for (int r = 1; r <= hits; ++r) {
            const QString name = g.Grd()->TextMatrix(r, 0);
            const QString record = ApiReadRecordBuffered(file, kItem, name);
            for (int c = 1; c < kHeader.size(); ++c)
                QCOMPARE(g.Grd()->TextMatrix(r, c), SearchCellValue(record, kHeader.at(c)));
        }
    }

    void cleanupTestCase()
    {
        SetCommandObserver({});
        m_server.stop();
    }
};

QTEST_MAIN(TestGridSearch)
#include "test_grid_search.moc"
