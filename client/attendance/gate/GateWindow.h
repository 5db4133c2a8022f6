#pragma once

#include <QSize>

class QFrame;
class QLabel;
class QLayout;
class QTimer;
class QWidget;

// The parts both gate windows are made of.

// A window of its own that goes away when closed.
void SetUpGateWindow(QWidget *window, const char *name, const QString &title);

// The picture `ImgZp` placed by hand inside its frame: pictures are fitted
// into the box it stands in when the window opens.
QLabel *PlacePictureBox(QWidget *frame, QSize box, int margin);

// The window's content above its status bar; returns panel 1. The window
// keeps the size its controls need.
QLabel *LayOutWithStatusBar(QWidget *window, QLayout *body);

// The window's `Timer1`, not started.
QTimer *MakeTimer1(QWidget *window);
