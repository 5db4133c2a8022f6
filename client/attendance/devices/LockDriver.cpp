#include "LockDriver.h"

#include "DeviceTable.h"
#include "PunchClockLink.h"
#include "UnlockLogQuery.h"

#include <Clock.h>
#include <Numbers.h>
#include <ParaFrm.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMaxCountdown = 32767; // the cell held a 16-bit count
constexpr int kMaxLogLines = 1001;

// The level a line takes by mode: -1 leaves it as it is.
int LineLevel(const QString &mode, bool running)
{
    if (mode == u"常通")
        return running ? 0 : 1;
    if (mode == u"常断" || mode == u"脉冲")
        return running ? 1 : 0;
    return -1;
}

} // namespace

int CountdownValue(const QString &text)
{
    const qint64 n = RoundHalfEven(NumberValue(text));
    return int(std::clamp<qint64>(n, -kMaxCountdown, kMaxCountdown));
}

void FitDeviceColumns(QTableWidget &grid)
{
    const QFontMetrics fm(grid.font());
    for (int col = 0; col < grid.columnCount(); ++col) {
        int width = 0;
        for (int row = 0; row < grid.rowCount(); ++row)
            if (const QTableWidgetItem *item = grid.item(row, col))
                width = std::max(width, fm.horizontalAdvance(item->text()));
        grid.setColumnWidth(col, width + 16);
    }
}

LockDriver::LockDriver(ParaFrm &para, Host host, QObject *parent)
    : QObject(parent)
    , m_para(para)
    , m_host(std::move(host))
    , m_unlocks([this] { return m_para.KqxxPath(); }, m_host.loggedIn)
{
    for (int i = 0; i < kPorts; ++i) {
        m_ports[i] = m_host.makePort();
        connect(m_ports[i].get(), &SerialPort::received, this, [this, i] { MSCommS_OnComm(i); });
    }

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("LockPanel"));
    auto *box = new QVBoxLayout(m_panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("开锁记录"), m_panel));
    head->addStretch(1);
    m_LckFrz = new QCheckBox(QStringLiteral("暂停"), m_panel);
    m_LckFrz->setObjectName(QStringLiteral("LckFrz"));
    head->addWidget(m_LckFrz);
    m_Scancmd = new QPushButton(QStringLiteral("查询"), m_panel);
    m_Scancmd->setObjectName(QStringLiteral("Scancmd"));
    m_Scancmd->setToolTip(QStringLiteral("执行新的查询操作"));
    head->addWidget(m_Scancmd);
    connect(m_Scancmd, &QPushButton::clicked, this,
            [this] { Scancmd_Click(m_para.KqxxPath(), &m_para, m_host.saveLog); });
    box->addLayout(head);
    m_KsjlQd = new QListWidget(m_panel);
    m_KsjlQd->setObjectName(QStringLiteral("KsjlQd"));
    // The device table above keeps the room; a few recent lines suffice here.
    m_KsjlQd->setMaximumHeight(m_KsjlQd->fontMetrics().height() * 6);
    box->addWidget(m_KsjlQd);
    m_Ksjl = new QLineEdit(m_panel);
    m_Ksjl->setObjectName(QStringLiteral("Ksjl"));
    m_Ksjl->setReadOnly(true);
    box->addWidget(m_Ksjl);
    connect(m_KsjlQd, &QListWidget::currentRowChanged, this, [this](int row) {
        if (QListWidgetItem *item = m_KsjlQd->item(row))
            m_Ksjl->setText(item->text());
    });

    // On the device page below the table and its lock delay.
    QTabWidget *tabs = m_para.tabs();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->tabText(i) == u"扩展设备" && tabs->widget(i)->layout()) {
            tabs->widget(i)->layout()->addWidget(m_panel);
            break;
        }
    if (!m_panel->parent())
        m_panel->setParent(&m_para);
}

LockDriver::~LockDriver()
{
    if (m_panel && !m_panel->parent())
        delete m_panel;
}

SerialPort *LockDriver::MSCommS(int index) const
{
    return index >= 0 && index < kPorts ? m_ports[index].get() : nullptr;
}

