#pragma once

#include "CameraSource.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVideoSink>

// Devices that draw their own picture: colour bars, the device's name and a
// frame counter, pushed into the sink ten times a second. Tests and machines
// without a camera use it; a test may name devices that refuse to open.
class SyntheticCameraSource : public CameraSource
{
    Q_OBJECT
public:
    explicit SyntheticCameraSource(QStringList names = {QStringLiteral("合成摄像头")},
                                   QObject *parent = nullptr);

    void setFailingDevices(const QSet<int> &indexes) { m_failing = indexes; }
    int framesPushed() const { return m_frames; }
    int openedDevice() const { return m_opened; }

    QStringList deviceNames() const override { return m_names; }
    bool open(int index, QVideoSink *sink, QString *error) override;
    void close() override;
    QList<QSize> resolutions() const override;
    QSize resolution() const override { return m_size; }
    bool setResolution(QSize size) override;

    // The picture of frame number n of device index, as it is pushed.
    static QImage drawFrame(QSize size, const QString &name, int n);

public slots:
    void pushFrame();

private:
    QStringList m_names;
    QSet<int> m_failing;
    QPointer<QVideoSink> m_sink;
    QTimer m_timer;
    QSize m_size{320, 240};
    int m_opened = -1;
    int m_frames = 0;
};
