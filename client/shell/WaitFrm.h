#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The prompt window "系统提示": a notice that does not stop its caller. It
// stays up for a few seconds, hides when another window of the program gets
// active, and keeps every notice of the run in a drop-down history.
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

private:
    explicit WaitFrm(QWidget *parent = nullptr);
    void startCountdown();
    void onTimer1();

    QLabel *m_Prmpt;
    QLabel *m_Msg;
    QComboBox *m_Loglist;
    QPushButton *m_Command1;
    QTimer *m_Timer1;
    int m_hideDelayMs = 5000;
};

// The history keeps its oldest entry until it holds more than this many.
inline constexpr int kPromptHistoryLimit = 1000;
