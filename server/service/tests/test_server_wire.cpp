// The server's byte transport, request framing and dispatch, spoken over TCP
// to the real program in a temporary folder.
#include "GbkCodec.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

using namespace testdata;

namespace {
const QString kGate = QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n");
const QString kBusy = QStringLiteral("端口全忙，没有可用连接！");
} // namespace

class TestServerWire : public QObject
{
    Q_OBJECT

    ServerFixture server;

    // A client that has logged in as ADMIN.
    std::unique_ptr<WireClient> loggedIn()
    {
        auto c = std::make_unique<WireClient>();
        if (!c->connectTo(server.port()))
            return nullptr;
        const QString r = c->request(QStringLiteral("登录"),
                                     loginArgs(QStringLiteral("ADMIN"), digestFor(QStringLiteral("ADMIN"), QStringLiteral("pw"))));
        if (r != statusBody(true, QStringLiteral("登录成功！")))
            return nullptr;
        return c;
    }

    // True when a fresh client still gets its answer: the server serves.
    bool serverServes()
    {
        WireClient probe;
        return probe.connectTo(server.port())
            && probe.request(QStringLiteral("读取记录"), QString(), 77) == kGate;
    }

private slots:
    void initTestCase()
    {
        server.setConfig(QStringLiteral("启动纪录"), QStringLiteral("1"));
        QVERIFY(server.writeText(QStringLiteral("USER.QEX"),
                                 operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")}})));
        QVERIFY(server.start());
    }

    void replyIsFramedPieceByPiece()
    {
        // Each piece of a reply is its own send, closed by one 0x00 byte.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(s.waitForConnected(5000));
        s.write(GbkCodec::encodeWire(requestText(QStringLiteral("读取记录"), QString(), 12)));
        QByteArray got;
        const QByteArray expected = GbkCodec::encodeWire(u"<CmdID:012>") + GbkCodec::encodeWire(kGate)
            + GbkCodec::encodeWire(u"</CmdID:012>");
        QDeadlineTimer deadline(5000);
        while (got.size() < expected.size() && !deadline.hasExpired())
            if (s.waitForReadyRead(100))
                got += s.readAll();
        QCOMPARE(got, expected);
    }

    void loginGate_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("body");
        QTest::newRow("before login: record read") << false << QStringLiteral("读取记录") << kGate;
        QTest::newRow("before login: log-off") << false << QStringLiteral("注销") << kGate;
        QTest::newRow("before login: unknown word") << false << QStringLiteral("什么命令") << kGate;
        QTest::newRow("before login: blank before 登录") << false << QStringLiteral(" 登录") << kGate;
        QTest::newRow("after login: unknown word") << true << QStringLiteral("什么命令") << QString();
        QTest::newRow("after login: blank before 登录") << true << QStringLiteral(" 登录") << QString();
        QTest::newRow("after login: lower-case variant") << true << QStringLiteral("用户清单 ") << QString();
    }
    void loginGate()
    {
        QFETCH(bool, login);
        QFETCH(QString, word);
        QFETCH(QString, body);
        std::unique_ptr<WireClient> c;
        if (login) {
            c = loggedIn();
            QVERIFY(c);
        } else {
            c = std::make_unique<WireClient>();
            QVERIFY(c->connectTo(server.port()));
        }
        QCOMPARE(c->request(word, QString(), 3), body);
    }

    void operatorListBeforeLogin()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(c.request(QStringLiteral("用户清单")), QStringLiteral("<记录清单>\r\nADMIN\r\n</记录清单>\r\n"));
    }

