#pragma once

#include "ChannelHub.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The server window: the setting controls, the counters, the service and
// trace buttons, the channel tabs and the status lists. The channels and the
// protocol live in ChannelHub; the window shows their state and holds the
// settings the operator edits.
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

    QLineEdit *cfgfile() const { return m_cfgfile; }
    QPushButton *userButton() const { return m_userSet; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QWidget *buildControlPanel();
    QWidget *buildChannelOverview();
    QWidget *buildChannelTab(int ch);
    void showSettings();
    void showChannel(int ch);
    void showCounters(qint64 readCount, qint64 readBuffCnt);
    void Form_Unload();

    ChannelHub m_hub;
    QTimer *m_timer1 = nullptr;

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
