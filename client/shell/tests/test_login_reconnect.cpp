// The login window started before its server, and the server restarted under
// it: the operator is told through the prompt window while the server cannot
// be reached, and logs in once it can, without a new start of the client.
#include "NetShellServer.h"
#include "ParaFrm.h"
#include "WaitFrm.h"
#include "loginfrm.h"

#include <GbkCodec.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <Wck_comm.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kOperators = u"<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
                           "<ADMIN>\r\n<姓名>系统管理员</姓名>\r\n<密码>Open-Sesame 9</密码>\r\n"
                           "<岗位码>用户管理\r\n</岗位码>\r\n</ADMIN>\r\n"
                           "</操作员定义>\r\n"_qs;

} // namespace

class TestLoginReconnect : public QObject
{
    Q_OBJECT

private slots:
    void serverLateAndRestarted()
    {
        ServerFixture fixture;
        QVERIFY(fixture.writeText(u"USER.QEX"_qs, kOperators));
        const quint16 port = fixture.reservePort();
        QTemporaryDir cfgDir;
        const QString cfg = QDir(cfgDir.path()).filePath(u"ZuvUdo.cfg"_qs);
        QVERIFY(WriteClientConfig(cfg, port));
        SetResponseTimeoutMs(3000);
        Prompt::clearHistory();
        WaitFrm &notices = WaitFrm::instance();
        notices.historyBox()->clear();

        NetShellServer server;
        ParaFrm para;
        loginfrm login(para, server);
        login.setExitProgram([] {});
        int opened = 0;
        login.setMainWindowOpener([&] { ++opened; });
        Wck_comm::instance()->setRetryGapMs(200);
        login.Form_Load({cfg});

        // No server yet: told once, with the address, and the list stays empty.
        const QString away = u"无法连接服务器:无法连接服务器 127.0.0.1:"_qs + QString::number(port)
                             + u"，系统正在重新尝试连接，请检查服务器是否已经运行。"_qs;
        QTRY_COMPARE_WITH_TIMEOUT(notices.history().size(), 1, 5000);
        QCOMPARE(notices.history().value(0), away);
        QVERIFY(notices.isVisible());
        QTest::qWait(1200);
        QCOMPARE(notices.history().size(), 1);
        QCOMPARE(login.UserCmb()->count(), 0);

        // The server comes up: the list fills, the stale notice goes, and the
        // operator logs in.
        QVERIFY(fixture.start());
        QTRY_COMPARE_WITH_TIMEOUT(login.UserCmb()->count(), 1, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(!notices.isVisible(), 2000);
        login.UserCmb()->setCurrentText(u"ADMIN"_qs);
        login.txtPS()->setText(u"Open-Sesame 9"_qs);
        login.Logincmd_Click();
        QCOMPARE(opened, 1);

        // Stopped and started again: the window shown for a re-login looks
        // for the server and says it is away; a login click after the notice
        // has gone says it again; once the server is back the login goes
        // through.
        login.show();
        fixture.stop();
        QTRY_COMPARE_WITH_TIMEOUT(notices.history().size(), 2, 5000);
        QCOMPARE(notices.history().value(1), away);
        QVERIFY(!server.connected());
        notices.hide();
        login.txtPS()->setText(u"Open-Sesame 9"_qs);
        login.Logincmd_Click();
        QCOMPARE(opened, 1);
        QCOMPARE(notices.history().size(), 3);
        QCOMPARE(notices.history().value(2), away);
        QCOMPARE(Prompt::history().size(), 0);

        QVERIFY(fixture.start());
        login.txtPS()->setText(u"Open-Sesame 9"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(server.connected(), 5000);
        login.Logincmd_Click();
        QCOMPARE(opened, 2);
        QCOMPARE(Prompt::history().size(), 0);
        Wck_comm::destroyInstance();
    }

    // The prompt window hides its notice after a while; a server still away
    // is said again at the next connection attempt that fails, and not more
    // often than the notice is away from the screen.
    void awayToldAgainAfterTheNoticeWent()
    {
        ServerFixture fixture;
        const quint16 port = fixture.reservePort();
        QTemporaryDir cfgDir;
        const QString cfg = QDir(cfgDir.path()).filePath(u"ZuvUdo.cfg"_qs);
        QVERIFY(WriteClientConfig(cfg, port));
        WaitFrm &notices = WaitFrm::instance();
        notices.historyBox()->clear();
        notices.setHideDelayMs(300);

        NetShellServer server;
        ParaFrm para;
        loginfrm login(para, server);
        login.setExitProgram([] {});
        Wck_comm::instance()->setRetryGapMs(200);
        login.Form_Load({cfg});
        for (int told = 1; told <= 3; ++told) {
            QTRY_COMPARE_WITH_TIMEOUT(notices.history().size(), told, 5000);
            QVERIFY(notices.isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!notices.isVisible(), 5000);
        }
        QVERIFY(notices.history().size() <= 4);
        QCOMPARE(login.UserCmb()->count(), 0);
        notices.setHideDelayMs(5000);
        Wck_comm::destroyInstance();
    }

    // The server restarts with the operator's record changed meanwhile.
    // Rights changed: the connection's own re-login takes the new ones and
    // writes no log record. Password changed: the re-login is refused, told
    // once in the program's words, and the login window is shown again.
    void reloginAfterARestart_data()
    {
        QTest::addColumn<QString>("changedRecord");
        QTest::addColumn<bool>("refused");
        QTest::newRow("rights changed") << u"<岗位码>用户管理\r\n考勤登记\r\n</岗位码>"_qs << false;
        QTest::newRow("password changed") << u"<密码>Other 1</密码>"_qs << true;
    }
    void reloginAfterARestart()
    {
        QFETCH(QString, changedRecord);
        QFETCH(bool, refused);
        ServerFixture fixture;
        QVERIFY(fixture.writeText(u"USER.QEX"_qs, kOperators));
        const quint16 port = fixture.reservePort();
        QVERIFY(fixture.start());
        QTemporaryDir cfgDir;
        const QString cfg = QDir(cfgDir.path()).filePath(u"ZuvUdo.cfg"_qs);
        QVERIFY(WriteClientConfig(cfg, port));
        SetResponseTimeoutMs(3000);
        Prompt::clearHistory();
        Prompt::setScript([](const Prompt::Shown &shown) { return Prompt::defaultAnswer(shown.buttons); });

        NetShellServer server;
        ParaFrm para;
        loginfrm login(para, server);
        login.setExitProgram([] {});
        int lost = 0;
        connect(&login, &loginfrm::sessionLost, this, [&] { ++lost; });
        Wck_comm::instance()->setRetryGapMs(200);
        login.Form_Load({cfg});
        QTRY_COMPARE_WITH_TIMEOUT(login.UserCmb()->count(), 1, 8000);
        login.UserCmb()->setCurrentText(u"ADMIN"_qs);
        login.txtPS()->setText(u"Open-Sesame 9"_qs);
        login.Logincmd_Click();
        QVERIFY(login.isHidden());
        QVERIFY(!login.hasPrivilege(u"考勤登记"_qs));

        fixture.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!server.connected(), 5000);
        QString operators = kOperators;
        const QString field = changedRecord.left(changedRecord.indexOf(u'>') + 1);
        const qsizetype from = operators.indexOf(field);
        const qsizetype to = operators.indexOf(u"</"_qs + field.mid(1), from) + field.size() + 1;
        operators.replace(from, to - from, changedRecord);
        QVERIFY(fixture.writeText(u"USER.QEX"_qs, operators));
        QVERIFY(fixture.start());

        // Any command, connecting on demand: the operator file's name, as
        // the operator list asks it.
        const QString file = server.userFileName();
        if (!refused) {
            QCOMPARE(file, u"USER.QEX"_qs);
            QVERIFY(login.hasPrivilege(u"考勤登记"_qs));
            QVERIFY(login.isHidden());
            QCOMPARE(Prompt::history().size(), 0);
        } else {
            QCOMPARE(file, QString());
            QTRY_VERIFY_WITH_TIMEOUT(login.isVisible(), 3000);
            QCOMPARE(lost, 1);
            QCOMPARE(Prompt::history().size(), 1);
            QCOMPARE(Prompt::last().text, u"与服务器的连接已恢复，但操作员“ADMIN”没能自动重新登录（密码或日期错误！），请重新登录！"_qs);
            QVERIFY(!login.hasPrivilege(u"用户管理"_qs));
            // Told once: later commands fail without another try or word.
            QCOMPARE(server.userFileName(), QString());
            QTest::qWait(100);
            QCOMPARE(Prompt::history().size(), 1);
        }
        // The re-login wrote nothing into the log: one login record, by hand.
        int logins = 0;
        QDirIterator it(fixture.path(u"KqLogRec"_qs), {u"*.qex"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            logins += GbkCodec::decode(fixture.readBytes(QDir(fixture.dir()).relativeFilePath(it.next())))
                          .count(u"<操作内容>登录系统成功</操作内容>"_qs);
        QCOMPARE(logins, 1);
        Prompt::setScript({});
        Wck_comm::destroyInstance();
    }
};

QTEST_MAIN(TestLoginReconnect)
#include "test_login_reconnect.moc"
