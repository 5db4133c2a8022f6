#pragma once

// A peer that pipelines requests at the real server as fast as the server
// takes them and never reads a reply, while a second, well-behaved client
// asks the time now and then on a channel of its own; the server's resident
// memory is sampled meanwhile. Shared by the bounds test and its benchmark.

#include "GbkCodec.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace flood {

// The resident memory of a process in bytes, from /proc/<pid>/status; -1
// when the process is gone.
inline qint64 residentBytes(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The processes this process started: the children of its threads.
inline QList<qint64> childPids()
{
    QList<qint64> pids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(tid + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                pids.append(pid.trimmed().toLongLong());
    }
    return pids;
}

// The Tesselsvr process this process started (ServerFixture keeps its own
// process private).
inline qint64 serverPid()
{
    for (qint64 pid : childPids()) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Tesselsvr")
            return pid;
    }
    return -1;
}

// A plain socket, so that nothing in this process buffers what the server
// does not take: a send that the server's side does not take fails at once.
class RawPeer
{
public:
    ~RawPeer() { close(); }

    bool connectTo(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return false;
        // A small receive window: the peer takes in next to nothing of what
        // the server sends it.
        const int small = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Sends from the bytes as much as the connection takes now; -1 when the
    // connection is gone.
    qint64 offer(const char *data, qint64 size)
    {
        const ssize_t n = ::send(m_fd, data, size_t(size), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0)
            return n;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }
    bool sendAll(const QByteArray &bytes, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        qint64 done = 0;
        while (done < bytes.size() && t.elapsed() < timeoutMs) {
            const qint64 n = offer(bytes.constData() + done, bytes.size() - done);
            if (n < 0)
                return false;
            done += n;
            if (n == 0)
                waitWritable(20);
        }
        return done == bytes.size();
    }
    void waitWritable(int ms)
    {
        pollfd p{m_fd, POLLOUT, 0};
        ::poll(&p, 1, ms);
    }
    // Waits up to waitMs for bytes and appends what came: their number, 0
    // when none came, -1 when the connection has ended.
    qint64 receive(QByteArray &into, int waitMs)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return 0;
        char buf[65536];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return 0;
        if (n <= 0)
            return -1;
        into.append(buf, n);
        return n;
    }
    // Reads what arrives within the time, up to the marker when one is given.
    QByteArray read(int timeoutMs, const QByteArray &until = QByteArray())
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs && (until.isEmpty() || !got.contains(until)))
            if (receive(got, 20) < 0)
                break;
        return got;
    }
    // Reads what the server sends while offering it one more request, until
    // the reply's closing marker has come or `enough` bytes have been read;
    // returns the number of bytes read, and whether the marker came.
    qint64 drain(const QByteArray &request, const QByteArray &marker, qint64 enough, int timeoutMs, bool *markerSeen)
    {
        qint64 total = 0;
        qint64 offered = 0;
        QByteArray tail;
        *markerSeen = false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs && total < enough && !*markerSeen) {
            if (offered < request.size()) {
                const qint64 n = offer(request.constData() + offered, request.size() - offered);
                if (n < 0)
                    break;
                offered += n;
            }
            tail = tail.right(marker.size());
            const qint64 n = receive(tail, 20);
            if (n < 0)
                break;
            total += n;
            *markerSeen = offered == request.size() && tail.contains(marker);
        }
        return total;
    }

private:
    int m_fd = -1;
};

struct Figures
{
    qint64 offered = 0;    // bytes of requests the peer meant to send
    qint64 sent = 0;       // bytes the server's side took
    qint64 baseline = 0;   // the server's resident memory before the flood
    qint64 peak = 0;       // its highest resident memory during the flood
    int probes = 0;        // requests of the second client
    int answered = 0;      // of them answered
    qint64 slowestMs = 0;  // the slowest answer (an unanswered probe counts its wait)
    bool peerClosed = false;
    // The rest of the request the flood was cut in (possibly inside a
    // character): a peer that goes on must send it first, or its next
    // request is read as part of a torn one.
    QByteArray unfinished;
    qint64 growth() const { return peak - baseline; }
};

inline QByteArray wire(const QString &text)
{
    return GbkCodec::encodeWire(text);
}

