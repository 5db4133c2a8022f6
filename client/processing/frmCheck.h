#pragma once

#include "ProcessingTools.h"

#include <QString>
#include <QWidget>

class DayProcessing;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

// The day-check window "员工考勤纪录检查处理": one day's punches, absences,
// day statistics per employee and per shift, and everyone's attendance
// periods with those that apply on the day marked. Punches are corrected by
// clicks; a correction is written back into the punch's record at once and
// marks, never removes, the punch.
//
// The automatic check, the absence generation and editing and the day
// statistics work on the same controls; their buttons are here and enabled,
// their handlers belong to the rest of the day's processing.
class frmCheck : public QWidget
{
    Q_OBJECT
public:
    explicit frmCheck(QWidget *parent = nullptr);
    ~frmCheck() override;

    // The opening sequence: grids, period table, employee rows, yesterday.
    void Form_Load();

    // Loads the punch and absence lists of the date in ChkDate unless that
    // date is loaded already.
    void LoadDayLists();
    // Empties the grid down to its title row and adds one row per
    // attendance period of every employee of the detailed employee file.
    void LoadKqsdQd(FlexGrid &Grd);
    // One click on a punch cell; SaveKqRec writes the row back. A
    // correction the server did not take is told and taken off the row.
    void SetKqCell(int row, int column);
    // False (after a message) when the punch's record could not be read or
    // written; a row that names no punch has nothing to write.
    bool SaveKqRec(int row = -1);
    // The automatic check's marks: MarkKqRow toggles a row's 标记 in the grid
    // as a click on it does; StoreKqMarks stores every row marked since, the
    // reads of all of them and then their writes pipelined, and takes a mark
    // its record did not take off its row again (after a message each).
    void MarkKqRow(int row);
    void StoreKqMarks();

    // Handlers (the controls call them; tests may too).
    void ChkDate_Change();
    void Dqrq_Change();
    void Kqqd_Click(int row, int col);
    void Kqqd_DblClick(int row, int col);
    void Limit_LostFocus(QLineEdit *box);
    void FileButton_Click(FlexGrid *grid);
    void PrtButton_Click(FlexGrid *grid);
    // The title of a grid's export and print.
    QString ListTitle(const FlexGrid *grid) const;
    // The default file name of an export: title, today "yyMMdd", ".txt".
    static QString ExportName(const QString &title);

    // A handler of the window waits for the server or yields.
    bool busy() const;
    DayProcessing *dayProcessing() const { return m_day; }

    QTabWidget *KqTab() const { return m_KqTab; }
    QStatusBar *StatusBar1() const { return m_StatusBar1; }
    QDateEdit *ChkDate() const { return m_ChkDate; }
    FlexGrid *Kqqd() const { return m_Kqqd; }
    FlexGrid *KqqqQd() const { return m_KqqqQd; }
    FlexGrid *KqtjQd() const { return m_KqtjQd; }
    FlexGrid *KqbcQd() const { return m_KqbcQd; }
    FlexGrid *KqsdQd() const { return m_KqsdQd; }
    QLabel *LstLb() const { return m_LstLb; }
    QLabel *LstLb1() const { return m_LstLb1; }
    QLabel *LstJg() const { return m_LstJg; }
    QLabel *LstBc() const { return m_LstBc; }
    QComboBox *Kqzt() const { return m_Kqzt; }
    QComboBox *Kqbc() const { return m_Kqbc; }
    QLineEdit *Kqsm() const { return m_Kqsm; }
    QLineEdit *CdXe() const { return m_CdXe; }
    QLineEdit *ZtXe() const { return m_ZtXe; }
    QComboBox *QsLb() const { return m_QsLb; }
    QComboBox *Qqbc() const { return m_Qqbc; }
    QComboBox *YgBh() const { return m_YgBh; }
    QComboBox *YgXm() const { return m_YgXm; }
    QComboBox *Qqlb() const { return m_Qqlb; }
    QLineEdit *Qqzs() const { return m_Qqzs; }
    QLineEdit *Qqsm() const { return m_Qqsm; }
    QLineEdit *Qqrq() const { return m_Qqrq; }
    QLineEdit *Jgrq() const { return m_Jgrq; }
    QLineEdit *BcRq() const { return m_BcRq; }
    QLineEdit *Dqrq() const { return m_Dqrq; }
    QLineEdit *Xqt() const { return m_Xqt; }
    QLineEdit *Hsxq() const { return m_Hsxq; }
    QCheckBox *TsGzr() const { return m_TsGzr; }
    QString XqtTag() const { return m_xqtTag; }
    QString HsxqTag() const { return m_hsxqTag; }
    QPushButton *button(const QString &name) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Wait;
    void buildWindow();
    // Loads the date picked while a handler waited, once none waits.
    void showDatePickedDuringWait();
    void attachDayProcessing();
    QPushButton *pictureButton(const QString &name, const QString &caption, const QString &tip);
    void showRowPhoto(int row);
    bool mayRevise() const;
    void setStatus(const QString &text);
    // False when the item could not be read (a missing one reads as empty).
    bool loadItemInto(FlexGrid &grid, const QString &file, const QString &item, bool keepName);
    // The notice of a read that failed: once per action, the opening's
    // reads together.
    void tellReadFailed();
    // One punch row's correction on its way to the punch's record.
    struct KqCorrection;
    KqCorrection correctionOf(int row) const;
    // Reads every correction's record, then writes it corrected (a failed
    // write is tried once more), the requests of each step pipelined;
    // whether each correction is stored. A message for each that is not.
    QList<bool> StoreCorrections(const QList<KqCorrection> &corrections);
    // The row of the correction's punch back as it was before it.
    void takeBack(const KqCorrection &correction);
    // The operator and today's date into the row's reviser cells.
    void stampReviser(int row);
    QList<KqCorrection> m_marks;

    ShellEnv &m_host;
    DayProcessing *m_day = nullptr;
    bool m_loading = false;
    bool m_datePending = false;
    bool m_loadAgain = false;
    bool m_opening = false;
    bool m_openingReadFailed = false;
    QTabWidget *m_KqTab = nullptr;
    QStatusBar *m_StatusBar1 = nullptr;
    QDateEdit *m_ChkDate = nullptr;
    FlexGrid *m_Kqqd = nullptr, *m_KqqqQd = nullptr, *m_KqtjQd = nullptr, *m_KqbcQd = nullptr, *m_KqsdQd = nullptr;
    QLabel *m_LstLb = nullptr, *m_LstLb1 = nullptr, *m_LstJg = nullptr, *m_LstBc = nullptr;
    QComboBox *m_Kqzt = nullptr, *m_Kqbc = nullptr, *m_QsLb = nullptr, *m_Qqbc = nullptr, *m_YgBh = nullptr,
              *m_YgXm = nullptr, *m_Qqlb = nullptr;
    QLineEdit *m_Kqsm = nullptr, *m_CdXe = nullptr, *m_ZtXe = nullptr, *m_Qqzs = nullptr, *m_Qqsm = nullptr,
              *m_Qqrq = nullptr, *m_Jgrq = nullptr, *m_BcRq = nullptr, *m_Dqrq = nullptr, *m_Xqt = nullptr,
              *m_Hsxq = nullptr;
    QCheckBox *m_TsGzr = nullptr;
    QString m_xqtTag, m_hsxqTag;
    QList<QPushButton *> m_buttons;
    QString m_lastPickedDate;
};
