#include "ClientSession.h"

#include "ClientLogin.h"
#include "ServApi.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace {

// A text kept XOR-ed with a random key of this run, so the password is not
// readable in a memory dump or a core file by searching for it.
class HeldSecret
{
public:
    void set(const QString &text)
    {
        clear();
        const QByteArray plain = text.toUtf8();
        m_key.resize(plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i)
            m_key[i] = char(QRandomGenerator::system()->generate() & 0xff);
        m_data.resize(plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i)
            m_data[i] = char(plain[i] ^ m_key[i]);
    }
    QString get() const
    {
        QByteArray plain(m_data.size(), '\0');
        for (qsizetype i = 0; i < m_data.size(); ++i)
            plain[i] = char(m_data[i] ^ m_key[i]);
        return QString::fromUtf8(plain);
    }
    void clear()
    {
        m_data.fill('\0');
        m_key.fill('\0');
        m_data.clear();
        m_key.clear();
    }

private:
    QByteArray m_key;
    QByteArray m_data;
};

bool IsLoginRequest(const QString &request)
{
    // The two commands the server takes on a channel without a login.
    return request.startsWith(QStringLiteral("<命令>登录</命令>"))
           || request.startsWith(QStringLiteral("<命令>用户清单</命令>"));
}

class Session : public SessionHook
{
public:
    bool beforeSend(const QString &request, quint64 channel, QString &reply) override
    {
        if (!m_held || m_restoring || IsLoginRequest(request) || m_channel == channel)
            return true;
        return restore(channel, reply);
    }

    bool loginLost(const QString &request, quint64 channel) override
    {
        if (!m_held || m_restoring || IsLoginRequest(request))
            return false;
        QString reply;
        return restore(channel, reply);
    }

    void loggedIn(const QString &user, const QString &password, quint64 channel)
    {
        m_user = user;
        m_password.set(password);
        m_held = true;
        m_channel = channel;
    }

    void forget()
    {
        m_held = false;
        m_user.clear();
        m_password.clear();
        m_channel = 0;
    }

    bool m_held = false;
    QString m_user;
    HeldSecret m_password;
    SessionHandlers m_handlers;

private:
    bool restore(quint64 channel, QString &failure)
    {
        m_restoring = true;
        QString reply;
        const qint16 code = SendLoginRequest(m_user, m_password.get(), reply);
        m_restoring = false;
        if (code == kLoginAccepted) {
            m_channel = channel;
            if (m_handlers.restored)
                m_handlers.restored(m_user);
            return true;
        }
        // No answer: the server is away again; the login is kept for the
        // next channel.
        if (code == kLoginNotConnected || reply == kNoConnectionReply || reply == kTimeoutReply) {
            failure = code == kLoginNotConnected ? kNoConnectionReply : reply;
            return false;
        }
        const QString user = m_user;
        forget();
        failure = kLoginNeededReply;
        if (m_handlers.refused)
            m_handlers.refused(user, RefusalText(reply));
        return false;
    }

    static QString RefusalText(const QString &reply)
    {
        const qsizetype at = reply.indexOf(QStringLiteral("<ERROR>"));
        const qsizetype end = reply.indexOf(QStringLiteral("</ERROR>"));
        if (at < 0 || end < at)
            return reply.trimmed();
        return reply.mid(at + 7, end - at - 7).trimmed();
    }

    quint64 m_channel = 0;
    bool m_restoring = false;
};

Session &session()
{
    static Session s;
    return s;
}

} // namespace

void InstallSession()
{
    SetSessionHook(&session());
}

void SessionLoggedIn(const QString &user, const QString &password, quint64 channel)
{
    InstallSession();
    session().loggedIn(user, password, channel);
}

void SessionPasswordChanged(const QString &user, const QString &password)
{
    if (session().m_held && session().m_user == user)
        session().m_password.set(password);
}

void SessionForget()
{
    session().forget();
}

bool SessionHeld()
{
    return session().m_held;
}

QString SessionUser()
{
    return session().m_user;
}

void SetSessionHandlers(SessionHandlers handlers)
{
    session().m_handlers = std::move(handlers);
}
