#include "GateWindow.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

void SetUpGateWindow(QWidget *window, const char *name, const QString &title)
{
    window->setObjectName(QLatin1String(name));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
}

QLabel *PlacePictureBox(QWidget *frame, QSize box, int margin)
{
    frame->setFixedSize(box + QSize(2 * margin, 2 * margin));
    auto *image = new QLabel(frame);
    image->setObjectName(QStringLiteral("ImgZp"));
    image->setGeometry(QRect(QPoint(margin, margin), box));
    return image;
}

QLabel *LayOutWithStatusBar(QWidget *window, QLayout *body)
{
    auto *status = new QStatusBar(window);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    auto *panel1 = new QLabel(status);
    status->addWidget(panel1, 1);

    auto *outer = new QVBoxLayout(window);
    outer->addLayout(body);
    outer->addWidget(status);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    return panel1;
}

QTimer *MakeTimer1(QWidget *window)
{
    auto *timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("Timer1"));
    return timer;
}
