#include "FrmKq.h"

#include "ProgramMedia.h"
#include "PunchStore.h"

#include <ClientConfig.h>
#include <ClientTagText.h>
#include <Clock.h>
#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <Numbers.h>
#include <Prompt.h>
#include <TagText.h>
#include <ReplyKind.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ShellEnv.h>
#include <StaffData.h>
#include <WaitScope.h>
#include <WorkFolder.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

FrmKq *g_current = nullptr;

// The window's variables that outlive the window: the program makes the
// punch clock once and only its controls start anew at each opening.
struct PunchClockMemory
{
    float TypingStart = 0;
    // A failed punch was told during the outage that goes on.
    bool outageTold = false;
    QString PunchBirthday;
    PunchDayFiles days;
};

PunchClockMemory &memory()
{
    static PunchClockMemory m;
    return m;
}

const QStringList &GridHeaders()
{
    static const QStringList h = {
        QStringLiteral("序号"),     QStringLiteral("编号"),     QStringLiteral("姓名"),     QStringLiteral("所在部门"),
        QStringLiteral("实到时间"), QStringLiteral("状态"),     QStringLiteral("班次名称"), QStringLiteral("考勤方式"),
        QStringLiteral("考勤功能"), QStringLiteral("模式"),     QStringLiteral("照片"),     QStringLiteral("日期"),
        QStringLiteral("考勤说明"), QStringLiteral("操作员"),   QStringLiteral("职务"),     QStringLiteral("地点"),
        QStringLiteral("记录号")};
    return h;
}

constexpr int kPhotoCol = 10;

float SecondsSinceMidnight()
{
    return float(Clock::now().time().msecsSinceStartOfDay()) / 1000.0f;
}

} // namespace

// ---------------------------------------------------------------- input box

KqInputBox::KqInputBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A pick from the list must not make a waiting entry the typed code,
    // or the same card would be registered twice.
    connect(this, &QComboBox::activated, this, [this](int) {
        const QString typed = property("typed").toString();
        QSignalBlocker block(this);
        setCurrentIndex(-1);
        setEditText(typed);
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (currentIndex() < 0)
            setProperty("typed", t);
    });
}

