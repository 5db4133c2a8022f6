#include "WaitScope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace {

constexpr char kLiveProperty[] = "tesselLiveWhileWaiting";
constexpr char kStateName[] = "tesselWaitState";

// Windows with at least one scope alive; the input gate does nothing while
// there are none.
int g_waitingWindows = 0;

class WaitState : public QObject
{
public:
    explicit WaitState(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QLatin1String(kStateName));
        window->installEventFilter(this);
    }
    ~WaitState() override
    {
        if (depth > 0)
            --g_waitingWindows;
    }

    int depth = 0;
    int cursorDepth = 0;
    quint64 generation = 0;
    bool closePending = false;
    bool deletePending = false;
    bool refuseClose = false;

    void leave()
    {
        if (--depth > 0)
            return;
        --g_waitingWindows;
        if (deletePending) {
            deletePending = false;
            closePending = false;
            // A deferred delete posted again straight from here, outside
            // any event loop, was seen never to be delivered (a window
            // deleted through the feature registry while it waited stayed
            // alive): a queued call asks for it afresh, and should the
            // window wait again by then, the delete is held once more.
            QPointer<QWidget> w = m_window;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [w] {
                    if (w)
                        w->deleteLater();
                },
                Qt::QueuedConnection);
        } else if (closePending) {
            closePending = false;
            // After the handler has returned, not inside its stack frame.
            QPointer<QWidget> w = m_window;
            QPointer<WaitState> self(this);
            QMetaObject::invokeMethod(
                m_window,
                [w, self] {
                    if (!w)
                        return;
                    // A handler that began meanwhile holds the close again.
                    if (self && self->depth > 0)
                        self->closePending = true;
                    else
                        w->close();
                },
                Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || depth == 0)
            return false;
        if (event->type() == QEvent::Close) {
            event->ignore();
            closePending = !refuseClose;
            return true;
        }
        if (event->type() == QEvent::DeferredDelete) {
            deletePending = true;
            return true;
        }
        return false;
    }

private:
    QWidget *m_window;
};

WaitState *StateOf(const QWidget *w, bool create)
{
    if (!w)
        return nullptr;
    QWidget *window = const_cast<QWidget *>(w)->window();
    auto *state = window->findChild<WaitState *>(QLatin1String(kStateName), Qt::FindDirectChildrenOnly);
    if (!state && create)
        state = new WaitState(window);
    return state;
}

bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Refuses input to the controls of waiting windows. A pop-up (a combo box's
// list, a date picker's calendar) belongs to the window of the control that
// opened it; a dialog is a window of its own, so a message box raised during
// a wait can always be answered.
class InputGate : public QObject
{
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (g_waitingWindows == 0 || !IsInputEvent(event->type()))
            return false;
        QObject *o = receiver;
        while (o && !o->isWidgetType())
            o = o->parent();
        for (auto *w = static_cast<QWidget *>(o); w; w = w->parentWidget()) {
            if (w->property(kLiveProperty).toBool())
                return false;
            if (w->isWindow()) {
                const Qt::WindowType type = w->windowType();
                if (type == Qt::Popup || type == Qt::ToolTip)
                    continue;
                const WaitState *state = StateOf(w, false);
                if (state && state->depth > 0) {
                    event->ignore();
                    return true;
                }
                return false;
            }
        }
        return false;
    }
};

void InstallInputGate()
{
    static InputGate *gate = nullptr;
    if (gate || !QCoreApplication::instance())
        return;
    gate = new InputGate;
    gate->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gate);
}

} // namespace

WaitScope::WaitScope(QWidget *window, Cursor cursor)
    : m_window(window ? window->window() : nullptr)
    , m_cursor(cursor == BusyCursor)
{
    if (!m_window)
        return;
    InstallInputGate();
    WaitState *state = StateOf(m_window, true);
    if (state->depth++ == 0)
        ++g_waitingWindows;
    m_generation = state->generation;
    if (m_cursor && state->cursorDepth++ == 0)
        m_window->setCursor(Qt::WaitCursor);
}

WaitScope::~WaitScope()
{
    if (!m_window) {
        // The window went with its parent or the program: the count of
        // waiting windows must still come down.
        return;
    }
    WaitState *state = StateOf(m_window, false);
    if (!state)
        return;
    if (m_cursor && --state->cursorDepth == 0)
        m_window->unsetCursor();
    state->leave();
}

bool WaitScope::stale() const
{
    if (!m_window)
        return true;
    const WaitState *state = StateOf(m_window, false);
    return !state || state->generation != m_generation;
}

bool IsWaiting(const QWidget *w)
{
    const WaitState *state = StateOf(w, false);
    return state && state->depth > 0;
}

bool IsClosePending(const QWidget *w)
{
    const WaitState *state = StateOf(w, false);
    return state && state->closePending;
}

void KeepLiveWhileWaiting(QWidget *control)
{
    control->setProperty(kLiveProperty, true);
}

void MarkContentChanged(QWidget *w)
{
    if (WaitState *state = StateOf(w, true))
        ++state->generation;
}

void RefuseCloseWhileWaiting(QWidget *window)
{
    if (WaitState *state = StateOf(window, true))
        state->refuseClose = true;
}
