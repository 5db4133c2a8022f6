#pragma once

#include "ReceiveRing.h"

#include <QString>
#include <QStringList>

// The request/response core: every command of every client window goes
// through SendCommand, which connects on demand, numbers the request, sends it
// through the connection window and waits, with the event loop running, for
// the reply of that number.

// Client-made results (callers tell them from server errors by their text).
extern const QString kNoConnectionReply;   // "<ERROR>无法连接服务器</ERROR>" CR LF
extern const QString kTimeoutReply;        // "<ERROR>命令响应超时</ERROR>" CR LF
extern const QString kRefusedRequestReply; // "<ERROR>命令格式错误</ERROR>" CR LF
// The server's answer to a command on a channel nobody is logged in on.
extern const QString kLoginNeededReply;    // "<ERROR>请重新登录！</ERROR>" CR LF

// The reply says the channel has no login.
bool ReplyAsksForLogin(const QString &reply);

// The layer above the transport that keeps the channel logged in as the
// operator hooks in here; the transport itself knows nothing of logins, it
// only tells which channel a request goes out on (a new one at every
// connection made) and that the server asked for a login.
class SessionHook
{
public:
    virtual ~SessionHook() = default;
    // Before `request` goes out on `channel`. False when it must not go; the
    // caller then gets `reply`.
    virtual bool beforeSend(const QString &request, quint64 channel, QString &reply) = 0;
    // The server answered `request` on `channel` that nobody is logged in
    // there: true when the hook logged in again and the request may go once
    // more.
    virtual bool loginLost(const QString &request, quint64 channel) = 0;
};
// The hook in force (nullptr: none); the caller keeps ownership.
void SetSessionHook(SessionHook *hook);

// The server's time: the keep-alive request of the connection, and the read
// of the clock.
inline constexpr char16_t kReadTimeRequest[] = u"<命令>读取时间</命令>\r\n";

// Sends one command ("<命令>" word "</命令>" and its argument elements) and
// returns the reply body or one of the client-made errors. The serial line is
// appended to the caller's request text.
QString SendCommand(QString &request);

// Sends the requests one after another without waiting for each reply
// before the next (pipelined; the serials keep the replies apart) and gives
// each request's reply in their order, as SendCommand would have given it:
// a refused request gets kRefusedRequestReply and is not sent, a connection
// lost on the way gives kNoConnectionReply for every reply not in by then,
// a server that stops answering gives kTimeoutReply for the rest. At most
// kMostInFlight requests wait for their replies at a time; each reply takes
// one slot of the receive ring, so the requests are for short replies (a
// record, a status), not whole files. A login the server asks for again is
// made once and the requests it refused go once more.
QStringList SendCommands(const QStringList &requests);
// Below the 256 serials and the ring's 256 slots, with room for the
// requests of other callers while a batch waits (the keep-alive).
inline constexpr int kMostInFlight = 64;

// Gathers requests instead of sending them: while one is open, SendCommand
// keeps each request it is handed and answers kGatheredReply at once. The
// procedures that build requests thus fill the batch without a wait; send()
// then sends them through SendCommands. The caller tells by size() before
// and after a procedure whether it made a request (a refused argument makes
// none).
extern const QString kGatheredReply;
class RequestBatch
{
public:
    RequestBatch();
    ~RequestBatch();
    RequestBatch(const RequestBatch &) = delete;
    RequestBatch &operator=(const RequestBatch &) = delete;

    int size() const { return int(m_requests.size()); }
    // Ends the gathering and sends what it holds; the replies in order.
    QStringList send();

private:
    friend QString SendCommand(QString &request);
    QStringList m_requests;
    RequestBatch *m_outer = nullptr;
    bool m_open = true;
};

// Points the connection at ip:port and starts connecting; 0 when connected
// within the connect window (one second unless set), -1 otherwise.
qint16 ApiConnect(const QString &ip, quint16 port);
// Waits, with events running, until connected, the attempt has failed, or n
// ticks of the connection driver have passed.
void ApiWaitConnected(qint16 n);
// Asks the connection driver for an attempt without waiting for it: true
// when connected or an attempt is asked for or under way, false while the
// retry gap after a failed attempt runs.
bool ApiRequestConnection();
// Connects on demand: true when connected, at once or after waiting for an
// attempt. After a failed attempt a new one is made only once the connection
// driver's retry gap has passed; until then the answer is false at once.
bool ApiEnsureConnected();
// The last attempt to reach the server failed and no connection stands since.
bool ServerAway();
// Tells the operator once an outage that the server cannot be reached (a
// message box), unless a HoldServerAwayNotice is alive.
void TellServerAway();
// While one is alive, commands that fail for want of the server tell nobody:
// the caller reports the failure of its whole action itself, once.
class HoldServerAwayNotice
{
public:
    HoldServerAwayNotice();
    ~HoldServerAwayNotice();
    HoldServerAwayNotice(const HoldServerAwayNotice &) = delete;
    HoldServerAwayNotice &operator=(const HoldServerAwayNotice &) = delete;
};

// The program's exit has been asked for (QCoreApplication::exit): no event
// loop runs any more, so every request fails at once instead of running
// out its time-out.
bool ProgramEnding();

// Runs the event loop when at least 0.2 s have passed since it last did.
void ApiYieldIdle();

// The serial the next request gets (0..255) and the serial of the last one.
int SerialCounter();
int LastSerial();
const ResponseArray &ResponseTable();
// The table as the connection window fills it.
ResponseArray &MutableResponseTable();

// The serial line that follows a request: "<命令流水号>CmdID:007</命令流水号>" CR LF.
QString SerialLine(int serial);

// Values and names that would change what a request means: a value holding
// "<命令>", "</命令流水号>" or the closing tag of its own element, a name
// holding "<" or ">". Request builders refuse them and send nothing.
bool ValueIsSafe(const QString &value, const QString &tag);
bool NameIsSafe(const QString &name);
// A finished request text that the server would read as one request of the
// caller's making: one "<命令>" at its start and no serial of its own.
bool RequestIsSafe(const QString &request);

// Time limits, settable so tests run short.
void SetResponseTimeoutMs(int ms);   // 30 s
int ResponseTimeoutMs();
void SetConnectWindowMs(int ms);     // ApiConnect's wait, 1 s
void SetYieldGapMs(int ms);          // ApiYieldIdle's rate, 200 ms

// Forgets serials, replies, time limits and the session hook (tests).
void ResetRequestCore();
