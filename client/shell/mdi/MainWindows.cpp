#include "MainWindows.h"

#include "MDIFrm.h"
#include "SetPass.h"
#include "aboutfrm.h"

#include <ParaFrm.h>
#include <loginfrm.h>

namespace {
MainWindows *g_current = nullptr;
} // namespace

MainWindows *MainWindows::current()
{
    return g_current;
}

MainWindows::MainWindows(loginfrm &login, ParaFrm &para, ShellServer &server)
    : m_login(login)
    , m_main(std::make_unique<MDIFrm>(login, m_features))
{
    m_features.registerExisting(QStringLiteral("ParaFrm"), &para);
    m_features.registerWindow(QStringLiteral("SetPass"), [&login, &server] { return new SetPass(login, server); });
    m_features.registerWindow(QStringLiteral("aboutfrm"), [] { return new aboutfrm; });

    MDIFrm *main = m_main.get();
    login.setMainWindowOpener([main] { main->ShowAfterLogin(); });
    QObject::connect(&login, &loginfrm::sessionLost, main, &QWidget::hide);
    QObject::connect(&login, &loginfrm::aboutRequested, main,
                     [this, &login] { m_features.show(QStringLiteral("aboutfrm"), &login); });
    g_current = this;
}

MainWindows::~MainWindows()
{
    // A later login must not reach the window that goes now.
    m_login.setMainWindowOpener({});
    if (g_current == this)
        g_current = nullptr;
}
