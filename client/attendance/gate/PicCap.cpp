#include "PicCap.h"

#include "GateIcons.h"
#include "GateWindow.h"

#include <AutoCam.h>
#include <CaptureCtl.h>
#include <ClientConfig.h>
#include <Clock.h>
#include <FileTransfer.h>
#include <MCIPlayer.h>
#include <Numbers.h>
#include <ShellEnv.h>
#include <WaitScope.h>
#include <WindowEffects.h>
#include <WorkFolder.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <random>

namespace {
constexpr int kTickMs = 1000;
constexpr int kZoomSteps = 1000;
// The still box: the camera's usual 320 x 240 frame inside a thin border.
constexpr QSize kImageBox(320, 240);
constexpr int kBoxMargin = 4;

// A countdown or interval as the station reads it: a whole 16-bit number.
qint16 WholeNumber(const QString &text)
{
    const qint64 n = RoundHalfEven(NumberValue(text));
    return qint16(std::clamp<qint64>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

double SeededRandom(quint32 seed)
{
    std::mt19937 engine(seed);
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}
} // namespace

PicCap::PicCap(GateMemory &memory, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(ShellEnv::current())
    , m_memory(memory)
    , m_random(SeededRandom)
{
    SetUpGateWindow(this, "PicCap", QStringLiteral("门岗摄像控制"));
    buildWindow();
    m_Timer1 = MakeTimer1(this);
    connect(m_Timer1, &QTimer::timeout, this, &PicCap::Timer1_Timer);
    connect(m_CapCmd, &QToolButton::clicked, this, &PicCap::CapCmd_Click);
    connect(m_DispCmd, &QToolButton::clicked, this, &PicCap::DispCmd_Click);
}

PicCap::~PicCap() = default;

void PicCap::buildWindow()
{
    m_Frame1 = new QGroupBox(this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_Option1 = new QRadioButton(QStringLiteral("定时拍照"), m_Frame1);
    m_Option1->setObjectName(QStringLiteral("Option1"));
    m_Option1->setToolTip(QStringLiteral("每隔时间间隔拍摄一幅照片，自动反复执行"));
    m_Option2 = new QRadioButton(QStringLiteral("随机拍照"), m_Frame1);
    m_Option2->setObjectName(QStringLiteral("Option2"));
    m_Option2->setToolTip(QStringLiteral("随机决定自动拍摄的时间间隔，参考时间间隔参数。"));
    m_Option3 = new QRadioButton(QStringLiteral("手动拍照"), m_Frame1);
    m_Option3->setObjectName(QStringLiteral("Option3"));
    m_Option3->setToolTip(QStringLiteral("表示目前处于手动拍摄方式"));
    // None is chosen at the opening: nothing is taken until the guard picks.
    auto *options = new QButtonGroup(this);
    options->addButton(m_Option1);
    options->addButton(m_Option2);
    options->addButton(m_Option3);
    m_Sec = new QLineEdit(QStringLiteral("10"), m_Frame1);
    m_Sec->setObjectName(QStringLiteral("Sec"));
    m_Sec->setToolTip(QStringLiteral(
        "每隔时间间隔拍摄一幅照片，自动反复执行过程中延时的秒数。0表示每秒一幅。当然最高速度取决于系统的能力。"));
    m_Cnt = new QLineEdit(QStringLiteral("0"), m_Frame1);
    m_Cnt->setObjectName(QStringLiteral("Cnt"));
    m_Cnt->setToolTip(QStringLiteral("自动拍摄的倒计时计时器"));
    for (QLineEdit *e : {m_Sec, m_Cnt}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(60);
    }
    auto *g1 = new QGridLayout(m_Frame1);
    auto *modes = new QHBoxLayout;
    modes->addWidget(m_Option1);
    modes->addWidget(m_Option2);
    modes->addWidget(m_Option3);
    g1->addLayout(modes, 0, 0, 1, 3);
    g1->addWidget(new QLabel(QStringLiteral("时间间隔："), m_Frame1), 1, 0);
    g1->addWidget(m_Sec, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("秒"), m_Frame1), 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("当前计数："), m_Frame1), 2, 0);
    g1->addWidget(m_Cnt, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("秒"), m_Frame1), 2, 2);
    g1->setColumnStretch(2, 1);

    m_Frame2 = new QGroupBox(this);
    m_Frame2->setObjectName(QStringLiteral("Frame2"));
    m_ZipCmd = new QCheckBox(QStringLiteral("压缩存储"), m_Frame2);
    m_ZipCmd->setObjectName(QStringLiteral("ZipCmd"));
    m_ZipCmd->setChecked(true);
    m_ZipCmd->setToolTip(QStringLiteral(
        "启动或停止压缩存贮功能。压缩存储后如果图像没有大的变化，将不保存新图片，可以大大节省服务器硬盘空间。"));
    m_ZipFact = new QLineEdit(QStringLiteral("80"), m_Frame2);
    m_ZipFact->setObjectName(QStringLiteral("ZipFact"));
    m_ZipFact->setAlignment(Qt::AlignRight);
    m_ZipFact->setMaximumWidth(60);
    m_ZipFact->setToolTip(
        QStringLiteral("压缩存储的控制系数,即当采集到的图片变化系数小于该数值，就将忽略，不保存。"));
    m_DogActv = new QCheckBox(QStringLiteral("启动报警"), m_Frame2);
    m_DogActv->setObjectName(QStringLiteral("DogActv"));
    m_DogActv->setChecked(true);
    m_DogActv->setToolTip(QStringLiteral("启动或停止动态图像报警功能。"));
    auto *g2 = new QGridLayout(m_Frame2);
    g2->addWidget(m_ZipCmd, 0, 0, 1, 3);
    g2->addWidget(new QLabel(QStringLiteral("灵敏系数："), m_Frame2), 1, 0);
    g2->addWidget(m_ZipFact, 1, 1);
    g2->addWidget(m_DogActv, 2, 0, 1, 3);
    g2->setColumnStretch(2, 1);

    m_CapCmd = new QToolButton(this);
    m_CapCmd->setObjectName(QStringLiteral("CapCmd"));
    m_CapCmd->setToolTip(QStringLiteral("手动拍照一次"));
    m_CapCmd->setIcon(GateIcon(GateGlyph::Camera));
    m_DispCmd = new QToolButton(this);
    m_DispCmd->setObjectName(QStringLiteral("DispCmd"));
    m_DispCmd->setToolTip(QStringLiteral("临时隐藏摄像头的拍摄画面。"));
    m_DispCmd->setIcon(GateIcon(GateGlyph::Screen));
    // The guard may hide or show the camera picture while a still waits.
    KeepLiveWhileWaiting(m_DispCmd);
    for (QToolButton *b : {m_CapCmd, m_DispCmd}) {
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
    }

    // The still box is placed by hand: the pictures are fitted into it.
    m_Picture1 = new QFrame(this);
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    m_Picture1->setFrameShape(QFrame::StyledPanel);
    m_Picture1->setFrameShadow(QFrame::Sunken);
    m_ImgZp = PlacePictureBox(m_Picture1, kImageBox, kBoxMargin);
    m_ImgZp->setToolTip(QStringLiteral("拍摄的最新一幅照片"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_CapCmd);
    buttons->addWidget(m_DispCmd);
    auto *left = new QVBoxLayout;
    left->addWidget(m_Frame1);
    left->addWidget(m_Frame2);
    left->addStretch();
    left->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_Picture1, 0, Qt::AlignTop);
    m_panel1 = LayOutWithStatusBar(this, body);
}

QString PicCap::setting(const QString &name) const
{
    return m_host.setting(name);
}

void PicCap::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_box = m_ImgZp->geometry();
    if (AutoCam *camera = m_host.camera()) {
        // The camera window stays above this one.
        winId();
        setCursor(Qt::WaitCursor);
        int device = 1;
        camera->CamConnect(this, device, false);
        unsetCursor();
    }
    m_Timer1->setInterval(kTickMs);
    m_Timer1->start();
    m_host.SaveLogRec(QStringLiteral("进行门岗操作"), QString());
    ZoomOpen(this, kZoomSteps);
}

