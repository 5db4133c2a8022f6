#include "ClientLogin.h"

#include "ClientSession.h"
#include "ServApi.h"
#include "Wck_comm.h"

#include <Clock.h>
#include <LoginDigest.h>

#include <QFile>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPointer>

#include <sys/statvfs.h>

namespace {

// The last seven characters of a text read as a hexadecimal number; 0 when
// they are not one.
qint64 TailHexValue(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = text.right(7).toLongLong(&ok, 16);
    if (!ok || text.right(7).startsWith(u'-') || text.right(7).startsWith(u'+'))
        return 0;
    return v;
}

} // namespace

QString MachineNumberFrom(const QString &adapterMac, qint32 volumeSerial)
{
    const qint64 a = TailHexValue(adapterMac.trimmed());
    const qint64 b = TailHexValue(QString::number(volumeSerial));
    return QStringLiteral("%1").arg(a + b, 8, 10, QChar(u'0'));
}

QString GetAdapterMac(int lana)
{
    int seen = 0;
    for (const QNetworkInterface &nif : QNetworkInterface::allInterfaces()) {
        if (nif.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QString mac = nif.hardwareAddress();
        mac.remove(u':');
        if (mac.size() != 12)
            continue;
        if (seen++ == lana)
            return mac.toUpper();
    }
    return {};
}

qint32 GetVolumeSerial(const QString &root)
{
    struct statvfs info;
    if (statvfs(QFile::encodeName(root).constData(), &info) != 0)
        return 0;
    return qint32(quint32(info.f_fsid));
}

QString MachineNumber()
{
    return MachineNumberFrom(GetAdapterMac(0), GetVolumeSerial(QStringLiteral("/")));
}

void FillMachineNumber()
{
    // Computed once a run; the window made again (tests) gets it again.
    static const QString number = MachineNumber();
    static QPointer<Wck_comm> filled;
    Wck_comm *w = Wck_comm::instance();
    if (filled == w)
        return;
    filled = w;
    w->HardMacNo->setText(number);
}

qint16 SendLoginRequest(const QString &user, const QString &password, QString &reply)
{
    Wck_comm *w = Wck_comm::instance();
    if (!ApiEnsureConnected())
        return kLoginNotConnected;
    if (password.size() > kMaxPasswordLength || !NameIsSafe(user)
        || !ValueIsSafe(user, QStringLiteral("用户名"))) {
        w->UserName->clear();
        return kLoginRefused;
    }
    FillMachineNumber();

    const QString digest = LoginDigest(w->ProdID->text(), user, password, Clock::today());
    QString request = QStringLiteral("<命令>登录</命令>\r\n<用户名>") + user
                      + QStringLiteral("</用户名>\r\n<密码>") + digest
                      + QStringLiteral("</密码>\r\n<MAC地址>") + w->HardMacNo->text()
                      + QStringLiteral("</MAC地址>\r\n");
    reply = SendCommand(request);
    if (reply.contains(QStringLiteral("登录成功"))) {
        w->UserName->setText(user);
        return kLoginAccepted;
    }
    w->UserName->clear();
    return reply.contains(QStringLiteral("用户名错误")) ? kLoginUnknownUser : kLoginRefused;
}

qint16 ApiLogin(const QString &user, const QString &password)
{
    QString reply;
    const qint16 code = SendLoginRequest(user, password, reply);
    if (code == kLoginAccepted)
        SessionLoggedIn(user, password, Wck_comm::instance()->channelNumber());
    return code;
}
