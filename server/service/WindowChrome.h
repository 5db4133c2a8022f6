#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QRect>
#include <QWidget>

#include <functional>

// The outline the server window is cut to, in window coordinates: the tab
// control's rectangle with a 10 × 20 notch at the top left and at the bottom
// right and 3-pixel bevels at the top. Twelve points, the last one closing
// the outline on the first. The window has no frame, so the tab control's
// own rectangle is the outline's base.
QPolygon ServerWindowOutline(const QRect &tab);

// The server's icon, in the window's corner and in the tray.
QIcon ServerIcon();

// A drawn button of the frameless window (`Immin`, `Imclose`): at rest it shows
// only its glyph, under the mouse its mouse-over picture, while pressed its
// pressed picture. `Tag` is "1" while the mouse-over picture is shown.
class DrawnButton : public QWidget
{
    Q_OBJECT

public:
    enum class Glyph { Minimise, Close };
    enum class Look { Rest, MouseOver, Pressed };

    DrawnButton(Glyph glyph, const QString &toolTip, QWidget *parent = nullptr);

    Look look() const { return m_look; }
    QString Tag() const { return m_tag; }

    // The mouse has left the button for the window around it.
    void mouseLeft();

    // The pictures the hidden image controls held: the mouse-over picture
    // (`ImMin1`, `ImClose1`) and the pressed one (`ImMin2`, `ImClose2`).
    static QPixmap picture(Glyph glyph, Look look, const QSize &size);

    QSize sizeHint() const override { return {26, 22}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setLook(Look look);

    Glyph m_glyph;
    Look m_look = Look::Rest;
    QString m_tag;
    bool m_leftPressed = false;
};

// Moves a frameless window when the left mouse button drags one of the
// watched widgets. The window system moves it where it can; elsewhere the
// window follows the pointer itself. Other buttons do nothing; the watched
// widgets still get every event.
class WindowDragger : public QObject
{
    Q_OBJECT

public:
    explicit WindowDragger(QWidget *window);

    void watch(QWidget *w);

    // Called for every mouse move over a watched widget that is no drag.
    void setMoveHandler(std::function<void()> handler) { m_onMove = std::move(handler); }

    bool dragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_onMove;
    QPoint m_pressGlobal;
    QPoint m_grab;
    bool m_pressed = false;
    bool m_dragging = false;
};
