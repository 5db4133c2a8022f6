#pragma once

#include <QWidget>

class ClickLabel;
class FlexGrid;
class QGroupBox;
class QLineEdit;
class QTimer;
class QToolButton;

// The departments window: lists the departments of the employee files and
// adds or deletes them in both files.
class frmBm : public QWidget
{
    Q_OBJECT
public:
    explicit frmBm(QWidget *parent = nullptr);

    void LoadBmQd();
    void AddDepartmentClick();
    void DeleteDepartmentClick();
    void Timer1_Timer();

    FlexGrid *Bmqd() const { return m_Bmqd; }
    QLineEdit *Bmmc() const { return m_Bmmc; }
    QToolButton *CmdAddBm() const { return m_CmdAddBm; }
    QToolButton *CmdDelBm() const { return m_CmdDelBm; }
    ClickLabel *LbAdd() const { return m_LbAdd; }
    ClickLabel *LbDel() const { return m_LbDel; }
    QTimer *Timer1() const { return m_Timer1; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *m_Frame1 = nullptr;
    FlexGrid *m_Bmqd = nullptr;
    QToolButton *m_CmdAddBm = nullptr;
    QToolButton *m_CmdDelBm = nullptr;
    ClickLabel *m_LbAdd = nullptr;
    ClickLabel *m_LbDel = nullptr;
    QLineEdit *m_Bmmc = nullptr;
    QTimer *m_Timer1 = nullptr;
    bool m_zoomed = false;
};
