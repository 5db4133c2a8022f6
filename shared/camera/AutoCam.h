#pragma once

#include "LowerLeftPlacement.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CameraSource;
class CaptureCtl;
class QCheckBox;
class QLabel;
class QPushButton;

// The camera window: the capture control with its live-preview box and its
// video-format button, at the lower left of the screen, hidden until a device
// is connected. One instance serves a program; its operations connect and
// disconnect a device, take stills into JPEG files and show picture files.
//
// A still is named by the clock ("yyMMddHHmmss.JPG"; TakePic's stills, which
// stations upload side by side, add UniqueStillSuffix()) and written into the
// still folder the program gives; operations return the bare name (find the
// file with stillPath()), "Nul" when no still was attempted (window hidden, no
// device connected or present), and an empty text after a failure. The caller
// owns the file: it uploads, shows and deletes it.
class AutoCam : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of the source.
    explicit AutoCam(CameraSource *source, QWidget *parent = nullptr);

    // The program's camera window, made hidden at first use over the system's
    // capture devices.
    static AutoCam *programInstance();
    // The record editors' camera button: connects the program's camera,
    // waits for the operator's click, takes one still and disconnects.
    // Returns the still's path, "" when there is no camera or no still.
    static QString TakeEmployeeStill(QWidget *owner);

    // Where stills are written: the client's work folder, or the camera test
    // program's own folder.
    void setStillFolder(const QString &folder) { m_stillFolder = folder; }
    QString stillFolder() const { return m_stillFolder; }
    QString stillPath(const QString &name) const;
    // The client tells a failing still in a message box; the camera test
    // program skips such errors.
    void setReportFailures(bool on) { m_reportFailures = on; }

    // Shows the window modeless, kept above the window fm belongs to.
    void showOwnedBy(QWidget *fm);

    CaptureCtl *Capture1() const { return m_capture1; }
    QCheckBox *Dynamic() const { return m_dynamic; }
    QPushButton *PicSupp() const { return m_picSupp; }
    bool shotRequested() const { return m_shotRequested; }

    static inline const QString kNoStill = QStringLiteral("Nul");

    // Connects device defaultDev (counted from 1; clamped in place to 1 when
    // out of range), else the first device that connects, with the live
    // preview Prev; shows the window modeless, owned by fm, once one
    // connected. fm shows the busy pointer meanwhile.
    // A window already connected but hidden is shown again. fm, the device
    // and the preview are remembered: TakePic connects again with them when
    // the camera window was closed or put away meanwhile.
    void CamConnect(QWidget *fm, int &defaultDev, bool Prev);
    // Gives the device back and hides the window.
    void CamDisConnect();
    // Ready for a still: when the window was closed (its device given back)
    // or put away, connects and shows it again as the last CamConnect asked.
    bool ReconnectIfClosed();
    // Takes a still and shows it fitted into the box (container pixels).
    QString SetPhoto(QLabel *ImgZp1, int x0, int y0, int w, int h);
    QString GetPhoto();
    // Takes a still and shows it unscaled in ImgZp1. After the camera window
    // was closed it connects again first; when that fails after stills had
    // worked, a message tells that photos are off (once until they work).
    QString TakePic(QLabel *ImgZp1);
    // Shows picture file f in Img, fitted into the box and centred along the
    // axis that has room left. A name of "Nul" or an empty one only clears it.
    static void load_picture(QLabel *Img, const QString &f, int x0, int y0, int w, int h);
    // Takes a still into file f (relative to the still folder).
    void CamPic(const QString &f);
    // Waits for a click on the camera window (about 100 seconds at most) and
    // then takes a still.
    QString TakePhoto();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Wait { None, ForClick };
    QString stillWithHiddenControls(Wait wait, const QString &failure);
    bool stillReady(bool needDevicePresent) const;
    void refit();
    void reportFailure(const QString &text);

    CaptureCtl *m_capture1;
    QCheckBox *m_dynamic;
    QPushButton *m_picSupp;
    WindowMargins m_margins;
    QString m_stillFolder;
    bool m_reportFailures = true;
    bool m_shotRequested = false;
    // What the last CamConnect was asked for.
    QPointer<QWidget> m_owner;
    int m_ownerDevice = 1;
    bool m_ownerPreview = false;
    bool m_stillsWorked = false;
};
