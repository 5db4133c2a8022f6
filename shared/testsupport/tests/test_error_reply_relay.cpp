#include <ErrorReplyRelay.h>
#include <ServerFixture.h>

#include <GbkCodec.h>

#include <QTcpSocket>
#include <QTest>

namespace {

// The relay runs in this thread's event loop, so the test's client must not
// block it.
QString Exchange(QTcpSocket &socket, const QString &requests, const QString &until)
{
    socket.write(GbkCodec::encodeWire(requests));
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (!GbkCodec::decode(reply).contains(until) && clock.elapsed() < 10000) {
        QTest::qWait(10);
        reply += socket.readAll();
    }
    return GbkCodec::decode(reply);
}

QString Request(int serial, const QString &word, const QString &args = {})
{
    return QStringLiteral("<命令>%1</命令>\r\n%2<命令流水号>CmdID:%3</命令流水号>\r\n")
        .arg(word, args)
        .arg(serial, 3, 10, QChar(u'0'));
}

} // namespace

class TestErrorReplyRelay : public QObject
{
    Q_OBJECT
private slots:
    void chosenRequestsGetTheErrorOthersTheServer()
    {
        ServerFixture server;
        QVERIFY(server.start());
        ErrorReplyRelay relay(server.port());
        QVERIFY(relay.listen() != 0);
        relay.failCommand(QStringLiteral("检查数据库"), QStringLiteral("访问错误"), QStringLiteral("B.QEX"));

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_VERIFY(socket.state() == QAbstractSocket::ConnectedState);
        const QString a = QStringLiteral("<库文件名>A.QEX</库文件名>");
        const QString b = QStringLiteral("<库文件名>B.QEX</库文件名>");
        QString reply = Exchange(socket, Request(1, QStringLiteral("用户清单")), QStringLiteral("</CmdID:001>"));
        QVERIFY(reply.startsWith(QStringLiteral("<CmdID:001>")));
        QCOMPARE(relay.answered(), 0);
        // Before login the server answers other commands with its login gate.
        reply = Exchange(socket, Request(2, QStringLiteral("检查数据库"), a), QStringLiteral("</CmdID:002>"));
        QVERIFY2(reply.contains(QStringLiteral("请重新登录")), reply.toUtf8().constData());
        reply = Exchange(socket, Request(3, QStringLiteral("检查数据库"), b), QStringLiteral("</CmdID:003>"));
        QCOMPARE(reply, QStringLiteral("<CmdID:003><ERROR>访问错误</ERROR>\r\n</CmdID:003>"));
        QCOMPARE(relay.answered(QStringLiteral("检查数据库")), 1);
        QCOMPARE(relay.answered(), 1);

        // Sent together: the relay's answer waits for the server's reply
        // still open before it, and both reach the client whole.
        socket.write(GbkCodec::encodeWire(Request(4, QStringLiteral("用户清单"))));
        reply = Exchange(socket, Request(5, QStringLiteral("检查数据库"), b), QStringLiteral("</CmdID:005>"));
        QVERIFY2(reply.contains(QStringLiteral("</CmdID:004><CmdID:005><ERROR>访问错误</ERROR>")), reply.toUtf8().constData());

        relay.passAll();
        reply = Exchange(socket, Request(6, QStringLiteral("检查数据库"), b), QStringLiteral("</CmdID:006>"));
        QVERIFY2(reply.contains(QStringLiteral("请重新登录")), reply.toUtf8().constData());
        relay.dropAll();
        QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState);
    }
};

QTEST_MAIN(TestErrorReplyRelay)
#include "test_error_reply_relay.moc"
