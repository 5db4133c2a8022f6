#pragma once

#include "StaffWindow.h"

#include <QSet>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QTimer;
class QToolButton;
class WaitScope;

// The deposit account window "员工个人账目管理": a department's staff (and
// the staff of other departments holding a part-time post in it) with their
// outstanding deposit balance, the deduction entry in the account grid, the
// posting into the monthly voucher files, the voucher query, the period
// statistics and the printouts.
class FrmYgZm : public StaffWindow
{
    Q_OBJECT

public:
    explicit FrmYgZm(QWidget *parent = nullptr);
    ~FrmYgZm() override;

    // The voucher file of a date's month, of a voucher number.
    QString ZmDB(const QDate &j) const;
    QString PzZmDB(const QString &Pzh) const;

    // Handlers (the controls call them; tests may too).
    void ComBm_Click();
    void ZmxxQd_Click();
    void ZmxxQd_KeyPress(int &KeyAscii);
    void ZmxxQd_LeaveCell(int row, int col);
    void CmdModify_Click();
    void Scancmd_Click();
    void Tj_cmd_Click();
    void TjCmd_Click();
    void CmdPrint_Click();

    QGroupBox *YgqdFrm() const { return m_YgqdFrm; }
    FlexGrid *ZmxxQd() const { return m_ZmxxQd; }
    QGroupBox *Tjfrm() const { return m_Tjfrm; }
    FlexGrid *TjxxQd() const { return m_TjxxQd; }
    QDateEdit *CxStDate() const { return m_CxStDate; }
    QDateEdit *CxEndDate() const { return m_CxEndDate; }
    QToolButton *TjCmd() const { return m_TjCmd; }
    QToolButton *CmdModify() const { return m_CmdModify; }
    QToolButton *Scancmd() const { return m_Scancmd; }
    QToolButton *Tj_cmd() const { return m_Tj_cmd; }

    // Called for every account-grid row as it is appended (tests stop a
    // load part-way through it).
    void setRowObserver(std::function<void(int row)> observer) { m_rowObserver = std::move(observer); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    // `dept` and `number` name the employee when the record could not be read.
    void appendAccountRow(const QString &record, const QString &dept, const QString &number);
    void bookRow(int r, const WaitScope &scope);
    QString NewPzh();
    void scrollToCurrent();

    QLabel *m_Label1 = nullptr;
    QGroupBox *m_YgqdFrm = nullptr;
    FlexGrid *m_ZmxxQd = nullptr;
    QGroupBox *m_Tjfrm = nullptr;
    FlexGrid *m_TjxxQd = nullptr;
    QDateEdit *m_CxStDate = nullptr;
    QDateEdit *m_CxEndDate = nullptr;
    QLabel *m_Cxlb[2] = {nullptr, nullptr};
    QToolButton *m_TjCmd = nullptr;
    QToolButton *m_CmdModify = nullptr;
    QToolButton *m_Scancmd = nullptr;
    QToolButton *m_Tj_cmd = nullptr;
    bool m_periodSet = false;
    QString m_listedDept; // the department the grid lists
    bool hasUnpostedDeductions() const;
    // Asks before typed, unposted deductions are dropped; true when there are
    // none or the operator lets them go.
    bool mayDropDeductions();
    // False, with the employee and the field told, when the row's posting
    // would leave a value beyond the range a record keeps.
    bool refuseOutOfRange(int r, const QStringList &cells);
    QString m_lastPzh;
    QSet<QString> m_drawnPzh;
    std::function<void(int)> m_rowObserver;
};

// The part-time condition of a department: "兼职部门1" or "兼职部门2" equal
// to it, as the 14 lines the deposit window sends.
QString PartTimeConditionLines(const QString &d);
