#include "loginfrm.h"

#include "ParaFrm.h"
#include "Privileges.h"
#include "ShellServer.h"
#include "WaitFrm.h"
#include "WorkFolder.h"

#include <Prompt.h>
#include <ReplyKind.h>
#include <ClientTagText.h>
#include <ServApiCommands.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPollMs = 500;
// The exit record's commands wait at most this long each: the program ends
// within two seconds of 退出 even when the server is slow to take them (the
// record is then lost, as when the server is away).
constexpr int kExitReplyWaitMs = 400;
// The login list holds the first operators in the server's order; it is
// filled once a run, so a long operator file does not slow every start.
constexpr int kMaxListedOperators = 100;
constexpr int kComboRows = 16; // rows the drop-down shows at once

const QString kOperatorItem = QStringLiteral("操作员定义");

} // namespace

loginfrm::loginfrm(ParaFrm &para, ShellServer &server, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_para(para)
    , m_server(server)
{
    setObjectName(QStringLiteral("loginfrm"));
    setWindowTitle(QString::fromUtf16(kProgramTitle));
    m_log = std::make_unique<OperationLog>(
        server, [this] { return m_para.Syslog(); }, [this] { return m_UserName->text(); });
    buildWindow();
    // Ends the run at once: quit() would first ask every window to close, and
    // the settings window, which only hides, or a window still waiting for the
    // server would refuse and leave the program running without windows.
    m_exitProgram = [] { QCoreApplication::exit(0); };
    m_server.setSessionHandlers([this](const QString &user) { sessionRestored(user); },
                                [this](const QString &user, const QString &refusal) { sessionRefused(user, refusal); });
}

loginfrm::~loginfrm()
{
    m_server.setSessionHandlers({}, {});
}

void loginfrm::buildWindow()
{
    auto *title = new QLabel(QString::fromUtf16(kProgramTitle), this);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);

    auto *userlab = new QLabel(QStringLiteral("用户名："), this);
    userlab->setObjectName(QStringLiteral("userlab"));
    auto *passlab = new QLabel(QStringLiteral("密  码："), this);
    passlab->setObjectName(QStringLiteral("passlab"));
    auto *label1 = new QLabel(QStringLiteral("操作员："), this);
    label1->setObjectName(QStringLiteral("Label1"));

    m_UserCmb = new QComboBox(this);
    m_UserCmb->setObjectName(QStringLiteral("UserCmb"));
    m_UserCmb->setEditable(false);
    m_UserCmb->setMinimumWidth(200);
    m_txtPS = new QLineEdit(this);
    m_txtPS->setObjectName(QStringLiteral("txtPS"));
    m_txtPS->setEchoMode(QLineEdit::Password);
    m_UserName = new QLineEdit(this);
    m_UserName->setObjectName(QStringLiteral("UserName"));
    // Not editable, but readable: a disabled box greys the name out.
    m_UserName->setReadOnly(true);
    m_UserName->setFocusPolicy(Qt::NoFocus);

    m_Logincmd = new QPushButton(QStringLiteral("登录"), this);
    m_Logincmd->setObjectName(QStringLiteral("Logincmd"));
    m_cancelcmd = new QPushButton(QStringLiteral("退出"), this);
    m_cancelcmd->setObjectName(QStringLiteral("cancelcmd"));
    m_cancelcmd->setToolTip(QStringLiteral("退出系统"));
    m_AboutMe = new QPushButton(QStringLiteral("关于"), this);
    m_AboutMe->setObjectName(QStringLiteral("AboutMe"));
    m_AboutMe->setToolTip(QStringLiteral("关于本系统"));
    // The button under the mouse is framed in blue.
    for (QPushButton *b : {m_Logincmd, m_cancelcmd, m_AboutMe}) {
        b->setMinimumWidth(80);
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #a0a0a0; border-radius: 3px;"
                                        " padding: 4px 14px; background: palette(button); }"
                                        "QPushButton:hover { border: 1px solid rgb(0, 0, 255); }"
                                        "QPushButton:disabled { color: gray; }"));
    }

    auto *grid = new QGridLayout;
    grid->addWidget(userlab, 0, 0);
    grid->addWidget(m_UserCmb, 0, 1);
    grid->addWidget(passlab, 1, 0);
    grid->addWidget(m_txtPS, 1, 1);
    grid->addWidget(label1, 2, 0);
    grid->addWidget(m_UserName, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_AboutMe);
    buttons->addStretch();
    buttons->addWidget(m_Logincmd);
    buttons->addWidget(m_cancelcmd);
    auto *box = new QVBoxLayout(this);
    box->addWidget(title);
    box->addSpacing(8);
    box->addLayout(grid);
    box->addSpacing(8);
    box->addLayout(buttons);
    box->setContentsMargins(24, 16, 24, 16);

    m_Timer1 = new QTimer(this);
    connect(m_Timer1, &QTimer::timeout, this, &loginfrm::pollConnection);
    connect(m_UserCmb, &QComboBox::activated, this, [this] { m_txtPS->setFocus(); });
    m_UserCmb->installEventFilter(this);
    connect(m_txtPS, &QLineEdit::returnPressed, this, &loginfrm::Logincmd_Click);
    connect(m_Logincmd, &QPushButton::clicked, this, &loginfrm::Logincmd_Click);
    connect(m_cancelcmd, &QPushButton::clicked, this, &loginfrm::Exit);
    connect(m_AboutMe, &QPushButton::clicked, this, &loginfrm::aboutRequested);
}

