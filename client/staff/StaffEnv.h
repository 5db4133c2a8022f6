#pragma once

#include <QString>

// What the staff windows need of the client shell: the settings store, the
// logged-in operator, the operation log and the prompt window. The running
// program's shell stands behind `shell()`; tests put their own in place with
// `setCurrent`, so the windows run against a real server without the login
// window.
class StaffEnv
{
public:
    virtual ~StaffEnv() = default;
    // A control of the settings window by its name ("YgxxPath", "DeptMax" ...).
    virtual QString setting(const QString &control) const = 0;
    virtual void setSetting(const QString &control, const QString &value) = 0;
    virtual QString operatorName() const = 0;
    virtual bool hasPrivilege(const QString &name) const = 0;
    virtual void SaveLogRec(const QString &Cz, const QString &Bz) = 0;
    virtual void DispMsg(const QString &M, const QString &Pr) = 0;
    // The folder downloaded photos are written into.
    virtual QString workFolder() const = 0;

    // The running program's shell.
    static StaffEnv &shell();
    // The shell's environment unless a test set its own.
    static StaffEnv &current();
    static void setCurrent(StaffEnv *env);
};
