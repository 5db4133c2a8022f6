#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a gate tells the operator that the privilege is missing.
enum class Refusal {
    Box,          // "对不起，你的权限不够！", title "提示"
    Silent,       // nothing at all
    PromptNotice, // the prompt window's notice "没有权限修改自身密码！"
};

// One gate of the main window: the privileges that admit (either one does)
// and the feature it opens. `window` names the feature in the registry; an
// empty name admits to nothing further.
struct Gate
{
    QString handler;
    QStringList privileges;
    QString window;
    bool owned = true; // shown with the main window as its owner
    Refusal refusal = Refusal::Box;
};

// Every gate of the main window, in the order of its menus.
const QList<Gate> &GateTable();
// The gate of a handler name such as "mShb1"; nullptr for an unknown one.
const Gate *FindGate(const QString &handler);
// The gate that opens the feature `window`; nullptr when none does.
const Gate *GateOfWindow(const QString &window);

// Whether the privilege text admits through the gate.
bool GateAdmits(const Gate &gate, const QString &privileges);

// The 20 privilege names an operator can be given, in the accounts window's order.
const QStringList &PrivilegeNames();

// The user level of the status bar: "普通用户", "中级用户" or "高级用户".
QString UserLevel(const QString &privileges);

// The windows a re-login closes, in this order.
const QStringList &ReloginClosedWindows();

inline constexpr char16_t kRefusalText[] = u"对不起，你的权限不够！";
inline constexpr char16_t kRefusalTitle[] = u"提示";
inline constexpr char16_t kNoPasswordRightText[] = u"没有权限修改自身密码！";
inline constexpr char16_t kNoPasswordRightTitle[] = u"权限";
