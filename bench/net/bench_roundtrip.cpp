// Round trip of ApiReadDate against the real server, against a plain TCP echo
// of the same request bytes measured in the same run. Without a built server
// the loopback stand-in of the tests answers instead (and says so).
#include "ClientLogin.h"
#include "FakeWireServer.h"
#include "FileTransfer.h"
#include "ServApi.h"
#include "Wck_comm.h"

#include <GbkCodec.h>
#include <LoginDigest.h>
#include <ServerFixture.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2] / 1000.0;
}

// Echoes every byte back, on its own thread with blocking calls, as plain as
// a TCP peer gets.
class EchoThread : public QThread
{
public:
    quint16 port = 0;
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        m_ready.release();
        if (!server.waitForNewConnection(10000))
            return;
        QTcpSocket *s = server.nextPendingConnection();
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        while (s->state() == QAbstractSocket::ConnectedState) {
            if (!s->waitForReadyRead(2000))
                continue;
            s->write(s->readAll());
            s->flush();
        }
    }
    void waitReady() { m_ready.acquire(); }

private:
    QSemaphore m_ready;
};

std::vector<qint64> EchoRoundTrips(int n, const QByteArray &payload)
{
    EchoThread echo;
    echo.start();
    echo.waitReady();
    QTcpSocket s;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s.connectToHost(QHostAddress::LocalHost, echo.port);
    s.waitForConnected(5000);
    std::vector<qint64> times;
    times.reserve(n);
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        t.start();
        s.write(payload);
        qint64 got = 0;
        while (got < payload.size() && s.waitForReadyRead(2000))
            got += s.readAll().size();
        times.push_back(t.nsecsElapsed() / 1000);
    }
    s.disconnectFromHost();
    echo.wait(5000);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    ServerFixture server;
    FakeWireServer fake;
    quint16 port = 0;
    QString against;
    if (QFileInfo::exists(ServerFixture::binary("Tesselsvr"))) {
        server.writeText("USER.QEX", QStringLiteral("<库说明>\r\n</库说明>\r\n<操作员定义>\r\n  <BENCH>\r\n"
                                                    "<密码>b</密码>\r\n  </BENCH>\r\n</操作员定义>\r\n"));
        if (!server.start()) {
            std::fprintf(stderr, "Tesselsvr did not start\n");
            return 1;
        }
        port = server.port();
        against = QStringLiteral("Tesselsvr");
    } else {
        fake.listen();
        port = fake.port();
        against = QStringLiteral("loopback stand-in (Tesselsvr not built)");
    }

    if (ApiConnect(QStringLiteral("127.0.0.1"), port) != 0) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    ApiLogin(QStringLiteral("BENCH"), QStringLiteral("b"));

    std::vector<qint64> api;
    api.reserve(n);
    QElapsedTimer t;
    int failures = 0;
    for (int i = 0; i < n; ++i) {
        t.start();
        if (ApiReadDate().size() != 10)
            ++failures;
        api.push_back(t.nsecsElapsed() / 1000);
    }
    Wck_comm::destroyInstance();

    // The same request from a plain blocking socket, to tell the client's own
    // cost from the server's.
    std::vector<qint64> plain;
    if (against == u"Tesselsvr") {
        WireClient raw;
        raw.connectTo(port);
        raw.request(QStringLiteral("<命令>登录</命令>\r\n"),
                    QStringLiteral("<用户名>BENCH</用户名>\r\n<密码>")
                        + LoginDigest(QString::fromUtf16(kDefaultProdId), QStringLiteral("BENCH"),
                                      QStringLiteral("b"), QDate::currentDate())
                        + QStringLiteral("</密码>\r\n<MAC地址></MAC地址>\r\n"));
        plain.reserve(n);
        for (int i = 0; i < n; ++i) {
            t.start();
            raw.request(QStringLiteral("<命令>读取日期</命令>\r\n"), QString(), i % 256);
            plain.push_back(t.nsecsElapsed() / 1000);
        }
    }

    const QByteArray payload = GbkCodec::encodeWire(QStringLiteral("<命令>读取日期</命令>\r\n") + SerialLine(1));
    const std::vector<qint64> echo = EchoRoundTrips(n, payload);

    const double mApi = Median(api);
    const double mEcho = Median(echo);
    std::printf("ApiReadDate against %s: %d calls, median %.1f us\n", qPrintable(against), n, mApi * 1000);
    if (failures)
        std::printf("  %d replies held no date (a server without the date command answers the bare frame)\n",
                    failures);
    std::printf("plain TCP echo of the request bytes: median %.1f us\n", mEcho * 1000);
    std::printf("ratio ApiReadDate / echo: %.2f (goal: at most 3)\n", mEcho > 0 ? mApi / mEcho : 0.0);
    if (!plain.empty()) {
        const double mPlain = Median(plain);
        std::printf("the same request from a plain blocking socket: median %.1f us (ApiReadDate / plain: %.2f)\n",
                    mPlain * 1000, mPlain > 0 ? mApi / mPlain : 0.0);
    }
    return 0;
}
