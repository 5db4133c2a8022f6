#include "Userfrm.h"

#include "Clock.h"
#include "DatabaseTree.h"
#include "DatabaseTreeWidget.h"
#include "DurableFile.h"
#include "GbkCodec.h"
#include "Prompt.h"
#include "ServerPath.h"
#include "TagText.h"
#include "VirtualSvr.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

const QString kOperatorItem = QStringLiteral("操作员定义");
const QString kFirstOperator = QStringLiteral("USER");

// Long enough to resist guessing at the login; no look-alike characters, so
// it can be read off the screen and typed.
constexpr int kGeneratedPasswordLength = 12;
const char kPasswordAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";

// The tree view's parse depth for an edited record: the record and its
// fields come up expanded.
constexpr int kEditDepth = 10;

QString generatedPassword()
{
    QString pw;
    const int n = int(sizeof(kPasswordAlphabet)) - 1;
    for (int i = 0; i < kGeneratedPasswordLength; ++i)
        pw += QLatin1Char(kPasswordAlphabet[QRandomGenerator::system()->bounded(n)]);
    return pw;
}

// A typed "<" or ">" would change what the record means.
QString fieldText(const QString &typed)
{
    QString t = typed;
    t.replace(u'<', QChar(0xFF1C)).replace(u'>', QChar(0xFF1E));
    return t;
}

// Multi-line boxes keep their lines CR LF separated, as every text on disk.
QString multiLineText(const QPlainTextEdit *box)
{
    QString t = box->toPlainText();
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', QLatin1String("\r\n"));
    return t;
}

void setMultiLineText(QPlainTextEdit *box, QString text)
{
    box->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString programTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Tesselsvr") : name;
}

} // namespace

QString FirstOperatorFileText(const QDateTime &now, const QString &password)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("<库说明>") + crlf + QStringLiteral("  <创建人>自动创建</创建人>") + crlf
           + QStringLiteral("  <创建日期>") + now.toString(QStringLiteral("MM-dd-yyyy"))
           + QStringLiteral("</创建日期>") + crlf + QStringLiteral("  <创建时间>")
           + now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("</创建时间>") + crlf
           + QStringLiteral("</库说明>") + crlf + QStringLiteral("<操作员定义>") + crlf
           + QStringLiteral("  <USER>") + crlf + QStringLiteral("    <姓名>user</姓名>") + crlf
           + QStringLiteral("    <密码>") + fieldText(password) + QStringLiteral("</密码>") + crlf
           + QStringLiteral("  </USER>") + crlf + QStringLiteral("</操作员定义>") + crlf;
}

Userfrm::Userfrm(const QString &file, QWidget *owner, TreeDataAccess *access)
    : QWidget(owner, Qt::Window)
    , m_file(file)
    , m_access(access ? access : &VirtualSvr::shared())
{
    setObjectName(QStringLiteral("Userfrm"));
    setWindowTitle(QStringLiteral("用户管理"));
    setAttribute(Qt::WA_DeleteOnClose);

    QEXTrVw = new DatabaseTreeWidget(this);
    QEXTrVw->setObjectName(QStringLiteral("QEXTrVw"));
    QEXTrVw->setDataAccess(m_access);
    QEXTrVw->setMinimumWidth(240);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    auto line = [&](const char *name) {
        auto *box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto lines = [&](const char *name) {
        auto *box = new QPlainTextEdit(frame);
        box->setObjectName(QLatin1String(name));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        return box;
    };
    UserID = line("UserID");
    UserPass = line("UserPass");
    UserPass->setEchoMode(QLineEdit::Password);
    UserPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    UserPass->setPlaceholderText(QStringLiteral("不修改请留空"));
    UserName = line("UserName");
    UserPriv = lines("UserPriv");
    UserIP = line("UserIP");
    UserMAC = line("UserMAC");
    UserTC = lines("UserTC");
    const struct
    {
        const char *label;
        QWidget *box;
    } rows[] = {{"用户名", UserID},  {"用户密码", UserPass}, {"用户姓名", UserName},
                {"用户权限", UserPriv}, {"用户IP", UserIP},    {"用户MAC", UserMAC},
                {"限制时段", UserTC}};
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(QString::fromUtf8(r.label), frame);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        label->setBuddy(r.box);
        const bool tall = qobject_cast<QPlainTextEdit *>(r.box) != nullptr;
        grid->addWidget(label, row, 0, tall ? Qt::AlignTop | Qt::AlignRight : Qt::AlignRight);
        grid->addWidget(r.box, row, 1);
        ++row;
    }
    grid->setRowStretch(3, 2);
    grid->setRowStretch(6, 1);

    auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setEnabled(false);
        return b;
    };
    Add_record = button("Add_record", "增加用户");
    Del_record = button("Del_record", "删除用户");
    Modify_field = button("Modify_field", "修改内容");
    Save_cmd = button("Save_cmd", "保存");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {Add_record, Del_record, Modify_field, Save_cmd})
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addWidget(frame, 1);
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addWidget(QEXTrVw, 1);
    main->addLayout(right, 1);
    resize(640, 440);

    connect(QEXTrVw, &QTreeWidget::itemClicked, this, &Userfrm::QEXTrVw_Click);
    connect(QEXTrVw, &QTreeWidget::itemDoubleClicked, this, &Userfrm::QEXTrVw_DblClick);
    connect(Add_record, &QPushButton::clicked, this, &Userfrm::Add_record_Click);
    connect(Modify_field, &QPushButton::clicked, this, &Userfrm::Modify_field_Click);
    connect(Del_record, &QPushButton::clicked, this, &Userfrm::Del_record_Click);
    connect(Save_cmd, &QPushButton::clicked, this, &Userfrm::Save_cmd_Click);
    QEXTrVw->installEventFilter(this);
    UserID->installEventFilter(this);
    UserIP->installEventFilter(this);
}

