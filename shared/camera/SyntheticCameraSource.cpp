#include "SyntheticCameraSource.h"

#include <QPainter>
#include <QSysInfo>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

namespace {
constexpr int kFrameIntervalMs = 100;
// QImage's RGB32 is one 32-bit word per pixel; in memory that is B, G, R, X on
// little-endian machines and X, R, G, B on the others.
constexpr QVideoFrameFormat::PixelFormat kRgb32Frames =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QVideoFrameFormat::Format_BGRX8888
                                                  : QVideoFrameFormat::Format_XRGB8888;
}

SyntheticCameraSource::SyntheticCameraSource(QStringList names, QObject *parent)
    : CameraSource(parent)
    , m_names(std::move(names))
{
    m_timer.setInterval(kFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SyntheticCameraSource::pushFrame);
}

bool SyntheticCameraSource::open(int index, QVideoSink *sink, QString *error)
{
    close();
    if (index < 0 || index >= m_names.size() || m_failing.contains(index)) {
        *error = QStringLiteral("设备不可用");
        return false;
    }
    m_opened = index;
    m_sink = sink;
    // A still may be asked for the moment the device is open.
    pushFrame();
    m_timer.start();
    return true;
}

void SyntheticCameraSource::close()
{
    m_timer.stop();
    m_sink.clear();
    m_opened = -1;
}

QList<QSize> SyntheticCameraSource::resolutions() const
{
    return {QSize(160, 120), QSize(320, 240), QSize(640, 480)};
}

bool SyntheticCameraSource::setResolution(QSize size)
{
    if (!resolutions().contains(size))
        return false;
    m_size = size;
    if (m_opened >= 0)
        pushFrame();
    return true;
}

QImage SyntheticCameraSource::drawFrame(QSize size, const QString &name, int n)
{
    QImage image(size, QImage::Format_RGB32);
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green,
                                  Qt::magenta, Qt::red, Qt::blue, Qt::black};
    QPainter painter(&image);
    const int count = int(std::size(bars));
    for (int i = 0; i < count; ++i) {
        const int left = size.width() * i / count;
        const int right = size.width() * (i + 1) / count;
        painter.fillRect(left, 0, right - left, size.height(), bars[i]);
    }
    // A moving mark shows that the picture is live.
    const int mark = qMax(4, size.height() / 12);
    painter.fillRect((n * 4) % qMax(1, size.width() - mark), size.height() / 2 - mark / 2, mark, mark,
                     Qt::darkGray);
    painter.setPen(Qt::black);
    painter.fillRect(0, 0, size.width(), mark * 2, QColor(255, 255, 255, 200));
    painter.drawText(QRect(4, 0, size.width() - 8, mark * 2), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("%1  #%2").arg(name).arg(n));
    return image;
}

void SyntheticCameraSource::pushFrame()
{
    if (!m_sink || m_opened < 0)
        return;
    const QImage image = drawFrame(m_size, m_names.value(m_opened), m_frames);
    QVideoFrame frame(QVideoFrameFormat(m_size, kRgb32Frames));
    if (!frame.map(QVideoFrame::WriteOnly))
        return;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y),
                    size_t(image.width()) * 4);
    frame.unmap();
    ++m_frames;
    m_sink->setVideoFrame(frame);
}
