#include "GateTable.h"

#include <Privileges.h>

namespace {

QList<Gate> makeTable()
{
    auto gate = [](const char16_t *handler, QStringList privileges, const char16_t *window, bool owned = true,
                   Refusal refusal = Refusal::Box) {
        return Gate{QString::fromUtf16(handler), std::move(privileges), QString::fromUtf16(window), owned, refusal};
    };
    return {
        gate(u"mShb1", {u"考勤登记"_qs}, u"FrmKq", false),
        gate(u"mXBan", {u"考勤修订"_qs, u"记录检查"_qs}, u"frmCheck"),
        gate(u"mQq1", {u"考勤查询"_qs}, u"frmCx"),
        gate(u"mBbtj", {u"统计查询"_qs, u"统计处理"_qs}, u"FrmTj"),
        gate(u"mBmxx", {u"部门信息"_qs}, u"frmBm"),
        gate(u"mYgxx1", {u"员工查询"_qs}, u"FrmYgxx"),
        gate(u"Ygzm_cmd", {u"员工账目"_qs}, u"FrmYgZm"),
        gate(u"lywz_cmd", {u"领用物资"_qs}, u"FrmYgWz"),
        gate(u"Ssjl", {u"门卫操作"_qs}, u"PicCap"),
        gate(u"Ycgc", {u"远程观察"_qs}, u"PicView"),
        gate(u"Mskz", {u"门锁控制"_qs}, u"LockFrm", false, Refusal::Silent),
        gate(u"Mwdj", {u"门卫登记"_qs}, u""),
        gate(u"Cdsf", {u"传达收发"_qs}, u""),
        gate(u"mUser", {u"用户管理"_qs}, u"Userfrm"),
        gate(u"FlmcCmd", {u"分类参数"_qs}, u"FlmcFrm"),
        gate(u"ParSet", {u"参数设定"_qs}, u"ParaFrm"),
        gate(u"Czjl", {u"操作记录"_qs}, u"BrowsLog"),
        gate(u"Pass_cmd", {u"修改密码"_qs}, u"SetPass", true, Refusal::PromptNotice),
    };
}

} // namespace

const QList<Gate> &GateTable()
{
    static const QList<Gate> table = makeTable();
    return table;
}

const Gate *FindGate(const QString &handler)
{
    for (const Gate &g : GateTable())
        if (g.handler == handler)
            return &g;
    return nullptr;
}

const Gate *GateOfWindow(const QString &window)
{
    if (window.isEmpty())
        return nullptr;
    for (const Gate &g : GateTable())
        if (g.window == window)
            return &g;
    return nullptr;
}

bool GateAdmits(const Gate &gate, const QString &privileges)
{
    for (const QString &name : gate.privileges)
        if (HasPrivilege(privileges, name))
            return true;
    return false;
}

const QStringList &PrivilegeNames()
{
    static const QStringList names = {
        u"考勤登记"_qs, u"考勤修订"_qs, u"考勤查询"_qs, u"统计查询"_qs, u"统计处理"_qs,
        u"部门信息"_qs, u"员工查询"_qs, u"员工信息"_qs, u"员工账目"_qs, u"领用物资"_qs,
        u"门卫操作"_qs, u"门锁控制"_qs, u"远程观察"_qs, u"门卫登记"_qs, u"传达收发"_qs,
        u"用户管理"_qs, u"分类参数"_qs, u"参数设定"_qs, u"操作记录"_qs, u"修改密码"_qs,
    };
    return names;
}

QString UserLevel(const QString &privileges)
{
    if (HasPrivilege(privileges, u"参数设定"_qs) || HasPrivilege(privileges, u"用户管理"_qs))
        return u"高级用户"_qs;
    if (HasPrivilege(privileges, u"考勤统计"_qs) || HasPrivilege(privileges, u"员工信息"_qs))
        return u"中级用户"_qs;
    return u"普通用户"_qs;
}

const QStringList &ReloginClosedWindows()
{
    static const QStringList names = {u"frmBm"_qs,   u"FrmTj"_qs,   u"frmCx"_qs,  u"FrmKq"_qs,
                                      u"Userfrm"_qs, u"FrmYgxx"_qs, u"CmnGrd"_qs, u"CmnQuery"_qs};
    return names;
}
