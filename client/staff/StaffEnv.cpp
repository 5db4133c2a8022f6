#include "StaffEnv.h"

#include <ClientShell.h>
#include <ParaFrm.h>
#include <WaitFrm.h>
#include <WorkFolder.h>
#include <loginfrm.h>

namespace {

class ShellStaffEnv : public StaffEnv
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
};

StaffEnv *g_env = nullptr;

} // namespace

StaffEnv &StaffEnv::shell()
{
    static ShellStaffEnv shellEnv;
    return shellEnv;
}

StaffEnv &StaffEnv::current()
{
    return g_env ? *g_env : shell();
}

void StaffEnv::setCurrent(StaffEnv *env)
{
    g_env = env;
}
