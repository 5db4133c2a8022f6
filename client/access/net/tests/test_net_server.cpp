// The client's connection against the real Tesselsvr on loopback, started in
// a temporary folder with an operator file of its own.
#include "ClientLogin.h"
#include "ClientSession.h"
#include "FileTransfer.h"
#include "ReplyKind.h"
#include "ServApi.h"
#include "Wck_comm.h"

#include <Clock.h>
#include <LoginDigest.h>
#include <Prompt.h>
#include <DelayRelay.h>
#include <ErrorReplyRelay.h>
#include <ServerFixture.h>
#include <TagText.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kOperators = QStringLiteral(
    "<库说明>\r\n<创建者>测试</创建者>\r\n</库说明>\r\n"
    "<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw中文</密码>\r\n<岗位码>用户管理</岗位码>\r\n"
    "<IP地址></IP地址>\r\n<MAC地址></MAC地址>\r\n  </ADMIN>\r\n"
    "  <CLERK>\r\n<姓名>职员</姓名>\r\n<密码></密码>\r\n<岗位码></岗位码>\r\n  </CLERK>\r\n"
    "</操作员定义>\r\n");
QString recordRequest(const QString &word, int i, const QString &value = QString())
{
    QString r = QStringLiteral("<命令>") + word + QStringLiteral("</命令>\r\n<库文件名>batch.qex</库文件名>\r\n"
                                                                   "<项目名>项目</项目名>\r\n<记录>r%1</记录>\r\n").arg(i);
    if (!value.isNull())
        r += QStringLiteral("<记录值>") + value + QStringLiteral("</记录值>\r\n");
    return r;
}

// Requests for records r0..r(n-1) of batch.qex.
QStringList recordRequests(const QString &word, int n, bool withValues)
{
    QStringList requests;
    for (int i = 0; i < n; ++i)
        requests << recordRequest(word, i, withValues ? QStringLiteral("<值>v%1</值>").arg(i) : QString());
    return requests;
}

// Makes batch.qex hold r0..r(n-1), each with its own value, in one batch.
bool fillBatchFile(int n)
{
    QString create = QStringLiteral("<命令>创建数据库</命令>\r\n<库文件名>batch.qex</库文件名>\r\n<初始值></初始值>\r\n");
    SendCommand(create);
    QString item = QStringLiteral("<命令>创建项目</命令>\r\n<库文件名>batch.qex</库文件名>\r\n<项目名>项目</项目名>\r\n"
                                  "<初始值></初始值>\r\n");
    SendCommand(item);
    const QStringList replies = SendCommands(recordRequests(QStringLiteral("修改记录"), n, true));
    return replies.size() == n && std::all_of(replies.cbegin(), replies.cend(), [](const QString &r) {
               return r.contains(QStringLiteral("<SUCCESS>"));
           });
}

// Each reply is the record its own request asked for.
void checkReadReplies(const QStringList &replies, int n, int failing = -1)
{
    QCOMPARE(replies.size(), n);
    for (int i = 0; i < n; ++i) {
        if (i == failing)
            QVERIFY2(ReplyIsFailure(replies[i]), qPrintable(replies[i]));
        else
            QVERIFY2(replies[i].contains(QStringLiteral("<值>v%1</值>").arg(i)), qPrintable(QString::number(i) + replies[i]));
    }
}

} // namespace

class NetServerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void connectAndLogin();
    void commandsNeedLogin();
    void dateAndTime();
    void fileRoundTrip();
    void serialsWrap();
    void nestedRequests();
    void keepAlive();
    void startedBeforeServer();
    void serverRestarts();
    void sessionSurvivesARestart();
    void sessionSurvivesARestartThroughARelay();
    void refusedReloginIsToldOnce();
    void loginLostOnAnOpenChannel();
    void awayToldAgainAtTheNextFailedAttempt();
    void batchRepliesMatchTheirRequests();
    void batchThroughADelayAndErrorReplies();
    void batchLosesItsConnection();
    void serverStops(); // last: the server is gone afterwards

private:
    bool login();
    // A server of the test's own on a port kept over its restarts, the
    // client connected to it and logged in.
    void logInOnOwnServer(ServerFixture &own);
    // Answers the file and time commands once their handlers are in the
    // server; until then those words get the bare frame.
    bool serverHasFileCommands();
    std::unique_ptr<ServerFixture> server;
};

