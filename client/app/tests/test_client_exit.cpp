// Every way out of the client program, run for real in a child process
// against a real server: the status is 0 and the day's operation log holds
// one exit entry.
#include <DelayRelay.h>
#include <GbkCodec.h>
#include <ServerFixture.h>

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n"
    "<岗位码>用户管理\r\n考勤登记\r\n参数设定\r\n门锁控制</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

// How a child is run beyond its scenario: more arguments, its environment,
// and what it says on its output, line by line (with its working folder), as
// it says it.
struct ChildRun
{
    QStringList arguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::function<void(const QByteArray &line, const QString &folder)> onLine;
    QList<QByteArray> lines;
};

// Runs the program's child with the scenario against the server at `port`
// and checks it ended by itself with status 0. The test's event loop keeps
// running meanwhile (a relay of the test's may be in it).
void RunChild(quint16 port, const QString &scenario, ChildRun &&how = {})
{
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString cfg = run.filePath(u"ZuvUdo.cfg"_qs);
    QVERIFY(WriteClientConfig(cfg, port));
    QProcess child;
    child.setWorkingDirectory(run.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setProcessEnvironment(how.environment);
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            how.lines << line;
            if (how.onLine)
                how.onLine(line, run.path());
        }
    });
    child.start(QCoreApplication::applicationDirPath() + u"/exit_child"_qs, QStringList{cfg, scenario} + how.arguments);
    QVERIFY(child.waitForStarted(5000));
    const bool ended = QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 40000);
    if (!ended)
        child.kill();
    QVERIFY2(ended, "the program did not end");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    while (child.canReadLine())
        how.lines << child.readLine().trimmed();
    if (child.bytesAvailable() > 0)
        how.lines << child.readAll().trimmed();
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

// Two employees with cards, in the brief file the card table reads.
const QString kGateStaff = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<办公室>\r\n"
    "  <007>\r\n<编号>007</编号>\r\n<姓名>张三</姓名>\r\n<所在部门>办公室</所在部门>\r\n"
    "<识别卡号>88001234</识别卡号>\r\n  </007>\r\n"
    "  <008>\r\n<编号>008</编号>\r\n<姓名>李四</姓名>\r\n<所在部门>办公室</所在部门>\r\n"
    "<识别卡号>88005678</识别卡号>\r\n  </008>\r\n"
    "</办公室>\r\n");

// Today's unlock log below the server's folder, as the program names it.
QString UnlockDayFile()
{
    const QDate today = QDate::currentDate();
    return u"kqxx/ksxx/"_qs + today.toString(u"yyMM"_qs) + u'/' + today.toString(u"yyMMdd"_qs) + u".qex"_qs;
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

    // Door openings still waiting for the server when the program ends: the
    // operator is told how many at 退出, and the end still comes within its
    // two seconds. The cards open the gate on a pseudo-terminal reader whose
    // lock line a preloaded library records, in the real program.
    void doorRecordsWaitingAtExit_data()
    {
        QTest::addColumn<bool>("away");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("server away, two cards") << true << QStringList{u"88001234"_qs, u"88005678"_qs};
        QTest::newRow("server away, one card") << true << QStringList{u"88001234"_qs};
        QTest::newRow("server there: nothing waits") << false << QStringList{u"88001234"_qs};
    }
    void doorRecordsWaitingAtExit()
    {
        QFETCH(bool, away);
        QFETCH(QStringList, cards);
        ServerFixture server;
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.writeText(u"Ygxx/YgJmxx.qex"_qs, kGateStaff));
        QVERIFY(server.start());
        QTemporaryDir logs;
        const QString lines = logs.filePath(u"lines.log"_qs);
        ChildRun how;
        how.arguments = {cards.join(u',')};
        how.environment.insert(u"LD_PRELOAD"_qs,
                               QCoreApplication::applicationDirPath() + u"/libtessel_modem_lines_shim.so"_qs);
        how.environment.insert(u"TESSEL_MODEM_LINES_LOG"_qs, lines);
        how.onLine = [&](const QByteArray &line, const QString &folder) {
            if (line != "ready" || !away)
                return;
            server.stop();
            QFile mark(folder + u"/away"_qs);
            QVERIFY(mark.open(QIODevice::WriteOnly));
        };
        RunChild(server.port(), away ? u"door-away"_qs : u"door-there"_qs, std::move(how));
        if (QTest::currentTestFailed())
            return;
        // The gate's lock line came on: the doors did open.
        QFile log(lines);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(log.readAll().contains(" RTS 1\n"), "the lock line never came on");

        const QByteArray notice = (QString::number(cards.size()) + u"条开锁记录没有能保存到服务器！"_qs).toUtf8();
        int told = 0;
        int shown = 0;
        for (const QByteArray &line : how.lines) {
            told += line.startsWith("prompt: ") && line.contains("开锁记录没有能保存到服务器");
            shown += line.startsWith("box: ") && line.contains("开锁记录没有能保存到服务器");
            if (line.startsWith("prompt: ") && line.contains("开锁记录"))
                QCOMPARE(line.mid(8), notice);
        }
        QCOMPARE(told, away ? 1 : 0);
        // On a desktop the box was on the screen before it was answered.
        if (qEnvironmentVariableIsSet("TESSEL_ON_DESKTOP"))
            QCOMPARE(shown, told);
        if (!away)
            QCOMPARE(GbkCodec::decode(server.readBytes(UnlockDayFile())).count(u"<门锁>门锁1</门锁>"_qs),
                     int(cards.size()));
    }
};

QTEST_MAIN(TestClientExit)
#include "test_client_exit.moc"
