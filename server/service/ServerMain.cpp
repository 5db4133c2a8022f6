#include "ServerMain.h"

#include "AboutBox.h"
#include "DurableFile.h"
#include "EngineSettings.h"
#include "GbkCodec.h"
#include "LocalAddress.h"
#include "OperatorLogin.h"
#include "Prompt.h"
#include "ServerPath.h"
#include "TagText.h"
#include "Userfrm.h"
#include "WindowChrome.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kStartupDelayMs = 2000;

QString channelLabel(int ch)
{
    return QStringLiteral("%1").arg(ch, 2, 10, QLatin1Char('0'));
}

constexpr int kStatusRefreshMs = 250;

// A status list shown the old way: a drop-down of its lines whose text field
// shows the latest one. The box is redrawn a few times a second, and only
// while it can be seen, so a busy server does not spend its time drawing.
QComboBox *statusView(StatusList &list, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setMaxVisibleItems(20);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(30);
    auto *model = new QStringListModel(box);
    box->setModel(model);
    auto *refresh = new QTimer(box);
    refresh->setSingleShot(true);
    refresh->setInterval(kStatusRefreshMs);
    QObject::connect(refresh, &QTimer::timeout, box, [box, model, refresh, &list] {
        if (!box->isVisible()) {
            refresh->start(); // looked at again later; cheap while hidden
            return;
        }
        if (box->view()->isVisible()) {
            refresh->start(); // the operator is reading the open list: leave it still
            return;
        }
        model->setStringList(list.lines());
        box->setEditText(list.latest());
        refresh->stop();
    });
    QObject::connect(&list, &StatusList::lineAdded, box, [refresh] {
        if (!refresh->isActive())
            refresh->start();
    });
    return box;
}

QLineEdit *readOnlyField(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// The tip of the tray icon and of the tab control. The product identifier is
// part of every login digest, so it stays out of a text anyone passing by
// can read.
QString trayTipText(const QString &caption, const QString &port)
{
    return caption + u'(' + port + u')';
}

// The server's about box names the maker and its web and mail addresses only.
AboutContacts serverContacts()
{
    AboutContacts c = DefaultAboutContacts();
    c.note.clear();
    c.phones.clear();
    return c;
}

} // namespace

Server_main::Server_main(const QString &commandLine, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tessel数据库服务器"));
    setWindowIcon(ServerIcon());
    setWindowFlag(Qt::FramelessWindowHint);
    buildWindow();
    buildTrayMenu();

    // Form_Load: each step stands on its own.
    ServiceSettings &s = m_hub.settings();
    s.cfgfile = commandLine.isEmpty() ? QStringLiteral("Tessel.CFG") : commandLine;
    s.LocalIP = GetLocalIP();
    showSettings();

    m_timer1 = new QTimer(this);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(kStartupDelayMs);
    connect(m_timer1, &QTimer::timeout, this, &Server_main::Timer1_Timer);
    m_timer1->start();

    // The engine reads the window's settings and reports through it.
    SetMarginStepSource([this] { return m_hub.settings().Margin_step; });
    EngineSettings::setMakeBakSource([this] { return m_hub.settings().MakeBAK; });
    EngineSettings::setYieldHandler([] { QCoreApplication::processEvents(); });
    EngineSettings::setChannelSink(&m_hub);
    EngineSettings::setCounterObserver([this](qint64 reads, qint64 cached) {
        m_readCount = reads;
        m_readBuffCnt = cached;
        m_countersDirty = true;
        if (!m_viewRefresh->isActive())
            m_viewRefresh->start();
    });

    load_config();
    // Whole copies of files whose writes a kill cut short; nothing writes yet.
    if (const int leftovers = RemoveLeftoverTempFiles(ServerPath::root()))
        m_hub.wckstat_log(QStringLiteral("清除中断写入留下的临时文件：") + QString::number(leftovers));

    m_aboutfrm = new AboutBox(serverContacts(), this);
    m_aboutfrm->show();

    m_tray.TrayAdd(this, m_mnuTray);
    m_tray.TrayTip(trayTipText(windowTitle(), s.localport));

    ShapeWindow();
}

Server_main::~Server_main()
{
    // The controls go before the channels they show and feed.
    m_tabs->blockSignals(true);
    delete m_tabs;
    SetMarginStepSource({});
    EngineSettings::setMakeBakSource({});
    EngineSettings::setYieldHandler({});
    EngineSettings::setChannelSink(nullptr);
    EngineSettings::setCounterObserver({});
}

