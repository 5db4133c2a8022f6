#include "ChannelHub.h"

#include "Clock.h"
#include "CommandHandlers.h"
#include "CommandTable.h"
#include "GbkCodec.h"
#include "Numbers.h"
#include "FileCache.h"
#include "OperatorLogin.h"
#include "TagText.h"
#include "WireTrace.h"
#include "WriteGroup.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

namespace {

const QString kCmdOpen = QStringLiteral("<命令>");
const QString kSerialClose = QStringLiteral("</命令流水号>");
constexpr QChar kSendEnd = QChar(GbkCodec::kSendEnd);

// While a command runs the counter absorbs re-entrant dispatch calls; it
// never counts below 1 while the command runs, so a flood of arrivals cannot
// start a second command beside it.
constexpr int kBusyCount = 3000;
constexpr int kTraceLimit = 16384;
// A refused peer that never reads its message is not kept waiting forever.
constexpr int kRefusedLingerMs = 5000;

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

QString peerAddressText(const QTcpSocket *s)
{
    const QHostAddress a = s->peerAddress();
    bool v4 = false;
    const quint32 ip = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : a.toString();
}

QString timeOfDay()
{
    return Clock::now().time().toString(QStringLiteral("HH:mm:ss"));
}

// Whether the request (from its "<命令>" to the end of its send) is one
// command and nothing else, in a length the tag readers take.
bool isOneCommand(const QString &msg)
{
    if (msg.size() >= kMaxTagText || msg.indexOf(kCmdOpen, 1) >= 0)
        return false;
    const qsizetype serialEnd = msg.indexOf(kSerialClose);
    if (serialEnd < 0 || msg.indexOf(kSerialClose, serialEnd + 1) >= 0)
        return false;
    const QStringView tail = QStringView(msg).mid(serialEnd + kSerialClose.size());
    if (!tail.isEmpty() && tail != u"\r\n")
        return false;
    return !msg.contains(kSendEnd) && !msg.contains(QChar(GbkCodec::kBadPair));
}

// The commands served in groups: they read or write one record of one file
// and do nothing else, so answering one of them again changes nothing else.
bool servedInGroups(const QString &word)
{
    return word == u"读取记录" || word == u"修改记录" || word == u"缓冲读取记录";
}

} // namespace

struct ChannelHub::Request
{
    QString msg;
    QString word;
    QString serial;
    bool refused = false;
};

struct ChannelHub::Channel
{
    QPointer<QTcpSocket> socket;
    bool peerClosed = false;
    GbkCodec::Decoder decoder; // the pending first byte of a character
    QString input;             // text not yet taken by the dispatcher
    QString traceIn;
    QString traceOut;
    SecretMask maskIn;
    SecretMask maskOut;
    TransferMask transferIn;
    TransferMask transferOut;
    // Reading stopped while the channel's output or its waiting input was
    // past its bound; a resume is queued once.
    bool readHeld = false;
    bool resumeQueued = false;
    QString userName;
    int idle = 0;
    QString remoteIP;
    QString remotePort;
    bool logCheck = false;
    bool brkEnabled = false;
    // Seconds since the channel's last request (or its connection).
    int sinceRequest = 0;
    // In the line of channels with a request waiting.
    bool queued = false;
    int busyCount = 0;
    // Counts the connections the channel has served; a command remembers the
    // one it answers, so its late sends never reach a newer peer.
    quint64 connection = 0;
    quint64 commandConnection = 0;
    StatusList status;
    ChannelLog log;
    // While a group runs its replies wait here instead of going out.
    bool holdOutput = false;
    QByteArray held;
    // The log's share of the current minute before a login.
    QElapsedTimer preLoginMinute;
    qsizetype preLoginLogged = 0;

    // A command is running for a peer that has gone since it started.
    bool answersOlderPeer() const { return busyCount > 0 && commandConnection != connection; }
};

