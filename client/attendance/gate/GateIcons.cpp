#include "GateIcons.h"

#include <QPainter>
#include <QPixmap>

QIcon GateIcon(GateGlyph glyph)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    if (glyph == GateGlyph::Camera) {
        p.setBrush(QColor(90, 110, 140));
        p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
        p.drawRect(QRectF(10, 5, 10, 5));
        p.setBrush(QColor(220, 230, 245));
        p.drawEllipse(QPointF(16, 18), 6, 6);
        p.setBrush(QColor(30, 40, 60));
        p.drawEllipse(QPointF(16, 18), 3, 3);
    } else {
        p.setBrush(QColor(70, 120, 90));
        p.drawRoundedRect(QRectF(3, 5, 26, 18), 2, 2);
        p.setBrush(QColor(200, 235, 210));
        p.drawRect(QRectF(6, 8, 20, 12));
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(12, 24, 8, 3));
    }
    return QIcon(pm);
}
