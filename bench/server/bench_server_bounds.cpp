// One peer pipelines 120 MB of requests at the real server and never reads
// its replies; another client asks the time every quarter second. Prints how
// much the server took, how far its resident memory grew (goal: under
// 100 MB) and the slowest answer of the other client (goal: under 1 s).
#include "FloodPeer.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QCoreApplication>

#include <cstdio>

using namespace testdata;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr qint64 kMB = 1024 * 1024;
    ServerFixture server;
    server.writeText(QStringLiteral("USER.QEX"),
                     operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")}}));
    if (!flood::laidFiles(server) || !server.start()) {
        std::printf("the server did not start\n");
        return 1;
    }
    const qint64 pid = flood::serverPid();
    const QString login = loginArgs(QStringLiteral("ADMIN"), digestFor(QStringLiteral("ADMIN"), QStringLiteral("pw")));

    struct Case
    {
        const char *name;
        bool login;
        QByteArray block;
    };
    QByteArray gated;
    for (int i = 0; i < 200; ++i)
        gated += flood::wire(requestText(QStringLiteral("读取记录"), QString(), i + 1));
    const Case cases[] = {{"before login", false, gated}, {"logged in, long replies", true, flood::mixedRequests()}};

    bool met = true;
    for (const Case &c : cases) {
        WireClient probe;
        probe.connectTo(server.port());
        probe.request(QStringLiteral("登录"), login);
        flood::RawPeer peer;
        peer.connectTo(server.port());
        if (c.login) {
            peer.sendAll(flood::wire(requestText(QStringLiteral("登录"), login, 251)), 5000);
            peer.read(5000, flood::wire(QStringLiteral("</CmdID:251>")).chopped(1));
        }
        const flood::Figures f = flood::run(peer, probe, pid, c.block, 120 * kMB);
        std::printf("%-24s server took %4lld of %lld MB; memory %lld -> %lld MB (grew %lld MB, goal < 100); "
                    "%d of %d answers, slowest %lld ms (goal < 1000)\n",
                    c.name, f.sent / kMB, f.offered / kMB, f.baseline / kMB, f.peak / kMB, f.growth() / kMB,
                    f.answered, f.probes, f.slowestMs);
        met = met && f.growth() < 100 * kMB && f.answered == f.probes && f.slowestMs < 1000;
    }
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return 0;
}
