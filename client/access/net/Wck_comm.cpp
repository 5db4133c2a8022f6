#include "Wck_comm.h"

#include "ServApi.h"
#include "TraceText.h"

#include <LocalAddress.h>
#include <LoginDigest.h>
#include <Numbers.h>
#include <Prompt.h>
#include <TagText.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

Wck_comm *g_instance = nullptr;
// Over every window of the run, so a window made again never repeats a
// channel the session logged in on.
quint64 g_channels = 0;

// Trace box geometry in twips, 15 twips a pixel.
constexpr int kTwips = 15;
constexpr int kBoxNormal = 1600;
constexpr int kBoxSmall = 800;
constexpr int kBoxLarge = 2400;
constexpr int kSendTop = 2000;
constexpr int kRecvTop = 240;

QLineEdit *addField(QGridLayout *grid, int row, const QString &label, const QString &value)
{
    auto *edit = new QLineEdit(value);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

int WckSocket::State() const
{
    switch (state()) {
    case QAbstractSocket::UnconnectedState: return 0;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState: return 6;
    case QAbstractSocket::ConnectedState: return 7;
    case QAbstractSocket::ClosingState: return 8;
    case QAbstractSocket::BoundState: return 1;
    case QAbstractSocket::ListeningState: return 2;
    }
    return 0;
}

int WinsockErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10065;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    // "Wrong protocol or connection state": 40006, negative as a 16-bit number.
    case QAbstractSocket::OperationError: return 40006;
    default: return 40006;
    }
}

Wck_comm *Wck_comm::instance()
{
    if (!g_instance)
        g_instance = new Wck_comm;
    return g_instance;
}

void Wck_comm::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
    ResetRequestCore();
}

