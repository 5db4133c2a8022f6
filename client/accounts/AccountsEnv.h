#pragma once

#include <QString>

// What the deposit and materials windows take from the client shell: the
// settings store, the logged-in operator, the operation log and the prompt
// window. The program's is the shell itself; tests put their own in place
// so nothing of the login window is needed to drive a window.
class AccountsEnv
{
public:
    virtual ~AccountsEnv() = default;
    virtual QString setting(const QString &control) const = 0;
    virtual void setSetting(const QString &control, const QString &value) = 0;
    // The full name of the logged-in operator (`UserName`).
    virtual QString operatorName() const = 0;
    virtual void SaveLogRec(const QString &Cz, const QString &Bz) = 0;
    virtual void DispMsg(const QString &M, const QString &Pr) = 0;
};

// The shell of the running program (ClientShell::current()); a window made
// before the shell reads empty settings and logs nothing.
AccountsEnv &ShellAccountsEnv();

// The files the windows read, from the settings as they stand at the call.
QString BriefEmployeeFile(const AccountsEnv &env);   // YgxxPath & YgJmxx
QString DetailEmployeeFile(const AccountsEnv &env);  // YgxxPath & Ygxx
QString CategoryFileName(const AccountsEnv &env);    // XtsjLj & Flmcxx
