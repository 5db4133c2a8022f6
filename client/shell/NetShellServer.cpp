#include "NetShellServer.h"

#include "ParaFrm.h"

#include <ClientLogin.h>
#include <ServApi.h>
#include <ClientTagText.h>
#include <Wck_comm.h>

#include <Numbers.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

// The record commands below are the requests of the client data access;
// they move there once its command procedures exist.

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The operator list keeps at most this many names.
constexpr int kMaxOperators = 1024;

QString element(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

QString command(const QString &word)
{
    return element(QStringLiteral("命令"), word);
}

qint16 statusOf(QString request)
{
    return SendCommand(request).contains(QStringLiteral("<SUCCESS>")) ? 0 : 1;
}

bool argsSafe(std::initializer_list<std::pair<QString, QString>> args)
{
    for (const auto &[tag, value] : args)
        if (!ValueIsSafe(value, tag))
            return false;
    return true;
}

} // namespace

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
        QString request = command(QStringLiteral("用户清单"));
        const QString list = ClientGetTagValue(SendCommand(request), QStringLiteral("记录清单"));
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        QStringList names;
        for (const QString &name : list.split(lineBreak))
            if (!name.trimmed().isEmpty() && names.size() < kMaxOperators)
                names << name.trimmed();
        m_operators = names;
    }
    return (i >= 1 && i <= m_operators.size()) ? m_operators.at(i - 1) : QString();
}

QString NetShellServer::userFileName()
{
    QString request = command(QStringLiteral("获取用户文件名")) + kCrLf;
    return ClientGetTagValue(SendCommand(request), QStringLiteral("用户文件名"));
}

QString NetShellServer::readRecord(const QString &file, const QString &item, const QString &record)
{
    if (!NameIsSafe(file) || !NameIsSafe(item) || !NameIsSafe(record))
        return kRefusedRequestReply;
    QString request = command(QStringLiteral("读取记录")) + kCrLf + element(QStringLiteral("库文件名"), file)
        + kCrLf + element(QStringLiteral("项目名"), item) + kCrLf + element(QStringLiteral("记录"), record)
        + kCrLf;
    const QString reply = SendCommand(request);
    const QString value = ClientGetTagValue(reply, record);
    return value.isEmpty() ? reply : value;
}

qint16 NetShellServer::createDatabase(const QString &file)
{
    if (!NameIsSafe(file))
        return 1;
    return statusOf(command(QStringLiteral("创建数据库")) + kCrLf + element(QStringLiteral("库文件名"), file)
                    + kCrLf + element(QStringLiteral("初始值"), QString()) + kCrLf);
}

qint16 NetShellServer::createItem(const QString &file, const QString &item, const QString &initial)
{
    if (!NameIsSafe(file) || !NameIsSafe(item) || !argsSafe({{QStringLiteral("初始值"), initial}}))
        return 1;
    return statusOf(command(QStringLiteral("创建项目")) + kCrLf
                    + element(QStringLiteral("库文件名"), file.trimmed()) + kCrLf
                    + element(QStringLiteral("项目名"), item.trimmed()) + kCrLf
                    + element(QStringLiteral("初始值"), initial) + kCrLf);
}

qint16 NetShellServer::modifyRecord(const QString &file, const QString &item, const QString &record,
                                    const QString &value)
{
    if (record.trimmed().isEmpty())
        return 2;
    if (!NameIsSafe(file) || !NameIsSafe(item) || !NameIsSafe(record)
        || !argsSafe({{QStringLiteral("记录值"), value}}))
        return 1;
    return statusOf(command(QStringLiteral("修改记录")) + kCrLf
                    + element(QStringLiteral("库文件名"), file.trimmed()) + kCrLf
                    + element(QStringLiteral("项目名"), item.trimmed()) + kCrLf
                    + element(QStringLiteral("记录"), record.trimmed()) + kCrLf
                    + element(QStringLiteral("记录值"), value) + kCrLf);
}
