#include "FakeWireServer.h"

#include <LoginDigest.h>
#include <TagText.h>

#include <QTcpSocket>
#include <QTimer>

FakeWireServer::FakeWireServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            ++m_connections;
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_buffers.remove(s);
                m_decoders.remove(s);
                s->deleteLater();
            });
        }
    });
}

bool FakeWireServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeWireServer::closeClients()
{
    for (QTcpSocket *s : m_buffers.keys())
        s->abort();
}

void FakeWireServer::onData(QTcpSocket *socket)
{
    const QByteArray bytes = socket->readAll();
    rawBytes += bytes;
    QString &buf = m_buffers[socket];
    buf += m_decoders[socket].decode(bytes);
    static const QString open = QStringLiteral("<命令>");
    static const QString end = QStringLiteral("</命令流水号>\r\n");
    for (;;) {
        const qsizetype s = buf.indexOf(open);
        const qsizetype e = s < 0 ? -1 : buf.indexOf(end, s);
        if (e < 0)
            return;
        const QString request = buf.mid(s, e + end.size() - s);
        buf.remove(0, e + end.size());
        requests << request;
        emit requestArrived(request);
        const QString word = GetTagValue(request, QStringLiteral("命令"));
        const QString serial = GetTagValue(request, QStringLiteral("命令流水号"));
        if (!closeOnWord.isEmpty() && word == closeOnWord) {
            socket->disconnectFromHost();
            return;
        }
        QString body;
        const bool answer = handler ? handler(word, request, body) : defaultHandler(word, request, body);
        if (!answer)
            continue;
        if (delayMs > 0) {
            QTimer::singleShot(delayMs, socket, [this, socket, serial, body] { reply(socket, serial, body); });
        } else {
            reply(socket, serial, body);
        }
    }
}

void FakeWireServer::reply(QTcpSocket *socket, const QString &serial, const QString &body)
{
    QByteArray out = GbkCodec::encodeWire(u'<' + serial + u'>');
    out += GbkCodec::encodeWire(body);
    out += GbkCodec::encodeWire(QStringLiteral("</") + serial + u'>');
    if (chunkSize <= 0) {
        socket->write(out);
        return;
    }
    for (qsizetype at = 0; at < out.size(); at += chunkSize) {
        socket->write(out.mid(at, chunkSize));
        socket->flush();
        socket->waitForBytesWritten(100);
    }
}

bool FakeWireServer::defaultHandler(const QString &word, const QString &request, QString &body)
{
    const auto status = [](bool ok, const QString &message) {
        const QString tag = ok ? QStringLiteral("SUCCESS") : QStringLiteral("ERROR");
        return u'<' + tag + QStringLiteral(">\r\n") + message + QStringLiteral("\r\n</") + tag
               + QStringLiteral(">\r\n");
    };
    if (word == u"读取日期") {
        body = QStringLiteral("<当前日期>") + date.toString(QStringLiteral("yyyy-MM-dd"))
               + QStringLiteral("</当前日期>\r\n");
    } else if (word == u"读取时间") {
        body = QStringLiteral("<当前时间>12:34:56</当前时间>\r\n");
    } else if (word == u"登录") {
        const QString user = GetTagValue(request, QStringLiteral("用户名"));
        if (!passwords.contains(user))
            body = status(false, QStringLiteral("用户名错误！"));
        else if (GetTagValue(request, QStringLiteral("密码")) != LoginDigest(prodId, user, passwords[user], date))
            body = status(false, QStringLiteral("密码或日期错误！"));
        else
            body = status(true, QStringLiteral("登录成功！"));
    } else if (word == u"下载文件") {
        const QString name = GetTagValue(request, QStringLiteral("文件名"));
        if (!files.contains(name)) {
            body = status(false, QStringLiteral("访问错误"));
        } else {
            const QByteArray bytes = files[name];
            qint64 sum = 0;
            for (char b : bytes)
                sum += quint8(b);
            body = QStringLiteral("<文件内容>") + QString::fromLatin1(bytes.toHex().toUpper())
                   + QStringLiteral("</文件内容>\r\n<文件长度>") + QString::number(bytes.size())
                   + QStringLiteral("</文件长度>\r\n<文件校验和>") + QString::number(sum, 16).toUpper()
                   + QStringLiteral("</文件校验和>\r\n");
        }
    } else if (word == u"上传文件") {
        const QString hex = GetTagValue(request, QStringLiteral("文件内容"));
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        qint64 sum = 0;
        for (char b : bytes)
            sum += quint8(b);
        if (hex.isEmpty() || GetTagValue(request, QStringLiteral("文件长度")) != QString::number(bytes.size())
            || GetTagValue(request, QStringLiteral("文件校验和")) != QString::number(sum, 16).toUpper()) {
            body = status(false, QStringLiteral("上传错误"));
        } else {
            files[GetTagValue(request, QStringLiteral("文件名"))] = bytes;
            body = status(true, QStringLiteral("上传成功"));
        }
    }
    // Any other word: the bare frame.
    return true;
}
