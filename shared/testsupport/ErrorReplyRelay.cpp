#include "ErrorReplyRelay.h"

#include <GbkCodec.h>
#include <TagText.h>

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace {

// What each side of one relayed connection keeps between arrivals.
struct RelayedConnection
{
    QByteArray request; // the bytes of a request whose closing 0x00 has not come
    QByteArray early;   // requests for the server before its connection stands
    // Requests sent on to the server whose reply has not ended yet. A reply
    // of the relay's own waits until none is open, or it would land inside a
    // server reply the client is still joining.
    int open = 0;
    QString tail;       // the end of the server's text, for a tag cut between reads
    GbkCodec::Decoder decoder;
    QByteArray ownReplies;

    void countEnded(const QString &text)
    {
        static const QString closing = QStringLiteral("</CmdID:");
        const QString t = tail + text;
        for (qsizetype at = t.indexOf(closing); at >= 0; at = t.indexOf(closing, at + 1))
            --open;
        // Too short to hold a whole tag, so none is counted twice.
        tail = t.right(closing.size() - 1);
    }
};

} // namespace

ErrorReplyRelay::ErrorReplyRelay(quint16 serverPort, QObject *parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &ErrorReplyRelay::accept);
}

ErrorReplyRelay::~ErrorReplyRelay() = default;

quint16 ErrorReplyRelay::listen()
{
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        return 0;
    return m_listener.serverPort();
}

quint16 ErrorReplyRelay::port() const
{
    return m_listener.serverPort();
}

void ErrorReplyRelay::failCommand(const QString &word, const QString &error, const QString &contains)
{
    const QString opening = QStringLiteral("<命令>") + word + QStringLiteral("</命令>");
    m_rule = [opening, error, contains](const QString &request) {
        if (!request.startsWith(opening) || (!contains.isEmpty() && !request.contains(contains)))
            return QString();
        return error;
    };
}

int ErrorReplyRelay::answered(const QString &word) const
{
    if (!word.isEmpty())
        return m_answered.value(word);
    int all = 0;
    for (int n : m_answered)
        all += n;
    return all;
}

void ErrorReplyRelay::dropAll()
{
    for (QTcpSocket *s : findChildren<QTcpSocket *>())
        s->abort();
}

void ErrorReplyRelay::accept()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        client->setParent(this);
        auto *server = new QTcpSocket(this);
        QPointer<QTcpSocket> c = client;
        QPointer<QTcpSocket> s = server;
        auto state = std::make_shared<RelayedConnection>();
        connect(server, &QTcpSocket::connected, this, [s, state] {
            s->write(state->early);
            state->early.clear();
        });
        // The client ends every request with one 0x00, and no GBK pair holds
        // one, so a request is whole at its 0x00.
        connect(client, &QTcpSocket::readyRead, this, [this, c, s, state] {
            state->request += c->readAll();
            qsizetype end;
            while ((end = state->request.indexOf('\0')) >= 0) {
                const QByteArray bytes = state->request.left(end + 1);
                state->request.remove(0, end + 1);
                const QString text = GbkCodec::decode(bytes.left(end));
                const QString error = m_rule ? m_rule(text) : QString();
                if (error.isEmpty()) {
                    ++state->open;
                    if (s->state() == QAbstractSocket::ConnectedState)
                        s->write(bytes);
                    else
                        state->early += bytes;
                    continue;
                }
                ++m_answered[GetTagValue(text, QStringLiteral("命令"))];
                const QString serial = GetTagValue(text, QStringLiteral("命令流水号"));
                const QString reply = u'<' + serial + u'>' + QStringLiteral("<ERROR>") + error
                                      + QStringLiteral("</ERROR>\r\n</") + serial + u'>';
                state->ownReplies += GbkCodec::encodeWire(reply);
                if (state->open <= 0) {
                    c->write(state->ownReplies);
                    state->ownReplies.clear();
                }
            }
        });
        connect(server, &QTcpSocket::readyRead, this, [c, s, state] {
            const QByteArray bytes = s->readAll();
            state->countEnded(state->decoder.decode(bytes));
            if (!c || c->state() != QAbstractSocket::ConnectedState)
                return;
            c->write(bytes);
            if (state->open <= 0 && !state->ownReplies.isEmpty()) {
                c->write(state->ownReplies);
                state->ownReplies.clear();
            }
        });
        connect(client, &QTcpSocket::disconnected, this, [s] {
            if (s)
                s->disconnectFromHost();
        });
        connect(server, &QTcpSocket::disconnected, this, [c] {
            if (c)
                c->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(server, &QTcpSocket::disconnected, server, &QObject::deleteLater);
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }
}
