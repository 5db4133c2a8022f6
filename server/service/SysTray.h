#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

class QWidget;

// The server's icon in the desktop's notification area. A left click hides
// the window or brings it back, a right click pops up the menu given to
// TrayAdd. A desktop without a notification area gets no icon; the program
// runs on without it, and the window has to stay reachable by other means.
class SysTray : public QObject
{
    Q_OBJECT

public:
    explicit SysTray(QObject *parent = nullptr);
    ~SysTray() override;

    // Adds the icon for form with form's icon. False when the desktop has no
    // notification area.
    bool TrayAdd(QWidget *form, QMenu *menu);
    void TrayTip(const QString &text);
    void TrayRemove();

    bool present() const { return m_icon != nullptr; }
    QString tip() const { return m_tip; }
    QMenu *menu() const { return m_menu; }

    // What an action on the icon does to the window.
    void TrayWndProc(QSystemTrayIcon::ActivationReason reason);

private:
    QPointer<QWidget> m_form;
    QPointer<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    QString m_tip;
};
