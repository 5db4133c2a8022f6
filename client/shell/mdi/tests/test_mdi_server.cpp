#include "MdiTestSupport.h"

#include "FakeFeature.h"
#include "GateTable.h"
#include "aboutfrm.h"

#include <Clock.h>
#include <FileTransfer.h>
#include <Prompt.h>
#include <ServApiCommands.h>

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

const QStringList kTwenty = {
    u"考勤登记"_qs, u"考勤修订"_qs, u"考勤查询"_qs, u"统计查询"_qs, u"统计处理"_qs, u"部门信息"_qs, u"员工查询"_qs,
    u"员工信息"_qs, u"员工账目"_qs, u"领用物资"_qs, u"门卫操作"_qs, u"门锁控制"_qs, u"远程观察"_qs, u"门卫登记"_qs,
    u"传达收发"_qs, u"用户管理"_qs, u"分类参数"_qs, u"参数设定"_qs, u"操作记录"_qs, u"修改密码"_qs,
};
// The two names the gates test besides the twenty.
const QStringList kExtra = {u"记录检查"_qs, u"考勤统计"_qs};

QString lines(const QStringList &names)
{
    QString out;
    for (const QString &n : names)
        out += n + u"\r\n"_qs;
    return out;
}

QString single(int i)
{
    return u"P%1"_qs.arg(i + 1, 2, 10, QLatin1Char('0'));
}

QList<TestOperator> operators()
{
    QList<TestOperator> ops;
    ops << TestOperator{u"ADMIN"_qs, u"<姓名>管理员</姓名>\r\n<密码>Adm-1</密码>\r\n<岗位码>"_qs
                                         + lines(kTwenty + kExtra) + u"</岗位码>\r\n"_qs};
    const QStringList each = kTwenty + kExtra;
    for (int i = 0; i < each.size(); ++i)
        ops << TestOperator{single(i), u"<岗位码>"_qs + each.at(i) + u"\r\n</岗位码>\r\n"_qs};
    ops << TestOperator{u"NONE"_qs, u"<姓名>无权限</姓名>\r\n"_qs};
    ops << TestOperator{u"BOSS"_qs, u"<姓名>主管</姓名>\r\n<密码>Boss-2</密码>\r\n<岗位码>"_qs
                                        + lines({u"部门信息"_qs, u"门卫操作"_qs, u"考勤修订"_qs, u"统计查询"_qs,
                                                 u"考勤查询"_qs})
                                        + u"</岗位码>\r\n"_qs};
    ops << TestOperator{u"CLERK"_qs, u"<姓名>文员</姓名>\r\n<密码>Clerk-3</密码>\r\n<岗位码>"_qs
                                         + lines({u"考勤修订"_qs, u"员工信息"_qs}) + u"</岗位码>\r\n"_qs};
    return ops;
}

const QString kNotice = u"权限:没有权限修改自身密码！"_qs;

} // namespace

class TestMdiServer : public QObject
{
    Q_OBJECT

private:
    MdiRig rig;
    int m_actions = 0;
    int m_afterUserfrm = 0;
    int m_dateReads = 0;

    QWidget *feature(const QString &name) { return rig.features().window(name); }
    FakeFeature *fake(const QString &name) { return dynamic_cast<FakeFeature *>(feature(name)); }

    void hideAllFeatures()
    {
        for (const Gate &g : GateTable())
            if (QWidget *w = feature(g.window))
                w->close();
        for (const QString &n : {u"CmnGrd"_qs, u"CmnQuery"_qs})
            if (QWidget *w = feature(n))
                w->close();
        QTRY_VERIFY(!feature(u"SetPass"_qs) || !feature(u"SetPass"_qs)->isVisible());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(rig.start(operators()), qPrintable(rig.fixture.serverOutput()));
        FeatureRegistry &f = rig.features();
        for (const Gate &g : GateTable()) {
            if (g.window.isEmpty() || f.contains(g.window))
                continue;
            if (g.window == u"BrowsLog"_qs)
                f.registerAction(g.window, [this] { ++m_actions; });
            else if (g.window == u"Userfrm"_qs)
                f.registerWindow(g.window, [n = g.window] { return new FakeFeature(n); },
                                 [this](QWidget *) { ++m_afterUserfrm; });
            else
                f.registerWindow(g.window, [n = g.window] { return new FakeFeature(n); });
        }
        for (const QString &n : {u"CmnGrd"_qs, u"CmnQuery"_qs})
            f.registerWindow(n, [n] { return new FakeFeature(n); });
        rig.main().setDateReader([this] {
            ++m_dateReads;
            return ApiReadDate();
        });
    }

