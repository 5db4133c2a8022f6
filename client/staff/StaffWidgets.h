#pragma once

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

// A caption label whose click runs the same action as the picture button
// beside it, also while that button is disabled.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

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
