#pragma once

#include <QSize>

class QWidget;

// The photo pop-up and the camera window size themselves around their picture
// and sit at the lower left corner of the screen, the margins between the
// window and its picture doubling as the gap to the screen's edges.
struct WindowMargins
{
    int width = 0;  // window width minus the picture's width
    int height = 0; // window height minus the picture's height
};

// Measured once, when the window is made, before the window system has put a
// frame around it; placeLowerLeft adds the frame when it knows it.
WindowMargins measureMargins(const QWidget *window, const QWidget *picture);

// Resizes the window to hold a picture of the given size and moves it to the
// lower left corner of its screen; a picture taller than the screen pushes the
// window past the top edge rather than being scaled.
void placeLowerLeft(QWidget *window, QSize picture, WindowMargins margins);
