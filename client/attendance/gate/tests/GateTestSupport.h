#pragma once

// What the gate tests share: the real server with one operator, the shell
// with the program's default settings and a "server clock" the test sets,
// and a player whose sound card only records.
#include <ClientConfig.h>
#include <ClientLogin.h>
#include <Clock.h>
#include <GateRules.h>
#include <MCIPlayer.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <SoundBackend.h>

#include "../../../shell/tests/ShellTestEnv.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <functional>

inline const QString kGateOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>门卫操作\r\n远程观察</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

inline bool StartGateServer(ServerFixture &server)
{
    if (!server.writeText(QStringLiteral("USER.QEX"), kGateOperators) || !server.start())
        return false;
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    SetResponseTimeoutMs(5000);
    return ApiConnect(QStringLiteral("127.0.0.1"), server.port()) == 0
           && ApiLogin(QStringLiteral("ADMIN"), QStringLiteral("pw")) == kLoginAccepted;
}

// The date and time the server answers in a test: a moment the test moves.
struct ServerClock
{
    QDateTime now = QDateTime(QDate(2026, 12, 21), QTime(7, 15, 0));
    bool dateWorks = true;
    bool timeWorks = true;
    // Runs at each reading, inside the handler that reads.
    std::function<void()> onRead;
    QString date() const { return dateWorks ? now.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
    QString time() const
    {
        if (onRead)
            onRead();
        return timeWorks ? now.toString(QStringLiteral("HH:mm:ss")) : QString();
    }
};

class RecordingSound : public SoundBackend
{
public:
    QStringList opened;
    bool open(const QString &, const QString &file) override
    {
        opened << QFileInfo(file).fileName();
        return true;
    }
    bool play() override { return true; }
    void stop() override {}
    void close() override {}
    void end() { emit finished(); }
};

// The shell as the gate windows' tests give it: the program's default
// settings, and the server clock the test moves.
class GateTestEnv : public TestShellEnv
{
public:
    explicit GateTestEnv(ServerClock &clock)
    {
        ApplyDefaults(settings);
        useClock(clock);
    }
    void useClock(ServerClock &clock)
    {
        readDate = [&clock] { return clock.date(); };
        readTime = [&clock] { return clock.time(); };
    }
};

// One tick of a window's running timer, which must run on after it; the test
// drives the next one.
template <class Window>
void TickRunning(Window *w)
{
    w->Timer1()->start();
    w->Timer1_Timer();
    QVERIFY(w->Timer1()->isActive());
    w->Timer1()->stop();
}
