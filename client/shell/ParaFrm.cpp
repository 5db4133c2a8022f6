#include "ParaFrm.h"

#include "WaitScope.h"

#include "WaitFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTimerMs = 500;

struct Field
{
    const char16_t *control;
    const char16_t *label;
};

// A settings box: the stored file may grey it (value 2), the operator only
// ticks and unticks it; a click on a greyed box ticks it.
class SettingBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

} // namespace

ParaFrm::ParaFrm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ParaFrm"));
    setWindowTitle(QStringLiteral("系统参数设定"));
    buildWindow();
    ApplyDefaults(*this);

    // The window's load: device grid, the calendar's load signal, the timer.
    setUpDeviceGrid();
    m_gzrDyTag = QStringLiteral("Load");
    m_Timer1 = new QTimer(this);
    connect(m_Timer1, &QTimer::timeout, this, &ParaFrm::onTimer1);
    m_Timer1->start(kTimerMs);
}

void ParaFrm::buildWindow()
{
    auto edit = [this](const QString &control) {
        auto *e = new QLineEdit(this);
        e->setObjectName(control);
        m_edits.insert(control, e);
        return e;
    };
    auto frame = [&](const QString &title, std::initializer_list<Field> fields) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        for (const Field &f : fields)
            form->addRow(QString::fromUtf16(f.label), edit(QString::fromUtf16(f.control)));
        return box;
    };
    auto check = [this](const QString &control, const QString &caption) {
        auto *c = new SettingBox(caption, this);
        c->setObjectName(control);
        m_boxes.insert(control, c);
        return c;
    };

    m_tabs = new QTabWidget(this);

    // 基本配置
    auto *basic = new QWidget;
    auto *db = frame(QStringLiteral("数据库信息"),
                     {{u"ServerIP", u"IP地址"}, {u"ServerPort", u"端口号"}, {u"ServerID", u"系统标识"}});
    auto *common = new QGroupBox(QStringLiteral("公共参数"), this);
    {
        auto *form = new QFormLayout(common);
        auto *checks = new QHBoxLayout;
        checks->addWidget(check(QStringLiteral("KqQdSx"), QStringLiteral("清单实时刷新")));
        checks->addWidget(check(QStringLiteral("ErrPause"), QStringLiteral("考勤错误暂停")));
        checks->addStretch();
        form->addRow(checks);
        form->addRow(QStringLiteral("操作记录路径"), edit(QStringLiteral("Syslog")));
        form->addRow(QStringLiteral("数据库路径"), edit(QStringLiteral("XtsjLj")));
    }
    auto *files = new QFormLayout;
    files->addRow(QStringLiteral("打印格式数据库"), edit(QStringLiteral("XtgsLj")));
    files->addRow(QStringLiteral("分类名称数据库"), edit(QStringLiteral("Flmcxx")));
    files->addRow(QStringLiteral("单位名称"), edit(QStringLiteral("Yhdwmc")));
    m_CmdFile = new QPushButton(QStringLiteral("保存设定"), this);
    m_CmdFile->setObjectName(QStringLiteral("CmdFile"));
    m_CmdExit = new QPushButton(QStringLiteral("退出设定"), this);
    m_CmdExit->setObjectName(QStringLiteral("CmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_CmdFile);
    buttons->addWidget(m_CmdExit);
    {
        auto *grid = new QGridLayout(basic);
        grid->addWidget(db, 0, 0);
        grid->addWidget(common, 0, 1);
        grid->addLayout(files, 1, 0, 1, 2);
        grid->setRowStretch(2, 1);
        grid->addLayout(buttons, 3, 0, 1, 2);
    }
    m_tabs->addTab(basic, QStringLiteral("基本配置"));

    // 专项参数
    auto *special = new QWidget;
    {
        auto *grid = new QGridLayout(special);
        grid->addWidget(frame(QStringLiteral("考勤参数"),
                              {{u"Ygsr", u"员工生日通知音"},
                               {u"KqtjLj", u"结果存放路径"},
                               {u"KqxxPath", u"信息存放路径"},
                               {u"KqCg", u"考勤成功通知音"},
                               {u"KqzpPath", u"照片存放路径"},
                               {u"KqSb", u"考勤失败通知音"}}),
                        0, 0);
        grid->addWidget(frame(QStringLiteral("人事数据"),
                              {{u"EmplMax", u"员工数"},
                               {u"DeptMax", u"部门数"},
                               {u"YgJmxxLs", u"简明数据历史"},
                               {u"YgxxLs", u"详细数据历史"},
                               {u"YgZp", u"照片路径"},
                               {u"Ygxx", u"详细数据"},
                               {u"YgJmxx", u"简明数据"},
                               {u"YgxxPath", u"员工信息路径"}}),
                        0, 1, 2, 1);
        grid->addWidget(frame(QStringLiteral("门岗参数"),
                              {{u"DogFile", u"报警通知音"}, {u"Mgzp", u"门岗照片存放路径"}}),
                        1, 0);
        grid->setRowStretch(2, 1);
    }
    m_tabs->addTab(special, QStringLiteral("专项参数"));

    // 工作日设定: the calendar frame below the file name belongs to the
    // calendar's own code, which adds it to this page's layout.
    m_workdayPage = new QWidget;
    {
        auto *box = new QVBoxLayout(m_workdayPage);
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("工作日数据库"), edit(QStringLiteral("GzrDB")));
        box->addLayout(form);
    }
    m_tabs->addTab(m_workdayPage, QStringLiteral("工作日设定"));

    // 扩展设备
    auto *devices = new QWidget;
    {
        auto *box = new QVBoxLayout(devices);
        auto *frameBox = new QGroupBox(QStringLiteral("设备参数"), this);
        auto *inner = new QVBoxLayout(frameBox);
        m_DevGrid = new QTableWidget(this);
        m_DevGrid->setObjectName(QStringLiteral("DevGrid"));
        inner->addWidget(m_DevGrid, 1);
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("开锁延时"), edit(QStringLiteral("LockDly")));
        inner->addLayout(form);
        box->addWidget(frameBox, 1);
    }
    m_tabs->addTab(devices, QStringLiteral("扩展设备"));

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_tabs);

    // Shown, never edited here: the service word must match the server's,
    // and the organisation name comes from the file.
    m_edits.value(QStringLiteral("ServerID"))->setEnabled(false);
    // The service word goes into every login digest: shown masked only.
    m_edits.value(QStringLiteral("ServerID"))->setEchoMode(QLineEdit::Password);
    m_edits.value(QStringLiteral("Yhdwmc"))->setEnabled(false);

    const QList<std::pair<QString, QString>> tips = {
        {u"ServerIP"_qs, u"系统访问Tessel服务器的IP地址."_qs},
        {u"ServerPort"_qs, u"系统访问数据库的端口号"_qs},
        {u"ServerID"_qs, u"固定用于本系统的数据库服务标志,不能更改,否则无法登录."_qs},
        {u"GzrDB"_qs, u"存放系统所有设定的特殊工作日的数据库名称，存放在公共数据库子目录下。"_qs},
        {u"XtgsLj"_qs, u"存放系统所有设定的打印格式文件目录"_qs},
        {u"Flmcxx"_qs, u"存放系统所有设定的分类参数。"_qs},
        {u"DeptMax"_qs, u"存放系统处理最大部门数量"_qs},
        {u"EmplMax"_qs, u"存放系统处理最大员工数量"_qs},
    };
    for (const auto &[control, tip] : tips)
        m_edits.value(control)->setToolTip(tip);
    m_boxes.value(QStringLiteral("KqQdSx"))
        ->setToolTip(QStringLiteral("每位员工考勤后，立即刷新全体员工考勤清单，便于互相监督。适合网络版应用。"
                                    "注意对速度可能有一定的影响。单机考勤不需要刷新！"));
    m_CmdExit->setToolTip(QStringLiteral("退出设定，不保存本次设定。但是本次设定当前生效，可以作为试用参数。"));
    m_CmdFile->setToolTip(QStringLiteral("保存当前的设定参数，确认在参数一切正确以后再点击本按钮！！！"));

    connect(m_CmdFile, &QPushButton::clicked, this, &ParaFrm::onCmdFile);
    connect(m_CmdExit, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 480);
}

