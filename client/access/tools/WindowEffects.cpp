#include "WindowEffects.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A window inside the main window is moved as its sub-window frame.
QWidget *frameOf(QWidget *window)
{
    for (QWidget *w = window; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
        if (w->isWindow())
            return w;
    }
    return window;
}

bool canDraw()
{
    // Wayland lets no window place itself, so the growing rectangle cannot
    // stand at the window's centre there either.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")
        && !platform.startsWith(QLatin1String("wayland"));
}

// Room left for the window manager's frame around a window it has not yet
// decorated: the title bar above, a border on the other sides.
constexpr int kTitleRoom = 32;
constexpr int kBorderRoom = 8;

// Where a top-level window stands when it opens: where the program put it,
// or centred over its parent (the screen without one), and in either case
// with its frame inside the screen. The window manager has not placed a
// window that is only just shown, so its own rectangle (0,0 on most desktops)
// cannot be taken as the place to grow to.
QRect placeInsideScreen(QWidget *window)
{
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QRect rect = window->geometry();
    QScreen *screen = window->screen();
    if (QWidget *parent = window->parentWidget())
        screen = parent->window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return rect;
    const QRect avail = screen->availableGeometry();
    if (!window->testAttribute(Qt::WA_Moved)) {
        const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QPoint centre = parent && parent->isVisible() ? parent->frameGeometry().center() : avail.center();
        rect.moveCenter(centre);
    }
    // The frame margins once known, else room for a typical frame.
    const QRect frame = window->frameGeometry();
    const int top = frame.top() < rect.top() ? rect.top() - frame.top() : kTitleRoom;
    const int side = frame.left() < rect.left() ? rect.left() - frame.left() : kBorderRoom;
    const QRect inner = avail.adjusted(side, top, -side, -side);
    rect.setSize(rect.size().boundedTo(inner.size()).expandedTo(window->minimumSize()));
    rect.moveLeft(std::clamp(rect.left(), inner.left(), std::max(inner.left(), inner.right() - rect.width() + 1)));
    rect.moveTop(std::clamp(rect.top(), inner.top(), std::max(inner.top(), inner.bottom() - rect.height() + 1)));
    return rect;
}

const QString kZoomName = QStringLiteral("zoomOpen");
constexpr int kMaxZoomMs = 600; // long enough to be seen, short enough not to stand in the way

} // namespace

QPropertyAnimation *ZoomOpenAnimation(QWidget *window, int steps)
{
    if (!window || steps <= 0)
        return nullptr;
    QWidget *frame = frameOf(window);
    if (frame->isWindow() && canDraw())
        frame->setGeometry(placeInsideScreen(frame));
    if (!frame->isVisible())
        frame->show();
    // A second call while the first still runs would take a half-grown
    // rectangle for the window's own: let the first one finish at once.
    for (auto *running : frame->findChildren<QPropertyAnimation *>(kZoomName, Qt::FindDirectChildrenOnly))
        running->setCurrentTime(running->duration());
    const QRect final = frame->geometry();
    const QRect start(final.center(), QSize(1, 1));

    auto *anim = new QPropertyAnimation(frame, "geometry", frame);
    anim->setObjectName(kZoomName);
    anim->setDuration(std::clamp(steps / 4, 1, kMaxZoomMs));
    anim->setStartValue(start);
    anim->setEndValue(final);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    return anim;
}

QPropertyAnimation *ZoomOpen(QWidget *window, int steps)
{
    if (!window)
        return nullptr;
    if (!canDraw() || steps <= 0) {
        QWidget *frame = frameOf(window);
        if (frame->isWindow() && canDraw())
            frame->setGeometry(placeInsideScreen(frame));
        frame->show();
        return nullptr;
    }
    return ZoomOpenAnimation(window, steps);
}

void SetComboDropHeight(QComboBox *combo)
{
    if (!combo)
        return;
    const int boxHeight = std::max(combo->height(), combo->sizeHint().height());
    int rowHeight = combo->view() ? combo->view()->sizeHintForRow(0) : -1;
    if (rowHeight <= 0)
        rowHeight = combo->fontMetrics().height() + 4;
    // The list below the box takes the rest of the sixteen heights.
    combo->setMaxVisibleItems(std::max(1, (kComboDropFactor - 1) * boxHeight / rowHeight));
}
