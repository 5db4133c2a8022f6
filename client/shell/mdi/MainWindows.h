#pragma once

#include "FeatureRegistry.h"

#include <memory>

class MDIFrm;
class ParaFrm;
class ShellServer;
class loginfrm;

// The client's main window with the registry of its feature windows, wired
// to the login window: a login shows the main window, the login window's
// about button the about box. The shell's own windows are registered here
// (the settings window, the password change, the about box); the feature
// subsystems register theirs in `features()` as they are built.
class MainWindows
{
public:
    MainWindows(loginfrm &login, ParaFrm &para, ShellServer &server);
    ~MainWindows();
    MainWindows(const MainWindows &) = delete;
    MainWindows &operator=(const MainWindows &) = delete;

    // The main windows of the running program; nullptr before they are made.
    static MainWindows *current();

    FeatureRegistry &features() { return m_features; }
    MDIFrm &main() { return *m_main; }

private:
    loginfrm &m_login;
    FeatureRegistry m_features;
    std::unique_ptr<MDIFrm> m_main;
};
