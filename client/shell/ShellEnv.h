#pragma once

#include <QString>

class AutoCam;
class MCIPlayer;
class QWidget;

// What the feature windows take from the client shell: the settings store,
// the logged-in operator and his rights, the operation log, the prompt
// window, the work folder, the text input box and the devices and readers
// some windows use. The running program's shell stands behind `program()`;
// a test puts its own in place with `setCurrent`, so a window runs against a
// real server without the login window, the main window or the hardware.
class ShellEnv
{
public:
    virtual ~ShellEnv() = default;

    // A control of the settings window by its name ("YgxxPath", "DeptMax" ...);
    // "" before the shell is made.
    virtual QString setting(const QString &control) const = 0;
    virtual void setSetting(const QString &control, const QString &value) = 0;
    // The setting, or `fallback` where it is empty.
    QString settingOr(const QString &control, const QString &fallback) const
    {
        const QString v = setting(control);
        return v.isEmpty() ? fallback : v;
    }
    // The full name of the logged-in operator.
    virtual QString operatorName() const = 0;
    virtual bool hasPrivilege(const QString &name) const = 0;
    // One entry of the operation log; failures are not reported.
    virtual void SaveLogRec(const QString &Cz, const QString &Bz) = 0;
    // A message in the prompt window under the prompt `Pr`.
    virtual void DispMsg(const QString &M, const QString &Pr) = 0;
    // The folder downloaded and temporary files are written into.
    virtual QString workFolder() const = 0;
    // A line of text asked of the operator under `title` with `proposed`
    // filled in; "" for a cancel.
    virtual QString askText(QWidget *owner, const QString &prompt, const QString &title,
                            const QString &proposed) = 0;
    // The server's date "yyyy-MM-dd" and time "HH:mm:ss"; "" when unavailable.
    virtual QString serverDate() = 0;
    virtual QString serverTime() = 0;
    // The main window's progress notice ("" clears it).
    virtual void notice(const QString &text) = 0;
    // The camera, its stills written into the work folder; nullptr for none.
    virtual AutoCam *camera() = 0;
    // The sound player; nullptr for none.
    virtual MCIPlayer *player() = 0;

    // The running program's shell.
    static ShellEnv &program();
    // The program's shell unless a test set its own.
    static ShellEnv &current();
    // Puts `env` in place (nullptr: the program's shell again) and returns
    // the one set before, so a test can put it back.
    static ShellEnv *setCurrent(ShellEnv *env);
};

// Tells, through the prompt window of the shell in force, that a read failed
// and what is shown may be incomplete: once an action, where neither the
// window nor its procedure names a message of its own.
void TellReadFailed();
