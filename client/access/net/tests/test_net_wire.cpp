// The connection, the request core, file transfer and login against a
// loopback stand-in that records what arrives and answers as the server does.
#include "FakeWireServer.h"

#include "ClientLogin.h"
#include "ConnectionSettings.h"
#include "FileTransfer.h"
#include "ServApi.h"
#include "Wck_comm.h"

#include <Clock.h>
#include <LoginDigest.h>
#include <Prompt.h>
#include <TagText.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port whose accept queue is full: the kernel answers no further
// connection attempt, so one stays pending until the caller gives it up.
class FullBacklog
{
public:
    FullBacklog()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_filler.connectToHost(QHostAddress::LocalHost, m_port);
        m_filler.waitForConnected(3000);
    }
    ~FullBacklog()
    {
        m_filler.abort();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    quint16 port() const { return m_filler.state() == QAbstractSocket::ConnectedState ? m_port : 0; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
};

} // namespace

class NetWireTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void requestGoesOutAsBuilt();
    void serialsWrapAfter255();
    void emptyBodyIsAnAnswer();
    void silentServerTimesOut();
    void noServerAtAll();
    void connectAttemptIsGivenTime();
    void connectsOnDemand();
    void reconnectWhileConnected();
    void connectsFromSettings();
    void serverDropsMidRequest();
    void nestedRequestsKeepTheirSerials();
    void repliesCutIntoBytes_data();
    void repliesCutIntoBytes();
    void refusedRequestIsNotSent();
    void sendWhileDisconnected();
    void keepAliveAsksForTheTime();
    void dateTimeAndClockOffset();
    void downloadFile_data();
    void downloadFile();
    void uploadFile();
    void login_data();
    void login();
    void loginRefusedBeforeSending();
    void traceMasksPasswords();
    void traceBoxesTradeHeight();

private:
    bool connectToFake();
    FakeWireServer *fake = nullptr;
    std::unique_ptr<QTemporaryDir> tmp;
};

void NetWireTest::init()
{
    Wck_comm::destroyInstance();
    SetResponseTimeoutMs(5000);
    Prompt::clearHistory();
    Clock::setOffsetMs(0);
    fake = new FakeWireServer(this);
    fake->prodId = QString::fromUtf16(kDefaultProdId);
    QVERIFY(fake->listen());
    tmp = std::make_unique<QTemporaryDir>();
}

void NetWireTest::cleanup()
{
    Wck_comm::destroyInstance();
    delete fake;
    fake = nullptr;
    Clock::setOffsetMs(0);
    Clock::setSource({});
}

bool NetWireTest::connectToFake()
{
    if (ApiConnect(QStringLiteral("127.0.0.1"), fake->port()) != 0)
        return false;
    return Wck_comm::instance()->connectionState() == u"1";
}

void NetWireTest::requestGoesOutAsBuilt()
{
    QVERIFY(connectToFake());
    QCOMPARE(Wck_comm::instance()->Port->text(), " " + QString::number(fake->port()));
    QString request = QStringLiteral("<命令>读取日期</命令>\r\n");
    const QString reply = SendCommand(request);
    QCOMPARE(reply, QStringLiteral("<当前日期>2026-12-26</当前日期>\r\n"));
    const QString sent = QStringLiteral("<命令>读取日期</命令>\r\n<命令流水号>CmdID:000</命令流水号>\r\n");
    QCOMPARE(request, sent);
    QCOMPARE(fake->rawBytes, GbkCodec::encodeWire(sent));
    QVERIFY(fake->rawBytes.endsWith('\0'));
    QCOMPARE(LastSerial(), 0);
    QCOMPARE(SerialCounter(), 1);
}

void NetWireTest::serialsWrapAfter255()
{
    QVERIFY(connectToFake());
    for (int i = 0; i < 257; ++i) {
        QString request = QStringLiteral("<命令>读取时间</命令>\r\n");
        QCOMPARE(GetTagValue(SendCommand(request), "当前时间"), QStringLiteral("12:34:56"));
    }
    QCOMPARE(fake->requests.size(), 257);
    QVERIFY(fake->requests[0].contains("CmdID:000"));
    QVERIFY(fake->requests[255].contains("CmdID:255"));
    QVERIFY(fake->requests[256].contains("CmdID:000"));
    QCOMPARE(SerialCounter(), 1);
}

