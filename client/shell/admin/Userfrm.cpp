#include "Userfrm.h"

#include <ShellEnv.h>

#include <ClientConfig.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <DatabaseTree.h>
#include <DatabaseTreeWidget.h>
#include <GateTable.h>
#include <Numbers.h>
#include <Prompt.h>
#include <QueryText.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WindowEffects.h>
#include <loginfrm.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Records carry their fields nested no deeper than this.
constexpr int kFieldDepth = 10;
// The opening effect of the window.
constexpr int kZoomSteps = 1000;
constexpr int kEnter = 13;
constexpr int kCtrlEnter = 10;

const QString kCrLf = QStringLiteral("\r\n");

QString programTitle()
{
    return QString::fromUtf16(kProgramTitle);
}

void message(QWidget *parent, const QString &text, const QString &title = QString())
{
    Prompt::show(text, title.isEmpty() ? programTitle() : title, Prompt::Ok, Prompt::NoIcon, parent);
}

// The record part of a record's or a field's key: item, blank, record name.
QString recordKeyOf(const QString &key)
{
    const int first = key.indexOf(u' ');
    if (first < 0)
        return QString();
    const int second = key.indexOf(u' ', first + 1);
    return second < 0 ? key : key.left(second);
}

QString recordNameOf(const QString &recordKey)
{
    return recordKey.mid(recordKey.indexOf(u' ') + 1);
}

// The character of a key press, or 0 for keys that type nothing (arrows,
// function keys), which the filters leave alone.
int typedChar(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return (key->modifiers() & Qt::ControlModifier) ? kCtrlEnter : kEnter;
    const QString text = key->text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

bool addressChar(int c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '?' || c == ' ' || c == 8;
}

} // namespace

void LoadPrivList(QListWidget *Lst)
{
    Lst->clear();
    Lst->addItems(PrivilegeNames());
}

void LoadPrivList(QComboBox *Lst)
{
    Lst->clear();
    Lst->addItems(PrivilegeNames());
}

