#include "ShellEnv.h"

#include <ReplyKind.h>

#include <AutoCam.h>
#include <ClientShell.h>
#include <FileTransfer.h>
#include <MCIPlayer.h>
#include <MDIFrm.h>
#include <MainWindows.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <WaitFrm.h>
#include <WorkFolder.h>
#include <loginfrm.h>

#include <QInputDialog>

namespace {

// The running program's shell; a window made before the shell reads empty
// settings, has no operator and logs nothing.
class ProgramShellEnv : public ShellEnv
{
public:
    QString setting(const QString &control) const override
    {
        ClientShell *shell = ClientShell::current();
        return shell ? shell->para().value(control) : QString();
    }
    void setSetting(const QString &control, const QString &value) override
    {
        if (ClientShell *shell = ClientShell::current())
            shell->para().setValue(control, value);
    }
    QString operatorName() const override
    {
        ClientShell *shell = ClientShell::current();
        return shell ? shell->login().operatorName() : QString();
    }
    bool hasPrivilege(const QString &name) const override
    {
        ClientShell *shell = ClientShell::current();
        return shell && shell->login().hasPrivilege(name);
    }
    void SaveLogRec(const QString &Cz, const QString &Bz) override
    {
        if (ClientShell *shell = ClientShell::current())
            shell->login().SaveLogRec(Cz, Bz);
    }
    void DispMsg(const QString &M, const QString &Pr) override { WaitFrm::instance().DispMsg(M, 0, Pr); }
    QString workFolder() const override { return WorkFolder::path(); }
    QString askText(QWidget *owner, const QString &prompt, const QString &title, const QString &proposed) override
    {
        if (Prompt::headless())
            return QString();
        bool ok = false;
        const QString answer = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, proposed, &ok);
        return ok ? answer : QString();
    }
    QString serverDate() override { return ApiReadDate(); }
    QString serverTime() override { return ApiReadTime(); }
    void notice(const QString &text) override
    {
        if (MainWindows *windows = MainWindows::current())
            windows->main().setNotice(text);
    }
    AutoCam *camera() override
    {
        AutoCam *camera = AutoCam::programInstance();
        // Stills are temporary files of the program: uploaded, then deleted.
        camera->setStillFolder(WorkFolder::path());
        return camera;
    }
    MCIPlayer *player() override { return MCIPlayer::programInstance(); }
};

ShellEnv *g_env = nullptr;

} // namespace

ShellEnv &ShellEnv::program()
{
    static ProgramShellEnv env;
    return env;
}

ShellEnv &ShellEnv::current()
{
    return g_env ? *g_env : program();
}

ShellEnv *ShellEnv::setCurrent(ShellEnv *env)
{
    ShellEnv *before = g_env;
    g_env = env;
    return before;
}

void TellReadFailed()
{
    ShellEnv::current().DispMsg(kReadFailedNotice, kReadFailedTitle);
}
