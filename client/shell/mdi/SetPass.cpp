#include "SetPass.h"

#include <ClientLogin.h>
#include <ClientTagText.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <ShellServer.h>
#include <WaitScope.h>
#include <WindowEffects.h>
#include <loginfrm.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kOperatorItem = QStringLiteral("操作员定义");
const QString kPasswordField = QStringLiteral("密码");
const QString kLogContent = QStringLiteral("修改密码");
constexpr int kZoomSteps = 1000;

QString programTitle()
{
    return QString::fromUtf16(kProgramTitle);
}

QIcon keyIcon()
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 170, 40));
    p.drawEllipse(QRectF(4, 12, 16, 16));
    p.drawRect(QRectF(18, 18, 18, 4));
    p.drawRect(QRectF(30, 22, 3, 6));
    p.drawRect(QRectF(24, 22, 3, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8, 16, 8, 8));
    return QIcon(pm);
}

} // namespace

QString NewPasswordProblem(const QString &password)
{
    // No operator is left without a password from here: the server would
    // let anybody in under that name.
    if (password.isEmpty())
        return QStringLiteral("新密码不能为空！");
    // The login refuses longer passwords before it sends anything, so such
    // a password could never be used again.
    if (password.size() > kMaxPasswordLength)
        return QStringLiteral("新密码不能超过%1个字符！").arg(kMaxPasswordLength);
    // A tag inside the value would become a field of the operator's record.
    if (password.contains(u'<') || password.contains(u'>'))
        return QStringLiteral("新密码中不能含有“<”或“>”！");
    return {};
}

PasswordChange ChangeOwnPassword(ShellServer &server, const QString &user, const QString &oldPass,
                                 const QString &newPass)
{
    if (server.login(user, oldPass) != 0)
        return PasswordChange::NotProved;
    const QString file = server.userFileName();
    const QString record = server.readRecord(file, kOperatorItem, user);
    // A refused read comes back as the whole reply: writing that back would
    // replace the operator's record with an error text.
    if (record.trimmed().isEmpty() || IsErrorReply(record))
        return PasswordChange::NotSaved;
    const QString changed = ClientSetTagValue(record, kPasswordField, newPass);
    if (server.modifyRecord(file, kOperatorItem, user, changed) != 0)
        return PasswordChange::NotSaved;
    // The connection's own re-login after an outage needs the new one.
    server.passwordChanged(user, newPass);
    return PasswordChange::Changed;
}

SetPass::SetPass(loginfrm &login, ShellServer &server, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_login(login)
    , m_server(server)
{
    setObjectName(QStringLiteral("SetPass"));
    setWindowTitle(QStringLiteral("修改个人密码"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto edit = [this](const char16_t *name, const QString &tip) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf16(name));
        e->setToolTip(tip);
        return e;
    };
    m_UserName = edit(u"UserName", {});
    m_UserID = edit(u"UserID", {});
    for (QLineEdit *e : {m_UserName, m_UserID}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_OldPass = edit(u"OldPass", QStringLiteral("请输入当前使用的密码"));
    m_NewPass = edit(u"NewPass", QStringLiteral("请输入新的密码"));
    m_ReTypePass = edit(u"ReTypePass", QStringLiteral("请再次输入新的密码，防止错误发生"));
    for (QLineEdit *e : {m_OldPass, m_NewPass, m_ReTypePass})
        e->setEchoMode(QLineEdit::Password);
    // Each box shows its own mask character for every typed character.
    setStyleSheet(QStringLiteral("QLineEdit#OldPass, QLineEdit#ReTypePass { lineedit-password-character: 42; }"
                                 "QLineEdit#NewPass { lineedit-password-character: 45; }"));

    m_Image1 = new QToolButton(this);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    m_Image1->setToolTip(QStringLiteral("执行设定密码操作"));
    m_Image1->setIcon(keyIcon());
    m_Image1->setIconSize(QSize(40, 40));
    m_Image1->setAutoRaise(true);
    connect(m_Image1, &QToolButton::clicked, this, &SetPass::Image1_Click);

    auto *grid = new QGridLayout;
    const QString captions[] = {QStringLiteral("使用者："), QStringLiteral("用户名："), QStringLiteral("旧密码："),
                                QStringLiteral("新密码："), QStringLiteral("再确认：")};
    QLineEdit *boxes[] = {m_UserName, m_UserID, m_OldPass, m_NewPass, m_ReTypePass};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    grid->addWidget(m_Image1, 2, 2, 3, 1, Qt::AlignCenter);
    auto *box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->setContentsMargins(20, 16, 20, 16);
    resize(360, 200);

    m_UserName->setText(m_login.operatorName());
    m_UserID->setText(m_login.loginName());
    m_OldPass->setFocus();
}

void SetPass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        QTimer::singleShot(0, this, [this] { ZoomOpen(this, kZoomSteps); });
    }
}

void SetPass::Image1_Click()
{
    if (IsWaiting(this))
        return;
    if (m_NewPass->text() != m_ReTypePass->text()) {
        Prompt::show(QStringLiteral("新密码和再确认的密码不相同？"), programTitle(), Prompt::Ok, Prompt::NoIcon, this);
        m_NewPass->clear();
        m_ReTypePass->clear();
        return;
    }
    const QString user = m_UserID->text();
    if (user.isEmpty())
        return;
    if (const QString problem = NewPasswordProblem(m_NewPass->text()); !problem.isEmpty()) {
        Prompt::show(problem, programTitle(), Prompt::Ok, Prompt::Warning, this);
        return;
    }

    // A close asked for meanwhile (another window of the program taking the
    // focus) is carried out after the change, never in its middle.
    WaitScope scope(this);
    m_Image1->setEnabled(false);
    const PasswordChange result = ChangeOwnPassword(m_server, user, m_OldPass->text(), m_NewPass->text());
    switch (result) {
    case PasswordChange::NotProved:
        m_login.SaveLogRec(kLogContent, QStringLiteral("验证失败"));
        Prompt::show(QStringLiteral("用户名与密码不匹配！"), QStringLiteral("验证失败！"), Prompt::Ok,
                     Prompt::Critical, this);
        m_OldPass->clear();
        m_NewPass->clear();
        m_ReTypePass->clear();
        break;
    case PasswordChange::NotSaved:
        Prompt::show(QStringLiteral("密码修改失败！"), programTitle(), Prompt::Ok, Prompt::NoIcon, this);
        m_login.SaveLogRec(kLogContent, QStringLiteral("保存失败"));
        break;
    case PasswordChange::Changed:
        Prompt::show(QStringLiteral("密码成功修改！"), programTitle(), Prompt::Ok, Prompt::NoIcon, this);
        m_closeWhenDone = true;
        m_login.SaveLogRec(kLogContent, QStringLiteral("成功"));
        break;
    }
    m_Image1->setEnabled(true);
    if (m_closeWhenDone)
        close();
}

void SetPass::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &SetPass::closeIfOtherWindowActive);
}

// A message box of the window's own, or another program taking the focus,
// leaves the window open; another window of this program closes it.
void SetPass::closeIfOtherWindowActive()
{
    if (isActiveWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    QWidget *active = QApplication::activeWindow();
    if (!active || active == this)
        return;
    close();
}