bool KqInputBox::appendEntry(const QString &entry)
{
    if (findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return false;
    const QString typed = currentText();
    {
        // Adding to an empty list would make the entry the box's text.
        QSignalBlocker block(this);
        addItem(entry);
        setCurrentIndex(-1);
        setEditText(typed);
    }
    return true;
}

QString KqInputBox::takeFirst()
{
    if (count() == 0)
        return QString();
    const QString first = itemText(0);
    const QString typed = currentText();
    QSignalBlocker block(this);
    removeItem(0);
    setCurrentIndex(-1);
    setEditText(typed);
    return first;
}

QStringList KqInputBox::entries() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

// ------------------------------------------------------------------- window

FrmKq *FrmKq::current()
{
    return g_current;
}

bool FrmKq::isOpen()
{
    return g_current && g_current->isVisible();
}

FrmKq::FrmKq(PunchCamera *camera, PunchSound *sound, QWidget *parent)
    : QWidget(parent)
    , m_env(ShellEnv::current())
    , m_camera(camera)
    , m_sound(sound)
{
    static ProgramCamera programCamera;
    static ProgramSound programSound;
    if (!m_camera)
        m_camera = &programCamera;
    if (!m_sound)
        m_sound = &programSound;
    m_random = [] { return QRandomGenerator::global()->generateDouble(); };
    setObjectName(QStringLiteral("FrmKq"));
    setWindowTitle(QStringLiteral("员工考勤登记"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    // The punch clock's own rule: a close while it is busy is refused, the
    // operator closes it again when the registration is done.
    RefuseCloseWhileWaiting(this);
    // Codes keep arriving while a registration waits; they go into the
    // queue, so the input box takes input all the time.
    KeepLiveWhileWaiting(m_KqBuf);
    g_current = this;
    // A punch finds its free name among those the list does not show.
    SetKnownPunchNames([this](const QString &file) { return m_follow.shownNames(file); });
}

FrmKq::~FrmKq()
{
    if (g_current == this) {
        g_current = nullptr;
        SetKnownPunchNames({});
    }
}

QLineEdit *FrmKq::field(const QString &name) const
{
    return m_fields.value(name);
}

QString FrmKq::text(const QString &name) const
{
    if (name == u"ComBm")
        return m_ComBm->currentText();
    if (name == u"ComBh")
        return m_ComBh->currentText();
    if (name == u"Kqgn")
        return m_Kqgn->currentText();
    if (name == u"Kqzt")
        return m_Kqzt->currentText();
    if (name == u"Bcmc")
        return m_Bcmc->currentText();
    if (name == u"Kqfs")
        return m_Kqfs->currentText();
    const QLineEdit *e = field(name);
    return e ? e->text() : QString();
}

void FrmKq::setText(const QString &name, const QString &value)
{
    const auto pick = [&value](QComboBox *box) {
        // A fixed list takes only its own items; anything else leaves it.
        const int i = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            box->setCurrentIndex(i);
    };
    if (name == u"ComBm")
        m_ComBm->setEditText(value);
    else if (name == u"ComBh")
        m_ComBh->setEditText(value);
    else if (name == u"Kqgn")
        pick(m_Kqgn);
    else if (name == u"Kqzt")
        pick(m_Kqzt);
    else if (name == u"Bcmc")
        m_Bcmc->setEditText(value);
    else if (name == u"Kqfs")
        m_Kqfs->setEditText(value);
    else if (QLineEdit *e = field(name))
        e->setText(value);
}

QString FrmKq::setting(const QString &name) const
{
    return m_env.setting(name);
}

void FrmKq::buildWindow()
{
    const auto label = [this](const QString &t) { return new QLabel(t, this); };
    const auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        m_fields.insert(name, e);
        return e;
    };
    const auto combo = [this](const QString &name, bool editable, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(editable);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(items);
        return c;
    };

    m_ComBm = combo(QStringLiteral("ComBm"), true, {});
    m_ComBh = combo(QStringLiteral("ComBh"), true, {});
    m_KqBuf = new KqInputBox(this);
    m_KqBuf->setObjectName(QStringLiteral("KqBuf"));
    m_Kqgn = combo(QStringLiteral("Kqgn"), false, {QStringLiteral("上班"), QStringLiteral("下班"), QStringLiteral("未知")});
    m_Kqzt = combo(QStringLiteral("Kqzt"), false,
                   {QStringLiteral("正常"), QStringLiteral("迟到"), QStringLiteral("早退"), QStringLiteral("病假"),
                    QStringLiteral("事假"), QStringLiteral("特许"), QStringLiteral("工作中"), QStringLiteral("未知"),
                    QStringLiteral("公务")});
    m_Bcmc = combo(QStringLiteral("Bcmc"), true,
                   {QStringLiteral("上午班"), QStringLiteral("下午班"), QStringLiteral("早班"), QStringLiteral("晚班"),
                    QStringLiteral("夜班"), QStringLiteral("全天班"), QStringLiteral("自由班"), QStringLiteral("加班"),
                    QStringLiteral("值班")});
    m_Bcmc->setEditText(QStringLiteral("早班"));
    m_Kqfs = combo(QStringLiteral("Kqfs"), true,
                   {QStringLiteral("常规"), QStringLiteral("时间"), QStringLiteral("倒班"), QStringLiteral("登记")});
    m_Kqfs->setEditText(QStringLiteral("常规"));
    m_Kqzt->setEnabled(false);

    auto *top = new QGridLayout;
    int row = 0;
    const auto pair = [&](const QString &caption, QWidget *w, int col) {
        top->addWidget(label(caption), row, col * 2);
        top->addWidget(w, row, col * 2 + 1);
    };
    pair(QStringLiteral("部门"), m_ComBm, 0);
    pair(QStringLiteral("编号"), m_ComBh, 1);
    ++row;
    pair(QStringLiteral("姓名"), edit(QStringLiteral("TexXm")), 0);
    pair(QStringLiteral("职务"), edit(QStringLiteral("TxtZw")), 1);
    ++row;
    pair(QStringLiteral("缓冲"), m_KqBuf, 0);
    pair(QStringLiteral("位置"), edit(QStringLiteral("DevPos")), 1);
    ++row;
    pair(QStringLiteral("模式"), edit(QStringLiteral("Kqms")), 0);
    pair(QStringLiteral("功能"), m_Kqgn, 1);
    ++row;
    pair(QStringLiteral("状态"), m_Kqzt, 0);
    pair(QStringLiteral("说明"), edit(QStringLiteral("Kqsm")), 1);
    QLineEdit *devLock = edit(QStringLiteral("DevLock"));
    devLock->setVisible(false);
    for (const QString &name : {QStringLiteral("TexXm"), QStringLiteral("TxtZw"), QStringLiteral("DevPos"),
                                QStringLiteral("Kqms")})
        field(name)->setReadOnly(true);

    auto *frame = new QGroupBox(QStringLiteral("班次信息"), this);
    frame->setObjectName(QStringLiteral("Frame6"));
    auto *shift = new QGridLayout(frame);
    const auto shiftPair = [&](int r, int c, const QString &caption, QWidget *w) {
        shift->addWidget(label(caption), r, c * 2);
        shift->addWidget(w, r, c * 2 + 1);
    };
    shiftPair(0, 0, QStringLiteral("班次名称："), m_Bcmc);
    shiftPair(0, 1, QStringLiteral("考勤方式："), m_Kqfs);
    shiftPair(1, 0, QStringLiteral("开始时间："), edit(QStringLiteral("Kssj")));
    shiftPair(1, 1, QStringLiteral("结束时间："), edit(QStringLiteral("Jssj")));
    shiftPair(2, 0, QStringLiteral("可提前："), edit(QStringLiteral("Tqsj")));
    shiftPair(2, 1, QStringLiteral("可延迟："), edit(QStringLiteral("Ycsj")));
    shiftPair(3, 0, QStringLiteral("星期设定："), edit(QStringLiteral("Xqsd")));
    shiftPair(3, 1, QStringLiteral("规则："), edit(QStringLiteral("Xqt")));
    shiftPair(4, 0, QStringLiteral("日期："), edit(QStringLiteral("Dqrq")));
    shiftPair(4, 1, QStringLiteral("当前时间："), edit(QStringLiteral("Dqsj")));
    field(QStringLiteral("Kssj"))->setText(QStringLiteral("08:00:00"));
    field(QStringLiteral("Jssj"))->setText(QStringLiteral("18:00:00"));
    field(QStringLiteral("Tqsj"))->setText(QStringLiteral("30"));
    field(QStringLiteral("Ycsj"))->setText(QStringLiteral("30"));
    for (const QString &name : {QStringLiteral("Kssj"), QStringLiteral("Jssj"), QStringLiteral("Tqsj"),
                                QStringLiteral("Ycsj"), QStringLiteral("Xqsd"), QStringLiteral("Xqt"),
                                QStringLiteral("Dqrq"), QStringLiteral("Dqsj")})
        field(name)->setReadOnly(true);

    m_CmdShb = new QPushButton(QStringLiteral("上班登记"), this);
    m_CmdShb->setObjectName(QStringLiteral("CmdShb"));
    m_CmdShb->setToolTip(
        QStringLiteral("请注意将自己的面部对准摄像头！若信息保存失败，请再次单击上班登记按钮!"));
    m_FreshCmd = new QPushButton(QStringLiteral("刷新清单"), this);
    m_FreshCmd->setObjectName(QStringLiteral("FreshCmd"));
    m_FreshCmd->setToolTip(QStringLiteral("根据最新的考勤信息，刷新考勤清单，在网络系统中常用."));

    m_ImgZpShb = new QLabel(this);
    m_ImgZpShb->setObjectName(QStringLiteral("ImgZpShb"));
    m_ImgZpShb->setFixedSize(160, 120);
    m_ImgZpShb->setFrameShape(QFrame::Box);
    m_ImgZpShb->setAlignment(Qt::AlignCenter);
    // The still (320 × 240 from the camera) shows whole in the 4:3 box.
    m_ImgZpShb->setScaledContents(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ImgZpShb);
    buttons->addWidget(m_CmdShb);
    buttons->addWidget(m_FreshCmd);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(frame);
    auto *upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addLayout(buttons);

    m_Kqqd = new FlexGrid(this);
    m_Kqqd->setObjectName(QStringLiteral("Kqqd"));
    m_Kqqd->setToolTip(QStringLiteral("单击列头可进行排序！"));

    auto *all = new QVBoxLayout(this);
    all->addLayout(upper);
    all->addWidget(m_Kqqd, 1);
    resize(900, 620);

    m_Timer1 = new QTimer(this);
    m_Timer1->setInterval(100);

    connect(m_KqBuf, &QComboBox::editTextChanged, this, [this] { KqBuf_Change(); });
    connect(m_Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(m_ComBm, &QComboBox::activated, this, [this](int) { ComBm_Click(); });
    connect(m_ComBh, &QComboBox::activated, this, [this](int i) { ComBh_Click(m_ComBh->itemText(i)); });
    connect(m_CmdShb, &QPushButton::clicked, this, [this] {
        // A second click while a punch waits for the server would register
        // the same employee again.
        if (!busy())
            CmdShb_Click();
    });
    // While a punch is on its way its row must stay where it is and stay
    // the one it is: no reload and no sorting in between.
    connect(m_FreshCmd, &QPushButton::clicked, this, [this] {
        if (!busy())
            FreshCmd_Click();
    });
    connect(m_Kqqd, &FlexGrid::clicked, this, [this](int r, int c) {
        if (!busy())
            Kqqd_Click(r, c);
    });
    connect(m_Kqqd, &FlexGrid::keyPress, this, [this](int) { focusInput(); });

    m_KqBuf->installEventFilter(this);
    if (m_KqBuf->lineEdit())
        m_KqBuf->lineEdit()->installEventFilter(this);
    m_ComBm->installEventFilter(this);
    if (m_ComBm->lineEdit())
        m_ComBm->lineEdit()->installEventFilter(this);
    m_ComBh->installEventFilter(this);
    if (m_ComBh->lineEdit())
        m_ComBh->lineEdit()->installEventFilter(this);
    m_Kqgn->installEventFilter(this);
    m_ImgZpShb->installEventFilter(this);
    for (const QString &name : {QStringLiteral("Kqms"), QStringLiteral("Kssj"), QStringLiteral("Jssj"),
                                QStringLiteral("TexXm"), QStringLiteral("Tqsj"), QStringLiteral("Ycsj"),
                                QStringLiteral("Xqsd"), QStringLiteral("Xqt")})
        field(name)->installEventFilter(this);
    for (QComboBox *c : {m_Bcmc, m_Kqfs}) {
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
}

void FrmKq::setUpGrid()
{
    const QStringList &h = GridHeaders();
    m_Kqqd->setCols(int(h.size()));
    m_Kqqd->setRows(1);
    for (int c = 0; c < h.size(); ++c)
        m_Kqqd->setTextMatrix(0, c, h.at(c));
    m_Kqqd->setColAlignment(0, Qt::AlignCenter);
    m_Kqqd->setColAlignment(2, Qt::AlignCenter);
    m_fitFrom = -1;
    m_walkedItems.clear();
    m_follow.forget();
    fitColumns();
}

void FrmKq::fitColumns()
{
    // A list of thousands of punches is only ever widened (AutoFitColumns),
    // so after a punch only the rows changed since the last fit can widen a
    // column, as long as the widths are still the ones that fit left.
    FlexGrid &g = *m_Kqqd;
    bool since = m_fitFrom >= 0 && m_fitWidened && g.Rows() > kAutoFitMaxRows
                 && int(m_fitWidths.size()) == g.Cols() && m_fitFont == g.font().key();
    for (int c = 0; since && c < g.Cols(); ++c)
        since = g.ColWidth(c) == m_fitWidths.at(c);
    if (since)
        WidenColumnsToRows(g, m_fitFrom, g.Rows());
    else
        FitColumnsToCells(g, this);
    m_fitFrom = g.Rows();
    m_fitWidened = g.Rows() > kAutoFitMaxRows;
    m_fitFont = g.font().key();
    m_fitWidths.resize(g.Cols());
    for (int c = 0; c < g.Cols(); ++c)
        m_fitWidths[c] = g.ColWidth(c);
}

void FrmKq::setBusy(bool on)
{
    if (on && !m_punchWait)
        m_punchWait = std::make_unique<WaitScope>(this);
    else if (!on)
        m_punchWait.reset();
}

void FrmKq::Form_Load()
{
    setBusy(true);
    DBjmxx = setting(QStringLiteral("YgxxPath")) + setting(QStringLiteral("YgJmxx"));
    ComBm_GotFocus();
    setUpGrid();
    m_Kqgn->addItem(QString());
    m_Kqzt->addItem(QString());
    m_Kqgn->setCurrentIndex(m_Kqgn->count() - 1);
    m_Kqzt->setCurrentIndex(m_Kqzt->count() - 1);

    setBusy(true);
    LoadKqList();
    QCoreApplication::processEvents();

    ScanTable::Found primed;
    ScanByCode(QStringLiteral("001"), primed);
    ScanTable::instance().startFollowing(DBjmxx);
    QCoreApplication::processEvents();

    m_camera->CamConnect(this, 1, false);
    QCoreApplication::processEvents();

    show();
    // The log record is a wait too, with the window shown: a close then
    // must wait for the load's end like every other, or the rest of the
    // load would run on a deleted window.
    m_env.SaveLogRec(QStringLiteral("启动员工考勤登记"), QString());
    m_Timer1->start();
    m_ComBm->view()->setMinimumHeight(m_ComBm->sizeHint().height() * 16);
    m_ComBh->view()->setMinimumHeight(m_ComBh->sizeHint().height() * 16);
    focusInput();
    setBusy(false);
}

// ----------------------------------------------------------- identification

void FrmKq::ScanByCode(const QString &cd, ScanTable::Found &out)
{
    QStringList departments;
    for (int i = 0; i < m_ComBm->count(); ++i)
        departments << m_ComBm->itemText(i);
    ScanTable::instance().ScanByCode(cd, departments, DBjmxx, out);
}

void FrmKq::ScanCardByCode(const QString &cd, ScanTable::Found &out)
{
    ScanTable::instance().ScanCardByCode(cd, out);
}

void FrmKq::ScanIDByCode(const QString &cd, QString &Xm, QString &Ms, QString &bm, QString &Bh, QString &Zw)
{
    ScanTable::Found found{Xm, Ms, bm, Bh, Zw};
    ScanByCode(cd, found);
    Xm = found.Xm;
    Ms = found.Ms;
    bm = found.bm;
    Bh = found.Bh;
    Zw = found.Zw;
}

void FrmKq::identifyAndFill()
{
    ScanTable::Found found;
    ScanByCode(text(QStringLiteral("ComBh")), found);
    setBusy(false);
    setText(QStringLiteral("TexXm"), found.Xm);
    setText(QStringLiteral("TxtZw"), found.Zw);
    if (!found.Ms.isEmpty())
        setText(QStringLiteral("Kqms"), found.Ms);
    setText(QStringLiteral("ComBm"), found.bm);
    setText(QStringLiteral("ComBh"), found.Bh);
}

// ------------------------------------------------------------------- inputs

void FrmKq::clearState()
{
    m_Kqzt->setCurrentIndex(m_Kqzt->count() - 1);
    m_Kqzt->setEnabled(false);
}

void FrmKq::KqBuf_Change()
{
    PunchClockMemory &mem = memory();
    const qsizetype n = m_KqBuf->currentText().size();
    if (n == 0) {
        mem.TypingStart = 0;
        m_KqBuf->setTag(QString());
        m_Kqzt->setCurrentIndex(m_Kqzt->count() - 1);
    } else if (n == 1) {
        mem.TypingStart = SecondsSinceMidnight();
        m_KqBuf->setTag(QString());
    } else if (mem.TypingStart != 0) {
        float elapsed = SecondsSinceMidnight() - mem.TypingStart;
        if (elapsed < 0)
            elapsed = 0;
        m_KqBuf->setTag(QString::number(double(elapsed), 'f', 1));
    } else {
        m_KqBuf->setTag(QString());
    }
}

void FrmKq::KqBuf_KeyPress(int keyAscii)
{
    if (keyAscii >= '0' && keyAscii <= '9') {
        m_KqBuf->setEditText(m_KqBuf->currentText() + QChar(keyAscii));
        caretToEnd();
        return;
    }
    if (keyAscii == 27) {
        m_KqBuf->setEditText(QString());
        return;
    }
    if (keyAscii != 13 && keyAscii != 10)
        return;

    if (busy()) {
        const QString code = m_KqBuf->currentText().trimmed();
        if (code.isEmpty())
            return;
        m_KqBuf->appendEntry(code);
        m_KqBuf->setEditText(QString());
        return;
    }
    clearState();
    const QString code = m_KqBuf->currentText();
    if (code.isEmpty())
        return;
    const double typed = NumberValue(m_KqBuf->Tag());
    setText(QStringLiteral("Kqms"),
            double(code.size()) * 0.05 >= typed ? QStringLiteral("磁卡刷卡") : QStringLiteral("键盘操作"));
    setText(QStringLiteral("DevPos"), QStringLiteral("控制台"));
    setText(QStringLiteral("DevLock"), QString());
    setBusy(true);
    setText(QStringLiteral("ComBh"), code);
    m_KqBuf->setEditText(QString());
    identifyAndFill();
    CmdShb_Click();
}

void FrmKq::caretToEnd()
{
    if (QLineEdit *e = m_KqBuf->lineEdit())
        e->setCursorPosition(int(e->text().size()));
}

void FrmKq::focusInput()
{
    m_KqBuf->setFocus();
    caretToEnd();
}

void FrmKq::Timer1_Timer()
{
    // The tick's clock check is the station's own business: no busy pointer.
    const WaitScope waiting(this, WaitScope::NoCursor);
    // The clock check and the live reload are the station's background: an
    // outage is told by the punch that fails, once.
    const HoldServerAwayNotice quiet;
    int n = int(NumberValue(m_timerTag));
    if (n > kClockSyncTicks) {
        // The date and the time are taken on their own, each only when it
        // came whole; the client's clock keeps the server's as an offset.
        const QString time = ApiReadTime();
        const QString date = ApiReadDate();
        QDateTime target = Clock::now();
        if (time.size() == 8) {
            const QTime t = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
            if (t.isValid())
                target.setTime(t);
        }
        if (date.size() == 10) {
            const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                target.setDate(d);
        }
        Clock::setOffsetMs(Clock::offsetMs() + Clock::now().msecsTo(target));
        n = 0;
    }
    m_timerTag = QString::number(n + 1);
    if (!text(QStringLiteral("ComBh")).isEmpty() || busy())
        return;

    const double r = m_random();
    if (setting(QStringLiteral("KqQdSx")) == u"1" && float(n) > float(kReloadTicks) + float(r) * kReloadSpreadTicks) {
        LoadKqList();
        m_timerTag.clear();
        return;
    }

    m_Timer1->stop();
    if (m_KqBuf->count() > 0 && m_KqBuf->currentText().isEmpty()) {
        QString entry = m_KqBuf->takeFirst();
        setText(QStringLiteral("ComBh"), entry);
        caretToEnd();
        clearState();
        setText(QStringLiteral("Kqms"), QStringLiteral("快速缓冲"));
        setBusy(true);
        setText(QStringLiteral("DevPos"), QString());
        setText(QStringLiteral("DevLock"), QString());
        const qsizetype comma = entry.indexOf(u',');
        if (comma >= 0) {
            setText(QStringLiteral("ComBh"), entry.left(comma));
            const QString rest = entry.mid(comma + 1);
            const qsizetype second = rest.indexOf(u',');
            if (second >= 0) {
                setText(QStringLiteral("DevPos"), rest.left(second));
                setText(QStringLiteral("DevLock"), rest.mid(second + 1));
            } else {
                setText(QStringLiteral("DevPos"), rest);
            }
        }
        identifyAndFill();
        caretToEnd();
        CmdShb_Click();
        caretToEnd();
    }
    m_Timer1->start();
}

void FrmKq::ComBm_GotFocus()
{
    const WaitScope waiting(this);
    // Departments added since the list was filled come from the card table,
    // which follows the file: no request each time the box takes the focus.
    if (m_ComBm->count() > 0) {
        const QString typed = m_ComBm->currentText();
        for (const QString &d : ScanTable::instance().departments())
            if (m_ComBm->count() < kMaxPickDepartments
                && m_ComBm->findText(d, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                m_ComBm->addItem(d);
        m_ComBm->setEditText(typed);
        return;
    }
    for (int i = 1; i <= kMaxPickDepartments; ++i) {
        const QString name = ApiListItems(DBjmxx, i);
        if (name.isEmpty())
            break;
        if (name != u"库说明")
            m_ComBm->addItem(name);
    }
    m_ComBm->setEditText(QString());
}

void FrmKq::ComBm_Click()
{
    const WaitScope waiting(this);
    m_CmdShb->setEnabled(false);
    setText(QStringLiteral("TexXm"), QString());
    setText(QStringLiteral("TxtZw"), QString());
    m_ComBh->setEditText(QString());
    const QString d = m_ComBm->currentText();
    if (!d.isEmpty() && d != m_ComBmTag) {
        m_ComBh->clear();
        int most = int(NumberValue(setting(QStringLiteral("EmplMax"))));
        if (most < 10) {
            m_env.setSetting(QStringLiteral("EmplMax"), QStringLiteral("1000"));
            most = 1000;
        }
        // The setting bounds the pick list only: every employee punches by
        // number or card. A department with more is named as cut, so the
        // operator does not take the list for the whole department.
        const StaffNames staff = DepartmentStaff(DBjmxx, d, most);
        m_ComBh->addItems(staff.names);
        m_ComBh->setEditText(QString());
        m_ComBmTag = d;
        ListingGaps gaps;
        gaps.take(d, staff);
        gaps.tell(most, this);
    }
    m_KqBuf->setEditText(QString());
}

void FrmKq::ComBh_Click(const QString &entry)
{
    const WaitScope waiting(this);
    setBusy(true);
    m_CmdShb->setEnabled(false);
    setText(QStringLiteral("TexXm"), QString());
    setText(QStringLiteral("TxtZw"), QString());
    clearState();
    m_ComBh->setEditText(entry);
    const QString reply = ApiReadRecord(DBjmxx, m_ComBm->currentText(), entry);
    if (!reply.isEmpty()) {
        setText(QStringLiteral("ComBm"), ClientGetTagValue(reply, QStringLiteral("所在部门")));
        setText(QStringLiteral("TexXm"), ClientGetTagValue(reply, QStringLiteral("姓名")));
        setText(QStringLiteral("ComBh"), ClientGetTagValue(reply, QStringLiteral("编号")));
        setText(QStringLiteral("TxtZw"), ClientGetTagValue(reply, QStringLiteral("职务")));
        setText(QStringLiteral("Kqms"), QStringLiteral("鼠标操作"));
    }
    setBusy(false);
    m_CmdShb->setEnabled(true);
}

// ------------------------------------------------------------- registration

PunchRegistration FrmKq::registration() const
{
    return PunchRegistration({DBjmxx, setting(QStringLiteral("KqxxPath")), setting(QStringLiteral("KqzpPath")),
                              setting(QStringLiteral("XtsjLj")) + setting(QStringLiteral("GzrDB"))},
                             *m_camera, memory().days);
}

PunchInput FrmKq::punchInput() const
{
    return {text(QStringLiteral("ComBh")), text(QStringLiteral("ComBm")),  text(QStringLiteral("TexXm")),
            text(QStringLiteral("TxtZw")), text(QStringLiteral("Kqms")),   text(QStringLiteral("Kqsm")),
            text(QStringLiteral("DevPos")), m_env.operatorName(),          text(QStringLiteral("Kqgn")),
            text(QStringLiteral("Kqzt"))};
}

void FrmKq::MatchShift()
{
    for (const QString &name : {QStringLiteral("Kssj"), QStringLiteral("Jssj"), QStringLiteral("Tqsj"),
                                QStringLiteral("Ycsj"), QStringLiteral("Xqsd")})
        setText(name, QString());
    m_Bcmc->setEditText(QString());
    m_Kqfs->setEditText(QString());

    m_input = punchInput();
    m_outcome = registration().Match(m_input);
    memory().PunchBirthday = m_outcome.birthday;
    const ShiftMatch &m = m_outcome.match;
    setText(QStringLiteral("Dqsj"), m_outcome.Dqsj);
    setText(QStringLiteral("Dqrq"), m_outcome.Dqrq);
    setText(QStringLiteral("Xqt"), m_outcome.Xqt);
    setText(QStringLiteral("Bcmc"), m.Bcmc);
    setText(QStringLiteral("Kqfs"), m.Kqfs);
    setText(QStringLiteral("Kssj"), m.Kssj);
    setText(QStringLiteral("Jssj"), m.Jssj);
    setText(QStringLiteral("Tqsj"), m.Tqsj);
    setText(QStringLiteral("Ycsj"), m.Ycsj);
    setText(QStringLiteral("Xqsd"), m.Xqsd);
    setText(QStringLiteral("Kqgn"), m.Kqgn);
    setText(QStringLiteral("Kqzt"), m.Kqzt);
    if (text(QStringLiteral("Kqzt")).isEmpty())
        m_Kqzt->setEnabled(true);
}

void FrmKq::playSound(const QString &settingName)
{
    m_sound->play(setting(settingName));
}

void FrmKq::CmdShb_Click()
{
    // A punch in an outage is told once, by SaveRec's own message that it was
    // not stored, not by each of its requests.
    const HoldServerAwayNotice quiet;
    if (text(QStringLiteral("ComBh")).isEmpty() || text(QStringLiteral("ComBm")).isEmpty()
        || text(QStringLiteral("TexXm")).isEmpty()) {
        playSound(QStringLiteral("KqSb"));
        setBusy(false);
        return;
    }
    setBusy(true);
    m_timerTag.clear();
    MatchShift();

    const PunchFailure failure = m_outcome.failure;
    if (failure == PunchFailure::None) {
        {
            // The new row is painted once it holds its record name and the
            // list is read again, not in each wait of finding and storing a
            // name: a paint of the list costs more than a request. The hold
            // comes before the row is added, as a change made before it is
            // still painted in the next wait.
            const GridPaintHold hold(*m_Kqqd);
            SaveKq();
            SaveRec();
            if (m_Kqqd->Rows() >= 11)
                m_Kqqd->setTopRow(m_Kqqd->Rows() - 5);
            if (setting(QStringLiteral("KqQdSx")) == u"1")
                LoadKqList();
        }
        setText(QStringLiteral("TexXm"), QString());
        setText(QStringLiteral("ComBh"), QString());
        setText(QStringLiteral("TxtZw"), QString());
        focusInput();
        m_Kqqd->setTag(QStringLiteral("更新"));
    } else {
        playSound(QStringLiteral("KqSb"));
        if (setting(QStringLiteral("ErrPause")) == u"1") {
            Prompt::show(failure == PunchFailure::NoFunction
                             ? QStringLiteral("当前时间已经不能自动确定考勤功能，必须手工选择，决定是上班还是下班？")
                             : QStringLiteral("当前时间已经不能自动确定考勤状态，必须手工选择，决定是事假还是病假，还是其他？"),
                         QStringLiteral("考勤失败"), Prompt::Ok, Prompt::NoIcon, this);
        }
        m_Kqzt->setEnabled(true);
        setText(QStringLiteral("ComBh"), QString());
    }
    setBusy(false);
}

void FrmKq::SaveKq()
{
    const int r = m_Kqqd->Rows();
    m_Kqqd->setRows(r + 1);
    m_punchRow = r;
    m_Kqqd->setTextMatrix(r, 0, QString::number(r));
    const auto fields = PunchRegistration::Fields(m_input, m_outcome);
    for (int c = 0; c < int(fields.size()); ++c)
        m_Kqqd->setTextMatrix(r, c + 1, fields.at(c).second);
    m_Kqqd->setTextMatrix(r, kPhotoCol, QString());

    registration().TakeStill(m_outcome, m_ImgZpShb);
    // The camera shows its still unscaled; this box is half its size.
    m_ImgZpShb->setScaledContents(true);
    m_failedStill = m_outcome.failedStill;
    m_Kqqd->setTextMatrix(r, kPhotoCol, m_outcome.photo);
    fitColumns();
}

QString FrmKq::CreateQEX(const QString &Dqrq)
{
    return memory().days.CreateQEX(setting(QStringLiteral("KqxxPath")), Dqrq);
}

void FrmKq::SaveRec()
{
    PunchClockMemory &mem = memory();
    const int r = m_punchRow > 0 && m_punchRow < m_Kqqd->Rows() ? m_punchRow : m_Kqqd->Rows() - 1;
    const int k = FindColumn(*m_Kqqd, QStringLiteral("记录号"));
    registration().Store(m_input, m_outcome);
    const qint16 rc = m_outcome.failure == PunchFailure::NotStored ? 1 : 0;
    m_Kqqd->setTextMatrix(r, k, m_outcome.key);
    if (m_fitFrom > r)
        m_fitFrom = r;

    if (rc != 0) {
        // The list shows what the day file holds: the guard registers again
        // (a punch is never tried again by itself), and a row left standing
        // would read as stored.
        removeRow(r);
        m_punchRow = -1;
        m_fitFrom = -1;
    } else {
        mem.outageTold = false;
        m_follow.shown(m_outcome.key);
    }
    // A still that did not reach the server is told once the punch itself
    // is stored; a punch that was not is told alone, one box an outage.
    if (const std::optional<QString> still = std::exchange(m_failedStill, std::nullopt); rc == 0 && still)
        Prompt::show(QStringLiteral("照片") + *still + QStringLiteral("上传到服务器时失败!"), QStringLiteral("提示"),
                     Prompt::Ok, Prompt::Warning, this);
    if (m_KqBuf->count() > 0) {
        m_sound->beep();
    } else if (rc != 0) {
        m_sound->beep();
        // One box an outage: punches that fail while the server stays away
        // are told by their sound, the list shows they are not there.
        const bool away = ServerAway();
        if (!(away && mem.outageTold))
            Prompt::show(QStringLiteral("信息保存失败，请重新登记！"), QStringLiteral("提示"), Prompt::Ok,
                         Prompt::Warning, this);
        mem.outageTold = away;
        playSound(QStringLiteral("KqSb"));
    } else if (mem.PunchBirthday.size() == 10
               && mem.PunchBirthday.right(5) == Clock::today().toString(QStringLiteral("MM-dd"))) {
        playSound(QStringLiteral("Ygsr"));
    } else {
        playSound(QStringLiteral("KqCg"));
    }
}

// ------------------------------------------------------------ today's list

void FrmKq::removeRow(int row)
{
    // The grid keeps one data row at least, as the old grid did.
    if (row == m_Kqqd->Rows() - 1)
        m_Kqqd->setRows(row);
    else
        m_Kqqd->RemoveItem(row);
}

void FrmKq::FreshCmd_Click()
{
    if (LoadKqList(0) == ReplyKind::Failed)
        m_env.DispMsg(kReadFailedNotice, QString());
}

void FrmKq::appendListRow(int position, const QString &name, const QString &rec, int k, GridPaintHold &hold)
{
    const int row = m_Kqqd->Rows();
    m_Kqqd->setRows(row + 1);
    for (int c = 0; c < m_Kqqd->Cols(); ++c) {
        if (c == 0)
            m_Kqqd->setTextMatrix(row, c, QString::number(position));
        else if (c == k)
            m_Kqqd->setTextMatrix(row, c, name);
        else
            m_Kqqd->setTextMatrix(row, c, ClientGetTagValue(rec, m_Kqqd->TextMatrix(0, c)));
    }
    if (m_Kqqd->Rows() > 10 && m_Kqqd->Rows() % 10 == 0) {
        m_Kqqd->setTopRow(m_Kqqd->Rows() - 5);
        hold.progress();
        ApiYieldIdle();
    }
}

ReplyKind FrmKq::LoadKqList(int maxAge)
{
    const WaitScope waiting(this);
    // The load lets events run; a reload started meanwhile (the timer, a
    // registration) would append the same records a second time.
    if (m_loadingList)
        return ReplyKind::Ok;
    m_loadingList = true;
    GridPaintHold hold(*m_Kqqd, kGridProgressPaintMs);
    const QString file = CreateQEX(Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    const int k = FindColumn(*m_Kqqd, QStringLiteral("记录号"));
    // The names the grid shows, so a reload after each punch costs a look-up
    // per record rather than a walk over every row.
    const auto shownNames = [this, k] {
        QSet<QString> shown;
        for (int row = 1; row < m_Kqqd->Rows(); ++row)
            shown.insert(m_Kqqd->TextMatrix(row, k));
        return shown;
    };
    ReplyKind kind = ReplyKind::Ok;
    if (maxAge > 0 && k >= 0 && m_follow.follows(file)) {
        kind = m_follow.refresh(file, kPunchItem, maxAge, shownNames, [&](const PunchListFollow::Record &r) {
            appendListRow(r.position, r.name, r.value, k, hold);
        });
    } else {
        // The file's stamp counts whole seconds: a copy checked against it
        // can miss a change made in the second it was read, so the exact
        // list reads the item itself.
        const QString items = maxAge == 0 ? ApiReadRecord(file, QString(), kPunchItem)
                                          : ApiReadItemCached(file, kPunchItem, maxAge);
        kind = ClassifyReply(items);
        // A load that may read an old copy of the item only adds; one that
        // read the file as it stands (the operator's refresh) shows it
        // exactly: rows of no record there go.
        if (maxAge == 0 && k >= 0 && kind != ReplyKind::Failed) {
            QSet<QString> held;
            for (int i = 1; kind == ReplyKind::Ok; ++i) {
                const QString name = ClientTagName(items, i);
                if (name.isEmpty() || IsErrorReply(name))
                    break;
                held.insert(name);
            }
            for (int row = m_Kqqd->Rows() - 1; row >= 1; --row)
                if (!held.contains(m_Kqqd->TextMatrix(row, k)))
                    removeRow(row);
            m_fitFrom = -1;
            // The rows are the file's now; the walk below adds what they lack.
            m_walkedItems.clear();
            m_follow.rowsChanged();
        }
        std::optional<QSet<QString>> shown;
        // After a punch the cache mostly hands back the text already walked.
        if (k >= 0 && !items.isEmpty() && items != m_walkedItems && !IsErrorReply(items)) {
            // The records not shown yet are read through an index of the
            // item's tags.
            shown = shownNames();
            std::optional<TagIndex> index;
            // The whole day: a list that stopped short would hide the
            // morning's punches, which the item holds last.
            for (int i = 1;; ++i) {
                const QString name = ClientTagName(items, i);
                if (name.isEmpty() || IsErrorReply(name))
                    break;
                if (shown->contains(name))
                    continue;
                if (!index)
                    index.emplace(items);
                appendListRow(i, name, index->value(name), k, hold);
                shown->insert(name);
            }
            m_walkedItems = items;
        }
        // From the first whole load on, the list takes in only what the
        // file adds.
        if (maxAge > 0 && k >= 0 && kind != ReplyKind::Failed && !IsErrorReply(items)) {
            m_follow.mergedWhole(file, shown ? *shown : shownNames());
            m_walkedItems.clear();
        }
    }
    fitColumns();
    if (m_Kqqd->Rows() > 10)
        m_Kqqd->setTopRow(m_Kqqd->Rows() - 3);
    m_loadingList = false;
    return kind;
}

void FrmKq::Kqqd_Click(int row, int col)
{
    const WaitScope waiting(this);
    if (row == 0) {
        // The rows change places: the next fit reads them all.
        m_fitFrom = -1;
        SortByClickedHeader(*m_Kqqd);
        return;
    }
    if (col != kPhotoCol || row >= m_Kqqd->Rows())
        return;
    const QString cell = m_Kqqd->TextMatrix(row, col);
    if (cell.isEmpty())
        return;
    const QString f = DownZhaop(setting(QStringLiteral("KqzpPath")), cell);
    if (!f.isEmpty() && QFile::exists(f)) {
        m_ImgZpShb->setPixmap(QPixmap(f));
        QFile::remove(f);
    }
}

// ------------------------------------------------------------------- events

void FrmKq::closeEvent(QCloseEvent *event)
{
    // A close while a handler waits is refused before it reaches here.
    m_Timer1->stop();
    m_camera->CamDisConnect();
    event->accept();
}

void FrmKq::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        focusInput();
    QWidget::changeEvent(event);
}

bool FrmKq::eventFilter(QObject *watched, QEvent *event)
{
    const bool input = watched == m_KqBuf || watched == m_KqBuf->lineEdit();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (input) {
            const QString t = key->text();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                KqBuf_KeyPress(13);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                KqBuf_KeyPress(27);
                return true;
            }
            if (key->key() == Qt::Key_Backspace)
                return false;
            // Stepping through the list would make a waiting entry the typed
            // code, and the same card would be registered twice.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                || key->key() == Qt::Key_PageDown)
                return true;
            if (t == u"\n") {
                KqBuf_KeyPress(10);
                return true;
            }
            if (t.size() == 1 && t.at(0).isPrint()) {
                KqBuf_KeyPress(t.at(0).unicode());
                return true;
            }
            // Keys without a character (arrows, Delete, Home) work as usual.
            return false;
        }
        if (watched == m_ComBm || watched == m_ComBm->lineEdit()) {
            focusInput();
            return true;
        }
        if (watched == m_ComBh || watched == m_ComBh->lineEdit() || watched == m_Kqgn) {
            focusInput();
            return false;
        }
    }
    if (event->type() == QEvent::FocusIn && !input) {
        if (watched == m_ComBm || watched == m_ComBm->lineEdit()) {
            ComBm_GotFocus();
            return false;
        }
        if (qobject_cast<QLineEdit *>(watched) || watched == m_Bcmc || watched == m_Kqfs) {
            if (watched != m_ComBh->lineEdit() && watched != m_ComBh) {
                QTimer::singleShot(0, this, [this] { focusInput(); });
                return false;
            }
        }
    }
    if (event->type() == QEvent::Wheel && input)
        return true;
    if (event->type() == QEvent::FocusIn && input)
        caretToEnd();
    if (event->type() == QEvent::MouseButtonPress && watched == m_ImgZpShb)
        focusInput();
    return QWidget::eventFilter(watched, event);
}
