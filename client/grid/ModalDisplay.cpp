#include "ModalDisplay.h"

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

void ModalDisplay::run(QWidget &window, QWidget *owner)
{
    QPointer<QWidget> w(&window);
    const Qt::WindowModality before = window.windowModality();
    if (window.isVisible())
        window.hide();
    window.setWindowModality(Qt::ApplicationModal);
    if (owner && owner->window()->windowHandle()) {
        window.winId();
        if (window.windowHandle())
            window.windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    ++m_depth;
    window.show();
    window.raise();
    window.activateWindow();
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
