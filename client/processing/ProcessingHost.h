#pragma once

#include <QString>

#include <functional>

class FlexGrid;
class PunchDayFiles;
class QPushButton;
class QWidget;
class SettingsAccess;

// What the processing windows take from the rest of the program: the
// settings store, the logged-in operator, the operation log and the input
// box of the text exports. The program's host reads the shell; tests hand in
// their own.
struct ProcessingHost
{
    SettingsAccess *settings = nullptr;
    std::function<QString()> operatorName;
    std::function<void(const QString &content, const QString &remark)> saveLog;
    // (owner, prompt, title, proposed answer) -> the answer, "" for a cancel.
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> inputBox;
    // Whether the operator may correct punches and absences (the window also
    // opens for those who only check); without it the host allows it.
    std::function<bool()> mayRevise;

    static ProcessingHost fromShell();

    QString setting(const QString &control) const;
    void setSetting(const QString &control, const QString &value) const;
    QString operatorFullName() const { return operatorName ? operatorName() : QString(); }
    void log(const QString &content, const QString &remark) const
    {
        if (saveLog)
            saveLog(content, remark);
    }
    QString askText(QWidget *owner, const QString &prompt, const QString &title, const QString &proposed) const;
};

// A setting read as a 16-bit whole number; below 10 the text becomes
// `fallback` in the store, as the lists would otherwise stop almost at once.
int LimitSetting(const ProcessingHost &host, const QString &control, int fallback);


// A picture button: it acts on a click, shows its own pointer and carries
// a tool tip; `name` is the control's name.
QPushButton *PictureButton(const QString &name, const QString &caption, const QString &tip);

// The day files the processing windows have made sure of in this run, one
// record for all of them, so a day is created on the server once.
PunchDayFiles &ProcessingDayFiles();

// Shows every cell of the grid in the common result window under the
// caption, modal, and unloads that window when the operator closes it. A
// grid with only its header row shows nothing.
void ShowInResultGrid(const FlexGrid &grid, const QString &caption, QWidget *owner);

// Operator-typed text that becomes a field value: angle brackets would end
// the field early, so they turn into their full-width forms.
QString FieldSafeText(const QString &text);