    void twoRequestsInOneArrivalAnsweredInOrder()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QVERIFY(c.sendBytes(GbkCodec::encodeWire(requestText(QStringLiteral("读取记录"), QString(), 1))
                            + GbkCodec::encodeWire(requestText(QStringLiteral("用户清单"), QString(), 2))));
        const QString got = c.readUntil(QStringLiteral("</CmdID:002>"));
        QCOMPARE(got, QStringLiteral("<CmdID:001>") + kGate + QStringLiteral("</CmdID:001><CmdID:002>")
                          + QStringLiteral("<记录清单>\r\nADMIN\r\n</记录清单>\r\n</CmdID:002>"));
    }

    void requestSplitOverSends_data()
    {
        QTest::addColumn<int>("cut");
        const QByteArray bytes = GbkCodec::encode(requestText(QStringLiteral("读取记录"), QString(), 9));
        // Inside the first Chinese character: between its lead and trail byte.
        QTest::newRow("inside a GBK character") << int(bytes.indexOf(GbkCodec::encode(u"命")) + 1);
        QTest::newRow("inside the serial's closing tag") << int(bytes.lastIndexOf('<') + 3);
        QTest::newRow("before the serial") << int(bytes.indexOf(GbkCodec::encode(u"<命令流水号>")));
    }
    void requestSplitOverSends()
    {
        QFETCH(int, cut);
        const QByteArray bytes = GbkCodec::encode(requestText(QStringLiteral("读取记录"), QString(), 9));
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QVERIFY(c.sendBytes(bytes.left(cut)));
        QCOMPARE(c.readFor(300), QString()); // nothing runs before the serial is complete
        QVERIFY(c.sendBytes(bytes.mid(cut) + '\0'));
        QCOMPARE(c.readUntil(QStringLiteral("</CmdID:009>")),
                 QStringLiteral("<CmdID:009>") + kGate + QStringLiteral("</CmdID:009>"));
    }

    void requestWithoutWordIsDroppedAndTheNextIsServed()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QVERIFY(c.sendBytes(GbkCodec::encodeWire(requestText(QString(), QString(), 5))
                            + GbkCodec::encodeWire(requestText(QStringLiteral("读取记录"), QString(), 6))));
        QCOMPARE(c.readUntil(QStringLiteral("</CmdID:006>")),
                 QStringLiteral("<CmdID:006>") + kGate + QStringLiteral("</CmdID:006>"));
    }

    void requestWithoutSerialIsAnsweredUnframed()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        // Complete only through a stray closing serial tag: no serial value.
        QVERIFY(c.send(QStringLiteral("<命令>读取记录</命令></命令流水号>")));
        QCOMPARE(c.readUntil(QStringLiteral("</ERROR>\r\n")), kGate);
    }

    void logOffAnswersWithoutClosingTagAndFreesTheChannel()
    {
        auto c = loggedIn();
        QVERIFY(c);
        QVERIFY(c->send(requestText(QStringLiteral("注销"), QString(), 40)));
        QVERIFY(c->waitDisconnected());
        QCOMPARE(c->readFor(100), QStringLiteral("<CmdID:040>") + statusBody(true, QStringLiteral("脱机！")));
    }

    void badInputLeavesOtherChannelsServed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray random(65536, '\0');
        auto *rng = QRandomGenerator::global();
        for (char &b : random)
            b = char(rng->bounded(256));
        QTest::newRow("random bytes") << random;
        QTest::newRow("a megabyte without a request") << QByteArray(1 << 20, 'x');
        QTest::newRow("unbalanced tags") << GbkCodec::encodeWire(
            u"<命令>读取记录<命令流水号>CmdID:1</命令><命令></命令流水号></命令流水号><命令>");
        QByteArray nul = GbkCodec::encode(requestText(QStringLiteral("读取记录"), QString(), 31));
        nul.insert(5, QByteArray(3, '\0'));
        nul.insert(nul.size() - 8, '\0');
        QTest::newRow("NUL bytes inside a request") << nul;
        QTest::newRow("request cut off by a disconnect")
            << GbkCodec::encode(QStringLiteral("<命令>登录</命令><用户名>ADMIN</用户名><密码>12"));
    }
    void badInputLeavesOtherChannelsServed()
    {
        QFETCH(QByteArray, bytes);
        {
            WireClient bad;
            QVERIFY(bad.connectTo(server.port()));
            QVERIFY(bad.sendBytes(bytes));
            bad.readFor(100);
        }
        QVERIFY(serverServes());
    }

    void nulBytesInsideARequestRefuseIt()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QByteArray bytes = GbkCodec::encodeWire(requestText(QStringLiteral("用户清单"), QString(), 32));
        bytes.insert(0, '\0'); // an empty send in front: harmless
        bytes.insert(bytes.indexOf(GbkCodec::encode(u"<命令流水号>")), '\0');
        QVERIFY(c.sendBytes(bytes));
        QCOMPARE(c.readUntil(QStringLiteral("</CmdID:032>")),
                 QStringLiteral("<CmdID:032>") + statusBody(false, QStringLiteral("数据库操作错误")) + QStringLiteral("</CmdID:032>"));
        // The request behind it is served.
        QVERIFY(c.request(QStringLiteral("用户清单"), QString(), 33).contains(QStringLiteral("ADMIN")));
    }

    void runawayInputClosesTheChannel()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        const QByteArray chunk(1 << 20, 'y');
        for (int i = 0; i < 5 && c.connected(); ++i)
            c.sendBytes(chunk);
        QVERIFY(c.waitDisconnected(10000));
        QVERIFY(serverServes());
    }

    void twentyFirstPeerIsRefused()
    {
        // Let the channels of the earlier tests free up (noticed within a second).
        QTest::qWait(1300);
        std::vector<std::unique_ptr<WireClient>> clients;
        for (int i = 0; i < 20; ++i) {
            clients.push_back(std::make_unique<WireClient>());
            QVERIFY(clients.back()->connectTo(server.port()));
            QCOMPARE(clients.back()->request(QStringLiteral("读取记录"), QString(), i), kGate);
        }
        WireClient extra;
        QVERIFY(extra.connectTo(server.port()));
        QCOMPARE(extra.readUntil(kBusy), kBusy);
        QVERIFY(extra.waitDisconnected());
        for (auto &c : clients)
            QCOMPARE(c->request(QStringLiteral("读取记录"), QString(), 200), kGate);
    }

    void channelLogFilesHoldTheStatusLines()
    {
        QTest::qWait(1300); // the twenty peers before have gone
        auto c = loggedIn();
        QVERIFY(c);
        const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
        QString all;
        QDir logs(server.path(QStringLiteral("LOG.REC")));
        const QStringList folders = logs.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString &f : folders) {
            QCOMPARE(f.size(), 2);
            all += server.readText(QStringLiteral("LOG.REC/") + f + u'/' + day + QStringLiteral(".log"));
        }
        QVERIFY(all.contains(QStringLiteral(" 应答请求来自: 127.0.0.1:")));
        QVERIFY(all.contains(QStringLiteral(" 开始执行命令\r\n")));
        QVERIFY(all.contains(QStringLiteral(" ADMIN登录成功！\r\n")));
        QVERIFY(all.contains(QStringLiteral(" 命令完成\r\n")));
        QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d "));
        for (const QString &line : all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            QVERIFY2(stamped.match(line).hasMatch(), qPrintable(line));
        // No digest reaches a log.
        QVERIFY(!all.contains(digestFor(QStringLiteral("ADMIN"), QStringLiteral("pw"))));
    }

    void stopsCleanlyOnTerminate()
    {
        server.stop();
        QVERIFY(!server.running());
    }
};

QTEST_GUILESS_MAIN(TestServerWire)
#include "test_server_wire.moc"
