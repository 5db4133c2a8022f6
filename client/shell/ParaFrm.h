#pragma once

#include "ClientConfig.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTimer;

// The settings window "系统参数设定". Its controls are the client's settings
// store: every window reads a setting from here at the moment it needs it.
// There is one for the whole run; closing it only hides it.
class ParaFrm : public QWidget, public SettingsAccess
{
    Q_OBJECT
public:
    explicit ParaFrm(QWidget *parent = nullptr);

    // The configuration file, fixed at start-up; SaveConfig writes it.
    QString CfgFile = QStringLiteral("ZuvUdo.cfg");

    // Start-up: defaults, then the file named by CfgFile.
    DebugSwitches LoadClientConfig();
    // Writes the settings into CfgFile; true when the file was replaced.
    bool SaveConfig();

    // SettingsAccess, by control name.
    QString value(const QString &control) const override;
    void setValue(const QString &control, const QString &value) override;
    QString deviceCell(int row, int col) const override;
    void setDeviceCell(int row, int col, const QString &value) override;

    // The settings by the window's control names.
    QString ServerIP() const { return value(QStringLiteral("ServerIP")); }
    QString ServerPort() const { return value(QStringLiteral("ServerPort")); }
    quint16 serverPortNumber() const;
    QString ServerID() const { return value(QStringLiteral("ServerID")); }
    QString XtsjLj() const { return value(QStringLiteral("XtsjLj")); }
    QString GzrDB() const { return value(QStringLiteral("GzrDB")); }
    QString KqxxPath() const { return value(QStringLiteral("KqxxPath")); }
    QString KqtjLj() const { return value(QStringLiteral("KqtjLj")); }
    QString KqzpPath() const { return value(QStringLiteral("KqzpPath")); }
    QString YgxxPath() const { return value(QStringLiteral("YgxxPath")); }
    QString KqCg() const { return value(QStringLiteral("KqCg")); }
    QString KqSb() const { return value(QStringLiteral("KqSb")); }
    QString YgJmxx() const { return value(QStringLiteral("YgJmxx")); }
    QString YgJmxxLs() const { return value(QStringLiteral("YgJmxxLs")); }
    QString Ygxx() const { return value(QStringLiteral("Ygxx")); }
    QString YgxxLs() const { return value(QStringLiteral("YgxxLs")); }
    QString YgZp() const { return value(QStringLiteral("YgZp")); }
    QString Mgzp() const { return value(QStringLiteral("Mgzp")); }
    QString DogFile() const { return value(QStringLiteral("DogFile")); }
    QString DeptMax() const { return value(QStringLiteral("DeptMax")); }
    QString EmplMax() const { return value(QStringLiteral("EmplMax")); }
    int KqQdSx() const { return value(QStringLiteral("KqQdSx")).toInt(); }
    int ErrPause() const { return value(QStringLiteral("ErrPause")).toInt(); }
    QString Yhdwmc() const { return value(QStringLiteral("Yhdwmc")); }
    QString LockDly() const { return value(QStringLiteral("LockDly")); }
    QString Syslog() const { return value(QStringLiteral("Syslog")); }
    QString XtgsLj() const { return value(QStringLiteral("XtgsLj")); }
    QString Flmcxx() const { return value(QStringLiteral("Flmcxx")); }
    QString Ygsr() const { return value(QStringLiteral("Ygsr")); }

    // The controls themselves, for windows that bind to them.
    QLineEdit *lineEdit(const QString &control) const;
    QCheckBox *checkBox(const QString &control) const;
    QTableWidget *DevGrid() const { return m_DevGrid; }
    // The tab "工作日设定", where the special-workday calendar puts its frame.
    QWidget *workdayPage() const { return m_workdayPage; }
    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *CmdFile() const { return m_CmdFile; }
    QPushButton *CmdExit() const { return m_CmdExit; }

    // The calendar grid's load signal: "Load" makes the timer load the
    // special-workday calendar once an operator is logged in, "Loaded" after.
    QString gzrDyTag() const { return m_gzrDyTag; }
    void setGzrDyTag(const QString &tag) { m_gzrDyTag = tag; }

    // What the 500-ms timer needs of other windows and does for them: the
    // calendar loads only while `connected` holds and `loginVisible` does
    // not, and that tick does nothing else; the device work runs on every
    // other tick, whatever the connection and the login.
    struct TimerHooks
    {
        std::function<bool()> connected;
        std::function<bool()> loginVisible;
        std::function<void()> loadCalendar; // sets the Tag to "Loaded"
        std::function<void()> deviceWork;
    };
    void setTimerHooks(TimerHooks hooks) { m_hooks = std::move(hooks); }
    // The calendar's load alone, leaving the other hooks as they are.
    void setCalendarLoader(std::function<void()> load) { m_hooks.loadCalendar = std::move(load); }
    // The devices' share of the timer alone, likewise.
    void setDeviceWork(std::function<void()> work) { m_hooks.deviceWork = std::move(work); }
    void Load_GzrDy()
    {
        if (m_hooks.loadCalendar)
            m_hooks.loadCalendar();
    }

    // The special-workday look-up of the attendance check: 1 with the
    // weekday whose rules apply in Xq when t ("yyyy-MM-dd") is one, else 0
    // with Xq empty. The calendar installs it.
    using WorkdayLookup = std::function<qint16(const QString &t, QString &Xq)>;
    void setWorkdayLookup(WorkdayLookup lookup) { m_workdayLookup = std::move(lookup); }
    qint16 CheckGzr(const QString &t, QString &Xq)
    {
        Xq.clear();
        return m_workdayLookup ? m_workdayLookup(t, Xq) : 0;
    }
    QTimer *Timer1() const { return m_Timer1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void setUpDeviceGrid();
    void fitDeviceColumns();
    void onCmdFile();
    void onTimer1();

    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QCheckBox *> m_boxes;
    QTableWidget *m_DevGrid = nullptr;
    QWidget *m_workdayPage = nullptr;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_CmdFile = nullptr;
    QPushButton *m_CmdExit = nullptr;
    QTimer *m_Timer1 = nullptr;
    QString m_gzrDyTag;
    TimerHooks m_hooks;
    WorkdayLookup m_workdayLookup;
};
