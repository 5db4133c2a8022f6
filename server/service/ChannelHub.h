#pragma once

#include "ChannelSink.h"
#include "ServiceSettings.h"
#include "StatusList.h"

#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <array>
#include <deque>
#include <memory>

class QTcpSocket;

// The server's 20 channels: the listening socket, the channel sockets, the
// wire encoding on both directions, the dispatcher that cuts requests out of a
// channel's input and runs their handlers, the one-second channel watch and
// the status lists. It holds no widgets; the window shows its state.
//
// Everything runs on one thread. Handlers yield to the event loop, so calls
// for other channels (and arrivals for the same one) run nested inside a
// handler; one command per channel runs at a time.
//
// A request is one command: the text from "<命令>" to the first
// "</命令流水号>" (and its CR LF), taken once the 0x00 that closes its send
// has come. A request whose send holds more than that (a second "<命令>" or
// "</命令流水号>", anything behind its serial, a NUL or a bad GBK pair), or
// that is too long to read, is answered under its serial with its command's
// error text and runs nothing: a value can never carry a command of its own.
//
// Channels with waiting requests take turns, one request each per round, so
// a peer that pipelines thousands of requests delays another channel's
// request by one round, not by its backlog; a channel's own requests run in
// the order they came.
//
// Record reads and writes that wait together in a channel's input are served
// as one group (at most kMaxGroup): the writes change the cached files, each
// changed file is written and synced once for the group (WriteGroup), and the
// group's replies go out after that, in order; a success is never sent
// before its write is on disk. Requests that touch a file whose write failed
// are answered once more, their writes failing. No other channel is served
// while a group runs, so nobody reads a change before it is on disk.
class ChannelHub : public QObject, public ChannelSink
{
    Q_OBJECT

public:
    static constexpr int kChannels = 20;
    // An input buffer this long is a runaway peer: without a complete request
    // it never ends one, and complete requests never wait in such numbers
    // while reading is held back (below).
    static constexpr qsizetype kMaxInputBuffer = 4194304;
    // Past this much unsent output the channel is neither read nor served
    // until its peer reads: a peer that pipelines requests and never reads
    // costs the server this much and one reply, not all of its replies.
    static constexpr qint64 kMaxUnsentOutput = 4 * 1024 * 1024;
    // What a channel takes from the network at a time; while one of its
    // commands runs it takes no more once this much input waits.
    static constexpr qint64 kReadChunk = 256 * 1024;
    // A group's replies wait in memory until its files are synced; a peer's
    // long pipeline is served in groups of this many, so the first replies
    // do not wait for the whole pipeline.
    static constexpr int kMaxGroup = 128;
    // A channel that has not logged in is closed this long after its last
    // request: twenty silent connections would otherwise hold every channel
    // for the whole idle time-out of logged-in channels.
    static constexpr int kLoginWindowSeconds = 60;
    // What a channel's log takes from it per minute before a login: a peer
    // that never logs in cannot fill the disk through the trace.
    static constexpr int kPreLoginLogPerMinute = 16384;
    // Socket states as the channels report them.
    enum { StateClosed = 0, StateConnected = 7, StateClosing = 8 };

    explicit ChannelHub(QObject *parent = nullptr);
    ~ChannelHub() override;

    ServiceSettings &settings() { return m_settings; }
    const ServiceSettings &settings() const { return m_settings; }

    // The service: listening on the port of the settings. False with the
    // socket's error text when it cannot listen.
    bool StartServ(QString *errorText = nullptr);
    void StopServ();
    bool listening() const { return m_sockwait.isListening(); }
    quint16 listeningPort() const { return m_sockwait.serverPort(); }

    // Starts the channel watch (first tick after 0.1 s, then every second).
    void startWatch();

    // --- the channel API of the command handlers ---

    // Sends text in the wire encoding (one 0x00 after it) in one piece; dropped
    // unless the channel is connected.
    void SendToChannel(int ch, const QString &text) override;
    // Sends text as GBK bytes without the closing 0x00 (hexadecimal blocks of a
    // download).
    void SendRawText(int ch, const QString &text);
    // Sends a StatusReply.
    void SendStatus(int ch, bool success, const QString &message);
    // More text of the running request: none, since a request is whole when
    // it is taken; what waits in the input belongs to later sends.
    QString TakeMoreInput(int ch);
    // Whether msg holds closingTag. A request is taken whole, so a value
    // that lacks its closing tag never gets it from the input behind it.
    bool WaitLongValue(int ch, QString &msg, const QString &closingTag);
    // Forced close of the channel.
    void Brk_Click(int ch);

    // A status line of one channel (and its log file while tracing is on).
    void stat_log(int ch, const QString &text);
    // A line of the global status list.
    void wckstat_log(const QString &text);

    // The login name of the channel's operator; empty when nobody is logged in.
    QString UserName(int ch) const;
    void SetUserName(int ch, const QString &name);
    QString remoteIP(int ch) const;
    QString remotePort(int ch) const;
    int State(int ch) const;
    int IdleSeconds(int ch) const;
    // The text that has arrived and waits for the dispatcher.
    QString InputBuffer(int ch) const;

    // --- traces and logs ---
    bool LogCheck(int ch) const;
    void SetLogCheck(int ch, bool on);
    void StartLog_Click();
    void StopLog_Click();
    bool BrkEnabled(int ch) const;
    QString TraceIn(int ch) const;
    QString TraceOut(int ch) const;
    StatusList &wckstat() { return m_wckstat; }
    StatusList &portstat(int ch);

    // The channel watch: idle time-out and channels the peer has closed.
    void Timer2_Timer();

signals:
    // A channel's peer, login, button or trace state changed.
    void channelChanged(int ch);
    void serviceChanged(bool listening);

private:
    struct Channel;

    void sockwait_ConnectionRequest();
    void Winsock_ConnectionRequest(int ch, QTcpSocket *socket);
    void Winsock_DataArrival(int ch, QTcpSocket *socket);
    bool readingHeld(const Channel &c) const;
    // Reads a held channel again once it is below its bounds.
    void resumeReading(int ch);
    void Winsock_Error(int ch, const QString &description);
    // Puts the channel in line when it holds a request and runs no command.
    void DispatchCommands(int ch);
    // One request of each channel in line, in turn.
    void serveRound();
    void schedulePump();
    // Takes the channel's first whole request out of its input and runs it.
    void serveOne(int ch);
    struct Request;
    // Takes the channel's first whole request out of its input.
    Request takeRequest(Channel &c);
    // The command word of the first whole request waiting, "" when none.
    QString nextWord(const Channel &c) const;
    // Serves `first` and the record requests behind it as one group.
    void serveGroup(int ch, Request first);
    bool hasWholeRequest(const Channel &c) const;
    void runCommand(int ch, QString &msg, const QString &word, const QString &serial, bool refused);
    void releaseSocket(Channel &c);
    void send(int ch, const QByteArray &bytes, const QString &text);
    bool valid(int ch) const { return ch >= 0 && ch < kChannels; }

    ServiceSettings m_settings;
    QTcpServer m_sockwait;
    QTimer m_timer2;
    StatusList m_wckstat;
    std::array<std::unique_ptr<Channel>, kChannels> m_ch;
    // Channels with a whole request waiting, in the order they are served.
    std::deque<int> m_ready;
    bool m_pumpQueued = false;
    bool m_groupRunning = false;
};

// "<SUCCESS>" or "<ERROR>" around a message, each on its own line.
QString StatusReply(bool success, const QString &message);