QString StatusReply(bool success, const QString &message)
{
    const QString tag = success ? QStringLiteral("SUCCESS") : QStringLiteral("ERROR");
    return u'<' + tag + QStringLiteral(">\r\n") + message + QStringLiteral("\r\n</") + tag
        + QStringLiteral(">\r\n");
}

ChannelHub::ChannelHub(QObject *parent)
    : QObject(parent)
{
    for (int ch = 0; ch < kChannels; ++ch) {
        m_ch[ch] = std::make_unique<Channel>();
        m_ch[ch]->log.setChannel(ch);
    }
    connect(&m_sockwait, &QTcpServer::newConnection, this, &ChannelHub::sockwait_ConnectionRequest);
    connect(&m_timer2, &QTimer::timeout, this, &ChannelHub::Timer2_Timer);
}

ChannelHub::~ChannelHub()
{
    m_timer2.stop();
    m_sockwait.close();
    for (auto &c : m_ch)
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
        }
}

bool ChannelHub::StartServ(QString *errorText)
{
    m_sockwait.close();
    const double port = NumberValue(m_settings.localport);
    bool ok = port >= 0 && port <= 65535;
    if (ok)
        ok = m_sockwait.listen(QHostAddress::Any, quint16(RoundHalfEven(port)));
    if (!ok) {
        wckstat_log(QStringLiteral("端口（") + m_settings.localport + QStringLiteral("）无法启动服务"));
        if (errorText)
            *errorText = m_sockwait.errorString();
        emit serviceChanged(false);
        return false;
    }
    wckstat_log(QStringLiteral("端口（") + m_settings.localport + QStringLiteral("）启动服务："));
    emit serviceChanged(true);
    return true;
}

void ChannelHub::StopServ()
{
    m_sockwait.close();
    wckstat_log(QStringLiteral("服务暂停，端口关闭于："));
    emit serviceChanged(false);
}

void ChannelHub::startWatch()
{
    m_timer2.setInterval(100);
    m_timer2.start();
}

// --- connections ---

void ChannelHub::sockwait_ConnectionRequest()
{
    while (QTcpSocket *s = m_sockwait.nextPendingConnection()) {
        int taken = -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (State(ch) == StateClosed) {
                taken = ch;
                break;
            }
        if (taken >= 0) {
            Winsock_ConnectionRequest(taken, s);
            wckstat_log(QStringLiteral("响应连接请求，通道（") + BlankSigned(taken)
                        + QStringLiteral("）启动服务"));
            continue;
        }
        s->setParent(this);
        s->write(GbkCodec::encode(u"端口全忙，没有可用连接！"));
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QTimer::singleShot(kRefusedLingerMs, s, [s] { s->abort(); s->deleteLater(); });
        s->disconnectFromHost();
        wckstat_log(QStringLiteral("用户数太多，端口全忙，没有可用连接！"));
    }
}

