#include "PicView.h"

#include "GateWindow.h"

#include <AutoCam.h>
#include <ClientConfig.h>
#include <Clock.h>
#include <FileTransfer.h>
#include <ShellEnv.h>
#include <ServApiCommands.h>
#include <WaitScope.h>
#include <WorkFolder.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTickMs = 3000;
constexpr QSize kImageBox(480, 360);
constexpr int kBoxMargin = 6;
const QString kStillPattern = QStringLiteral("*.JPG");
const QString kBusyNotice = QStringLiteral("系统正在获取数据，请稍候......");
// Every still is fetched into the same local file and removed once shown.
const QString kDownloadName = QStringLiteral("temp.pic");
} // namespace

PicView::PicView(GateMemory &memory, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(ShellEnv::current())
    , m_memory(memory)
{
    SetUpGateWindow(this, "PicView", QStringLiteral("历史照片浏览"));
    buildWindow();
    m_Timer1 = MakeTimer1(this);
    connect(m_Timer1, &QTimer::timeout, this, &PicView::Timer1_Timer);
    connect(m_PicPath, &QDateEdit::dateChanged, this, &PicView::PicPath_Change);
    connect(m_Hr, &QComboBox::activated, this, &PicView::Hr_Click);
    connect(m_PicList, &QListWidget::itemClicked, this, &PicView::PicList_Click);
}

PicView::~PicView() = default;

void PicView::buildWindow()
{
    m_PicPath = new QDateEdit(this);
    m_PicPath->setObjectName(QStringLiteral("PicPath"));
    m_PicPath->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_PicPath->setCalendarPopup(true);
    m_PicPath->setToolTip(QStringLiteral("输入想要察看照片的日期"));
    m_Hr = new QComboBox(this);
    m_Hr->setObjectName(QStringLiteral("Hr"));
    m_Hr->setToolTip(QStringLiteral("输入选择照片的拍摄时间（小时）"));
    m_PicList = new QListWidget(this);
    m_PicList->setObjectName(QStringLiteral("PicList"));
    m_PicList->setToolTip(QStringLiteral("选择的时段中可看照片清单"));
    // A date, an hour or a still picked while the window waits is served
    // once the wait is over, so these take input all the time.
    for (QWidget *w : {static_cast<QWidget *>(m_PicPath), static_cast<QWidget *>(m_Hr),
                       static_cast<QWidget *>(m_PicList)})
        KeepLiveWhileWaiting(w);
    m_RealView = new QCheckBox(QStringLiteral("实时图片"), this);
    m_RealView->setObjectName(QStringLiteral("RealView"));
    m_RealView->setToolTip(
        QStringLiteral("开始实时观察门卫拍摄的实时图片。当然门卫的本软件必须处于拍摄状态。"));

    m_Frame2 = new QGroupBox(this);
    m_Frame2->setObjectName(QStringLiteral("Frame2"));
    m_ImgZp = PlacePictureBox(m_Frame2, kImageBox, kBoxMargin);

    auto *pick = new QGridLayout;
    pick->addWidget(new QLabel(QStringLiteral("日期选择"), this), 0, 0);
    pick->addWidget(m_PicPath, 0, 1);
    pick->addWidget(new QLabel(QStringLiteral("小时："), this), 1, 0);
    pick->addWidget(m_Hr, 1, 1);
    pick->addWidget(m_RealView, 2, 0, 1, 2);
    auto *left = new QVBoxLayout;
    left->addLayout(pick);
    left->addWidget(new QLabel(QStringLiteral("图片清单"), this));
    left->addWidget(m_PicList, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_Frame2, 0, Qt::AlignTop);
    m_panel1 = LayOutWithStatusBar(this, body);
}

void PicView::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    setPickerDate(Clock::today());
    {
        const QSignalBlocker block(m_Hr);
        for (int h = 0; h < 24; ++h)
            m_Hr->addItem(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
        m_Hr->setCurrentIndex(Clock::now().time().hour());
    }
    Hr_Click();
    m_box = m_ImgZp->geometry();
    m_Timer1->setInterval(kTickMs);
    m_Timer1->start();
    m_host.SaveLogRec(QStringLiteral("执行远程观察操作"), QString());
}

// A close asked for while a handler waits for the server is carried out when
// the wait is over, never under it.
void PicView::closeEvent(QCloseEvent *event)
{
    m_Timer1->stop();
    event->accept();
}

void PicView::setPickerDate(QDate date)
{
    const QSignalBlocker block(m_PicPath);
    m_PicPath->setDate(date);
}

void PicView::beginWait(bool shown)
{
    if (m_waits.empty())
        m_Timer1->stop();
    m_waits.push_back(std::make_unique<WaitScope>(this, shown ? WaitScope::BusyCursor : WaitScope::NoCursor));
    if (shown)
        m_host.notice(kBusyNotice);
}

void PicView::endWait(bool shown)
{
    if (shown)
        m_host.notice(QString());
    m_waits.pop_back();
    if (!m_waits.empty())
        return;
    m_Timer1->start();
    // What the operator asked for during the wait, once.
    if (m_listPending) {
        m_listPending = false;
        m_showPending = false;
        listChosenHour();
    } else if (m_showPending) {
        m_showPending = false;
        PicList_Click();
    }
}

void PicView::PicPath_Change()
{
    if (busy()) {
        m_listPending = true;
        return;
    }
    listChosenHour();
}

void PicView::Hr_Click()
{
    PicPath_Change();
}

void PicView::listChosenHour()
{
    beginWait(true);
    const QString mgzp = m_host.setting(QStringLiteral("Mgzp"));
    ListFolder(GatePhotoFolder(mgzp, m_PicPath->date(), m_Hr->currentText()), kStillPattern);
    endWait(true);
}

void PicView::ListFolder(const QString &folder, const QString &pattern)
{
    m_folder = folder;
    const QSignalBlocker block(m_PicList);
    m_PicList->clear();
    for (int i = 1; i <= kMaxListedStills; ++i) {
        const QString name = ApiListDatabaseFiles(folder, pattern, i);
        if (name.isEmpty())
            break;
        m_PicList->addItem(name);
    }
}

void PicView::PicList_Click()
{
    if (busy()) {
        m_showPending = true;
        return;
    }
    beginWait(true);
    showSelected();
    endWait(true);
}

void PicView::showSelected()
{
    m_ImgZp->clear();
    const QListWidgetItem *item = m_PicList->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    const QString local = WorkFolder::fileFor(kDownloadName);
    qint16 r = ApiDownloadFile(m_folder + entry, local);
    if (r != 0)
        r = ApiDownloadFile(m_folder + entry, local);
    if (r != 0)
        return;
    AutoCam::load_picture(m_ImgZp, local, m_box.x(), m_box.y(), m_box.width(), m_box.height());
    m_panel1->setText(m_PicPath->date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' + entry);
    QFile::remove(local);
}

void PicView::Timer1_Timer()
{
    if (!m_RealView->isChecked() || busy())
        return;
    beginWait(false);
    const auto finish = [this] { endWait(false); };

    const QString d = m_host.serverDate();
    const QDate date = ServerDate(d);
    if (!date.isValid())
        return finish();
    if (m_PicPath->date() != date) {
        setPickerDate(date);
        listChosenHour();
        return finish();
    }
    const QString t = m_host.serverTime();
    if (!ServerTime(t).isValid())
        return finish();
    const QString mgzp = m_host.setting(QStringLiteral("Mgzp"));
    ListFolder(GatePhotoFolder(mgzp, date, t.left(2)), t.left(2) + t.mid(3, 2) + kStillPattern);

    const int last = m_PicList->count() - 1;
    if (last >= 0 && m_PicList->item(last)->text() != m_memory.lastShown) {
        m_memory.lastShown = m_PicList->item(last)->text();
        {
            const QSignalBlocker block(m_PicList);
            m_PicList->setCurrentRow(last);
        }
        beginWait(true);
        showSelected();
        endWait(true);
    }
    finish();
}
