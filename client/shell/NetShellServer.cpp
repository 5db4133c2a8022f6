#include "NetShellServer.h"

#include "ParaFrm.h"

#include <ClientLogin.h>
#include <ClientSession.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <Wck_comm.h>

#include <Numbers.h>

#include <QCheckBox>
#include <QLineEdit>

QString ParaConnectionSettings::serverIP() const
{
    return m_para.ServerIP();
}

QString ParaConnectionSettings::serverPort() const
{
    return QString::number(m_para.serverPortNumber());
}

QString ParaConnectionSettings::serverID() const
{
    return m_para.ServerID();
}

bool NetShellServer::connected() const
{
    return Wck_comm::instance()->connectionState() == u"1";
}

void NetShellServer::startConnection(const QString &ip, quint16 port, const QString &prodId)
{
    Wck_comm *w = Wck_comm::instance();
    FillMachineNumber();
    w->ProdID->setText(prodId);
    ApiConnect(ip, qint16(port));
    // The connection takes its port as a 16-bit signed number; a port above
    // 32767 is put right here and asked for again.
    if (port > 32767) {
        w->Port->setText(BlankSigned(port));
        if (w->connectionState() != u"1")
            w->setConnectionState(QStringLiteral("2"));
    }
}

bool NetShellServer::serverAway() const
{
    return ServerAway();
}

void NetShellServer::keepConnecting()
{
    ApiRequestConnection();
}

int NetShellServer::replyTimeoutMs() const
{
    return ResponseTimeoutMs();
}

void NetShellServer::setReplyTimeoutMs(int ms)
{
    SetResponseTimeoutMs(ms);
}

quint64 NetShellServer::failedAttempts() const
{
    return Wck_comm::instance()->failedAttempts();
}

QString NetShellServer::serverAddress() const
{
    const Wck_comm *w = Wck_comm::instance();
    return w->IPaddr->text().trimmed() + u':' + QString::number(quint16(NumberValue(w->Port->text())));
}

void NetShellServer::setConnectionWindowVisible(bool visible)
{
    Wck_comm::instance()->setVisible(visible);
}

void NetShellServer::setTrace(bool on)
{
    Wck_comm::instance()->TraceChk->setChecked(on);
}

QString NetShellServer::localIP() const
{
    return Wck_comm::instance()->localIP->text();
}

QString NetShellServer::prodId() const
{
    return Wck_comm::instance()->ProdID->text();
}

qint16 NetShellServer::login(const QString &user, const QString &password)
{
    return ApiLogin(user, password);
}

QString NetShellServer::listOperators(int i)
{
    if (i == 1 || m_operators.isEmpty()) {
        // The login window's combo box takes these names as they are, and it
        // stops at the first empty one: blanks around a name and blank lines
        // are dropped here.
        QStringList names;
        for (int k = 1;; ++k) {
            const QString entry = ApiListOperators(k);
            if (entry.isEmpty())
                break;
            if (!entry.trimmed().isEmpty())
                names << entry.trimmed();
        }
        m_operators = names;
    }
    return (i >= 1 && i <= m_operators.size()) ? m_operators.at(i - 1) : QString();
}

QString NetShellServer::userFileName()
{
    return ApiGetUserFileName();
}

QString NetShellServer::readRecord(const QString &file, const QString &item, const QString &record)
{
    return ApiReadRecord(file, item, record);
}

qint16 NetShellServer::createDatabase(const QString &file)
{
    return ApiCreateDatabase(file);
}

qint16 NetShellServer::createItem(const QString &file, const QString &item, const QString &initial)
{
    return ApiCreateItem(file, item, initial);
}

qint16 NetShellServer::modifyRecord(const QString &file, const QString &item, const QString &record,
                                    const QString &value)
{
    return ApiModifyRecord(file, item, record, value);
}

void NetShellServer::setSessionHandlers(std::function<void(const QString &user)> restored,
                                        std::function<void(const QString &user, const QString &refusal)> refused)
{
    SetSessionHandlers({std::move(restored), std::move(refused)});
}

void NetShellServer::passwordChanged(const QString &user, const QString &password)
{
    SessionPasswordChanged(user, password);
}
