#include "ClientShell.h"

#include "NetShellServer.h"
#include "ParaFrm.h"
#include "WorkFolder.h"
#include "loginfrm.h"

namespace {
ClientShell *g_current = nullptr;
} // namespace

ClientShell::ClientShell()
    : m_para(std::make_unique<ParaFrm>())
    , m_settings(std::make_unique<ParaConnectionSettings>(*m_para))
    , m_server(std::make_unique<NetShellServer>())
{
    m_login = std::make_unique<loginfrm>(*m_para, *m_server);
    InstallConnectionSettings(m_settings.get());
    ShellServer *server = m_server.get();
    loginfrm *login = m_login.get();
    m_para->setTimerHooks({[server] { return server->connected(); }, [login] { return login->isVisible(); },
                           nullptr, nullptr});
    // Until the main window takes over, the login window comes back after a
    // login, showing who is logged in.
    m_login->setMainWindowOpener([login] { login->show(); });
    g_current = this;
}

ClientShell::~ClientShell()
{
    if (g_current == this)
        g_current = nullptr;
    InstallConnectionSettings(nullptr);
    m_login.reset();
}

ClientShell *ClientShell::current()
{
    return g_current;
}

void ClientShell::start(const QStringList &args)
{
    WorkFolder::path();
    m_login->Form_Load(args);
}