// One server for all tests: it takes a while to start.
void NetServerTest::initTestCase()
{
    if (!QFileInfo::exists(ServerFixture::binary("Tesselsvr")))
        QSKIP("Tesselsvr is not built");
    server = std::make_unique<ServerFixture>();
    QVERIFY(server->writeText("USER.QEX", kOperators));
    QVERIFY(server->start());
}

void NetServerTest::cleanupTestCase()
{
    Wck_comm::destroyInstance();
    server.reset();
}

void NetServerTest::init()
{
    Wck_comm::destroyInstance();
    SetResponseTimeoutMs(5000);
    Prompt::clearHistory();
    QVERIFY(server && server->running());
    QCOMPARE(ApiConnect("127.0.0.1", server->port()), qint16(0));
}

void NetServerTest::cleanup()
{
    Wck_comm::destroyInstance();
    SetSessionHandlers({});
    SessionForget();
}

bool NetServerTest::serverHasFileCommands()
{
    return !ApiReadTime().isEmpty();
}

bool NetServerTest::login()
{
    return ApiLogin("ADMIN", QStringLiteral("pw中文")) == kLoginAccepted;
}

void NetServerTest::logInOnOwnServer(ServerFixture &own)
{
    QVERIFY(own.writeText("USER.QEX", kOperators));
    const quint16 port = own.reservePort();
    QVERIFY(own.start());
    Wck_comm *w = Wck_comm::instance();
    w->setRetryGapMs(200);
    // ApiConnect waits one second only; on a loaded machine the connection
    // may stand a moment later.
    ApiConnect("127.0.0.1", port);
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
    QCOMPARE(ApiLogin("ADMIN", "pw中文"), qint16(kLoginAccepted));
}

void NetServerTest::connectAndLogin()
{
    Wck_comm *w = Wck_comm::instance();
    QCOMPARE(w->connectionState(), QStringLiteral("1"));
    QCOMPARE(ApiLogin("ADMIN", "wrong"), qint16(kLoginRefused));
    QCOMPARE(w->UserName->text(), QString());
    QCOMPARE(ApiLogin("NOBODY", "x"), qint16(kLoginUnknownUser));
    QCOMPARE(ApiLogin("CLERK", ""), qint16(kLoginAccepted));
    QVERIFY(login());
    QCOMPARE(w->UserName->text(), QStringLiteral("ADMIN"));
}

void NetServerTest::commandsNeedLogin()
{
    QString request = QStringLiteral("<命令>读取日期</命令>\r\n");
    QVERIFY(SendCommand(request).contains(QStringLiteral("请重新登录")));
    QCOMPARE(ApiReadDate(), QString());
}

void NetServerTest::dateAndTime()
{
    QVERIFY(login());
    if (!serverHasFileCommands())
        QSKIP("the server does not answer 读取时间 yet");
    const QString date = ApiReadDate();
    const QString time = ApiReadTime();
    QCOMPARE(date.size(), 10);
    QCOMPARE(time.size(), 8);
    QVERIFY(QDate::fromString(date, "yyyy-MM-dd").isValid());
    QVERIFY(QTime::fromString(time, "HH:mm:ss").isValid());
    QVERIFY(SyncClockFromServer());
    Clock::setOffsetMs(0);
}

void NetServerTest::fileRoundTrip()
{
    QVERIFY(login());
    if (!serverHasFileCommands())
        QSKIP("the server does not answer the file commands yet");
    QTemporaryDir tmp;
    QByteArray binary;
    for (int i = 0; i < 30000; ++i)
        binary.append(char((i * 13 + i / 256) & 0xFF));
    QFile out(tmp.filePath("photo.jpg"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(binary);
    out.close();

    QCOMPARE(ApiUploadFile(tmp.filePath("photo.jpg"), QStringLiteral("照片\\月份\\0001.jpg")), qint16(0));
    QCOMPARE(server->readBytes(QStringLiteral("照片/月份/0001.jpg")), binary);
    QCOMPARE(ApiDownloadFile(QStringLiteral("照片\\月份\\0001.jpg"), tmp.filePath("back.jpg")), qint16(0));
    QFile back(tmp.filePath("back.jpg"));
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), binary);

    QCOMPARE(ApiDownloadFile(QStringLiteral("照片\\none.jpg"), tmp.filePath("back.jpg")), qint16(-1));
    QCOMPARE(ApiUploadFile(tmp.filePath("missing.jpg"), "x.jpg"), qint16(1));
    QVERIFY(server->writeBytes("empty.bin", QByteArray()));
    QCOMPARE(ApiDownloadFile("empty.bin", tmp.filePath("e.bin")), qint16(-1));
}

