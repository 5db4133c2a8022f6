#pragma once

#include <QList>
#include <QString>

// What an entry of the main window's menus, context menu and toolbar does.
enum class EntryAction {
    Gate,         // through the gate named by `gate`
    Relogin,      // `mLogin`
    About,        // the about box, no gate
    CloseToLogin, // `mEndOk`: hide, the login window comes back
    UnloadMain,   // `mClos`: unload the main window
    Nothing,      // carries no action
};

struct MenuEntry
{
    QString control;  // the entry's name; a toolbar button's key
    QString caption;
    QString shortcut; // portable key text, "" for none
    EntryAction action = EntryAction::Gate;
    QString gate;     // the gate's handler for EntryAction::Gate
    QString toolTip;  // toolbar buttons only
};

struct TopMenu
{
    QString control;
    QString caption;
    QList<MenuEntry> entries;
};

// The six menus of the menu bar.
const QList<TopMenu> &MenuBarTable();
// The context menu `mDblClick`.
const QList<MenuEntry> &ContextMenuTable();
// The toolbar `Toolbar1`, its buttons in order.
const QList<MenuEntry> &ToolbarTable();