void NetWireTest::emptyBodyIsAnAnswer()
{
    QVERIFY(connectToFake());
    SetResponseTimeoutMs(20000);
    QString request = QStringLiteral("<命令>没有的命令</命令>\r\n");
    // The bare frame is the whole answer: no time-out text.
    QCOMPARE(SendCommand(request), QString());
    QVERIFY(ResponseTable()[0].arrived);
}

void NetWireTest::silentServerTimesOut()
{
    QVERIFY(connectToFake());
    fake->handler = [](const QString &, const QString &, QString &) { return false; };
    SetResponseTimeoutMs(300);
    QString request = QStringLiteral("<命令>读取日期</命令>\r\n");
    QCOMPARE(SendCommand(request), kTimeoutReply);
    QCOMPARE(ApiReadDate(), QString());
    QCOMPARE(ApiReadTime(), QString());
    QCOMPARE(Wck_comm::instance()->connectionState(), QStringLiteral("1"));
}

void NetWireTest::noServerAtAll()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    Wck_comm *w = Wck_comm::instance();
    w->setRetryGapMs(300);

    // Refused: the attempt ends in "-1" with the server away.
    QCOMPARE(ApiConnect(QStringLiteral("127.0.0.1"), port), qint16(-1));
    QTRY_COMPARE_WITH_TIMEOUT(w->Wck->State(), 0, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("-1"), 3000);
    QVERIFY(w->serverAway());
    // A command fails without a serial and tells it once; the commands after
    // it within the retry gap fail at once and tell nobody again.
    QString request = QStringLiteral("<命令>读取日期</命令>\r\n");
    QCOMPARE(SendCommand(request), kNoConnectionReply);
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(Prompt::last().text, QStringLiteral("连接断开，请重新尝试连接！"));
    QCOMPARE(Prompt::last().title, QStringLiteral("无法访问"));
    QElapsedTimer quick;
    quick.start();
    for (int i = 0; i < 5; ++i) {
        request = QStringLiteral("<命令>读取日期</命令>\r\n");
        QCOMPARE(SendCommand(request), kNoConnectionReply);
    }
    QVERIFY2(quick.elapsed() < 250, qPrintable(QString::number(quick.elapsed())));
    QCOMPARE(ApiReadDate(), QString());
    QCOMPARE(ApiLogin("ADMIN", ""), qint16(kLoginNotConnected));
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(SerialCounter(), 0);

    // The server comes up at that address: the driver finds it by itself,
    // and commands go through.
    FakeWireServer later;
    QVERIFY(later.listen(port));
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("1"), 3000);
    QVERIFY(!w->serverAway());
    QCOMPARE(ApiReadDate(), QStringLiteral("2026-12-26"));

    // Away again: the next outage is told once more.
    later.closeClients();
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("0"), 3000);
    later.close();
    request = QStringLiteral("<命令>读取日期</命令>\r\n");
    QCOMPARE(SendCommand(request), kNoConnectionReply);
    QCOMPARE(Prompt::history().size(), 2);

    // Never connected: the command asks for a connection, which fails.
    Wck_comm::destroyInstance();
    w = Wck_comm::instance();
    w->Port->setText(QString::number(port));
    request = QStringLiteral("<命令>读取日期</命令>\r\n");
    QCOMPARE(SendCommand(request), kNoConnectionReply);
    QCOMPARE(SerialCounter(), 0);
}

void NetWireTest::connectAttemptIsGivenTime()
{
    FullBacklog backlog;
    QVERIFY(backlog.port() != 0);
    Wck_comm *w = Wck_comm::instance();

    // Several driver ticks pass inside the connect window: the attempt is
    // still going when ApiConnect gives up waiting for it.
    SetConnectWindowMs(400);
    QCOMPARE(ApiConnect(QStringLiteral("127.0.0.1"), backlog.port()), qint16(-1));
    QCOMPARE(w->Wck->State(), 6);
    QCOMPARE(w->connectionState(), QStringLiteral("-1"));

    // The wait ends after its ticks although the attempt goes on.
    ApiWaitConnected(3);
    QCOMPARE(w->Wck->State(), 6);

    // Past its own time the driver drops the attempt, and the wait ends
    // with it rather than after its hundred ticks.
    w->setConnectTimeoutMs(300);
    ApiWaitConnected(100);
    QCOMPARE(w->Wck->State(), 0);
    QCOMPARE(w->connectionState(), QStringLiteral("0"));
}

