#include "ClientShell.h"
#include "ShellServer.h"
#include "ParaFrm.h"
#include "WaitFrm.h"
#include "loginfrm.h"

#include <ServApi.h>
#include <DemoSite.h>
#include <Wck_comm.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// The demo as scripts/run.sh lays it out: its folder made by the script, the
// server started in it, the client started with the demo's configuration.
class TestDemoLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_demo.start(), qPrintable(m_demo.error()));
        QCOMPARE(m_demo.password().size(), 12);
        QVERIFY(m_demo.scriptOutput().contains(m_demo.password()));
        SetResponseTimeoutMs(3000);
        WaitFrm::instance().setHideDelayMs(50);
    }

    void cleanupTestCase()
    {
        m_shell.reset();
        Wck_comm::destroyInstance();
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
        m_shell->start({m_demo.path(u"client/ZuvUdo.cfg"_qs)});
        QCOMPARE(m_para->serverPortNumber(), m_demo.port());
        QTRY_VERIFY_WITH_TIMEOUT(m_login->UserCmb()->count() > 0, 10000);
        QCOMPARE(m_login->UserCmb()->itemText(0), u"ADMIN"_qs);
        shoot(m_login, u"login.png"_qs);

        m_login->UserCmb()->setCurrentIndex(0);
        m_login->txtPS()->setText(m_demo.password());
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

    DemoSite m_demo;
    std::unique_ptr<ClientShell> m_shell;
    ParaFrm *m_para = nullptr;
    loginfrm *m_login = nullptr;
};

QTEST_MAIN(TestDemoLogin)
#include "test_demo_login.moc"
