#include <NetShellServer.h>
#include <ParaFrm.h>
#include <loginfrm.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    QApplication::setQuitOnLastWindowClosed(false);

    ParaFrm para;
    ParaConnectionSettings settings(para);
    InstallConnectionSettings(&settings);
    NetShellServer server;
    loginfrm login(para, server);
    login.Form_Load(QApplication::arguments().mid(1));
    const int rc = app.exec();
    InstallConnectionSettings(nullptr);
    return rc;
}
