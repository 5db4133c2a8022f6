#pragma once

#include "WorkdayCalendar.h"

#include <ClientTreeAccess.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class DatabaseTreeWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SettingsAccess;

// Clears the list and fills it with the 20 privilege names (PrivilegeNames
// of the main window's gate table), in the order of the privilege text the
// operator window writes.
void LoadPrivList(QListWidget *Lst);
void LoadPrivList(QComboBox *Lst);

inline constexpr char16_t kOperatorItem[] = u"操作员定义";

// "用户管理": the operator accounts of the whole system, the operator file
// on the server shown as a tree. Adds, changes and deletions collect in the
// tree and reach the server only when the list is saved. The password box
// never shows a stored password: it starts empty, and a blank keeps the
// stored one.
class Userfrm : public QWidget
{
    Q_OBJECT
public:
    Userfrm(SettingsAccess &settings, LogWriter saveLog, QWidget *parent = nullptr);
    ~Userfrm() override;

    // The operator file name, the tree, the department list and the opening
    // effect. Runs by itself after the first showing; again when a stopped
    // load left the tree incomplete.
    void Form_Load();
    // True once a load has filled the whole tree.
    bool treeComplete() const { return m_treeComplete; }
    QString operatorFile() const { return m_file; }

    void ShowUserPrivileges(const QString &privileges);
    // The record of the selected node into the edit boxes.
    void LoadSelectedOperator();
    void QEXTrVw_Click();
    void CmdAdd_Click();
    void CmdModify_Click();
    void CmdDel_Click();
    void CmdFile_Click();
    void CmdPrint_Click();

    // The listing through the query and result windows; the program puts
    // the grid subsystem's in place.
    void setListing(std::function<void(Userfrm &)> listing) { m_listing = std::move(listing); }

    QString privListTag() const { return m_privListTag; }

    // The tree's data operations; the command procedures unless a test puts
    // its own in place before the first showing.
    void setTreeAccess(TreeDataAccess *access);

    DatabaseTreeWidget *QEXTrVw = nullptr;
    QLineEdit *UserID = nullptr;
    QLineEdit *UserPass = nullptr;
    QLineEdit *UserName = nullptr;
    QComboBox *UserDept = nullptr;
    QListWidget *PrivList = nullptr;
    QLineEdit *UserIP = nullptr;
    QLineEdit *UserMac = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdDel = nullptr;
    QPushButton *CmdModify = nullptr;
    QPushButton *CmdFile = nullptr;
    QPushButton *CmdPrint = nullptr;
    QLabel *LbAdd = nullptr;
    QLabel *LbDel = nullptr;
    QLabel *LbModify = nullptr;
    QLabel *LbSave = nullptr;
    QLabel *LbPrint = nullptr;

signals:
    void loaded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void rebuildPrivListTag();
    QString selectedRecordKey() const;
    QString valueFromBoxes(QString value) const;
    void loadTree();
    bool editable() const;
    // True (after a message) when the password box holds "<" or ">".
    bool passwordRefused();

    SettingsAccess &m_settings;
    LogWriter m_saveLog;
    ClientTreeAccess m_access;
    std::function<void(Userfrm &)> m_listing;
    QString m_file;
    QString m_privListTag;
    bool m_formLoaded = false;
    bool m_loadQueued = false;
    bool m_treeComplete = false;
    bool m_treeLoading = false;
};
