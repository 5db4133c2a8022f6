#include "SysTray.h"

#include <QMenu>
#include <QWidget>

SysTray::SysTray(QObject *parent)
    : QObject(parent)
{
}

SysTray::~SysTray()
{
    TrayRemove();
}

bool SysTray::TrayAdd(QWidget *form, QMenu *menu)
{
    m_form = form;
    m_menu = menu;
    if (m_icon || !QSystemTrayIcon::isSystemTrayAvailable())
        return m_icon != nullptr;
    m_icon = new QSystemTrayIcon(form->windowIcon(), this);
    m_icon->setContextMenu(menu);
    m_icon->setToolTip(m_tip);
    connect(m_icon, &QSystemTrayIcon::activated, this, &SysTray::TrayWndProc);
    m_icon->show();
    return true;
}

void SysTray::TrayTip(const QString &text)
{
    m_tip = text;
    if (m_icon)
        m_icon->setToolTip(text);
}

void SysTray::TrayRemove()
{
    if (!m_icon)
        return;
    m_icon->hide();
    delete m_icon;
    m_icon = nullptr;
}

void SysTray::TrayWndProc(QSystemTrayIcon::ActivationReason reason)
{
    // The right click's menu is the icon's context menu: the desktop pops it up.
    if (reason != QSystemTrayIcon::Trigger || !m_form)
        return;
    if (m_form->isMinimized() || !m_form->isVisible()) {
        m_form->showNormal();
        m_form->raise();
        m_form->activateWindow();
    } else {
        m_form->showMinimized();
        m_form->hide();
    }
}
