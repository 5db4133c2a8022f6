#include "ConnectionSettings.h"

#include "ServApi.h"
#include "Wck_comm.h"

#include <LoginDigest.h>
#include <Numbers.h>

#include <QLineEdit>

namespace {
const ConnectionSettings *g_settings = nullptr;
} // namespace

QString ConnectionSettings::serverIP() const
{
    return QStringLiteral("127.0.0.1");
}

QString ConnectionSettings::serverPort() const
{
    return QStringLiteral("6801");
}

QString ConnectionSettings::serverID() const
{
    return QString::fromUtf16(kDefaultProdId);
}

void InstallConnectionSettings(const ConnectionSettings *settings)
{
    g_settings = settings;
}

const ConnectionSettings &CurrentConnectionSettings()
{
    static const ConnectionSettings defaults;
    return g_settings ? *g_settings : defaults;
}

qint16 ConnectFromSettings()
{
    const ConnectionSettings &s = CurrentConnectionSettings();
    Wck_comm::instance()->ProdID->setText(s.serverID());
    return ApiConnect(s.serverIP(), quint16(NumberValue(s.serverPort())));
}
