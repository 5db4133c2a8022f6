#include "DelayRelay.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

DelayRelay::DelayRelay(quint16 serverPort, QObject *parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &DelayRelay::accept);
}

DelayRelay::~DelayRelay() = default;

quint16 DelayRelay::listen()
{
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        return 0;
    return m_listener.serverPort();
}

quint16 DelayRelay::port() const
{
    return m_listener.serverPort();
}

void DelayRelay::dropAll()
{
    for (QTcpSocket *s : findChildren<QTcpSocket *>())
        s->abort();
}

void DelayRelay::accept()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        client->setParent(this);
        auto *server = new QTcpSocket(this);
        QPointer<QTcpSocket> c = client;
        QPointer<QTcpSocket> s = server;
        // Requests written before the server connection stands wait for it.
        auto pending = std::make_shared<QByteArray>();
        connect(server, &QTcpSocket::connected, this, [s, pending] {
            if (!pending->isEmpty())
                s->write(*pending);
            pending->clear();
        });
        connect(client, &QTcpSocket::readyRead, this, [this, c, s, pending] {
            const QByteArray bytes = c->readAll();
            if (m_seen)
                m_seen(bytes);
            emit requestSeen();
            if (s->state() == QAbstractSocket::ConnectedState)
                s->write(bytes);
            else
                pending->append(bytes);
        });
        // Pieces keep their order: each leaves `delay` after it arrived, and
        // timers of one length fire in the order they were started.
        connect(server, &QTcpSocket::readyRead, this, [this, c, s] {
            const QByteArray bytes = s->readAll();
            ++m_held;
            QTimer::singleShot(m_delayMs, this, [this, c, bytes] {
                --m_held;
                if (c && c->state() == QAbstractSocket::ConnectedState)
                    c->write(bytes);
            });
        });
        auto closeBoth = [c, s] {
            if (c)
                c->disconnectFromHost();
            if (s)
                s->disconnectFromHost();
        };
        connect(client, &QTcpSocket::disconnected, this, closeBoth);
        // The server's close reaches the client after the replies held before it.
        connect(server, &QTcpSocket::disconnected, this, [this, c] {
            QTimer::singleShot(m_delayMs + 1, this, [c] {
                if (c)
                    c->disconnectFromHost();
            });
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(server, &QTcpSocket::disconnected, server, &QObject::deleteLater);
        // A server that is not there refuses the client as it would itself,
        // rather than leave it waiting for a reply that never comes.
        connect(server, &QTcpSocket::errorOccurred, this, [c, s](QAbstractSocket::SocketError) {
            if (s && s->state() != QAbstractSocket::ConnectedState && c)
                c->abort();
        });
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }
}
