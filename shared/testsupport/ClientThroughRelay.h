#pragma once

// For tests of the client (they link its request core): the client's
// connection made through a DelayRelay in front of a started server.
#include "DelayRelay.h"
#include "ErrorReplyRelay.h"

#include <ClientLogin.h>
#include <Clock.h>
#include <ServApi.h>
#include <ServApiCommands.h>

// Connects the client to `port` on this machine with a clean command cache
// and logs in. "" or what failed.
inline QString ConnectAndLogIn(quint16 port, const QString &user, const QString &password)
{
    ResetCommandCaches();
    if (ApiConnect(QStringLiteral("127.0.0.1"), port) != 0)
        return QStringLiteral("no connection");
    const qint16 login = ApiLogin(user, password);
    return login == kLoginAccepted ? QString() : QStringLiteral("login refused: %1").arg(login);
}

// Listens on the relay (letting every request through until a rule is set)
// and logs in through it. "" or what failed.
inline QString LogInThroughRelay(ErrorReplyRelay &relay, const QString &user, const QString &password)
{
    relay.passAll();
    if (relay.listen() == 0)
        return QStringLiteral("relay did not listen");
    return ConnectAndLogIn(relay.port(), user, password);
}

// Listens on the relay (passing replies at once until a delay is set),
// connects the client through it with a clean command cache and the real
// clock, and logs in. "" or what failed.
inline QString LogInThroughRelay(DelayRelay &relay, const QString &user, const QString &password)
{
    relay.setDelay(0);
    if (relay.listen() == 0)
        return QStringLiteral("relay did not listen");
    SetResponseTimeoutMs(10000);
    // A loaded machine may take longer than the program's one second.
    SetConnectWindowMs(5000);
    Clock::setSource({});
    return ConnectAndLogIn(relay.port(), user, password);
}
