// The door at the gate: from the end of a card's frame on the reader (a
// pseudo-terminal) to the lock's line coming on at the port layer, with the
// real punch clock registering the same card and the real server behind a
// relay: answering at once, each reply a second late, or gone. The door
// decides from the station's own card table at the lock driver's next tick
// (every 0.5 s), so the goal is 0.8 s whatever the server does; the floor is
// half a tick, the wait a frame meets on average. Five cards per case, spread
// over the tick as a person's come, their median; the cases in turn.
#include "../FloorSupport.h"
#include "GateReader.h"
#include "GateStation.h"

#include <ClientThroughRelay.h>
#include <DevicesFeature.h>
#include <DeviceTable.h>
#include <LockDriver.h>
#include <ParaFrm.h>
#include <PseudoTerminal.h>
#include <ScanTable.h>
#include <UnlockLog.h>
#include <Wck_comm.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kCard = QStringLiteral("88001234");
constexpr double kGoalMs = 800;
constexpr double kTickMs = 500;
// The first round's card comes this long after a tick, each later one a
// fifth of a tick later.
constexpr double kPhaseFirstMs = 20;
// A card the door did not open for within this long counts as this long.
constexpr int kGiveUpMs = 5000;

struct Case
{
    const char *name;
    int delayMs;
    bool away;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("door lock at the gate on %s: card frame end to the lock line on at the port layer "
                "(goal <= %.0f ms; floor half a driver tick, %.0f ms; the median of %d cards per case)\n",
                qPrintable(QGuiApplication::platformName()), kGoalMs, kTickMs / 2, kGoalRounds);
    ServerFixture server;
    if (!StartPunchServer(server, {{u"办公室"_qs, u"007"_qs, u"张三"_qs, kCard, u"主任"_qs, {}, {}}})) {
        std::printf("  server did not start\n");
        return 1;
    }
    QTemporaryDir work;
    WorkFolder::setPath(work.path());
    DelayRelay relay(server.port());
    if (!LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs).isEmpty()) {
        std::printf("  no login through the relay\n");
        return 1;
    }
    ScanTable::instance().clear();
    ParaFrm para;
    ParaEnv env(para);
    para.setValue(u"LockDly"_qs, u"4"_qs);
    RecordingSound sound;
    auto *kq = new FrmKq(nullptr, &sound);
    kq->Form_Load();
    FrmKqLink link([] {});
    PseudoTerminal pty;
    TimedLinesPort *com1 = nullptr;
    LockDriver driver(para, LockDriver::Host{[](const QString &) { return true; }, &link,
                                             GateReaderPorts<TimedLinesPort>(pty.slaveName(), com1)});
    SetGateReaderRow(para);
    // The ticks are counted so that each card can come at its own moment
    // of the tick, as a person's does.
    int ticks = 0;
    para.setDeviceWork([&driver, &ticks] {
        ++ticks;
        driver.Timer1_Timer();
    });
    if (!QTest::qWaitFor([&] { return para.deviceCell(1, DevCol::Status) == kPortOpen; }, 5000)
        || !QTest::qWaitFor([] { return ScanTable::instance().built(); }, 10000)) {
        std::printf("  the reader's port or the card table did not come up\n");
        return 1;
    }

    const auto quiet = [&] {
        return QTest::qWaitFor([&] { return kq->KqBuf()->count() == 0 && !kq->busy(); }, 30000);
    };
    // One card, `phase` of the tick after a tick: the milliseconds to the
    // lock line, the countdown then run out so the next card switches it on
    // anew.
    const auto card = [&](int phase) {
        const int tick = ticks;
        QTest::qWaitFor([&] { return ticks != tick; }, 2000);
        QTest::qWait(phase);
        com1->rtsOnAt = -1;
        com1->clock.start();
        pty.write(';' + kCard.toLatin1() + '?');
        QTest::qWaitFor([&] { return com1->rtsOnAt >= 0; }, kGiveUpMs);
        const double ms = com1->rtsOnAt >= 0 ? double(com1->rtsOnAt) : double(kGiveUpMs);
        para.setDeviceCell(1, DevCol::Delay1, u"0"_qs);
        QTest::qWaitFor([&] { return com1->rts() == 0; }, 2000);
        return ms;
    };

    const std::vector<Case> cases = {{"server direct", 0, false},
                                     {"each reply 1 s late", 1000, false},
                                     {"server away", 0, true}};
    std::vector<std::vector<double>> times(cases.size());
    for (int round = 0; round < kGoalRounds; ++round) {
        for (size_t c = 0; c < cases.size(); ++c) {
            relay.setDelay(cases[c].delayMs);
            if (cases[c].away) {
                server.stop();
                relay.dropAll();
            }
            // The rounds spread the cards over the tick alike in every case.
            times[c].push_back(card(int(kPhaseFirstMs + round * kTickMs / kGoalRounds)));
            // The punch the card made runs its course before the next case.
            if (!quiet())
                std::printf("  !! the punch clock did not come to rest\n");
            relay.setDelay(0);
            if (cases[c].away && !server.start()) {
                std::printf("  server did not start again\n");
                return 1;
            }
        }
    }
    // The openings made while the server was away reach it once it is back.
    if (!QTest::qWaitFor([&] { return driver.unlockQueue().waiting() == 0; }, 30000))
        std::printf("  !! %d openings still waiting\n", driver.unlockQueue().waiting());
    for (size_t c = 0; c < cases.size(); ++c) {
        const double ms = Median(times[c]);
        std::vector<double> sorted = times[c];
        std::sort(sorted.begin(), sorted.end());
        std::printf("  %-22s %7.1f ms  %5.2fx the goal  %5.2fx the floor%s  (%.0f to %.0f ms)\n", cases[c].name, ms,
                    ms / kGoalMs, ms / (kTickMs / 2), ms <= kGoalMs ? "  goal met" : "  GOAL MISSED", sorted.front(),
                    sorted.back());
    }
    para.setDeviceWork({});
    kq->close();
    delete kq;
    Wck_comm::destroyInstance();
    server.stop();
    return 0;
}