Userfrm::Userfrm(SettingsAccess &settings, LogWriter saveLog, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_settings(settings)
    , m_saveLog(std::move(saveLog))
{
    setObjectName(QStringLiteral("Userfrm"));
    setWindowTitle(QStringLiteral("用户管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
}

Userfrm::~Userfrm() = default;

void Userfrm::buildWindow()
{
    QEXTrVw = new DatabaseTreeWidget(this);
    QEXTrVw->setObjectName(QStringLiteral("QEXTrVw"));
    QEXTrVw->setDataAccess(&m_access);
    QEXTrVw->setHeaderHidden(true);
    QEXTrVw->setMinimumWidth(220);
    QEXTrVw->installEventFilter(this);

    auto line = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    UserID = line(u"UserID"_qs);
    UserID->installEventFilter(this);
    UserPass = line(u"UserPass"_qs);
    UserPass->setEchoMode(QLineEdit::Password);
    UserName = line(u"UserName"_qs);
    UserDept = new QComboBox(this);
    UserDept->setObjectName(QStringLiteral("UserDept"));
    UserDept->setEditable(true);
    UserIP = line(u"UserIP"_qs);
    UserIP->setToolTip(QStringLiteral("限定访客的IP地址，可以输入多个。输入?可以根据访客第一次访问的IP自动填写。"));
    UserIP->installEventFilter(this);
    UserMac = line(u"UserMac"_qs);
    UserMac->setToolTip(QStringLiteral("限定访客的MAC地址，可以输入多个。输入?可以根据访客第一次访问的MAC自动填写。"));
    UserMac->installEventFilter(this);
    PrivList = new QListWidget(this);
    PrivList->setObjectName(QStringLiteral("PrivList"));
    PrivList->setSelectionMode(QAbstractItemView::MultiSelection);
    LoadPrivList(PrivList);
    // All twenty privileges in view: a scrolled-away right is easily missed.
    PrivList->setMinimumHeight(PrivList->sizeHintForRow(0) * int(PrivilegeNames().size()) + 2 * PrivList->frameWidth());

    auto *boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("用户名"), UserID);
    boxes->addRow(QStringLiteral("密码"), UserPass);
    boxes->addRow(QStringLiteral("姓名"), UserName);
    boxes->addRow(QStringLiteral("部门"), UserDept);
    boxes->addRow(QStringLiteral("用户IP"), UserIP);
    boxes->addRow(QStringLiteral("用户MAC"), UserMac);
    auto *privFrame = new QGroupBox(QStringLiteral("用户岗位"), this);
    auto *privBox = new QVBoxLayout(privFrame);
    privBox->addWidget(PrivList);

    auto *actions = new QGridLayout;
    auto action = [&](QPushButton *&button, QLabel *&label, const QString &name, const QString &labelName,
                      const QString &caption, const QString &tip, QStyle::StandardPixmap icon, int column) {
        button = new QPushButton(style()->standardIcon(icon), QString(), this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIconSize(QSize(24, 24));
        label = new QLabel(caption, this);
        label->setObjectName(labelName);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        auto *pair = new QHBoxLayout;
        pair->addWidget(button);
        pair->addWidget(label);
        actions->addLayout(pair, 0, column);
    };
    action(CmdAdd, LbAdd, u"CmdAdd"_qs, u"LbAdd"_qs, u"增加用户"_qs,
           u"按照输入的信息增加一个新用户。也必须在点击某个用户后，处于用户级才可以操作。"_qs,
           QStyle::SP_FileDialogNewFolder, 0);
    action(CmdDel, LbDel, u"CmdDel"_qs, u"LbDel"_qs, u"删除用户"_qs, u"删除选定的用户，点击用户名才能进行本操作。"_qs,
           QStyle::SP_TrashIcon, 1);
    action(CmdModify, LbModify, u"CmdModify"_qs, u"LbModify"_qs, u"更改设定"_qs,
           u"修改指定的用户信息，即用输入的信息替换清单中的内容"_qs, QStyle::SP_FileDialogDetailedView, 2);
    action(CmdFile, LbSave, u"CmdFile"_qs, u"LbSave"_qs, u"保存清单"_qs, u"将清单保存"_qs,
           QStyle::SP_DialogSaveButton, 3);
    action(CmdPrint, LbPrint, u"CmdPrint"_qs, u"LbPrint"_qs, u"打印清单"_qs, u"将清单保存"_qs,
           QStyle::SP_FileDialogContentsView, 4);

    auto *right = new QVBoxLayout;
    right->addLayout(boxes);
    right->addWidget(privFrame, 1);
    auto *upper = new QHBoxLayout;
    upper->addWidget(QEXTrVw, 1);
    upper->addLayout(right);
    auto *top = new QVBoxLayout(this);
    top->addLayout(upper, 1);
    top->addLayout(actions);

    connect(QEXTrVw, &QTreeWidget::itemDoubleClicked, this, &Userfrm::LoadSelectedOperator);
    connect(QEXTrVw, &QTreeWidget::itemClicked, this, &Userfrm::QEXTrVw_Click);
    connect(PrivList, &QListWidget::itemSelectionChanged, this, &Userfrm::rebuildPrivListTag);
    connect(CmdAdd, &QPushButton::clicked, this, &Userfrm::CmdAdd_Click);
    connect(CmdDel, &QPushButton::clicked, this, &Userfrm::CmdDel_Click);
    connect(CmdModify, &QPushButton::clicked, this, &Userfrm::CmdModify_Click);
    connect(CmdFile, &QPushButton::clicked, this, &Userfrm::CmdFile_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &Userfrm::CmdPrint_Click);
    resize(680, 560);
}

void Userfrm::setTreeAccess(TreeDataAccess *access)
{
    QEXTrVw->setDataAccess(access ? access : &m_access);
}

void Userfrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The load yields to the event loop: it runs after the showing is done,
    // so the caller's own steps (the privilege list) come first.
    if ((!m_formLoaded || !m_treeComplete) && !m_loadQueued && !QEXTrVw->busy()) {
        m_loadQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_loadQueued = false;
            if (!QEXTrVw->busy())
                Form_Load();
        });
    }
}

