#pragma once

#include "ReceiveRing.h"

#include <GbkCodec.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

// The connection socket. Its Tag is the ConnectionState the other windows
// read: "" never connected, "0" closed, "2" connect requested, "-1"
// connecting (or left by a hard error), "1" connected. After a failed
// attempt the connection driver tries again by itself, once a retry gap.
class WckSocket : public QTcpSocket
{
    Q_OBJECT
public:
    using QTcpSocket::QTcpSocket;

    // The classic socket state codes: 0 closed, 6 connecting, 7 connected,
    // 8 closing.
    int State() const;

    QString Tag;
};

// A timer with the small text the connection keeps on it (the wait marker of
// the connection driver, the idle count of the keep-alive).
class TaggedTimer : public QTimer
{
    Q_OBJECT
public:
    using QTimer::QTimer;
    QString Tag;
};

// The client's one connection to the server, as a diagnostic window: the
// socket, its settings, the trace of what went out and came in, and the two
// timers that drive connecting and the keep-alive. Nothing else in the client
// talks to the socket; the request core uses send_data and Process_buff.
class Wck_comm : public QWidget
{
    Q_OBJECT
public:
    // The window is made when first used and lives as long as the program.
    static Wck_comm *instance();
    // Drops the window and every piece of state of the request core (tests).
    static void destroyInstance();

    explicit Wck_comm(QWidget *parent = nullptr);
    ~Wck_comm() override;

    // Sends the text as wire bytes with the closing 0x00, in one write. False
    // when nothing could go out (not connected, or the socket refused it).
    bool send_data(const QString &s0);
    // Several sends, each as send_data makes it (its own closing 0x00), in
    // one write: the server finds them waiting together.
    bool send_data(const QStringList &sends);
    // Moves every complete reply from the ring into the response table.
    void Process_buff();
    // The connection driver's tick.
    void Timer1_Timer();

    // Writes a status line (and, with TraceChk ticked, keeps it in history).
    void TraceLog(const QString &text);
    void AppendTraceText(QPlainTextEdit *box, const QString &text);

    // Closes the socket without reporting it as the peer's close.
    void closeSocket();

    QString connectionState() const { return Wck->Tag; }
    void setConnectionState(const QString &state);

    // After a failed attempt the next one waits this long, whether the driver
    // retries by itself or a command asks for the connection.
    void setRetryGapMs(int ms) { m_retryGapMs = ms; }
    int retryGapMs() const { return m_retryGapMs; }
    // The last attempt to reach the server failed and no connection stands
    // since.
    bool serverAway() const;
    // No attempt is running and the retry gap after a failed one has passed.
    bool attemptDue() const;
    // True once a failed attempt: for the first caller that would tell the
    // operator the server is away. While the server stays away the driver
    // tries again every retry gap, so a later action hears it again; the
    // commands of one action, failing at once within the gap, do not.
    bool takeAwayNotice();
    // Attempts to reach the server that failed, over the run.
    quint64 failedAttempts() const { return m_failedAttempts; }

    // How long one connection attempt may take before the driver gives it up.
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    int connectTimeoutMs() const { return m_connectTimeoutMs; }
    // The keep-alive clock; one tick a second in the program.
    void setKeepAliveTickMs(int ms);

    ReceiveRing &ring() { return m_ring; }
    // Grows with every arrival filed and every change of the connection
    // state, so a waiting caller knows whether to look again.
    quint64 activityCount() const { return m_activity; }
    // Counts the connections made: a request knows whether it goes out on
    // the channel an earlier one went on (the server keeps a login per
    // channel).
    quint64 channelNumber() const { return m_channel; }

    // Controls (the shell's windows read them).
    WckSocket *Wck = nullptr;
    QLineEdit *IPaddr = nullptr;
    QLineEdit *Port = nullptr;
    QLineEdit *localIP = nullptr;
    QLineEdit *HardMacNo = nullptr;
    QLineEdit *ProdID = nullptr;
    QLineEdit *UserName = nullptr;
    QPlainTextEdit *Recv = nullptr;
    QPlainTextEdit *Send = nullptr;
    QComboBox *stat = nullptr;
    QCheckBox *TraceChk = nullptr;
    QCheckBox *AliveKp = nullptr;
    QLineEdit *AliveGap = nullptr;
    TaggedTimer *Timer1 = nullptr;
    TaggedTimer *Timer2 = nullptr;

signals:
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Timer2_Timer();
    void Wck_Connect();
    void Wck_Close();
    void Wck_Error(QAbstractSocket::SocketError error);
    void Wck_DataArrival(qint64 bytesTotal);
    void Wck_SendComplete();
    void Wck_SendProgress();
    void layTraceBoxes(int recvHeight, int sendTop, int sendHeight);
    QString addressText() const;
    void noteActivity();

    ReceiveRing m_ring;
    GbkCodec::Decoder m_decoder;
    QGroupBox *m_traceFrame = nullptr;
    void attemptFailed();
    void startAttempt();

    QElapsedTimer m_attempt;
    // Since the last failed attempt; invalid once connected.
    QElapsedTimer m_failed;
    int m_connectTimeoutMs = 5000;
    int m_retryGapMs = 1000;
    bool m_awayTold = false;
    quint64 m_failedAttempts = 0;
    quint64 m_awayToldAt = 0;
    bool m_closingOurselves = false;
    // A byte came on the channel since it was connected.
    bool m_channelAnswered = false;
    quint64 m_activity = 0;
    quint64 m_channel = 0;
};

// The Winsock error number of a socket error, as the connection state rule
// reads it (a hard error numbered above 10000 leaves "-1").
int WinsockErrorNumber(QAbstractSocket::SocketError error);
