#pragma once

#include <QString>

#include <functional>

// What the shell's windows need of the server: the connection, the login and
// the few record commands of the operation log and the operator record. The
// program's implementation goes through the client data access
// (NetShellServer); tests may put a recording one in its place.
class ShellServer
{
public:
    virtual ~ShellServer() = default;

    // The connection's state is "1" (connected).
    virtual bool connected() const = 0;
    // The product identifier into the connection, then the connection to the
    // server started (it goes on in the background).
    virtual void startConnection(const QString &ip, quint16 port, const QString &prodId) = 0;
    // The last attempt to reach the server failed; the connection keeps
    // trying in the background.
    virtual bool serverAway() const { return false; }
    // Asks for a connection in the background when none stands (at most as
    // often as the connection allows); the caller does not wait for it.
    virtual void keepConnecting() {}
    // How long a command waits for its reply, in ms (0: not known here).
    virtual int replyTimeoutMs() const { return 0; }
    virtual void setReplyTimeoutMs(int ms) { Q_UNUSED(ms); }
    // Attempts to reach the server that failed so far.
    virtual quint64 failedAttempts() const { return 0; }
    // The server the connection is pointed at, as "address:port".
    virtual QString serverAddress() const { return {}; }
    virtual void setConnectionWindowVisible(bool visible) = 0;
    virtual void setTrace(bool on) = 0;
    // The local address and the product identifier the connection holds.
    virtual QString localIP() const = 0;
    virtual QString prodId() const = 0;

    // Login result codes: 0 accepted, 1 unknown user, -1 refused, 2 not connected.
    virtual qint16 login(const QString &user, const QString &password) = 0;
    // Operator i (1 fetches the list afresh); "" past the end.
    virtual QString listOperators(int i) = 0;
    virtual QString userFileName() = 0;
    // The record's value, or the whole reply (holding "<ERROR>") on failure.
    virtual QString readRecord(const QString &file, const QString &item, const QString &record) = 0;
    // Status codes: 0 success, else failure.
    virtual qint16 createDatabase(const QString &file) = 0;
    virtual qint16 createItem(const QString &file, const QString &item, const QString &initial) = 0;
    virtual qint16 modifyRecord(const QString &file, const QString &item, const QString &record,
                                const QString &value) = 0;

    // The connection logs the operator in again by itself when it comes
    // back: `restored` after that was accepted, `refused` with the server's
    // refusal text when it was not.
    virtual void setSessionHandlers(std::function<void(const QString &user)> restored,
                                    std::function<void(const QString &user, const QString &refusal)> refused)
    {
        Q_UNUSED(restored);
        Q_UNUSED(refused);
    }
    // The operator's own password changed on the server.
    virtual void passwordChanged(const QString &user, const QString &password)
    {
        Q_UNUSED(user);
        Q_UNUSED(password);
    }
};