void ChannelHub::Winsock_ConnectionRequest(int ch, QTcpSocket *s)
{
    Channel &c = *m_ch[ch];
    if (c.socket)
        releaseSocket(c);
    s->setParent(this);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    c.socket = s;
    c.peerClosed = false;
    ++c.connection;
    c.remoteIP = peerAddressText(s);
    c.remotePort = QString::number(s->peerPort());
    // A new peer never inherits the login of the one before.
    c.userName.clear();
    c.idle = 0;
    c.sinceRequest = 0;

    // Queued, so that a handler of this channel that yields inside the event
    // loop still sees the bytes that arrive meanwhile.
    connect(s, &QTcpSocket::readyRead, this, [this, ch, s] { Winsock_DataArrival(ch, s); },
            Qt::QueuedConnection);
    connect(s, &QTcpSocket::disconnected, this, [this, ch, s] {
        if (m_ch[ch]->socket == s)
            m_ch[ch]->peerClosed = true;
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this, ch, s](QAbstractSocket::SocketError e) {
        if (m_ch[ch]->socket != s)
            return;
        if (e == QAbstractSocket::RemoteHostClosedError)
            m_ch[ch]->peerClosed = true; // noticed by the watch like any peer close
        else
            Winsock_Error(ch, s->errorString());
    });
    connect(s, &QTcpSocket::bytesWritten, this, [this, ch, s] {
        if (m_ch[ch]->socket != s)
            return;
        wckstat_log(QStringLiteral("通道") + QString::number(ch)
                    + (s->bytesToWrite() ? QStringLiteral("正在发送数据") : QStringLiteral("数据发送完毕")));
        resumeReading(ch);
    });

    stat_log(ch, QStringLiteral("应答请求来自: ") + c.remoteIP + u':' + c.remotePort);
    c.brkEnabled = true;
    c.input.clear();
    c.decoder.reset();
    c.maskIn.reset();
    c.maskOut.reset();
    c.transferIn.reset();
    c.transferOut.reset();
    c.readHeld = false;
    c.resumeQueued = false;
    // What the socket takes from the network at a time; the rest waits in the
    // system's buffers and holds the peer back.
    s->setReadBufferSize(kReadChunk);
    emit channelChanged(ch);
}

void ChannelHub::releaseSocket(Channel &c)
{
    QTcpSocket *s = c.socket;
    c.socket = nullptr;
    c.peerClosed = false;
    if (!s)
        return;
    s->disconnect(this);
    // Whatever was sent last (a log-off reply) still goes out before the close.
    if (s->state() == QAbstractSocket::UnconnectedState) {
        s->deleteLater();
        return;
    }
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(kRefusedLingerMs, s, [s] { s->abort(); s->deleteLater(); });
    s->disconnectFromHost();
}

void ChannelHub::Winsock_Error(int ch, const QString &description)
{
    stat_log(ch, QStringLiteral("通讯错误: ") + description);
    Brk_Click(ch);
}

void ChannelHub::Brk_Click(int ch)
{
    if (!valid(ch))
        return;
    Channel &c = *m_ch[ch];
    releaseSocket(c);
    c.remoteIP.clear();
    c.remotePort.clear();
    c.userName.clear();
    c.idle = 0;
    stat_log(ch, QStringLiteral("连接强制中断于："));
    emit channelChanged(ch);
}

int ChannelHub::State(int ch) const
{
    if (!valid(ch))
        return StateClosed;
    const Channel &c = *m_ch[ch];
    if (!c.socket)
        return StateClosed;
    if (c.peerClosed || c.socket->state() != QAbstractSocket::ConnectedState)
        return StateClosing;
    return StateConnected;
}

// --- bytes in and out ---

bool ChannelHub::readingHeld(const Channel &c) const
{
    if (!c.socket)
        return false;
    // A peer that sends and does not read its replies is not served further
    // until it reads; so its replies cannot pile up without end.
    if (c.socket->bytesToWrite() > kMaxUnsentOutput)
        return true;
    // While a command runs, requests behind it wait in the input; past one
    // chunk of them the rest may wait in the network.
    return c.busyCount > 0 && c.input.size() >= kReadChunk;
}

void ChannelHub::resumeReading(int ch)
{
    Channel &c = *m_ch[ch];
    if (!c.readHeld || c.resumeQueued || readingHeld(c) || !c.socket)
        return;
    c.resumeQueued = true;
    QPointer<QTcpSocket> s = c.socket;
    QMetaObject::invokeMethod(
        this,
        [this, ch, s] {
            Channel &cc = *m_ch[ch];
            if (!s || cc.socket != s)
                return;
            cc.resumeQueued = false;
            cc.readHeld = false;
            Winsock_DataArrival(ch, s);
        },
        Qt::QueuedConnection);
}

