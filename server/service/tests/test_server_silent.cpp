// Twenty connections that never log in hold every channel of the real
// server only until a minute after their last request, not for the idle
// time-out of logged-in channels (an hour by default).
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace testdata;

class TestServerSilent : public QObject
{
    Q_OBJECT

private slots:
    void silentPeersLockNobodyOutForLong()
    {
        ServerFixture server;
        QVERIFY(server.writeText(QStringLiteral("USER.QEX"),
                                 operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")}})));
        QVERIFY(server.start());
        QTest::qWait(1300); // the start-up probe's channel is free again
        const QString busy = QStringLiteral("端口全忙，没有可用连接！");
        std::vector<std::unique_ptr<WireClient>> silent;
        for (int i = 0; i < 20; ++i) {
            silent.push_back(std::make_unique<WireClient>());
            QVERIFY(silent.back()->connectTo(server.port()));
        }
        QElapsedTimer t;
        t.start();
        {
            WireClient late;
            QVERIFY(late.connectTo(server.port()));
            QCOMPARE(late.readUntil(busy), busy);
        }
        bool served = false;
        for (int attempt = 0; attempt < 90 && !served; ++attempt) {
            QTest::qWait(1000);
            WireClient next;
            if (!next.connectTo(server.port()))
                continue;
            served = next.request(QStringLiteral("用户清单"), QString(), 1, 3000).contains(QStringLiteral("ADMIN"));
        }
        QVERIFY(served);
        QVERIFY2(t.elapsed() >= 55000, qPrintable(QString::number(t.elapsed())));
        for (auto &c : silent)
            QVERIFY(c->waitDisconnected(100));
    }
};

QTEST_GUILESS_MAIN(TestServerSilent)
#include "test_server_silent.moc"
