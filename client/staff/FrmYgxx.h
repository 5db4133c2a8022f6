#pragma once

#include "EmployeeEditor.h"

#include <QWidget>

#include <functional>

class FlexGrid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;
class RunningColumnFit;

// The employee list window: the employees of one department, or of all, one
// row per employee with columns named after record fields; from it the
// employees are added, modified, deleted and counted.
class FrmYgxx : public QWidget
{
    Q_OBJECT
public:
    explicit FrmYgxx(QWidget *parent = nullptr);
    ~FrmYgxx() override;

    // The window's public list operations (other windows call them too).
    static void LoadBmToList(QComboBox *ComBm);
    static void LoadBmToList(QListWidget *ComBm);
    void LoadYglstByBm(const QString &bm, QComboBox *ComBm, QListWidget *Yglst);

    void ComBm_Click();
    void YgxxQd_Click(int row, int col);
    void CmdDel_Click();
    void CmdAdd_Click();
    void CmdModify_Click();
    void EditCmd_Click();
    void Tj_cmd_Click();
    void CmdPrint_Click();
    void Scancmd_Click();
    void HistCmd_Click();
    void Timer1_Timer();

    // Where the record editors come from (none are built in yet).
    static void setEditorFactory(EditorFactory factory);
    // Shows a downloaded photo file (the photo pop-up); the file is removed
    // right after.
    using PhotoShower = std::function<void(const QString &localFile)>;
    void setPhotoShower(PhotoShower shower) { m_showPhoto = std::move(shower); }
    // Shows a finished table modal in the result-grid window, owned by
    // `owner` (this list) on the desktop.
    using TableShower = std::function<void(FlexGrid &table, const QString &caption, QWidget *owner)>;
    void setTableShower(TableShower shower) { m_showTable = std::move(shower); }
    // The record card's employee queries over current and former staff,
    // which the buttons 查询 and 离职 run (owner: this window). The program
    // installs them once for every list window.
    using Query = std::function<void(QWidget *owner)>;
    static void setStaffQueries(Query current, Query former);

    // Runs when the window closes (the camera is let go there).
    void setCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }

    QComboBox *ComBm() const { return m_ComBm; }
    // The department whose list the grid shows ("" when none).
    QString listedDepartment() const;
    QLineEdit *TxtBh() const { return m_TxtBh; }
    QLineEdit *TxtXm() const { return m_TxtXm; }
    QGroupBox *YgqdFrm() const { return m_YgqdFrm; }
    FlexGrid *YgxxQd() const { return m_YgxxQd; }
    QListWidget *BtTmp() const { return m_BtTmp; }
    QListWidget *Zwtmp() const { return m_Zwtmp; }
    QListWidget *Bmtmp() const { return m_Bmtmp; }
    QToolButton *CmdAdd() const { return m_CmdAdd; }
    QToolButton *CmdModify() const { return m_CmdModify; }
    QToolButton *EditCmd() const { return m_EditCmd; }
    QToolButton *CmdDel() const { return m_CmdDel; }
    QToolButton *CmdPrint() const { return m_CmdPrint; }
    QToolButton *Tj_cmd() const { return m_Tj_cmd; }
    QString InputMode() const { return m_InputMode; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setTitles();
    void appendRecordRow(const QString &record, RunningColumnFit &columns);
    void selectDepartment(const QString &department);
    void orderRowsBy(int col, const QStringList &order);
    void showPhoto(const QString &cell);
    void modify(EditorMode mode, const QString &readFailure);
    // `baseline`, when given, receives what the editor builds right after
    // loading `record`.
    std::unique_ptr<EmployeeEditor> openEditor(EditorMode mode, const QString &tag, const QString &record,
                                               QString *baseline = nullptr);
    // What a fresh editor of `mode` builds from `record` untouched.
    QString untouchedRecord(EditorMode mode, const QString &record);
    // Shows the editor owned by the list and waits until the operator has
    // closed it; false when the list went meanwhile.
    bool waitForEditor(EmployeeEditor &editor);
    // The checks and the detailed record of an add; false, with the reason
    // told, when the editor's content cannot be stored as it stands.
    bool addStorable(EmployeeEditor &editor, QString &R, QString &dept, QString &num);
    void editorHidden();
    void ShowOwnedEditor(QWidget *editor);
    int rowOfNumber(const QString &number) const;
    // The row highlighted with its number and name in the boxes, so that the
    // edit buttons open the employee the operator sees chosen.
    void selectEmployeeRow(int row);
    // The stored employee appended as the list's last row and chosen.
    void appendStoredRow(const QString &record);

    QComboBox *m_ComBm = nullptr;
    QLineEdit *m_TxtBh = nullptr;
    QLineEdit *m_TxtXm = nullptr;
    QGroupBox *m_YgqdFrm = nullptr;
    FlexGrid *m_YgxxQd = nullptr;
    QListWidget *m_BtTmp = nullptr;
    QListWidget *m_Zwtmp = nullptr;
    QListWidget *m_Bmtmp = nullptr;
    QToolButton *m_CmdAdd = nullptr;
    QToolButton *m_CmdModify = nullptr;
    QToolButton *m_EditCmd = nullptr;
    QToolButton *m_CmdDel = nullptr;
    QToolButton *m_Scancmd = nullptr;
    QToolButton *m_HistCmd = nullptr;
    QToolButton *m_CmdPrint = nullptr;
    QToolButton *m_Tj_cmd = nullptr;
    QTimer *m_Timer1 = nullptr;
    QString m_InputMode;
    bool m_editorOpen = false;
    bool m_mayEdit = false;
    PhotoShower m_showPhoto;
    TableShower m_showTable;
    std::function<void()> m_closeHook;
};

// The staffing table: per department the employees of the brief file and
// their spread over the posts (the given posts first, then every other post
// in the order met), a total row last.
// The roster: the list's first five columns and the 57 top-level fields of
// each listed employee's detailed record.
const QStringList &RosterTitles();
// `stopped` is asked after each record read; true ends the fill.
void FillRoster(FlexGrid &roster, const FlexGrid &list, const std::function<bool()> &stopped = {});

// Every employee counts, whatever EmplMax holds: the table's sums are
// figures, not a list. A department whose list could not be read makes the
// result false.
bool FillStaffingTable(FlexGrid &table, const QStringList &departments, const QStringList &posts);
