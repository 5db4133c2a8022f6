#pragma once

#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A loopback relay between a client and a real server that holds the
// server's replies for a set time, as a slow or busy server does: requests
// pass at once, each piece of a reply reaches the client `delayMs` after it
// left the server (in order). It runs in the test's own event loop, so a
// test acts on a window while the window's handler waits for a held reply.
class DelayRelay : public QObject
{
    Q_OBJECT
public:
    explicit DelayRelay(quint16 serverPort, QObject *parent = nullptr);
    ~DelayRelay() override;

    // Starts listening on a free loopback port; 0 when that failed.
    quint16 listen();
    quint16 port() const;

    void setDelay(int ms) { m_delayMs = ms; }
    int delay() const { return m_delayMs; }

    // Pieces of replies held now.
    qint64 heldPieces() const { return m_held; }

    // Called for every piece the client sends (a test can count requests).
    void onRequest(std::function<void(const QByteArray &)> seen) { m_seen = std::move(seen); }

    // Drops every relayed connection at once (a server that went away).
    void dropAll();

signals:
    void requestSeen();

private:
    void accept();

    QTcpServer m_listener;
    quint16 m_serverPort;
    int m_delayMs = 1000;
    qint64 m_held = 0;
    std::function<void(const QByteArray &)> m_seen;
};
