#include <NetShellServer.h>
#include <ParaFrm.h>
#include <loginfrm.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    // Hidden windows hold state; the program ends only through the login
    // window's exit.
    QApplication::setQuitOnLastWindowClosed(false);

    ParaFrm para;
    ParaConnectionSettings settings(para);
    InstallConnectionSettings(&settings);
    NetShellServer server;
    loginfrm login(para, server);
    para.setTimerHooks({[&server] { return server.connected(); }, [&login] { return login.isVisible(); },
                        nullptr, nullptr});
    // Until the main window takes over, the login window comes back after a
    // login, showing who is logged in.
    login.setMainWindowOpener([&login] { login.show(); });
    login.Form_Load(QApplication::arguments().mid(1));
    const int rc = app.exec();
    InstallConnectionSettings(nullptr);
    return rc;
}
