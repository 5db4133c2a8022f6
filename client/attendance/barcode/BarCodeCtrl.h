#pragma once

#include <QWidget>

// Draws the Code 39 barcode of its text with the text below it, and takes the
// size the drawing needs whenever the text changes.
class BarCodeCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit BarCodeCtrl(QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    void setText(const QString &text);

    static constexpr int kNarrow = 2;    // pixels of a narrow element
    static constexpr int kWide = 5;      // 2.5 times narrow, well inside what readers accept
    static constexpr int kQuiet = 10 * kNarrow; // clear space before and after the bars
    static constexpr int kBarHeight = 60;
    static constexpr int kTop = 6;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textHeight() const;

    QString m_text;
};
