#include "CaptureCtl.h"

#include "CameraSource.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVideoSink>

namespace {
constexpr int kJpegQuality = 90;
}

CaptureCtl::CaptureCtl(CameraSource *source, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_sink(new QVideoSink(this))
{
    setObjectName(QStringLiteral("Capture1"));
    m_source->setParent(this);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &CaptureCtl::frameArrived);
    connect(m_source, &CameraSource::failed, this, [this](const QString &reason) {
        m_lastError = reason;
        Disconnect();
    });
    resize(m_videoSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CaptureCtl::~CaptureCtl()
{
    m_source->close();
}

int CaptureCtl::DeviceCount() const
{
    return int(m_source->deviceNames().size());
}

QString CaptureCtl::DeviceName(int index) const
{
    return m_source->deviceNames().value(index);
}

bool CaptureCtl::ConnectDevice(int index)
{
    Disconnect();
    // Set first: a source may deliver its first frame before open returns.
    m_connected = index;
    QString reason;
    if (!m_source->open(index, m_sink, &reason)) {
        m_connected = -1;
        return fail(reason);
    }
    return true;
}

void CaptureCtl::Disconnect()
{
    if (m_connected < 0)
        return;
    m_source->close();
    m_connected = -1;
    m_latest = QVideoFrame();
}

void CaptureCtl::setPreview(bool on)
{
    m_preview = on;
    if (on && m_latest.isValid()) {
        m_shown = m_latest.toImage();
        update();
    }
}

void CaptureCtl::frameArrived(const QVideoFrame &frame)
{
    if (m_connected < 0 || !frame.isValid())
        return;
    m_latest = frame;
    if (frame.size() != m_videoSize) {
        m_videoSize = frame.size();
        resize(m_videoSize);
        emit videoSizeChanged(m_videoSize);
    }
    if (m_preview) {
        m_shown = frame.toImage();
        update();
        emit frameShown(m_shown);
    }
}

void CaptureCtl::FormatDialog()
{
    const QList<QSize> sizes = m_source->resolutions();
    auto *dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("视频格式"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("分辨率:"), dialog));
    auto *choice = new QComboBox(dialog);
    choice->setObjectName(QStringLiteral("Resolution"));
    for (const QSize &size : sizes)
        choice->addItem(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()), size);
    choice->setCurrentIndex(int(sizes.indexOf(m_source->resolution())));
    choice->setEnabled(!sizes.isEmpty());
    layout->addWidget(choice);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, choice] {
        if (choice->currentIndex() >= 0)
            m_source->setResolution(choice->currentData().toSize());
        dialog->accept();
    });
    dialog->open();
}

bool CaptureCtl::TakeStill()
{
    if (m_connected < 0)
        return fail(QStringLiteral("没有接通摄像机"));
    if (m_stillFile.isEmpty())
        return fail(QStringLiteral("没有给出图片文件名"));
    QImage image = m_latest.toImage();
    if (image.isNull())
        return fail(QStringLiteral("摄像机还没有送来画面"));
    image = image.convertToFormat(QImage::Format_RGB32);
    stampCaption(image, m_caption);
    QImageWriter writer(m_stillFile, "jpg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return fail(writer.errorString());
    m_picture = image;
    return true;
}

bool CaptureCtl::fail(const QString &reason)
{
    m_lastError = reason;
    return false;
}

QSize CaptureCtl::sizeHint() const
{
    return m_videoSize;
}

void CaptureCtl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_connected < 0 || m_shown.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), m_shown);
}

void CaptureCtl::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit clicked();
}

void stampCaption(QImage &image, const QString &caption)
{
    if (caption.isEmpty() || image.isNull())
        return;
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(qMax(10, image.height() / 16));
    painter.setFont(font);
    const QRect strip(0, image.height() - font.pixelSize() * 3 / 2, image.width(), font.pixelSize() * 3 / 2);
    painter.fillRect(strip, QColor(0, 0, 0, 128));
    painter.setPen(Qt::white);
    painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}
