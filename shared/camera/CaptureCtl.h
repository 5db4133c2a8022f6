#pragma once

#include <QImage>
#include <QVideoFrame>
#include <QWidget>

class CameraSource;
class QVideoSink;

// The capture control of the camera window: it connects a device of its
// source, shows the live picture while the preview is on, and writes the
// current frame, with its caption stamped on, as a JPEG still. Operations that
// can fail return false and leave the reason in lastError().
class CaptureCtl : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of the source.
    explicit CaptureCtl(CameraSource *source, QWidget *parent = nullptr);
    ~CaptureCtl() override;

    int DeviceCount() const;
    QString DeviceName(int index) const;
    // The connected device's index, negative when none is connected.
    int ConnectedDevice() const { return m_connected; }
    bool ConnectDevice(int index);
    void Disconnect();

    bool Preview() const { return m_preview; }
    void setPreview(bool on);

    // Shows the video-format (resolution) dialog; it does not block.
    void FormatDialog();

    QString StillFile() const { return m_stillFile; }
    void setStillFile(const QString &file) { m_stillFile = file; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    // Writes the current frame to StillFile() as JPEG.
    bool TakeStill();
    // The last still taken.
    QImage Picture() const { return m_picture; }

    QString lastError() const { return m_lastError; }
    QSize videoSize() const { return m_videoSize; }
    CameraSource *source() const { return m_source; }

    QSize sizeHint() const override;

signals:
    void clicked();
    // The connected device's frames changed size; the control has taken it.
    void videoSizeChanged(QSize size);
    // A live frame shown while the preview is on, for other boxes to show too.
    void frameShown(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void frameArrived(const QVideoFrame &frame);
    bool fail(const QString &reason);

    CameraSource *m_source;
    QVideoSink *m_sink;
    QVideoFrame m_latest;
    QImage m_shown;
    QImage m_picture;
    QSize m_videoSize{320, 240};
    QString m_stillFile;
    QString m_caption;
    QString m_lastError;
    int m_connected = -1;
    bool m_preview = true;
};

// Stamps a caption along the bottom of a still.
void stampCaption(QImage &image, const QString &caption);
