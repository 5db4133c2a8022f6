// The client program as Dovekey runs it, with a short script that plays an
// operator's way out of it. It is started by test_client_exit as a child
// process: its exit status and the server's operation log tell how the end
// went.
//   exit_child <config file> <scenario>
#include "../../attendance/devices/tests/GateReader.h"

#include <ClientProgram.h>
#include <ClientShell.h>
#include <DeviceTable.h>
#include <FrmKq.h>
#include <LockDriver.h>
#include <MDIFrm.h>
#include <MainWindows.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <PseudoTerminal.h>
#include <ScanTable.h>
#include <ShellServer.h>
#include <loginfrm.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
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

// On a desktop the boxes are real: each is answered with its default button
// once it is on the screen, as an operator would, and named on the output.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            std::printf("box: %s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            if (QAbstractButton *b = box->defaultButton())
                b->click();
        });
        timer->start(100);
    }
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
    // Nothing modal may wait for a person here. The door scenarios meet the
    // boxes as the operator does: on a desktop they are shown and answered.
    const bool door = scenario.startsWith(u"door-");
    std::unique_ptr<BoxAnswerer> answerer;
    if (door && !Prompt::headless())
        answerer = std::make_unique<BoxAnswerer>();
    else
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    // The gate's reader: cards are written to its master side.
    PseudoTerminal reader;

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
        } else if (door) {
            // A card of each of two employees at the gate, the server there or
            // (door-away) gone since the card table was built, then 退出. The
            // test stops the server once told "ready" and says so by the file
            // "away" in the working folder.
            const bool away = scenario == u"door-away";
            const QStringList cards = QString::fromLocal8Bit(argc > 3 ? argv[3] : "").split(u',', Qt::SkipEmptyParts);
            LockDriver *driver = para.findChild<LockDriver *>();
            if (!driver || !reader.isValid() || cards.isEmpty())
                return 2;
            const auto idle = [] {
                const FrmKq *kq = FrmKq::current();
                return kq && kq->KqBuf()->count() == 0 && !kq->busy();
            };
            steps = {listed,
                     logIn,
                     mainShown,
                     [&main] {
                         main.RunGate(QStringLiteral("mShb1"));
                         return true;
                     },
                     [&para, &reader] {
                         SetGateReaderRow(para);
                         para.setDeviceCell(1, DevCol::Device, reader.slaveName());
                         para.setValue(QStringLiteral("LockDly"), QStringLiteral("2"));
                         return true;
                     },
                     [&para] {
                         return para.deviceCell(1, DevCol::Status) == kPortOpen && ScanTable::instance().built()
                             && FrmKq::current();
                     },
                     [] {
                         std::printf("ready\n");
                         std::fflush(stdout);
                         return true;
                     },
                     [away] { return !away || QFile::exists(QStringLiteral("away")); },
                     [&reader, cards] {
                         QByteArray frames;
                         for (const QString &c : cards)
                             frames += ';' + c.toLatin1() + '?';
                         return reader.write(frames);
                     },
                     [driver, cards] { return driver->KsjlQd()->count() >= int(cards.size()); },
                     // The lock line on, as the test's preloaded library saw it.
                     [] {
                         QFile lines(qEnvironmentVariable("TESSEL_MODEM_LINES_LOG"));
                         return lines.open(QIODevice::ReadOnly) && lines.readAll().contains(" RTS 1\n");
                     },
                     [driver, away, cards] { return driver->unlockQueue().waiting() == (away ? int(cards.size()) : 0); },
                     idle,
                     [&login, &exitClicked] {
                         exitClicked.start();
                         login.cancelcmd()->click();
                         return true;
                     }};
        } else {
            return 2;
        }
        Script script(steps);
        program.start({cfg});
        rc = app.exec();
    }
    // What the operator was told, for the test to read.
    for (const Prompt::Shown &shown : Prompt::history())
        std::printf("prompt: %s\n", shown.text.toUtf8().constData());
    std::fflush(stdout);
    // The operator waits at most this long for the end after 退出.
    constexpr int kExitBudgetMs = 2000;
    if (exitClicked.isValid() && exitClicked.elapsed() > kExitBudgetMs) {
        std::fprintf(stderr, "the end took %lld ms after the exit\n", qint64(exitClicked.elapsed()));
        return 4;
    }
    return rc;
}
