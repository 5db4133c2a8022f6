#include "RecordingServer.h"

#include "ClientConfig.h"
#include "OperationLog.h"
#include "ParaFrm.h"
#include "Privileges.h"
#include "WaitFrm.h"
#include "WorkFolder.h"
#include "loginfrm.h"
#include <ReplyKind.h>

#include <Clock.h>
#include <Prompt.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kLogFile = u"KqLogRec\\26\\03\\260314.qex"_qs;
const QString kItem = u"操作记录信息"_qs;

QDateTime at(const QString &hms)
{
    return QDateTime(QDate(2026, 3, 14), QTime::fromString(hms, u"HH:mm:ss"_qs));
}

} // namespace

class TestShellLogic : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Clock::setSource([] { return at(u"09:30:15"_qs); });
        Prompt::clearHistory();
        WaitFrm::instance().setHideDelayMs(50);
    }
    void cleanup() { Clock::setSource({}); }

    void privileges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("held");
        QTest::newRow("one line") << u"用户管理\r\n"_qs << u"用户管理"_qs << true;
        QTest::newRow("among others") << u"参数设定\r\n操作记录\r\n"_qs << u"操作记录"_qs << true;
        QTest::newRow("part of a line") << u"用户管理员\r\n"_qs << u"用户管理"_qs << false;
        QTest::newRow("inside a line") << u"非门锁控制\r\n"_qs << u"门锁控制"_qs << false;
        QTest::newRow("empty list") << QString() << u"用户管理"_qs << false;
        QTest::newRow("empty right") << u"用户管理\r\n"_qs << QString() << false;
        QTest::newRow("lf only") << u"a\nb"_qs << u"b"_qs << true;
    }

    void privileges()
    {
        QFETCH(QString, text);
        QFETCH(QString, right);
        QFETCH(bool, held);
        QCOMPARE(HasPrivilege(text, right), held);
    }

    void logFileNameAndValue()
    {
        QCOMPARE(OperationLog::DayFileName(u"KqLogRec\\"_qs, QDate(2026, 3, 14)), kLogFile);
        QCOMPARE(OperationLog::DayFileName(QString(), QDate(2009, 12, 1)), u"09\\12\\091201.qex"_qs);
        QCOMPARE(OperationLog::RecordValue(u"张三"_qs, at(u"09:30:15"_qs), u"登录系统成功"_qs, u"备注"_qs),
                 u"<操作员>张三</操作员>\r\n<日期>2026-03-14</日期>\r\n<时间>09:30:15</时间>\r\n"
                 "<操作内容>登录系统成功</操作内容>\r\n<备注>备注</备注>"_qs);
        // Empty fields have no element: an exit before anybody logged in.
        QCOMPARE(OperationLog::RecordValue(QString(), at(u"09:30:15"_qs), u"退出系统"_qs, QString()),
                 u"<日期>2026-03-14</日期>\r\n<时间>09:30:15</时间>\r\n<操作内容>退出系统</操作内容>"_qs);
    }

    void entriesOfOneSecondAllSurvive()
    {
        RecordingServer server;
        OperationLog log(server, [] { return u"KqLogRec\\"_qs; }, [] { return u"张三"_qs; });
        QCOMPARE(log.SaveLogRec(u"一"_qs, QString()), u"093015"_qs);
        // A second entry starts while the first waits for the server.
        QString nested;
        server.duringWait = [&] { nested = log.SaveLogRec(u"三"_qs, QString()); };
        QCOMPARE(log.SaveLogRec(u"二"_qs, QString()), u"093015_2"_qs);
        QCOMPARE(nested, u"093015_3"_qs);
        QCOMPARE(server.records.size(), 3);
        QVERIFY(server.records.value(kLogFile + u'|' + kItem + u"|093015_3"_qs).contains(u"<操作内容>三"_qs));
        QCOMPARE(server.calls.mid(0, 2), (QStringList{u"createdb "_qs + kLogFile, u"createitem "_qs + kItem}));

        // A fresh log (another run, another client) finds the names taken.
        OperationLog other(server, [] { return u"KqLogRec\\"_qs; }, [] { return QString(); });
        QCOMPARE(other.SaveLogRec(u"四"_qs, QString()), u"093015_4"_qs);
        Clock::setSource([] { return at(u"09:30:16"_qs); });
        QCOMPARE(log.SaveLogRec(u"五"_qs, QString()), u"093016"_qs);
    }

    void lostConnectionLosesEntrySilently()
    {
        RecordingServer server;
        server.isConnected = false;
        OperationLog log(server, [] { return u"KqLogRec\\"_qs; }, [] { return QString(); });
        QCOMPARE(log.SaveLogRec(u"一"_qs, QString()), QString());
        QVERIFY(server.records.isEmpty());
    }

    void operatorRights_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("operators");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("told");
        QTest::newRow("full record") << u"<姓名>张三</姓名>\r\n<岗位码>考勤登记\r\n参数设定\r\n</岗位码>"_qs
                                     << QStringList{u"ZS"_qs, u"LS"_qs} << u"考勤登记\r\n参数设定\r\n"_qs
                                     << u"张三"_qs << false;
        QTest::newRow("no name") << u"<岗位码>考勤登记\r\n</岗位码>"_qs << QStringList{u"ZS"_qs, u"LS"_qs}
                                 << u"考勤登记\r\n"_qs << u"ZS"_qs << false;
        QTest::newRow("no list, one operator") << u"<姓名>张三</姓名>"_qs << QStringList{u"ZS"_qs}
                                               << u"用户管理\r\n"_qs << u"张三"_qs << false;
        QTest::newRow("no list, two operators") << u"<姓名>张三</姓名>"_qs << QStringList{u"ZS"_qs, u"LS"_qs}
                                                << QString() << u"张三"_qs << false;
        QTest::newRow("no record") << QString() << QStringList{u"ZS"_qs} << QString() << u"ZS"_qs << false;
        // A failed read is no missing record: the operator hears why every entry refuses.
        QTest::newRow("read failed") << u"<ERROR>访问错误</ERROR>\r\n"_qs << QStringList{u"ZS"_qs} << QString()
                                     << u"ZS"_qs << true;
    }

    void operatorRights()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, operators);
        QFETCH(QString, rights);
        QFETCH(QString, name);
        QFETCH(bool, told);
        RecordingServer server;
        server.operators = operators;
        if (!record.isEmpty())
            server.records.insert(u"USER.QEX|操作员定义|ZS"_qs, record);
        ParaFrm para;
        loginfrm login(para, server);
        WaitFrm::instance().historyBox()->clear();
        login.LoadOperatorRights(u"ZS"_qs);
        QCOMPARE(login.privileges(), rights);
        QCOMPARE(login.operatorName(), name);
        QCOMPARE(WaitFrm::instance().history(),
                 told ? QStringList{kReadFailedTitle + u':' + kReadFailedNotice} : QStringList());
    }

    void loginRunsOnceAndKeepsTheNameItStartedWith()
    {
        RecordingServer server;
        server.operators = {u"ZS"_qs, u"LS"_qs};
        server.passwords = {{u"ZS"_qs, u"pw-zs"_qs}, {u"LS"_qs, u"pw-ls"_qs}};
        server.records.insert(u"USER.QEX|操作员定义|ZS"_qs, u"<姓名>张三</姓名>\r\n<岗位码>考勤登记\r\n</岗位码>"_qs);
        server.records.insert(u"USER.QEX|操作员定义|LS"_qs, u"<姓名>李四</姓名>\r\n<岗位码>用户管理\r\n</岗位码>"_qs);
        ParaFrm para;
        para.setGzrDyTag(u"Loaded"_qs);
        loginfrm login(para, server);
        int opened = 0;
        login.setMainWindowOpener([&] { ++opened; });
        login.FillUserCombo();
        QCOMPARE(login.UserCmb()->count(), 2);
        login.txtPS()->setText(u"pw-zs"_qs);
        login.show();

        // While the first request waits: the controls are locked, and a
        // second click does nothing.
        bool lockedDuringWait = false;
        server.duringWait = [&] {
            lockedDuringWait = !login.UserCmb()->isEnabled() && !login.Logincmd()->isEnabled();
            login.UserCmb()->setCurrentIndex(1);
            login.Logincmd_Click();
        };
        login.Logincmd_Click();
        QVERIFY(lockedDuringWait);
        QCOMPARE(server.calls.count(u"login ZS"_qs), 2); // the empty-password probe, then the password
        QCOMPARE(server.calls.count(u"login LS"_qs), 0);
        QCOMPARE(login.operatorName(), u"张三"_qs);
        QCOMPARE(login.privileges(), u"考勤登记\r\n"_qs);
        QVERIFY(!login.hasPrivilege(u"用户管理"_qs));
        QCOMPARE(opened, 1);
        QVERIFY(!login.isVisible());
        QVERIFY(login.txtPS()->text().isEmpty()); // a re-login must type it again
        QCOMPARE(para.gzrDyTag(), u"Load"_qs);
        QVERIFY(login.UserCmb()->isEnabled());
        // The log entry names the operator and the address, never the
        // product identifier.
        const QString entry = server.records.value(kLogFile + u'|' + kItem + u"|093015"_qs);
        QVERIFY(entry.contains(u"<操作内容>登录系统成功</操作内容>"_qs));
        QVERIFY(entry.contains(u"<备注>从[10.0.0.5]以用户：张三登录服务</备注>"_qs));
        QVERIFY(!entry.contains(u"PRODUCT-SECRET"_qs));
    }

    void loginOutcomes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("passwordKept");
        QTest::newRow("no password") << u"NOPW"_qs << u"anything"_qs << true << QString()
                                     << u"注意:用户没有密码,必要时请设定操作密码！"_qs << false;
        QTest::newRow("wrong password") << u"ZS"_qs << u"bad"_qs << true << u"对不起，你输入的密码错误!"_qs
                                        << QString() << false;
        QTest::newRow("unknown name") << u"GHOST"_qs << u"x"_qs << true << u"对不起，你输入的用户名错误!"_qs
                                      << QString() << true;
        // The operator is told why nothing happens.
        QTest::newRow("not connected") << u"ZS"_qs << u"pw-zs"_qs << false << QString()
                                       << u"无法连接服务器:无法连接服务器 10.0.0.9:6801，系统正在重新尝试连接，"
                                          "请检查服务器是否已经运行。"_qs
                                       << true;
    }

    void loginOutcomes()
    {
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(bool, connected);
        QFETCH(QString, prompt);
        QFETCH(QString, notice);
        QFETCH(bool, passwordKept);
        RecordingServer server;
        server.isConnected = connected;
        server.passwords = {{u"ZS"_qs, u"pw-zs"_qs}, {u"NOPW"_qs, QString()}};
        ParaFrm para;
        loginfrm login(para, server);
        login.setNoPasswordPauseMs(10);
        int opened = 0;
        login.setMainWindowOpener([&] { ++opened; });
        login.UserCmb()->addItem(user);
        login.txtPS()->setText(typed);
        WaitFrm::instance().historyBox()->clear();
        login.Logincmd_Click();
        QCOMPARE(Prompt::history().isEmpty() ? QString() : Prompt::last().text, prompt);
        if (!prompt.isEmpty()) {
            QCOMPARE(Prompt::last().title, u"提示"_qs);
            QCOMPARE(Prompt::last().icon, Prompt::Warning);
        }
        QCOMPARE(WaitFrm::instance().history().value(0), notice);
        QCOMPARE(login.txtPS()->text().isEmpty(), !passwordKept);
        QCOMPARE(opened, prompt.isEmpty() && connected ? 1 : 0);
    }

    void noNamePickedDoesNothing()
    {
        RecordingServer server;
        ParaFrm para;
        loginfrm login(para, server);
        login.Logincmd_Click();
        QVERIFY(server.calls.isEmpty());
    }

    void startUpOrder()
    {
        QTemporaryDir dir;
        const QString cfg = QDir(dir.path()).filePath(u"my client.cfg"_qs);
        QFile f(cfg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<IP\xB5\xD8\xD6\xB7>10.9.9.9</IP\xB5\xD8\xD6\xB7>\r\n" // IP地址
                "<\xB6\xCB\xBF\xDA\xBA\xC5>40000</\xB6\xCB\xBF\xDA\xBA\xC5>\r\n" // 端口号
                "<\xB5\xF7\xCA\xD4\xB8\xFA\xD7\xD9>1</\xB5\xF7\xCA\xD4\xB8\xFA\xD7\xD9>\r\n"); // 调试跟踪
        f.close();
        RecordingServer server;
        server.isConnected = false;
        ParaFrm para;
        loginfrm login(para, server);
        // The whole argument text is the file name, blanks and all.
        login.Form_Load(cfg.split(u' '));
        QCOMPARE(para.CfgFile, cfg);
        QCOMPARE(server.calls, (QStringList{u"connect 10.9.9.9:40000 id"_qs, u"hide"_qs, u"trace on"_qs}));
        QVERIFY(login.Timer1()->isActive());
        QCOMPARE(login.Timer1()->interval(), 500);
        QVERIFY(login.isVisible());
        // Not connected: the poll asks nothing.
        QTest::qWait(600);
        QVERIFY(!server.calls.contains(u"list"_qs));
        server.operators = {u"ZS"_qs};
        server.isConnected = true;
        QTRY_COMPARE_WITH_TIMEOUT(login.UserCmb()->count(), 1, 3000);
        QTest::qWait(600);
        QCOMPARE(server.calls.count(u"list"_qs), 1); // filled once
        // The file named on the command line is the one a save rewrites.
        QVERIFY(para.SaveConfig());
        QFile saved(cfg);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.contains("<\xB6\xCB\xBF\xDA\xBA\xC5> 40000</")); // 端口号
        QVERIFY(bytes.contains("\xB5\xF7\xCA\xD4\xB8\xFA\xD7\xD9>1</")); // 调试跟踪 stays as it was
    }

    void exitRemovesOnlyOwnPhotos()
    {
        QTemporaryDir work;
        QTemporaryDir started;
        WorkFolder::setPath(work.path());
        for (const QString &name : {u"0001.jpg"_qs, u"0abc.JPG"_qs, u"1001.jpg"_qs, u"0001.txt"_qs}) {
            QFile f(QDir(work.path()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile foreign(QDir(started.path()).filePath(u"0002.jpg"_qs));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(started.path());

        for (bool connected : {true, false}) {
            RecordingServer server;
            server.isConnected = connected;
            ParaFrm para;
            loginfrm login(para, server);
            int ended = 0;
            login.setExitProgram([&] { ++ended; });
            login.cancelcmd()->click();
            QCOMPARE(ended, 1);
            QCOMPARE(server.calls.contains(u"modify 093015"_qs), connected);
            // One exit a run: a second click or a close after it adds nothing.
            login.cancelcmd()->click();
            login.close();
            QCOMPARE(ended, 1);
            QCOMPARE(server.calls.count(u"modify 093015"_qs), connected ? 1 : 0);
            // Closing the window is the same exit.
            loginfrm closing(para, server);
            closing.setExitProgram([&] { ++ended; });
            closing.show();
            closing.close();
            QCOMPARE(ended, 2);
        }
        QDir::setCurrent(oldCwd);
        QDir w(work.path());
        QCOMPARE(w.entryList(QDir::Files), (QStringList{u"0001.txt"_qs, u"1001.jpg"_qs}));
        QVERIFY(foreign.exists());
        WorkFolder::setPath(QString());
    }
};

QTEST_MAIN(TestShellLogic)
#include "test_shell_logic.moc"
