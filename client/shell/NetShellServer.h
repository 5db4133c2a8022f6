#pragma once

#include "ShellServer.h"

#include <ConnectionSettings.h>

#include <QStringList>

class ParaFrm;

// The connection settings read from the settings window's controls.
class ParaConnectionSettings : public ConnectionSettings
{
public:
    explicit ParaConnectionSettings(const ParaFrm &para) : m_para(para) {}
    QString serverIP() const override;
    QString serverPort() const override;
    QString serverID() const override;

private:
    const ParaFrm &m_para;
};

// The shell's road to the server through the client data access.
class NetShellServer : public ShellServer
{
public:
    bool connected() const override;
    void startConnection(const QString &ip, quint16 port, const QString &prodId) override;
    bool serverAway() const override;
    void keepConnecting() override;
    quint64 failedAttempts() const override;
    int replyTimeoutMs() const override;
    void setReplyTimeoutMs(int ms) override;
    QString serverAddress() const override;
    void setConnectionWindowVisible(bool visible) override;
    void setTrace(bool on) override;
    QString localIP() const override;
    QString prodId() const override;

    qint16 login(const QString &user, const QString &password) override;
    QString listOperators(int i) override;
    QString userFileName() override;
    QString readRecord(const QString &file, const QString &item, const QString &record) override;
    qint16 createDatabase(const QString &file) override;
    qint16 createItem(const QString &file, const QString &item, const QString &initial) override;
    qint16 modifyRecord(const QString &file, const QString &item, const QString &record,
                        const QString &value) override;
    void setSessionHandlers(std::function<void(const QString &user)> restored,
                            std::function<void(const QString &user, const QString &refusal)> refused) override;
    void passwordChanged(const QString &user, const QString &password) override;

private:
    QStringList m_operators;
};
