#include "AccountsEnv.h"

#include <ClientShell.h>
#include <ParaFrm.h>
#include <WaitFrm.h>
#include <loginfrm.h>

namespace {

class ShellEnv : public AccountsEnv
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
    void SaveLogRec(const QString &Cz, const QString &Bz) override
    {
        if (ClientShell *shell = ClientShell::current())
            shell->login().SaveLogRec(Cz, Bz);
    }
    void DispMsg(const QString &M, const QString &Pr) override { WaitFrm::instance().DispMsg(M, 0, Pr); }
};

} // namespace

AccountsEnv &ShellAccountsEnv()
{
    static ShellEnv env;
    return env;
}

QString BriefEmployeeFile(const AccountsEnv &env)
{
    return env.setting(QStringLiteral("YgxxPath")) + env.setting(QStringLiteral("YgJmxx"));
}

QString DetailEmployeeFile(const AccountsEnv &env)
{
    return env.setting(QStringLiteral("YgxxPath")) + env.setting(QStringLiteral("Ygxx"));
}

QString CategoryFileName(const AccountsEnv &env)
{
    return env.setting(QStringLiteral("XtsjLj")) + env.setting(QStringLiteral("Flmcxx"));
}