void NetWireTest::connectsOnDemand()
{
    Wck_comm *w = Wck_comm::instance();
    QCOMPARE(w->connectionState(), QString());
    w->Port->setText(QString::number(fake->port()));
    QCOMPARE(ApiReadDate(), QStringLiteral("2026-12-26"));
    QCOMPARE(w->connectionState(), QStringLiteral("1"));
    QVERIFY(w->isVisible());

    // Closed by the peer: the next command connects again.
    fake->closeClients();
    QTRY_COMPARE_WITH_TIMEOUT(w->connectionState(), QStringLiteral("0"), 3000);
    QCOMPARE(ApiReadTime(), QStringLiteral("12:34:56"));
    QCOMPARE(fake->connections(), 2);
}

void NetWireTest::reconnectWhileConnected()
{
    QVERIFY(connectToFake());
    Wck_comm *w = Wck_comm::instance();
    w->TraceChk->setChecked(true);
    QVERIFY(connectToFake());
    QCOMPARE(fake->connections(), 2);
    for (int i = 0; i < w->stat->count(); ++i)
        QVERIFY2(!w->stat->itemText(i).contains(QStringLiteral("连接关闭")), qPrintable(w->stat->itemText(i)));
    QVERIFY(w->stat->currentText().contains(QStringLiteral("连接到服务器: 127.0.0.1:")));
    QCOMPARE(ApiReadTime(), QStringLiteral("12:34:56"));
}

void NetWireTest::connectsFromSettings()
{
    struct Settings : ConnectionSettings
    {
        quint16 port = 0;
        QString serverPort() const override { return QString::number(port); }
        QString serverID() const override { return QStringLiteral("另一个标识"); }
    } settings;
    QCOMPARE(CurrentConnectionSettings().serverIP(), QStringLiteral("127.0.0.1"));
    QCOMPARE(CurrentConnectionSettings().serverPort(), QStringLiteral("6801"));
    settings.port = fake->port();
    InstallConnectionSettings(&settings);
    const qint16 result = ConnectFromSettings();
    InstallConnectionSettings(nullptr);
    QCOMPARE(result, qint16(0));
    QCOMPARE(Wck_comm::instance()->ProdID->text(), QStringLiteral("另一个标识"));

    fake->prodId = QStringLiteral("另一个标识");
    fake->passwords = {{"ADMIN", "pw"}};
    fake->date = Clock::today();
    QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
}

void NetWireTest::serverDropsMidRequest()
{
    QVERIFY(connectToFake());
    SetResponseTimeoutMs(20000);
    fake->closeOnWord = QStringLiteral("读取时间");
    QString request = QStringLiteral("<命令>读取时间</命令>\r\n");
    QCOMPARE(SendCommand(request), kNoConnectionReply);
    QCOMPARE(Wck_comm::instance()->connectionState(), QStringLiteral("0"));
}

void NetWireTest::nestedRequestsKeepTheirSerials()
{
    QVERIFY(connectToFake());
    fake->delayMs = 150;
    fake->handler = [](const QString &word, const QString &request, QString &body) {
        body = "<回答>" + word + "/" + GetTagValue(request, "命令流水号") + "</回答>";
        return true;
    };
    QStringList nested;
    QTimer timer;
    timer.setInterval(20);
    int fired = 0;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (++fired == 4)
            timer.stop();
        QString r = QStringLiteral("<命令>内层%1</命令>\r\n").arg(fired);
        nested << SendCommand(r);
    });
    timer.start();
    QString outer = QStringLiteral("<命令>外层</命令>\r\n");
    const QString reply = SendCommand(outer);
    QTRY_COMPARE_WITH_TIMEOUT(nested.size(), 4, 5000);
    QCOMPARE(reply, QStringLiteral("<回答>外层/CmdID:000</回答>"));
    QStringList expected;
    for (int i = 1; i <= 4; ++i)
        expected << QStringLiteral("<回答>内层%1/CmdID:%2</回答>").arg(i).arg(i, 3, 10, QChar('0'));
    nested.sort();
    QCOMPARE(nested, expected);
}

