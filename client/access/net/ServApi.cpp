#include "ServApi.h"

#include "Wck_comm.h"

#include <Numbers.h>
#include <Prompt.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

const QString kNoConnectionReply = QStringLiteral("<ERROR>无法连接服务器</ERROR>\r\n");
const QString kTimeoutReply = QStringLiteral("<ERROR>命令响应超时</ERROR>\r\n");
const QString kRefusedRequestReply = QStringLiteral("<ERROR>命令格式错误</ERROR>\r\n");
const QString kLoginNeededReply = QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n");
const QString kGatheredReply = QStringLiteral("<ERROR>命令等待批量发送</ERROR>\r\n");

namespace {

constexpr int kDefaultResponseTimeoutMs = 30000;
constexpr int kDefaultConnectWindowMs = 1000;
constexpr int kDefaultYieldGapMs = 200;
// While waiting, the core looks at the ring at least this often even when no
// arrival wakes it.
constexpr int kWaitSliceMs = 200;

struct CoreState
{
    int serialCounter = 0;
    int lastSerial = 0;
    ResponseArray table;
    QElapsedTimer lastYield;
    int responseTimeoutMs = kDefaultResponseTimeoutMs;
    int connectWindowMs = kDefaultConnectWindowMs;
    int yieldGapMs = kDefaultYieldGapMs;
    int awayNoticeHolds = 0;
    SessionHook *session = nullptr;
    // The batch that gathers requests now (RequestBatch).
    RequestBatch *gathering = nullptr;
    // QCoreApplication::exit was called: every event loop started from now
    // on returns at once, so no wait can let a reply in any more.
    bool ending = false;
};

CoreState &core()
{
    static CoreState s;
    return s;
}

// Runs the event loop until the connection window reports activity or the
// time is up. `seen` is the activity count the caller last looked at: when it
// has moved on already, nothing is waited for.
void WaitForActivity(Wck_comm *w, quint64 seen, int ms)
{
    if (w->activityCount() != seen || ms <= 0)
        return;
    QEventLoop loop;
    QObject::connect(w, &Wck_comm::activity, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // -1 only when the application's exit has been asked for; a quit of
    // this loop gives 0.
    if (loop.exec() == -1)
        core().ending = true;
}

} // namespace

int SerialCounter()
{
    return core().serialCounter;
}

int LastSerial()
{
    return core().lastSerial;
}

const ResponseArray &ResponseTable()
{
    return core().table;
}

ResponseArray &MutableResponseTable()
{
    return core().table;
}

void SetResponseTimeoutMs(int ms)
{
    core().responseTimeoutMs = ms;
}

int ResponseTimeoutMs()
{
    return core().responseTimeoutMs;
}

void SetConnectWindowMs(int ms)
{
    core().connectWindowMs = ms;
}

void SetYieldGapMs(int ms)
{
    core().yieldGapMs = ms;
}

void ResetRequestCore()
{
    const int holds = core().awayNoticeHolds;
    core() = CoreState();
    core().awayNoticeHolds = holds;
}

void SetSessionHook(SessionHook *hook)
{
    core().session = hook;
}

bool ReplyAsksForLogin(const QString &reply)
{
    return reply.contains(QStringLiteral("<ERROR>请重新登录！</ERROR>"));
}

QString SerialLine(int serial)
{
    return QStringLiteral("<命令流水号>CmdID:%1</命令流水号>\r\n").arg(serial, 3, 10, QChar(u'0'));
}

bool ValueIsSafe(const QString &value, const QString &tag)
{
    return !value.contains(QStringLiteral("<命令>")) && !value.contains(QStringLiteral("</命令流水号>"))
           && !value.contains(QStringLiteral("</") + tag + u'>');
}

bool NameIsSafe(const QString &name)
{
    return !name.contains(u'<') && !name.contains(u'>');
}

bool RequestIsSafe(const QString &request)
{
    static const QString open = QStringLiteral("<命令>");
    return request.startsWith(open) && request.indexOf(open, 1) < 0
           && !request.contains(QStringLiteral("</命令流水号>"));
}

bool ProgramEnding()
{
    return core().ending;
}

void ApiYieldIdle()
{
    CoreState &s = core();
    if (s.lastYield.isValid() && s.lastYield.elapsed() <= s.yieldGapMs)
        return;
    s.lastYield.start();
    QCoreApplication::processEvents();
}

void ApiWaitConnected(qint16 n)
{
    Wck_comm *w = Wck_comm::instance();
    w->Timer1->Tag = BlankSigned(n);
    bool attempted = false;
    while (!w->Timer1->Tag.isEmpty()) {
        const quint64 seen = w->activityCount();
        ApiYieldIdle();
        const QString state = w->connectionState();
        if (state == u"1")
            break;
        // "-1" with a closed socket after the driver started the attempt: the
        // attempt failed (refused, no such host) and nothing retries it.
        if (state == u"-1" || w->Wck->State() != 0)
            attempted = true;
        if (attempted && w->Wck->State() == 0 && state != u"2")
            break;
        if (ProgramEnding())
            break;
        WaitForActivity(w, seen, kWaitSliceMs);
    }
    w->Timer1->Tag.clear();
}

qint16 ApiConnect(const QString &ip, quint16 port)
{
    Wck_comm *w = Wck_comm::instance();
    if (w->connectionState() == u"1")
        w->closeSocket();
    w->IPaddr->setText(ip);
    w->Port->setText(BlankSigned(port));
    w->Timer1->setInterval(100);
    w->Timer1->start();
    w->setConnectionState(QStringLiteral("2"));
    w->show();

    QElapsedTimer t0;
    t0.start();
    for (;;) {
        const quint64 seen = w->activityCount();
        QCoreApplication::processEvents();
        if (w->connectionState() == u"1")
            return 0;
        const qint64 left = core().connectWindowMs - t0.elapsed();
        if (left <= 0 || ProgramEnding())
            return -1;
        WaitForActivity(w, seen, int(qMin<qint64>(left, 100)));
    }
}

bool ApiRequestConnection()
{
    Wck_comm *w = Wck_comm::instance();
    if (w->connectionState() == u"1")
        return true;
    if (!w->Timer1->isActive()) {
        w->Timer1->setInterval(100);
        w->Timer1->start();
    }
    // An attempt already asked for or under way stands; a new one is asked
    // for unless one failed within the retry gap: the commands of one action
    // in an outage then fail at once instead of each trying again.
    if (w->connectionState() == u"2" || w->Wck->State() != 0)
        return true;
    if (!w->attemptDue())
        return false;
    w->setConnectionState(QStringLiteral("2"));
    return true;
}

bool ApiEnsureConnected()
{
    Wck_comm *w = Wck_comm::instance();
    if (w->connectionState() == u"1")
        return true;
    const bool fresh = w->connectionState() != u"2" && w->Wck->State() == 0;
    if (!ApiRequestConnection())
        return false;
    if (fresh)
        w->show();
    ApiWaitConnected(100);
    return w->connectionState() == u"1";
}

bool ServerAway()
{
    return Wck_comm::instance()->serverAway();
}

void TellServerAway()
{
    Wck_comm *w = Wck_comm::instance();
    if (core().awayNoticeHolds > 0 || !w->takeAwayNotice())
        return;
    Prompt::show(QStringLiteral("连接断开，请重新尝试连接！"), QStringLiteral("无法访问"), Prompt::Ok, Prompt::Warning,
                 w);
}

HoldServerAwayNotice::HoldServerAwayNotice()
{
    ++core().awayNoticeHolds;
}

HoldServerAwayNotice::~HoldServerAwayNotice()
{
    --core().awayNoticeHolds;
}

namespace {

// One try of a request: connect, let the session prepare the channel, send,
// wait for the reply of this serial.
QString SendOnce(QString &request, quint64 &channel)
{
    Wck_comm *w = Wck_comm::instance();
    CoreState &s = core();

    if (ProgramEnding())
        return kNoConnectionReply;
    if (!ApiEnsureConnected()) {
        TellServerAway();
        return kNoConnectionReply;
    }
    channel = w->channelNumber();
    if (s.session) {
        QString refused;
        if (!s.session->beforeSend(request, channel, refused))
            return refused;
        // The session's own requests waited: the channel may have gone since.
        if (w->connectionState() != u"1" || w->channelNumber() != channel) {
            TellServerAway();
            return kNoConnectionReply;
        }
    }

    const int serial = s.serialCounter;
    s.serialCounter = (s.serialCounter + 1) % 256;
    s.table[serial] = ResponseEntry();
    s.lastSerial = serial;

    request += SerialLine(serial);
    // A send that cannot go out is a failure now, not after the time-out.
    if (!w->send_data(request))
        return kNoConnectionReply;

    const QDeadlineTimer deadline(s.responseTimeoutMs);
    for (;;) {
        if (s.table[serial].arrived)
            break;
        const quint64 seen = w->activityCount();
        w->Process_buff();
        if (s.table[serial].arrived)
            break;
        if (deadline.hasExpired())
            break;
        // The connection went while waiting (or a new one stands in its
        // place): the rest of this reply will not come, so the caller hears
        // it now.
        if (w->connectionState() != u"1" || w->channelNumber() != channel) {
            w->Process_buff();
            if (s.table[serial].arrived)
                break;
            TellServerAway();
            return kNoConnectionReply;
        }
        // The program is ending: a nested event loop returns at once from
        // here on, so waiting out the time-out would only spin.
        if (ProgramEnding())
            return kNoConnectionReply;
        WaitForActivity(w, seen, int(qMin<qint64>(deadline.remainingTime(), kWaitSliceMs)));
    }
    if (s.table[serial].arrived)
        return s.table[serial].text;
    return kTimeoutReply;
}

} // namespace

QString SendCommand(QString &request)
{
    // A request that holds a second "<命令>" or a serial of its own would be
    // cut by the server into requests nobody asked for.
    if (!RequestIsSafe(request))
        return kRefusedRequestReply;
    if (RequestBatch *batch = core().gathering) {
        batch->m_requests.append(request);
        return kGatheredReply;
    }

    const QString command = request;
    quint64 channel = 0;
    QString reply = SendOnce(request, channel);
    SessionHook *session = core().session;
    if (session && ReplyAsksForLogin(reply) && session->loginLost(command, channel)) {
        request = command;
        reply = SendOnce(request, channel);
    }
    return reply;
}

namespace {

// The requests of `indices` sent pipelined on one channel, their replies
// filed into `replies`; `channel` the one they went out on.
void SendPipelined(const QStringList &requests, const QList<qsizetype> &indices, QStringList &replies,
                   quint64 &channel)
{
    Wck_comm *w = Wck_comm::instance();
    CoreState &s = core();
    qsizetype next = 0;
    struct Flight
    {
        qsizetype index;
        int serial;
    };
    QList<Flight> flying;
    const auto failRest = [&](const QString &reply) {
        for (const Flight &f : std::as_const(flying))
            replies[f.index] = reply;
        flying.clear();
        for (; next < indices.size(); ++next)
            replies[indices[next]] = reply;
    };
    const auto land = [&] {
        bool landed = false;
        for (qsizetype k = flying.size() - 1; k >= 0; --k) {
            const ResponseEntry &entry = s.table[flying[k].serial];
            if (!entry.arrived)
                continue;
            replies[flying[k].index] = entry.text;
            flying.remove(k);
            landed = true;
        }
        return landed;
    };
    const auto lost = [&] { return w->connectionState() != u"1" || w->channelNumber() != channel; };

    if (ProgramEnding()) {
        failRest(kNoConnectionReply);
        return;
    }
    if (!ApiEnsureConnected()) {
        TellServerAway();
        failRest(kNoConnectionReply);
        return;
    }
    channel = w->channelNumber();
    QDeadlineTimer deadline(s.responseTimeoutMs);
    while (next < indices.size() || !flying.isEmpty()) {
        // The window's requests go out in one write, so the server takes
        // them as one group.
        QStringList sends;
        while (next < indices.size() && flying.size() < kMostInFlight) {
            const qsizetype i = indices[next];
            if (s.session) {
                QString refused;
                if (!s.session->beforeSend(requests[i], channel, refused)) {
                    replies[i] = refused;
                    ++next;
                    continue;
                }
            }
            if (lost()) {
                TellServerAway();
                failRest(kNoConnectionReply);
                return;
            }
            const int serial = s.serialCounter;
            s.serialCounter = (s.serialCounter + 1) % 256;
            s.table[serial] = ResponseEntry();
            s.lastSerial = serial;
            sends.append(requests[i] + SerialLine(serial));
            flying.append({i, serial});
            ++next;
        }
        if (!sends.isEmpty() && !w->send_data(sends)) {
            failRest(kNoConnectionReply);
            return;
        }
        const quint64 seen = w->activityCount();
        w->Process_buff();
        if (land()) {
            deadline = QDeadlineTimer(s.responseTimeoutMs);
            continue;
        }
        if (flying.isEmpty())
            continue;
        if (deadline.hasExpired()) {
            failRest(kTimeoutReply);
            return;
        }
        if (lost()) {
            w->Process_buff();
            land();
            TellServerAway();
            failRest(kNoConnectionReply);
            return;
        }
        if (ProgramEnding()) {
            failRest(kNoConnectionReply);
            return;
        }
        WaitForActivity(w, seen, int(qMin<qint64>(deadline.remainingTime(), kWaitSliceMs)));
    }
}

} // namespace

QStringList SendCommands(const QStringList &requests)
{
    QStringList replies(requests.size());
    QList<qsizetype> indices;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (RequestIsSafe(requests[i]))
            indices.append(i);
        else
            replies[i] = kRefusedRequestReply;
    }
    if (indices.isEmpty())
        return replies;
    quint64 channel = 0;
    SendPipelined(requests, indices, replies, channel);
    SessionHook *session = core().session;
    QList<qsizetype> again;
    for (qsizetype i : std::as_const(indices))
        if (ReplyAsksForLogin(replies[i]))
            again.append(i);
    if (session && !again.isEmpty() && session->loginLost(requests[again.first()], channel))
        SendPipelined(requests, again, replies, channel);
    return replies;
}

RequestBatch::RequestBatch()
    : m_outer(core().gathering)
{
    core().gathering = this;
}

RequestBatch::~RequestBatch()
{
    if (m_open)
        core().gathering = m_outer;
}

QStringList RequestBatch::send()
{
    if (m_open) {
        m_open = false;
        core().gathering = m_outer;
    }
    return SendCommands(std::exchange(m_requests, {}));
}
