#include "frmBm.h"

#include "StaffData.h"
#include <ShellEnv.h>
#include "StaffWidgets.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WindowEffects.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The opening animation's steps.
constexpr int kZoomSteps = 1000;
constexpr int kButtonRefreshMs = 500;

// The window is disabled while an add or a delete waits for the server, so
// no second one starts in between.
class DisabledWhile
{
public:
    explicit DisabledWhile(QWidget *w) : m_w(w) { m_w->setEnabled(false); }
    ~DisabledWhile() { m_w->setEnabled(true); }
private:
    QWidget *m_w;
};
} // namespace

frmBm::frmBm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"frmBm"_qs);
    setWindowTitle(u"部门信息管理"_qs);

    m_Frame1 = new QGroupBox(u"所有部门"_qs, this);
    m_Frame1->setToolTip(u"公司若没分部门，应将公司名称作为部门名称添加到列表框，才可以添加员工信息！"_qs);
    m_Bmqd = new FlexGrid(m_Frame1);
    m_Bmqd->setObjectName(u"Bmqd"_qs);
    m_Bmqd->setToolTip(u"本公司所有部门列表！"_qs);
    m_Bmmc = new QLineEdit(m_Frame1);
    m_Bmmc->setObjectName(u"Bmmc"_qs);
    m_Bmmc->setToolTip(u"部门的全名称，不要有空格等特殊字符。"_qs);
    auto *label1 = new QLabel(u"部门名称"_qs, m_Frame1);
    m_CmdAddBm = MakePictureButton(m_Frame1, QStyle::SP_FileDialogNewFolder, QString(),
                                   u"按照输入的信息增加一个新部门。"_qs);
    m_CmdAddBm->setObjectName(u"CmdAddBm"_qs);
    m_CmdDelBm = MakePictureButton(m_Frame1, QStyle::SP_TrashIcon, QString(),
                                   u"删除选定的部门，当然只有该部门没有任何员工信息的情况下才能执行本操作。"_qs);
    m_CmdDelBm->setObjectName(u"CmdDelBm"_qs);
    m_LbAdd = new ClickLabel(u"增加部门"_qs, m_Frame1);
    m_LbDel = new ClickLabel(u"删除部门"_qs, m_Frame1);

    auto *buttons = new QGridLayout;
    buttons->addWidget(label1, 0, 0);
    buttons->addWidget(m_Bmmc, 0, 1, 1, 3);
    buttons->addWidget(m_CmdAddBm, 1, 0);
    buttons->addWidget(m_LbAdd, 1, 1);
    buttons->addWidget(m_CmdDelBm, 1, 2);
    buttons->addWidget(m_LbDel, 1, 3);
    auto *frameLayout = new QVBoxLayout(m_Frame1);
    frameLayout->addWidget(m_Bmqd, 1);
    frameLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Frame1);
    resize(360, 460);

    connect(m_CmdAddBm, &QToolButton::clicked, this, &frmBm::AddDepartmentClick);
    connect(m_LbAdd, &ClickLabel::clicked, this, &frmBm::AddDepartmentClick);
    connect(m_Bmmc, &QLineEdit::returnPressed, this, &frmBm::AddDepartmentClick);
    connect(m_CmdDelBm, &QToolButton::clicked, this, &frmBm::DeleteDepartmentClick);
    connect(m_LbDel, &ClickLabel::clicked, this, &frmBm::DeleteDepartmentClick);

    LoadBmQd();
    m_Timer1 = new QTimer(this);
    connect(m_Timer1, &QTimer::timeout, this, &frmBm::Timer1_Timer);
    m_Timer1->start(kButtonRefreshMs);
    Timer1_Timer();
}

void frmBm::LoadBmQd()
{
    WaitScope scope(this);
    // The brief file is made here so that a fresh system lists nothing
    // rather than failing on every request.
    ApiCreateDatabase(BriefFile());
    const QStringList departments = ListDepartments();
    if (scope.stale())
        return;
    m_Bmqd->Clear();
    m_Bmqd->setRows(1);
    m_Bmqd->setCols(2);
    m_Bmqd->setFixedRows(1);
    m_Bmqd->setFixedCols(0);
    m_Bmqd->setColAlignment(0, Qt::AlignCenter);
    m_Bmqd->setColAlignment(1, Qt::AlignCenter);
    m_Bmqd->setTextMatrix(0, 0, u"序号"_qs);
    m_Bmqd->setTextMatrix(0, 1, u"部门名称"_qs);
    for (const QString &name : departments) {
        const int row = m_Bmqd->Rows();
        m_Bmqd->setRows(row + 1);
        m_Bmqd->setTextMatrix(row, 0, QString::number(row));
        m_Bmqd->setTextMatrix(row, 1, name);
    }
    AutoFitColumns(*m_Bmqd, this);
}

void frmBm::AddDepartmentClick()
{
    // A second add or delete started from the keyboard or a label while
    // this one waits would work on what this one is changing.
    if (IsWaiting(this))
        return;
    WaitScope scope(this);
    DisabledWhile disabled(this);
    const QString name = m_Bmmc->text().trimmed();
    const int code = AddDepartment(name);
    if (code != 0) {
        Prompt::show(u"不能增加部门："_qs + name + u"，请检查部门名称是否有重复或错误!代码:"_qs + QString::number(code),
                     u"失败"_qs, Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    Prompt::show(u"成功增加部门："_qs + name, u"成功"_qs, Prompt::Ok, Prompt::NoIcon, this);
    LoadBmQd();
    m_Bmmc->clear();
    ShellEnv::current().SaveLogRec(u"修改创建部门成功"_qs, u"操作部门："_qs + name);
}

void frmBm::DeleteDepartmentClick()
{
    if (IsWaiting(this))
        return;
    WaitScope scope(this);
    DisabledWhile disabled(this);
    const QString name = m_Bmqd->TextMatrix(m_Bmqd->Row(), 1);
    const int code = DeleteDepartment(name);
    if (code < 0) {
        Prompt::show(u"删除该部门，其下的员工信息也将删除，该部门非空，先删除员工信息，方可进行本操作！"_qs, u"禁止"_qs,
                     Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    if (code != 0) {
        Prompt::show(u"部门名称信息删除失败！代码:"_qs + QString::number(code), u"提示"_qs, Prompt::Ok,
                     Prompt::Warning, this);
    } else {
        m_Bmmc->setText(name);
        ShellEnv::current().SaveLogRec(u"删除部门"_qs, u"操作部门："_qs + name);
    }
    LoadBmQd();
}

void frmBm::Timer1_Timer()
{
    m_CmdAddBm->setEnabled(m_Bmmc->text().size() >= 2);
    m_CmdDelBm->setEnabled(m_Bmqd->Row() >= 1);
}

void frmBm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_zoomed) {
        m_zoomed = true;
        ZoomOpen(this, kZoomSteps);
    }
}

void frmBm::closeEvent(QCloseEvent *event)
{
    // A close asked for while a handler waits reaches this only after it.
    m_Timer1->stop();
    event->accept();
}
