#pragma once

#include <QWidget>

class FlexGrid;
class PunchClockLink;
class QLineEdit;
class QTimer;
class QToolButton;
class SettingsAccess;

// The door-lock console "门锁控制": every named output of the device table
// with its live countdown; opens, holds open or locks the selected one, and
// opens the default gate after every registration at the punch clock. It
// only writes countdown cells; the lock driver moves the lines.
class LockFrm : public QWidget
{
    Q_OBJECT
public:
    LockFrm(SettingsAccess &devices, PunchClockLink &punchClock, QWidget *parent = nullptr);

    void Form_Load();
    void CmdOpen_Click();
    void CmdOpen_DblClick();
    void CmdLock_Click();
    void LockGrid_DblClick();
    void Timer1_Timer();

    FlexGrid *LockGrid() const { return m_LockGrid; }
    QLineEdit *CmGate() const { return m_CmGate; }
    QLineEdit *OpenCnt() const { return m_OpenCnt; }
    QToolButton *CmdOpen() const { return m_CmdOpen; }
    QToolButton *CmdLock() const { return m_CmdLock; }
    QTimer *Timer1() const { return m_Timer1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The device cell of a console row's countdown: false when the row names
    // no device output.
    bool countdownCell(int gridRow, int &devRow, int &devCol) const;
    int selectedRow() const;
    void setCountdown(int gridRow, const QString &value);
    // What the console shows of an output's countdown: the cell, or that its
    // port is not open.
    QString countdownText(int devRow, int devCol) const;

    SettingsAccess &m_devices;
    PunchClockLink &m_punchClock;
    FlexGrid *m_LockGrid = nullptr;
    QLineEdit *m_CmGate = nullptr;
    QLineEdit *m_OpenCnt = nullptr;
    QToolButton *m_CmdOpen = nullptr;
    QToolButton *m_CmdLock = nullptr;
    QTimer *m_Timer1 = nullptr;
    qint16 m_minimizeCount = 0;
};
