#include "MainMenus.h"

namespace {

MenuEntry gated(const char16_t *control, const char16_t *caption, const char16_t *shortcut, const char16_t *gate)
{
    return {QString::fromUtf16(control), QString::fromUtf16(caption), QString::fromUtf16(shortcut),
            EntryAction::Gate, QString::fromUtf16(gate), {}};
}

MenuEntry plain(const char16_t *control, const char16_t *caption, const char16_t *shortcut, EntryAction action)
{
    return {QString::fromUtf16(control), QString::fromUtf16(caption), QString::fromUtf16(shortcut), action, {}, {}};
}

MenuEntry button(const char16_t *key, const char16_t *caption, const char16_t *tip, const char16_t *gate)
{
    MenuEntry e = gated(key, caption, u"", gate);
    e.toolTip = QString::fromUtf16(tip);
    if (e.gate.isEmpty())
        e.action = EntryAction::CloseToLogin;
    return e;
}

} // namespace

const QList<TopMenu> &MenuBarTable()
{
    static const QList<TopMenu> table = {
        {u"mKq"_qs, u"员工考勤"_qs,
         {gated(u"mShb", u"考勤登记(&R)", u"Ctrl+R", u"mShb1"),
          gated(u"mXBan", u"考勤检查(&C)", u"Ctrl+C", u"mXBan")}},
        {u"mKqGl"_qs, u"考勤信息"_qs,
         {gated(u"mQqCl", u"考勤查询(&G)", u"Ctrl+G", u"mQq1"),
          gated(u"mKqTj", u"考勤统计(&T)", u"Ctrl+T", u"mBbtj")}},
        {u"mGsxx"_qs, u"人事信息"_qs,
         {gated(u"mBmxx", u"部门信息(&D)", u"Ctrl+D", u"mBmxx"),
          gated(u"mYgxx", u"员工信息(&M)", u"Ctrl+M", u"mYgxx1"),
          gated(u"lywz_cmd", u"领用物资(&W)", u"", u"lywz_cmd"),
          gated(u"Ygzm_cmd", u"员工账目(&Z)", u"Ctrl+Z", u"Ygzm_cmd")}},
        {u"mSys"_qs, u"系统设置"_qs,
         {gated(u"mUser", u"用户管理(&U)", u"Ctrl+U", u"mUser"),
          gated(u"Czjl", u"操作记录(&S)", u"Ctrl+S", u"Czjl"),
          gated(u"FlmcCmd", u"分类参数(&F)", u"Ctrl+F", u"FlmcCmd"),
          gated(u"ParSet", u"参数设定(&P)", u"Ctrl+P", u"ParSet")}},
        {u"Bghj"_qs, u"保安门卫"_qs,
         {gated(u"Ssjl", u"实时监控(&V)", u"Ctrl+V", u"Ssjl"),
          gated(u"Ycgc", u"远程观察(&B)", u"Ctrl+B", u"Ycgc"),
          gated(u"Mskz", u"门锁控制(&L)", u"", u"Mskz"),
          gated(u"Cdsf", u"传达收发(&A)", u"", u"Cdsf"),
          gated(u"Mwdj", u"门卫登记(&G)", u"", u"Mwdj")}},
        {u"mQuit"_qs, u"退出系统"_qs,
         {gated(u"Pass_cmd", u"设置密码", u"", u"Pass_cmd"),
          plain(u"mLogin", u"重新登录(&L)", u"Ctrl+L", EntryAction::Relogin),
          plain(u"aboutCmd", u"关于Orvel", u"", EntryAction::About),
          plain(u"mEndOk", u"关闭(&Q)", u"Ctrl+Q", EntryAction::CloseToLogin)}},
    };
    return table;
}

const QList<MenuEntry> &ContextMenuTable()
{
    static const QList<MenuEntry> table = {
        gated(u"mShb1", u"考勤登记", u"", u"mShb1"),
        // No action here: the check opens from the menu and the toolbar.
        plain(u"mXb1", u"考勤检查", u"", EntryAction::Nothing),
        gated(u"mQq1", u"考勤查询", u"", u"mQq1"),
        gated(u"mBbtj", u"报表统计", u"", u"mBbtj"),
        gated(u"mYgxx1", u"员工信息", u"", u"mYgxx1"),
        gated(u"mBm1", u"部门信息", u"", u"mBmxx"),
        plain(u"mClos", u"关闭系统", u"", EntryAction::UnloadMain),
    };
    return table;
}

const QList<MenuEntry> &ToolbarTable()
{
    static const QList<MenuEntry> table = {
        button(u"Shb", u"考勤", u"考勤登记", u"mShb1"),
        button(u"Xb", u"检查", u"检查核实考勤记录", u"mXBan"),
        button(u"Qq", u"查询", u"查询原始考勤记录", u"mQq1"),
        button(u"Count", u"统计", u"考勤信息查询统计", u"mBbtj"),
        button(u"Bm", u"部门", u"部门信息管理", u"mBmxx"),
        button(u"Yg", u"员工", u"员工人事信息管理", u"mYgxx1"),
        button(u"Guard", u"门卫", u"门卫拍照记录工作环境", u"Ssjl"),
        button(u"View", u"浏览", u"浏览历史情况、实施远程观察", u"Ycgc"),
        button(u"Quit", u"退出", u"关闭系统", u""),
    };
    return table;
}
