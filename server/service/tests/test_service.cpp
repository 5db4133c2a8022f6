// The server's window-side operations in one process: configuration file,
// service start and stop, status lists and channel logs, trace masking and
// the wait for long values.
#include "ChannelHub.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "LoginDigest.h"
#include "Clock.h"
#include "CommandTable.h"
#include "GbkCodec.h"
#include "OperatorLogin.h"
#include "Prompt.h"
#include "RecordWriter.h"
#include "ServerMain.h"
#include "ServiceSettings.h"
#include "WireTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? GbkCodec::decode(f.readAll()) : QString();
}

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(GbkCodec::encode(text));
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A hub serving on a free port with the operator A (password "p"), and the
// login request of A.
bool startHubWithOperator(ChannelHub &hub, quint16 &port)
{
    writeFile(QStringLiteral("USER.QEX"),
              QStringLiteral("<操作员定义>\r\n<A>\r\n<密码>p</密码>\r\n</A>\r\n</操作员定义>\r\n"));
    port = freePort();
    hub.settings().localport = QString::number(port);
    ResetFileCache();
    return hub.StartServ();
}

// Connects the peer to the hub and waits, at most 5 s, until channel 0 holds it.
bool connectPeer(ChannelHub &hub, QTcpSocket &peer, quint16 port)
{
    peer.connectToHost(QHostAddress::LocalHost, port);
    QDeadlineTimer deadline(5000);
    while (hub.State(0) != ChannelHub::StateConnected && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return hub.State(0) == ChannelHub::StateConnected;
}

// The hub of startHubWithOperator with the peer on channel 0.
bool startHubWithPeer(ChannelHub &hub, QTcpSocket &peer, quint16 &port)
{
    return startHubWithOperator(hub, port) && connectPeer(hub, peer, port);
}

QByteArray loginOfA()
{
    return GbkCodec::encodeWire(QStringLiteral("<命令>登录</命令><用户名>A</用户名><密码>")
                                + LoginDigest(GetProdID(), QStringLiteral("A"), QStringLiteral("p"), QDate::currentDate())
                                + QStringLiteral("</密码><命令流水号>CmdID:001</命令流水号>"));
}

// The pieces of a stream as a trace mask shows them.
template <class Mask>
QString throughMask(const QStringList &pieces)
{
    Mask mask;
    QString out;
    for (const QString &p : pieces)
        out += mask.apply(p);
    return out;
}

} // namespace

class TestService : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString oldCwd;

