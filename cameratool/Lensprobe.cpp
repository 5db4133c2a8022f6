#include "Lensprobe.h"

#include "AutoCam.h"
#include "CaptureCtl.h"
#include "Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr QSize kStillBox{320, 240};
// How long a fresh still stands in the box before the live picture returns.
constexpr int kStillHoldMs = 3000;
}

Lensprobe::Lensprobe(AutoCam *cam, QWidget *parent)
    : QWidget(parent)
    , m_cam(cam)
    , m_combo1(new QComboBox)
    , m_cmdConnect(new QPushButton(QStringLiteral("接通摄像机")))
    , m_cmdPreview(new QPushButton(QStringLiteral("连续预览")))
    , m_cmdCap(new QPushButton(QStringLiteral("拍摄图片")))
    , m_edtCaption(new QLineEdit)
    , m_edtFile(new QLineEdit)
    , m_picture1(new QLabel)
    , m_live(new QLabel(m_picture1))
    , m_stillHold(new QTimer(this))
{
    setObjectName(QStringLiteral("Lensprobe"));
    setWindowTitle(QStringLiteral("摄像控件实验程序"));
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_cmdConnect->setObjectName(QStringLiteral("CmdConnect"));
    m_cmdPreview->setObjectName(QStringLiteral("CmdPreview"));
    m_cmdCap->setObjectName(QStringLiteral("CmdCap"));
    m_edtCaption->setObjectName(QStringLiteral("EdtCaption"));
    m_edtFile->setObjectName(QStringLiteral("EdtFile"));
    m_picture1->setObjectName(QStringLiteral("picture1"));
    m_edtFile->setPlaceholderText(QStringLiteral("图片文件名"));

    auto *frame4 = new QGroupBox;
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *devices = new QVBoxLayout(frame4);
    auto *label4 = new QLabel(QStringLiteral("设备清单:"));
    label4->setObjectName(QStringLiteral("Label4"));
    devices->addWidget(label4);
    devices->addWidget(m_combo1);

    auto *frmOptions = new QGroupBox(QStringLiteral("标注文字"));
    frmOptions->setObjectName(QStringLiteral("FrmOptions"));
    auto *options = new QGridLayout(frmOptions);
    auto *label9 = new QLabel(QStringLiteral("文字"));
    label9->setObjectName(QStringLiteral("Label9"));
    options->addWidget(label9, 0, 0);
    options->addWidget(m_edtCaption, 0, 1);
    options->addWidget(m_edtFile, 1, 0, 1, 2);

    auto *frame3 = new QGroupBox(QStringLiteral("命令"));
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *commands = new QVBoxLayout(frame3);
    commands->addWidget(m_cmdConnect);
    commands->addWidget(m_cmdPreview);
    commands->addWidget(m_cmdCap);

    auto *left = new QVBoxLayout;
    left->addWidget(frame4);
    left->addWidget(frmOptions);
    left->addWidget(frame3);
    left->addStretch();

    m_picture1->setFixedSize(kStillBox);
    m_picture1->setAlignment(Qt::AlignCenter);
    m_picture1->setFrameShape(QFrame::StyledPanel);
    m_picture1->setFrameShadow(QFrame::Sunken);
    // The live picture stands in the still's box, so the operator aims the
    // camera where the still will show.
    m_live->setObjectName(QStringLiteral("live"));
    m_live->setAlignment(Qt::AlignCenter);
    m_live->setGeometry(m_picture1->contentsRect());
    m_live->setAutoFillBackground(true);
    m_live->hide();
    m_stillHold->setSingleShot(true);
    m_stillHold->setInterval(kStillHoldMs);
    connect(m_stillHold, &QTimer::timeout, this, &Lensprobe::updateLiveView);
    connect(m_cam->Capture1(), &CaptureCtl::frameShown, this, &Lensprobe::showLive);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_picture1, 0, Qt::AlignTop);

    connect(m_cmdConnect, &QPushButton::clicked, this, &Lensprobe::CmdConnect_Click);
    connect(m_cmdPreview, &QPushButton::clicked, this, &Lensprobe::CmdPreview_Click);
    connect(m_cmdCap, &QPushButton::clicked, this, &Lensprobe::CmdCap_Click);
    // The camera window's own box switches the same preview.
    connect(m_cam->Dynamic(), &QCheckBox::clicked, this, &Lensprobe::showPreviewState);

    Form_Load();
}

