#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class ShellServer;
class loginfrm;

// What became of a password change once the old password was tried.
enum class PasswordChange {
    NotProved, // the server did not accept the old password
    NotSaved,  // the record was not read or not written back
    Changed,
};

// Proves `oldPass` with a new login of `user` and writes `newPass` into the
// "密码" field of the operator's record, every other field as it was read.
PasswordChange ChangeOwnPassword(ShellServer &server, const QString &user, const QString &oldPass,
                                 const QString &newPass);

// Why the operator may not take `password` as the new password; "" when it
// will do.
QString NewPasswordProblem(const QString &password);

// The window "修改个人密码": the logged-in operator changes the own password.
// It goes away as soon as another window of the program becomes active, so
// nothing typed into it outlives it.
class SetPass : public QWidget
{
    Q_OBJECT
public:
    SetPass(loginfrm &login, ShellServer &server, QWidget *parent = nullptr);

    void Image1_Click();

    QLineEdit *UserName() const { return m_UserName; }
    QLineEdit *UserID() const { return m_UserID; }
    QLineEdit *OldPass() const { return m_OldPass; }
    QLineEdit *NewPass() const { return m_NewPass; }
    QLineEdit *ReTypePass() const { return m_ReTypePass; }
    QToolButton *Image1() const { return m_Image1; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void closeIfOtherWindowActive();

    loginfrm &m_login;
    ShellServer &m_server;
    QLineEdit *m_UserName;
    QLineEdit *m_UserID;
    QLineEdit *m_OldPass;
    QLineEdit *m_NewPass;
    QLineEdit *m_ReTypePass;
    QToolButton *m_Image1;
    bool m_closeWhenDone = false;
    bool m_opened = false;
};