private slots:
    void initTestCase()
    {
        oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void cleanupTestCase()
    {
        Clock::setSource({});
        QDir::setCurrent(oldCwd);
    }
    void init()
    {
        Prompt::clearHistory();
    }

    void configKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("userFile");
        QTest::addColumn<bool>("bak");
        QTest::addColumn<int>("autoRun");
        QTest::addColumn<QString>("prod");
        QTest::addColumn<bool>("bad");
        QTest::addColumn<bool>("trace");
        const QString p = QString::fromUtf16(kDefaultProdId);
        QTest::newRow("port only") << "<端口>6901</端口>" << "6901" << "USER.QEX" << false << 0 << p << false << false;
        QTest::newRow("backup zero stays unticked") << "<生成BAK>0</生成BAK>" << "6801" << "USER.QEX" << false << 0 << p
                                                    << false << false;
        QTest::newRow("backup non-zero ticks") << "<生成BAK> 1</生成BAK>" << "6801" << "USER.QEX" << true << 0 << p
                                               << false << false;
        QTest::newRow("all keys, any order, one line")
            << "x<特许标识>ABC</特许标识><自动运行>1</自动运行><用户库>OP.QEX</用户库><启动纪录>1</启动纪录>"
            << "6801" << "OP.QEX" << false << 1 << "ABC" << false << true;
        QTest::newRow("empty values keep defaults") << "<端口></端口><用户库></用户库>" << "6801" << "USER.QEX" << false
                                                    << 0 << p << false << false;
        QTest::newRow("grayed auto-run") << "<自动运行>2</自动运行>" << "6801" << "USER.QEX" << false << 2 << p << false
                                         << false;
        // A bad value is reported, and the keys after it are still read.
        QTest::newRow("bad auto-run, later keys read")
            << "<自动运行>7</自动运行><特许标识>XYZ</特许标识><启动纪录>1</启动纪录>" << "6801" << "USER.QEX" << false
            << 0 << "XYZ" << true << true;
    }
    void configKeys()
    {
        QFETCH(QString, text);
        ServiceSettings s;
        const ConfigReadResult r = ApplyConfigText(text, s);
        QTEST(s.localport, "port");
        QTEST(s.User_Define_file, "userFile");
        QTEST(s.MakeBAK, "bak");
        QTEST(s.startlisten, "autoRun");
        QTEST(s.ProdID, "prod");
        QTEST(r.badValue, "bad");
        QTEST(r.traceAll, "trace");
    }

    void configMergeKeepsPlacesAndContent()
    {
        ServiceSettings s;
        s.localport = QStringLiteral("7001");
        s.User_Define_file.clear(); // an empty value removes its key
        s.MakeBAK = true;
        s.startlisten = 1;
        const QString before = QStringLiteral("注释行\r\n<用户库>A.QEX</用户库>\r\n<端口>6801</端口>\r\n<其他>x</其他>\r\n");
        const QString after = MergeConfigText(before, s);
        QCOMPARE(after, QStringLiteral("注释行\r\n\r\n<端口>7001</端口>\r\n<其他>x</其他>\r\n<超时时限>3600</超时时限>"
                                       "\r\n<生成BAK> 1</生成BAK>\r\n<缩进>2</缩进>\r\n<自动运行>1</自动运行>\r\n<特许标识>")
                            + s.ProdID + QStringLiteral("</特许标识>"));
        QCOMPARE(MergeConfigText(after, s), after); // a second save does not grow the file
    }

    void loadAndSaveThroughTheWindow()
    {
        writeFile(QStringLiteral("my.cfg"), QStringLiteral("<端口>6950</端口>\r\n<超时时限>20</超时时限>\r\n"));
        {
            Server_main w(QStringLiteral("my.cfg"));
            QCOMPARE(w.hub().settings().cfgfile, QStringLiteral("my.cfg"));
            QCOMPARE(w.hub().settings().localport, QStringLiteral("6950"));
            QCOMPARE(w.hub().settings().TimeOutCnt, QStringLiteral("20"));
            QVERIFY(Prompt::history().isEmpty());
            w.Save_config();
            QCOMPARE(Prompt::last().text, QStringLiteral("配置文件保存完毕！"));
            QCOMPARE(Prompt::last().title, QStringLiteral("提示"));
        }
        const QString saved = readFile(QStringLiteral("my.cfg"));
        QVERIFY(saved.startsWith(QStringLiteral("<端口>6950</端口>\r\n<超时时限>20</超时时限>\r\n<用户库>USER.QEX</用户库>")));
        QVERIFY(!saved.contains(QStringLiteral("启动纪录")));

        Prompt::clearHistory();
        Server_main missing(QStringLiteral("nothing here.cfg"));
        QCOMPARE(Prompt::last().text, QStringLiteral("配置文件不存在，或打开错误！"));
        QCOMPARE(Prompt::last().title, QStringLiteral("注  意"));
        QCOMPARE(missing.hub().settings().localport, QStringLiteral("6801"));
        QCOMPARE(GetProdID(), QString::fromUtf16(kDefaultProdId));
    }

    void configuredProductIdentifierGovernsTheDigest_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("alone") << "<特许标识>工厂甲</特许标识>\r\n" << "";
        // The key after a bad value is still read; the message still comes.
        QTest::newRow("after a bad value") << "<自动运行>7</自动运行>\r\n<特许标识>工厂甲</特许标识>\r\n"
                                           << "配置文件不存在，或打开错误！";
    }
    void configuredProductIdentifierGovernsTheDigest()
    {
        QFETCH(QString, config);
        QFETCH(QString, prompt);
        writeFile(QStringLiteral("USER.QEX"),
                  QStringLiteral("<操作员定义>\r\n<A>\r\n<密码>p</密码>\r\n</A>\r\n</操作员定义>\r\n"));
        writeFile(QStringLiteral("pid.cfg"), config);
        ResetFileCache();
        const QString fallback = QString::fromUtf16(kDefaultProdId);
        {
            Server_main w(QStringLiteral("pid.cfg"));
            QCOMPARE(Prompt::last().text, prompt);
            QCOMPARE(GetProdID(), QStringLiteral("工厂甲"));
            const QDate today = Clock::now().date();
            const auto check = [&](const QString &prod) {
                return CheckLogin(w.hub(), QStringLiteral("A"), LoginDigest(prod, QStringLiteral("A"), QStringLiteral("p"), today),
                                  QStringLiteral("127.0.0.1"), QString());
            };
            QCOMPARE(check(QStringLiteral("工厂甲")), 0);
            QCOMPARE(check(fallback), 2);
        }
        SetProdID(fallback);
    }

    void reusedChannelStartsClean()
    {
        ChannelHub hub;
        quint16 port = 0;
        QTcpSocket first;
        QVERIFY(startHubWithPeer(hub, first, port));
        // The peer goes in the middle of a request, after the first byte of a
        // double-byte character.
        QByteArray cut = GbkCodec::encode(u"<命令>读取记录</命令><库文件名>档");
        cut.chop(1);
        first.write(cut);
        first.flush();
        QTRY_VERIFY(hub.InputBuffer(0).endsWith(QStringLiteral("<库文件名>")));
        const QString firstPort = hub.remotePort(0);
        first.disconnectFromHost();
        QTRY_COMPARE(hub.State(0), int(ChannelHub::StateClosing));
        hub.Timer2_Timer();
        QCOMPARE(hub.State(0), int(ChannelHub::StateClosed));
        QVERIFY(hub.portstat(0).latest().contains(QStringLiteral("客户端关闭端口")));
        QVERIFY(!hub.BrkEnabled(0));
        // The old peer stays on show until the next one comes.
        QCOMPARE(hub.remoteIP(0), QStringLiteral("127.0.0.1"));
        QCOMPARE(hub.remotePort(0), firstPort);

        QTcpSocket second;
        QVERIFY(connectPeer(hub, second, port));
        QVERIFY(hub.remotePort(0) != firstPort);
        QVERIFY(hub.BrkEnabled(0));
        second.write(GbkCodec::encodeWire(u"<命令>用户清单</命令><命令流水号>CmdID:003</命令流水号>"));
        QString got;
        GbkCodec::Decoder decoder;
        QTRY_VERIFY((got += decoder.decode(second.readAll())).contains(u"</CmdID:003>"));
        QCOMPARE(got, QStringLiteral("<CmdID:003><记录清单>\r\nA\r\n</记录清单>\r\n</CmdID:003>"));

        // A forced close empties the peer fields.
        hub.Brk_Click(0);
        QCOMPARE(hub.remoteIP(0), QString());
        QCOMPARE(hub.remotePort(0), QString());
        QCOMPARE(hub.State(0), int(ChannelHub::StateClosed));
    }

    void serviceStartsStopsAndKeepsConnectedPeers()
    {
        const quint16 port = freePort();
        writeFile(QStringLiteral("Tessel.CFG"),
                  QStringLiteral("<端口>%1</端口>\r\n<自动运行>1</自动运行>\r\n").arg(port));
        Server_main w;
        QVERIFY(!w.hub().listening());
        w.Timer1_Timer(); // the start-up tick starts the service when asked
        QVERIFY(w.hub().listening());
        QCOMPARE(w.hub().wckstat().latest().mid(12), QStringLiteral("端口（%1）启动服务：").arg(port));

        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(w.hub().State(0), int(ChannelHub::StateConnected));
        w.StopServ_Click();
        QVERIFY(!w.hub().listening());
        peer.write(GbkCodec::encodeWire(QStringLiteral("<命令>读取记录</命令><命令流水号>CmdID:001</命令流水号>")));
        QByteArray got;
        QTRY_VERIFY((got += peer.readAll()).contains(GbkCodec::encode(u"</CmdID:001>")));

        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(late.state(), QAbstractSocket::UnconnectedState);

        // A port taken by someone else: the message and the status line.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::Any, 0));
        w.hub().settings().localport = QString::number(squatter.serverPort());
        w.StartServ_Click();
        QVERIFY(Prompt::last().text.startsWith(QStringLiteral("Tessel服务启动失败,可能端口操作错误,错误号：")));
        QCOMPARE(Prompt::last().title, QStringLiteral("注意"));
        QCOMPARE(w.hub().wckstat().latest().mid(12),
                 QStringLiteral("端口（%1）无法启动服务").arg(squatter.serverPort()));
    }

    void statusListKeeps501Lines()
    {
        StatusList list;
        for (int i = 1; i <= 502; ++i)
            list.add(QString::number(i));
        QCOMPARE(list.lines().size(), 501);
        QVERIFY(list.lines().first().endsWith(QStringLiteral(" 2")));
        QVERIFY(list.latest().endsWith(QStringLiteral(" 502")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d 502$")).match(list.latest()).hasMatch());
    }

    void statusLinesCutPeerTexts()
    {
        StatusList list;
        const QString huge(2000000, u'A');
        for (int i = 0; i < 3; ++i)
            list.add(QStringLiteral("开始执行命令:") + huge);
        const QString line = list.latest();
        QCOMPARE(line.size(), 12 + StatusList::kMaxLineLength + 1);
        QVERIFY(line.endsWith(u'…'));
        QVERIFY(line.contains(QStringLiteral("开始执行命令:AAA")));
        list.add(QString(StatusList::kMaxLineLength, u'B'));
        QVERIFY(!list.latest().endsWith(u'…'));
    }

    void channelLogFileFollowsTheDate()
    {
        ChannelHub hub;
        QDateTime now(QDate(2006, 3, 5), QTime(23, 59, 59, 500));
        Clock::setSource([&now] { return now; });
        hub.SetLogCheck(7, true);
        hub.stat_log(7, QStringLiteral("第一行"));
        now = QDateTime(QDate(2006, 3, 6), QTime(0, 0, 1));
        hub.stat_log(7, QStringLiteral("第二行"));
        hub.SetLogCheck(7, false);
        hub.stat_log(7, QStringLiteral("不记录"));
        hub.SetLogCheck(12, true);
        hub.stat_log(12, QStringLiteral("十二"));
        Clock::setSource({});
        QCOMPARE(readFile(QStringLiteral("LOG.REC/07/060305.log")), QStringLiteral("23:59:59.50 第一行\r\n"));
        QCOMPARE(readFile(QStringLiteral("LOG.REC/07/060306.log")), QStringLiteral("00:00:01.00 第二行\r\n"));
        QCOMPARE(readFile(QStringLiteral("LOG.REC/12/060306.log")), QStringLiteral("00:00:01.00 十二\r\n"));
        QCOMPARE(hub.portstat(7).lines().size(), 3); // the list keeps every line
    }

    void secretsAreMaskedInTraces_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << QStringList{"<用户名>A</用户名><密码>ABCDEF</密码>x"}
                               << "<用户名>A</用户名><密码>******</密码>x";
        QTest::newRow("value split") << QStringList{"<密码>AB", "CD</密码>"} << "<密码>****</密码>";
        QTest::newRow("opening tag split") << QStringList{"<密", "码>AB</密码>"} << "<密码>**</密码>";
        QTest::newRow("closing tag split") << QStringList{"<密码>AB</", "密码>ok"} << "<密码>**</密码>ok";
        QTest::newRow("false closing start") << QStringList{"<密码>A</x</密码>"} << "<密码>****</密码>";
        QTest::newRow("two elements") << QStringList{"<密码>1</密码><密码>22</密码>"} << "<密码>*</密码><密码>**</密码>";
        QTest::newRow("nothing secret") << QStringList{"<密>x</密>"} << "<密>x</密>";
        QTest::newRow("runs between tags") << QStringList{"ab<<密码>a<b</密码>cd<", "ef<密码>gh", "ij</密码>"}
                                           << "ab<<密码>***</密码>cd<ef<密码>****</密码>";
    }
    void secretsAreMaskedInTraces()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, shown);
        QCOMPARE(throughMask<SecretMask>(pieces), shown);
    }

    void commandTableHoldsTheProtocolWords()
    {
        int count = 0;
        const ServerCommand *rows = ServerCommands(&count);
        QCOMPARE(count, 28);
        for (int i = 0; i < count; ++i)
            QCOMPARE(rows[i].number, i + 1);
        QVERIFY(FindCommandHandler(QStringLiteral("登录")));
        QVERIFY(!FindCommandHandler(QStringLiteral(" 登录")));
        QVERIFY(!FindCommandHandler(QString()));
    }

    void channelWithoutALoginClosesAMinuteAfterItsLastRequest()
    {
        ChannelHub hub;
        quint16 port = 0;
        QTcpSocket silent;
        QVERIFY(startHubWithPeer(hub, silent, port));
        QTcpSocket operatorPeer;
        operatorPeer.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(hub.State(1), int(ChannelHub::StateConnected));
        operatorPeer.write(loginOfA());
        QTRY_COMPARE(hub.UserName(1), QStringLiteral("A"));

        const auto tick = [&](int seconds) {
            for (int i = 0; i < seconds; ++i) {
                // Bytes that make no request keep the idle count at zero, not
                // the channel without a login.
                silent.write("x");
                silent.flush();
                QTRY_VERIFY(hub.IdleSeconds(0) == 0 && hub.InputBuffer(0).endsWith(u'x'));
                hub.Timer2_Timer();
            }
        };
        tick(ChannelHub::kLoginWindowSeconds - 1);
        // A request starts the minute again.
        silent.write(GbkCodec::encodeWire(u"<命令>读取日期</命令><命令流水号>CmdID:004</命令流水号>"));
        QByteArray got;
        QTRY_VERIFY((got += silent.readAll()).contains(GbkCodec::encode(u"</CmdID:004>")));
        tick(ChannelHub::kLoginWindowSeconds);
        QCOMPARE(hub.State(0), int(ChannelHub::StateConnected));
        tick(1);
        QCOMPARE(hub.State(0), int(ChannelHub::StateClosed));
        // The logged-in channel keeps the idle time-out of the settings.
        QCOMPARE(hub.State(1), int(ChannelHub::StateConnected));
        QCOMPARE(hub.UserName(1), QStringLiteral("A"));
    }

    void valueIsNeverCompletedFromLaterSends()
    {
        ChannelHub hub;
        const quint16 port = freePort();
        hub.settings().localport = QString::number(port);
        QVERIFY(hub.StartServ());
        QTcpSocket peer;
        QVERIFY(connectPeer(hub, peer, port));
        peer.write(GbkCodec::encodeWire(u"值的第一段"));
        peer.write(GbkCodec::encodeWire(u"第二段</记录值>尾<命令>读取记录</命令>"));
        QTRY_VERIFY(hub.InputBuffer(0).contains(QStringLiteral("<命令>读取记录</命令>")));

        // A request is taken whole: what other sends bring is none of it.
        QString msg = QStringLiteral("<记录值>");
        QVERIFY(!hub.WaitLongValue(0, msg, QStringLiteral("</记录值>")));
        QCOMPARE(msg, QStringLiteral("<记录值>"));
        QCOMPARE(hub.TakeMoreInput(0), QString());
        QVERIFY(hub.InputBuffer(0).startsWith(QStringLiteral("值的第一段")));
        QString whole = QStringLiteral("<记录值>x</记录值>");
        QVERIFY(hub.WaitLongValue(0, whole, QStringLiteral("</记录值>")));
    }

    void floodOfArrivalsNeverStartsASecondCommand()
    {
        ChannelHub hub;
        quint16 port = 0;
        QTcpSocket peer;
        QVERIFY(startHubWithPeer(hub, peer, port));

        int arrivals = 0;
        connect(&hub.wckstat(), &StatusList::lineAdded, this, [&arrivals](const QString &line) {
            if (line.endsWith(QStringLiteral("通道0收到数据")))
                ++arrivals;
        });
        // While the login waits in its read of the operator file, more
        // arrivals come in than the busy counter absorbs, the last one with a
        // complete request.
        bool flooded = false;
        EngineSettings::setYieldHandler([&] {
            if (flooded)
                return;
            flooded = true;
            QElapsedTimer t;
            t.start();
            const int start = arrivals;
            while (arrivals - start < 3100 && t.elapsed() < 8000) {
                peer.write("y");
                peer.flush();
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            peer.write(GbkCodec::encodeWire(u"<命令>用户清单</命令><命令流水号>CmdID:002</命令流水号>"));
            peer.flush();
            for (int i = 0; i < 50; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        });
        QTest::qWait(150); // past the yield's rate limit
        peer.write(loginOfA());
        QString got;
        GbkCodec::Decoder decoder;
        QTRY_VERIFY_WITH_TIMEOUT((got += decoder.decode(peer.readAll())).contains(u"</CmdID:002>"), 15000);
        EngineSettings::setYieldHandler({});
        QVERIFY(flooded);
        QVERIFY(arrivals > 3000);
        const qsizetype firstEnd = got.indexOf(u"</CmdID:001>");
        QVERIFY2(firstEnd >= 0 && firstEnd < got.indexOf(u"<CmdID:002>"), qPrintable(got.left(200)));
    }

    void tracesNeverShowTheDigest()
    {
        ChannelHub hub;
        quint16 port = 0;
        QVERIFY(startHubWithOperator(hub, port));
        hub.StartLog_Click();
        QTcpSocket peer;
        QVERIFY(connectPeer(hub, peer, port));
        const QByteArray login = loginOfA();
        // The digest arrives in two pieces.
        const qsizetype cut = login.indexOf(GbkCodec::encode(u"</密码>")) - 10;
        peer.write(login.left(cut));
        peer.flush();
        QTRY_VERIFY(!hub.InputBuffer(0).isEmpty());
        peer.write(login.mid(cut));
        QTRY_COMPARE(hub.UserName(0), QStringLiteral("A"));
        const QString digest = LoginDigest(GetProdID(), QStringLiteral("A"), QStringLiteral("p"), QDate::currentDate());
        QVERIFY(hub.TraceIn(0).contains(QStringLiteral("<密码>") + QString(digest.size(), u'*') + QStringLiteral("</密码>")));
        QVERIFY(!hub.TraceIn(0).contains(digest.right(8)));
        QVERIFY(hub.TraceOut(0).contains(QStringLiteral("登录成功！")));
    }

    void commandOfAGonePeerNeverReachesTheNext()
    {
        ChannelHub hub;
        quint16 port = 0;
        QTcpSocket first;
        QVERIFY(startHubWithPeer(hub, first, port));

        // While the login reads the operator file, its channel is closed and
        // the next peer takes it.
        QTcpSocket second;
        bool swapped = false;
        EngineSettings::setYieldHandler([&] {
            if (swapped)
                return;
            swapped = true;
            hub.Brk_Click(0);
            second.connectToHost(QHostAddress::LocalHost, port);
            QElapsedTimer t;
            t.start();
            while (hub.State(0) != ChannelHub::StateConnected && t.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
        QTest::qWait(150); // past the yield's rate limit
        first.write(loginOfA());
        QTRY_VERIFY_WITH_TIMEOUT(swapped && hub.State(0) == ChannelHub::StateConnected, 5000);
        QTest::qWait(100);
        EngineSettings::setYieldHandler({});
        QCOMPARE(hub.UserName(0), QString());

        second.write(GbkCodec::encodeWire(u"<命令>没有这个命令</命令><命令流水号>CmdID:005</命令流水号>"));
        QString got;
        GbkCodec::Decoder decoder;
        QTRY_VERIFY((got += decoder.decode(second.readAll())).contains(u"</CmdID:005>"));
        QCOMPARE(got, QStringLiteral("<CmdID:005><ERROR>请重新登录！</ERROR>\r\n</CmdID:005>"));
    }
    void transferTraceMask_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("shown");
        const QString ops = QString::fromLatin1(GbkCodec::encode(u"x<操作员定义><A><密码>p</密码></A>").toHex().toUpper());
        const QString stars(ops.size(), u'*');
        QTest::newRow("ordinary file") << QStringList{"a<文件内容>414243</文件内容>\r\n<文件长度>3</文件长度>"}
                                       << "a<文件内容>414243</文件内容>\r\n<文件长度>3</文件长度>";
        QTest::newRow("operator file") << QStringList{"<文件内容>" + ops + "</文件内容>\r\n"}
                                       << "<文件内容>" + stars + "</文件内容>\r\n";
        QTest::newRow("operator file in blocks")
            << QStringList{"<文件", "内容>", ops.left(7), ops.mid(7, 10), ops.mid(17), "</文件", "内容>\r\n"}
            << "<文件内容>" + stars + "</文件内容>\r\n";
        QTest::newRow("lower-case hex") << QStringList{"<文件内容>" + ops.toLower() + "</文件内容>"}
                                        << "<文件内容>" + stars + "</文件内容>";
        QTest::newRow("marker as text, not as bytes") << QStringList{"<文件内容>41</文件内容><操作员定义>"}
                                                      << "<文件内容>41</文件内容><操作员定义>";
        QTest::newRow("two transfers") << QStringList{"<文件内容>" + ops + "</文件内容><文件内容>41</文件内容>"}
                                       << "<文件内容>" + stars + "</文件内容><文件内容>41</文件内容>";
    }
    void transferTraceMask()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, shown);
        QCOMPARE(throughMask<TransferMask>(pieces), shown);
    }

    void transfersOfOperatorFilesInTracesAndOnDisk()
    {
        ChannelHub hub;
        quint16 port = 0;
        QTcpSocket peer;
        QVERIFY(startHubWithPeer(hub, peer, port));
        hub.StartLog_Click();
        GbkCodec::Decoder decoder;
        QString got;
        const auto ask = [&](const QString &request, const QString &serial) {
            got.clear();
            peer.write(GbkCodec::encodeWire(request + QStringLiteral("<命令流水号>") + serial + QStringLiteral("</命令流水号>")));
            QTRY_VERIFY_WITH_TIMEOUT((got += decoder.decode(peer.readAll())).contains(QStringLiteral("</") + serial + u'>'), 5000);
        };
        peer.write(loginOfA());
        QTRY_COMPARE(hub.UserName(0), QStringLiteral("A"));
        QStringList synced;
        QString copyAtSync;
        EngineSettings::setFolderSyncObserver([&](const QString &folder) {
            synced << folder;
            copyAtSync = readFile(QStringLiteral("copy.qex"));
        });

        const QString userHex = QString::fromLatin1(GbkCodec::encode(readFile(QStringLiteral("USER.QEX"))).toHex().toUpper());
        const QString passwordHex = QString::fromLatin1(GbkCodec::encode(u"<密码>p</密码>").toHex().toUpper());
        ask(QStringLiteral("<命令>下载文件</命令><文件名>USER.QEX</文件名>"), QStringLiteral("CmdID:002"));
        QVERIFY(got.contains(userHex)); // the administrator has the file
        QVERIFY2(!hub.TraceOut(0).contains(passwordHex), qPrintable(hub.TraceOut(0).right(300)));
        QVERIFY(hub.TraceOut(0).contains(QStringLiteral("<文件内容>") + QString(userHex.size(), u'*') + QStringLiteral("</文件内容>")));

        // An upload of an operator file under another name: masked on the way in.
        const QByteArray content = GbkCodec::encode(readFile(QStringLiteral("USER.QEX")));
        qint64 sum = 0;
        for (char b : content)
            sum += quint8(b);
        ask(QStringLiteral("<命令>上传文件</命令><文件名>copy.qex</文件名><文件内容>") + userHex
                + QStringLiteral("</文件内容><文件长度>%1</文件长度><文件校验和>%2</文件校验和>")
                      .arg(content.size())
                      .arg(QString::number(sum, 16).toUpper()),
            QStringLiteral("CmdID:003"));
        QVERIFY2(got.contains(QStringLiteral("上传成功")), qPrintable(got));
        QVERIFY(!hub.TraceIn(0).contains(passwordHex));
        // The new file stood under its name when its folder was synced.
        QCOMPARE(synced, QStringList{QDir::current().absolutePath()});
        QCOMPARE(copyAtSync, readFile(QStringLiteral("USER.QEX")));

        // An ordinary file is shown as it goes.
        writeFile(QStringLiteral("plain.qex"), QStringLiteral("abc"));
        synced.clear();
        ask(QStringLiteral("<命令>文件复制</命令><源文件名>plain.qex</源文件名><目标文件名>copy.qex</目标文件名>"), QStringLiteral("CmdID:004"));
        QVERIFY2(got.contains(QStringLiteral("复制成功")), qPrintable(got));
        QCOMPARE(synced, QStringList{QDir::current().absolutePath()});
        QCOMPARE(copyAtSync, QStringLiteral("abc"));
        ask(QStringLiteral("<命令>下载文件</命令><文件名>copy.qex</文件名>"), QStringLiteral("CmdID:005"));
        QVERIFY(hub.TraceOut(0).contains(QStringLiteral("<文件内容>616263</文件内容>")));

        // A rename into another folder syncs both folders.
        QVERIFY(QDir().mkpath(QStringLiteral("moved")));
        synced.clear();
        ask(QStringLiteral("<命令>文件换名</命令><源文件名>copy.qex</源文件名><目标文件名>moved\\copy.qex</目标文件名>"),
            QStringLiteral("CmdID:006"));
        QVERIFY2(got.contains(QStringLiteral("换名成功")), qPrintable(got));
        QCOMPARE(synced, (QStringList{QDir::current().absoluteFilePath(QStringLiteral("moved")), QDir::current().absolutePath()}));
        EngineSettings::setFolderSyncObserver({});
    }
    // Record writes that arrive together are answered after one write of
    // their file, in order; a file whose write fails fails its own requests
    // only, and a read behind such a write reads what the disk holds.
    void groupedWritesAnswerAfterOneWrite()
    {
        const QString day = QStringLiteral("<库说明>\r\n</库说明>\r\n<上班记录>\r\n  <r1>\r\n<编号>1</编号>\r\n  </r1>\r\n"
                                           "</上班记录>\r\n");
        for (const char *name : {"a.qex", "b.qex", "expected.qex"})
            writeFile(QString::fromLatin1(name), day);
        SetRecord(QStringLiteral("expected.qex"), QStringLiteral("上班记录"), QStringLiteral("r1"), QStringLiteral("<编号>x</编号>"));
        SetRecord(QStringLiteral("expected.qex"), QStringLiteral("上班记录"), QStringLiteral("r2"), QStringLiteral("<编号>y</编号>"));
        ChannelHub hub;
        quint16 port = 0;
        QTcpSocket peer;
        QVERIFY(startHubWithPeer(hub, peer, port));
        peer.write(loginOfA());
        QTRY_COMPARE(hub.UserName(0), QStringLiteral("A"));
        QHash<QString, int> writes;
        EngineSettings::setWriteFaultForTest([&](const QString &local) {
            const QString name = QFileInfo(local).fileName();
            ++writes[name];
            return name == u"b.qex" ? qint64(10) : qint64(-1);
        });
        const auto request = [](const QString &word, const QString &file, const QString &record, const QString &value,
                                int serial) {
            QString r = QStringLiteral("<命令>") + word + QStringLiteral("</命令><库文件名>") + file
                + QStringLiteral("</库文件名><项目名>上班记录</项目名><记录>") + record + QStringLiteral("</记录>");
            if (!value.isNull())
                r += QStringLiteral("<记录值>") + value + QStringLiteral("</记录值>");
            return GbkCodec::encodeWire(r + QStringLiteral("<命令流水号>CmdID:%1</命令流水号>").arg(serial, 3, 10, QChar(u'0')));
        };
        const QString modify = QStringLiteral("修改记录"), read = QStringLiteral("读取记录");
        peer.write(request(modify, QStringLiteral("a.qex"), QStringLiteral("r1"), QStringLiteral("<编号>x</编号>"), 2)
                   + request(modify, QStringLiteral("b.qex"), QStringLiteral("r1"), QStringLiteral("<编号>z</编号>"), 3)
                   + request(read, QStringLiteral("b.qex"), QStringLiteral("r1"), QString(), 4)
                   + request(modify, QStringLiteral("a.qex"), QStringLiteral("r2"), QStringLiteral("<编号>y</编号>"), 5)
                   + request(read, QStringLiteral("a.qex"), QStringLiteral("r1"), QString(), 6));
        QString got;
        GbkCodec::Decoder decoder;
        QTRY_VERIFY_WITH_TIMEOUT((got += decoder.decode(peer.readAll())).contains(u"</CmdID:006>"), 15000);
        EngineSettings::setWriteFaultForTest({});
        const auto reply = [&](int serial) {
            const QString open = QStringLiteral("<CmdID:%1>").arg(serial, 3, 10, QChar(u'0'));
            const qsizetype from = got.indexOf(open);
            const qsizetype to = got.indexOf(QStringLiteral("</CmdID:%1>").arg(serial, 3, 10, QChar(u'0')));
            return from >= 0 && to > from ? got.mid(from + open.size(), to - from - open.size()) : QString();
        };
        for (int serial = 2; serial < 6; ++serial)
            QVERIFY2(got.indexOf(QStringLiteral("</CmdID:%1>").arg(serial, 3, 10, QChar(u'0')))
                         < got.indexOf(QStringLiteral("<CmdID:%1>").arg(serial + 1, 3, 10, QChar(u'0'))),
                     qPrintable(got));
        QVERIFY2(reply(2).contains(u"<SUCCESS>"), qPrintable(got));
        QVERIFY2(reply(3).contains(u"记录保存错误！"), qPrintable(got));
        QVERIFY2(reply(4).contains(u"<编号>1</编号>"), qPrintable(got));
        QVERIFY2(reply(5).contains(u"<SUCCESS>"), qPrintable(got));
        QVERIFY2(reply(6).contains(u"<编号>x</编号>"), qPrintable(got));
        QCOMPARE(writes.value(QStringLiteral("a.qex")), 1);
        QCOMPARE(readFile(QStringLiteral("a.qex")), readFile(QStringLiteral("expected.qex")));
        QCOMPARE(readFile(QStringLiteral("b.qex")), day);
    }
};

QTEST_MAIN(TestService)
#include "test_service.moc"
