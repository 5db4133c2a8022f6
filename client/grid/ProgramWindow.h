#pragma once

#include <QApplication>

// One window object per class for the whole run, made on first use and
// gone with the application's event loop.
template <typename Window>
Window &ProgramWindow()
{
    static Window *window = nullptr;
    if (!window) {
        window = new Window;
        QObject::connect(window, &QObject::destroyed, [] { window = nullptr; });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    return *window;
}
