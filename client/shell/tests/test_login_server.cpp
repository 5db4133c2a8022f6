#include "NetShellServer.h"
#include "ParaFrm.h"
#include "WaitFrm.h"
#include "loginfrm.h"

#include <ClientLogin.h>
#include <GbkCodec.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <Wck_comm.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kOperators = u"<库说明>\r\n<创建日期>2026-01-01</创建日期>\r\n</库说明>\r\n"
                           "<操作员定义>\r\n"
                           "<ADMIN>\r\n<姓名>系统管理员</姓名>\r\n<密码>Open-Sesame 9</密码>\r\n"
                           "<岗位码>用户管理\r\n参数设定\r\n</岗位码>\r\n</ADMIN>\r\n"
                           "<NOPW>\r\n<姓名>门卫</姓名>\r\n<岗位码>门卫操作\r\n</岗位码>\r\n</NOPW>\r\n"
                           "</操作员定义>\r\n"_qs;

} // namespace

// The login window against the real server on loopback.
class TestLoginServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_cfgDir.isValid());
        QVERIFY(m_fixture.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY2(m_fixture.start(), qPrintable(m_fixture.serverOutput()));
        m_cfg = QDir(m_cfgDir.path()).filePath(u"ZuvUdo.cfg"_qs);
        QFile f(m_cfg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(GbkCodec::encode(u"<端口号>"_qs + QString::number(m_fixture.port()) + u"</端口号>\r\n"_qs));
        f.close();
        // Commands the server does not answer yet must not hold a test 30 s.
        SetResponseTimeoutMs(3000);
        WaitFrm::instance().setHideDelayMs(50);

        m_para = std::make_unique<ParaFrm>();
        m_login = std::make_unique<loginfrm>(*m_para, m_server);
        m_login->setNoPasswordPauseMs(20);
        m_login->setExitProgram([] {});
        m_login->setMainWindowOpener([this] { ++m_opened; });
        m_login->Form_Load({m_cfg});
        QCOMPARE(m_para->serverPortNumber(), m_fixture.port());
    }

    void cleanupTestCase()
    {
        m_login.reset();
        m_para.reset();
        Wck_comm::destroyInstance();
        m_fixture.stop();
    }

    void listsTheOperators()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_login->UserCmb()->count(), 2, 8000);
        QCOMPARE(m_login->UserCmb()->itemText(0), u"ADMIN"_qs);
        QCOMPARE(m_login->UserCmb()->itemText(1), u"NOPW"_qs);
    }

    void logins_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("wrong password") << u"ADMIN"_qs << u"open-sesame 9"_qs << u"对不起，你输入的密码错误!"_qs
                                        << false;
        QTest::newRow("with password") << u"ADMIN"_qs << u"Open-Sesame 9"_qs << QString() << true;
        QTest::newRow("without password") << u"NOPW"_qs << u"whatever"_qs << QString() << true;
        QTest::newRow("unknown name") << u"GHOST"_qs << u"x"_qs << u"对不起，你输入的用户名错误!"_qs << false;
    }

    void logins()
    {
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(QString, prompt);
        QFETCH(bool, loggedIn);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.connected(), 8000);
        if (m_login->UserCmb()->findText(user) < 0)
            m_login->UserCmb()->addItem(user); // a name the server no longer knows
        m_login->UserCmb()->setCurrentText(user);
        m_login->txtPS()->setText(typed);
        m_login->show();
        Prompt::clearHistory();
        WaitFrm::instance().historyBox()->clear();
        const int before = m_opened;
        m_login->Logincmd_Click();
        QCOMPARE(Prompt::history().isEmpty() ? QString() : Prompt::last().text, prompt);
        QCOMPARE(m_opened - before, loggedIn ? 1 : 0);
        QCOMPARE(m_login->isVisible(), !loggedIn);
        if (!prompt.isEmpty() && prompt.contains(u"密码"_qs))
            QVERIFY(m_login->txtPS()->text().isEmpty());
        const bool notice = WaitFrm::instance().history().contains(u"注意:用户没有密码,必要时请设定操作密码！"_qs);
        QCOMPARE(notice, user == u"NOPW");
        if (loggedIn)
            QCOMPARE(Wck_comm::instance()->UserName->text(), user);
    }

private:
    ServerFixture m_fixture;
    QTemporaryDir m_cfgDir;
    QString m_cfg;
    NetShellServer m_server;
    std::unique_ptr<ParaFrm> m_para;
    std::unique_ptr<loginfrm> m_login;
    int m_opened = 0;
};

QTEST_MAIN(TestLoginServer)
#include "test_login_server.moc"
