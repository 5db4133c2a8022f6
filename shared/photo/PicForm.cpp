#include "PicForm.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

PicForm::PicForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_imgZp(new QLabel(this))
    , m_picName(new QLineEdit(this))
    , m_timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("PicForm"));
    m_imgZp->setObjectName(QStringLiteral("ImgZp"));
    m_picName->setObjectName(QStringLiteral("PicName"));
    // The box is an entry point for other windows, not something to type into.
    m_picName->hide();
    m_imgZp->setScaledContents(false);
    m_imgZp->move(0, 0);
    m_imgZp->resize(160, 120);
    resize(m_imgZp->size());
    m_margins = measureMargins(this, m_imgZp);

    connect(m_picName, &QLineEdit::textChanged, this, &PicForm::PicName_Change);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &PicForm::Timer1_Timer);
    m_timer1->start();
}

PicForm *PicForm::programInstance()
{
    static QPointer<PicForm> instance;
    if (!instance)
        instance = new PicForm;
    return instance;
}

void PicForm::PicName_Change(const QString &text)
{
    // Writing the name the box already holds must not reload or restart.
    if (text == m_lastName)
        return;
    m_lastName = text;

    setWindowTitle(QString());
    if (text.isEmpty() || !QFileInfo(text).isFile())
        return;
    setWindowTitle(text);

    QImageReader reader(text);
    const QImage image = reader.read();
    if (!image.isNull()) {
        m_imgZp->setPixmap(QPixmap::fromImage(image));
        m_imgZp->resize(image.size());
    }
    placeLowerLeft(this, m_imgZp->size(), m_margins);
    show();
    // Placed again now that the window's frame is known.
    placeLowerLeft(this, m_imgZp->size(), m_margins);
    raise();
    activateWindow();
}

void PicForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        dismiss();
}

void PicForm::Timer1_Timer()
{
    if (isVisible())
        ++m_shownSeconds;
    else
        m_shownSeconds = 0;
    if (m_shownSeconds > kShownTicks)
        dismiss();
}

void PicForm::dismiss()
{
    hide();
    m_picName->clear();
}