Userfrm::~Userfrm() = default;

QString Userfrm::firstPassword()
{
    QString pw;
    if (m_passwordSource) {
        pw = m_passwordSource();
    } else if (!Prompt::headless()) {
        pw = QInputDialog::getText(this, QStringLiteral("用户管理"),
                                   QStringLiteral("用户库不存在，将创建操作员 USER。\n请设置它的密码："),
                                   QLineEdit::Password);
    }
    if (pw.isEmpty()) {
        pw = generatedPassword();
        Prompt::info(QStringLiteral("已创建操作员 USER，初始密码为：%1\n此密码只显示这一次，请记下并尽快修改。").arg(pw),
                     programTitle(), this);
    }
    return pw;
}

bool Userfrm::createOperatorFile()
{
    const ResolvedPath path = ServerPath::resolve(m_file);
    if (!path)
        return false;
    const QString password = firstPassword();
    QSaveFile out(path.local);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(GbkCodec::encode(FirstOperatorFileText(Clock::now(), password)));
    return CommitDurably(out);
}

void Userfrm::Form_Load()
{
    if (!m_file.isEmpty() && !ServerPath::fileExists(m_file))
        createOperatorFile();
    show();
    LoadTree(m_file, *QEXTrVw, 1);
}

void Userfrm::closeEvent(QCloseEvent *event)
{
    if (QEXTrVw->busy()) {
        QEXTrVw->setTreeTag(QStringLiteral("Abort"));
        event->ignore();
        return;
    }
    event->accept();
}

void Userfrm::QEXTrVw_Click()
{
    EnableEditButtons(*this, *QEXTrVw);
    QTreeWidgetItem *node = QEXTrVw->currentItem();
    if (node && node->childCount() == 0) {
        // A password is never shown, not even its length.
        const QString tag = node->text(0) == QStringLiteral("密码") ? QStringLiteral("*")
                                                                  : DatabaseTreeWidget::tagOf(node);
        QEXTrVw->setToolTip(node->text(0) + QLatin1String(" = ") + tag);
    }
}

void Userfrm::QEXTrVw_DblClick()
{
    if (QEXTrVw->busy())
        return;
    QString key = DatabaseTreeWidget::keyOf(QEXTrVw->currentItem());
    const int first = key.indexOf(u' ');
    if (first < 0)
        return;
    const int second = key.indexOf(u' ', first + 1);
    UserID->setText(key.mid(first + 1, second < 0 ? -1 : second - first - 1));
    if (second >= 0)
        key = key.left(second);
    const QString t = SubtreeToTagText(*QEXTrVw, key);
    UserName->setText(GetTagValue(t, QStringLiteral("姓名")));
    // The password box starts empty: a blank keeps the stored password.
    UserPass->clear();
    setMultiLineText(UserPriv, GetTagValue(t, QStringLiteral("岗位码")));
    UserIP->setText(GetTagValue(t, QStringLiteral("IP地址")));
    UserMAC->setText(GetTagValue(t, QStringLiteral("MAC地址")));
    setMultiLineText(UserTC, GetTagValue(t, QStringLiteral("限制时段")));
}

bool Userfrm::boxesEmpty() const
{
    return UserName->text().isEmpty() && UserPass->text().isEmpty() && UserPriv->toPlainText().isEmpty()
           && UserIP->text().isEmpty() && UserMAC->text().isEmpty() && UserTC->toPlainText().isEmpty();
}