void Server_main::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    // The outline is the tab control's: nothing around it would show.
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // All 22 tabs in one row, clear of the notch the outline cuts into the
    // top left corner.
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabWidget::tab-bar { left: 14px; }"
        "QTabBar::tab { padding: 3px 6px; margin-right: -1px; border: 1px solid #a8a8a8;"
        " border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px;"
        " background: #e2e2e2; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"
        "QTabBar::tab:selected { background: #fafafa; }"
        "QTabBar::tab:hover:!selected { background: #ececec; }"));
    m_tabs->tabBar()->setExpanding(false);
    for (int ch = 0; ch < ChannelHub::kChannels; ++ch)
        m_tabs->addTab(buildChannelTab(ch), channelLabel(ch));
    m_tabs->addTab(buildChannelOverview(), QStringLiteral("通道状态"));
    m_tabs->addTab(buildControlPanel(), QStringLiteral("控制面板"));
    m_tabs->setCurrentIndex(m_tabs->count() - 1);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < ChannelHub::kChannels)
            showChannel(index);
        SSTab1_Click();
    });
    auto *dragger = new WindowDragger(this);
    dragger->watch(m_tabs);
    dragger->watch(m_tabs->tabBar());
    dragger->setMoveHandler([this] {
        m_Immin->mouseLeft();
        m_Imclose->mouseLeft();
    });
    SSTab1_Click();
    m_viewRefresh = new QTimer(this);
    m_viewRefresh->setSingleShot(true);
    m_viewRefresh->setInterval(kViewRefreshMs);
    connect(m_viewRefresh, &QTimer::timeout, this, &Server_main::refreshViews);
    connect(&m_hub, &ChannelHub::channelChanged, this, [this](int ch) {
        if (ch < 0 || ch >= ChannelHub::kChannels)
            return;
        m_channelDirty[ch] = true;
        if (!m_viewRefresh->isActive())
            m_viewRefresh->start();
    });
    connect(&m_hub, &ChannelHub::serviceChanged, this, [this](bool on) {
        m_StartServ->setEnabled(!on);
        m_StopServ->setEnabled(on);
    });
    resize(800, 640);
}