void NetWireTest::repliesCutIntoBytes_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("bytes") << 1;
    QTest::newRow("pairs") << 2;
    QTest::newRow("sevens") << 7;
}

void NetWireTest::repliesCutIntoBytes()
{
    QFETCH(int, chunk);
    QVERIFY(connectToFake());
    fake->chunkSize = chunk;
    fake->handler = [](const QString &, const QString &, QString &body) {
        body = QStringLiteral("<当前日期>二〇二六年</当前日期>\r\n");
        return true;
    };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ApiReadDate(), QStringLiteral("二〇二六年"));
}

void NetWireTest::refusedRequestIsNotSent()
{
    QVERIFY(connectToFake());
    QString request = QStringLiteral("<命令>读取记录</命令>\r\n<记录>x<命令>删除数据库</命令></记录>\r\n");
    QCOMPARE(SendCommand(request), kRefusedRequestReply);
    QCOMPARE(SerialCounter(), 0);
    QCOMPARE(ApiDownloadFile("a<b>.jpg", tmp->filePath("x")), qint16(-1));
    QTest::qWait(50);
    QVERIFY(fake->rawBytes.isEmpty());
}

void NetWireTest::sendWhileDisconnected()
{
    Wck_comm *w = Wck_comm::instance();
    w->setConnectionState("0");
    QVERIFY(!w->send_data("x"));
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(Prompt::last().text, QStringLiteral("连接断开，请重新尝试连接！"));

    QVERIFY(connectToFake());
    QVERIFY(w->send_data(QString()));
    QTRY_COMPARE_WITH_TIMEOUT(fake->rawBytes, QByteArray(1, '\0'), 3000);
}

void NetWireTest::keepAliveAsksForTheTime()
{
    QVERIFY(connectToFake());
    Wck_comm *w = Wck_comm::instance();
    w->AliveGap->setText("2");
    w->setKeepAliveTickMs(20);
    QTest::qWait(150);
    QVERIFY(fake->requests.isEmpty()); // unticked: nothing goes out
    w->AliveKp->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!fake->requests.isEmpty(), 3000);
    QCOMPARE(GetTagValue(fake->requests.first(), "命令"), QStringLiteral("读取时间"));

    // Not connected: the count restarts, nothing is sent.
    fake->requests.clear();
    w->Wck->abort();
    w->setConnectionState("0");
    QTest::qWait(200);
    QVERIFY(fake->requests.isEmpty());
}

void NetWireTest::dateTimeAndClockOffset()
{
    QVERIFY(connectToFake());
    QCOMPARE(ApiReadDate(), QStringLiteral("2026-12-26"));
    QCOMPARE(ApiReadTime(), QStringLiteral("12:34:56"));
    Clock::setSource([] { return QDateTime(QDate(2030, 1, 2), QTime(8, 0, 0)); });
    QVERIFY(SyncClockFromServer());
    QCOMPARE(Clock::now(), QDateTime(QDate(2026, 12, 26), QTime(12, 34, 56)));
    QCOMPARE(Clock::now().addMSecs(-Clock::offsetMs()), QDateTime(QDate(2030, 1, 2), QTime(8, 0, 0)));
}

void NetWireTest::downloadFile_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<qint16>("result");
    QTest::newRow("good") << "<文件内容>00FF41</文件内容>\r\n<文件长度>3</文件长度>\r\n<文件校验和>140</文件校验和>\r\n"
                          << qint16(0);
    QTest::newRow("lower-case sum") << "<文件内容>00FFAA</文件内容>\r\n<文件长度>3</文件长度>\r\n<文件校验和>1a9</文件校验和>\r\n"
                                    << qint16(-1);
    QTest::newRow("wrong length") << "<文件内容>00FF41</文件内容>\r\n<文件长度>4</文件长度>\r\n<文件校验和>140</文件校验和>\r\n"
                                  << qint16(-1);
    QTest::newRow("empty file") << "<文件内容></文件内容>\r\n<文件长度>0</文件长度>\r\n<文件校验和>0</文件校验和>\r\n"
                                << qint16(-1);
    QTest::newRow("missing") << "<ERROR>\r\n访问错误\r\n</ERROR>\r\n" << qint16(-1);
    QTest::newRow("not hex") << "<文件内容>00ZZ41</文件内容>\r\n<文件长度>3</文件长度>\r\n<文件校验和>41</文件校验和>\r\n"
                             << qint16(-1);
}