bool PicCap::busy() const
{
    return IsWaiting(this);
}

// A close asked for while a still waits for the server is carried out when
// the still is over, never under it.
void PicCap::closeEvent(QCloseEvent *event)
{
    m_Timer1->stop();
    if (AutoCam *camera = m_host.camera())
        camera->CamDisConnect();
    event->accept();
}

void PicCap::DispCmd_Click()
{
    AutoCam *camera = m_host.camera();
    if (!camera)
        return;
    if (busy()) {
        // A still shows the window for its own time; the guard's choice
        // stands once it is over.
        m_restoreVisible = !m_restoreVisible;
        return;
    }
    camera->setVisible(camera->isHidden());
}

void PicCap::Timer1_Timer()
{
    const qint16 n = WholeNumber(m_Cnt->text());
    if (n >= 1) {
        m_Cnt->setText(BlankSigned(n - 1));
        return;
    }
    if (m_Option1->isChecked()) {
        CapCmd_Click();
        m_Cnt->setText(m_Sec->text());
    } else if (m_Option2->isChecked()) {
        CapCmd_Click();
        const quint32 seed = quint32(Clock::now().time().msecsSinceStartOfDay() / 1000);
        const double r = m_random(seed);
        m_Cnt->setText(QString::number(std::lround(r * NumberValue(m_Sec->text()) + 3)));
    }
}

