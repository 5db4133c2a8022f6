#include "WindowChrome.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// The notch: c wide, e high; the bevels d = c / 3.
constexpr int kNotchWidth = 10;
constexpr int kBevel = 3;
constexpr int kNotchHeight = 2 * kNotchWidth;

void drawGlyph(QPainter &p, DrawnButton::Glyph glyph, const QRectF &box, const QColor &colour)
{
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    const QRectF g = box.adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3,
                                  -box.height() * 0.3);
    if (glyph == DrawnButton::Glyph::Minimise) {
        p.drawLine(QPointF(g.left(), g.bottom()), QPointF(g.right(), g.bottom()));
    } else {
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
    }
}

QPixmap iconPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0x9f));
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    // A stack of three discs: the database the server keeps.
    p.setPen(QPen(QColor(0x1f, 0x5f, 0x9f), qMax(1.0, s / 24)));
    p.setBrush(QColor(0xe8, 0xf0, 0xf8));
    const qreal w = s * 0.56, h = s * 0.16, x = (s - w) / 2;
    for (int i = 2; i >= 0; --i)
        p.drawEllipse(QRectF(x, s * 0.2 + i * s * 0.2, w, h));
    return pm;
}

} // namespace

QPolygon ServerWindowOutline(const QRect &tab)
{
    const int c = kNotchWidth, d = kBevel, e = kNotchHeight;
    const int L = tab.x(), T = tab.y();
    const int R = L + tab.width(), B = T + tab.height();
    return QPolygon({QPoint(L + c + d, T), QPoint(L + c, T + d), QPoint(L + c, T + e), QPoint(L + d, T + e),
                     QPoint(L, T + e + d), QPoint(L, B), QPoint(R - c, B), QPoint(R - c, B - e),
                     QPoint(R, B - e), QPoint(R, T + d), QPoint(R - d, T), QPoint(L + c + d, T)});
}

QIcon ServerIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(iconPixmap(size));
    return icon;
}

DrawnButton::DrawnButton(Glyph glyph, const QString &toolTip, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
{
    setToolTip(toolTip);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

QPixmap DrawnButton::picture(Glyph glyph, Look look, const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look == Look::Rest) {
        drawGlyph(p, glyph, box, QColor(0x40, 0x40, 0x40));
        return pm;
    }
    const bool close = glyph == Glyph::Close;
    QColor fill = close ? QColor(0xd9, 0x3a, 0x2b) : QColor(0xc8, 0xd8, 0xec);
    if (look == Look::Pressed)
        fill = fill.darker(130);
    p.setPen(QPen(fill.darker(140), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(box, 3, 3);
    drawGlyph(p, glyph, look == Look::Pressed ? box.translated(1, 1) : box,
              close ? Qt::white : QColor(0x20, 0x20, 0x20));
    return pm;
}

void DrawnButton::mouseLeft()
{
    if (!m_tag.isEmpty()) {
        m_tag.clear();
        setLook(Look::Rest);
    }
}

void DrawnButton::setLook(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    update();
}

void DrawnButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture(m_glyph, m_look, size()));
}

void DrawnButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tag.isEmpty() && event->buttons() == Qt::NoButton) {
        setLook(Look::MouseOver);
        m_tag = QStringLiteral("1");
    }
    event->accept();
}

void DrawnButton::mousePressEvent(QMouseEvent *event)
{
    setLook(Look::Pressed);
    m_leftPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DrawnButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_tag.clear();
    setLook(Look::Rest);
    const bool click = m_leftPressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void DrawnButton::leaveEvent(QEvent *event)
{
    mouseLeft();
    QWidget::leaveEvent(event);
}

WindowDragger::WindowDragger(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void WindowDragger::watch(QWidget *w)
{
    w->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject *, QEvent *event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressGlobal = e->globalPosition().toPoint();
            m_grab = m_pressGlobal - m_window->frameGeometry().topLeft();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(e->buttons() & Qt::LeftButton)) {
            m_pressed = false;
            if (m_onMove)
                m_onMove();
            break;
        }
        const QPoint global = e->globalPosition().toPoint();
        if (!m_dragging) {
            // A click on a tab stays a click until the pointer really moves.
            if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
                break;
            m_dragging = true;
            if (QWindow *handle = m_window->windowHandle(); handle && handle->startSystemMove()) {
                // The window system has taken the pointer and ends the move itself.
                m_pressed = m_dragging = false;
                break;
            }
        }
        m_window->move(global - m_grab);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = m_dragging = false;
        m_window->unsetCursor();
        break;
    default:
        break;
    }
    return false;
}
