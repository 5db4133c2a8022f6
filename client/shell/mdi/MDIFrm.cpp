#include "MDIFrm.h"

#include "FeatureRegistry.h"
#include "GateTable.h"

#include <Clock.h>
#include <FileTransfer.h>
#include <Prompt.h>
#include <WaitFrm.h>
#include <loginfrm.h>

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int kIconFrameMs = 150;
constexpr int kIconFrames = 5;
constexpr int kDateLength = 10; // "yyyy-MM-dd"

// A frame of the window icon: a key whose bit turns a fifth further in each frame.
QIcon iconPicture(int n)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 160));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(QColor(250, 205, 80));
    p.drawEllipse(QRectF(6, 11, 10, 10));
    p.drawRect(QRectF(14, 14.5, 12, 3));
    p.translate(24, 16);
    p.rotate(72.0 * n);
    p.drawRect(QRectF(-1.5, 0, 3, 7));
    return QIcon(pm);
}

// A toolbar picture: the caption's first character on a coloured plate.
QIcon buttonIcon(const QString &caption, int index)
{
    static const QColor plates[] = {QColor(46, 125, 50),  QColor(0, 121, 107), QColor(21, 101, 192),
                                    QColor(106, 27, 154), QColor(191, 54, 12), QColor(93, 64, 55),
                                    QColor(69, 90, 100),  QColor(0, 131, 143), QColor(183, 28, 28)};
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(plates[index % int(std::size(plates))]);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, caption.left(1));
    return QIcon(pm);
}

QPixmap panelPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(30, 90, 160));
    p.setBrush(QColor(120, 200, 120));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return pm;
}

} // namespace

bool SetClientDate(const QString &date)
{
    if (date.size() != kDateLength)
        return false;
    const QDate server = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!server.isValid())
        return false;
    const QDateTime now = Clock::now();
    const QDateTime target(server, now.time());
    if (!target.isValid())
        return false;
    Clock::setOffsetMs(Clock::offsetMs() + now.msecsTo(target));
    return true;
}

MDIFrm::MDIFrm(loginfrm &login, FeatureRegistry &features, QWidget *parent)
    : QMainWindow(parent)
    , m_login(login)
    , m_features(features)
    , m_readDate([] { return ApiReadDate(); })
{
    setObjectName(QStringLiteral("MDIFrm"));
    setWindowTitle(m_login.windowTitle());
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("clientArea"));
    m_area->setBackground(QColor(96, 125, 139));
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);

    for (int i = 0; i < kIconFrames; ++i)
        m_IconPic[std::size_t(i)] = iconPicture(i);
    setWindowIcon(m_IconPic[0]);
    m_Timer1 = new QTimer(this);
    connect(m_Timer1, &QTimer::timeout, this, &MDIFrm::Timer1_Timer);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    resize(1000, 700);
}

MDIFrm::~MDIFrm() = default;

QAction *MDIFrm::makeEntry(const MenuEntry &entry, QObject *parent)
{
    auto *a = new QAction(entry.caption, parent);
    a->setObjectName(entry.control);
    if (!entry.shortcut.isEmpty())
        a->setShortcut(QKeySequence(entry.shortcut));
    if (!entry.toolTip.isEmpty())
        a->setToolTip(entry.toolTip);
    a->setProperty("gate", entry.gate);
    connect(a, &QAction::triggered, this, [this, entry] { runEntry(entry); });
    return a;
}

void MDIFrm::buildMenus()
{
    for (const TopMenu &top : MenuBarTable()) {
        QMenu *menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.control);
        for (const MenuEntry &e : top.entries) {
            QAction *a = makeEntry(e, menu);
            menu->addAction(a);
            m_menuEntries << a;
        }
    }
    m_mDblClick = new QMenu(this);
    m_mDblClick->setObjectName(QStringLiteral("mDblClick"));
    for (const MenuEntry &e : ContextMenuTable()) {
        QAction *a = makeEntry(e, m_mDblClick);
        a->setShortcut({});
        m_mDblClick->addAction(a);
        m_contextEntries << a;
    }
}

void MDIFrm::buildToolbar()
{
    m_Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    m_Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_Toolbar1->setMovable(false);
    m_Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_Toolbar1->setIconSize(QSize(32, 32));
    int i = 0;
    for (const MenuEntry &e : ToolbarTable()) {
        QAction *a = makeEntry(e, m_Toolbar1);
        a->setIcon(buttonIcon(e.caption, i++));
        m_Toolbar1->addAction(a);
        m_toolbarButtons << a;
    }
}