void ChannelHub::Winsock_DataArrival(int ch, QTcpSocket *s)
{
    Channel &c = *m_ch[ch];
    if (c.socket != s)
        return;
    if (readingHeld(c)) {
        // The bytes stay in the socket; the socket stops taking more once its
        // buffer is full, and the peer's sends then wait.
        c.readHeld = true;
        return;
    }
    // Requests already taken but held back by unread replies are enough: a
    // peer that reads slowly must not fill the input past its bound with
    // requests the server could not serve yet.
    const bool backlog = c.input.size() >= kReadChunk && hasWholeRequest(c);
    const QByteArray bytes = backlog ? QByteArray() : s->readAll();
    if (!bytes.isEmpty()) {
        const QString t = c.decoder.decodeSends(bytes);
        // The masks follow the whole stream, so that a trace switched on in
        // the middle of a password still hides it.
        const QString shown = c.transferIn.apply(c.maskIn.apply(QString(t).remove(kSendEnd)));
        if (c.logCheck) {
            if (c.traceIn.size() > kTraceLimit - 1)
                c.traceIn = shown.right(kTraceLimit);
            else
                AppendTrace(c.traceIn, shown, kTraceLimit);
            emit channelChanged(ch);
        }
        c.input += t;
        c.idle = 0;
        wckstat_log(QStringLiteral("通道") + QString::number(ch) + QStringLiteral("收到数据"));
    }
    // Also without new bytes: a resumed channel has requests waiting.
    DispatchCommands(ch);

    if (c.socket == s && c.input.size() > kMaxInputBuffer) {
        if (!hasWholeRequest(c))
            stat_log(ch, QStringLiteral("接收数据过长，没有完整命令"));
        else
            stat_log(ch, QStringLiteral("接收数据过多，等待执行的命令超出限度"));
        Brk_Click(ch);
        return;
    }
    // Bytes that came while the requests ran, or while reading was held,
    // are read in a round of their own.
    if (c.socket == s && s->bytesAvailable() > 0) {
        c.readHeld = true;
        resumeReading(ch);
    }
}

void ChannelHub::SendToChannel(int ch, const QString &text)
{
    send(ch, GbkCodec::encodeWire(text), text);
}

void ChannelHub::SendRawText(int ch, const QString &text)
{
    send(ch, GbkCodec::encode(text), text);
}

void ChannelHub::send(int ch, const QByteArray &bytes, const QString &text)
{
    if (State(ch) != StateConnected)
        return;
    Channel &c = *m_ch[ch];
    if (c.answersOlderPeer())
        return;
    if (c.holdOutput)
        c.held += bytes;
    else
        c.socket->write(bytes);
    const QString shown = c.transferOut.apply(c.maskOut.apply(text));
    if (c.logCheck) {
        AppendTrace(c.traceOut, shown, kTraceLimit);
        emit channelChanged(ch);
    }
}

void ChannelHub::SendStatus(int ch, bool success, const QString &message)
{
    SendToChannel(ch, StatusReply(success, message));
}

// --- requests ---

bool ChannelHub::hasWholeRequest(const Channel &c) const
{
    const qsizetype start = c.input.indexOf(kCmdOpen);
    if (start < 0)
        return false;
    const qsizetype serialEnd = c.input.indexOf(kSerialClose, start);
    if (serialEnd < 0)
        return false;
    return c.decoder.endsOnZero() || c.input.indexOf(kSendEnd, serialEnd) >= 0;
}

void ChannelHub::DispatchCommands(int ch)
{
    Channel &c = *m_ch[ch];
    if (c.busyCount > 0) {
        if (c.busyCount > 1)
            --c.busyCount;
        return;
    }
    if (c.queued || !c.socket || !hasWholeRequest(c))
        return;
    // Requests wait while the peer leaves its replies unread; reading
    // resumes when it reads (bytesWritten), and the dispatch with it.
    if (c.socket->bytesToWrite() > kMaxUnsentOutput) {
        c.readHeld = true;
        return;
    }
    c.queued = true;
    m_ready.push_back(ch);
    schedulePump();
}

