#include "WindowOwner.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef TESSEL_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

// Lives on the window's handle: writes the owner to the window system now
// and after every show, which would clear it otherwise.
class OwnerLink : public QObject
{
public:
    explicit OwnerLink(QWindow *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("tesselOwnerLink"));
        // Queued: a show clears the property after it has announced itself.
        connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
                if (visible)
                    write();
            }, Qt::QueuedConnection);
    }

    void setOwner(QWindow *owner)
    {
        m_owner = owner;
        write();
    }

private:
    void write() const
    {
#ifdef TESSEL_HAVE_XCB
        // The offscreen platform answers for X11 too, without a connection.
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_window->handle())
            return;
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *c = x11 ? x11->connection() : nullptr;
        if (!c)
            return;
        const xcb_window_t id = xcb_window_t(m_window->winId());
        if (m_owner && m_owner->handle()) {
            const xcb_window_t owner = xcb_window_t(m_owner->winId());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                                &owner);
        } else {
            xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
        }
        xcb_flush(c);
#endif
    }

    QWindow *m_window;
    QPointer<QWindow> m_owner;
};

} // namespace

void SetWindowOwner(QWidget *w, QWidget *owner)
{
    w->winId();
    QWindow *handle = w->windowHandle();
    if (!handle)
        return;
    QWindow *ownerHandle = nullptr;
    if (owner) {
        owner->window()->winId();
        ownerHandle = owner->window()->windowHandle();
    }
    if (handle->transientParent() != ownerHandle)
        handle->setTransientParent(ownerHandle);
    auto *link = handle->findChild<OwnerLink *>(QStringLiteral("tesselOwnerLink"), Qt::FindDirectChildrenOnly);
    if (!link)
        link = new OwnerLink(handle);
    link->setOwner(ownerHandle);
}
