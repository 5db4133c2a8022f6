#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

class QVideoSink;

// Where the capture control's frames come from. A source lists its devices,
// opens one and pushes its frames into the sink it is given until closed.
class CameraSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QStringList deviceNames() const = 0;
    // Opens device index (from 0) into sink; false, with a reason, when the
    // device cannot be opened. Opening closes any device opened before.
    virtual bool open(int index, QVideoSink *sink, QString *error) = 0;
    virtual void close() = 0;

    // Frame sizes the open device offers, and the one it delivers.
    virtual QList<QSize> resolutions() const = 0;
    virtual QSize resolution() const = 0;
    virtual bool setResolution(QSize size) = 0;

signals:
    // The open device stopped working (unplugged, taken by another program).
    void failed(const QString &reason);
};

// The source the programs use: the synthetic one when the environment
// setting TESSEL_CAMERA is "synthetic" (a station or a test machine without a
// camera), else the system's cameras. The caller owns it.
CameraSource *ConfiguredCameraSource();
