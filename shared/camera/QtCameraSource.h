#pragma once

#include "CameraSource.h"

#include <QCameraDevice>
#include <QMediaCaptureSession>

#include <memory>

class QCamera;

// The capture devices the system reports through Qt Multimedia.
class QtCameraSource : public CameraSource
{
    Q_OBJECT
public:
    explicit QtCameraSource(QObject *parent = nullptr);
    ~QtCameraSource() override;

    QStringList deviceNames() const override;
    bool open(int index, QVideoSink *sink, QString *error) override;
    void close() override;
    QList<QSize> resolutions() const override;
    QSize resolution() const override;
    bool setResolution(QSize size) override;

private:
    QList<QCameraDevice> m_devices;
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
};
