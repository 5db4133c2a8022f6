// Every way out of the client program, run for real in a child process
// against a real server: the status is 0 and the day's operation log holds
// one exit entry.
#include <GbkCodec.h>
#include <ServerFixture.h>

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n"
    "<岗位码>用户管理\r\n考勤登记\r\n参数设定\r\n门锁控制</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

} // namespace

class TestClientExit : public QObject
{
    Q_OBJECT

private slots:
    void everyWayOutEndsCleanly_data()
    {
        // Before a login the server takes no writes, so that exit leaves no
        // entry.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("logins");
        QTest::newRow("退出 before a login") << u"login-exit"_qs << 0;
        QTest::newRow("closing the login window before a login") << u"login-close"_qs << 0;
        QTest::newRow("关闭系统 with windows open, then 退出") << u"main-closed"_qs << 1;
        QTest::newRow("退出 with the settings window open") << u"settings-open"_qs << 1;
        QTest::newRow("closing the login window with windows open") << u"relogin-close"_qs << 1;
    }

    void everyWayOutEndsCleanly()
    {
        QFETCH(QString, scenario);
        QFETCH(int, logins);

        ServerFixture server;
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.start());
        QTemporaryDir run;
        QVERIFY(run.isValid());
        const QString cfg = run.filePath(u"ZuvUdo.cfg"_qs);
        QVERIFY(WriteClientConfig(cfg, server.port()));

        QProcess child;
        child.setWorkingDirectory(run.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationDirPath() + u"/exit_child"_qs, {cfg, scenario});
        QVERIFY(child.waitForStarted(5000));
        const bool ended = child.waitForFinished(40000);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "the program did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        int exits = 0;
        int loginsSeen = 0;
        QDirIterator it(server.path(u"KqLogRec"_qs), {u"*.qex"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = GbkCodec::decode(server.readBytes(QDir(server.dir()).relativeFilePath(it.next())));
            exits += text.count(u"<操作内容>退出系统</操作内容>"_qs);
            loginsSeen += text.count(u"<操作内容>登录系统成功</操作内容>"_qs);
        }
        QCOMPARE(exits, logins);
        // Entries of one second share a name; the login may have been
        // replaced by the exit, never the other way round.
        QVERIFY(loginsSeen <= logins);
    }
};

QTEST_MAIN(TestClientExit)
#include "test_client_exit.moc"
