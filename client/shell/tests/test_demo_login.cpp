#include "ClientShell.h"
#include "ShellServer.h"
#include "ParaFrm.h"
#include "WaitFrm.h"
#include "loginfrm.h"

#include <ServApi.h>
#include <ServerFixture.h>
#include <Wck_comm.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// The demo as scripts/run.sh lays it out: its folder made by the script, the
// server started in it, the client started with the demo's configuration.
class TestDemoLogin : public QObject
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
        QFile pw(QDir(m_demo.path()).filePath(u"admin-password.txt"_qs));
        QVERIFY(pw.open(QIODevice::ReadOnly));
        m_password = QString::fromLatin1(pw.readAll());
        QCOMPARE(m_password.size(), 12);
        QVERIFY(QString::fromLocal8Bit(prepare.readAllStandardOutput()).contains(m_password));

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
        SetResponseTimeoutMs(3000);
        WaitFrm::instance().setHideDelayMs(50);
    }

    void cleanupTestCase()
    {
        m_shell.reset();
        Wck_comm::destroyInstance();
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    void listsTheDemoOperatorAndLogsIn()
    {
        // The program's own wiring, as main() makes it.
        m_shell = std::make_unique<ClientShell>();
        QCOMPARE(ClientShell::current(), m_shell.get());
        m_para = &m_shell->para();
        m_login = &m_shell->login();
        m_login->setExitProgram([] {});
        int opened = 0;
        m_login->setMainWindowOpener([&] { ++opened; });
        m_shell->start({QDir(m_demo.path()).filePath(u"client/ZuvUdo.cfg"_qs)});
        QCOMPARE(m_para->serverPortNumber(), m_port);
        QTRY_VERIFY_WITH_TIMEOUT(m_login->UserCmb()->count() > 0, 10000);
        QCOMPARE(m_login->UserCmb()->itemText(0), u"ADMIN"_qs);
        shoot(m_login, u"login.png"_qs);

        m_login->UserCmb()->setCurrentIndex(0);
        m_login->txtPS()->setText(m_password);
        m_login->Logincmd_Click();
        QCOMPARE(opened, 1);
        QVERIFY(!m_login->isVisible());
        QCOMPARE(Wck_comm::instance()->UserName->text(), u"ADMIN"_qs);

        QCOMPARE(m_login->operatorName(), u"系统管理员"_qs);
        for (const QString &right : {u"考勤登记"_qs, u"参数设定"_qs, u"用户管理"_qs, u"修改密码"_qs})
            QVERIFY2(m_login->hasPrivilege(right), qPrintable(right));

        m_para->show();
        for (int tab = 0; tab < m_para->tabs()->count(); ++tab) {
            m_para->tabs()->setCurrentIndex(tab);
            shoot(m_para, u"settings-%1.png"_qs.arg(tab));
        }
    }

private:
    // Pictures of the windows for a person to look at, when asked for.
    void shoot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("TESSEL_SHOT_DIR");
        if (dir.isEmpty())
            return;
        w->show();
        QTest::qWait(100);
        QDir().mkpath(dir);
        w->grab().save(QDir(dir).filePath(name));
    }

    QTemporaryDir m_demo;
    quint16 m_port = 0;
    QString m_password;
    QProcess m_server;
    std::unique_ptr<ClientShell> m_shell;
    ParaFrm *m_para = nullptr;
    loginfrm *m_login = nullptr;
};

QTEST_MAIN(TestDemoLogin)
#include "test_demo_login.moc"
