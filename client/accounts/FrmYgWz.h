#pragma once

#include "StaffWindow.h"

#include <QStringList>
#include <functional>

class FlexGrid;
class IssuePanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QTimer;
class QToolButton;

// The materials window "员工领用物资管理": every material entry of every
// employee of a department (or of all departments) on a row of its own with
// the employee's data beside it, the printout, the materials query, and the
// issue panel of one employee opened by a double click on a row.
class FrmYgWz : public StaffWindow
{
    Q_OBJECT

public:
    explicit FrmYgWz(QWidget *parent = nullptr);
    ~FrmYgWz() override;

    void ComBm_Click();
    void WzxxQd_Click();
    void WzxxQd_DblClick();
    void CmdPrint_Click();
    void Scancmd_Click();

    QCheckBox *JzFlag() const { return m_JzFlag; }
    QGroupBox *YgqdFrm() const { return m_YgqdFrm; }
    FlexGrid *WzxxQd() const { return m_WzxxQd; }
    IssuePanel *WzFrm() const { return m_WzFrm; }
    FlexGrid *WzQd() const;
    QToolButton *Scancmd() const { return m_Scancmd; }

    // Called after each employee's rows are appended (tests stop a build).
    void setEmployeeObserver(std::function<void()> observer) { m_employeeObserver = std::move(observer); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    // The rows of one employee's detail record.
    void AddYgWzRows(const QString &record);

    QCheckBox *m_JzFlag = nullptr;
    QGroupBox *m_YgqdFrm = nullptr;
    FlexGrid *m_WzxxQd = nullptr;
    IssuePanel *m_WzFrm = nullptr;
    QToolButton *m_Scancmd = nullptr;
    std::function<void()> m_employeeObserver;
};

// The columns of the issue list: employee fields around the 15 entry fields
// of columns 7 to 21.
const QStringList &IssueListColumns();
constexpr int kFirstEntryCol = 7;
constexpr int kLastEntryCol = 21;
// The employee columns of the materials query's result, before the entry
// fields (which start at column 13).
const QStringList &MaterialQueryEmployeeColumns();
