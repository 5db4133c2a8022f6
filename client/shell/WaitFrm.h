#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The prompt window "系统提示": a notice that does not stop its caller. It
// stays up for a few seconds, hides when the operator turns to another window
// of the program, and keeps every notice of the run in a drop-down history.
//
// A notice often arrives while focus is still moving: a menu or a dialog has
// just closed, the window manager activates the new notice and then gives the
// foreground back. Those moves are not the operator's: until the operator
// acts (a key or a mouse button anywhere in the program, or "等待") a change
// of the active window does not end the notice; a key or a click in another
// window of the program does.
class WaitFrm : public QWidget
{
    Q_OBJECT
public:
    // One window for the whole program, made on first use, hidden between
    // notices so the history survives.
    static WaitFrm &instance();

    // Shows the title `Pr` and the message `M` and returns at once; `i` is not
    // used (callers pass small numbers).
    void DispMsg(const QString &M, int i, const QString &Pr);

    QString promptText() const;  // `Prmpt`: the title and ":"
    QString messageText() const; // `Msg`
    QStringList history() const; // `Loglist`, oldest first
    bool countingDown() const;   // `Timer1` running

    // How long a notice stays up; tests shorten it.
    void setHideDelayMs(int ms) { m_hideDelayMs = ms; }
    int hideDelayMs() const { return m_hideDelayMs; }

    QPushButton *waitButton() const { return m_Command1; }
    QComboBox *historyBox() const { return m_Loglist; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WaitFrm(QWidget *parent = nullptr);
    void startCountdown();
    void onTimer1();
    // Another window of the program became active (or took the focus).
    void onDeactivated();

    QLabel *m_Prmpt;
    QLabel *m_Msg;
    QComboBox *m_Loglist;
    QPushButton *m_Command1;
    QTimer *m_Timer1;
    int m_hideDelayMs = 5000;
    // The operator acted since the notice arrived.
    bool m_operatorActed = false;
    // Input events counted as they start (a key travels up through several
    // widgets); the one during which the notice arrived is not an act.
    const QEvent *m_lastInput = nullptr;
    quint64 m_inputSerial = 0;
    quint64 m_arrivalSerial = 0;
};

// The history keeps its oldest entry until it holds more than this many.
inline constexpr int kPromptHistoryLimit = 1000;