void Server_main::buildTrayMenu()
{
    m_mnuTray = new QMenu(this);
    m_mnuTray->setObjectName(QStringLiteral("mnuTray"));
    auto item = [this](const char *name, const QString &caption, auto slot) {
        QAction *a = m_mnuTray->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuTrayStat", QStringLiteral("通道状态"), &Server_main::mnuTrayStat_Click);
    item("mnuTrayMain", QStringLiteral("控制面板"), &Server_main::mnuTrayMain_Click);
    m_mnuTray->addSeparator();
    item("mnuTrayStop", QStringLiteral("停止服务"), &Server_main::StopServ_Click);
    item("mnuTrayStart", QStringLiteral("开始服务"), &Server_main::StartServ_Click);
    m_mnuTray->addSeparator();
    item("mnuTrayExit", QStringLiteral("结束运行"), &Server_main::Imclose_Click);
}

QWidget *Server_main::buildControlPanel()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *corner = new QHBoxLayout;
    corner->addStretch();
    m_Immin = new DrawnButton(DrawnButton::Glyph::Minimise, QStringLiteral("最小化"), page);
    m_Immin->setObjectName(QStringLiteral("Immin"));
    m_Imclose = new DrawnButton(DrawnButton::Glyph::Close, QStringLiteral("关闭"), page);
    m_Imclose->setObjectName(QStringLiteral("Imclose"));
    corner->addWidget(m_Immin);
    corner->addWidget(m_Imclose);
    connect(m_Immin, &DrawnButton::clicked, this, &Server_main::Immin_Click);
    connect(m_Imclose, &DrawnButton::clicked, this, &Server_main::Imclose_Click);
    grid->addLayout(corner, 0, 0, 1, 2);

    auto *settings = new QGroupBox(QStringLiteral("设置"), page);
    auto *form = new QFormLayout(settings);
    ServiceSettings &s = m_hub.settings();
    auto textSetting = [&](const QString &caption, QString &target) {
        auto *e = new QLineEdit(settings);
        form->addRow(caption, e);
        // The controls are the settings: a change takes effect at once.
        connect(e, &QLineEdit::textChanged, this, [&target](const QString &t) { target = t; });
        return e;
    };
    m_cfgfile = textSetting(QStringLiteral("配置文件"), s.cfgfile);
    m_localport = textSetting(QStringLiteral("服务端口"), s.localport);
    m_LocalIP = readOnlyField(settings);
    form->addRow(QStringLiteral("本机地址"), m_LocalIP);
    m_User_Define_file = textSetting(QStringLiteral("用户定义库"), s.User_Define_file);
    m_TimeOutCnt = textSetting(QStringLiteral("用户超时时限"), s.TimeOutCnt);
    m_MakeBAK = new QCheckBox(QStringLiteral("生成BAK"), settings);
    form->addRow(QString(), m_MakeBAK);
    connect(m_MakeBAK, &QCheckBox::toggled, this, [this](bool on) { m_hub.settings().MakeBAK = on; });
    m_Margin_step = textSetting(QStringLiteral("数据缩进字符数"), s.Margin_step);
    m_startlisten = new QCheckBox(QStringLiteral("自动启动服务"), settings);
    form->addRow(QString(), m_startlisten);
    connect(m_startlisten, &QCheckBox::stateChanged, this, [this](int state) {
        m_hub.settings().startlisten =
            state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
    });
    m_ProdID = textSetting(QStringLiteral("产品特许标识"), s.ProdID);
    // The identifier is part of every login digest: shown only while edited.
    m_ProdID->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    grid->addWidget(settings, 1, 0);

    auto *counters = new QGroupBox(QStringLiteral("计数"), page);
    auto *cform = new QFormLayout(counters);
    m_ReadCount = readOnlyField(counters);
    m_ReadBuffCnt = readOnlyField(counters);
    m_ReadBuffCnt->setObjectName(QStringLiteral("ReadBuffCnt"));
    m_WriteCount = readOnlyField(counters);
    m_WriteBuffCnt = readOnlyField(counters);
    cform->addRow(QStringLiteral("读文件次数"), m_ReadCount);
    cform->addRow(QStringLiteral("缓冲次数"), m_ReadBuffCnt);
    cform->addRow(QStringLiteral("写文件次数"), m_WriteCount);
    cform->addRow(QStringLiteral("缓冲次数"), m_WriteBuffCnt);

    auto *buttons = new QVBoxLayout;
    m_StartServ = new QPushButton(QStringLiteral("开始服务"), page);
    m_StopServ = new QPushButton(QStringLiteral("停止服务"), page);
    m_StopServ->setEnabled(false);
    m_StartLog = new QPushButton(QStringLiteral("启动跟踪"), page);
    m_StartLog->setToolTip(QStringLiteral("所有通道均启动跟踪记录功能。"));
    m_StopLog = new QPushButton(QStringLiteral("停止跟踪"), page);
    m_StopLog->setToolTip(QStringLiteral("所有通道均停止跟踪记录功能，以便获得最大的运行速度。"));
    m_SaveCfg = new QPushButton(QStringLiteral("保存配置"), page);
    m_userSet = new QPushButton(QStringLiteral("用户管理"), page);
    for (QPushButton *b : {m_StartServ, m_StopServ, m_StartLog, m_StopLog, m_SaveCfg, m_userSet})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(m_StartServ, &QPushButton::clicked, this, &Server_main::StartServ_Click);
    connect(m_StopServ, &QPushButton::clicked, this, &Server_main::StopServ_Click);
    connect(m_StartLog, &QPushButton::clicked, this, [this] { m_hub.StartLog_Click(); });
    connect(m_StopLog, &QPushButton::clicked, this, [this] { m_hub.StopLog_Click(); });
    connect(m_SaveCfg, &QPushButton::clicked, this, &Server_main::Save_config);
    connect(m_userSet, &QPushButton::clicked, this, &Server_main::UserSet_Click);

    auto *right = new QVBoxLayout;
    right->addWidget(counters);
    right->addLayout(buttons);
    grid->addLayout(right, 1, 1);

    auto *status = new QGroupBox(QStringLiteral("系统状态"), page);
    auto *sl = new QVBoxLayout(status);
    m_wckstat = statusView(m_hub.wckstat(), status);
    sl->addWidget(m_wckstat);
    grid->addWidget(status, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *Server_main::buildChannelOverview()
{
    auto *area = new QScrollArea;
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("远端IP地址")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("登录用户")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("端口状态")), 0, 3);
    for (int ch = 0; ch < ChannelHub::kChannels; ++ch) {
        ChannelView &v = m_views[ch];
        const int row = ch + 1;
        grid->addWidget(new QLabel(channelLabel(ch) + u'-'), row, 0);
        v.remoteIP = readOnlyField(page);
        v.userName = readOnlyField(page);
        v.portstat = statusView(m_hub.portstat(ch), page);
        v.brk = new QPushButton(QStringLiteral("断开"), page);
        v.brk->setEnabled(false);
        connect(v.brk, &QPushButton::clicked, this, [this, ch] { m_hub.Brk_Click(ch); });
        grid->addWidget(v.remoteIP, row, 1);
        grid->addWidget(v.userName, row, 2);
        grid->addWidget(v.portstat, row, 3);
        grid->addWidget(v.brk, row, 4);
    }
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(3);
    grid->setRowStretch(ChannelHub::kChannels + 1, 1);
    area->setWidget(page);
    area->setWidgetResizable(true);
    return area;
}

