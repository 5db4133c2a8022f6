#include "AboutAnimation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The title fades in over the first frames of a loop and out over the last,
// so the jump from the last frame back to the first is not seen.
constexpr int kFadeInFrames = 30;
constexpr int kFadeOutFrames = 20;
constexpr int kRingDots = 12;

double fadeOf(int frame)
{
    if (frame < kFadeInFrames)
        return double(frame) / kFadeInFrames;
    const int left = AboutAnimation::kLoopFrames - 1 - frame;
    if (left < kFadeOutFrames)
        return double(left) / kFadeOutFrames;
    return 1.0;
}

} // namespace

AboutAnimation::AboutAnimation(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("swf"));
    setMinimumSize(kMovieSize / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, &AboutAnimation::advance);
}

void AboutAnimation::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void AboutAnimation::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    update();
}

void AboutAnimation::setFrame(int frame)
{
    m_frame = ((frame % kLoopFrames) + kLoopFrames) % kLoopFrames;
    update();
}

void AboutAnimation::advance()
{
    setFrame(m_frame + 1);
}

bool AboutAnimation::playing() const
{
    return m_timer->isActive();
}

QRectF AboutAnimation::ShowAllRect(const QSizeF &movie, const QRectF &frame)
{
    if (movie.isEmpty() || frame.isEmpty())
        return {};
    const double scale = std::min(frame.width() / movie.width(), frame.height() / movie.height());
    const QSizeF size = movie * scale;
    return {frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2,
            size.width(), size.height()};
}

void AboutAnimation::paintMovie(QPainter &p, int frame) const
{
    const double w = kMovieSize.width();
    const double h = kMovieSize.height();
    const double t = double(frame) / kLoopFrames; // 0 .. 1 over one loop
    const double turn = 2 * std::numbers::pi * t;

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(18, 40, 78));
    sky.setColorAt(1, QColor(20, 110, 120));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // A slow wave across the lower part of the picture.
    QPainterPath wave;
    wave.moveTo(0, h);
    for (int x = 0; x <= int(w); x += 8)
        wave.lineTo(x, h * 0.78 + 10 * std::sin(turn + x / 40.0));
    wave.lineTo(w, h);
    wave.closeSubpath();
    p.fillPath(wave, QColor(255, 255, 255, 40));

    // A ring of dots circling the centre, the leading dot brightest.
    const QPointF centre(w / 2, h * 0.42);
    const double radius = h * 0.28;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kRingDots; ++i) {
        const double a = turn * 2 + 2 * std::numbers::pi * i / kRingDots;
        const QPointF dot(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
        const int alpha = 60 + 195 * i / (kRingDots - 1);
        p.setBrush(QColor(255, 220, 120, alpha));
        p.drawEllipse(dot, 4.0 + 3.0 * i / kRingDots, 4.0 + 3.0 * i / kRingDots);
    }

    QRadialGradient glow(centre, radius * 0.9);
    glow.setColorAt(0, QColor(255, 255, 255, int(90 + 60 * std::sin(turn))));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 0.9, radius * 0.9);

    const double fade = fadeOf(frame);
    QFont font = p.font();
    font.setPixelSize(int(h * 0.16));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, int(255 * fade)));
    p.drawText(QRectF(0, centre.y() - h * 0.12, w, h * 0.24), Qt::AlignCenter, m_title);
    if (!m_subtitle.isEmpty()) {
        font.setPixelSize(int(h * 0.07));
        font.setBold(false);
        p.setFont(font);
        p.drawText(QRectF(0, h * 0.80, w, h * 0.12), Qt::AlignCenter, m_subtitle);
    }
}

void AboutAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(8, 16, 32));
    const QRectF target = ShowAllRect(QSizeF(kMovieSize), QRectF(rect()));
    if (target.isEmpty())
        return;
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setClipRect(target);
    p.translate(target.topLeft());
    p.scale(target.width() / kMovieSize.width(), target.height() / kMovieSize.height());
    paintMovie(p, m_frame);
}

void AboutAnimation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

// A box that nobody sees costs no drawing.
void AboutAnimation::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}
