// The client program as Dovekey runs it, with a short script that plays an
// operator's way out of it. It is started by test_client_exit as a child
// process: its exit status and the server's operation log tell how the end
// went.
//   exit_child <config file> <scenario>
#include <ClientProgram.h>
#include <ClientShell.h>
#include <MDIFrm.h>
#include <MainWindows.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <ShellServer.h>
#include <loginfrm.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Steps run one after the other from a timer; a step returns true when done.
class Script : public QObject
{
public:
    explicit Script(QList<std::function<bool()>> steps) : m_steps(std::move(steps))
    {
        m_clock.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { tick(); });
        timer->start(50);
    }

private:
    void tick()
    {
        if (m_clock.elapsed() > 30000) {
            std::fprintf(stderr, "script stuck at step %d\n", int(m_next));
            _exit(3);
        }
        if (m_running || m_next >= m_steps.size())
            return;
        // A step may wait for the server and let this timer in again.
        m_running = true;
        if (m_steps[m_next]())
            ++m_next;
        m_running = false;
    }

    QList<std::function<bool()>> m_steps;
    qsizetype m_next = 0;
    bool m_running = false;
    QElapsedTimer m_clock;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dovekey"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3)
        return 2;
    const QString cfg = QString::fromLocal8Bit(argv[1]);
    const QString scenario = QString::fromLocal8Bit(argv[2]);
    // Nothing modal may wait for a person here.
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

    int rc = 0;
    QElapsedTimer exitClicked;
    {
        ClientProgram program;
        loginfrm &login = program.shell().login();
        MDIFrm &main = program.windows().main();
        ParaFrm &para = program.shell().para();
        login.setNoPasswordPauseMs(10);

        const auto listed = [&login] { return login.UserCmb()->count() > 0; };
        const auto logIn = [&login] {
            login.UserCmb()->setCurrentText(QStringLiteral("ADMIN"));
            login.txtPS()->setText(QStringLiteral("pw"));
            login.Logincmd_Click();
            return true;
        };
        const auto mainShown = [&main] { return main.isVisible(); };
        const auto clickExit = [&login] {
            login.cancelcmd()->click();
            return true;
        };
        // The old fault left the program running: a second click, a moment
        // later, is what an operator then does.
        const auto pause = [started = QElapsedTimer()]() mutable {
            if (!started.isValid())
                started.start();
            return started.elapsed() > 1500;
        };

        QList<std::function<bool()>> steps;
        if (scenario == u"login-exit") {
            steps = {listed, clickExit, pause, clickExit};
        } else if (scenario == u"login-close") {
            steps = {listed, [&login] { return login.close(); }};
        } else if (scenario == u"main-closed") {
            // 关闭系统 with windows open, then 退出 on the login window.
            steps = {listed,
                     logIn,
                     mainShown,
                     [&main] {
                         main.RunGate(QStringLiteral("mShb1"));
                         main.RunGate(QStringLiteral("Mskz"));
                         return true;
                     },
                     [&main] {
                         main.close();
                         return true;
                     },
                     [&login] { return login.isVisible(); },
                     clickExit,
                     pause,
                     clickExit};
        } else if (scenario == u"relogin-close") {
            // The main window's 退出 back to the login window with the punch
            // clock and the settings window open, then its close box.
            steps = {listed,
                     logIn,
                     mainShown,
                     [&main] {
                         main.RunGate(QStringLiteral("mShb1"));
                         main.RunGate(QStringLiteral("ParSet"));
                         main.mEndOk_Click();
                         return true;
                     },
                     [&login] { return login.isVisible(); },
                     [&login] {
                         login.close();
                         return true;
                     },
                     pause,
                     [&login] {
                         login.close();
                         return true;
                     }};
        } else if (scenario == u"settings-open") {
            // 退出 back to the login window with the settings window open.
            steps = {listed,
                     logIn,
                     mainShown,
                     [&main] {
                         main.RunGate(QStringLiteral("ParSet"));
                         return true;
                     },
                     [&para] { return para.isVisible(); },
                     [&main] {
                         main.mEndOk_Click();
                         return true;
                     },
                     [&login, &para] { return login.isVisible() && para.isVisible(); },
                     clickExit,
                     pause,
                     clickExit};
        } else if (scenario == u"wait-exit") {
            // 退出 while 用户管理 waits for the server (the test's relay holds
            // that reply): the end may not wait for it.
            steps = {listed, logIn, mainShown, [&main, &login, &exitClicked] {
                         QTimer::singleShot(500, &login, [&login, &exitClicked] {
                             exitClicked.start();
                             login.cancelcmd()->click();
                         });
                         main.RunGate(QStringLiteral("mUser"));
                         return true;
                     }};
        } else {
            return 2;
        }
        Script script(steps);
        program.start({cfg});
        rc = app.exec();
    }
    // The operator waits at most this long for the end after 退出.
    constexpr int kExitBudgetMs = 2000;
    if (exitClicked.isValid() && exitClicked.elapsed() > kExitBudgetMs) {
        std::fprintf(stderr, "the end took %lld ms after the exit\n", qint64(exitClicked.elapsed()));
        return 4;
    }
    return rc;
}
