#include "LowerLeftPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

WindowMargins measureMargins(const QWidget *window, const QWidget *picture)
{
    const QSize frame = window->frameGeometry().size();
    const QSize inner = window->size();
    const QSize decoration = frame - inner;
    return {window->width() - picture->width() + decoration.width(),
            window->height() - picture->height() + decoration.height()};
}

void placeLowerLeft(QWidget *window, QSize picture, WindowMargins margins)
{
    const QSize decoration = window->frameGeometry().size() - window->size();
    // The client area holds the picture plus the margins that are not window
    // decoration; Qt sizes the client area and places the frame.
    window->resize(picture.width() + margins.width - decoration.width(),
                   picture.height() + margins.height - decoration.height());
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const int windowHeight = picture.height() + margins.height;
    window->move(margins.width, screenHeight - windowHeight - margins.height - margins.width);
}