void NetWireTest::downloadFile()
{
    QFETCH(QString, reply);
    QFETCH(qint16, result);
    QVERIFY(connectToFake());
    fake->handler = [&](const QString &, const QString &, QString &body) {
        body = reply;
        return true;
    };
    const QString local = tmp->filePath("photo.jpg");
    QFile old(local);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    QCOMPARE(ApiDownloadFile(QStringLiteral("照片\\0001.jpg"), local), result);
    QVERIFY(fake->requests.last().startsWith(
        QStringLiteral("<命令>下载文件</命令>\r\n<文件名>照片\\0001.jpg</文件名>\r\n<命令流水号>")));
    QFile in(local);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), result == 0 ? QByteArray::fromHex("00FF41") : QByteArray("old content"));
}

void NetWireTest::uploadFile()
{
    QVERIFY(connectToFake());
    QCOMPARE(ApiUploadFile(tmp->filePath("none.jpg"), "x.jpg"), qint16(1));
    QCOMPARE(ApiUploadFile(tmp->path(), "x.jpg"), qint16(1));
    QVERIFY(fake->requests.isEmpty());

    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(tmp->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("abc.txt", "abc");
    QCOMPARE(ApiUploadFile(tmp->filePath("abc.txt"), QStringLiteral("照片\\abc.txt")), qint16(0));
    QVERIFY(fake->requests.last().startsWith(QStringLiteral(
        "<命令>上传文件</命令>\r\n<文件名>照片\\abc.txt</文件名>\r\n<文件内容>616263</文件内容>\r\n"
        "<文件长度>3</文件长度>\r\n<文件校验和>126</文件校验和>\r\n<命令流水号>")));
    QCOMPARE(fake->files.value(QStringLiteral("照片\\abc.txt")), QByteArray("abc"));

    // Several blocks of every byte value, and back again.
    QByteArray binary;
    for (int i = 0; i < 40000; ++i)
        binary.append(char((i * 7) & 0xFF));
    write("bin.dat", binary);
    QCOMPARE(ApiUploadFile(tmp->filePath("bin.dat"), "bin.dat"), qint16(0));
    QCOMPARE(fake->files.value("bin.dat"), binary);
    QCOMPARE(ApiDownloadFile("bin.dat", tmp->filePath("back.dat")), qint16(0));
    QFile back(tmp->filePath("back.dat"));
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), binary);

    write("empty.txt", "");
    QCOMPARE(ApiUploadFile(tmp->filePath("empty.txt"), "empty.txt"), qint16(-1));
}

void NetWireTest::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<qint16>("result");
    QTest::newRow("accepted") << "ADMIN" << QStringLiteral("密码pw1") << qint16(0);
    QTest::newRow("wrong password") << "ADMIN" << "pw2" << qint16(-1);
    QTest::newRow("unknown user") << "NOBODY" << "x" << qint16(1);
    QTest::newRow("empty password") << "GUEST" << "" << qint16(0);
}

void NetWireTest::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(qint16, result);
    fake->passwords = {{"ADMIN", QStringLiteral("密码pw1")}, {"GUEST", ""}};
    QVERIFY(connectToFake());
    Wck_comm *w = Wck_comm::instance();
    w->UserName->setText("BEFORE");
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 26), QTime(9, 0)); });

    QCOMPARE(ApiLogin(user, password), result);
    QCOMPARE(w->UserName->text(), result == 0 ? user : QString());
    const QString request = fake->requests.last();
    QCOMPARE(request, QStringLiteral("<命令>登录</命令>\r\n<用户名>") + user + QStringLiteral("</用户名>\r\n<密码>")
                          + LoginDigest(QString::fromUtf16(kDefaultProdId), user, password, QDate(2026, 12, 26))
                          + QStringLiteral("</密码>\r\n<MAC地址>") + w->HardMacNo->text()
                          + QStringLiteral("</MAC地址>\r\n") + SerialLine(0));
    QVERIFY(w->HardMacNo->text().size() >= 8);
}

