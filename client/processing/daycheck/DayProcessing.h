#pragma once

#include <QObject>
#include <QString>

#include <functional>

class FlexGrid;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;

// The controls of the day-check window that the day's processing works on,
// and what it needs of the window and the program.
struct DayCheckControls
{
    QWidget *window = nullptr;
    FlexGrid *Kqqd = nullptr, *KqqqQd = nullptr, *KqtjQd = nullptr, *KqbcQd = nullptr, *KqsdQd = nullptr;
    QLineEdit *CdXe = nullptr, *ZtXe = nullptr, *Qqzs = nullptr, *Qqsm = nullptr, *Qqrq = nullptr,
              *Jgrq = nullptr, *BcRq = nullptr;
    QComboBox *QsLb = nullptr, *Qqbc = nullptr, *YgBh = nullptr, *YgXm = nullptr, *Qqlb = nullptr;
    QLabel *LstLb = nullptr, *LstJg = nullptr, *LstBc = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QAbstractButton *AutoChk = nullptr, *MakeQq = nullptr, *FreshTj = nullptr, *SaveTj = nullptr,
                    *AddQq = nullptr, *DelQq = nullptr;

    // The window's click on a punch cell (toggles 标记 and stores the row).
    std::function<void(int row, int col)> SetKqCell;
    // Writes the punch grid's current row back into its record.
    std::function<void()> SaveKqRec;
    // The automatic check's marks: a row's 标记 toggled in the grid as a
    // click does, and every row marked since stored at once (a mark its
    // record did not take is taken off its row). Without them a mark is a
    // click (SetKqCell).
    std::function<void(int row)> markKqRow;
    std::function<void()> storeKqMarks;
    std::function<QString()> operatorName;
    std::function<void(const QString &content, const QString &remark)> saveLog;
    // A setting of the settings store by its control name (KqxxPath, KqtjLj).
    std::function<QString(const QString &name)> setting;
    // Runs after each run has ended (the window shows a date picked during
    // the run once no run holds it any more).
    std::function<void()> runEnded;
    // How the window fits a grid's columns; AutoFitColumns without it.
    std::function<void(FlexGrid &grid)> fitColumns;
    // Whether the operator may change punches, absences and statistics;
    // every change is allowed without it.
    std::function<bool()> mayRevise;
};

// The automatic check, the absence generation and editing, the day
// statistics and their save, bound to the day-check window's controls. One
// run at a time: a run holds the window's wait (its close waits, its input is
// refused) for as long as it works, a second click on any of its buttons is
// ignored, and a run stops where the window's content changed under it.
class DayProcessing : public QObject
{
    Q_OBJECT
public:
    explicit DayProcessing(DayCheckControls controls, QObject *parent = nullptr);

    // Connects the buttons, the absence grid's clicks and the pickers.
    void bind();
    bool running() const { return m_running; }

    void AutoChk_Click();
    void MakeQq_Click();
    void FreshTj_Click();
    void SaveTj_Click();
    void AddQq_Click();
    void DelQq_Click();
    void KqqqQd_Click(int row, int col);
    void SetQqCell(int row, int col);
    // Keeps the name picker at the number picker's position (and back), and
    // lists the employee's shifts valid on the day.
    void YgBh_Change();
    void YgXm_Change();
    void LoadQqbc();

    void ColorKqQd();
    void ColorQqQd();

private:
    class Run;
    void status(const QString &text);
    void log(const QString &content, const QString &remark);
    QString kqxxPath() const;
    QString today() const;
    QString operatorName() const;
    void fit(FlexGrid &grid);
    bool mayRevise() const { return !c.mayRevise || c.mayRevise(); }
    // True when the day file holds the absence grid.
    bool saveAbsences(const QString &date);
    void keepInStep(const QComboBox *from, QComboBox *to);

    DayCheckControls c;
    bool m_running = false;
    bool m_syncing = false;
};