// Offers `total` bytes of the repeated block to the server through the peer
// (stopping early once the server has taken nothing for stallMs), and every
// probeEveryMs lets the second client ask "读取日期" and times its answer.
inline Figures run(RawPeer &peer, WireClient &probe, qint64 pid, const QByteArray &block, qint64 total,
                   int stallMs = 3000, int limitMs = 60000, int probeEveryMs = 250)
{
    Figures f;
    f.offered = total;
    f.baseline = residentBytes(pid);
    f.peak = f.baseline;
    QElapsedTimer clock;
    clock.start();
    qint64 lastProgress = 0;
    qint64 lastProbe = 0;
    qint64 lastSample = 0;
    qint64 offset = 0;
    int serial = 0;
    while (f.sent < total && clock.elapsed() - lastProgress < stallMs && clock.elapsed() < limitMs) {
        const qint64 n = peer.offer(block.constData() + offset, std::min(block.size() - offset, total - f.sent));
        if (n < 0) {
            f.peerClosed = true;
            break;
        }
        if (n > 0) {
            f.sent += n;
            offset = (offset + n) % block.size();
            lastProgress = clock.elapsed();
        } else {
            peer.waitWritable(10);
        }
        if (clock.elapsed() - lastSample >= 50) {
            lastSample = clock.elapsed();
            f.peak = std::max(f.peak, residentBytes(pid));
        }
        if (clock.elapsed() - lastProbe >= probeEveryMs) {
            QElapsedTimer t;
            t.start();
            ++f.probes;
            const QString body = probe.request(QStringLiteral("读取日期"), QString(), 1 + serial++ % 200, 10000);
            if (body.contains(QStringLiteral("<当前日期>")))
                ++f.answered;
            f.slowestMs = std::max(f.slowestMs, t.elapsed());
            lastProbe = clock.elapsed();
        }
    }
    f.peak = std::max(f.peak, residentBytes(pid));
    const QByteArray start = wire(QStringLiteral("<命令>"));
    if (offset != 0 && !block.mid(offset).startsWith(start)) {
        const qsizetype next = block.indexOf(start, offset);
        f.unfinished = block.mid(offset, (next < 0 ? block.size() : next) - offset);
    }
    return f;
}

// Requests that give long replies, pipelined: reads, lists and downloads of
// the files laidFiles() puts into the server's folder, as an operator who
// may reach them.
inline QByteArray mixedRequests()
{
    using testdata::element;
    const QString crlf = QStringLiteral("\r\n");
    const QString db = element(QStringLiteral("库文件名"), QStringLiteral("data.qex")) + crlf;
    const QString item = element(QStringLiteral("项目名"), QStringLiteral("甲")) + crlf;
    QByteArray block;
    int serial = 0;
    const auto add = [&](const QString &word, const QString &args) {
        block += wire(testdata::requestText(word, args, 1 + serial++ % 250));
    };
    for (int i = 0; i < 10; ++i) {
        add(QStringLiteral("读取记录"), db + item + element(QStringLiteral("记录"), QStringLiteral("R%1").arg(i)) + crlf);
        add(QStringLiteral("记录清单"), db + item);
        add(QStringLiteral("缓冲读取记录"), db + item + element(QStringLiteral("记录"), QStringLiteral("R1")) + crlf);
        add(QStringLiteral("下载文件"), element(QStringLiteral("文件名"), QStringLiteral("big.bin")) + crlf);
        add(QStringLiteral("用户清单"), QString());
        add(QStringLiteral("读取日期"), QString());
    }
    return block;
}

// The database file and the download the mixed requests use.
inline bool laidFiles(ServerFixture &server)
{
    QString db = QStringLiteral("<库说明>\r\n</库说明>\r\n<甲>\r\n");
    for (int i = 0; i < 400; ++i)
        db += QStringLiteral("<R%1>\r\n<值>%2</值>\r\n</R%1>\r\n").arg(i).arg(QString(200, QChar(u'数')));
    db += QStringLiteral("</甲>\r\n");
    QByteArray bin(400 * 1024, '\0');
    for (qsizetype i = 0; i < bin.size(); ++i)
        bin[i] = char(i * 7);
    return server.writeText(QStringLiteral("data.qex"), db) && server.writeBytes(QStringLiteral("big.bin"), bin);
}

} // namespace flood