void NetServerTest::serialsWrap()
{
    QVERIFY(login());
    const int first = SerialCounter();
    for (int i = 0; i < 257; ++i) {
        QString request = QStringLiteral("<命令>用户清单</命令>\r\n");
        QVERIFY(SendCommand(request).contains(QStringLiteral("ADMIN\r\n")));
        QCOMPARE(LastSerial(), (first + i) % 256);
    }
    QCOMPARE(SerialCounter(), (first + 257) % 256);
}

void NetServerTest::nestedRequests()
{
    QVERIFY(login());
    const auto ask = [](const QString &word) {
        QString request = QStringLiteral("<命令>") + word + QStringLiteral("</命令>\r\n");
        return SendCommand(request);
    };
    QStringList nested;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, this, [&] {
        if (nested.size() >= 5)
            return timer.stop();
        nested << ask(QStringLiteral("用户清单"));
    });
    timer.start();
    // The outer requests get the login gate's answer of a word the server
    // does not know, the nested ones the operator list.
    QStringList outer;
    for (int i = 0; i < 50 && nested.size() < 5; ++i)
        outer << ask(QStringLiteral("没有的命令"));
    QTRY_COMPARE_WITH_TIMEOUT(nested.size(), 5, 5000);
    for (const QString &r : outer)
        QCOMPARE(r, QString());
    for (const QString &r : nested)
        QVERIFY2(r.contains(QStringLiteral("<记录清单>")) && r.contains(QStringLiteral("CLERK\r\n")), qPrintable(r));
}

void NetServerTest::keepAlive()
{
    QVERIFY(login());
    Wck_comm *w = Wck_comm::instance();
    w->TraceChk->setChecked(true);
    w->AliveGap->setText("1");
    w->setKeepAliveTickMs(20);
    w->AliveKp->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(w->Send->toPlainText().contains(QStringLiteral("<命令>读取时间</命令>")), 5000);
    const QString serial = GetTagValue(w->Send->toPlainText(), QStringLiteral("命令流水号"));
    QTRY_VERIFY_WITH_TIMEOUT(w->Recv->toPlainText().contains(QStringLiteral("</") + serial + u'>'), 5000);
}

// The client is pointed at a server that does not listen yet: it keeps
// trying, and logs in once the server is up.
void NetServerTest::startedBeforeServer()
{
    ServerFixture late;
    QVERIFY(late.writeText("USER.QEX", kOperators));
    const quint16 port = late.reservePort();
    Wck_comm *w = Wck_comm::instance();
    w->setRetryGapMs(200);
    QCOMPARE(ApiConnect("127.0.0.1", port), qint16(-1));
    QVERIFY(w->serverAway());
    QCOMPARE(ApiLogin("ADMIN", "pw中文"), qint16(kLoginNotConnected));

    QVERIFY(late.start());
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
    QCOMPARE(ApiLogin("ADMIN", "pw中文"), qint16(kLoginAccepted));
    QCOMPARE(ApiReadDate(), Clock::today().toString("yyyy-MM-dd"));
    // Nothing was asked of the operator meanwhile.
    QCOMPARE(Prompt::history().size(), 0);
}

// The server stops and starts again while the client runs: commands in
// between fail at once and tell it once; afterwards a login and a write go
// through without a new start of the client.
void NetServerTest::serverRestarts()
{
    ServerFixture again;
    logInOnOwnServer(again);
    if (QTest::currentTestFailed())
        return;
    Wck_comm *w = Wck_comm::instance();

    const auto create = [] {
        QString request = QStringLiteral("<命令>创建数据库</命令>\r\n<库文件名>restart.qex</库文件名>\r\n"
                                         "<初始值></初始值>\r\n");
        return SendCommand(request);
    };
    again.stop();
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("0"), 5000);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(create(), kNoConnectionReply);
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(Prompt::last().text, QStringLiteral("连接断开，请重新尝试连接！"));

    QVERIFY(again.start());
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
    QCOMPARE(ApiLogin("ADMIN", "pw中文"), qint16(kLoginAccepted));
    QVERIFY(create().contains("<SUCCESS>"));
    QVERIFY(QFileInfo::exists(again.path("restart.qex")));
    QCOMPARE(Prompt::history().size(), 1);
}