QWidget *Server_main::buildChannelTab(int ch)
{
    ChannelView &v = m_views[ch];
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("端口号"), page));
    v.remotePort = readOnlyField(page);
    top->addWidget(v.remotePort);
    v.logCheck = new QCheckBox(QStringLiteral("通道启动跟踪记录"), page);
    top->addWidget(v.logCheck);
    top->addStretch();
    layout->addLayout(top);
    connect(v.logCheck, &QCheckBox::toggled, this, [this, ch](bool on) { m_hub.SetLogCheck(ch, on); });
    layout->addWidget(new QLabel(QStringLiteral("发送出去的信息："), page));
    v.txtOut = new QPlainTextEdit(page);
    v.txtOut->setReadOnly(true);
    layout->addWidget(v.txtOut);
    layout->addWidget(new QLabel(QStringLiteral("接收到的信息："), page));
    v.txtIn = new QPlainTextEdit(page);
    v.txtIn->setReadOnly(true);
    layout->addWidget(v.txtIn);
    return page;
}

void Server_main::showSettings()
{
    const ServiceSettings &s = m_hub.settings();
    const QSignalBlocker b1(m_cfgfile), b2(m_localport), b3(m_User_Define_file), b4(m_TimeOutCnt),
        b5(m_MakeBAK), b6(m_Margin_step), b7(m_startlisten), b8(m_ProdID);
    m_cfgfile->setText(s.cfgfile);
    m_localport->setText(s.localport);
    m_LocalIP->setText(s.LocalIP);
    m_User_Define_file->setText(s.User_Define_file);
    m_TimeOutCnt->setText(s.TimeOutCnt);
    m_MakeBAK->setChecked(s.MakeBAK);
    m_Margin_step->setText(s.Margin_step);
    m_startlisten->setTristate(s.startlisten == 2);
    m_startlisten->setCheckState(s.startlisten == 1   ? Qt::Checked
                                 : s.startlisten == 2 ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    m_ProdID->setText(s.ProdID);
}

void Server_main::showChannel(int ch)
{
    if (ch < 0 || ch >= ChannelHub::kChannels)
        return;
    ChannelView &v = m_views[ch];
    v.remoteIP->setText(m_hub.remoteIP(ch));
    v.remotePort->setText(m_hub.remotePort(ch));
    v.userName->setText(m_hub.UserName(ch));
    v.brk->setEnabled(m_hub.BrkEnabled(ch));
    {
        const QSignalBlocker block(v.logCheck);
        v.logCheck->setChecked(m_hub.LogCheck(ch));
    }
    // The traces are redrawn only where someone can see them.
    if (m_tabs->currentIndex() == ch) {
        if (v.txtIn->toPlainText() != m_hub.TraceIn(ch))
            v.txtIn->setPlainText(m_hub.TraceIn(ch));
        if (v.txtOut->toPlainText() != m_hub.TraceOut(ch))
            v.txtOut->setPlainText(m_hub.TraceOut(ch));
        v.txtIn->moveCursor(QTextCursor::End);
        v.txtOut->moveCursor(QTextCursor::End);
    }
}

void Server_main::refreshViews()
{
    for (int ch = 0; ch < ChannelHub::kChannels; ++ch) {
        if (m_channelDirty[ch])
            showChannel(ch);
        m_channelDirty[ch] = false;
    }
    if (m_countersDirty)
        showCounters(m_readCount, m_readBuffCnt);
    m_countersDirty = false;
}

void Server_main::showCounters(qint64 readCount, qint64 readBuffCnt)
{
    m_ReadCount->setText(QString::number(readCount));
    m_ReadBuffCnt->setText(QString::number(readBuffCnt));
}

void Server_main::Timer1_Timer()
{
    m_hub.startWatch();
    if (m_hub.settings().startlisten == 1)
        StartServ_Click();
}

void Server_main::StartServ_Click()
{
    QString error;
    if (!m_hub.StartServ(&error))
        Prompt::show(QStringLiteral("Tessel服务启动失败,可能端口操作错误,错误号：") + error,
                     QStringLiteral("注意"), Prompt::Ok, Prompt::Warning, this);
}

void Server_main::StopServ_Click()
{
    m_hub.StopServ();
}

void Server_main::load_config()
{
    ServiceSettings &s = m_hub.settings();
    if (s.cfgfile.isEmpty())
        return;
    QString text;
    bool ok = ReadConfigLines(s.cfgfile, text);
    if (ok) {
        const ConfigReadResult r = ApplyConfigText(text, s);
        ok = !r.badValue;
        if (r.traceAll)
            m_hub.StartLog_Click();
    }
    SetProdID(s.ProdID);
    showSettings();
    if (!ok)
        Prompt::show(QStringLiteral("配置文件不存在，或打开错误！"), QStringLiteral("注  意"), Prompt::Ok,
                     Prompt::Warning, this);
}

void Server_main::Save_config()
{
    const ServiceSettings &s = m_hub.settings();
    if (s.cfgfile.isEmpty())
        return;
    QString text;
    if (QFile::exists(s.cfgfile) && !ReadConfigLines(s.cfgfile, text)) {
        Prompt::show(QStringLiteral("配置文件保存错误！"), QStringLiteral("注  意"), Prompt::Ok,
                     Prompt::Warning, this);
        return;
    }
    text = MergeConfigText(text, s);
    QSaveFile f(s.cfgfile);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = GbkCodec::encode(text);
        ok = f.write(bytes) == bytes.size() && CommitDurably(f);
    }
    if (!ok) {
        Prompt::show(QStringLiteral("配置文件保存错误！"), QStringLiteral("注  意"), Prompt::Ok,
                     Prompt::Warning, this);
        return;
    }
    Prompt::show(QStringLiteral("配置文件保存完毕！"), QStringLiteral("提示"), Prompt::Ok,
                 Prompt::Information, this);
}

