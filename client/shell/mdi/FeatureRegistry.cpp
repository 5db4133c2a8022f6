#include "FeatureRegistry.h"

#include <WaitScope.h>
#include <WindowOwner.h>

#include <QGuiApplication>
#include <QWindow>

namespace {

// A window whose handler waits for the server is deleted only after the
// handler has ended (the wait scope holds the deferred delete).
void DeleteMade(QWidget *w)
{
    if (IsWaiting(w))
        w->deleteLater();
    else
        delete w;
}

} // namespace

FeatureRegistry::~FeatureRegistry()
{
    for (Entry &e : m_entries)
        if (e.made && e.window)
            DeleteMade(e.window.data());
}

void FeatureRegistry::registerWindow(const QString &name, Factory create, AfterShow afterShow)
{
    Entry &e = m_entries[name];
    if (e.made && e.window)
        DeleteMade(e.window.data());
    e = Entry{std::move(create), std::move(afterShow), {}, nullptr, false};
}

void FeatureRegistry::registerExisting(const QString &name, QWidget *window, AfterShow afterShow)
{
    Entry &e = m_entries[name];
    if (e.made && e.window)
        DeleteMade(e.window.data());
    e = Entry{{}, std::move(afterShow), {}, window, false};
}

void FeatureRegistry::registerAction(const QString &name, std::function<void()> run)
{
    Entry &e = m_entries[name];
    if (e.made && e.window)
        DeleteMade(e.window.data());
    e = Entry{{}, {}, std::move(run), nullptr, false};
}

QWidget *FeatureRegistry::window(const QString &name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.cend() ? nullptr : it->window.data();
}

bool FeatureRegistry::isOpen(const QString &name) const
{
    const QWidget *w = window(name);
    return w && w->isVisible();
}

bool FeatureRegistry::show(const QString &name, QWidget *owner)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return false;
    if (it->run) {
        // The action may register or replace entries: run a copy.
        const std::function<void()> run = it->run;
        run();
        return true;
    }
    if (!it->window && it->create) {
        it->window = it->create();
        it->made = true;
    }
    QPointer<QWidget> w = it->window;
    const AfterShow after = it->afterShow;
    if (!w)
        return false;
    ShowOwned(w, owner);
    if (after && w)
        after(w);
    return true;
}

void FeatureRegistry::close(const QString &name)
{
    if (QWidget *w = window(name); w && w->isVisible())
        w->close();
}

void ShowOwned(QWidget *w, QWidget *owner)
{
    // Ownership is the window system's relation only: the owner is not the
    // Qt parent, so a window owned elsewhere never changes hands.
    SetWindowOwner(w, owner);
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    // The headless platforms cannot stack windows and say so on every call.
    static const bool canRaise = QGuiApplication::platformName() != u"offscreen"
                                 && QGuiApplication::platformName() != u"minimal";
    if (canRaise)
        w->raise();
    w->activateWindow();
}
