#pragma once

#include "MainMenus.h"

#include <QIcon>
#include <QMainWindow>

#include <array>
#include <functional>

class FeatureRegistry;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class loginfrm;
struct Gate;

// The client's main window: its menus, toolbar and context menu open the
// feature windows, each behind the gate of its privilege; the status bar
// shows the server's date and the operator's user level; close and re-login
// lead back to the login window.
class MDIFrm : public QMainWindow
{
    Q_OBJECT
public:
    MDIFrm(loginfrm &login, FeatureRegistry &features, QWidget *parent = nullptr);
    ~MDIFrm() override;

    // The server's date as read at the last load, "yyyy-MM-dd" or "".
    QString sDate;

    // Where the server's date comes from; ApiReadDate unless a test says.
    void setDateReader(std::function<QString()> read) { m_readDate = std::move(read); }

    // Shows the window after a successful login, closing first every open
    // feature window the operator now logged in may not use.
    void ShowAfterLogin();

    // The handlers.
    void RunGate(const QString &handler);
    void mEndOk_Click();
    void mLogin_Click();
    void Form_Activate();
    void Timer1_Timer();

    bool loaded() const { return m_loaded; }
    // Panels 1 to 4 of the status bar.
    QLabel *panel(int i) const;
    // Panel 4's notice (the photo browser's busy text); "" brings its
    // picture back.
    void setNotice(const QString &text);

    QAction *menuEntry(const QString &control) const;
    QAction *contextEntry(const QString &control) const;
    QAction *toolbarButton(const QString &key) const;
    QList<QAction *> allEntries() const;
    QMenu *mDblClick() const { return m_mDblClick; }
    QToolBar *Toolbar1() const { return m_Toolbar1; }
    QMdiArea *clientArea() const { return m_area; }
    QTimer *Timer1() const { return m_Timer1; }
    int iconFrame() const { return m_iconFrame; }
    QIcon IconPic(int i) const { return m_IconPic.at(std::size_t(i)); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void ensureLoaded();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    QAction *makeEntry(const MenuEntry &entry, QObject *parent);
    void runEntry(const MenuEntry &entry);
    void closeRefusedWindows();

    loginfrm &m_login;
    FeatureRegistry &m_features;
    std::function<QString()> m_readDate;
    QMdiArea *m_area = nullptr;
    QMenu *m_mDblClick = nullptr;
    QToolBar *m_Toolbar1 = nullptr;
    std::array<QLabel *, 4> m_panels{};
    QPixmap m_panel4Picture;
    QTimer *m_Timer1 = nullptr;
    std::array<QIcon, 5> m_IconPic;
    int m_iconFrame = 0;
    bool m_loaded = false;
    QList<QAction *> m_menuEntries;
    QList<QAction *> m_contextEntries;
    QList<QAction *> m_toolbarButtons;
};

// Makes the client's date the server's `date` ("yyyy-MM-dd") through the
// program's clock, leaving the time of day as it is. False, and the clock
// untouched, when the text is no such date.
bool SetClientDate(const QString &date);
