// Twenty clients, each sending a thousand requests one after another to the
// real server, against the same clients on a plain TCP echo server in this
// process. Prints requests per second and the median round trip of both.
#include "GbkCodec.h"
#include "LoginDigest.h"
#include "ServerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kClients = 20;
constexpr int kRequests = 1000;

QString request(int serial)
{
    return QStringLiteral("<命令>读取日期</命令>\r\n<命令流水号>CmdID:%1</命令流水号>\r\n")
        .arg(serial % 256, 3, 10, QLatin1Char('0'));
}

// Echoes every byte back, in a thread of its own.
class EchoServer : public QObject
{
public:
    quint16 start()
    {
        m_server = new QTcpServer(this);
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server->nextPendingConnection()) {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        return m_server->serverPort();
    }

private:
    QTcpServer *m_server = nullptr;
};

struct Result
{
    double seconds = 0;
    std::vector<qint64> roundTrips; // nanoseconds
    int failures = 0;
};

// Runs kClients threads; each calls one(client index, request index) → ns or -1.
template <typename Setup, typename One>
Result run(Setup setup, One one)
{
    Result r;
    std::mutex lock;
    std::vector<QThread *> threads;
    QElapsedTimer wall;
    wall.start();
    for (int c = 0; c < kClients; ++c) {
        threads.push_back(QThread::create([&, c] {
            auto state = setup();
            std::vector<qint64> mine;
            int failed = 0;
            for (int i = 0; i < kRequests; ++i) {
                const qint64 ns = one(*state, i);
                if (ns < 0)
                    ++failed;
                else
                    mine.push_back(ns);
            }
            std::lock_guard<std::mutex> g(lock);
            r.roundTrips.insert(r.roundTrips.end(), mine.begin(), mine.end());
            r.failures += failed;
            (void)c;
        }));
        threads.back()->start();
    }
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    r.seconds = wall.nsecsElapsed() / 1e9;
    return r;
}

double medianUs(std::vector<qint64> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2] / 1000.0;
}

void print(const char *name, const Result &r)
{
    std::printf("%-8s %8.0f requests/s  median round trip %8.1f us  failures %d\n", name,
                r.roundTrips.size() / r.seconds, medianUs(r.roundTrips), r.failures);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    ServerFixture server;
    server.writeText(QStringLiteral("USER.QEX"),
                     QStringLiteral("<库说明></库说明>\r\n<操作员定义>\r\n<BENCH>\r\n<密码>b</密码>\r\n</BENCH>\r\n</操作员定义>\r\n"));
    if (!server.start()) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }
    const quint16 serverPort = server.port();

    QThread echoThread;
    auto *echo = new EchoServer;
    echo->moveToThread(&echoThread);
    echoThread.start();
    quint16 echoPort = 0;
    QMetaObject::invokeMethod(echo, [&] { echoPort = echo->start(); }, Qt::BlockingQueuedConnection);

    const Result echoed = run(
        [echoPort] {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, echoPort);
            s->waitForConnected(5000);
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            return s;
        },
        [](QTcpSocket &s, int i) -> qint64 {
            const QByteArray bytes = GbkCodec::encodeWire(request(i));
            QElapsedTimer t;
            t.start();
            s.write(bytes);
            qint64 got = 0;
            while (got < bytes.size()) {
                if (!s.bytesAvailable() && !s.waitForReadyRead(5000))
                    return -1;
                got += s.readAll().size();
            }
            return t.nsecsElapsed();
        });

    const QString login = QStringLiteral("<用户名>BENCH</用户名><密码>")
        + LoginDigest(QString::fromUtf16(kDefaultProdId), QStringLiteral("BENCH"), QStringLiteral("b"),
                      QDate::currentDate())
        + QStringLiteral("</密码>");
    // A client whose login failed would time only the login gate's answer.
    std::atomic<int> refusedLogins = 0;
    const Result served = run(
        [serverPort, login, &refusedLogins] {
            auto c = std::make_unique<WireClient>();
            c->connectTo(serverPort);
            if (!c->request(QStringLiteral("登录"), login).contains(QStringLiteral("登录成功")))
                ++refusedLogins;
            return c;
        },
        [](WireClient &c, int i) -> qint64 {
            const QString id = QStringLiteral("</CmdID:%1>").arg(i % 256, 3, 10, QLatin1Char('0'));
            QElapsedTimer t;
            t.start();
            if (!c.send(request(i)))
                return -1;
            const QString reply = c.readUntil(id, 5000);
            const qint64 ns = t.nsecsElapsed();
            if (!reply.endsWith(id) || !reply.contains(QStringLiteral("<当前日期>")))
                return -1;
            return ns;
        });

    print("echo", echoed);
    print("server", served);
    if (refusedLogins > 0)
        std::printf("%d clients were refused at login: the server's figures are not valid\n", int(refusedLogins));
    const double ratio = medianUs(served.roundTrips) / std::max(0.001, medianUs(echoed.roundTrips));
    std::printf("median round trip server/echo: %.2f (goal: at most 3)\n", ratio);

    QMetaObject::invokeMethod(echo, [echo] { delete echo; }, Qt::BlockingQueuedConnection);
    echoThread.quit();
    echoThread.wait();
    return 0;
}
