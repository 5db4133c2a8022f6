#include "StaffWidgets.h"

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