bool loginfrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_UserCmb && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_txtPS->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void loginfrm::Form_Load(const QStringList &args)
{
    const QString whole = args.join(u' ');
    m_para.CfgFile = whole.isEmpty() ? QStringLiteral("ZuvUdo.cfg") : whole;
    const DebugSwitches sw = m_para.LoadClientConfig();
    m_server.startConnection(m_para.ServerIP(), m_para.serverPortNumber(), m_para.ServerID());
    m_server.setConnectionWindowVisible(sw.debugMode != 0);
    m_server.setTrace(sw.debugTrace != 0);
    m_Timer1->start(kPollMs);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_UserCmb->setMaxVisibleItems(kComboRows);
    show();
    activateWindow();
    m_UserCmb->setFocus();
}

void loginfrm::pollConnection()
{
    if (m_server.connected()) {
        // A notice that the server is away is out of date now.
        if (m_awayTold) {
            m_awayTold = false;
            WaitFrm &frm = WaitFrm::instance();
            if (frm.isVisible() && frm.messageText() == unreachableText())
                frm.hide();
        }
        FillUserCombo();
        return;
    }
    if (!isVisible())
        return;
    // A server that went away is looked for while the operator may want to
    // log in, so the window can say whether it is there.
    m_server.keepConnecting();
    // Once a failed attempt: the prompt window hides after a while, and a
    // server still away is said again at the next attempt that fails.
    if (m_server.serverAway() && (!m_awayTold || m_server.failedAttempts() != m_awayToldAttempt))
        tellUnreachable();
}

QString loginfrm::unreachableText() const
{
    return QStringLiteral("无法连接服务器 ") + m_server.serverAddress()
           + QStringLiteral("，系统正在重新尝试连接，请检查服务器是否已经运行。");
}

void loginfrm::tellUnreachable()
{
    m_awayTold = true;
    m_awayToldAttempt = m_server.failedAttempts();
    // Not twice at once: the poll may have told it while the login waited.
    WaitFrm &frm = WaitFrm::instance();
    if (frm.isVisible() && frm.messageText() == unreachableText())
        return;
    frm.DispMsg(unreachableText(), 0, QStringLiteral("无法连接服务器"));
}

void loginfrm::FillUserCombo()
{
    // Filled once connected, and read again each time the window comes back
    // for a re-login: an operator added meanwhile is offered too.
    if ((m_UserCmb->count() > 0 && !m_operatorsStale) || m_fillingOperators)
        return;
    // A nested tick would read the list again while this one waits.
    m_fillingOperators = true;
    QStringList names;
    for (int i = 1; i <= kMaxListedOperators; ++i) {
        const QString name = m_server.listOperators(i);
        if (name.isEmpty())
            break;
        names << name;
    }
    m_fillingOperators = false;
    // A list that could not be read leaves the one shown, for the next tick.
    if (names.isEmpty())
        return;
    m_operatorsStale = false;
    QStringList shown;
    for (int i = 0; i < m_UserCmb->count(); ++i)
        shown << m_UserCmb->itemText(i);
    if (shown == names)
        return;
    const QString current = m_UserCmb->currentText();
    m_UserCmb->clear();
    m_UserCmb->addItems(names);
    if (const int at = m_UserCmb->findText(current); at >= 0)
        m_UserCmb->setCurrentIndex(at);
}

void loginfrm::showEvent(QShowEvent *event)
{
    m_operatorsStale = true;
    QWidget::showEvent(event);
}

