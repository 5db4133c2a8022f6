#include "DesktopProbe.h"

#include <ClientShell.h>
#include <CmnQuery.h>
#include <GateTable.h>
#include <MDIFrm.h>
#include <MainMenus.h>
#include <MainWindows.h>
#include <WaitFrm.h>
#include <loginfrm.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>

namespace {

constexpr int kPollMs = 100;
constexpr int kSettleMs = 600;  // the opening effect ends
constexpr int kMapWithinMs = 8000; // the window manager maps and decorates a window, on a busy machine too
constexpr int kStepTimeoutMs = 15000;

// The probe runs as a queue of steps on the event loop. A step returns true
// when done; otherwise it runs again a moment later, until its time is up. No
// step ever waits itself: an entry that opens a modal window runs from its own
// posted event, and the following steps run inside that window's loop.
class DesktopProbe : public QObject
{
public:
    DesktopProbe(ClientShell &shell, MainWindows &windows, const QString &report)
        : m_shell(shell)
        , m_windows(windows)
        , m_out(report)
    {
        m_out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        m_shotDir = qEnvironmentVariable("TESSEL_SHOT_DIR");
        if (!m_shotDir.isEmpty())
            QDir().mkpath(m_shotDir);
        planLogin();
        planEntries();
        planNoticeAfterMenu();
        planStandardButtons();
        then([this] {
            write(u"done"_qs);
            QCoreApplication::exit(m_failures == 0 ? 0 : 1);
            return true;
        });
        QTimer::singleShot(0, this, [this] { runNext(); });
    }

private:
    using Step = std::function<bool()>;

    void then(Step step) { m_steps.push_back(std::move(step)); }
    void wait(int ms)
    {
        auto until = std::make_shared<QDeadlineTimer>(QDeadlineTimer::Forever);
        then([until, ms]() mutable {
            if (until->isForever())
                *until = QDeadlineTimer(ms);
            return until->hasExpired();
        });
    }

    void runNext()
    {
        if (m_steps.empty())
            return;
        if (m_stepDeadline.isForever())
            m_stepDeadline = QDeadlineTimer(kStepTimeoutMs);
        Step step = m_steps.front();
        bool done = step();
        if (!done && m_stepDeadline.hasExpired()) {
            fail(u"step timed out: "_qs + m_current);
            done = true;
        }
        if (done) {
            if (!m_steps.empty())
                m_steps.pop_front();
            m_stepDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
        }
        QTimer::singleShot(done ? 0 : kPollMs, this, [this] { runNext(); });
    }

    void write(const QString &line)
    {
        QTextStream(&m_out) << line << '\n';
        m_out.flush();
    }
    void ok(const QString &what) { write(u"ok "_qs + what); }
    void fail(const QString &what)
    {
        ++m_failures;
        write(u"FAIL "_qs + what);
    }

    void shoot(const QString &name)
    {
        if (m_shotDir.isEmpty())
            return;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(m_shotDir).filePath(name + u".png"_qs));
    }

