#pragma once

// The shell as a test gives it to the feature windows: a settings store of
// its own, an operator and his rights, a record of what went to the log and
// the prompt window, a work folder, and the answers, clock readers, notice,
// camera and player a test hands in. Made, it is the windows' shell until it
// goes.
#include <ClientConfig.h>
#include <ShellEnv.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A settings store without the settings window, empty until filled.
class TestSettings : public SettingsAccess
{
public:
    QString value(const QString &control) const override { return m_values.value(control); }
    void setValue(const QString &control, const QString &value) override { m_values[control] = value; }
    QString deviceCell(int, int) const override { return QString(); }
    void setDeviceCell(int, int, const QString &) override {}
    QString &operator[](const QString &control) { return m_values[control]; }
    void fill(const QList<QPair<QString, QString>> &values)
    {
        for (const auto &[control, value] : values)
            m_values[control] = value;
    }

private:
    QHash<QString, QString> m_values;
};

class TestShellEnv : public ShellEnv
{
public:
    TestShellEnv() { m_before = ShellEnv::setCurrent(this); }
    ~TestShellEnv() override
    {
        if (&ShellEnv::current() == this)
            ShellEnv::setCurrent(m_before);
    }
    TestShellEnv(const TestShellEnv &) = delete;
    TestShellEnv &operator=(const TestShellEnv &) = delete;

    QString setting(const QString &control) const override { return settings.value(control); }
    void setSetting(const QString &control, const QString &value) override { settings.setValue(control, value); }
    QString operatorName() const override { return op; }
    bool hasPrivilege(const QString &name) const override { return rights.contains(name); }
    void SaveLogRec(const QString &Cz, const QString &Bz) override
    {
        log << Cz + u'|' + Bz;
        logs << qMakePair(Cz, Bz);
        if (onLog)
            onLog(Cz, Bz);
    }
    void DispMsg(const QString &M, const QString &Pr) override { messages << Pr + u':' + M; }
    QString workFolder() const override { return work.path(); }
    // Without an answer of the test's, the program's input box (none while
    // headless).
    QString askText(QWidget *owner, const QString &prompt, const QString &title, const QString &proposed) override
    {
        return inputBox ? inputBox(owner, prompt, title, proposed)
                        : ShellEnv::program().askText(owner, prompt, title, proposed);
    }
    QString serverDate() override { return readDate ? readDate() : ShellEnv::program().serverDate(); }
    QString serverTime() override { return readTime ? readTime() : ShellEnv::program().serverTime(); }
    void notice(const QString &text) override
    {
        if (onNotice)
            onNotice(text);
    }
    AutoCam *camera() override { return cam; }
    MCIPlayer *player() override { return sound; }

    TestSettings settings;
    QString op;
    QStringList rights;
    // The log's entries, as "action|remark" lines and as pairs.
    QStringList log;
    QList<QPair<QString, QString>> logs;
    // Called with each entry after it is recorded: a test that needs the
    // entry to reach the server, and wait for it, writes it there.
    std::function<void(const QString &, const QString &)> onLog;
    // The prompt window's messages, as "prompt:message".
    QStringList messages;
    QTemporaryDir work;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> inputBox;
    // Without them, the server's own clock.
    std::function<QString()> readDate;
    std::function<QString()> readTime;
    std::function<void(const QString &)> onNotice;
    AutoCam *cam = nullptr;
    MCIPlayer *sound = nullptr;

private:
    ShellEnv *m_before = nullptr;
};
