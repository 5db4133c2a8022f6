#include <DelayRelay.h>
#include <ServerFixture.h>

#include <GbkCodec.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

class TestDelayRelay : public QObject
{
    Q_OBJECT
private slots:
    void repliesArriveAfterTheDelay()
    {
        ServerFixture server;
        QVERIFY(server.start());
        DelayRelay relay(server.port());
        relay.setDelay(300);
        QVERIFY(relay.listen() != 0);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_VERIFY(socket.state() == QAbstractSocket::ConnectedState);
        QByteArray request = GbkCodec::encode(
            QStringLiteral("<命令>读取日期</命令><命令流水号>CmdID:001</命令流水号>"));
        request.append('\0');
        int seen = 0;
        relay.onRequest([&](const QByteArray &) { ++seen; });
        QElapsedTimer clock;
        clock.start();
        socket.write(request);
        QByteArray reply;
        QTRY_VERIFY_WITH_TIMEOUT((reply += socket.readAll()).contains("CmdID:001"), 5000);
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(seen, 1);
        QCOMPARE(relay.heldPieces(), 0);

        // A server that goes away closes the client's side too.
        relay.dropAll();
        QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState);
    }

    // A relay set up before a restart reaches the server again after it:
    // the server comes back on its port, as the real one does.
    void followsTheServerAcrossARestart()
    {
        ServerFixture server;
        QVERIFY(server.start());
        DelayRelay relay(server.port());
        relay.setDelay(0);
        QVERIFY(relay.listen() != 0);
        for (int round = 0; round < 2; ++round) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, relay.port());
            QTRY_VERIFY(socket.state() == QAbstractSocket::ConnectedState);
            QByteArray request = GbkCodec::encode(
                QStringLiteral("<命令>读取日期</命令><命令流水号>CmdID:%1</命令流水号>").arg(round + 10));
            request.append('\0');
            socket.write(request);
            QByteArray reply;
            QTRY_VERIFY_WITH_TIMEOUT((reply += socket.readAll()).contains("CmdID:" + QByteArray::number(round + 10)),
                                     5000);
            server.stop();
            QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState);
            QVERIFY(server.start());
        }
    }
};

QTEST_MAIN(TestDelayRelay)
#include "test_delay_relay.moc"
