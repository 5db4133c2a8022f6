#pragma once

#include "UnlockLog.h"

#include <SerialPort.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class ParaFrm;
class PunchClockLink;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The serial devices of the settings window: its 500-ms timer opens the
// ports of the device table and runs the lock countdowns on the RTS and DTR
// lines (Timer1_Timer), the card readers' bytes are cut into frames
// (MSCommS_OnComm), and a card that identifies an employee opens the
// reader's lock and is logged (Proc_locks). Its controls (the pause box, the
// list of openings) sit on the settings window's device page.
class LockDriver : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPorts = 10;

    struct Host
    {
        // The logged-in operator's privilege test.
        std::function<bool(const QString &)> hasPrivilege;
        PunchClockLink *punchClock = nullptr;
        SerialPortFactory makePort;
        // The operation log (content, remark), for the unlock-log query.
        std::function<void(const QString &, const QString &)> saveLog;
        // An operator is logged in: the unlock records wait until then
        // (null: always).
        std::function<bool()> loggedIn;
    };

    LockDriver(ParaFrm &para, Host host, QObject *parent = nullptr);
    ~LockDriver() override;

    // The driver's tick; the settings window runs it on every tick but a
    // calendar-loading one, whatever the connection and the login.
    void Timer1_Timer();
    // Bytes arrived on port control `index`.
    void MSCommS_OnComm(int index);
    // The unlock path for a card read on device row `Ro`.
    void Proc_locks(int Ro, const QString &digits);

    // The door openings not stored on the server yet.
    UnlockQueue &unlockQueue() { return m_unlocks; }

    SerialPort *MSCommS(int index) const;
    QString rememberedPort(int index) const;

    QCheckBox *LckFrz() const { return m_LckFrz; }
    QListWidget *KsjlQd() const { return m_KsjlQd; }
    QLineEdit *Ksjl() const { return m_Ksjl; }
    QPushButton *Scancmd() const { return m_Scancmd; }
    // The page holding those controls, placed on the settings window.
    QWidget *panel() const { return m_panel; }

private:
    void openPorts();
    bool setIdleLevels(int row, SerialPort &port);
    void driveOutputs();
    void driveOutput(int row, int k, SerialPort &port);
    void fitColumns();
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    void addLine(const QString &line);
    void handleByte(int row, char c);

    ParaFrm &m_para;
    Host m_host;
    std::array<std::unique_ptr<SerialPort>, kPorts> m_ports;
    std::array<QString, kPorts> m_remembered;
    // Bytes of a port not yet cut into frames, and whether its handler is
    // running: the unlock path yields, and bytes that arrive meanwhile must
    // wait behind the rest of the burst being handled.
    std::array<QByteArray, kPorts> m_pending;
    std::array<bool, kPorts> m_handling{};
    // Whether the frame being received on a device row (1 to 10) holds a
    // noise byte: it is dropped whole at its end.
    std::array<bool, kPorts + 1> m_noise{};
    bool m_ticking = false;
    UnlockQueue m_unlocks;

    // The settings window's device page owns the panel and may delete it
    // before the driver goes.
    QPointer<QWidget> m_panel;
    QCheckBox *m_LckFrz = nullptr;
    QListWidget *m_KsjlQd = nullptr;
    QLineEdit *m_Ksjl = nullptr;
    QPushButton *m_Scancmd = nullptr;
};

// The number a countdown cell holds, as the driver reads it: the leading
// number, blanks ignored, rounded; at most 32767.
int CountdownValue(const QString &text);
// A byte no card reader sends inside a frame: a control byte other than the
// framing ones (STX, ETX, CR, LF), or one of 0x7F and above.
bool IsNoiseByte(unsigned char c);
// Fits the device table's columns to their texts.
class QTableWidget;
void FitDeviceColumns(QTableWidget &grid);
