#pragma once

#include <QString>

#include <functional>

// The operator's session above the transport. The server keeps a login per
// channel, and the transport opens a new channel whenever the connection
// comes back (a server restart, a dropped line). So that the operator does
// not have to notice, the session logs in again by itself as the operator of
// the last accepted login, once, before the first request on a new channel
// and when an open channel answers "请重新登录！"; the waiting request then
// goes out. It writes no log record and shows nothing when that works.
//
// What the re-login needs (the login name and the password) is held in this
// process's memory only, scrambled, never written to a file, a trace or a log.
// A refusal (password changed, operator deleted, hour barred) forgets it:
// the refusal is told once through the refused handler, and every request
// after it goes out without a login, so the server refuses them too; nothing
// goes on as if logged in until a login is accepted again.

// The last accepted login: its name and password are held from now on.
// `channel` is the connection it was made on.
void SessionLoggedIn(const QString &user, const QString &password, quint64 channel);
// The operator's password changed on the server: the next re-login uses it.
void SessionPasswordChanged(const QString &user, const QString &password);
// Forgets the held login (tests; the program keeps it for the whole run).
void SessionForget();
// An operator's login is held.
bool SessionHeld();
QString SessionUser();

// What the shell does around a re-login: `restored` after one was accepted
// (the operator's rights are read again, as a login does), `refused` with
// the server's refusal text when one was refused.
struct SessionHandlers
{
    std::function<void(const QString &user)> restored;
    std::function<void(const QString &user, const QString &refusal)> refused;
};
void SetSessionHandlers(SessionHandlers handlers);

// Hooks the session into the request core; done by the first login, so a
// program that logs in has it (idempotent).
void InstallSession();
