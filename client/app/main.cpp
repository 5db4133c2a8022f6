#include <AdminFeatures.h>
#include <ClientShell.h>
#include <MainWindows.h>
#include <StaffFeature.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    // Hidden windows hold state; the program ends only through the login
    // window's exit.
    QApplication::setQuitOnLastWindowClosed(false);

    ClientShell shell;
    MainWindows windows(shell.login(), shell.para(), shell.server());
    InstallAdminFeatures(shell.para(), shell.login(), windows.features());
    RegisterStaffWindows(windows.features());
    shell.start(QApplication::arguments().mid(1));
    return app.exec();
}
