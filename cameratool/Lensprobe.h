#pragma once

#include <QWidget>

class AutoCam;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The camera test program's window: lists the capture devices, connects the
// chosen one, switches its live preview and takes a captioned still into the
// file the operator names. It drives the capture control of the camera window
// directly and shows or hides that window itself.
class Lensprobe : public QWidget
{
    Q_OBJECT
public:
    explicit Lensprobe(AutoCam *cam, QWidget *parent = nullptr);

    QComboBox *Combo1() const { return m_combo1; }
    QPushButton *CmdConnect() const { return m_cmdConnect; }
    QPushButton *CmdPreview() const { return m_cmdPreview; }
    QPushButton *CmdCap() const { return m_cmdCap; }
    QLineEdit *EdtCaption() const { return m_edtCaption; }
    QLineEdit *EdtFile() const { return m_edtFile; }
    QLabel *picture1() const { return m_picture1; }
    // The live picture inside picture1's box, shown while a connected
    // device's preview is on (and no fresh still is on view).
    QLabel *liveView() const { return m_live; }

    static inline const QString kNoDevice = QStringLiteral("系统中没有安装任何可用摄像、扫描设备！");

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void CmdConnect_Click();
    void CmdPreview_Click();
    void CmdCap_Click();
    void showPreviewState();
    void showLive(const QImage &frame);
    void updateLiveView();
    // The control's own report of a failing call; the program keeps running.
    void reportControlFailure();

    AutoCam *m_cam;
    QComboBox *m_combo1;
    QPushButton *m_cmdConnect;
    QPushButton *m_cmdPreview;
    QPushButton *m_cmdCap;
    QLineEdit *m_edtCaption;
    QLineEdit *m_edtFile;
    QLabel *m_picture1;
    QLabel *m_live;
    QTimer *m_stillHold;
};