void loginfrm::Logincmd_Click()
{
    // One attempt at a time: the waits below let further clicks run.
    if (m_loginRunning)
        return;
    const QString user = m_UserCmb->currentText();
    if (user.isEmpty())
        return;
    m_loginRunning = true;
    m_UserCmb->setEnabled(false);
    m_Logincmd->setEnabled(false);

    qint16 r = m_server.login(user, QString());
    if (r == 0) {
        WaitFrm::instance().DispMsg(QStringLiteral("用户没有密码,必要时请设定操作密码！"), 0,
                                    QStringLiteral("注意"));
        delayMs(m_noPasswordPauseMs);
    } else if (r != 2) {
        r = m_server.login(user, m_txtPS->text());
    }

    switch (r) {
    case 0:
        // The box would otherwise let the next person at a re-login in as
        // this operator without knowing the password.
        m_txtPS->clear();
        LoadOperatorRights(user);
        m_para.setGzrDyTag(QStringLiteral("Load"));
        SaveLogRec(QStringLiteral("登录系统成功"), QStringLiteral("从[") + m_server.localIP()
                                                        + QStringLiteral("]以用户：") + m_UserName->text()
                                                        + QStringLiteral("登录服务"));
        hide();
        emit loggedIn();
        if (m_openMain)
            m_openMain();
        break;
    case 1:
        Prompt::show(QStringLiteral("对不起，你输入的用户名错误!"), QStringLiteral("提示"), Prompt::Ok,
                     Prompt::Warning, this);
        break;
    case 2:
        tellUnreachable();
        break;
    default:
        Prompt::show(QStringLiteral("对不起，你输入的密码错误!"), QStringLiteral("提示"), Prompt::Ok,
                     Prompt::Warning, this);
        m_txtPS->clear();
        m_txtPS->setFocus();
        break;
    }
    m_UserCmb->setEnabled(true);
    m_Logincmd->setEnabled(true);
    m_loginRunning = false;
}

void loginfrm::LoadOperatorRights(const QString &user)
{
    const QString file = m_server.userFileName();
    const QString rec = m_server.readRecord(file, kOperatorItem, user);
    // A read that brought nothing back is as unreadable as an error reply.
    const bool unreadable = rec.isEmpty() || IsErrorReply(rec);
    // Without it every menu entry refuses; the operator hears why.
    if (rec.isEmpty() || ReplyIsFailure(rec))
        WaitFrm::instance().DispMsg(kReadFailedNotice, 0, kReadFailedTitle);
    if (unreadable) {
        m_userNameTag.clear();
    } else {
        const QString field = ClientGetTagValue(rec, QStringLiteral("岗位码"));
        int count = 2;
        if (field.isEmpty())
            count = m_server.listOperators(1).isEmpty() ? 0 : m_server.listOperators(2).isEmpty() ? 1 : 2;
        m_userNameTag = PrivilegesOfRecord(field, count);
    }
    const QString name = unreadable ? QString() : ClientGetTagValue(rec, QStringLiteral("姓名"));
    m_UserName->setText(name.isEmpty() ? user : name);
}

void loginfrm::sessionRestored(const QString &user)
{
    // As a login does, without its log record: the rights may have changed
    // while the server was away.
    LoadOperatorRights(user);
}

void loginfrm::sessionRefused(const QString &user, const QString &refusal)
{
    // Nothing goes on as this operator: the gates refuse until a login.
    m_userNameTag.clear();
    // Told after the waiting command has had its failure, not inside its wait.
    QTimer::singleShot(0, this, [this, user, refusal] {
        if (m_exiting)
            return;
        emit sessionLost();
        m_txtPS->clear();
        show();
        raise();
        activateWindow();
        Prompt::show(QStringLiteral("与服务器的连接已恢复，但操作员“%1”没能自动重新登录（%2），请重新登录！")
                         .arg(user, refusal),
                     QStringLiteral("重新登录"), Prompt::Ok, Prompt::Warning, this);
        m_txtPS->setFocus();
    });
}

void loginfrm::SaveLogRec(const QString &Cz, const QString &Bz)
{
    m_log->SaveLogRec(Cz, Bz);
}

QString loginfrm::loginName() const
{
    return m_UserCmb->currentText();
}

QString loginfrm::operatorName() const
{
    return m_UserName->text();
}

bool loginfrm::hasPrivilege(const QString &name) const
{
    return HasPrivilege(m_userNameTag, name);
}

void loginfrm::Exit()
{
    // One exit a run: the log waits let a second click or a close of the
    // window in, and the event loop may still run a moment after the end was
    // asked for.
    if (m_exiting)
        return;
    m_exiting = true;
    if (m_server.connected()) {
        const int wait = m_server.replyTimeoutMs();
        if (wait > kExitReplyWaitMs)
            m_server.setReplyTimeoutMs(kExitReplyWaitMs);
        SaveLogRec(QStringLiteral("退出系统"), QString());
        if (wait > kExitReplyWaitMs)
            m_server.setReplyTimeoutMs(wait);
    }
    WorkFolder::removeTemporaryPhotos();
    if (m_exitProgram)
        m_exitProgram();
}

void loginfrm::closeEvent(QCloseEvent *event)
{
    Exit();
    event->accept();
}

void loginfrm::delayMs(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
