#pragma once

#include <QPointer>
#include <QWidget>

// The client is single-threaded: every server call yields to the event loop
// until its reply comes, so a click, a date change or a close reaches a
// window in the middle of its own handler. Every handler that calls the
// server takes a WaitScope on its window for as long as it works; while one
// scope of a window is alive:
//  - a close of the window is refused and carried out when its last scope
//    ends; a deferred delete (WA_DeleteOnClose, deleteLater) waits the same
//    way, so a window is never deleted under a running handler;
//  - typed and clicked input to the window is refused (mouse buttons, wheel,
//    keys, shortcuts, drops, input-method commits), except to the controls the
//    window keeps live with KeepLiveWhileWaiting (a stop button, the punch
//    clock's input box). The program's other windows stay usable;
//  - the window shows the busy cursor, unless the scope is made without it.
// After each wait a handler asks `stale()`: true when the window is gone or
// has been switched to other content (MarkContentChanged) since the scope
// began, so the handler must not go on with what it read or holds.
class WaitScope
{
public:
    enum Cursor { BusyCursor, NoCursor };
    explicit WaitScope(QWidget *window, Cursor cursor = BusyCursor);
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

    // The window is gone or its content changed since this scope began.
    bool stale() const;
    // The window is gone (only a parent's destruction or the program's end
    // can do that while a scope holds it).
    bool gone() const { return m_window.isNull(); }

private:
    QPointer<QWidget> m_window;
    quint64 m_generation = 0;
    bool m_cursor = true;
};

// Whether a handler of the window (the top-level window of `w`) is waiting.
bool IsWaiting(const QWidget *w);

// A close of the window asked for while it waits is remembered and carried
// out after the wait; true while such a close is pending.
bool IsClosePending(const QWidget *w);

// `control` (and what it holds) takes input while its window waits.
void KeepLiveWhileWaiting(QWidget *control);

// The window now shows other content (another employee, date, department):
// scopes begun before report stale().
void MarkContentChanged(QWidget *w);

// For a window whose own rule is to refuse a close while it is busy (the
// operator closes it again later): a close asked for during a wait is
// refused and forgotten instead of carried out afterwards.
void RefuseCloseWhileWaiting(QWidget *window);