void MDIFrm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sBar"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        m_panels[std::size_t(i)] = l;
    }
    m_panels[1]->setText(QString::fromUtf16(kProgramTitle));
    m_panel4Picture = panelPicture();
    m_panels[3]->setPixmap(m_panel4Picture);
    bar->addWidget(m_panels[0]);
    bar->addWidget(m_panels[1]);
    bar->addWidget(m_panels[2]);
    bar->addWidget(m_panels[3], 1);
}

QLabel *MDIFrm::panel(int i) const
{
    return (i >= 1 && i <= 4) ? m_panels[std::size_t(i - 1)] : nullptr;
}

void MDIFrm::setNotice(const QString &text)
{
    if (text.isEmpty())
        m_panels[3]->setPixmap(m_panel4Picture);
    else
        m_panels[3]->setText(text);
}

namespace {
QAction *byName(const QList<QAction *> &list, const QString &name)
{
    for (QAction *a : list)
        if (a->objectName() == name)
            return a;
    return nullptr;
}
} // namespace

QAction *MDIFrm::menuEntry(const QString &control) const
{
    return byName(m_menuEntries, control);
}

QAction *MDIFrm::contextEntry(const QString &control) const
{
    return byName(m_contextEntries, control);
}

QAction *MDIFrm::toolbarButton(const QString &key) const
{
    return byName(m_toolbarButtons, key);
}

QList<QAction *> MDIFrm::allEntries() const
{
    return m_menuEntries + m_contextEntries + m_toolbarButtons;
}

void MDIFrm::runEntry(const MenuEntry &entry)
{
    switch (entry.action) {
    case EntryAction::Gate:
        RunGate(entry.gate);
        break;
    case EntryAction::Relogin:
        mLogin_Click();
        break;
    case EntryAction::About:
        m_features.show(QStringLiteral("aboutfrm"), nullptr);
        break;
    case EntryAction::CloseToLogin:
        mEndOk_Click();
        break;
    case EntryAction::UnloadMain:
        close();
        break;
    case EntryAction::Nothing:
        break;
    }
}

void MDIFrm::RunGate(const QString &handler)
{
    const Gate *gate = FindGate(handler);
    if (!gate)
        return;
    // The privileges are read at every click: a new operator counts at once.
    if (!GateAdmits(*gate, m_login.privileges())) {
        switch (gate->refusal) {
        case Refusal::Box:
            Prompt::show(QString::fromUtf16(kRefusalText), QString::fromUtf16(kRefusalTitle), Prompt::Ok,
                         Prompt::Warning, this);
            break;
        case Refusal::PromptNotice:
            WaitFrm::instance().DispMsg(QString::fromUtf16(kNoPasswordRightText), 0,
                                        QString::fromUtf16(kNoPasswordRightTitle));
            break;
        case Refusal::Silent:
            break;
        }
        return;
    }
    if (!gate->window.isEmpty())
        m_features.show(gate->window, gate->owned ? this : nullptr);
}

void MDIFrm::mEndOk_Click()
{
    hide();
    ShowOwned(&m_login, nullptr);
}

void MDIFrm::mLogin_Click()
{
    for (const QString &name : ReloginClosedWindows())
        m_features.close(name);
    mEndOk_Click();
}

void MDIFrm::ShowAfterLogin()
{
    closeRefusedWindows();
    // The load waits for the server's date: it runs before the window is
    // shown, not inside its show event.
    ensureLoaded();
    ShowOwned(this, nullptr);
}

void MDIFrm::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

// The windows the previous operator left open stay open only for an
// operator who could have opened them.
void MDIFrm::closeRefusedWindows()
{
    const QString privileges = m_login.privileges();
    for (const Gate &g : GateTable())
        if (!g.window.isEmpty() && m_features.isOpen(g.window) && !GateAdmits(g, privileges))
            m_features.close(g.window);
}

void MDIFrm::Form_Load()
{
    sDate = m_readDate ? m_readDate() : QString();
    SetClientDate(sDate);
    m_panels[0]->setText(Clock::now().toString(QStringLiteral("今天是yyyy年MM月dd日")));
    m_Timer1->start(kIconFrameMs);
    setWindowTitle(m_login.windowTitle());
}

void MDIFrm::Form_Activate()
{
    m_panels[2]->setText(UserLevel(m_login.privileges()));
}

void MDIFrm::Timer1_Timer()
{
    if (++m_iconFrame >= kIconFrames)
        m_iconFrame = 0;
    setWindowIcon(m_IconPic[std::size_t(m_iconFrame)]);
}

void MDIFrm::showEvent(QShowEvent *event)
{
    ensureLoaded();
    Form_Activate();
    QMainWindow::showEvent(event);
}

void MDIFrm::closeEvent(QCloseEvent *event)
{
    mEndOk_Click();
    m_loaded = false;
    m_Timer1->stop();
    event->accept();
}

void MDIFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QMainWindow::changeEvent(event);
}

bool MDIFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            m_mDblClick->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
