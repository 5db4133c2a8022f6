// The channel watch of the real server: idle channels are closed after the
// configured time-out, logged in or not, and any arrival restarts the count.
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace testdata;

class TestServerTimeout : public QObject
{
    Q_OBJECT

private slots:
    void idleChannelsAreClosed()
    {
        ServerFixture server;
        server.setConfig(QStringLiteral("超时时限"), QStringLiteral("2"));
        QVERIFY(server.writeText(QStringLiteral("USER.QEX"),
                                 operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw")}})));
        QVERIFY(server.start());

        WireClient silent; // never logs in
        WireClient idle;   // logs in, then says nothing
        WireClient busy;   // keeps talking
        QVERIFY(silent.connectTo(server.port()));
        QVERIFY(idle.connectTo(server.port()));
        QVERIFY(busy.connectTo(server.port()));
        const QString ok = statusBody(true, QStringLiteral("登录成功！"));
        QCOMPARE(idle.request(QStringLiteral("登录"), loginArgs("ADMIN", digestFor("ADMIN", "pw"))), ok);
        QCOMPARE(busy.request(QStringLiteral("登录"), loginArgs("ADMIN", digestFor("ADMIN", "pw"))), ok);

        QElapsedTimer t;
        t.start();
        int serial = 10;
        // Closed on the tick where the count would pass 2: within about 3 s.
        while (t.elapsed() < 5000 && (silent.connected() || idle.connected())) {
            QCOMPARE(busy.request(QStringLiteral("没有这个命令"), QString(), ++serial), QString());
            silent.readFor(150);
            idle.readFor(150);
        }
        QVERIFY(!silent.connected());
        QVERIFY(!idle.connected());
        QVERIFY(t.elapsed() >= 1500);
        QVERIFY(busy.connected());
        QVERIFY(busy.waitDisconnected(5000));
    }
};

QTEST_GUILESS_MAIN(TestServerTimeout)
#include "test_server_timeout.moc"