namespace {

QString CreateFile(const QString &name)
{
    QString request = QStringLiteral("<命令>创建数据库</命令>\r\n<库文件名>") + name
                      + QStringLiteral("</库文件名>\r\n<初始值></初始值>\r\n");
    return SendCommand(request);
}

} // namespace

// Nobody logs in again after the server came back: the first command on the
// new channel logs the operator in by itself and goes through, and the
// operator was told of the outage once, of nothing else.
void NetServerTest::sessionSurvivesARestart()
{
    ServerFixture again;
    logInOnOwnServer(again);
    if (QTest::currentTestFailed())
        return;
    Wck_comm *w = Wck_comm::instance();
    w->TraceChk->setChecked(true);
    int restored = 0;
    SetSessionHandlers({[&](const QString &) { ++restored; }, {}});

    again.stop();
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("0"), 5000);
    QCOMPARE(CreateFile("during.qex"), kNoConnectionReply);
    QVERIFY(again.start());
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
    w->Send->clear();
    QVERIFY(CreateFile("after.qex").contains("<SUCCESS>"));
    QVERIFY(QFileInfo::exists(again.path("after.qex")));
    QCOMPARE(restored, 1);
    // One login went out before the command, and its password is masked in the trace.
    const QString sent = w->Send->toPlainText();
    QCOMPARE(sent.count(QStringLiteral("<命令>登录</命令>")), 1);
    QVERIFY(sent.indexOf(QStringLiteral("<命令>登录</命令>")) < sent.indexOf(QStringLiteral("<命令>创建数据库")));
    QVERIFY(!sent.contains(LoginDigest(w->ProdID->text(), "ADMIN", "pw中文", Clock::today())));
    QCOMPARE(w->UserName->text(), QStringLiteral("ADMIN"));
    // Later commands go on the same channel without logging in again.
    QVERIFY(CreateFile("later.qex").contains("<SUCCESS>"));
    QCOMPARE(w->Send->toPlainText().count(QStringLiteral("<命令>登录</命令>")), 1);
    QCOMPARE(Prompt::history().size(), 1);
}

// As above, with the client's connection through a relay that holds each
// reply a moment: the relay follows the server across its restart and the
// client logs in again by itself, as on a direct connection.
void NetServerTest::sessionSurvivesARestartThroughARelay()
{
    ServerFixture again;
    QVERIFY(again.writeText("USER.QEX", kOperators));
    const quint16 port = again.reservePort();
    QVERIFY(again.start());
    DelayRelay relay(port);
    relay.setDelay(50);
    QVERIFY(relay.listen() != 0);
    Wck_comm *w = Wck_comm::instance();
    w->setRetryGapMs(200);
    ApiConnect("127.0.0.1", relay.port());
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
    QCOMPARE(ApiLogin("ADMIN", "pw中文"), qint16(kLoginAccepted));
    int restored = 0;
    SetSessionHandlers({[&](const QString &) { ++restored; }, {}});

    for (int round = 1; round <= 2; ++round) {
        again.stop();
        QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("0"), 5000);
        QVERIFY(ReplyIsFailure(CreateFile("during.qex")));
        QVERIFY(again.start());
        QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
        const QString reply = CreateFile(QStringLiteral("after%1.qex").arg(round));
        QVERIFY2(reply.contains("<SUCCESS>"), qPrintable(reply));
        QCOMPARE(restored, round);
    }
    QVERIFY(!QFileInfo::exists(again.path("during.qex")));
}

