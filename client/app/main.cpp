#include "ClientProgram.h"
#include "DesktopProbe.h"

#include <QtTranslations.h>
#include <AccountWindows.h>
#include <AdminFeatures.h>
#include <CardEditor.h>
#include <ClientShell.h>
#include <DevicesFeature.h>
#include <EmployeeQuery.h>
#include <FrmYgxx.h>
#include <GateFeatures.h>
#include <MainWindows.h>
#include <MDIFrm.h>
#include <ProcessingFeatures.h>
#include <PunchClockFeature.h>
#include <StaffFeature.h>
#include <TableModeEditor.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    InstallQtChineseTranslations(app);
    // Hidden windows hold state; the program ends only through the login
    // window's exit.
    QApplication::setQuitOnLastWindowClosed(false);

    ClientProgram program;
    program.start(QApplication::arguments().mid(1));
    StartDesktopProbe(program.shell(), program.windows());
    ClientShell shell;
    MainWindows windows(shell.login(), shell.para(), shell.server());
    InstallAdminFeatures(shell.para(), shell.login(), windows.features());
    RegisterPunchClock(windows.features());
    RegisterDevices(windows.features(), shell, &windows.main());
    RegisterProcessing(windows.features());
    RegisterStaffWindows(windows.features());
    // The employee list hands an employee to the card editor or the table
    // editor, as the operator chooses.
    FrmYgxx::setEditorFactory(CardEditorFactory(TableModeFactory({})));
    // Its 查询 and 离职 run the record card's queries.
    EmployeeQuery::InstallListQueries();
    RegisterGateWindows(windows.features());
    RegisterAccountWindows(windows.features());
    shell.start(QApplication::arguments().mid(1));
    return app.exec();
}