bool PicCap::CapToFile(const QString &name)
{
    AutoCam *cam = m_host.camera();
    if (!cam || cam->isHidden() || cam->Capture1()->ConnectedDevice() < 0 || cam->Capture1()->DeviceCount() <= 0)
        return false;
    const QString local = WorkFolder::fileFor(name);
    // A file left by an earlier run would pass for this still.
    QFile::remove(local);
    CaptureCtl *capture = cam->Capture1();
    capture->setCaption(name);
    capture->setStillFile(local);
    return capture->TakeStill();
}

void PicCap::CapCmd_Click()
{
    if (busy())
        return;
    WaitScope scope(this);
    AutoCam *cam = m_host.camera();
    m_restoreVisible = cam && cam->isVisible();
    // A camera window the guard closed gave its device back: take it again.
    if (cam && !cam->ReconnectIfClosed())
        cam->show();
    m_Timer1->stop();
    // Every way out of a still gives the timer back, so the station goes on.
    const auto done = qScopeGuard([this, cam] {
        if (cam)
            cam->setVisible(m_restoreVisible);
        m_Timer1->start();
    });

    auto read = [this](QString (ShellEnv::*reader)(), qsizetype length) {
        QString v = (m_host.*reader)();
        if (v.size() != length)
            v = (m_host.*reader)();
        return v;
    };
    const QString t = read(&ShellEnv::serverTime, 8);
    const QString d = read(&ShellEnv::serverDate, 10);
    const QDate date = ServerDate(d);
    const QTime time = ServerTime(t);
    if (!date.isValid() || !time.isValid())
        return;

    const QString folder = GatePhotoFolder(setting(QStringLiteral("Mgzp")), date, t.left(2));
    const QString name = GateStillName(time);
    CapToFile(name);
    if (!QFileInfo::exists(WorkFolder::fileFor(name)))
        return;
    keepOrDrop(d, t, folder, name);
}

void PicCap::keepOrDrop(const QString &d, const QString &t, const QString &folder, const QString &name)
{
    const QString local = WorkFolder::fileFor(name);
    const StillChangeTest::Verdict v = m_memory.changeTest.judge(
        QFileInfo(local).size(), m_ZipCmd->isChecked(), qint64(NumberValue(m_ZipFact->text())));
    const QString stamp = QStringLiteral("最后一次拍照：") + d + u' ' + t;
    if (v.kept) {
        AutoCam::load_picture(m_ImgZp, local, m_box.x(), m_box.y(), m_box.width(), m_box.height());
        if (ApiUploadFile(local, folder + name) == 0)
            m_panel1->setText(stamp + QStringLiteral(" 图片文件：") + name);
        if (m_DogActv->isChecked()) {
            const AlarmStep step = NextAlarmStep(m_dogActvTag);
            m_dogActvTag = step.counter;
            if (step.sound) {
                if (MCIPlayer *player = m_host.player())
                    player->Mfile()->setText(setting(QStringLiteral("DogFile")));
            }
        }
    } else {
        m_panel1->setText(stamp + QStringLiteral(" 图片因静止而忽略!变化系数：") + QString::number(v.diff));
        m_dogActvTag = kAlarmRestart;
    }
    QFile::remove(local);
}
