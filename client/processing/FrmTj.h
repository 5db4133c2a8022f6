#pragma once

#include "ProcessingTools.h"

#include <QWidget>

#include <map>
#include <optional>

class WaitScope;

class FlexGrid;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;

// The statistics window "考勤统计处理": sums the saved day statistics of a
// range of days per employee (with a "合计" row) and per employee and shift,
// for one department or all of them. Nothing is written back.
class FrmTj : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTj(QWidget *parent = nullptr);
    ~FrmTj() override;

    void Form_Load();
    // Handlers (the controls call them; tests may too).
    void ComBm_Click();
    void CmdTj_Click();
    void CmdStop_Click();
    void CmdFile_Click();
    void CmdPrint_Click();
    // One day "yyyy-MM-dd" added into the grids.
    void AddDayTj(const QString &day);
    void AddDayBc(const QString &day);

    // Called after each day of a run (tests stop a run from here).
    void setDayHook(std::function<void(const QString &day)> hook) { m_dayHook = std::move(hook); }

    // A run or a department load waits for the server.
    bool busy() const;
    QComboBox *ComBm() const { return m_ComBm; }
    QDateEdit *KsDate() const { return m_KsDate; }
    QDateEdit *JsDate() const { return m_JsDate; }
    QTabWidget *SSTab1() const { return m_SSTab1; }
    FlexGrid *KqtjQd() const { return m_KqtjQd; }
    FlexGrid *BctjQd() const { return m_BctjQd; }
    QPushButton *CmdTj() const { return m_CmdTj; }
    QPushButton *CmdStop() const { return m_CmdStop; }
    QPushButton *CmdFile() const { return m_CmdFile; }
    QPushButton *CmdPrint() const { return m_CmdPrint; }
    QString ComBmTag() const { return m_comBmTag; }

protected:

private:
    void buildWindow();
    void resetShiftGrid();
    // False when the window was switched to other content meanwhile.
    bool loadDepartment(const QString &dept, int &number, const WaitScope &scope);
    void finalPass();
    void fitGrids();
    // The cells of a grid as the days of a run add into them.
    class SumGrid;
    void addDayTj(const QString &day, SumGrid &cells);
    void addDayBc(const QString &day, SumGrid &cells);

    ShellEnv &m_host;
    QComboBox *m_ComBm = nullptr;
    QDateEdit *m_KsDate = nullptr, *m_JsDate = nullptr;
    QTabWidget *m_SSTab1 = nullptr;
    FlexGrid *m_KqtjQd = nullptr, *m_BctjQd = nullptr;
    QPushButton *m_CmdTj = nullptr, *m_CmdStop = nullptr, *m_CmdFile = nullptr, *m_CmdPrint = nullptr;
    QString m_comBmTag;
    std::function<void(const QString &)> m_dayHook;
    // A list or day read of the running load or run failed: what it shows
    // is not the whole data.
    bool m_readFailed = false;
    // The shifts of a run that found the per-shift grid's groups all taken,
    // by row, in the order met: the run names them when it ends.
    std::map<int, QStringList> m_leftOutShifts;
};

// The leading number of a cell or field, as the sums read it.
double StatValue(QStringView text);
// A sum as the cells keep it: "#0" or "#0.0".
QString StatText(double value, int decimals);
// The number StatText (value, decimals) reads as, without writing it; none
// for a value written as the plain number.
std::optional<double> StatTextValue(double value, int decimals);
