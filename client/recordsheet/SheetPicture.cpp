#include "SheetPicture.h"

#include <QPainter>

SheetPicture::SheetPicture(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void SheetPicture::addCaption(const QRect &cell, const QString &text)
{
    m_captions.append({cell, text});
    update(cell);
}

void SheetPicture::addField(const QRect &cell)
{
    m_fields.append(cell);
    update(cell);
}

void SheetPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(0x40, 0x40, 0x40));
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    for (const Caption &c : m_captions) {
        p.fillRect(c.cell, QColor(0xEE, 0xF2, 0xF8));
        p.drawRect(c.cell.adjusted(0, 0, -1, -1));
        p.drawText(c.cell.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, c.text);
    }
    for (const QRect &r : m_fields)
        p.drawRect(r.adjusted(0, 0, -1, -1));
}
