#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DatabaseTreeWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TreeDataAccess;

// "用户管理": the server's editor of the operator database, shown as a tree.
// Changes collect in the tree until 保存 writes them back through the tree
// view's save. The tree's data operations yield to the event loop, so the
// edit handlers do nothing while a load or save runs: the tree must not
// change under it.
class Userfrm : public QWidget
{
    Q_OBJECT

public:
    // file: the operator database (the server window's setting
    // User_Define_file), relative to the server's working folder; taken once
    // for the life of the window. access: the tree's data operations, the
    // server-local binding unless a test gives its own.
    explicit Userfrm(const QString &file, QWidget *owner = nullptr, TreeDataAccess *access = nullptr);
    ~Userfrm() override;

    // Asks the person at the server for the first operator's password when
    // the window creates a missing operator file. An empty answer (or no
    // screen to ask on) gets a generated password, shown once.
    using PasswordSource = std::function<QString()>;
    void setFirstPasswordSource(PasswordSource source) { m_passwordSource = std::move(source); }

    QString fileName() const { return m_file; }

    // Creates a missing operator file, shows the window and loads the tree.
    void Form_Load();

    void QEXTrVw_Click();
    void QEXTrVw_DblClick();
    void Add_record_Click();
    void Modify_field_Click();
    void Del_record_Click();
    void Save_cmd_Click();

    DatabaseTreeWidget *QEXTrVw = nullptr;
    QLineEdit *UserID = nullptr;
    QLineEdit *UserPass = nullptr;
    QLineEdit *UserName = nullptr;
    QPlainTextEdit *UserPriv = nullptr;
    QLineEdit *UserIP = nullptr;
    QLineEdit *UserMAC = nullptr;
    QPlainTextEdit *UserTC = nullptr;
    QPushButton *Add_record = nullptr;
    QPushButton *Del_record = nullptr;
    QPushButton *Modify_field = nullptr;
    QPushButton *Save_cmd = nullptr;

protected:
    // Form_Unload: closing waits while the tree loads or saves, and asks a
    // running load to stop.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool createOperatorFile();
    QString firstPassword();
    QString recordValueFromBoxes(const QString &storedPassword) const;
    bool boxesEmpty() const;

    QString m_file;
    TreeDataAccess *m_access;
    PasswordSource m_passwordSource;
};

// The operator file written when none exists: the header made by "自动创建"
// with the date (MM-dd-yyyy) and time of now, then the item "操作员定义" with
// the one operator USER (full name user) and its password. CR LF line ends.
QString FirstOperatorFileText(const QDateTime &now, const QString &password);

// UserSet_Click of the server window: shows the editor non-modal, owned by
// owner; while one is open, only brings it up again.
Userfrm *ShowUserfrm(QPointer<Userfrm> &open, QWidget *owner, const QString &file);