void ParaFrm::setUpDeviceGrid()
{
    m_DevGrid->setColumnCount(kDeviceCols);
    m_DevGrid->setRowCount(kDeviceRows);
    // Row 0 holds the headers as the grid's fixed row does.
    m_DevGrid->horizontalHeader()->hide();
    m_DevGrid->verticalHeader()->hide();
    // All ten devices fit without scrolling.
    m_DevGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_DevGrid->font()).height() + 8);
    const QStringList headers = DeviceGridHeaders();
    for (int col = 0; col < kDeviceCols; ++col) {
        auto *item = new QTableWidgetItem(headers.at(col));
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
        m_DevGrid->setItem(0, col, item);
    }
    for (int row = 1; row < kDeviceRows; ++row) {
        auto *item = new QTableWidgetItem(QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')));
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(palette().button());
        m_DevGrid->setItem(row, 0, item);
    }
    fitDeviceColumns();
}

void ParaFrm::fitDeviceColumns()
{
    const QFontMetrics fm(m_DevGrid->font());
    for (int col = 0; col < kDeviceCols; ++col) {
        int width = 0;
        for (int row = 0; row < kDeviceRows; ++row)
            width = std::max(width, fm.horizontalAdvance(deviceCell(row, col)));
        m_DevGrid->setColumnWidth(col, width + 16);
    }
}