void ChannelHub::schedulePump()
{
    if (m_pumpQueued || m_ready.empty())
        return;
    m_pumpQueued = true;
    // From the event loop, so that the arrivals of every channel are read
    // between two rounds and join the line.
    QMetaObject::invokeMethod(this, &ChannelHub::serveRound, Qt::QueuedConnection);
}

void ChannelHub::serveRound()
{
    m_pumpQueued = false;
    // Reached from a yield inside a group: the line waits for its end.
    if (m_groupRunning)
        return;
    // The channels in line now; one that comes meanwhile waits for the next
    // round, behind them.
    for (size_t n = m_ready.size(); n > 0 && !m_ready.empty(); --n) {
        const int ch = m_ready.front();
        m_ready.pop_front();
        m_ch[ch]->queued = false;
        serveOne(ch);
        DispatchCommands(ch);
    }
    schedulePump();
}

ChannelHub::Request ChannelHub::takeRequest(Channel &c)
{
    const qsizetype start = c.input.indexOf(kCmdOpen);
    qsizetype end = c.input.indexOf(kSendEnd, c.input.indexOf(kSerialClose, start));
    if (end < 0) {
        // The 0x00 the input ends in closes this send.
        end = c.input.size();
        c.decoder.takeEndingZero();
    }
    Request r;
    r.msg = trimBlanks(c.input.mid(start, end - start));
    c.input.remove(0, qMin(end + 1, c.input.size()));

    r.refused = !isOneCommand(r.msg);
    // Also past the length the handlers' tag readers take: such a request is
    // still answered under its serial.
    r.word = TagValueOfAnyLength(r.msg, QStringLiteral("命令"));
    r.serial = TagValueOfAnyLength(r.msg, QStringLiteral("命令流水号"));
    return r;
}

QString ChannelHub::nextWord(const Channel &c) const
{
    if (!hasWholeRequest(c))
        return {};
    const qsizetype start = c.input.indexOf(kCmdOpen);
    const qsizetype end = c.input.indexOf(kSendEnd, c.input.indexOf(kSerialClose, start));
    return TagValueOfAnyLength(QStringView(c.input).mid(start, end < 0 ? -1 : end - start).toString(),
                               QStringLiteral("命令"));
}

void ChannelHub::serveOne(int ch)
{
    Channel &c = *m_ch[ch];
    if (c.busyCount > 0 || !c.socket || c.socket->bytesToWrite() > kMaxUnsentOutput || !hasWholeRequest(c))
        return;
    Request r = takeRequest(c);
    // A request without a command word is dropped without a reply; the
    // requests behind it are still served.
    if (r.word.isEmpty())
        return;
    if (servedInGroups(r.word) && servedInGroups(nextWord(c)))
        serveGroup(ch, std::move(r));
    else
        runCommand(ch, r.msg, r.word, r.serial, r.refused);
}

void ChannelHub::serveGroup(int ch, Request first)
{
    Channel &c = *m_ch[ch];
    const quint64 connection = c.connection;
    const auto answering = [&] { return c.socket && c.connection == connection; };
    QList<Request> requests;
    QList<QByteArray> replies;
    const auto run = [&](qsizetype i) {
        // The handler may change its text; a second answer starts from the request.
        QString msg = requests[i].msg;
        c.held.clear();
        runCommand(ch, msg, requests[i].word, requests[i].serial, requests[i].refused);
        return std::exchange(c.held, {});
    };
    m_groupRunning = true;
    c.holdOutput = true;
    QSet<QString> failed;
    {
        WriteGroup group;
        requests.append(std::move(first));
        replies.append(run(0));
        while (requests.size() < kMaxGroup && answering() && servedInGroups(nextWord(c))) {
            requests.append(takeRequest(c));
            replies.append(run(requests.size() - 1));
        }
        failed = group.commit();
    }
    if (!failed.isEmpty() && answering()) {
        FailWritesTo failing(failed);
        for (qsizetype i = 0; i < requests.size(); ++i) {
            const QString file = TrimBlanks(TagValueOfAnyLength(requests[i].msg, QStringLiteral("库文件名")));
            if (failed.contains(WriteTargetOf(file)))
                replies[i] = run(i);
        }
    }
    c.holdOutput = false;
    m_groupRunning = false;
    if (State(ch) == StateConnected && c.connection == connection) {
        for (const QByteArray &reply : std::as_const(replies))
            c.socket->write(reply);
        c.socket->flush();
    }
    resumeReading(ch);
    DispatchCommands(ch);
    schedulePump();
}

