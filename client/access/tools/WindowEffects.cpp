#include "WindowEffects.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPropertyAnimation>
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

const QString kZoomName = QStringLiteral("zoomOpen");
constexpr int kMaxZoomMs = 600; // long enough to be seen, short enough not to stand in the way

} // namespace

QPropertyAnimation *ZoomOpenAnimation(QWidget *window, int steps)
{
    if (!window || steps <= 0)
        return nullptr;
    QWidget *frame = frameOf(window);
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
        frameOf(window)->show();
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