void Lensprobe::Form_Load()
{
    showPreviewState();
    CaptureCtl *capture = m_cam->Capture1();
    const int count = capture->DeviceCount();
    if (count >= 1) {
        for (int i = 0; i < count; ++i)
            m_combo1->addItem(capture->DeviceName(i));
    } else {
        m_combo1->addItem(QStringLiteral("没有可用设备"));
    }
    m_combo1->setCurrentIndex(0);
}

void Lensprobe::showPreviewState()
{
    const bool on = m_cam->Capture1()->Preview();
    m_cmdPreview->setText(on ? QStringLiteral("停止预览") : QStringLiteral("连续预览"));
    m_cam->Dynamic()->setChecked(on);
    updateLiveView();
}

void Lensprobe::updateLiveView()
{
    const CaptureCtl *capture = m_cam->Capture1();
    const bool live = capture->ConnectedDevice() >= 0 && capture->Preview() && !m_stillHold->isActive();
    m_live->setVisible(live);
    if (!live)
        m_live->clear();
}

void Lensprobe::showLive(const QImage &frame)
{
    if (!m_live->isVisible() || frame.isNull())
        return;
    m_live->setPixmap(QPixmap::fromImage(frame.scaled(m_live->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
}

void Lensprobe::CmdConnect_Click()
{
    CaptureCtl *capture = m_cam->Capture1();
    if (capture->DeviceCount() < 1) {
        Prompt::show(kNoDevice, QApplication::applicationName(), Prompt::Ok, Prompt::NoIcon, this);
        return;
    }
    setCursor(Qt::WaitCursor);
    if (capture->ConnectedDevice() < 0) {
        if (capture->ConnectDevice(m_combo1->currentIndex()))
            m_cam->showOwnedBy(this);
        else
            reportControlFailure();
    } else {
        capture->Disconnect();
        m_cam->hide();
    }
    unsetCursor();
    updateLiveView();
    m_cmdConnect->setText(capture->ConnectedDevice() < 0 ? QStringLiteral("接通摄像机")
                                                         : QStringLiteral("断开摄像机"));
}

void Lensprobe::CmdPreview_Click()
{
    CaptureCtl *capture = m_cam->Capture1();
    capture->setPreview(!capture->Preview());
    showPreviewState();
}

void Lensprobe::CmdCap_Click()
{
    CaptureCtl *capture = m_cam->Capture1();
    if (capture->ConnectedDevice() < 0 || capture->DeviceCount() < 1)
        return;
    capture->setCaption(m_edtCaption->text());
    capture->setStillFile(m_edtFile->text());
    if (!capture->TakeStill())
        reportControlFailure();
    QApplication::restoreOverrideCursor();
    const QImage still = capture->Picture();
    if (!still.isNull()) {
        m_picture1->setPixmap(QPixmap::fromImage(
            still.scaled(m_picture1->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // The still stands in the box for a moment, then the live picture
        // returns over it.
        m_stillHold->start();
        updateLiveView();
    }
}

void Lensprobe::reportControlFailure()
{
    Prompt::show(m_cam->Capture1()->lastError(), QStringLiteral("摄像控件"), Prompt::Ok, Prompt::Warning, this);
}

void Lensprobe::closeEvent(QCloseEvent *event)
{
    // The program ends with this window, camera window and device included.
    m_cam->hide();
    m_cam->Capture1()->Disconnect();
    event->accept();
    QCoreApplication::quit();
}
