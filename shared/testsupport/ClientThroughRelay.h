#pragma once

// For tests of the client (they link its request core): the client's
// connection made through a DelayRelay in front of a started server.
#include "DelayRelay.h"

#include <ClientLogin.h>
#include <Clock.h>
#include <ServApi.h>
#include <ServApiCommands.h>

// Listens on the relay (passing replies at once until a delay is set),
// connects the client through it with a clean command cache and the real
// clock, and logs in. "" or what failed.
inline QString LogInThroughRelay(DelayRelay &relay, const QString &user, const QString &password)
{
    relay.setDelay(0);
    if (relay.listen() == 0)
        return QStringLiteral("relay did not listen");
    ResetCommandCaches();
    SetResponseTimeoutMs(10000);
    // A loaded machine may take longer than the program's one second.
    SetConnectWindowMs(5000);
    Clock::setSource({});
    if (ApiConnect(QStringLiteral("127.0.0.1"), relay.port()) != 0)
        return QStringLiteral("no connection");
    const qint16 login = ApiLogin(user, password);
    return login == kLoginAccepted ? QString() : QStringLiteral("login refused: %1").arg(login);
}
