#pragma once

#include <QRectF>
#include <QSize>
#include <QWidget>

class QPainter;
class QTimer;

// The about box's animation: a short movie our program draws itself, played
// at once when shown and looped for as long as the box stays on screen. The
// whole movie is always shown, scaled to the frame with its proportions
// kept; what is left of the frame stays dark.
class AboutAnimation : public QWidget
{
    Q_OBJECT
public:
    // The movie's own size, its frame rate and the frames of one loop.
    static constexpr QSize kMovieSize{400, 240};
    static constexpr int kFrameMs = 40;
    static constexpr int kLoopFrames = 150;

    explicit AboutAnimation(QWidget *parent = nullptr);

    // The line the movie writes in its middle (the product's name).
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setSubtitle(const QString &subtitle);

    int frame() const { return m_frame; }
    void setFrame(int frame);
    // The next frame; after the last one the loop starts again at 0.
    void advance();
    bool playing() const;

    // The movie scaled into `frame` so that all of it shows, centred.
    static QRectF ShowAllRect(const QSizeF &movie, const QRectF &frame);
    // Draws frame `frame` of the movie into the movie's own coordinates.
    void paintMovie(QPainter &painter, int frame) const;

    QSize sizeHint() const override { return kMovieSize; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_frame = 0;
    QString m_title;
    QString m_subtitle;
};
