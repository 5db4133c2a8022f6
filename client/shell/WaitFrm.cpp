#include "WaitFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

WaitFrm &WaitFrm::instance()
{
    static WaitFrm *frm = nullptr;
    if (!frm) {
        frm = new WaitFrm;
        // The window lives as long as the application's event loop, not longer.
        QObject::connect(frm, &QObject::destroyed, [] { frm = nullptr; });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, frm, &QObject::deleteLater);
    }
    return *frm;
}

WaitFrm::WaitFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_Prmpt(new QLabel(this))
    , m_Msg(new QLabel(this))
    , m_Loglist(new QComboBox(this))
    , m_Command1(new QPushButton(QStringLiteral("等待"), this))
    , m_Timer1(new QTimer(this))
{
    setWindowTitle(QStringLiteral("系统提示"));
    setObjectName(QStringLiteral("WaitFrm"));
    m_Prmpt->setObjectName(QStringLiteral("Prmpt"));
    m_Msg->setObjectName(QStringLiteral("Msg"));
    // Notices carry names and values from records.
    m_Prmpt->setTextFormat(Qt::PlainText);
    m_Msg->setTextFormat(Qt::PlainText);
    m_Loglist->setObjectName(QStringLiteral("Loglist"));
    m_Command1->setObjectName(QStringLiteral("Command1"));

    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPointSizeF(10.5);
    titleFont.setBold(true);
    m_Prmpt->setFont(titleFont);
    m_Msg->setWordWrap(true);
    m_Msg->setMinimumSize(320, 48);
    m_Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Loglist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Loglist->setMinimumContentsLength(30);

    auto *top = new QHBoxLayout;
    top->addWidget(m_Prmpt, 1);
    top->addWidget(m_Command1);
    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(m_Msg, 1);
    box->addWidget(m_Loglist);

    m_Timer1->setSingleShot(false);
    connect(m_Timer1, &QTimer::timeout, this, &WaitFrm::onTimer1);
    // "等待" only stops the countdown; the notice stays until the window
    // loses the foreground or is activated again.
    connect(m_Command1, &QPushButton::clicked, m_Timer1, &QTimer::stop);
    connect(m_Command1, &QPushButton::clicked, this, [this] { m_operatorActed = true; });
    // Another window of the program taking the foreground ends the notice;
    // the window's own activation event alone is not sent on every platform.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (!isVisible() || !focus)
            return;
        if (focus == windowHandle())
            startCountdown();
        else
            onDeactivated();
    });
    qApp->installEventFilter(this);
}

void WaitFrm::DispMsg(const QString &M, int i, const QString &Pr)
{
    Q_UNUSED(i);
    m_operatorActed = false;
    m_arrivalSerial = m_inputSerial;
    show();
    m_Prmpt->setText(Pr + u':');
    m_Msg->setText(M);
    if (m_Loglist->count() > kPromptHistoryLimit)
        m_Loglist->removeItem(0);
    m_Loglist->addItem(Pr + u':' + M);
    m_Loglist->setCurrentIndex(m_Loglist->count() - 1);
    startCountdown();
}

QString WaitFrm::promptText() const
{
    return m_Prmpt->text();
}

QString WaitFrm::messageText() const
{
    return m_Msg->text();
}

QStringList WaitFrm::history() const
{
    QStringList out;
    out.reserve(m_Loglist->count());
    for (int k = 0; k < m_Loglist->count(); ++k)
        out << m_Loglist->itemText(k);
    return out;
}

bool WaitFrm::countingDown() const
{
    return m_Timer1->isActive();
}

void WaitFrm::startCountdown()
{
    m_Timer1->start(m_hideDelayMs);
}

void WaitFrm::onTimer1()
{
    m_Timer1->stop();
    hide();
}

void WaitFrm::onDeactivated()
{
    if (m_operatorActed)
        onTimer1();
}

bool WaitFrm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (!event->spontaneous() || !watched->isWidgetType()
        || (t != QEvent::KeyPress && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(watched, event);
    if (event != m_lastInput) {
        m_lastInput = event;
        ++m_inputSerial;
    }
    if (isVisible() && m_inputSerial > m_arrivalSerial) {
        m_operatorActed = true;
        // A key or a click in another window: the operator has turned away
        // from the notice, whatever window the focus stood in before.
        QWidget *target = static_cast<QWidget *>(watched)->window();
        if (target != this)
            onTimer1();
    }
    return QWidget::eventFilter(watched, event);
}

void WaitFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isVisible()) {
        if (isActiveWindow())
            startCountdown();
        else
            onDeactivated();
    }
    QWidget::changeEvent(event);
}
