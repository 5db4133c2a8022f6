#include "StaffWidgets.h"

#include <QCloseEvent>

namespace {
constexpr char kBusyProperty[] = "staffBusyDepth";
}

QToolButton *MakePictureButton(QWidget *parent, QStyle::StandardPixmap picture, const QString &text,
                               const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setText(text);
    button->setToolTip(toolTip);
    // Without a text of its own the caption label beside it names the button.
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    return button;
}

BusyGuard::BusyGuard(QWidget *window)
    : m_window(window)
{
    const int depth = m_window->property(kBusyProperty).toInt();
    m_window->setProperty(kBusyProperty, depth + 1);
    m_window->setCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard()
{
    const int depth = m_window->property(kBusyProperty).toInt() - 1;
    m_window->setProperty(kBusyProperty, depth);
    if (depth <= 0)
        m_window->unsetCursor();
}

bool IsBusy(const QWidget *window)
{
    return window->property(kBusyProperty).toInt() > 0;
}

bool RefuseCloseWhileBusy(const QWidget *window, QCloseEvent *event)
{
    if (IsBusy(window)) {
        event->ignore();
        return false;
    }
    event->accept();
    return true;
}
