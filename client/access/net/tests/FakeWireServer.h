#pragma once

#include <GbkCodec.h>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A stand-in for the server on loopback for the commands the real server does
// not answer yet: it records every request it receives (text and bytes) and
// answers date, time, login, download and upload as the server does, framing
// each reply in its serial tags sent as separate writes.
class FakeWireServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeWireServer(QObject *parent = nullptr);
    // On a free port unless one is given.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }

    // A request as it arrived, from "<命令>" to the end of its serial line.
    QStringList requests;
    QByteArray rawBytes;

    // Answers one request's command word with a body; return false to give
    // no reply at all. The default handler below serves the file commands.
    std::function<bool(const QString &word, const QString &request, QString &body)> handler;
    // Bytes per write of a reply (0 = each reply piece in one write).
    int chunkSize = 0;
    // Milliseconds to hold every reply back.
    int delayMs = 0;
    // Closes the connection when a request with this word arrives.
    QString closeOnWord;

    QMap<QString, QByteArray> files;
    QMap<QString, QString> passwords; // login name -> password
    QString prodId;
    QDate date = QDate(2026, 12, 26);

    void closeClients();
    // Stops listening; connections made stay.
    void close() { m_server.close(); }
    int connections() const { return m_connections; }

signals:
    void requestArrived(const QString &request);

private:
    void onData(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const QString &serial, const QString &body);
    bool defaultHandler(const QString &word, const QString &request, QString &body);

    QTcpServer m_server;
    QMap<QTcpSocket *, QString> m_buffers;
    QMap<QTcpSocket *, GbkCodec::Decoder> m_decoders;
    int m_connections = 0;
};