void NetWireTest::loginRefusedBeforeSending()
{
    QCOMPARE(ApiLogin("ADMIN", "x"), qint16(kLoginNotConnected));
    QVERIFY(connectToFake());
    QCOMPARE(ApiLogin("ADMIN", QString(kMaxPasswordLength + 1, u'p')), qint16(kLoginRefused));
    QCOMPARE(ApiLogin("AD<MIN", "x"), qint16(kLoginRefused));
    QTest::qWait(50);
    QVERIFY(fake->requests.isEmpty());

    // 64 characters still go out.
    fake->passwords = {{"ADMIN", QString(kMaxPasswordLength, u'p')}};
    fake->date = Clock::today();
    QCOMPARE(ApiLogin("ADMIN", QString(kMaxPasswordLength, u'p')), qint16(kLoginAccepted));
}

void NetWireTest::traceMasksPasswords()
{
    fake->passwords = {{"ADMIN", "pw"}};
    fake->date = Clock::today();
    QVERIFY(connectToFake());
    Wck_comm *w = Wck_comm::instance();
    w->TraceChk->setChecked(true);
    QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(0));
    fake->handler = [](const QString &, const QString &, QString &body) {
        body = "<ADMIN><姓名>管理员</姓名><密码>pw</密码></ADMIN>";
        return true;
    };
    QString request = QStringLiteral("<命令>读取记录</命令>\r\n");
    QVERIFY(SendCommand(request).contains("<密码>pw</密码>"));

    const QString digest = LoginDigest(QString::fromUtf16(kDefaultProdId), "ADMIN", "pw", Clock::today());
    QVERIFY(w->Send->toPlainText().contains("<密码>******</密码>"));
    QVERIFY(!w->Send->toPlainText().contains(digest));
    QVERIFY(w->Recv->toPlainText().contains("<密码>******</密码>"));
    QVERIFY(!w->Recv->toPlainText().contains("<密码>pw"));
    QVERIFY(!w->Send->toPlainText().contains(QString::fromUtf16(kDefaultProdId)));
    QVERIFY(w->stat->count() > 0);
    QVERIFY(w->stat->currentText().contains("字节") || w->stat->currentText().contains("数据"));

    // The history keeps at most 501 lines.
    for (int i = 0; i < 600; ++i)
        w->TraceLog(QString::number(i));
    QCOMPARE(w->stat->count(), 501);
    QVERIFY(w->stat->currentText().endsWith(" 599"));
}

void NetWireTest::traceBoxesTradeHeight()
{
    Wck_comm *w = Wck_comm::instance();
    const auto focus = [](QWidget *box, QEvent::Type type) {
        QFocusEvent e(type);
        QCoreApplication::sendEvent(box, &e);
    };
    // Twips at 15 a pixel: 2400 and 800 high, the lower box 800 further down.
    focus(w->Recv, QEvent::FocusIn);
    QCOMPARE(w->Recv->height(), 160);
    QCOMPARE(w->Send->height(), 53);
    QCOMPARE(w->Send->y(), 186);
    focus(w->Recv, QEvent::FocusOut);
    QCOMPARE(w->Recv->height(), 106);
    QCOMPARE(w->Send->height(), 106);
    QCOMPARE(w->Send->y(), 133);
    focus(w->Send, QEvent::FocusIn);
    QCOMPARE(w->Recv->height(), 53);
    QCOMPARE(w->Send->height(), 160);
    QCOMPARE(w->Send->y(), 80);

    w->AppendTraceText(w->Recv, QString(20000, u'x'));
    w->AppendTraceText(w->Recv, "end");
    QCOMPARE(w->Recv->toPlainText().size(), 16384 + 3);
    QVERIFY(w->Recv->toPlainText().endsWith("xend"));
}

QTEST_MAIN(NetWireTest)
#include "test_net_wire.moc"