    static QList<QWidget *> shownWindows()
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip
                && w->windowType() != Qt::Popup)
                out << w;
        return out;
    }

    // A top-level window as the operator sees it: mapped by the X server
    // under the window manager, its frame (title bar included) on the screen.
    void checkWindow(const QString &entry, QWidget *w)
    {
        const QString name = entry + u" → "_qs + w->objectName() + u" \""_qs + w->windowTitle() + u"\""_qs;
        QWindow *handle = w->windowHandle();
        if (!handle || !handle->isExposed()) {
            fail(name + u": not mapped"_qs);
            return;
        }
        const QRect screen = w->screen() ? w->screen()->geometry() : QRect();
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        if (frame.top() >= client.top())
            fail(name + u": no title bar from the window manager"_qs);
        else if (!screen.contains(frame.topLeft()) || !screen.contains(QPoint(frame.right(), client.top())))
            fail(name + u": title bar outside the screen at %1,%2"_qs.arg(frame.left()).arg(frame.top()));
        else
            ok(name + u" mapped at %1,%2"_qs.arg(frame.left()).arg(frame.top()));
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            QStringList texts;
            for (QAbstractButton *b : box->buttons())
                texts << b->text();
            write(u"buttons "_qs + texts.join(u' '));
        }
    }

    void planLogin()
    {
        then([this] {
            m_current = u"login"_qs;
            loginfrm &login = m_shell.login();
            if (!login.isVisible() || login.UserCmb()->count() == 0)
                return false;
            const QString user = qEnvironmentVariable("TESSEL_DESKTOP_PROBE_USER", u"ADMIN"_qs);
            QFile pw(qEnvironmentVariable("TESSEL_DESKTOP_PROBE_PASSWORD_FILE"));
            QString password;
            if (pw.open(QIODevice::ReadOnly))
                password = QString::fromUtf8(pw.readAll()).trimmed();
            login.UserCmb()->setCurrentIndex(login.UserCmb()->findText(user));
            login.txtPS()->setText(password);
            QTimer::singleShot(0, login.Logincmd(), [o = login.Logincmd()] { o->click(); });
            return true;
        });
        then([this] {
            MDIFrm &main = m_windows.main();
            if (!main.isVisible() || !main.windowHandle() || !main.windowHandle()->isExposed())
                return false;
            checkWindow(u"login"_qs, &main);
            shoot(u"main"_qs);
            return true;
        });
    }

    void planEntries()
    {
        // Entries whose gate names no window open nothing by design.
        auto opens = [](const MenuEntry &e) {
            if (e.action == EntryAction::About)
                return true;
            const Gate *gate = e.action == EntryAction::Gate ? FindGate(e.gate) : nullptr;
            return gate && !gate->window.isEmpty();
        };
        for (const TopMenu &top : MenuBarTable())
            for (const MenuEntry &e : top.entries)
                if (opens(e))
                    planEntry(e.control, e.caption, false);
        for (const MenuEntry &e : ToolbarTable())
            if (opens(e))
                planEntry(e.control, e.toolTip.isEmpty() ? e.caption : e.toolTip, true);
    }

    QMenu *menuOf(QAction *action) const
    {
        for (QObject *o : action->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(o))
                return menu;
        return nullptr;
    }

    void popUp(QMenu *menu)
    {
        QMenuBar *bar = m_windows.main().menuBar();
        const QRect item = bar->actionGeometry(menu->menuAction());
        menu->popup(bar->mapToGlobal(item.bottomLeft()));
    }

    void planEntry(const QString &control, const QString &caption, bool toolbar)
    {
        const QString entry = (toolbar ? u"toolbar "_qs : u"menu "_qs) + control + u" "_qs + caption;
        auto opened = std::make_shared<bool>(false);
        then([this, entry, control, toolbar] {
            m_current = entry;
            m_before = shownWindows();
            m_beforeSubs.clear();
            for (QMdiSubWindow *s : m_windows.main().clientArea()->subWindowList())
                if (s->isVisible())
                    m_beforeSubs << s;
            MDIFrm &main = m_windows.main();
            QAction *action = toolbar ? main.toolbarButton(control) : main.menuEntry(control);
            if (!action) {
                fail(entry + u": no such entry"_qs);
                m_skip = true;
                return true;
            }
            m_skip = false;
            if (toolbar) {
                QWidget *button = main.Toolbar1()->widgetForAction(action);
                if (auto *b = qobject_cast<QAbstractButton *>(button))
                    QTimer::singleShot(0, b, [o = b] { o->click(); });
                else
                    QTimer::singleShot(0, action, [o = action] { o->trigger(); });
            } else if (QMenu *menu = menuOf(action)) {
                // As the operator does it: the menu opens, the entry is
                // chosen with Enter, the menu closes and the entry runs.
                popUp(menu);
                QTimer::singleShot(300, menu, [menu, action] {
                    menu->setActiveAction(action);
                    QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}));
                });
            }
            return true;
        });
        wait(kSettleMs + 300);
        planCheckAndClose(entry, opened, 0);
    }

    QList<QWidget *> newWindows() const
    {
        QList<QWidget *> out;
        for (QWidget *w : shownWindows())
            if (!m_before.contains(w))
                out << w;
        return out;
    }

    void planCheckAndClose(const QString &entry, std::shared_ptr<bool> opened, int round)
    {
        auto until = std::make_shared<QDeadlineTimer>(QDeadlineTimer::Forever);
        then([this, entry, opened, round, until] {
            if (m_skip)
                return true;
            if (until->isForever())
                *until = QDeadlineTimer(kMapWithinMs);
            const QList<QWidget *> fresh = newWindows();
            QList<QMdiSubWindow *> subs;
            for (QMdiSubWindow *s : m_windows.main().clientArea()->subWindowList())
                if (s->isVisible() && !m_beforeSubs.contains(s))
                    subs << s;
            // Judged once the window manager had its time: every new window
            // mapped and framed, or the time is up.
            const bool settled = std::all_of(fresh.cbegin(), fresh.cend(), [](QWidget *w) {
                return w->windowHandle() && w->windowHandle()->isExposed()
                    && w->frameGeometry().top() < w->geometry().top();
            });
            const bool anything = !fresh.isEmpty() || !subs.isEmpty() || *opened;
            if ((!settled || !anything) && !until->hasExpired())
                return false;
            if (fresh.isEmpty() && subs.isEmpty()) {
                if (!*opened)
                    fail(entry + u": no window opened"_qs);
                return true;
            }
            *opened = true;
            for (QWidget *w : fresh)
                checkWindow(entry, w);
            for (QMdiSubWindow *s : subs) {
                const QRect area = m_windows.main().clientArea()->viewport()->rect();
                if (!s->isVisible() || !area.intersects(s->geometry()))
                    fail(entry + u" → "_qs + s->windowTitle() + u": not in the client area"_qs);
                else
                    ok(entry + u" → sub-window \""_qs + s->windowTitle() + u"\""_qs);
            }
            shoot(u"%1-%2"_qs.arg(m_shotCount++, 2, 10, QLatin1Char('0')).arg(round));
            // The operation-log query runs a real search once: its result
            // window is what used to hang.
            auto *query = qobject_cast<CmnQuery *>(QApplication::activeModalWidget());
            if (query && !m_searched) {
                m_searched = true;
                query->BxTj()->setEditText(u"登录系统成功"_qs);
                QTimer::singleShot(0, query, [o = query] { o->Search_cmd_Click(); });
                m_before.removeAll(query);
                planCheckAndCloseNext(entry, opened, round + 1, kSettleMs);
                return true;
            }
            for (QMdiSubWindow *s : subs)
                s->close();
            closeNewest(fresh);
            planCheckAndCloseNext(entry, opened, round + 1, 400);
            return true;
        });
    }

    // After a close another window may have come (a question, the next
    // window of a chain): check it too, until nothing new is left.
    void planCheckAndCloseNext(const QString &entry, std::shared_ptr<bool> opened, int round, int settleMs)
    {
        if (round > 6) {
            fail(entry + u": windows keep coming"_qs);
            return;
        }
        std::deque<Step> rest(m_steps.begin() + 1, m_steps.end());
        m_steps.erase(m_steps.begin() + 1, m_steps.end());
        wait(settleMs);
        planCheckAndClose(entry, opened, round);
        for (Step &s : rest)
            m_steps.push_back(std::move(s));
    }

    static void closeNewest(const QList<QWidget *> &fresh)
    {
        QWidget *modal = QApplication::activeModalWidget();
        QList<QWidget *> order = fresh;
        if (modal && order.contains(modal)) {
            order.removeAll(modal);
            order.prepend(modal);
        }
        for (QWidget *w : order) {
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                // The answer that changes nothing.
                QAbstractButton *b = box->button(QMessageBox::Cancel);
                if (!b)
                    b = box->button(QMessageBox::No);
                if (!b)
                    b = box->button(QMessageBox::Ok);
                if (b)
                    QTimer::singleShot(0, b, [o = b] { o->click(); });
                else
                    QTimer::singleShot(0, box, [o = box] { o->close(); });
            } else if (auto *dialog = qobject_cast<QDialog *>(w)) {
                QTimer::singleShot(0, dialog, [o = dialog] { o->reject(); });
            } else {
                QTimer::singleShot(0, w, [o = w] { o->close(); });
            }
            if (w == modal)
                break; // the windows behind it take input only after it went
        }
    }

    void planNoticeAfterMenu()
    {
        then([this] {
            m_current = u"notice after a menu"_qs;
            QMenu *menu = nullptr;
            for (QAction *a : m_windows.main().menuBar()->actions())
                if (a->menu()) {
                    menu = a->menu();
                    break;
                }
            if (!menu) {
                fail(u"notice: no menu"_qs);
                return true;
            }
            popUp(menu);
            QTimer::singleShot(400, menu, [menu] {
                // The menu closes and the notice comes at once, as when an
                // entry reports "没有权限修改自身密码！".
                QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
                QTimer::singleShot(0, [] { WaitFrm::instance().DispMsg(u"没有权限修改自身密码！"_qs, 0, u"权限"_qs); });
            });
            return true;
        });
        wait(2500);
        then([this] {
            WaitFrm &notice = WaitFrm::instance();
            if (notice.isVisible() && notice.windowHandle() && notice.windowHandle()->isExposed()) {
                ok(u"notice after a menu still shown after 2 s"_qs);
                checkWindow(u"notice"_qs, &notice);
            } else {
                fail(u"notice after a menu gone within 2 s"_qs);
            }
            shoot(u"notice"_qs);
            return true;
        });
        then([this] {
            // Its own five seconds end it.
            if (WaitFrm::instance().isVisible())
                return false;
            ok(u"notice hid after its time"_qs);
            return true;
        });
    }

    void planStandardButtons()
    {
        then([this] {
            QMessageBox box(QMessageBox::Question, u"系统提示"_qs, u"标准按钮"_qs,
                            QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
            QStringList texts;
            for (auto b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
                texts << box.button(b)->text();
            write(u"standard "_qs + texts.join(u' '));
            return true;
        });
    }

    ClientShell &m_shell;
    MainWindows &m_windows;
    QFile m_out;
    QString m_shotDir;
    std::deque<Step> m_steps;
    QDeadlineTimer m_stepDeadline{QDeadlineTimer::Forever};
    QString m_current;
    QList<QWidget *> m_before;
    QList<QMdiSubWindow *> m_beforeSubs;
    int m_failures = 0;
    int m_shotCount = 0;
    bool m_searched = false;
    bool m_skip = false;
};

} // namespace

void StartDesktopProbe(ClientShell &shell, MainWindows &windows)
{
    const QString report = qEnvironmentVariable("TESSEL_DESKTOP_PROBE");
    if (report.isEmpty())
        return;
    new DesktopProbe(shell, windows, report);
}