QString Userfrm::recordValueFromBoxes(const QString &storedPassword) const
{
    const QString password = UserPass->text().isEmpty() ? storedPassword : UserPass->text();
    QString value;
    value = PutTagValue(value, QStringLiteral("姓名"), fieldText(UserName->text()));
    value = PutTagValue(value, QStringLiteral("密码"), fieldText(password));
    value = SetTagValue(value, QStringLiteral("岗位码"), fieldText(multiLineText(UserPriv)));
    value = SetTagValue(value, QStringLiteral("IP地址"), fieldText(UserIP->text()));
    value = SetTagValue(value, QStringLiteral("MAC地址"), fieldText(UserMAC->text()));
    value = SetTagValue(value, QStringLiteral("限制时段"), fieldText(multiLineText(UserTC)));
    return value;
}

void Userfrm::Add_record_Click()
{
    if (QEXTrVw->busy())
        return;
    const QString id = UserID->text().trimmed().toUpper();
    // A blank would split the node key; "<" and ">" would change the file.
    if (id.isEmpty() || id.contains(u' ') || id.contains(u'<') || id.contains(u'>'))
        return;
    UserID->setText(id);
    if (UserName->text().size() < 2) {
        Prompt::show(QStringLiteral("请输入用户姓名"), programTitle(), Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    const QString key = kOperatorItem + u' ' + id;
    if (NodeExists(*QEXTrVw, key) == 1) {
        Prompt::show(QStringLiteral("用户已经存在！"), programTitle(), Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    QEXTrVw->addNode(kOperatorItem, key, id);
    TagTextToNodes(*QEXTrVw, key, recordValueFromBoxes(QString()), kEditDepth);
    MarkRecordChanged(*QEXTrVw, QStringLiteral("Add"), key);
    Save_cmd->setEnabled(true);
}

void Userfrm::Modify_field_Click()
{
    if (QEXTrVw->busy())
        return;
    QString key = DatabaseTreeWidget::keyOf(QEXTrVw->currentItem());
    if (key.isEmpty()) {
        Prompt::show(QStringLiteral("请先选择要修改内容的用户"), programTitle(), Prompt::Ok,
                     Prompt::NoIcon, this);
        return;
    }
    const int first = key.indexOf(u' ');
    if (first < 0)
        return;
    const int second = key.indexOf(u' ', first + 1);
    if (second >= 0)
        key = key.left(second);
    const QString record = key.mid(first + 1);
    if (UserID->text() != record) {
        Prompt::show(QStringLiteral("如果要修改用户名，请删除重建！"), programTitle(), Prompt::Ok,
                     Prompt::NoIcon, this);
        return;
    }
    // All boxes empty: the value is empty and the record keeps its fields.
    QString value;
    if (!boxesEmpty()) {
        const QString stored = GetTagValue(SubtreeToTagText(*QEXTrVw, key), QStringLiteral("密码"));
        value = recordValueFromBoxes(stored);
    }
    TagTextToNodes(*QEXTrVw, key, value, kEditDepth);
    MarkRecordChanged(*QEXTrVw, QStringLiteral("Modify"), key);
    Save_cmd->setEnabled(true);
}

void Userfrm::Del_record_Click()
{
    if (QEXTrVw->busy())
        return;
    const QString key = DatabaseTreeWidget::keyOf(QEXTrVw->currentItem());
    if (key.count(u' ') != 1)
        return;
    const auto answer = Prompt::show(QStringLiteral("这是一个含有许多信息的记录，真的要删除吗？"),
                                     QStringLiteral("注  意"), Prompt::Yes | Prompt::No,
                                     Prompt::Question, this);
    if (answer != Prompt::Yes)
        return;
    RemoveRecordNode(*QEXTrVw);
    Save_cmd->setEnabled(true);
}

void Userfrm::Save_cmd_Click()
{
    if (QEXTrVw->busy())
        return;
    Save_cmd->setEnabled(false);
    // The merge with what others wrote since the load reads the file itself.
    VirtualSvr::FreshReads fresh(m_access);
    SaveTree(m_file, *QEXTrVw);
}

bool Userfrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    const bool typed = !c.isNull() && c.unicode() >= 0x20 && c.unicode() != 0x7F;

    if (watched == QEXTrVw) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || c == u'\n') {
            QEXTrVw_DblClick();
            return true;
        }
        return typed; // typed keys would jump the selection by name
    }
    if (watched == UserID) {
        if (c >= u'a' && c <= u'z') {
            UserID->insert(c.toUpper());
            return true;
        }
        return c == u' ' || c == u'<' || c == u'>';
    }
    if (watched == UserIP) {
        if (key->key() == Qt::Key_Escape) {
            UserIP->clear();
            return true;
        }
        // "?" asks the login to learn the address, "," separates addresses.
        if (typed && !(c.isDigit() && c.unicode() < 0x80) && c != u'.' && c != u'?' && c != u',')
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

Userfrm *ShowUserfrm(QPointer<Userfrm> &open, QWidget *owner, const QString &file)
{
    if (!open) {
        open = new Userfrm(file, owner);
        open->Form_Load();
    } else {
        open->show();
        open->raise();
        open->activateWindow();
    }
    return open;
}
