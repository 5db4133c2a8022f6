#include "LockFrm.h"

#include "DeviceTable.h"
#include "PunchClockLink.h"

#include <ClientConfig.h>
#include <CommonSub.h>
#include <FlexGrid.h>
#include <WaitScope.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 500;
constexpr int kCols = 5;
constexpr int kColName = 1;
constexpr int kColDelay = 2;
constexpr int kColDevRow = 3;
constexpr int kColOutput = 4;
const QString kHoldOpen = QStringLiteral("7200"); // one hour of 0.5 s ticks

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

LockFrm::LockFrm(SettingsAccess &devices, PunchClockLink &punchClock, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_devices(devices)
    , m_punchClock(punchClock)
{
    setObjectName(QStringLiteral("LockFrm"));
    setWindowTitle(QStringLiteral("门锁控制"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_LockGrid = new FlexGrid(this);
    m_LockGrid->setObjectName(QStringLiteral("LockGrid"));
    m_LockGrid->setToolTip(QStringLiteral("双击设定为默认门锁"));

    m_CmGate = new QLineEdit(this);
    m_CmGate->setObjectName(QStringLiteral("CmGate"));
    m_CmGate->setToolTip(QStringLiteral("每次发生考勤动作都要打开的门锁名称（输出设备）。"));
    m_OpenCnt = new QLineEdit(QStringLiteral("30"), this);
    m_OpenCnt->setObjectName(QStringLiteral("OpenCnt"));
    m_OpenCnt->setToolTip(QStringLiteral("每次开锁持续时间，单位是0。5秒"));
    m_OpenCnt->setMaximumWidth(80);

    auto button = [this](const QString &name, const QString &caption, QStyle::StandardPixmap icon,
                         const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setToolTip(tip);
        b->setMinimumWidth(72);
        return b;
    };
    m_CmdOpen = button(QStringLiteral("CmdOpen"), QStringLiteral("开锁"), QStyle::SP_DialogOpenButton,
                       QStringLiteral("开选定的锁，双击时，常开1个小时"));
    m_CmdLock = button(QStringLiteral("CmdLock"), QStringLiteral("锁门"), QStyle::SP_DialogCloseButton,
                       QStringLiteral("立即锁门"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("默认门锁"), this), 0, 0);
    fields->addWidget(m_CmGate, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("开锁延时"), this), 1, 0);
    fields->addWidget(m_OpenCnt, 1, 1, Qt::AlignLeft);
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(fields, 1);
    bottom->addWidget(m_CmdOpen);
    bottom->addWidget(m_CmdLock);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_LockGrid, 1);
    top->addLayout(bottom);

    connect(m_CmdOpen, &QToolButton::clicked, this, &LockFrm::CmdOpen_Click);
    connect(m_CmdLock, &QToolButton::clicked, this, &LockFrm::CmdLock_Click);
    m_CmdOpen->installEventFilter(this);
    connect(m_LockGrid, &FlexGrid::doubleClicked, this, [this](int, int) { LockGrid_DblClick(); });

    m_Timer1 = new QTimer(this);
    m_Timer1->setInterval(kTickMs);
    connect(m_Timer1, &QTimer::timeout, this, &LockFrm::Timer1_Timer);
    resize(460, 320);
}

void LockFrm::Form_Load()
{
    m_LockGrid->setCols(kCols);
    m_LockGrid->setRows(1);
    m_LockGrid->setFixedRows(1);
    m_LockGrid->setFixedCols(0);
    const QStringList headers = {u"序号"_qs, u"输出设备"_qs, u"开锁延时"_qs, u"设备行号"_qs, u"设备序号"_qs};
    for (int col = 0; col < kCols; ++col)
        m_LockGrid->setTextMatrix(0, col, headers[col]);
    m_LockGrid->setColAlignment(0, Qt::AlignCenter);
    for (int row = kFirstDevice; row <= kLastDevice; ++row)
        for (int k = 1; k <= 2; ++k) {
            const QString name = m_devices.deviceCell(row, OutputNameCol(k));
            if (name.isEmpty())
                continue;
            const int r = m_LockGrid->Rows();
            m_LockGrid->setRows(r + 1);
            m_LockGrid->setTextMatrix(r, 0, TwoDigits(r));
            m_LockGrid->setTextMatrix(r, kColName, name);
            m_LockGrid->setTextMatrix(r, kColDelay, countdownText(row, OutputDelayCol(k)));
            m_LockGrid->setTextMatrix(r, kColDevRow, TwoDigits(row));
            m_LockGrid->setTextMatrix(r, kColOutput, QString::number(k));
        }
    if (m_LockGrid->Rows() > 1) {
        m_LockGrid->setRow(1);
        m_LockGrid->setCol(kColName);
    }
    AutoFitColumns(*m_LockGrid, this);
    if (!m_punchClock.isOpen()) {
        // The punch clock's opening waits for the server.
        WaitScope scope(this);
        m_punchClock.open();
    }
    // Only a registration made while the console is open opens its gate: a
    // mark left from before would open the door for nobody standing there.
    m_punchClock.setKqqdTag(QString());
    show();
    m_Timer1->start();
    if (m_LockGrid->Rows() == 2)
        LockGrid_DblClick();
}

int LockFrm::selectedRow() const
{
    const int row = m_LockGrid->Row();
    return row >= 1 && row < m_LockGrid->Rows() ? row : 0;
}

bool LockFrm::countdownCell(int gridRow, int &devRow, int &devCol) const
{
    bool ok = false;
    devRow = m_LockGrid->TextMatrix(gridRow, kColDevRow).toInt(&ok);
    if (!ok || devRow < kFirstDevice || devRow > kLastDevice)
        return false;
    devCol = OutputDelayCol(m_LockGrid->TextMatrix(gridRow, kColOutput) == u"1" ? 1 : 2);
    return true;
}

void LockFrm::setCountdown(int gridRow, const QString &value)
{
    int devRow = 0, devCol = 0;
    // A countdown on a port that is not open would show a door opening
    // that stays shut.
    if (gridRow > 0 && countdownCell(gridRow, devRow, devCol) && OutputPortOpen(m_devices, devRow))
        m_devices.setDeviceCell(devRow, devCol, value);
}

QString LockFrm::countdownText(int devRow, int devCol) const
{
    return OutputPortOpen(m_devices, devRow) ? m_devices.deviceCell(devRow, devCol) : kPortNotOpen;
}

void LockFrm::LockGrid_DblClick()
{
    if (const int row = selectedRow())
        m_CmGate->setText(m_LockGrid->TextMatrix(row, kColName));
}

void LockFrm::CmdOpen_Click()
{
    setCountdown(selectedRow(), m_OpenCnt->text());
    m_minimizeCount = 2;
}

void LockFrm::CmdOpen_DblClick()
{
    setCountdown(selectedRow(), kHoldOpen);
    m_minimizeCount = 2;
}

void LockFrm::CmdLock_Click()
{
    setCountdown(selectedRow(), QStringLiteral("0"));
    m_minimizeCount = 2;
}

void LockFrm::Timer1_Timer()
{
    for (int row = 1; row < m_LockGrid->Rows(); ++row) {
        int devRow = 0, devCol = 0;
        if (countdownCell(row, devRow, devCol))
            m_LockGrid->setTextMatrix(row, kColDelay, countdownText(devRow, devCol));
    }
    const QString gate = m_CmGate->text();
    if (!gate.isEmpty() && m_punchClock.isOpen() && !m_punchClock.kqqdTag().isEmpty()) {
        for (int row = 1; row < m_LockGrid->Rows(); ++row)
            if (m_LockGrid->TextMatrix(row, kColName) == gate) {
                setCountdown(row, m_OpenCnt->text());
                m_punchClock.setKqqdTag(QString());
                break;
            }
    }
    if (m_minimizeCount > 0 && --m_minimizeCount == 0)
        showMinimized();
}

bool LockFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_CmdOpen && event->type() == QEvent::MouseButtonDblClick) {
        CmdOpen_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
