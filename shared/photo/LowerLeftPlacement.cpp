#include "LowerLeftPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

WindowMargins measureMargins(const QWidget *window, const QWidget *picture)
{
    return {window->width() - picture->width(), window->height() - picture->height()};
}

void placeLowerLeft(QWidget *window, QSize picture, WindowMargins margins)
{
    window->resize(picture.width() + margins.width, picture.height() + margins.height);
    // The window system's frame counts as margin too, once it is known.
    const QSize frame = window->frameGeometry().size();
    const int borderWidth = frame.width() - picture.width();
    const int borderHeight = frame.height() - picture.height();
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    window->move(borderWidth, screenHeight - frame.height() - borderHeight - borderWidth);
}