quint16 ParaFrm::serverPortNumber() const
{
    const QString n = WholeNumberText(ServerPort(), 1, 65535);
    return n.isEmpty() ? quint16(kDefaultServerPort) : quint16(n.toUInt());
}

QString ParaFrm::value(const QString &control) const
{
    if (QLineEdit *e = m_edits.value(control))
        return e->text();
    if (QCheckBox *c = m_boxes.value(control)) {
        switch (c->checkState()) {
        case Qt::Unchecked: return QStringLiteral("0");
        case Qt::Checked: return QStringLiteral("1");
        case Qt::PartiallyChecked: return QStringLiteral("2");
        }
    }
    return {};
}

void ParaFrm::setValue(const QString &control, const QString &value)
{
    if (QLineEdit *e = m_edits.value(control)) {
        e->setText(value);
        e->setCursorPosition(0);
    } else if (QCheckBox *c = m_boxes.value(control)) {
        // 0 unticked, 1 ticked, 2 greyed, as the file stores a box.
        const int v = value.toInt();
        c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

QString ParaFrm::deviceCell(int row, int col) const
{
    const QTableWidgetItem *item = m_DevGrid->item(row, col);
    return item ? item->text() : QString();
}

void ParaFrm::setDeviceCell(int row, int col, const QString &value)
{
    if (row < 0 || row >= kDeviceRows || col < 0 || col >= kDeviceCols)
        return;
    if (QTableWidgetItem *item = m_DevGrid->item(row, col))
        item->setText(value);
    else
        m_DevGrid->setItem(row, col, new QTableWidgetItem(value));
}

QLineEdit *ParaFrm::lineEdit(const QString &control) const
{
    return m_edits.value(control);
}

QCheckBox *ParaFrm::checkBox(const QString &control) const
{
    return m_boxes.value(control);
}

DebugSwitches ParaFrm::LoadClientConfig()
{
    const DebugSwitches sw = ::LoadClientConfig(*this, CfgFile);
    fitDeviceColumns();
    return sw;
}

bool ParaFrm::SaveConfig()
{
    if (CfgFile.isEmpty())
        CfgFile = QStringLiteral("ZuvUdo.Cfg");
    return SaveClientConfig(*this, CfgFile);
}

void ParaFrm::onCmdFile()
{
    if (SaveConfig())
        WaitFrm::instance().DispMsg(QStringLiteral("配置参数已经保存!"), 0, QStringLiteral("提示"));
    else
        WaitFrm::instance().DispMsg(QStringLiteral("配置参数保存失败: ") + CfgFile, 0,
                                    QStringLiteral("注意"));
}

void ParaFrm::onTimer1()
{
    // The calendar needs the server and an operator; the lock countdowns
    // need neither, and a door open when the connection drops or the login
    // window shows must still close on time. A tick while the calendar's
    // load or save waits would run it again in its middle: a later tick
    // loads; the devices guard their own ticks.
    const bool connected = m_hooks.connected && m_hooks.connected();
    const bool loggedIn = !(m_hooks.loginVisible && m_hooks.loginVisible());
    if (connected && loggedIn && m_gzrDyTag == u"Load" && !IsWaiting(this)) {
        if (m_hooks.loadCalendar) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_hooks.loadCalendar();
            QApplication::restoreOverrideCursor();
        }
        return;
    }
    if (m_hooks.deviceWork)
        m_hooks.deviceWork();
}

void ParaFrm::closeEvent(QCloseEvent *event)
{
    // The controls are the settings store: the window only hides.
    event->ignore();
    hide();
}
