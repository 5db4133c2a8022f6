#include "AccountsEnv.h"

#include <StaffEnv.h>

namespace {

// The staff windows' shell environment serves the account windows too.
class ShellEnv : public AccountsEnv
{
public:
    QString setting(const QString &control) const override { return StaffEnv::shell().setting(control); }
    void setSetting(const QString &control, const QString &value) override
    {
        StaffEnv::shell().setSetting(control, value);
    }
    QString operatorName() const override { return StaffEnv::shell().operatorName(); }
    void SaveLogRec(const QString &Cz, const QString &Bz) override { StaffEnv::shell().SaveLogRec(Cz, Bz); }
    void DispMsg(const QString &M, const QString &Pr) override { StaffEnv::shell().DispMsg(M, Pr); }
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
