#include "ModalDisplay.h"

#include <WindowOwner.h>

#include "Prompt.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Ends the loop when the watched window is hidden or goes away.
class HideWatch : public QObject
{
public:
    HideWatch(QWidget *window, QEventLoop *loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop;
};

} // namespace

void ModalDisplay::open(QWidget &window, QWidget *owner)
{
    if (m_open && window.isVisible())
        return;
    if (!m_open)
        m_modalityBefore = int(window.windowModality());
    // Modality takes effect only on a show, so a window already visible is
    // shown again; callers that fill a window first use open() instead.
    if (window.isVisible())
        window.hide();
    window.setWindowModality(Qt::ApplicationModal);
    // Owned on the desktop too: a click on the owner must not cover a window
    // that blocks the owner's input.
    SetWindowOwner(&window, owner ? owner->window() : nullptr);
    m_open = true;
    window.show();
    window.raise();
    window.activateWindow();
}

void ModalDisplay::close(QWidget &window)
{
    if (!m_open)
        return;
    m_open = false;
    if (window.isVisible())
        window.hide();
    window.setWindowModality(Qt::WindowModality(m_modalityBefore));
}

void ModalDisplay::run(QWidget &window, QWidget *owner)
{
    QPointer<QWidget> w(&window);
    if (!m_open || !window.isVisible())
        open(window, owner);
    else if (owner)
        // Opened before its owner was known (a search fills the window first).
        SetWindowOwner(&window, owner->window());
    const auto before = Qt::WindowModality(m_modalityBefore);
    m_open = false;
    ++m_depth;
    if (m_driver) {
        m_driver(window);
    } else if (!Prompt::headless()) {
        QEventLoop loop;
        HideWatch watch(&window, &loop);
        if (window.isVisible())
            loop.exec(QEventLoop::DialogExec);
    }
    --m_depth;
    if (w) {
        if (w->isVisible())
            w->hide();
        w->setWindowModality(before);
    }
}
