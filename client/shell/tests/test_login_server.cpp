#include "NetShellServer.h"
#include "ParaFrm.h"
#include "WaitFrm.h"
#include "loginfrm.h"

#include <ClientLogin.h>
#include <ClientTagText.h>
#include <Clock.h>
#include <QPushButton>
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
                           "<PLAIN>\r\n<IP地址></IP地址>\r\n</PLAIN>\r\n"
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
        // Also a port above 32767 (the usual free ports here) reaches the
        // connection whole.
        QCOMPARE(Wck_comm::instance()->Port->text().trimmed(), QString::number(m_fixture.port()));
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
        QTRY_COMPARE_WITH_TIMEOUT(m_login->UserCmb()->count(), 3, 8000);
        QCOMPARE(m_login->UserCmb()->itemText(0), u"ADMIN"_qs);
        QCOMPARE(m_login->UserCmb()->itemText(1), u"NOPW"_qs);
    }

    void logins_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("rights");
        QTest::newRow("wrong password") << u"ADMIN"_qs << u"open-sesame 9"_qs << u"对不起，你输入的密码错误!"_qs
                                        << false << QString() << QString();
        QTest::newRow("with password") << u"ADMIN"_qs << u"Open-Sesame 9"_qs << QString() << true
                                       << u"系统管理员"_qs << u"用户管理\r\n参数设定\r\n"_qs;
        QTest::newRow("without password") << u"NOPW"_qs << u"whatever"_qs << QString() << true << u"门卫"_qs
                                          << u"门卫操作\r\n"_qs;
        // No name and no list among several operators: the login name, and
        // no privilege at all.
        QTest::newRow("bare record") << u"PLAIN"_qs << QString() << QString() << true << u"PLAIN"_qs
                                     << QString();
        QTest::newRow("unknown name") << u"GHOST"_qs << u"x"_qs << u"对不起，你输入的用户名错误!"_qs << false
                                      << QString() << QString();
    }

    void logins()
    {
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(QString, prompt);
        QFETCH(bool, loggedIn);
        QFETCH(QString, fullName);
        QFETCH(QString, rights);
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
        QCOMPARE(notice, user == u"NOPW" || user == u"PLAIN");
        if (!loggedIn)
            return;
        QCOMPARE(Wck_comm::instance()->UserName->text(), user);
        QCOMPARE(m_login->operatorName(), fullName);
        QCOMPARE(m_login->privileges(), rights);
        QCOMPARE(m_login->loginName(), user);

        // The login's own log entry, as the server stored it.
        const QString day = logDay();
        const QString rec = findRecord(day, u"操作员"_qs, fullName);
        QVERIFY2(!rec.isEmpty(), qPrintable(day));
        QCOMPARE(ClientGetTagValue(rec, u"操作员"_qs), fullName);
        QCOMPARE(ClientGetTagValue(rec, u"操作内容"_qs), u"登录系统成功"_qs);
        QCOMPARE(ClientGetTagValue(rec, u"日期"_qs), Clock::today().toString(u"yyyy-MM-dd"_qs));
        QCOMPARE(ClientGetTagValue(rec, u"备注"_qs),
                 u"从["_qs + Wck_comm::instance()->localIP->text() + u"]以用户："_qs + fullName + u"登录服务"_qs);
        QVERIFY(!rec.contains(Wck_comm::instance()->ProdID->text()));
    }

    void twoEntriesInOneSecond()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_server.connected(), 8000);
        const QDateTime fixed(Clock::today(), QTime(23, 59, 58));
        Clock::setSource([fixed] { return fixed; });
        m_login->SaveLogRec(u"第一条"_qs, u"甲"_qs);
        m_login->SaveLogRec(u"第二条"_qs, QString());
        Clock::setSource({});
        const QString day = logDay();
        QCOMPARE(ClientGetTagValue(recordValue(day, u"235958"_qs), u"操作内容"_qs), u"第一条"_qs);
        const QString second = recordValue(day, u"235958_2"_qs);
        QCOMPARE(ClientGetTagValue(second, u"操作内容"_qs), u"第二条"_qs);
        QCOMPARE(ClientGetTagValue(second, u"时间"_qs), u"23:59:58"_qs);
        QVERIFY(!second.contains(u"<备注>"_qs));
    }

    void exitWritesItsEntry()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_server.connected(), 8000);
        m_login->cancelcmd()->click();
        const QString day = logDay();
        const QString rec = findRecord(day, u"操作内容"_qs, u"退出系统"_qs);
        QVERIFY2(!rec.isEmpty(), qPrintable(day));
        QVERIFY(!rec.contains(u"<备注>"_qs));
    }

private:
    // Today's log file, as the server keeps it in its folder.
    QString logDay() const
    {
        const QDate d = Clock::today();
        return m_fixture.readText(u"KqLogRec/"_qs + d.toString(u"yy/MM/yyMMdd"_qs) + u".qex"_qs);
    }
    static QString recordValue(const QString &day, const QString &name)
    {
        return ClientGetTagValue(ClientGetTagValue(day, u"操作记录信息"_qs), name);
    }
    // The value of the first log record whose field holds this value.
    static QString findRecord(const QString &day, const QString &field, const QString &value)
    {
        const QString item = ClientGetTagValue(day, u"操作记录信息"_qs);
        for (int n = 1; !ClientTagName(item, n).isEmpty(); ++n) {
            const QString rec = ClientGetTagValue(item, ClientTagName(item, n));
            if (ClientGetTagValue(rec, field) == value)
                return rec;
        }
        return {};
    }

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
