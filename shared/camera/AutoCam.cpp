#include "AutoCam.h"

#include "CaptureCtl.h"
#include "Clock.h"
#include "Prompt.h"
#include "QtCameraSource.h"
#include "StillNames.h"
#include "SyntheticCameraSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QCloseEvent>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QWindow>

namespace {
// The wait for the operator's click counts changes of the clock's second.
constexpr int kClickWaitSeconds = 100;
// The loop yields this long between looks so that it does not spin the CPU.
constexpr int kClickWaitSliceMs = 10;
constexpr int kControlStrip = 30;
// The video-format button keeps 50 twips (about 3 pixels) from the right edge.
constexpr int kButtonGap = 3;

// The punch clock's still: the clock's second first, so the name still
// sorts and files by time, then what keeps it apart from every other still.
QString clockStillName()
{
    const QDateTime now = Clock::now();
    return now.toString(QStringLiteral("yyMMddHHmmss")) + UniqueStillSuffix() + QStringLiteral(".JPG");
}

// Date and time from two readings, as the stills that wait have always been named.
QString splitClockStillName()
{
    const QString date = Clock::now().toString(QStringLiteral("yyMMdd"));
    const QString time = Clock::now().toString(QStringLiteral("HHmmss"));
    return date + time + QStringLiteral(".JPG");
}
}

