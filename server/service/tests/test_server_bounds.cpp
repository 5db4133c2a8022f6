// One peer cannot take the server's memory: a peer that pipelines requests
// and never reads its replies, before or after login, or behind a command
// that waits, is held back by the server, while another channel is served.
// The real server on loopback; its memory read from /proc.
#include "FloodPeer.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QtTest>

using namespace testdata;

namespace {

constexpr qint64 kMB = 1024 * 1024;
// What the peer tries to send, and how much the server may grow meanwhile.
constexpr qint64 kFlood = 120 * kMB;
constexpr qint64 kAllowedGrowth = 100 * kMB;

QByteArray loginRequest()
{
    return flood::wire(requestText(QStringLiteral("登录"),
                                   loginArgs(QStringLiteral("ADMIN"), digestFor(QStringLiteral("ADMIN"), QStringLiteral("pw"))),
                                   251));
}

} // namespace

class TestServerBounds : public QObject
{
    Q_OBJECT

    ServerFixture server;
    qint64 pid = -1;

private slots:
    void initTestCase()
    {
        QVERIFY(server.writeText(QStringLiteral("USER.QEX"),
                                 operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")},
                                               {QStringLiteral("CLERK"), QStringLiteral("pw"), QStringLiteral("考勤登记")}})));
        QVERIFY(flood::laidFiles(server));
        QVERIFY(server.start());
        pid = flood::serverPid();
        QVERIFY(pid > 0);
        QVERIFY(flood::residentBytes(pid) > 0);
    }

    void peerThatNeverReads_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<QByteArray>("lead");
        QTest::addColumn<QByteArray>("block");
        QByteArray gated;
        for (int i = 0; i < 200; ++i)
            gated += flood::wire(requestText(QStringLiteral("读取记录"), QString(), i + 1));
        QTest::newRow("before login") << false << QByteArray() << gated;
        QTest::newRow("logged in, long replies") << true << QByteArray() << flood::mixedRequests();
        // An upload whose content never ends keeps the channel's command
        // running for its whole wait; what the peer sends meanwhile waits.
        const QByteArray upload = flood::wire(QStringLiteral("<命令>上传文件</命令>\r\n<文件名>up.bin</文件名>\r\n"
                                                             "<命令流水号>CmdID:252</命令流水号>\r\n<文件内容>414243"));
        QTest::newRow("behind a waiting command") << true << upload << flood::mixedRequests();
    }

    void peerThatNeverReads()
    {
        QFETCH(bool, login);
        QFETCH(QByteArray, lead);
        QFETCH(QByteArray, block);

        WireClient probe;
        QVERIFY(probe.connectTo(server.port()));
        QVERIFY(probe.request(QStringLiteral("登录"),
                              loginArgs(QStringLiteral("CLERK"), digestFor(QStringLiteral("CLERK"), QStringLiteral("pw"))))
                    .contains(QStringLiteral("登录成功！")));

        flood::RawPeer peer;
        QVERIFY(peer.connectTo(server.port()));
        if (login) {
            QVERIFY(peer.sendAll(loginRequest(), 5000));
            QVERIFY(peer.read(5000, flood::wire(QStringLiteral("</CmdID:251>")).chopped(1))
                        .contains(GbkCodec::encode(u"登录成功！")));
        }
        QVERIFY(peer.sendAll(lead, 5000));

        const flood::Figures f = flood::run(peer, probe, pid, block, kFlood);
        const QString figures = QStringLiteral("sent %1 MB of %2, server %3 MB -> %4 MB, %5 of %6 probes answered, slowest %7 ms")
                                    .arg(f.sent / kMB)
                                    .arg(f.offered / kMB)
                                    .arg(f.baseline / kMB)
                                    .arg(f.peak / kMB)
                                    .arg(f.answered)
                                    .arg(f.probes)
                                    .arg(f.slowestMs);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(!f.peerClosed, qPrintable(figures));
        QVERIFY2(f.growth() < kAllowedGrowth, qPrintable(figures));
        QVERIFY2(f.probes > 0 && f.answered == f.probes, qPrintable(figures));
        // Loose: the benchmark prints the real figure; a held-back peer must
        // not make the others wait for it.
        QVERIFY2(f.slowestMs < 5000, qPrintable(figures));

        // Once the peer reads, the server goes on with its requests (behind
        // the upload once its wait for the content has ended): either it
        // answers one more request behind all of them, or it sends far more
        // than it could have held when it stopped.
        bool lastAnswered = false;
        const qint64 read = peer.drain(f.unfinished + flood::wire(requestText(QStringLiteral("读取日期"), QString(), 253)),
                                       GbkCodec::encode(u"</CmdID:253>"), 32 * kMB, 60000, &lastAnswered);
        QVERIFY2(lastAnswered || read >= 32 * kMB, qPrintable(QString::number(read)));
        peer.close();
        QCOMPARE(probe.request(QStringLiteral("读取日期"), QString(), 240).contains(QStringLiteral("<当前日期>")), true);
    }
};

QTEST_GUILESS_MAIN(TestServerBounds)
#include "test_server_bounds.moc"