// The operator's password was changed while the server was away: the
// re-login is refused, the waiting command fails (it is not read as
// "nothing"), the refusal is told once, and nothing more is tried as that
// operator until somebody logs in.
void NetServerTest::refusedReloginIsToldOnce()
{
    ServerFixture again;
    logInOnOwnServer(again);
    if (QTest::currentTestFailed())
        return;
    Wck_comm *w = Wck_comm::instance();
    QStringList refusals;
    SetSessionHandlers({{}, [&](const QString &user, const QString &why) { refusals << user + u':' + why; }});

    again.stop();
    QVERIFY(again.writeText("USER.QEX", QString(kOperators).replace(QStringLiteral("pw中文"), QStringLiteral("新的"))));
    QVERIFY(again.start());
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 5000);
    w->TraceChk->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        const QString reply = CreateFile(QStringLiteral("refused%1.qex").arg(i));
        QVERIFY2(ReplyIsFailure(reply), qPrintable(reply));
    }
    QCOMPARE(refusals, QStringList{QStringLiteral("ADMIN:密码或日期错误！")});
    QVERIFY(!SessionHeld());
    QCOMPARE(w->Send->toPlainText().count(QStringLiteral("<命令>登录</命令>")), 1);
    QVERIFY(!QFileInfo::exists(again.path("refused0.qex")));

    // A login by hand with the new password holds again.
    QCOMPARE(ApiLogin("ADMIN", "新的"), qint16(kLoginAccepted));
    QVERIFY(CreateFile("accepted.qex").contains("<SUCCESS>"));
}

// An open channel answers that nobody is logged in (the relay plays a
// server that lost the channel's login): one login, then the command once more.
void NetServerTest::loginLostOnAnOpenChannel()
{
    ErrorReplyRelay relay(server->port());
    QVERIFY(relay.listen() != 0);
    QCOMPARE(ApiConnect("127.0.0.1", relay.port()), qint16(0));
    QVERIFY(login());
    int left = 1;
    relay.setRule([&left](const QString &request) {
        if (!request.startsWith(QStringLiteral("<命令>读取日期</命令>")) || left <= 0)
            return QString();
        --left;
        return QStringLiteral("请重新登录！");
    });
    QCOMPARE(ApiReadDate(), Clock::today().toString("yyyy-MM-dd"));
    QCOMPARE(relay.answered(), 1);

    // Asked again and again: one login a command, and the failure comes back.
    relay.failCommand(QStringLiteral("读取日期"), QStringLiteral("请重新登录！"));
    QString request = QStringLiteral("<命令>读取日期</命令>\r\n");
    QVERIFY(ReplyAsksForLogin(SendCommand(request)));
    QCOMPARE(relay.answered(), 3);
    QVERIFY(SessionHeld());
}

// While the server stays away the driver tries again in the background; an
// action after such a failed attempt is told again, the commands of one
// action once.
void NetServerTest::awayToldAgainAtTheNextFailedAttempt()
{
    ServerFixture gone;
    const quint16 port = gone.reservePort();
    Wck_comm *w = Wck_comm::instance();
    w->setRetryGapMs(300);
    QCOMPARE(ApiConnect("127.0.0.1", port), qint16(-1));
    QTRY_VERIFY_WITH_TIMEOUT(w->serverAway(), 5000);
    for (int told = 1; told <= 3; ++told) {
        const quint64 attempts = w->failedAttempts();
        QTRY_VERIFY_WITH_TIMEOUT(w->failedAttempts() > attempts, 5000);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(CreateFile("away.qex"), kNoConnectionReply);
        QCOMPARE(Prompt::history().size(), told);
        QCOMPARE(Prompt::last().text, QStringLiteral("连接断开，请重新尝试连接！"));
    }
}

// More requests than serials, sent pipelined: every reply is its own
// request's; a refused one goes nowhere and the rest are not shifted.
void NetServerTest::batchRepliesMatchTheirRequests()
{
    QVERIFY(login());
    constexpr int n = 300;
    QVERIFY(fillBatchFile(n));
    QStringList reads = recordRequests(QStringLiteral("读取记录"), n, false);
    reads.insert(150, QStringLiteral("<命令>读取记录</命令>\r\n<记录><命令>删除数据库</命令></记录>\r\n"));
    QStringList replies = SendCommands(reads);
    QCOMPARE(replies.takeAt(150), kRefusedRequestReply);
    checkReadReplies(replies, n);

    // Gathered from the procedures that build the requests, then sent.
    RequestBatch batch;
    QString one = recordRequest(QStringLiteral("读取记录"), 7);
    QCOMPARE(SendCommand(one), kGatheredReply);
    QString refused = QStringLiteral("<命令>a</命令><命令>b</命令>");
    QCOMPARE(SendCommand(refused), kRefusedRequestReply);
    QCOMPARE(batch.size(), 1);
    const QStringList gathered = batch.send();
    QCOMPARE(gathered.size(), 1);
    QVERIFY(gathered.first().contains(QStringLiteral("<值>v7</值>")));
    // Once sent, requests go out one by one again.
    QVERIFY(SendCommand(one).contains(QStringLiteral("<值>v7</值>")));
}