QString LockDriver::rememberedPort(int index) const
{
    return index >= 0 && index < kPorts ? m_remembered[index] : QString();
}

QString LockDriver::cell(int row, int col) const
{
    return m_para.deviceCell(row, col);
}

void LockDriver::setCell(int row, int col, const QString &text)
{
    m_para.setDeviceCell(row, col, text);
}

void LockDriver::fitColumns()
{
    if (QTableWidget *grid = m_para.DevGrid())
        FitDeviceColumns(*grid);
}

void LockDriver::Timer1_Timer()
{
    // The right decides who opens ports and edits the table, for the
    // operator logged in now: each tick asks again, so a login or a change of
    // operator sets the table's state within half a second. The countdowns of
    // ports already open run out under any operator, or a door opened before
    // a change of operator would stay open.
    const bool privileged = m_host.hasPrivilege && m_host.hasPrivilege(QStringLiteral("门锁控制"));
    if (QTableWidget *grid = m_para.DevGrid())
        grid->setEnabled(privileged);
    // The port opening yields: a tick due meanwhile must not open a row twice.
    if (m_ticking || m_LckFrz->isChecked())
        return;
    m_ticking = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (privileged)
        openPorts();
    driveOutputs();
    QApplication::restoreOverrideCursor();
    m_ticking = false;
}

void LockDriver::openPorts()
{
    for (int row = kFirstDevice; row <= kLastDevice; ++row) {
        const QString portText = cell(row, DevCol::Port);
        const QString upper = portText.toUpper();
        if (upper.size() <= 3 || !upper.startsWith(u"COM") || !cell(row, DevCol::Status).isEmpty())
            continue;
        int index = -1;
        for (int i = 0; i < kPorts; ++i)
            if (!m_ports[i]->isOpen()) {
                index = i;
                break;
            }
        bool ok = index >= 0;
        if (ok) {
            SerialPort &port = *m_ports[index];
            QCoreApplication::processEvents();
            ok = port.open(ComPortNumber(upper), cell(row, DevCol::Params));
            ok = ok && setIdleLevels(row, port);
            if (ok) {
                m_remembered[index] = portText;
            } else {
                // A half-opened port would still hand its bytes to the row.
                port.close();
            }
        }
        setCell(row, DevCol::Status, ok ? kPortOpen : kPortFailed);
        if (ok)
            fitColumns();
    }
}

bool LockDriver::setIdleLevels(int row, SerialPort &port)
{
    // The system raises both lines on opening: each relay goes to its idle
    // level at once, not at the end of its first countdown, so a "常通" lock
    // is held from the start. A line without a mode rests off.
    bool ok = true;
    for (int k = 1; k <= 2; ++k) {
        const QString mode = cell(row, OutputModeCol(k));
        const int level = std::max(LineLevel(mode, false), 0);
        const bool set = k == 1 ? port.setRts(level == 1) : port.setDtr(level == 1);
        // A reader on an adapter without modem lines (or a pseudo-terminal)
        // refuses them; that only matters to a row that drives a lock.
        const bool drivesLock = !mode.isEmpty() || !cell(row, OutputNameCol(k)).isEmpty();
        if (!set && drivesLock)
            ok = false;
    }
    return ok;
}

void LockDriver::driveOutputs()
{
    for (int row = kFirstDevice; row <= kLastDevice; ++row) {
        const QString portText = cell(row, DevCol::Port);
        SerialPort *port = nullptr;
        for (int i = 0; i < kPorts && !port; ++i)
            if (!m_remembered[i].isEmpty() && m_remembered[i] == portText)
                port = m_ports[i].get();
        if (!port)
            continue;
        driveOutput(row, 1, *port);
        driveOutput(row, 2, *port);
    }
}

void LockDriver::driveOutput(int row, int k, SerialPort &port)
{
    const QString countdown = cell(row, OutputDelayCol(k));
    if (countdown.isEmpty())
        return;
    const int n = CountdownValue(countdown);
    const bool running = n >= 1;
    setCell(row, OutputDelayCol(k), running ? QString::number(n - 1) : QString());
    const int level = LineLevel(cell(row, OutputModeCol(k)), running);
    if (level < 0)
        return;
    const bool ok = k == 1 ? port.setRts(level == 1) : port.setDtr(level == 1);
    if (!ok)
        setCell(row, DevCol::Status, kPortFailed);
}

