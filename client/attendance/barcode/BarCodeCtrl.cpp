#include "BarCodeCtrl.h"

#include "Code39.h"

#include <QPainter>

#include <numeric>

BarCodeCtrl::BarCodeCtrl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BarCodeCtrl1"));
    setAutoFillBackground(false);
    resize(sizeHint());
}

void BarCodeCtrl::setText(const QString &text)
{
    m_text = text;
    resize(sizeHint());
    update();
}

int BarCodeCtrl::textHeight() const
{
    return fontMetrics().height() + 4;
}

QSize BarCodeCtrl::sizeHint() const
{
    const QList<int> widths = Code39::elements(m_text, kNarrow, kWide);
    const int bars = std::accumulate(widths.begin(), widths.end(), 0);
    const int width = qMax(bars + 2 * kQuiet, fontMetrics().horizontalAdvance(m_text) + 8);
    return {width, kTop + kBarHeight + textHeight()};
}

void BarCodeCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QList<int> widths = Code39::elements(m_text, kNarrow, kWide);
    const int bars = std::accumulate(widths.begin(), widths.end(), 0);
    int x = (width() - bars) / 2;
    bool bar = true;
    for (const int w : widths) {
        if (bar)
            painter.fillRect(x, kTop, w, kBarHeight, Qt::black);
        x += w;
        bar = !bar;
    }
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, kTop + kBarHeight, width(), textHeight()), Qt::AlignCenter, m_text);
}