void ChannelHub::runCommand(int ch, QString &msg, const QString &word, const QString &serial, bool refused)
{
    Channel &c = *m_ch[ch];
    const QString chText = QString::number(ch);
    wckstat_log(QStringLiteral("通道") + chText + QStringLiteral("开始执行命令:") + serial);
    if (c.logCheck)
        stat_log(ch, QStringLiteral("开始执行命令"));
    c.busyCount = kBusyCount;
    c.commandConnection = c.connection;
    c.sinceRequest = 0;
    if (!serial.isEmpty())
        SendToChannel(ch, u'<' + serial + u'>');

    try {
        const bool loggedIn = !c.userName.isEmpty();
        const bool beforeLogin = word == u"用户清单" || word == u"登录";
        if (loggedIn && OperatorRemoved(*this, c.userName)) {
            // Deleted while logged in: his channels keep no login.
            const QString gone = c.userName;
            SetUserName(ch, QString());
            proc_cmd0(*this, ch, msg);
            stat_log(ch, gone + QStringLiteral(":用户已删除，请重新登录！"));
        } else if (!loggedIn && !beforeLogin) {
            proc_cmd0(*this, ch, msg);
        } else if (refused) {
            const QString error = CommandErrorText(word);
            if (!error.isEmpty())
                SendStatus(ch, false, error);
            stat_log(ch, c.userName + QStringLiteral(":命令格式错误：") + word);
        } else if (loggedIn) {
            if (CommandHandler handler = FindCommandHandler(word))
                handler(*this, ch, msg);
        } else if (word == u"用户清单") {
            proc_cmd1(*this, ch, msg);
        } else {
            proc_cmd2(*this, ch, msg);
        }
        if (!loggedIn)
            wckstat_log(QStringLiteral("登录前通道") + chText + word + QStringLiteral("命令完成"));
    } catch (...) {
        // A failing handler ends like one that completes: the channel keeps working.
        stat_log(ch, word + QStringLiteral("命令执行错误"));
    }

    if (!serial.isEmpty())
        SendToChannel(ch, QStringLiteral("</") + serial + u'>');
    // The whole reply goes out now in one write, not one event-loop round
    // later; flushing only here keeps its pieces together on the wire.
    if (State(ch) == StateConnected && !c.answersOlderPeer())
        c.socket->flush();
    c.busyCount = 0;
    wckstat_log(QStringLiteral("通道") + chText + word + QStringLiteral("命令完成"));
    if (c.logCheck)
        stat_log(ch, QStringLiteral("命令完成"));
    resumeReading(ch);
    DispatchCommands(ch);
}

QString ChannelHub::TakeMoreInput(int)
{
    return {};
}

bool ChannelHub::WaitLongValue(int, QString &msg, const QString &closingTag)
{
    return msg.contains(closingTag);
}

// --- channel state ---

QString ChannelHub::UserName(int ch) const
{
    return valid(ch) ? m_ch[ch]->userName : QString();
}

void ChannelHub::SetUserName(int ch, const QString &name)
{
    // A login that finishes after its peer has gone logs in nobody, least of
    // all the next peer on the channel.
    if (!valid(ch) || m_ch[ch]->answersOlderPeer())
        return;
    m_ch[ch]->userName = name;
    emit channelChanged(ch);
}

