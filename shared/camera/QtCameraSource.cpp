#include "QtCameraSource.h"

#include <QCamera>
#include <QCameraFormat>
#include <QMediaDevices>

QtCameraSource::QtCameraSource(QObject *parent)
    : CameraSource(parent)
    , m_devices(QMediaDevices::videoInputs())
{
}

QtCameraSource::~QtCameraSource()
{
    close();
}

QStringList QtCameraSource::deviceNames() const
{
    QStringList names;
    for (const QCameraDevice &device : m_devices)
        names << device.description();
    return names;
}

bool QtCameraSource::open(int index, QVideoSink *sink, QString *error)
{
    close();
    if (index < 0 || index >= m_devices.size()) {
        *error = QStringLiteral("没有这个设备");
        return false;
    }
    m_camera = std::make_unique<QCamera>(m_devices.at(index));
    if (!m_camera->isAvailable()) {
        *error = QStringLiteral("设备不可用");
        m_camera.reset();
        return false;
    }
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString &reason) { emit failed(reason); });
    m_session.setCamera(m_camera.get());
    m_session.setVideoSink(sink);
    m_camera->start();
    if (m_camera->error() != QCamera::NoError) {
        *error = m_camera->errorString();
        close();
        return false;
    }
    return true;
}

void QtCameraSource::close()
{
    if (!m_camera)
        return;
    m_camera->stop();
    m_session.setCamera(nullptr);
    m_session.setVideoSink(nullptr);
    m_camera.reset();
}

QList<QSize> QtCameraSource::resolutions() const
{
    QList<QSize> sizes;
    if (!m_camera)
        return sizes;
    for (const QCameraFormat &format : m_camera->cameraDevice().videoFormats()) {
        if (!sizes.contains(format.resolution()))
            sizes << format.resolution();
    }
    return sizes;
}

QSize QtCameraSource::resolution() const
{
    return m_camera ? m_camera->cameraFormat().resolution() : QSize();
}

bool QtCameraSource::setResolution(QSize size)
{
    if (!m_camera)
        return false;
    for (const QCameraFormat &format : m_camera->cameraDevice().videoFormats()) {
        if (format.resolution() == size) {
            m_camera->setCameraFormat(format);
            return true;
        }
    }
    return false;
}