void Userfrm::loadTree()
{
    QEXTrVw->setTreeTag(QString());
    m_treeLoading = true;
    m_access.clearFailures();
    LoadTree(m_file, *QEXTrVw, 1);
    m_treeLoading = false;
    m_treeComplete = QEXTrVw->treeTag() != u"Abort";
    QEXTrVw->setTreeTag(QString());
    // An operator list that lost part of its reads would look like fewer
    // operators.
    if (m_treeComplete && m_access.failed())
        TellReadFailed();
}

void Userfrm::Form_Load()
{
    WaitScope scope(this);
    // A close during the tree load stops the load and leaves the window
    // hidden (eventFilter); that rule goes before the scope's, which puts
    // off any other close until the opening is done.
    installEventFilter(this);
    if (m_formLoaded) {
        // Only the tree of a stopped load is made again.
        loadTree();
        emit loaded();
        return;
    }
    m_formLoaded = true;
    m_file = ApiGetUserFileName();
    if (scope.stale())
        return;
    loadTree();
    if (!m_treeComplete) {
        // Closed during the load: the window stays hidden, and its next
        // showing loads it whole.
        m_formLoaded = false;
        return;
    }

    const QString brief = m_settings.value(u"YgxxPath"_qs) + m_settings.value(u"YgJmxx"_qs);
    ApiCreateDatabase(brief);
    UserDept->clear();
    const int deptMax = int(NumberValue(m_settings.value(u"DeptMax"_qs)));
    for (int i = 1; i <= deptMax; ++i) {
        const QString dept = ApiListItems(brief, i);
        if (scope.stale())
            break;
        if (dept.isEmpty()) {
            // Once this opening: the operator tree may have told it already.
            if (ApiLastListFailed() && !m_access.failed())
                TellReadFailed();
            break;
        }
        if (dept != u"库说明")
            UserDept->addItem(dept);
    }
    UserDept->setEditText(QString());
    SetComboDropHeight(UserDept);

    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    ZoomOpen(this, kZoomSteps);
    emit loaded();
}

