#include "ServerFixture.h"

#include "GbkCodec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ServerFixture::ServerFixture()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ServerFixture::~ServerFixture()
{
    stop();
    releasePort();
}

QString ServerFixture::dir() const
{
    return m_dir->path();
}

QString ServerFixture::path(const QString &relative) const
{
    return QDir(m_dir->path()).filePath(QString(relative).replace(u'\\', u'/'));
}

bool ServerFixture::writeText(const QString &relative, const QString &text) const
{
    return writeBytes(relative, GbkCodec::encode(text));
}

bool ServerFixture::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray ServerFixture::readBytes(const QString &relative) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString ServerFixture::readText(const QString &relative) const
{
    return GbkCodec::decode(readBytes(relative));
}

QString ServerFixture::binary(const QString &name)
{
    QString dir = qEnvironmentVariable("TESSEL_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return QDir(dir).filePath(name);
}

quint16 ServerFixture::freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::Any, 0))
        return 0;
    const quint16 p = probe.serverPort();
    probe.close();
    return p;
}

namespace {

// Whether process `pid` holds a socket listening on the TCP port. A port
// found free can be taken by another test's server before ours binds it;
// our probe would then reach that server, and the test would run against
// the other test's files.
bool ListensOn(qint64 pid, quint16 port)
{
    QStringList inodes;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> cols = lines[i].simplified().split(' ');
            // local address "ADDR:PORT" (hex), state 0A = listening, inode.
            if (cols.size() < 10 || cols[3] != "0A")
                continue;
            const QByteArray local = cols[1];
            bool ok = false;
            if (local.mid(local.lastIndexOf(':') + 1).toUInt(&ok, 16) == port && ok)
                inodes << QStringLiteral("socket:[%1]").arg(QString::fromLatin1(cols[9]));
        }
    }
    if (inodes.isEmpty())
        return false;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (inodes.contains(fd.symLinkTarget().section(u'/', -1)) || inodes.contains(QFile::symLinkTarget(fd.filePath())))
            return true;
    // Without /proc nothing can be told; the probe's answer stands.
    return !QFileInfo::exists(QStringLiteral("/proc/net/tcp"));
}

} // namespace

bool WriteClientConfig(const QString &path, quint16 port)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = GbkCodec::encode(QStringLiteral("<端口号>%1</端口号>\r\n").arg(port));
    return f.write(bytes) == bytes.size();
}

quint16 ServerFixture::reservePort()
{
    releasePort();
    // Bound to an ephemeral port without SO_REUSEADDR and never listening.
    m_holdFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_holdFd < 0 || ::bind(m_holdFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::getsockname(m_holdFd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        releasePort();
        return 0;
    }
    m_port = ntohs(addr.sin_port);
    m_portReserved = true;
    return m_port;
}

void ServerFixture::holdPort()
{
    if (!m_portReserved || m_holdFd >= 0)
        return;
    m_holdFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(m_port);
    if (m_holdFd >= 0 && ::bind(m_holdFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        releasePort();
}

void ServerFixture::releasePort()
{
    if (m_holdFd >= 0)
        ::close(m_holdFd);
    m_holdFd = -1;
}

bool ServerFixture::start(int timeoutMs)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int started = startOnce(timeoutMs);
        // A server restarts on the port it was configured for: whoever was
        // pointed at it (a client, a relay in front of it) finds it there
        // again. Kept bound while it is stopped, as a reserved port is.
        if (started == 1)
            m_portReserved = true;
        if (started >= 0)
            return started == 1;
    }
    return false;
}

// 1 started and listening, 0 failed, -1 the port was taken by another
// process (try again on another).
int ServerFixture::startOnce(int timeoutMs)
{
    stop();
    if (!m_portReserved)
        m_port = freePort();
    releasePort();
    QString cfg = QStringLiteral("<端口>%1</端口>\r\n<自动运行>1</自动运行>\r\n").arg(m_port);
    for (auto it = m_config.cbegin(); it != m_config.cend(); ++it)
        cfg += u'<' + it.key() + u'>' + it.value() + QStringLiteral("</") + it.key() + QStringLiteral(">\r\n");
    if (!writeText(QStringLiteral("Tessel.CFG"), cfg))
        return false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(dir());
    m_process.start(binary(QStringLiteral("Tesselsvr")), {});
    if (!m_process.waitForStarted(5000))
        return 0;

    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200)) {
            probe.abort();
            if (!ListensOn(m_process.processId(), m_port)) {
                stop();
                return -1;
            }
            // The probe took a channel; give the server a moment to see it go.
            QThread::msleep(50);
            return 1;
        }
        if (m_process.state() != QProcess::Running)
            return 0;
        QThread::msleep(100);
    }
    return 0;
}

