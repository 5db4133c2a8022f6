#pragma once

#include <QStringList>

#include <memory>

class ParaFrm;
class ShellServer;
class loginfrm;
class ParaConnectionSettings;

// The client program's lasting windows, made once at start-up and kept for
// the whole run: the settings window (the settings store), the login window
// (the login state, the operation log) and the road to the server. Every
// later window reads settings and the logged-in operator through here.
class ClientShell
{
public:
    ClientShell();
    ~ClientShell();
    ClientShell(const ClientShell &) = delete;
    ClientShell &operator=(const ClientShell &) = delete;

    // The shell of the running program; nullptr before it is made.
    static ClientShell *current();

    // The start-up of the login window; `args` without the program's name.
    void start(const QStringList &args);

    ParaFrm &para() { return *m_para; }
    loginfrm &login() { return *m_login; }
    ShellServer &server() { return *m_server; }

private:
    std::unique_ptr<ParaFrm> m_para;
    std::unique_ptr<ParaConnectionSettings> m_settings;
    std::unique_ptr<ShellServer> m_server;
    std::unique_ptr<loginfrm> m_login;
};