// Replies that come late still find their requests; an error reply fails its
// own request only; a login the server asks for again is made once and the
// refused requests go again.
void NetServerTest::batchThroughADelayAndErrorReplies()
{
    QVERIFY(login());
    constexpr int n = 100;
    QVERIFY(fillBatchFile(n));
    {
        DelayRelay relay(server->port());
        relay.setDelay(200);
        QVERIFY(relay.listen() != 0);
        QCOMPARE(ApiConnect("127.0.0.1", relay.port()), qint16(0));
        QVERIFY(login());
        checkReadReplies(SendCommands(recordRequests(QStringLiteral("读取记录"), n, false)), n);
    }
    ErrorReplyRelay relay(server->port());
    QVERIFY(relay.listen() != 0);
    QCOMPARE(ApiConnect("127.0.0.1", relay.port()), qint16(0));
    QVERIFY(login());
    relay.failCommand(QStringLiteral("读取记录"), QStringLiteral("数据库操作错误"), QStringLiteral("<记录>r7</记录>"));
    checkReadReplies(SendCommands(recordRequests(QStringLiteral("读取记录"), n, false)), n, 7);
    int logins = 2;
    const int answered = relay.answered();
    relay.setRule([&logins](const QString &request) {
        if (!request.startsWith(QStringLiteral("<命令>读取记录</命令>")) || logins <= 0)
            return QString();
        --logins;
        return QStringLiteral("请重新登录！");
    });
    checkReadReplies(SendCommands(recordRequests(QStringLiteral("读取记录"), n, false)), n);
    QCOMPARE(relay.answered(), answered + 2);
}

// A connection lost while replies are on the way: every reply not in by then
// is the no-connection failure, at once rather than after the time-out.
void NetServerTest::batchLosesItsConnection()
{
    QVERIFY(login());
    constexpr int n = 100;
    QVERIFY(fillBatchFile(n));
    DelayRelay relay(server->port());
    QVERIFY(relay.listen() != 0);
    QCOMPARE(ApiConnect("127.0.0.1", relay.port()), qint16(0));
    QVERIFY(login());
    relay.setDelay(3000);
    SetResponseTimeoutMs(20000);
    QTimer::singleShot(500, &relay, [&relay] { relay.dropAll(); });
    HoldServerAwayNotice quiet;
    QElapsedTimer t;
    t.start();
    const QStringList replies = SendCommands(recordRequests(QStringLiteral("读取记录"), n, false));
    QVERIFY(t.elapsed() < 15000);
    QCOMPARE(replies.size(), n);
    for (const QString &reply : replies)
        QCOMPARE(reply, kNoConnectionReply);
}

void NetServerTest::serverStops()
{
    QVERIFY(login());
    SetResponseTimeoutMs(1500);
    // The server goes away while the request waits for its reply.
    QTimer::singleShot(0, this, [this] { server->stop(); });
    QString request = QStringLiteral("<命令>用户清单</命令>\r\n");
    QString reply = SendCommand(request);
    QVERIFY2(reply == kNoConnectionReply || reply == kTimeoutReply || reply.contains(QStringLiteral("<记录清单>")),
             qPrintable(reply));
    QTRY_VERIFY_WITH_TIMEOUT(!server->running(), 5000);
    request = QStringLiteral("<命令>读取日期</命令>\r\n");
    reply = SendCommand(request);
    QVERIFY2(reply == kNoConnectionReply || reply == kTimeoutReply, qPrintable(reply));
    QCOMPARE(ApiConnect("127.0.0.1", server->port()), qint16(-1));
    QCOMPARE(ApiReadDate(), QString());
}

QTEST_MAIN(NetServerTest)
#include "test_net_server.moc"