QString ChannelHub::remoteIP(int ch) const
{
    return valid(ch) ? m_ch[ch]->remoteIP : QString();
}

QString ChannelHub::remotePort(int ch) const
{
    return valid(ch) ? m_ch[ch]->remotePort : QString();
}

QString ChannelHub::InputBuffer(int ch) const
{
    return valid(ch) ? m_ch[ch]->input : QString();
}

int ChannelHub::IdleSeconds(int ch) const
{
    return valid(ch) ? m_ch[ch]->idle : 0;
}

bool ChannelHub::LogCheck(int ch) const
{
    return valid(ch) && m_ch[ch]->logCheck;
}

void ChannelHub::SetLogCheck(int ch, bool on)
{
    if (!valid(ch) || m_ch[ch]->logCheck == on)
        return;
    m_ch[ch]->logCheck = on;
    if (!on)
        m_ch[ch]->log.close();
    emit channelChanged(ch);
}

void ChannelHub::StartLog_Click()
{
    for (int ch = 0; ch < kChannels; ++ch)
        SetLogCheck(ch, true);
}

void ChannelHub::StopLog_Click()
{
    for (int ch = 0; ch < kChannels; ++ch)
        SetLogCheck(ch, false);
}

bool ChannelHub::BrkEnabled(int ch) const
{
    return valid(ch) && m_ch[ch]->brkEnabled;
}

QString ChannelHub::TraceIn(int ch) const
{
    return valid(ch) ? m_ch[ch]->traceIn : QString();
}

QString ChannelHub::TraceOut(int ch) const
{
    return valid(ch) ? m_ch[ch]->traceOut : QString();
}

StatusList &ChannelHub::portstat(int ch)
{
    return m_ch[qBound(0, ch, kChannels - 1)]->status;
}

// --- logs ---

void ChannelHub::stat_log(int ch, const QString &text)
{
    if (!valid(ch))
        return;
    Channel &c = *m_ch[ch];
    const QString line = c.status.add(text);
    if (!c.logCheck)
        return;
    if (c.userName.isEmpty()) {
        if (!c.preLoginMinute.isValid() || c.preLoginMinute.elapsed() >= 60000) {
            c.preLoginMinute.start();
            c.preLoginLogged = 0;
        }
        if (c.preLoginLogged > kPreLoginLogPerMinute)
            return;
        c.preLoginLogged += line.size();
        if (c.preLoginLogged > kPreLoginLogPerMinute) {
            c.log.append(ClockStamp() + QStringLiteral(" 登录前跟踪记录过多，本分钟其余记录不写入文件"));
            return;
        }
    }
    c.log.append(line);
}

void ChannelHub::wckstat_log(const QString &text)
{
    m_wckstat.add(text);
}

// --- the watch ---

void ChannelHub::Timer2_Timer()
{
    m_timer2.setInterval(1000);
    const double timeout = NumberValue(m_settings.TimeOutCnt);
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel &c = *m_ch[ch];
        // Every connected channel is counted, logged in or not, so a peer that
        // connects and never logs in does not hold a channel for ever; one
        // without a login goes a minute after its last request, whatever it
        // sends that is no request.
        if (c.socket || !c.userName.isEmpty()) {
            const int n = c.idle + 1;
            ++c.sinceRequest;
            if (n <= timeout && (!c.userName.isEmpty() || c.sinceRequest <= kLoginWindowSeconds)) {
                c.idle = n;
            } else {
                Brk_Click(ch);
                c.idle = 0;
                c.sinceRequest = 0;
            }
        }
        c.log.check();
        if (State(ch) == StateClosing) {
            releaseSocket(c);
            stat_log(ch, QStringLiteral("客户端关闭端口") + timeOfDay());
            c.brkEnabled = false;
            c.userName.clear();
            emit channelChanged(ch);
        }
    }
}