void LockDriver::MSCommS_OnComm(int index)
{
    SerialPort *port = MSCommS(index);
    if (!port)
        return;
    const QString name = QStringLiteral("COM") + QString::number(port->portNumber());
    int row = 0;
    for (int r = kFirstDevice; r <= kLastDevice && !row; ++r)
        if (cell(r, DevCol::Port).toUpper() == name)
            row = r;
    if (!row || port->bytesWaiting() <= 0)
        return;
    m_pending[index] += port->readAll();
    if (m_handling[index])
        return;
    m_handling[index] = true;
    while (!m_pending[index].isEmpty()) {
        const char c = m_pending[index].front();
        m_pending[index].remove(0, 1);
        handleByte(row, c);
        // The port does not notify again while its notification runs:
        // what arrived meanwhile is taken here, or it would wait for the
        // next card.
        if (m_pending[index].isEmpty() && port->bytesWaiting() > 0)
            m_pending[index] += port->readAll();
    }
    m_handling[index] = false;
}

bool IsNoiseByte(unsigned char c)
{
    const bool framing = c == 0x02 || c == 0x03 || c == '\r' || c == '\n';
    return (c < 0x20 && !framing) || c >= 0x7F;
}

void LockDriver::handleByte(int row, char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    if (c >= '0' && c <= '9') {
        setCell(row, DevCol::Received, cell(row, DevCol::Received) + QChar::fromLatin1(byte));
    } else if (c == ';' || c == 0x02) {
        setCell(row, DevCol::Received, QString());
        m_noise[row] = false;
    } else if (c == '?' || c == 0x03 || c == '\r' || c == '\n') {
        fitColumns();
        PunchClockLink *clock = m_host.punchClock;
        const QString digits = cell(row, DevCol::Received);
        const bool noise = std::exchange(m_noise[row], false);
        // Every frame end empties the buffer, taken or not: digits left over
        // would join the next card's into a number nobody holds. And out of
        // the cell before the unlock path yields, so digits that arrive
        // meanwhile start the next card.
        setCell(row, DevCol::Received, QString());
        // A frame with line noise in it (a loose cable, a terminal's escape
        // sequence) holds digits by chance: "2" of an escape is no card.
        if (!clock || !clock->isOpen() || digits.isEmpty() || noise)
            return;
        clock->appendEntry(digits + u',' + cell(row, DevCol::Place) + u',' + cell(row, DevCol::Lock));
        Proc_locks(row, digits);
    } else if (IsNoiseByte(c)) {
        m_noise[row] = true;
    }
}

void LockDriver::Proc_locks(int Ro, const QString &digits)
{
    if (!m_host.punchClock || Ro < kFirstDevice || Ro > kLastDevice)
        return;
    QString name, department;
    m_host.punchClock->ScanIDByCode(digits, name, department);
    if (name.isEmpty())
        return;
    const QString lock = cell(Ro, DevCol::Lock);
    // A reader without a lock of its own opens nothing: an empty name would
    // otherwise match the first unnamed output in the table.
    if (lock.isEmpty())
        return;
    const OutputRef out = FindOutput(m_para, lock);
    if (!out.found())
        return;
    const UnlockRecord record{department, name, cell(Ro, DevCol::Place), lock, Clock::now()};
    if (!OutputPortOpen(m_para, out.row)) {
        addLine(NotOpenedLine(record));
        return;
    }
    setCell(out.row, OutputDelayCol(out.output), m_para.LockDly());
    addLine(UnlockLine(record));
    // Stored after the door opened, and never in its way.
    m_unlocks.push(record);
}

void LockDriver::addLine(const QString &line)
{
    if (m_KsjlQd->count() >= kMaxLogLines)
        delete m_KsjlQd->takeItem(0);
    m_KsjlQd->addItem(line);
    m_KsjlQd->setCurrentRow(m_KsjlQd->count() - 1);
}
