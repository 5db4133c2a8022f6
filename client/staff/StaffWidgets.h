#pragma once

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

class QCloseEvent;

// The caption labels beside picture buttons are the result-grid
// windows' ClickLabel: a click runs the button's action, also while the
// button is disabled.
#include <ConditionPanel.h>

// A command button with a picture and a tool tip; disabled, it takes no click.
QToolButton *MakePictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &text,
                               const QString &toolTip);

// The hourglass of a window for the life of the guard. Windows refuse to
// close while it is shown (`IsBusy`), since their loops yield to the
// message loop and would run on into destroyed controls.
class BusyGuard
{
public:
    explicit BusyGuard(QWidget *window);
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
private:
    QWidget *m_window;
};
bool IsBusy(const QWidget *window);
// Ignores the close while the window is busy; true when it may close.
bool RefuseCloseWhileBusy(const QWidget *window, QCloseEvent *event);