Wck_comm::Wck_comm(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tessel客户端通讯接口 V1.0"));

    Wck = new WckSocket(this);
    Timer1 = new TaggedTimer(this);
    Timer2 = new TaggedTimer(this);

    auto *settings = new QGroupBox;
    auto *grid = new QGridLayout(settings);
    ProdID = addField(grid, 0, QStringLiteral("特许标识："), QString::fromUtf16(kDefaultProdId));
    // A setting that goes into the login digest; the box keeps it, it does not show it.
    ProdID->setEchoMode(QLineEdit::Password);
    HardMacNo = addField(grid, 1, QStringLiteral("MAC地址："), QStringLiteral("00000000"));
    IPaddr = addField(grid, 2, QStringLiteral("目标IP："), QStringLiteral("127.0.0.1"));
    Port = addField(grid, 3, QStringLiteral("端口："), QStringLiteral("6801"));
    localIP = addField(grid, 4, QStringLiteral("本机IP："), QStringLiteral("127.0.0.1"));

    m_traceFrame = new QGroupBox;
    m_traceFrame->setMinimumSize(480, (kSendTop + kBoxNormal + 120) / kTwips);
    auto *recvLabel = new QLabel(QStringLiteral("接收："), m_traceFrame);
    recvLabel->move(8, 2);
    Recv = new QPlainTextEdit(m_traceFrame);
    Send = new QPlainTextEdit(m_traceFrame);
    auto *sendLabel = new QLabel(QStringLiteral("发送："), m_traceFrame);
    sendLabel->move(8, (kSendTop - 240) / kTwips);
    Recv->setReadOnly(true);
    Send->setReadOnly(true);
    Recv->installEventFilter(this);
    Send->installEventFilter(this);
    layTraceBoxes(kBoxNormal, kSendTop, kBoxNormal);

    auto *switches = new QGroupBox;
    auto *row = new QGridLayout(switches);
    UserName = addField(row, 0, QStringLiteral("登录名："), QString());
    UserName->setReadOnly(true);
    AliveGap = new QLineEdit(QStringLiteral("600"));
    row->addWidget(new QLabel(QStringLiteral("间隔：")), 1, 0);
    auto *gapRow = new QHBoxLayout;
    gapRow->addWidget(AliveGap);
    gapRow->addWidget(new QLabel(QStringLiteral("秒")));
    row->addLayout(gapRow, 1, 1);
    AliveKp = new QCheckBox(QStringLiteral("保持连接"));
    TraceChk = new QCheckBox(QStringLiteral("跟踪调试"));
    row->addWidget(AliveKp, 2, 0);
    row->addWidget(TraceChk, 2, 1);
    stat = new QComboBox;
    stat->setEditable(true);
    stat->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(new QLabel(QStringLiteral("状态：")), 3, 0);
    row->addWidget(stat, 3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(m_traceFrame, 1);
    layout->addWidget(switches);

    Wck->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(Wck, &QTcpSocket::connected, this, &Wck_comm::Wck_Connect);
    connect(Wck, &QTcpSocket::disconnected, this, &Wck_comm::Wck_Close);
    connect(Wck, &QTcpSocket::errorOccurred, this, &Wck_comm::Wck_Error);
    connect(Wck, &QTcpSocket::readyRead, this, [this] { Wck_DataArrival(Wck->bytesAvailable()); });
    connect(Wck, &QTcpSocket::bytesWritten, this, [this] {
        if (Wck->bytesToWrite() == 0)
            Wck_SendComplete();
        else
            Wck_SendProgress();
    });
    connect(Timer1, &QTimer::timeout, this, &Wck_comm::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Wck_comm::Timer2_Timer);

    Form_Load();
}

Wck_comm::~Wck_comm()
{
    m_closingOurselves = true;
    Wck->abort();
    if (g_instance == this)
        g_instance = nullptr;
}

void Wck_comm::Form_Load()
{
    localIP->setText(GetLocalIP());
    Timer2->setInterval(1000);
    Timer2->start();
}

void Wck_comm::setKeepAliveTickMs(int ms)
{
    Timer2->setInterval(ms);
}

void Wck_comm::setConnectionState(const QString &state)
{
    Wck->Tag = state;
    noteActivity();
}

void Wck_comm::noteActivity()
{
    ++m_activity;
    emit activity();
}

QString Wck_comm::addressText() const
{
    return IPaddr->text() + u':' + Port->text();
}

void Wck_comm::closeSocket()
{
    m_closingOurselves = true;
    Wck->abort();
    m_closingOurselves = false;
}

bool Wck_comm::serverAway() const
{
    return m_failed.isValid() && Wck->Tag != u"1";
}

bool Wck_comm::attemptDue() const
{
    return Wck->State() == 0 && (!m_failed.isValid() || m_failed.elapsed() >= m_retryGapMs);
}

bool Wck_comm::takeAwayNotice()
{
    if (m_awayTold && m_awayToldAt == m_failedAttempts)
        return false;
    m_awayTold = true;
    m_awayToldAt = m_failedAttempts;
    return true;
}

void Wck_comm::attemptFailed()
{
    m_attempt.invalidate();
    m_failed.start();
    ++m_failedAttempts;
}

void Wck_comm::startAttempt()
{
    setConnectionState(QStringLiteral("-1"));
    TraceLog(QStringLiteral("开始连接: ") + addressText());
    m_decoder.reset();
    m_ring.forgetHeldBack();
    m_attempt.start();
    Wck->connectToHost(IPaddr->text().trimmed(), quint16(NumberValue(Port->text())));
}

void Wck_comm::Timer1_Timer()
{
    // The wait marker of ApiWaitConnected counts down one per tick, so that
    // wait ends even when no connection comes.
    if (!Timer1->Tag.isEmpty()) {
        const int left = int(NumberValue(Timer1->Tag)) - 1;
        Timer1->Tag = left > 0 ? BlankSigned(left) : QString();
    }

    switch (Wck->State()) {
    case 7:
        if (Wck->bytesAvailable() > 0)
            Wck_DataArrival(Wck->bytesAvailable());
        break;
    case 6:
        // An attempt gets its time; one 100-ms tick is too short for a server
        // that is not on this machine.
        if (m_attempt.isValid() && m_attempt.elapsed() < m_connectTimeoutMs)
            break;
        if (m_attempt.isValid())
            attemptFailed();
        [[fallthrough]];
    case 8:
        closeSocket();
        setConnectionState(QStringLiteral("0"));
        TraceLog(QStringLiteral("开始关闭连接"));
        break;
    case 0:
        // Asked for, or a server that could not be reached: a server that
        // comes back is found again without a restart of the client.
        if (Wck->Tag == u"2" || (serverAway() && attemptDue()))
            startAttempt();
        break;
    default:
        break;
    }
}

void Wck_comm::Timer2_Timer()
{
    if (!AliveKp->isChecked())
        return;
    const int n = int(qint16(NumberValue(Timer2->Tag)));
    if (n <= NumberValue(AliveGap->text())) {
        Timer2->Tag = QString::number(n + 1);
        return;
    }
    Timer2->Tag.clear();
    // The server's time as the keep-alive request: only the traffic counts.
    if (Wck->Tag == u"1") {
        QString request = QString::fromUtf16(kReadTimeRequest);
        SendCommand(request);
    }
}

void Wck_comm::Wck_Connect()
{
    m_channel = ++g_channels;
    m_channelAnswered = false;
    m_attempt.invalidate();
    m_failed.invalidate();
    m_awayTold = false;
    setConnectionState(QStringLiteral("1"));
    TraceLog(QStringLiteral("连接到服务器: ") + addressText());
}

void Wck_comm::Wck_Close()
{
    if (m_closingOurselves)
        return;
    // A peer that takes the connection and closes it before any answer (a
    // relay or forwarder whose server is away) is a server not reached: the
    // driver keeps trying, as after a refused connection.
    if (!m_channelAnswered)
        attemptFailed();
    setConnectionState(QStringLiteral("0"));
    TraceLog(QStringLiteral("连接关闭: ") + addressText());
}

void Wck_comm::Wck_Error(QAbstractSocket::SocketError error)
{
    // The peer closing is the close event, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    const QString description = Wck->errorString();
    if (m_attempt.isValid())
        attemptFailed();
    closeSocket();
    const qint16 number = qint16(WinsockErrorNumber(error));
    setConnectionState(number <= 10000 ? QStringLiteral("0") : QStringLiteral("-1"));
    TraceLog(QStringLiteral("连接错误: ") + description);
}

void Wck_comm::Wck_DataArrival(qint64 bytesTotal)
{
    const QByteArray bytes = Wck->read(bytesTotal);
    if (bytes.isEmpty())
        return;
    const QString t = m_decoder.decode(bytes);
    if (TraceChk->isChecked()) {
        TraceLog(QStringLiteral("收到数据") + QString::number(bytes.size()) + QStringLiteral("字节"));
        AppendTraceText(Recv, t);
    }
    m_channelAnswered = true;
    m_ring.file(t);
    Timer2->Tag.clear();
    noteActivity();
}

void Wck_comm::Wck_SendComplete()
{
    if (TraceChk->isChecked())
        TraceLog(QStringLiteral("数据发送结束"));
    Timer2->Tag.clear();
}

void Wck_comm::Wck_SendProgress()
{
    if (TraceChk->isChecked())
        TraceLog(QStringLiteral("正在发送数据"));
}

bool Wck_comm::send_data(const QString &s0)
{
    return send_data(QStringList{s0});
}

bool Wck_comm::send_data(const QStringList &sends)
{
    if (Wck->Tag != u"1") {
        Prompt::show(QStringLiteral("连接断开，请重新尝试连接！"), QStringLiteral("无法访问"),
                     Prompt::Ok, Prompt::Warning, this);
        return false;
    }
    QByteArray bytes;
    for (const QString &s0 : sends) {
        const QByteArray one = GbkCodec::encodeWire(s0);
        if (TraceChk->isChecked()) {
            TraceLog(QStringLiteral("发送数据") + QString::number(one.size()) + QStringLiteral("字节"));
            AppendTraceText(Send, s0);
        }
        bytes += one;
    }
    if (Wck->State() != 7)
        return false;
    if (Wck->write(bytes) != bytes.size())
        return false;
    // Out now rather than on the event loop's next round: the reply is
    // waited for at once, and that round costs a wake-up on every request.
    Wck->flush();
    return true;
}

void Wck_comm::Process_buff()
{
    m_ring.join(MutableResponseTable(), [] { ApiYieldIdle(); });
    QCoreApplication::processEvents();
}

void Wck_comm::TraceLog(const QString &text)
{
    const QString line = ClockStamp() + u' ' + QStringLiteral("%1").arg(LastSerial(), 3, 10, QChar(u'0'))
                         + u' ' + MaskSecrets(text);
    if (TraceChk->isChecked()) {
        while (stat->count() >= kStatusHistory)
            stat->removeItem(0);
        stat->addItem(line);
    }
    stat->setEditText(line);
}

void Wck_comm::AppendTraceText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(AppendedTrace(box->toPlainText(), text));
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

void Wck_comm::layTraceBoxes(int recvHeight, int sendTop, int sendHeight)
{
    const int width = qMax(200, m_traceFrame->width() - 16);
    Recv->setGeometry(8, kRecvTop / kTwips, width, recvHeight / kTwips);
    Send->setGeometry(8, sendTop / kTwips, width, sendHeight / kTwips);
}

bool Wck_comm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == Recv)
            layTraceBoxes(kBoxLarge, kSendTop + kBoxSmall, kBoxSmall);
        else if (watched == Send)
            layTraceBoxes(kBoxSmall, kSendTop - kBoxSmall, kBoxLarge);
    } else if (event->type() == QEvent::FocusOut && (watched == Recv || watched == Send)) {
        layTraceBoxes(kBoxNormal, kSendTop, kBoxNormal);
    }
    return QWidget::eventFilter(watched, event);
}
