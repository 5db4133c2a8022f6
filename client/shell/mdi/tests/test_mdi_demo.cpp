#include "MDIFrm.h"
#include "MainWindows.h"
#include "SetPass.h"

#include <ClientShell.h>
#include <GbkCodec.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <ShellServer.h>
#include <WaitFrm.h>
#include <Wck_comm.h>
#include <loginfrm.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

// The demo's operators as scripts/run.sh makes them and the program as main()
// wires it: a person logs in with the printed password and works in the main
// window.
class TestMdiDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_demo.isValid());
        QProcess prepare;
        prepare.start(u"bash"_qs, {qEnvironmentVariable("TESSEL_SOURCE_DIR") + u"/scripts/demo-prepare.sh"_qs,
                                   m_demo.path()});
        QVERIFY(prepare.waitForFinished(20000));
        QCOMPARE(prepare.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(prepare.readAllStandardOutput());
        const qsizetype at = out.indexOf(u"password: "_qs);
        QVERIFY(at > 0);
        m_password = out.mid(at + 10).trimmed();
        QCOMPARE(m_password.size(), 12);

        // The demo's operators on a server of the test's own port.
        QFile users(QDir(m_demo.path()).filePath(u"server/USER.QEX"_qs));
        QVERIFY(users.open(QIODevice::ReadOnly));
        QVERIFY(m_server.writeBytes(u"USER.QEX"_qs, users.readAll()));
        m_server.setConfig(u"用户库"_qs, u"USER.QEX"_qs);
        QVERIFY2(m_server.start(), qPrintable(m_server.serverOutput()));
        m_cfg = QDir(m_demo.path()).filePath(u"client/ZuvUdo.cfg"_qs);
        QFile cfg(m_cfg);
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write(GbkCodec::encode(u"<IP地址>127.0.0.1</IP地址>\r\n<端口号>"_qs + QString::number(m_server.port())
                                   + u"</端口号>\r\n"_qs));
        cfg.close();
        SetResponseTimeoutMs(5000);
        WaitFrm::instance().setHideDelayMs(50);
    }

    void cleanupTestCase()
    {
        m_windows.reset();
        m_shell.reset();
        Wck_comm::destroyInstance();
        m_server.stop();
    }

    // The demo's special workday counts as a named weekday, the form the
    // day rules read (a bare number is no weekday name).
    void specialWorkdayCountsAsMonday()
    {
        QFile f(QDir(m_demo.path()).filePath(u"server/tessel/gzrdy.qex"_qs));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = GbkCodec::decode(f.readAll());
        QVERIFY2(text.contains(u"<换算星期>星期一</换算星期>"_qs), qPrintable(text));
    }

    void logInAndOpenTheSettings()
    {
        m_shell = std::make_unique<ClientShell>();
        m_windows = std::make_unique<MainWindows>(m_shell->login(), m_shell->para(), m_shell->server());
        QCOMPARE(MainWindows::current(), m_windows.get());
        loginfrm &login = m_shell->login();
        login.setExitProgram([] {});
        login.setNoPasswordPauseMs(10);
        m_shell->start({m_cfg});
        QTRY_VERIFY_WITH_TIMEOUT(login.UserCmb()->count() >= 2, 10000);

        logIn(u"ADMIN"_qs, m_password);
        MDIFrm &main = m_windows->main();
        QVERIFY(main.isVisible());
        QCOMPARE(main.panel(3)->text(), u"高级用户"_qs);
        QVERIFY(main.panel(1)->text().startsWith(u"今天是"_qs));
        Prompt::clearHistory();
        main.menuEntry(u"ParSet"_qs)->trigger();
        QVERIFY(Prompt::history().isEmpty());
        QVERIFY(m_shell->para().isVisible());
        QCOMPARE(m_shell->para().windowHandle()->transientParent(), main.windowHandle());
    }

    // The guard may change the own password and nothing of the settings;
    // the settings the administrator left open close at the guard's login.
    void guardAfterRelogin()
    {
        MDIFrm &main = m_windows->main();
        loginfrm &login = m_shell->login();
        main.menuEntry(u"mLogin"_qs)->trigger();
        QVERIFY(login.isVisible());
        logIn(u"GUARD"_qs, m_password);
        QVERIFY(main.isVisible());
        QVERIFY(!m_shell->para().isVisible());
        QCOMPARE(main.panel(3)->text(), u"普通用户"_qs);
        Prompt::clearHistory();
        main.menuEntry(u"ParSet"_qs)->trigger();
        QCOMPARE(Prompt::last().text, u"对不起，你的权限不够！"_qs);

        main.menuEntry(u"Pass_cmd"_qs)->trigger();
        auto *pass = qobject_cast<SetPass *>(m_windows->features().window(u"SetPass"_qs));
        QVERIFY(pass && pass->isVisible());
        pass->OldPass()->setText(m_password);
        pass->NewPass()->setText(u"Guard-new-1"_qs);
        pass->ReTypePass()->setText(u"Guard-new-1"_qs);
        pass->Image1()->click();
        QCOMPARE(Prompt::last().text, u"密码成功修改！"_qs);
        QCOMPARE(m_shell->server().login(u"GUARD"_qs, u"Guard-new-1"_qs), qint16(0));
        QCOMPARE(m_shell->server().login(u"ADMIN"_qs, m_password), qint16(0));
    }

private:
    void logIn(const QString &user, const QString &password)
    {
        loginfrm &login = m_shell->login();
        login.UserCmb()->setCurrentIndex(login.UserCmb()->findText(user));
        login.txtPS()->setText(password);
        login.Logincmd_Click();
        QVERIFY(!login.isVisible());
        QCOMPARE(login.loginName(), user);
    }

    QTemporaryDir m_demo;
    QString m_cfg;
    QString m_password;
    ServerFixture m_server;
    std::unique_ptr<ClientShell> m_shell;
    std::unique_ptr<MainWindows> m_windows;
};

QTEST_MAIN(TestMdiDemo)
#include "test_mdi_demo.moc"
