#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The one place where the client's feature windows are made known to the
// main window, by their window names ("FrmKq", "frmBm", "SetPass", ...). A
// window is made on its first use and again after it has destroyed itself;
// windows made here belong to the registry. Lasting windows owned elsewhere
// (the settings window) are registered as they are; operations that are no
// window (the operation-log query) are registered as actions.
//
// The names the main window opens: "FrmKq", "frmCheck", "frmCx", "FrmTj",
// "frmBm", "FrmYgxx", "FrmYgZm", "FrmYgWz", "PicCap", "PicView", "LockFrm",
// "FlmcFrm", "Userfrm" (its afterShow fills the privilege list), "ParaFrm",
// "SetPass", "aboutfrm" and the action "BrowsLog"; a re-login also closes
// "CmnGrd" and "CmnQuery". A name nobody registered opens nothing.
class FeatureRegistry
{
public:
    using Factory = std::function<QWidget *()>;
    using AfterShow = std::function<void(QWidget *)>;

    FeatureRegistry() = default;
    ~FeatureRegistry();
    FeatureRegistry(const FeatureRegistry &) = delete;
    FeatureRegistry &operator=(const FeatureRegistry &) = delete;

    // `afterShow` runs each time the window has been shown through show().
    void registerWindow(const QString &name, Factory create, AfterShow afterShow = {});
    void registerExisting(const QString &name, QWidget *window, AfterShow afterShow = {});
    void registerAction(const QString &name, std::function<void()> run);

    bool contains(const QString &name) const { return m_entries.contains(name); }
    // The window as it stands, or nullptr when it is not made (or not a window).
    QWidget *window(const QString &name) const;
    // Whether the window is made and on screen.
    bool isOpen(const QString &name) const;

    // Shows the feature: the window is made if needed, shown non-modal with
    // `owner` as its owner (nullptr: none) and brought to the front; an action
    // runs. False when nothing is registered under the name.
    bool show(const QString &name, QWidget *owner);

    // Closes the window when it is open; it may refuse by its own rules.
    void close(const QString &name);

private:
    struct Entry
    {
        Factory create;
        AfterShow afterShow;
        std::function<void()> run;
        QPointer<QWidget> window;
        bool made = false; // made here, so deleted here
    };
    QHash<QString, Entry> m_entries;
};

// Shows `w` non-modal, owned by `owner` (the window stays above its owner;
// nullptr: independent), and brings it to the front.
void ShowOwned(QWidget *w, QWidget *owner);