AutoCam::AutoCam(CameraSource *source, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_capture1(new CaptureCtl(source, this))
    , m_dynamic(new QCheckBox(QStringLiteral("实时动态"), this))
    , m_picSupp(new QPushButton(QStringLiteral("分辨力"), this))
    , m_stillFolder(QDir::currentPath())
{
    setObjectName(QStringLiteral("AutoCam"));
    m_dynamic->setObjectName(QStringLiteral("Dynamic"));
    m_picSupp->setObjectName(QStringLiteral("PicSupp"));
    m_capture1->setToolTip(QStringLiteral("拍摄方式下，点击本窗口边沿，开始获得照片"));
    m_dynamic->setToolTip(QStringLiteral("选择表示动态显示，当然会占用一定的系统运算处理能力"));
    m_dynamic->setChecked(true);

    m_capture1->move(0, 0);
    m_picSupp->adjustSize();
    m_dynamic->adjustSize();
    resize(m_capture1->width(), m_capture1->height() + kControlStrip);
    m_margins = measureMargins(this, m_capture1);
    m_capture1->setPreview(m_dynamic->isChecked());
    refit();

    connect(m_dynamic, &QCheckBox::clicked, this, [this] { m_capture1->setPreview(m_dynamic->isChecked()); });
    connect(m_picSupp, &QPushButton::clicked, m_capture1, &CaptureCtl::FormatDialog);
    connect(m_capture1, &CaptureCtl::clicked, this, [this] { m_shotRequested = true; });
    connect(m_capture1, &CaptureCtl::videoSizeChanged, this, &AutoCam::refit);
}

CameraSource *ConfiguredCameraSource()
{
    if (qEnvironmentVariable("TESSEL_CAMERA") == QLatin1String("synthetic"))
        return new SyntheticCameraSource;
    return new QtCameraSource;
}

AutoCam *AutoCam::programInstance()
{
    static AutoCam *instance = nullptr;
    if (!instance) {
        instance = new AutoCam(ConfiguredCameraSource());
        // Made on first use, it lives as long as the program.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, &QObject::deleteLater);
    }
    return instance;
}

QString AutoCam::stillPath(const QString &name) const
{
    return QDir(m_stillFolder).filePath(name);
}

QString AutoCam::TakeEmployeeStill(QWidget *owner)
{
    AutoCam *cam = programInstance();
    if (!cam)
        return {};
    int dev = 1;
    cam->CamConnect(owner, dev, true);
    const QString f = cam->TakePhoto();
    cam->CamDisConnect();
    if (f.isEmpty() || f == kNoStill)
        return {};
    return cam->stillPath(f);
}

void AutoCam::refit()
{
    const QSize video = m_capture1->size();
    placeLowerLeft(this, video, m_margins);
    const int stripTop = video.height() + (kControlStrip - m_picSupp->height()) / 2;
    m_dynamic->move(4, video.height() + (kControlStrip - m_dynamic->height()) / 2);
    m_picSupp->move(video.width() - kButtonGap - m_picSupp->width(), stripTop);
}

void AutoCam::CamConnect(QWidget *fm, int &defaultDev, bool Prev)
{
    const int count = m_capture1->DeviceCount();
    if (defaultDev < 1 || defaultDev > count)
        defaultDev = 1;
    if (fm)
        fm->setCursor(Qt::WaitCursor);

    m_owner = fm;
    m_ownerDevice = defaultDev;
    m_ownerPreview = Prev;
    if (m_capture1->ConnectedDevice() < 0) {
        bool failed = !m_capture1->ConnectDevice(defaultDev - 1);
        if (failed) {
            for (int i = 1; i <= count; ++i) {
                failed = !m_capture1->ConnectDevice(i - 1);
                m_capture1->setPreview(Prev);
                if (!failed)
                    break;
            }
        }
        if (!failed)
            showOwnedBy(fm);
    } else if (isHidden()) {
        // Connected but put away: stills need the window on screen.
        showOwnedBy(fm);
    }

    if (fm)
        fm->unsetCursor();
}

void AutoCam::showOwnedBy(QWidget *fm)
{
    // Owned, not parented: the window outlives the windows that use it.
    if (fm) {
        winId();
        if (QWindow *owner = fm->window()->windowHandle())
            windowHandle()->setTransientParent(owner);
    }
    show();
}

void AutoCam::CamDisConnect()
{
    if (m_capture1->DeviceCount() < 0 || m_capture1->ConnectedDevice() < 0)
        return;
    // A hidden window keeps no device: the next CamConnect must find it
    // free and connect it again.
    m_capture1->Disconnect();
    hide();
}

void AutoCam::closeEvent(QCloseEvent *event)
{
    // The operator put the camera away: give the device back. The window
    // that asked for it (the punch clock) connects again at its next still.
    CamDisConnect();
    QWidget::closeEvent(event);
}

bool AutoCam::ReconnectIfClosed()
{
    if (stillReady(false))
        return true;
    int dev = m_ownerDevice;
    CamConnect(m_owner, dev, m_ownerPreview);
    return stillReady(false);
}

bool AutoCam::stillReady(bool needDevicePresent) const
{
    if (isHidden() || m_capture1->ConnectedDevice() < 0)
        return false;
    return !needDevicePresent || m_capture1->DeviceCount() >= 1;
}

void AutoCam::reportFailure(const QString &text)
{
    if (m_reportFailures)
        Prompt::show(text, QApplication::applicationName(), Prompt::Ok, Prompt::NoIcon, this);
}

// The common path of the stills that hide the box and the button while they
// take the picture. Returns the bare name, "Nul", or empty after a failure.
QString AutoCam::stillWithHiddenControls(Wait wait, const QString &failure)
{
    if (!stillReady(true))
        return kNoStill;

    if (wait == Wait::ForClick) {
        m_shotRequested = false;
        int counter = 0;
        QString last;
        while (counter < kClickWaitSeconds) {
            if (m_shotRequested)
                counter = 1000;
            const QString second = Clock::now().toString(QStringLiteral("HHmmss"));
            if (second != last) {
                last = second;
                ++counter;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(kClickWaitSliceMs);
        }
    }

    QString name = splitClockStillName();
    m_capture1->setCaption(name);
    m_capture1->setStillFile(stillPath(name));
    m_dynamic->hide();
    m_picSupp->hide();
    if (!m_capture1->TakeStill() && !failure.isEmpty() && m_reportFailures) {
        // The box and the button stay hidden until a still succeeds.
        reportFailure(failure);
        return QString();
    }
    m_dynamic->show();
    m_picSupp->show();
    return name;
}

QString AutoCam::SetPhoto(QLabel *ImgZp1, int x0, int y0, int w, int h)
{
    const QString name = stillWithHiddenControls(Wait::None, QString());
    if (name != kNoStill && !name.isEmpty())
        load_picture(ImgZp1, stillPath(name), x0, y0, w, h);
    return name;
}

QString AutoCam::GetPhoto()
{
    return stillWithHiddenControls(Wait::None, QString());
}

QString AutoCam::TakePhoto()
{
    return stillWithHiddenControls(Wait::ForClick, QStringLiteral("Err03:摄像控件没有安装！"));
}

void AutoCam::CamPic(const QString &f)
{
    if (!stillReady(true))
        return;
    m_capture1->setCaption(f);
    m_capture1->setStillFile(stillPath(f));
    m_dynamic->hide();
    m_picSupp->hide();
    if (!m_capture1->TakeStill() && m_reportFailures) {
        reportFailure(QStringLiteral("Err01:摄像控件没有安装！"));
        return;
    }
    m_dynamic->show();
    m_picSupp->show();
}

QString AutoCam::TakePic(QLabel *ImgZp1)
{
    if (!ReconnectIfClosed()) {
        // Stills were coming and now cannot: the guard hears it once, not
        // on every punch, and learns of it again after the next success.
        if (m_stillsWorked) {
            m_stillsWorked = false;
            reportFailure(QStringLiteral("摄像头无法连接，考勤照片已停止！"));
        }
        return kNoStill;
    }
    const QString name = clockStillName();
    m_capture1->setCaption(name);
    m_capture1->setStillFile(stillPath(name));
    bool shown = m_capture1->TakeStill();
    if (shown && ImgZp1) {
        const QImage still = QImageReader(stillPath(name)).read();
        shown = !still.isNull();
        if (shown) {
            ImgZp1->setScaledContents(false);
            ImgZp1->setPixmap(QPixmap::fromImage(still));
            ImgZp1->resize(still.size());
        }
    }
    if (!shown && m_reportFailures) {
        reportFailure(QStringLiteral("Err00:摄像控件没有安装！"));
        return QString();
    }
    m_stillsWorked = shown;
    return name;
}

void AutoCam::load_picture(QLabel *Img, const QString &f, int x0, int y0, int w, int h)
{
    if (!Img || w <= 0 || h <= 0)
        return;
    Img->clear();
    if (f.isEmpty() || f == kNoStill)
        return;
    Img->hide();
    Img->setScaledContents(false);
    const QImage picture = QImageReader(f).read();
    if (picture.isNull())
        return;
    Img->setPixmap(QPixmap::fromImage(picture));
    const int pw = picture.width();
    const int ph = picture.height();
    float scale;
    QRect box;
    if (double(pw) / ph >= double(w) / h) {
        scale = float(double(w) / pw);
        box = QRect(x0, qRound(y0 + h / 2.0 - scale * ph / 2.0), qRound(scale * pw), qRound(scale * ph));
    } else {
        scale = float(double(h) / ph);
        box = QRect(qRound(x0 + w / 2.0 - scale * pw / 2.0), y0, qRound(scale * pw), qRound(scale * ph));
    }
    Img->setGeometry(box);
    Img->setScaledContents(true);
    Img->show();
}

void AutoCam::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    m_shotRequested = true;
}

void AutoCam::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_shotRequested = true;
}