void ServerFixture::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    // A restart finds its port where it left it.
    holdPort();
}

bool ServerFixture::running() const
{
    return m_process.state() == QProcess::Running;
}

QString ServerFixture::serverOutput()
{
    return QString::fromLocal8Bit(m_process.readAll());
}

struct WireClient::Impl
{
    QTcpSocket socket;
    GbkCodec::Decoder decoder;
    QString pending;

    void pump(int ms)
    {
        if (socket.bytesAvailable() || socket.waitForReadyRead(ms))
            pending += decoder.decode(socket.readAll());
    }
};

WireClient::WireClient()
    : d(std::make_unique<Impl>())
{
}

WireClient::~WireClient() = default;

bool WireClient::connectTo(quint16 port, int timeoutMs)
{
    d->socket.connectToHost(QHostAddress::LocalHost, port);
    return d->socket.waitForConnected(timeoutMs);
}

void WireClient::close()
{
    d->socket.abort();
}

bool WireClient::send(const QString &text)
{
    return sendBytes(GbkCodec::encodeWire(text));
}

bool WireClient::sendBytes(const QByteArray &bytes)
{
    if (d->socket.write(bytes) != bytes.size())
        return false;
    return d->socket.waitForBytesWritten(5000) || d->socket.bytesToWrite() == 0;
}

QString WireClient::readUntil(const QString &until, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!d->pending.contains(until) && !deadline.hasExpired()) {
        if (d->socket.state() != QAbstractSocket::ConnectedState && !d->socket.bytesAvailable())
            break;
        d->pump(int(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
    }
    QString out;
    const qsizetype at = d->pending.indexOf(until);
    if (at >= 0) {
        out = d->pending.left(at + until.size());
        d->pending.remove(0, out.size());
    } else {
        out = d->pending;
        d->pending.clear();
    }
    return out;
}

QString WireClient::readFor(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (d->socket.state() != QAbstractSocket::ConnectedState && !d->socket.bytesAvailable())
            break;
        d->pump(int(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
    }
    QString out = d->pending;
    d->pending.clear();
    return out;
}

bool WireClient::waitDisconnected(int timeoutMs)
{
    if (d->socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        d->pump(50);
        if (d->socket.state() == QAbstractSocket::UnconnectedState)
            return true;
    }
    return false;
}

bool WireClient::connected() const
{
    return d->socket.state() == QAbstractSocket::ConnectedState;
}

QString WireClient::request(const QString &command, const QString &args, int serial, int timeoutMs)
{
    const QString id = QStringLiteral("CmdID:%1").arg(serial, 3, 10, QLatin1Char('0'));
    const QString text = QStringLiteral("<命令>") + command + QStringLiteral("</命令>\r\n") + args
        + QStringLiteral("<命令流水号>") + id + QStringLiteral("</命令流水号>\r\n");
    if (!send(text))
        return {};
    const QString closeTag = QStringLiteral("</") + id + u'>';
    const QString reply = readUntil(closeTag, timeoutMs);
    const QString openTag = u'<' + id + u'>';
    const qsizetype a = reply.indexOf(openTag);
    const qsizetype b = reply.indexOf(closeTag);
    if (a < 0 || b < 0)
        return reply;
    return reply.mid(a + openTag.size(), b - a - openTag.size());
}
