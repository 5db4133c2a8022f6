#pragma once

#include <QStringList>

#include <memory>

class ClientShell;
class MainWindows;

// The whole client program: the shell's lasting windows, the main window and
// every feature registered with it. The program's main() makes one, starts
// it and runs the event loop; what is made here goes again, in the reverse
// order, when the object goes after the loop has ended.
class ClientProgram
{
public:
    ClientProgram();
    ~ClientProgram();
    ClientProgram(const ClientProgram &) = delete;
    ClientProgram &operator=(const ClientProgram &) = delete;

    // The login window's start-up; `args` without the program's name.
    void start(const QStringList &args);

    ClientShell &shell() { return *m_shell; }
    MainWindows &windows() { return *m_windows; }

private:
    std::unique_ptr<ClientShell> m_shell;
    std::unique_ptr<MainWindows> m_windows;
};
