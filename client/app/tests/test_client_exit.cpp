// Every way out of the client program, run for real in a child process
// against a real server: the status is 0 and the day's operation log holds
// one exit entry.
#include <DelayRelay.h>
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

// Runs the program's child with the scenario against the server at `port`
// and checks it ended by itself with status 0. The test's event loop keeps
// running meanwhile (a relay of the test's may be in it).
void RunChild(quint16 port, const QString &scenario)
{
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString cfg = run.filePath(u"ZuvUdo.cfg"_qs);
    QVERIFY(WriteClientConfig(cfg, port));
    QProcess child;
    child.setWorkingDirectory(run.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationDirPath() + u"/exit_child"_qs, {cfg, scenario});
    QVERIFY(child.waitForStarted(5000));
    const bool ended = QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 40000);
    if (!ended)
        child.kill();
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

// The entries of the operation log with the action, over all its day files.
int LogEntries(const ServerFixture &server, const QString &action)
{
    int n = 0;
    QDirIterator it(server.path(u"KqLogRec"_qs), {u"*.qex"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += GbkCodec::decode(server.readBytes(QDir(server.dir()).relativeFilePath(it.next())))
                 .count(u"<操作内容>"_qs + action + u"</操作内容>"_qs);
    return n;
}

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
        RunChild(server.port(), scenario);
        if (QTest::currentTestFailed())
            return;
        const int exits = LogEntries(server, u"退出系统"_qs);
        const int loginsSeen = LogEntries(server, u"登录系统成功"_qs);
        QCOMPARE(exits, logins);
        // Entries of one second share a name; the login may have been
        // replaced by the exit, never the other way round.
        QVERIFY(loginsSeen <= logins);
    }

    // 退出 while a window waits for a reply the server is slow to give: the
    // program ends within two seconds (the child says so by its status) and
    // the server, which takes the exit record at once, has it.
    void exitDuringAWait_data()
    {
        // The relay holds the reply to 用户管理's first read; held too: every
        // reply after it, the exit record's included.
        QTest::addColumn<bool>("slowAfter");
        QTest::addColumn<int>("exitRecords");
        QTest::newRow("the server takes the exit record") << false << 1;
        QTest::newRow("the server is slow to take it") << true << 0;
    }

    void exitDuringAWait()
    {
        QFETCH(bool, slowAfter);
        QFETCH(int, exitRecords);
        ServerFixture server;
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.start());
        DelayRelay relay(server.port());
        relay.setDelay(0);
        QVERIFY(relay.listen() != 0);
        // The login reads the operator file's name first; the second read,
        // by 用户管理 as it opens, is held far past the exit.
        int userFileReads = 0;
        relay.onRequest([&](const QByteArray &bytes) {
            const bool userFile = GbkCodec::decode(bytes).contains(u"<命令>获取用户文件名</命令>"_qs);
            if (userFile)
                ++userFileReads;
            relay.setDelay((userFile && userFileReads == 2) || (slowAfter && userFileReads >= 2) ? 20000 : 0);
        });
        RunChild(relay.port(), u"wait-exit"_qs);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(userFileReads, 2);
        const int exits = LogEntries(server, u"退出系统"_qs);
        QCOMPARE(exits, exitRecords);
    }
};

QTEST_MAIN(TestClientExit)
#include "test_client_exit.moc"
