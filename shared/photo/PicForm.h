#pragma once

#include "LowerLeftPlacement.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

// A picture file in its natural size at the lower left corner of the screen,
// gone again when the operator clicks elsewhere or after 31 seconds. Lists with
// photos download a photo and write its file name into PicName(); that box is
// the window's whole interface. The picture is read at once, so the caller may
// delete the file as soon as the name is written.
class PicForm : public QWidget
{
    Q_OBJECT
public:
    explicit PicForm(QWidget *parent = nullptr);

    // The program's pop-up, made hidden at first use.
    static PicForm *programInstance();

    QLineEdit *PicName() const { return m_picName; }
    QLabel *ImgZp() const { return m_imgZp; }
    QTimer *Timer1() const { return m_timer1; }
    int shownSeconds() const { return m_shownSeconds; }

    // Ticks after which a shown picture goes away by itself.
    static constexpr int kShownTicks = 30;

public slots:
    // One tick of Timer1; public so that tests need not wait whole seconds.
    void Timer1_Timer();

protected:
    void changeEvent(QEvent *event) override;

private:
    void PicName_Change(const QString &text);
    void dismiss();

    QLabel *m_imgZp;
    QLineEdit *m_picName;
    QTimer *m_timer1;
    WindowMargins m_margins;
    QString m_lastName;
    quint16 m_shownSeconds = 0;
};