void Userfrm::closeEvent(QCloseEvent *event)
{
    if (QEXTrVw->busy()) {
        // Unloading now would pull the tree from under the running load or
        // save; a load is asked to stop, and the window waits hidden.
        QEXTrVw->setTreeTag(QStringLiteral("Abort"));
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}

QString Userfrm::selectedRecordKey() const
{
    return recordKeyOf(DatabaseTreeWidget::keyOf(QEXTrVw->currentItem()));
}

void Userfrm::rebuildPrivListTag()
{
    QString tag;
    for (int i = 0; i < PrivList->count(); ++i)
        if (PrivList->item(i)->isSelected())
            tag += PrivList->item(i)->text() + kCrLf;
    m_privListTag = tag;
}

void Userfrm::ShowUserPrivileges(const QString &privileges)
{
    // A right is held by a whole line equal to its name, as the login and
    // the server read the list; the last line needs no line end.
    QStringList lines = privileges.split(kCrLf);
    for (QString &l : lines) {
        while (l.startsWith(u' '))
            l.remove(0, 1);
    }
    const QSignalBlocker block(PrivList);
    for (int i = 0; i < PrivList->count(); ++i)
        PrivList->item(i)->setSelected(lines.contains(PrivList->item(i)->text()));
    rebuildPrivListTag();
}

void Userfrm::LoadSelectedOperator()
{
    if (QEXTrVw->busy())
        return;
    const QString key = selectedRecordKey();
    if (key.isEmpty())
        return;
    UserID->setText(recordNameOf(key));
    const QString record = SubtreeToTagText(*QEXTrVw, key);
    UserName->setText(ClientGetTagValue(record, u"姓名"_qs));
    UserDept->setEditText(ClientGetTagValue(record, u"部门"_qs));
    // The stored password stays where it is; a blank box keeps it.
    UserPass->clear();
    UserIP->setText(ClientGetTagValue(record, u"IP地址"_qs));
    UserMac->setText(ClientGetTagValue(record, u"MAC地址"_qs));
    ShowUserPrivileges(ClientGetTagValue(record, u"岗位码"_qs));
}

void Userfrm::QEXTrVw_Click()
{
    QTreeWidgetItem *node = QEXTrVw->currentItem();
    if (!node || node->childCount() > 0)
        return;
    const QString field = node->text(0);
    QEXTrVw->setToolTip(field == u"密码" ? field : field + u" = "_qs + DatabaseTreeWidget::tagOf(node));
}

QString Userfrm::valueFromBoxes(QString value) const
{
    // Typed "<" and ">" would open or close an element of the record.
    value = ClientSetTagValue(value, u"姓名"_qs, SafeConditionValue(UserName->text()));
    value = ClientSetTagValue(value, u"部门"_qs, SafeConditionValue(UserDept->currentText()));
    if (!UserPass->text().isEmpty())
        value = ClientSetTagValue(value, u"密码"_qs, UserPass->text());
    value = ClientSetTagValue(value, u"岗位码"_qs, m_privListTag);
    value = ClientSetTagValue(value, u"IP地址"_qs, UserIP->text());
    value = ClientSetTagValue(value, u"MAC地址"_qs, UserMac->text());
    return value;
}

bool Userfrm::passwordRefused()
{
    // A password is compared as typed at the login, so it is refused rather
    // than stored changed.
    const QString pass = UserPass->text();
    if (!pass.contains(u'<') && !pass.contains(u'>'))
        return false;
    message(this, u"密码中不能含有“<”或“>”！"_qs);
    return true;
}

bool Userfrm::editable() const
{
    // A stopped load leaves records without their fields: a change written
    // from such a record would lose the fields, a save would lose records.
    return !QEXTrVw->busy() && m_treeComplete;
}

void Userfrm::CmdAdd_Click()
{
    if (!editable())
        return;
    const QString id = UserID->text().trimmed().toUpper();
    // A blank would split the tree key; "<" and ">" cannot stand in a name.
    if (id.isEmpty() || id.contains(u' ') || id.contains(u'<') || id.contains(u'>'))
        return;
    UserID->setText(id);
    if (UserName->text().size() < 2) {
        message(this, u"请输入用户姓名"_qs);
        return;
    }
    if (UserDept->currentText().size() < 2) {
        message(this, u"请输入用户部门"_qs);
        return;
    }
    if (passwordRefused())
        return;
    const QString item = QString::fromUtf16(kOperatorItem);
    const QString key = item + u' ' + id;
    if (NodeExists(*QEXTrVw, key)) {
        message(this, u"用户已经存在！"_qs);
        CmdFile->setEnabled(true);
        return;
    }
    if (!QEXTrVw->addNode(item, key, id)) {
        message(this, u"用户文件中没有“操作员定义”，无法增加用户！"_qs);
        return;
    }
    TagTextToNodes(*QEXTrVw, key, valueFromBoxes(QString()), kFieldDepth);
    MarkRecordChanged(*QEXTrVw, u"Add"_qs, key);
    if (m_saveLog)
        m_saveLog(u"增加用户"_qs, u"用户信息："_qs + key);
    CmdFile->setEnabled(true);
}

void Userfrm::CmdModify_Click()
{
    if (!editable())
        return;
    const QString selected = DatabaseTreeWidget::keyOf(QEXTrVw->currentItem());
    if (selected.isEmpty()) {
        message(this, u"请先选择要修改内容的用户"_qs);
        return;
    }
    const QString key = recordKeyOf(selected);
    // The file's own node or its item holds no operator to change.
    if (key.isEmpty()) {
        message(this, u"请先选择要修改内容的用户"_qs);
        return;
    }
    if (UserID->text() != recordNameOf(key)) {
        message(this, u"如果要修改用户名，请删除重建！"_qs);
        return;
    }
    if (passwordRefused())
        return;
    TagTextToNodes(*QEXTrVw, key, valueFromBoxes(SubtreeToTagText(*QEXTrVw, key)), kFieldDepth);
    MarkRecordChanged(*QEXTrVw, u"Modify"_qs, key);
    message(this, u"用户信息已经修改！退出前请注意执行保存操作！"_qs, u"提示"_qs);
    CmdFile->setEnabled(true);
    if (m_saveLog)
        m_saveLog(u"修改用户信息"_qs, u"用户信息："_qs + key);
}

void Userfrm::CmdDel_Click()
{
    if (!editable())
        return;
    const QString key = DatabaseTreeWidget::keyOf(QEXTrVw->currentItem());
    if (key.count(u' ') != 1)
        return;
    if (Prompt::show(u"这是一个含有许多信息的记录，真的要删除吗？"_qs, u"注  意"_qs, Prompt::Yes | Prompt::No,
                     Prompt::Question, this)
        != Prompt::Yes)
        return;
    RemoveRecordNode(*QEXTrVw);
    CmdFile->setEnabled(true);
    if (m_saveLog)
        m_saveLog(u"删除用户"_qs, u"用户信息："_qs + key);
}

void Userfrm::CmdFile_Click()
{
    if (!editable())
        return;
    // A close asked for during the save waits for it: stopping a save half
    // way would leave the operator file part written.
    WaitScope scope(this);
    CmdFile->setEnabled(false);
    // The save reads the tree anew: the operator shown in the boxes stays
    // the current one, so 更改设定 goes on working on him.
    const QString current = selectedRecordKey();
    const int saved = SaveTree(m_file, *QEXTrVw);
    if (QTreeWidgetItem *node = QEXTrVw->node(current); node && QEXTrVw->currentItem() != node)
        QEXTrVw->setCurrentItem(node);
    if (saved != 0) {
        // What was not written stays marked in the tree for the next save.
        CmdFile->setEnabled(true);
        message(this, u"用户信息清单保存失败，请检查与服务器的连接后再保存！"_qs, u"错误"_qs);
        return;
    }
    QEXTrVw->setTreeTag(QString());
    message(this, u"用户信息清单已经保存成功！"_qs, u"提示"_qs);
}

void Userfrm::CmdPrint_Click()
{
    if (!m_listing || IsWaiting(this))
        return;
    WaitScope scope(this);
    m_listing(*this);
}

bool Userfrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Close && m_treeLoading) {
            QEXTrVw->setTreeTag(QStringLiteral("Abort"));
            event->ignore();
            hide();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LbAdd)
            CmdAdd_Click();
        else if (watched == LbDel)
            CmdDel_Click();
        else if (watched == LbModify)
            CmdModify_Click();
        else if (watched == LbSave)
            CmdFile_Click();
        else if (watched == LbPrint)
            CmdPrint_Click();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // TAB and Shift+TAB move the focus on from every box, the tree included.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    const int c = typedChar(static_cast<QKeyEvent *>(event));
    if (c == 0)
        return false;
    if (watched == UserID) {
        if (c >= 'a' && c <= 'z') {
            UserID->insert(QString(QChar(c - 'a' + 'A')));
            return true;
        }
        return false;
    }
    if (watched == UserIP || watched == UserMac) {
        if (c == 27) {
            static_cast<QLineEdit *>(watched)->clear();
            return true;
        }
        return !addressChar(c);
    }
    if (watched == QEXTrVw) {
        if (c == kEnter || c == kCtrlEnter)
            LoadSelectedOperator();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