    void cleanupTestCase()
    {
        Clock::setSource({});
        Clock::setOffsetMs(0);
        rig.stop();
    }

    // The first login shows the main window, which takes its date from the
    // server and keeps it as the client's date without touching the time of day.
    void statusBarShowsServerDate()
    {
        QVERIFY(rig.logIn(u"ADMIN"_qs, u"Adm-1"_qs));
        QVERIFY(rig.main().isVisible());
        QCOMPARE(m_dateReads, 1);
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_qs);
        QCOMPARE(rig.main().sDate, today);
        QCOMPARE(rig.main().windowTitle(), rig.login->windowTitle());

        // Unloaded, with the computer's clock years off: the next load puts
        // the client's date right from the server.
        rig.main().close();
        QVERIFY(!rig.main().loaded());
        QVERIFY(rig.login->isVisible());
        const QDateTime wrong(QDate(2001, 3, 4), QTime(10, 11, 12));
        Clock::setSource([wrong] { return wrong; });
        rig.main().ShowAfterLogin();
        QCOMPARE(m_dateReads, 2);
        QCOMPARE(rig.main().sDate, today);
        QCOMPARE(Clock::today(), QDate::currentDate());
        QCOMPARE(Clock::now().time(), QTime(10, 11, 12));
        QCOMPARE(rig.main().panel(1)->text(), QDate::currentDate().toString(u"今天是yyyy年MM月dd日"_qs));
        // With the server's date the client's login digest holds again.
        QCOMPARE(rig.server.login(u"ADMIN"_qs, u"Adm-1"_qs), qint16(0));
        Clock::setSource({});
        Clock::setOffsetMs(0);
    }

    void dateRules_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("panel");
        QTest::newRow("server date") << u"2030-12-31"_qs << u"今天是2030年12月31日"_qs;
        QTest::newRow("empty reply") << QString() << u"今天是2001年03月04日"_qs;
        QTest::newRow("no such day") << u"2026-02-30"_qs << u"今天是2001年03月04日"_qs;
        QTest::newRow("short") << u"26-01-01"_qs << u"今天是2001年03月04日"_qs;
    }

    void dateRules()
    {
        QFETCH(QString, reply);
        QFETCH(QString, panel);
        rig.main().close();
        Clock::setSource([] { return QDateTime(QDate(2001, 3, 4), QTime(23, 0)); });
        Clock::setOffsetMs(0);
        rig.main().setDateReader([reply] { return reply; });
        rig.main().ShowAfterLogin();
        QCOMPARE(rig.main().panel(1)->text(), panel);
        QCOMPARE(Clock::now().time(), QTime(23, 0));
        Clock::setSource({});
        Clock::setOffsetMs(0);
        rig.main().setDateReader([this] {
            ++m_dateReads;
            return ApiReadDate();
        });
    }

    // Every gated entry of the menus, the context menu and the toolbar,
    // for an operator holding each single privilege in turn.
    void everyEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QStringList>("admitting");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<QString>("refusal"); // box, none or notice
        auto row = [](const char *tag, const QString &entry, const QString &caption, const QString &shortcut,
                      const QStringList &admitting, const QString &window, bool owned = true,
                      const QString &refusal = u"box"_qs) {
            QTest::newRow(tag) << entry << caption << shortcut << admitting << window << owned << refusal;
        };
        const QStringList kq = {u"考勤登记"_qs}, check = {u"考勤修订"_qs, u"记录检查"_qs}, query = {u"考勤查询"_qs},
                          stats = {u"统计查询"_qs, u"统计处理"_qs}, dept = {u"部门信息"_qs}, empl = {u"员工查询"_qs};
        row("menu mShb", u"mShb"_qs, u"考勤登记(&R)"_qs, u"Ctrl+R"_qs, kq, u"FrmKq"_qs, false);
        row("menu mXBan", u"mXBan"_qs, u"考勤检查(&C)"_qs, u"Ctrl+C"_qs, check, u"frmCheck"_qs);
        row("menu mQqCl", u"mQqCl"_qs, u"考勤查询(&G)"_qs, u"Ctrl+G"_qs, query, u"frmCx"_qs);
        row("menu mKqTj", u"mKqTj"_qs, u"考勤统计(&T)"_qs, u"Ctrl+T"_qs, stats, u"FrmTj"_qs);
        row("menu mBmxx", u"mBmxx"_qs, u"部门信息(&D)"_qs, u"Ctrl+D"_qs, dept, u"frmBm"_qs);
        row("menu mYgxx", u"mYgxx"_qs, u"员工信息(&M)"_qs, u"Ctrl+M"_qs, empl, u"FrmYgxx"_qs);
        row("menu lywz_cmd", u"lywz_cmd"_qs, u"领用物资(&W)"_qs, QString(), {u"领用物资"_qs}, u"FrmYgWz"_qs);
        row("menu Ygzm_cmd", u"Ygzm_cmd"_qs, u"员工账目(&Z)"_qs, u"Ctrl+Z"_qs, {u"员工账目"_qs}, u"FrmYgZm"_qs);
        row("menu mUser", u"mUser"_qs, u"用户管理(&U)"_qs, u"Ctrl+U"_qs, {u"用户管理"_qs}, u"Userfrm"_qs);
        row("menu Czjl", u"Czjl"_qs, u"操作记录(&S)"_qs, u"Ctrl+S"_qs, {u"操作记录"_qs}, u"BrowsLog"_qs);
        row("menu FlmcCmd", u"FlmcCmd"_qs, u"分类参数(&F)"_qs, u"Ctrl+F"_qs, {u"分类参数"_qs}, u"FlmcFrm"_qs);
        row("menu ParSet", u"ParSet"_qs, u"参数设定(&P)"_qs, u"Ctrl+P"_qs, {u"参数设定"_qs}, u"ParaFrm"_qs);
        row("menu Ssjl", u"Ssjl"_qs, u"实时监控(&V)"_qs, u"Ctrl+V"_qs, {u"门卫操作"_qs}, u"PicCap"_qs);
        row("menu Ycgc", u"Ycgc"_qs, u"远程观察(&B)"_qs, u"Ctrl+B"_qs, {u"远程观察"_qs}, u"PicView"_qs);
        row("menu Mskz", u"Mskz"_qs, u"门锁控制(&L)"_qs, QString(), {u"门锁控制"_qs}, u"LockFrm"_qs, false,
            u"none"_qs);
        row("menu Cdsf", u"Cdsf"_qs, u"传达收发(&A)"_qs, QString(), {u"传达收发"_qs}, QString());
        row("menu Mwdj", u"Mwdj"_qs, u"门卫登记(&G)"_qs, QString(), {u"门卫登记"_qs}, QString());
        row("menu Pass_cmd", u"Pass_cmd"_qs, u"设置密码"_qs, QString(), {u"修改密码"_qs}, u"SetPass"_qs, true,
            u"notice"_qs);
        row("context mShb1", u"ctx:mShb1"_qs, u"考勤登记"_qs, QString(), kq, u"FrmKq"_qs, false);
        row("context mXb1", u"ctx:mXb1"_qs, u"考勤检查"_qs, QString(), {}, QString(), true, u"none"_qs);
        row("context mQq1", u"ctx:mQq1"_qs, u"考勤查询"_qs, QString(), query, u"frmCx"_qs);
        row("context mBbtj", u"ctx:mBbtj"_qs, u"报表统计"_qs, QString(), stats, u"FrmTj"_qs);
        row("context mYgxx1", u"ctx:mYgxx1"_qs, u"员工信息"_qs, QString(), empl, u"FrmYgxx"_qs);
        row("context mBm1", u"ctx:mBm1"_qs, u"部门信息"_qs, QString(), dept, u"frmBm"_qs);
        row("button Shb", u"btn:Shb"_qs, u"考勤"_qs, QString(), kq, u"FrmKq"_qs, false);
        row("button Xb", u"btn:Xb"_qs, u"检查"_qs, QString(), check, u"frmCheck"_qs);
        row("button Qq", u"btn:Qq"_qs, u"查询"_qs, QString(), query, u"frmCx"_qs);
        row("button Count", u"btn:Count"_qs, u"统计"_qs, QString(), stats, u"FrmTj"_qs);
        row("button Bm", u"btn:Bm"_qs, u"部门"_qs, QString(), dept, u"frmBm"_qs);
        row("button Yg", u"btn:Yg"_qs, u"员工"_qs, QString(), empl, u"FrmYgxx"_qs);
        row("button Guard", u"btn:Guard"_qs, u"门卫"_qs, QString(), {u"门卫操作"_qs}, u"PicCap"_qs);
        row("button View", u"btn:View"_qs, u"浏览"_qs, QString(), {u"远程观察"_qs}, u"PicView"_qs);
    }

    void everyEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QStringList, admitting);
        QFETCH(QString, window);
        QFETCH(bool, owned);
        QFETCH(QString, refusal);

        MDIFrm &m = rig.main();
        if (!m.isVisible())
            m.ShowAfterLogin();
        QAction *a = entry.startsWith(u"ctx:"_qs)   ? m.contextEntry(entry.mid(4))
                     : entry.startsWith(u"btn:"_qs) ? m.toolbarButton(entry.mid(4))
                                                 : m.menuEntry(entry);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));

        const QStringList each = kTwenty + kExtra;
        for (int i = 0; i <= each.size(); ++i) {
            // The last round is an operator with no privilege list among many.
            const QString op = i < each.size() ? single(i) : u"NONE"_qs;
            const QString held = i < each.size() ? each.at(i) : QString();
            rig.login->LoadOperatorRights(op);
            const bool admits = admitting.contains(held);
            Prompt::clearHistory();
            WaitFrm::instance().historyBox()->clear();
            const int actions = m_actions;
            const int afterUserfrm = m_afterUserfrm;
            a->trigger();

            const QString what = op + u' ' + held;
            const bool notice = WaitFrm::instance().history().contains(kNotice);
            if (admits) {
                QVERIFY2(Prompt::history().isEmpty(), qPrintable(what));
                QVERIFY2(!notice, qPrintable(what));
                if (window == u"BrowsLog"_qs) {
                    QCOMPARE(m_actions, actions + 1);
                } else if (!window.isEmpty()) {
                    QWidget *w = feature(window);
                    QVERIFY2(w && w->isVisible(), qPrintable(what));
                    QCOMPARE(w->windowHandle()->transientParent(), owned ? m.windowHandle() : nullptr);
                    if (window == u"Userfrm"_qs)
                        QCOMPARE(m_afterUserfrm, afterUserfrm + 1);
                    w->close();
                    QTRY_VERIFY(!feature(window) || !feature(window)->isVisible());
                }
                continue;
            }
            if (!window.isEmpty() && window != u"BrowsLog"_qs)
                QVERIFY2(!feature(window) || !feature(window)->isVisible(), qPrintable(what));
            QCOMPARE(m_actions, actions);
            if (refusal == u"box"_qs) {
                QCOMPARE(Prompt::history().size(), 1);
                QCOMPARE(Prompt::last().text, u"对不起，你的权限不够！"_qs);
                QCOMPARE(Prompt::last().title, u"提示"_qs);
                QCOMPARE(Prompt::last().icon, Prompt::Warning);
                QVERIFY(!notice);
            } else if (refusal == u"notice"_qs) {
                QVERIFY2(Prompt::history().isEmpty(), qPrintable(what));
                QVERIFY2(notice, qPrintable(what));
            } else {
                QVERIFY2(Prompt::history().isEmpty(), qPrintable(what));
                QVERIFY2(!notice, qPrintable(what));
            }
        }
    }

    void userLevelFollowsOperator_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("level");
        QTest::newRow("all") << u"ADMIN"_qs << u"高级用户"_qs;
        QTest::newRow("user admin only") << single(15) << u"高级用户"_qs;
        QTest::newRow("parameters only") << single(17) << u"高级用户"_qs;
        QTest::newRow("employee info only") << single(7) << u"中级用户"_qs;
        QTest::newRow("attendance statistics") << single(21) << u"中级用户"_qs;
        QTest::newRow("statistics processing") << single(4) << u"普通用户"_qs;
        QTest::newRow("none") << u"NONE"_qs << u"普通用户"_qs;
    }

    void userLevelFollowsOperator()
    {
        QFETCH(QString, op);
        QFETCH(QString, level);
        rig.login->LoadOperatorRights(op);
        rig.main().ShowAfterLogin();
        QVERIFY(QTest::qWaitForWindowActive(&rig.main()));
        rig.main().panel(3)->clear();
        // Activation alone brings the level up to date.
        rig.login->activateWindow();
        QTRY_VERIFY(!rig.main().isActiveWindow());
        rig.main().activateWindow();
        QTRY_COMPARE(rig.main().panel(3)->text(), level);
    }

    void reloginClosesWindows()
    {
        hideAllFeatures();
        QVERIFY(rig.logIn(u"BOSS"_qs, u"Boss-2"_qs));
        MDIFrm &m = rig.main();
        QVERIFY(m.isVisible());
        m.toolbarButton(u"Bm"_qs)->trigger();
        m.menuEntry(u"mKqTj"_qs)->trigger();
        m.menuEntry(u"mQqCl"_qs)->trigger();
        m.menuEntry(u"Ssjl"_qs)->trigger();
        m.menuEntry(u"mXBan"_qs)->trigger();
        // Windows another operator left open.
        for (const QString &n : {u"FrmKq"_qs, u"Userfrm"_qs, u"FrmYgxx"_qs, u"CmnGrd"_qs, u"CmnQuery"_qs,
                                 u"ParaFrm"_qs, u"FrmYgZm"_qs})
            rig.features().show(n, &m);
        fake(u"frmCx"_qs)->busy = true;

        m.menuEntry(u"mLogin"_qs)->trigger();
        QVERIFY(!m.isVisible());
        QVERIFY(rig.login->isVisible());
        for (const QString &n : ReloginClosedWindows())
            QCOMPARE(rig.features().isOpen(n), n == u"frmCx"_qs);
        for (const QString &n : {u"PicCap"_qs, u"frmCheck"_qs, u"ParaFrm"_qs, u"FrmYgZm"_qs})
            QVERIFY2(rig.features().isOpen(n), qPrintable(n));

        // The next operator keeps only what the own privileges open.
        QVERIFY(rig.logIn(u"CLERK"_qs, u"Clerk-3"_qs));
        QVERIFY(m.isVisible());
        QVERIFY(rig.features().isOpen(u"frmCheck"_qs));
        QVERIFY(!rig.features().isOpen(u"PicCap"_qs));
        QVERIFY(!rig.features().isOpen(u"ParaFrm"_qs));
        QVERIFY(!rig.features().isOpen(u"FrmYgZm"_qs));
        QVERIFY(rig.features().isOpen(u"frmCx"_qs)); // still busy, it stays
        QCOMPARE(m.panel(3)->text(), u"中级用户"_qs);
        fake(u"frmCx"_qs)->busy = false;
        fake(u"frmCx"_qs)->close();
    }

    // An operator added on the server while the client runs is offered at
    // the next re-login, and the one chosen before stays chosen.
    void reloginOffersOperatorsAddedMeanwhile()
    {
        hideAllFeatures();
        QVERIFY(rig.logIn(u"ADMIN"_qs, u"Adm-1"_qs));
        QCOMPARE(rig.login->UserCmb()->findText(u"LATE"_qs), -1);
        QCOMPARE(ApiModifyRecord(u"USER.QEX"_qs, u"操作员定义"_qs, u"LATE"_qs,
                                 u"<姓名>后来者</姓名>\r\n<密码>Late-4</密码>\r\n<岗位码>部门信息\r\n</岗位码>\r\n"_qs),
                 qint16(0));
        rig.main().menuEntry(u"mLogin"_qs)->trigger();
        QVERIFY(rig.login->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(rig.login->UserCmb()->findText(u"LATE"_qs) >= 0, 5000);
        QCOMPARE(rig.login->UserCmb()->currentText(), u"ADMIN"_qs);
        QVERIFY(rig.logIn(u"LATE"_qs, u"Late-4"_qs));
        QCOMPARE(rig.login->UserName()->text(), u"后来者"_qs);
    }

    void closeToLoginKeepsWindows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("menu 关闭") << u"mEndOk"_qs;
        QTest::newRow("button Quit") << u"btn:Quit"_qs;
        QTest::newRow("context 关闭系统") << u"ctx:mClos"_qs;
    }

    void closeToLoginKeepsWindows()
    {
        QFETCH(QString, entry);
        hideAllFeatures();
        QVERIFY(rig.logIn(u"ADMIN"_qs, u"Adm-1"_qs));
        MDIFrm &m = rig.main();
        m.menuEntry(u"mBmxx"_qs)->trigger();
        m.menuEntry(u"mShb"_qs)->trigger();
        const int reads = m_dateReads;
        QAction *a = entry.startsWith(u"btn:"_qs)   ? m.toolbarButton(entry.mid(4))
                     : entry.startsWith(u"ctx:"_qs) ? m.contextEntry(entry.mid(4))
                                                 : m.menuEntry(entry);
        a->trigger();
        QVERIFY(!m.isVisible());
        QVERIFY(rig.login->isVisible());
        QVERIFY(rig.features().isOpen(u"frmBm"_qs));
        QVERIFY(rig.features().isOpen(u"FrmKq"_qs));
        const bool unloads = entry == u"ctx:mClos"_qs;
        QCOMPARE(m.loaded(), !unloads);
        QVERIFY(rig.logIn(u"ADMIN"_qs, u"Adm-1"_qs));
        QVERIFY(m.isVisible());
        // Only an unloaded window reads the date again.
        QCOMPARE(m_dateReads, reads + (unloads ? 1 : 0));
    }

    // With TESSEL_GRAB_DIR set (a run under a real display), the windows as
    // a user sees them go there as pictures.
    void grabForALook()
    {
        const QString dir = qEnvironmentVariable("TESSEL_GRAB_DIR");
        if (dir.isEmpty())
            QSKIP("TESSEL_GRAB_DIR not set");
        hideAllFeatures();
        QVERIFY(rig.logIn(u"ADMIN"_qs, u"Adm-1"_qs));
        MDIFrm &m = rig.main();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QTest::qWait(300);
        QVERIFY(m.grab().save(dir + u"/MDIFrm.png"_qs));
        m.menuEntry(u"Pass_cmd"_qs)->trigger();
        QWidget *pass = feature(u"SetPass"_qs);
        QVERIFY(pass && QTest::qWaitForWindowExposed(pass));
        QTest::qWait(300);
        QVERIFY(pass->grab().save(dir + u"/SetPass.png"_qs));
        pass->close();
        m.menuEntry(u"aboutCmd"_qs)->trigger();
        QWidget *about = feature(u"aboutfrm"_qs);
        QVERIFY(about && QTest::qWaitForWindowExposed(about));
        QTest::qWait(500);
        QVERIFY(about->grab().save(dir + u"/aboutfrm.png"_qs));
        about->hide();
        m.menuEntry(u"ParSet"_qs)->trigger();
        QTest::qWait(300);
        QVERIFY(feature(u"ParaFrm"_qs)->grab().save(dir + u"/ParaFrm.png"_qs));
        feature(u"ParaFrm"_qs)->hide();
    }

    // The keys reach the entries while the main window is active.
    void shortcutsOpenTheirEntries()
    {
        hideAllFeatures();
        MDIFrm &m = rig.main();
        rig.login->LoadOperatorRights(u"ADMIN"_qs);
        m.ShowAfterLogin();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(&m, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(rig.para->isVisible());
        rig.para->hide();
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QTest::keyClick(&m, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(rig.features().isOpen(u"frmBm"_qs));
        hideAllFeatures();
    }

    void iconAnimation()
    {
        MDIFrm &m = rig.main();
        QVERIFY(m.Timer1()->isActive());
        QCOMPARE(m.Timer1()->interval(), 150);
        m.Timer1()->stop();
        while (m.iconFrame() != 0)
            m.Timer1_Timer();
        m.Timer1_Timer();
        QCOMPARE(m.iconFrame(), 1);
        QCOMPARE(m.windowIcon().cacheKey(), m.IconPic(1).cacheKey());
        for (int i = 0; i < 4; ++i)
            m.Timer1_Timer();
        QCOMPARE(m.iconFrame(), 0);
        QCOMPARE(m.windowIcon().cacheKey(), m.IconPic(0).cacheKey());
        m.Timer1()->start();
    }

    void contextMenuOnRightPress()
    {
        MDIFrm &m = rig.main();
        m.ShowAfterLogin();
        QWidget *area = m.clientArea()->viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!m.mDblClick()->isVisible());
        QTest::mousePress(area, Qt::RightButton, {}, QPoint(50, 50));
        QTRY_VERIFY(m.mDblClick()->isVisible());
        m.mDblClick()->hide();
    }

    // From the main window the about box has no owner; from the login window
    // the login window owns it. Its links go to the desktop, never a shell.
    void aboutBox()
    {
        MDIFrm &m = rig.main();
        m.ShowAfterLogin();
        Prompt::clearHistory();
        rig.login->LoadOperatorRights(u"NONE"_qs);
        m.menuEntry(u"aboutCmd"_qs)->trigger();
        QVERIFY(Prompt::history().isEmpty());
        auto *box = qobject_cast<aboutfrm *>(feature(u"aboutfrm"_qs));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->windowTitle(), u"关于Orvel"_qs);
        QVERIFY(!box->windowHandle()->transientParent());
        rig.login->show();
        QTest::mouseClick(rig.login->AboutMe(), Qt::LeftButton);
        QCOMPARE(feature(u"aboutfrm"_qs), box);
        QCOMPARE(box->windowHandle()->transientParent(), rig.login->windowHandle());

        QList<QUrl> opened;
        box->setLinkOpener([&](const QUrl &u) {
            opened << u;
            return true;
        });
        for (QLabel *l : {box->Label1(), box->Label3(), box->Label4(), box->Label5()})
            QTest::mouseClick(l, Qt::LeftButton);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(opened.size(), 4);
        for (const QUrl &u : opened)
            QCOMPARE(u, box->webAddress());
        QVERIFY(box->isVisible());
        QTest::mouseClick(box->Label2(), Qt::LeftButton);
        QCOMPARE(opened.size(), 5);
        QCOMPARE(opened.last().scheme(), u"mailto"_qs);
        QCOMPARE(opened.last().path(), box->mailAddress());
        QVERIFY(!box->isVisible());
    }
};

QTEST_MAIN(TestMdiServer)
#include "test_mdi_server.moc"
