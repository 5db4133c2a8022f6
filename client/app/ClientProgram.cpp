#include "ClientProgram.h"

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

ClientProgram::ClientProgram()
    : m_shell(std::make_unique<ClientShell>())
{
    ClientShell &shell = *m_shell;
    m_windows = std::make_unique<MainWindows>(shell.login(), shell.para(), shell.server());
    MainWindows &windows = *m_windows;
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
}

// The feature windows hang on the main windows, which read the shell's
// windows: they go first.
ClientProgram::~ClientProgram()
{
    m_windows.reset();
    m_shell.reset();
}

void ClientProgram::start(const QStringList &args)
{
    m_shell->start(args);
}
