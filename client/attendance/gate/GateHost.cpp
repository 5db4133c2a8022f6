#include "GateHost.h"

#include <AutoCam.h>
#include <ClientShell.h>
#include <FileTransfer.h>
#include <MCIPlayer.h>
#include <MDIFrm.h>
#include <MainWindows.h>
#include <ParaFrm.h>
#include <WorkFolder.h>
#include <loginfrm.h>

GateMemory &GateMemory::program()
{
    static GateMemory memory;
    return memory;
}

GateHost GateHost::fromShell()
{
    GateHost host;
    if (ClientShell *shell = ClientShell::current()) {
        host.settings = &shell->para();
        host.saveLog = [shell](const QString &c, const QString &r) { shell->login().SaveLogRec(c, r); };
    }
    host.readDate = [] { return ApiReadDate(); };
    host.readTime = [] { return ApiReadTime(); };
    host.notice = [](const QString &text) {
        if (MainWindows *windows = MainWindows::current())
            windows->main().setNotice(text);
    };
    host.camera = AutoCam::programInstance();
    // Stills are temporary files of the program: uploaded, then deleted.
    host.camera->setStillFolder(WorkFolder::path());
    host.player = [] { return MCIPlayer::programInstance(); };
    host.memory = &GateMemory::program();
    return host;
}
