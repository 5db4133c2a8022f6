// The punch clock as the program wires it: the shell's settings and
// operator, the main window's gated entry, the program's camera and sound.
#include "PunchTestSupport.h"

#include <ClientShell.h>
#include <ParaFrm.h>
#include <ShellServer.h>
#include <ClientTagText.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <GbkCodec.h>
#include <MDIFrm.h>
#include <MainWindows.h>
#include <PunchClockFeature.h>
#include <PunchStore.h>
#include <WaitFrm.h>
#include <Wck_comm.h>
#include <loginfrm.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestPunchProgram : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir cfgDir;

private slots:
    void cleanupTestCase()
    {
        Wck_comm::destroyInstance();
        server.stop();
    }

    void menuEntryOpensTheClockThatStoresPunches()
    {
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.writeText(u"Ygxx/YgJmxx.qex"_qs,
                                 BriefFile({{u"办公室"_qs, u"015"_qs, u"李四"_qs, {}, u"职员"_qs, {}, {}}})));
        QVERIFY(server.start());
        const QString cfg = cfgDir.filePath(u"ZuvUdo.cfg"_qs);
        QFile f(cfg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(GbkCodec::encode(u"<端口号>"_qs + QString::number(server.port()) + u"</端口号>\r\n"_qs));
        f.close();
        SetResponseTimeoutMs(5000);
        WaitFrm::instance().setHideDelayMs(50);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

        auto shell = std::make_unique<ClientShell>();
        auto windows = std::make_unique<MainWindows>(shell->login(), shell->para(), shell->server());
        RegisterPunchClock(windows->features());
        shell->login().setExitProgram([] {});
        shell->login().setNoPasswordPauseMs(10);
        shell->start({cfg});
        QVERIFY(QTest::qWaitFor([&] { return shell->server().connected(); }, 8000));
        loginfrm &login = shell->login();
        if (login.UserCmb()->findText(u"ADMIN"_qs) < 0)
            login.UserCmb()->addItem(u"ADMIN"_qs);
        login.UserCmb()->setCurrentText(u"ADMIN"_qs);
        login.txtPS()->setText(u"pw"_qs);
        login.Logincmd_Click();
        QVERIFY(login.isHidden());

        windows->main().RunGate(u"mShb1"_qs);
        FrmKq *w = FrmKq::current();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->DBjmxx, u"Ygxx\\YgJmxx.qex"_qs);
        w->Timer1()->stop();

        QTest::keyClicks(w->KqBuf()->lineEdit(), u"15"_qs);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
        FlexGrid *g = w->Kqqd();
        QCOMPARE(g->Rows(), 2);
        const QString key = g->TextMatrix(1, FindColumn(*g, u"记录号"_qs));
        const QString file = DayFileName(shell->para().KqxxPath(), g->TextMatrix(1, FindColumn(*g, u"日期"_qs)));
        const QString rec = ApiReadRecord(file, kPunchItem, key);
        QCOMPARE(ClientGetTagValue(rec, u"姓名"_qs), u"李四"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"操作员"_qs), u"管理员"_qs);
        // No camera on this machine: no photo, and no message either.
        QCOMPARE(ClientGetTagValue(rec, u"照片"_qs), QString());
        QCOMPARE(Prompt::history().size(), 0);

        // The re-login's closing takes the window down.
        windows->features().close(u"FrmKq"_qs);
        QTRY_VERIFY(!FrmKq::current());
        windows.reset();
        shell.reset();
    }

    // The server stops under an open punch clock and starts again: the punch
    // in between is told once as not stored; once the server is back a punch
    // is stored, without a new start of the client and without anybody
    // logging in again.
    void punchThroughAServerRestart()
    {
        ServerFixture again;
        QVERIFY(again.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(again.writeText(u"Ygxx/YgJmxx.qex"_qs,
                                BriefFile({{u"办公室"_qs, u"015"_qs, u"李四"_qs, {}, u"职员"_qs, {}, {}}})));
        const quint16 port = again.reservePort();
        QVERIFY(again.start());
        QTemporaryDir dir;
        const QString cfg = dir.filePath(u"ZuvUdo.cfg"_qs);
        QVERIFY(WriteClientConfig(cfg, port));
        SetResponseTimeoutMs(5000);
        WaitFrm::instance().setHideDelayMs(50);
        Prompt::clearHistory();
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

        auto shell = std::make_unique<ClientShell>();
        auto windows = std::make_unique<MainWindows>(shell->login(), shell->para(), shell->server());
        RegisterPunchClock(windows->features());
        loginfrm &login = shell->login();
        login.setExitProgram([] {});
        login.setNoPasswordPauseMs(10);
        shell->start({cfg});
        Wck_comm::instance()->setRetryGapMs(200);
        const auto logIn = [&] {
            if (!QTest::qWaitFor([&] { return login.UserCmb()->count() > 0; }, 8000))
                return false;
            login.UserCmb()->setCurrentText(u"ADMIN"_qs);
            login.txtPS()->setText(u"pw"_qs);
            login.Logincmd_Click();
            return login.isHidden();
        };
        QVERIFY(logIn());
        windows->main().RunGate(u"mShb1"_qs);
        FrmKq *w = FrmKq::current();
        QVERIFY(w);
        w->Timer1()->stop();
        FlexGrid *g = w->Kqqd();
        QString dayFile;
        const auto punch = [&] {
            QTest::keyClicks(w->KqBuf()->lineEdit(), u"15"_qs);
            QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
            const int row = g->Rows() - 1;
            const QString key = g->TextMatrix(row, FindColumn(*g, u"记录号"_qs));
            dayFile = DayFileName(shell->para().KqxxPath(), g->TextMatrix(row, FindColumn(*g, u"日期"_qs)));
            return ClientGetTagValue(ApiReadRecord(dayFile, kPunchItem, key), u"姓名"_qs);
        };
        QCOMPARE(punch(), u"李四"_qs);
        QCOMPARE(Prompt::history().size(), 0);

        again.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!shell->server().connected(), 5000);
        const int rows = g->Rows();
        QTest::keyClicks(w->KqBuf()->lineEdit(), u"15"_qs);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
        QCOMPARE(g->Rows(), rows);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, u"信息保存失败，请重新登记！"_qs);

        QVERIFY(again.start());
        QElapsedTimer back;
        back.start();
        QTRY_VERIFY_WITH_TIMEOUT(shell->server().connected(), 5000);
        QTest::qWait(1100); // a punch of its own second
        QCOMPARE(punch(), u"李四"_qs);
        // A search finds every punch the day file holds, and a save goes through.
        CmnGrd &result = CmnGrd::instance();
        result.Grd()->Clear();
        result.Grd()->setCols(2);
        result.Grd()->setRows(1);
        result.Grd()->setTextMatrix(0, 0, u"记录名"_qs);
        result.Grd()->setTextMatrix(0, 1, u"姓名"_qs);
        qint16 stop = 0;
        CmnQuery::instance().CmnSearch(dayFile, kPunchItem, u"<记录查询条件><00>\r\n<关系>并且</关系>\r\n<对象>姓名</对象>\r\n<条件>等于</条件>\r\n"
                                                         u"<目标>李四</目标>\r\n</00>\r\n</记录查询条件>\r\n"_qs, 0, stop);
        QCOMPARE(stop, qint16(0));
        QCOMPARE(result.Grd()->Rows() - 1, 2);
        QCOMPARE(result.Grd()->TextMatrix(2, 1), u"李四"_qs);
        QVERIFY(!login.operationLog().SaveLogRec(u"重新连接"_qs, QString()).isEmpty());
        QVERIFY(back.elapsed() < 10000);
        QVERIFY(login.isHidden());
        QCOMPARE(Prompt::history().size(), 1);

        windows->features().close(u"FrmKq"_qs);
        QTRY_VERIFY(!FrmKq::current());
        windows.reset();
        shell.reset();
        Wck_comm::destroyInstance();
    }
};

QTEST_MAIN(TestPunchProgram)
#include "test_punch_program.moc"
