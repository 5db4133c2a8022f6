#pragma once

#include "OperationLog.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ParaFrm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ShellServer;

// The client's first window: it starts the program (settings from the
// configuration file, the connection), lists the operators, logs one in and
// then holds the login state for the whole run: the login name in
// `UserCmb`, the full name in `UserName` and the privilege list in
// `UserName`'s Tag. The main window shows it again for a re-login.
class loginfrm : public QWidget
{
    Q_OBJECT
public:
    loginfrm(ParaFrm &para, ShellServer &server, QWidget *parent = nullptr);
    ~loginfrm() override;

    // The start-up; `args` is the program's argument list without its name.
    void Form_Load(const QStringList &args);

    void FillUserCombo();
    // Reads the record of operator `user` into the login state.
    void LoadOperatorRights(const QString &user);
    void SaveLogRec(const QString &Cz, const QString &Bz);
    // The exit: the log entry when connected, the temporary photos, the end.
    void Exit();

    // The login state other windows read.
    QString loginName() const;       // `UserCmb.Text`
    QString operatorName() const;    // `UserName.Text`
    QString privileges() const { return m_userNameTag; } // `UserName.Tag`
    bool hasPrivilege(const QString &name) const;

    // The main window opens through this after a login; the program ends
    // through `exitProgram` (tests put their own in place).
    void setMainWindowOpener(std::function<void()> open) { m_openMain = std::move(open); }
    void setExitProgram(std::function<void()> exitProgram) { m_exitProgram = std::move(exitProgram); }
    // The pause after the notice for an operator without a password.
    void setNoPasswordPauseMs(int ms) { m_noPasswordPauseMs = ms; }
    bool loginRunning() const { return m_loginRunning; }

    QComboBox *UserCmb() const { return m_UserCmb; }
    QLineEdit *txtPS() const { return m_txtPS; }
    QLineEdit *UserName() const { return m_UserName; }
    QPushButton *Logincmd() const { return m_Logincmd; }
    QPushButton *cancelcmd() const { return m_cancelcmd; }
    QPushButton *AboutMe() const { return m_AboutMe; }
    QTimer *Timer1() const { return m_Timer1; }
    OperationLog &operationLog() { return *m_log; }

public slots:
    void Logincmd_Click();

signals:
    void aboutRequested();
    void loggedIn();
    // The connection could not log the operator in again after an outage:
    // the main window gives way to this window.
    void sessionLost();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    // The 500-ms poll: the operator list once connected, a notice while the
    // server cannot be reached.
    void pollConnection();
    QString unreachableText() const;
    void tellUnreachable();
    void delayMs(int ms);
    void sessionRestored(const QString &user);
    void sessionRefused(const QString &user, const QString &refusal);

    ParaFrm &m_para;
    ShellServer &m_server;
    std::unique_ptr<OperationLog> m_log;
    QComboBox *m_UserCmb = nullptr;
    QLineEdit *m_txtPS = nullptr;
    QLineEdit *m_UserName = nullptr;
    QPushButton *m_Logincmd = nullptr;
    QPushButton *m_cancelcmd = nullptr;
    QPushButton *m_AboutMe = nullptr;
    QTimer *m_Timer1 = nullptr;
    QString m_userNameTag;
    std::function<void()> m_openMain;
    std::function<void()> m_exitProgram;
    int m_noPasswordPauseMs = 2000;
    bool m_loginRunning = false;
    bool m_exiting = false;
    bool m_awayTold = false;
    quint64 m_awayToldAttempt = 0;
    bool m_operatorsStale = false;
    bool m_fillingOperators = false;
};

// The program's title, shown as the login window's caption.
inline constexpr char16_t kProgramTitle[] = u"Dovekey 员工考勤门禁管理系统";
