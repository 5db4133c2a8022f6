// Fifteen peers pipeline "读取日期" at the real server as fast as it takes them
// and read their replies, each in a thread of its own; meanwhile another
// channel asks the time every 50 ms and times each answer. Prints that
// channel's waits under the load beside its waits on the idle server, and
// their ratio (goal: every answer within 100 ms).
#include "FloodPeer.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

using namespace testdata;

namespace {

constexpr int kPeers = 15;
constexpr int kProbes = 100;
constexpr int kProbeGapMs = 50;

struct Waits
{
    std::vector<double> ms;
    int unanswered = 0;

    double at(double share) const
    {
        if (ms.empty())
            return 0;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(share * double(v.size())))];
    }
};

QString loginOf(const QString &user)
{
    return requestText(QStringLiteral("登录"), loginArgs(user, digestFor(user, QStringLiteral("pw"))), 251);
}

// The probe channel's waits for kProbes answers, one every kProbeGapMs.
Waits probe(WireClient &c)
{
    Waits w;
    for (int i = 0; i < kProbes; ++i) {
        QElapsedTimer t;
        t.start();
        const QString body = c.request(QStringLiteral("读取日期"), QString(), 1 + i % 200, 10000);
        if (body.contains(QStringLiteral("<当前日期>")))
            w.ms.push_back(t.nsecsElapsed() / 1e6);
        else
            ++w.unanswered;
        QThread::msleep(kProbeGapMs);
    }
    return w;
}

void print(const char *name, const Waits &w)
{
    std::printf("%-22s median %7.2f ms  90%% %7.2f ms  slowest %7.2f ms  unanswered %d\n", name, w.at(0.5), w.at(0.9),
                w.at(1.0), w.unanswered);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    ServerFixture server;
    server.writeText(QStringLiteral("USER.QEX"), operatorFile({{QStringLiteral("BENCH"), QStringLiteral("pw"), QString()},
                                                               {QStringLiteral("PROBE"), QStringLiteral("pw"), QString()}}));
    if (!server.start()) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }

    WireClient probeClient;
    if (!probeClient.connectTo(server.port())
        || !probeClient.request(QStringLiteral("登录"), loginArgs(QStringLiteral("PROBE"), digestFor(QStringLiteral("PROBE"), QStringLiteral("pw"))))
                .contains(QStringLiteral("登录成功"))) {
        std::fprintf(stderr, "the probe could not log in\n");
        return 1;
    }
    const Waits idle = probe(probeClient);

    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block += flood::wire(requestText(QStringLiteral("读取日期"), QString(), i % 250));
    std::atomic<bool> stop = false;
    std::atomic<int> loggedIn = 0;
    std::atomic<qint64> replyBytes = 0;
    std::vector<QThread *> peers;
    for (int p = 0; p < kPeers; ++p) {
        peers.push_back(QThread::create([&] {
            flood::RawPeer peer;
            if (!peer.connectTo(server.port()) || !peer.sendAll(flood::wire(loginOf(QStringLiteral("BENCH"))), 5000)
                || !peer.read(5000, GbkCodec::encode(u"</CmdID:251>")).contains(GbkCodec::encode(u"登录成功")))
                return;
            ++loggedIn;
            qint64 offset = 0;
            QByteArray got;
            while (!stop) {
                const qint64 n = peer.offer(block.constData() + offset, block.size() - offset);
                if (n < 0)
                    return;
                offset = (offset + n) % block.size();
                got.clear();
                if (peer.receive(got, 1) < 0)
                    return;
                replyBytes += got.size();
            }
        }));
        peers.back()->start();
    }
    QThread::msleep(1000); // every peer has its backlog
    QElapsedTimer loaded;
    loaded.start();
    const qint64 before = replyBytes;
    const Waits busy = probe(probeClient);
    const double seconds = loaded.nsecsElapsed() / 1e9;
    const qint64 served = replyBytes - before;
    stop = true;
    for (QThread *t : peers) {
        t->wait();
        delete t;
    }

    std::printf("%d of %d pipelining peers logged in; they read %.1f MB of replies a second meanwhile\n", int(loggedIn),
                kPeers, served / seconds / 1e6);
    print("idle server", idle);
    print("15 peers pipelining", busy);
    std::printf("slowest answer under load: %.2f ms (goal: at most 100); median ratio loaded/idle: %.1f\n", busy.at(1.0),
                busy.at(0.5) / std::max(0.001, idle.at(0.5)));
    return 0;
}
