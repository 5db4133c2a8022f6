#pragma once

#include "AboutBox.h"
#include "ChannelHub.h"
#include "SysTray.h"
#include "Userfrm.h"

#include <QPointer>
#include <QWidget>

#include <array>

class DrawnButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QMenu;
class QTimer;

// The server window: the setting controls, the counters, the service and
// trace buttons, the channel tabs and the status lists. The channels and the
// protocol live in ChannelHub; the window shows their state and holds the
// settings the operator edits.
//
// The window has no frame: it is cut to the outline of its tab control, is
// dragged by the tab control, and has drawn minimise and close buttons on the
// control panel. Mostly it sits hidden behind its tray icon.
class Server_main : public QWidget
{
    Q_OBJECT

public:
    // commandLine: the program's whole command line after its name.
    explicit Server_main(const QString &commandLine = QString(), QWidget *parent = nullptr);
    ~Server_main() override;

    ChannelHub &hub() { return m_hub; }

    // Reads the configuration file into the settings; merges the settings
    // back into it.
    void load_config();
    void Save_config();

    void StartServ_Click();
    void StopServ_Click();

    // The start-up timer's tick: starts the channel watch and, when asked,
    // the service.
    void Timer1_Timer();

    // The drawn buttons: minimise (into the tray where there is one) and
    // close, which asks first.
    void Immin_Click();
    void Imclose_Click();
    // After the selected tab changed: each status list is shown on its own tab only.
    void SSTab1_Click();
    // Opens the operator editor on the operator file, or brings it up again.
    void UserSet_Click();
    void mnuTrayStat_Click();
    void mnuTrayMain_Click();

    // Every request changes a counter and, while traced, its channel's view:
    // the window is brought up to date this often instead, so a busy server
    // does not spend its time drawing.
    static constexpr int kViewRefreshMs = 250;

    // Tabs 0..19 are the channels.
    static constexpr int kStatusTab = 20;
    static constexpr int kPanelTab = 21;

    QLineEdit *cfgfile() const { return m_cfgfile; }
    QPushButton *userButton() const { return m_userSet; }
    QTabWidget *SSTab1() const { return m_tabs; }
    DrawnButton *Immin() const { return m_Immin; }
    DrawnButton *Imclose() const { return m_Imclose; }
    QComboBox *portstat(int ch) const { return m_views[ch].portstat; }
    QComboBox *wckstat() const { return m_wckstat; }
    QMenu *mnuTray() const { return m_mnuTray; }
    SysTray &tray() { return m_tray; }
    AboutBox *aboutfrm() const { return m_aboutfrm; }
    Userfrm *userfrm() const { return m_userfrm; }

signals:
    // The window has closed its channels and gone: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildTrayMenu();
    void ShapeWindow();
    void showTab(int tab);
    void applyOutline();
    bool confirmEnd();
    void buildWindow();
    QWidget *buildControlPanel();
    QWidget *buildChannelOverview();
    QWidget *buildChannelTab(int ch);
    void showSettings();
    void showChannel(int ch);
    void showCounters(qint64 readCount, qint64 readBuffCnt);
    // Shows what changed since the last refresh.
    void refreshViews();

    QTimer *m_viewRefresh = nullptr;
    std::array<bool, ChannelHub::kChannels> m_channelDirty{};
    bool m_countersDirty = false;
    qint64 m_readCount = 0;
    qint64 m_readBuffCnt = 0;
    void Form_Unload();

    ChannelHub m_hub;
    SysTray m_tray;
    QTimer *m_timer1 = nullptr;
    QMenu *m_mnuTray = nullptr;
    QPointer<AboutBox> m_aboutfrm;
    QPointer<Userfrm> m_userfrm;
    // Set once the person at the server has agreed to end the service.
    bool m_endConfirmed = false;

    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_cfgfile = nullptr;
    QLineEdit *m_localport = nullptr;
    QLineEdit *m_LocalIP = nullptr;
    QLineEdit *m_User_Define_file = nullptr;
    QLineEdit *m_TimeOutCnt = nullptr;
    QCheckBox *m_MakeBAK = nullptr;
    QLineEdit *m_Margin_step = nullptr;
    QCheckBox *m_startlisten = nullptr;
    QLineEdit *m_ProdID = nullptr;
    QLineEdit *m_ReadCount = nullptr;
    QLineEdit *m_ReadBuffCnt = nullptr;
    QLineEdit *m_WriteCount = nullptr;
    QLineEdit *m_WriteBuffCnt = nullptr;
    QPushButton *m_StartServ = nullptr;
    QPushButton *m_StopServ = nullptr;
    QPushButton *m_StartLog = nullptr;
    QPushButton *m_StopLog = nullptr;
    QPushButton *m_SaveCfg = nullptr;
    QPushButton *m_userSet = nullptr;
    QComboBox *m_wckstat = nullptr;
    DrawnButton *m_Immin = nullptr;
    DrawnButton *m_Imclose = nullptr;

    struct ChannelView
    {
        QLineEdit *remoteIP = nullptr;
        QLineEdit *remotePort = nullptr;
        QLineEdit *userName = nullptr;
        QComboBox *portstat = nullptr;
        QPushButton *brk = nullptr;
        QCheckBox *logCheck = nullptr;
        QPlainTextEdit *txtIn = nullptr;
        QPlainTextEdit *txtOut = nullptr;
    };
    std::array<ChannelView, ChannelHub::kChannels> m_views;
};