void Server_main::Form_Unload()
{
    m_tray.TrayRemove();
    if (m_aboutfrm)
        m_aboutfrm->close();
    if (m_userfrm)
        m_userfrm->close();
    m_timer1->stop();
    m_hub.StopServ();
    for (int ch = 0; ch < ChannelHub::kChannels; ++ch)
        if (m_hub.State(ch) != ChannelHub::StateClosed)
            m_hub.Brk_Click(ch);
}

void Server_main::closeEvent(QCloseEvent *event)
{
    // A close from the desktop (the window has no title bar, but keys still
    // reach it) asks the same question as the close button; a close by the
    // program itself, as on a termination signal, does not.
    if (!m_endConfirmed && event->spontaneous() && !confirmEnd()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
    emit unloaded();
}

void Server_main::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyOutline();
}

void Server_main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyOutline();
}

void Server_main::ShapeWindow()
{
    m_tabs->setToolTip(trayTipText(windowTitle(), m_hub.settings().localport));
    layout()->activate();
    applyOutline();
    show();
}

void Server_main::applyOutline()
{
    setMask(QRegion(ServerWindowOutline(m_tabs->geometry()), Qt::OddEvenFill));
}

bool Server_main::confirmEnd()
{
    return Prompt::show(QStringLiteral("真的要结束服务!"), QStringLiteral("请确认"), Prompt::Yes | Prompt::No,
                        Prompt::Question, this)
           == Prompt::Yes;
}

void Server_main::Immin_Click()
{
    showMinimized();
    // Without a tray icon a hidden window could not be brought back.
    if (m_tray.present())
        hide();
}

void Server_main::Imclose_Click()
{
    if (!confirmEnd())
        return;
    m_endConfirmed = true;
    close();
}

void Server_main::SSTab1_Click()
{
    const int tab = m_tabs->currentIndex();
    for (const ChannelView &v : m_views)
        v.portstat->setVisible(tab == kStatusTab);
    m_wckstat->setVisible(tab == kPanelTab);
}

void Server_main::UserSet_Click()
{
    ShowUserfrm(m_userfrm, this, m_hub.settings().User_Define_file);
}

void Server_main::mnuTrayStat_Click()
{
    showTab(kStatusTab);
}

void Server_main::mnuTrayMain_Click()
{
    showTab(kPanelTab);
}

void Server_main::showTab(int tab)
{
    showNormal();
    raise();
    activateWindow();
    m_tabs->setCurrentIndex(tab);
}
