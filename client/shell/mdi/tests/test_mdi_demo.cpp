#include "MDIFrm.h"
#include "MainWindows.h"
#include "SetPass.h"

#include <ClientShell.h>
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
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

// The demo as scripts/run.sh lays it out and the program as main() wires it:
// a person logs in with the printed password and works in the main window.
class TestMdiDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_demo.isValid());
        m_port = ServerFixture::freePort();
        QProcess prepare;
        prepare.start(u"bash"_qs, {qEnvironmentVariable("TESSEL_SOURCE_DIR") + u"/scripts/demo-prepare.sh"_qs,
                                   m_demo.path(), QString::number(m_port)});
        QVERIFY(prepare.waitForFinished(20000));
        QCOMPARE(prepare.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(prepare.readAllStandardOutput());
        const qsizetype at = out.indexOf(u"password: "_qs);
        QVERIFY(at > 0);
        m_password = out.mid(at + 10).trimmed();
        QCOMPARE(m_password.size(), 12);

        m_server.setWorkingDirectory(QDir(m_demo.path()).filePath(u"server"_qs));
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(ServerFixture::binary(u"Tesselsvr"_qs), {});
        QVERIFY(m_server.waitForStarted(10000));
        QDeadlineTimer deadline(15000);
        bool up = false;
        while (!up && !deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(u"127.0.0.1"_qs, m_port);
            up = probe.waitForConnected(300);
            if (!up)
                QTest::qWait(200);
        }
        QVERIFY2(up, m_server.readAll().constData());
        SetResponseTimeoutMs(5000);
        WaitFrm::instance().setHideDelayMs(50);
    }

    void cleanupTestCase()
    {
        m_windows.reset();
        m_shell.reset();
        Wck_comm::destroyInstance();
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    void logInAndOpenTheSettings()
    {
        m_shell = std::make_unique<ClientShell>();
        m_windows = std::make_unique<MainWindows>(m_shell->login(), m_shell->para(), m_shell->server());
        loginfrm &login = m_shell->login();
        login.setExitProgram([] {});
        login.setNoPasswordPauseMs(10);
        m_shell->start({QDir(m_demo.path()).filePath(u"client/ZuvUdo.cfg"_qs)});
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
    quint16 m_port = 0;
    QString m_password;
    QProcess m_server;
    std::unique_ptr<ClientShell> m_shell;
    std::unique_ptr<MainWindows> m_windows;
};

QTEST_MAIN(TestMdiDemo)
#include "test_mdi_demo.moc"
