#pragma once

#include <QGroupBox>
#include <QHash>
#include <functional>
#include <QStringList>

class ShellEnv;
class FlexGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The issued-materials list "物资领用" of an employee record, by the grid
// convention: row 0 the field tags, one entry a row, column 0 the entry's
// number. Usable by any window that shows the list in a grid.

// The 15 fields of a material entry, in stored order.
const QStringList &MaterialIssueFields();
extern const QString kIssueListField; // "物资领用"
constexpr int kMaxShownIssues = 100;

// Fills the grid (cut back to its header row first) with the entries "01",
// "02", ... of the list up to the first missing or empty one or entry 100:
// column 0 the number "00", every further column the entry's field of the
// column's name. Returns the entries it did not show (after a gap in the
// numbering, beyond the hundredth), in list order, so a save can keep them.
QStringList LoadIssueGrid(FlexGrid &grid, const QString &list);

// The stored form of the grid's entries: each data row one element named by
// its position "00", holding its non-empty cells of columns 1 on by their
// headers; a row without any text adds nothing. `kept` entries follow,
// numbered on.
QString IssueListText(const FlexGrid &grid, const QStringList &kept = {});

// The issue panel of one employee ("WzFrm"): the employee's whole issue
// list in `WzQd`, one set of entry fields, and the buttons to issue, settle
// and delete an entry and to close the panel. Changes stay in the grid
// until the panel closes and the operator agrees to save: the record is then
// read again and only its list "物资领用" is replaced.
//
// Embedding: make the panel (it reads the shell's environment), call OpenFor with
// the employee's department, number and name, and leave the rest to its
// buttons; `closed` tells when it has hidden itself.
class IssuePanel : public QGroupBox
{
    Q_OBJECT

public:
    // Materials: the 15 fields of an entry, the panel reads and saves the
    // record itself, and the deposit due shows the total of the entries'
    // amounts. RecordEditor: the entry carries no deposit of its own (13
    // fields), the embedding editor fills the grid (LoadIssueGrid) and stores
    // it (IssueListText) with the rest of the record, the balance follows the
    // deposit fields alone, and the amount follows quantity and price as they
    // are typed.
    enum class Kind { Materials, RecordEditor };
    explicit IssuePanel(QWidget *parent = nullptr, Kind kind = Kind::Materials);

    // Reads the employee's record and shows the panel with its list; false
    // (and the panel left as it was) when the record cannot be read.
    bool OpenFor(const QString &department, const QString &number, const QString &name);

    void WzQd_Click();
    void AddWz_Click();
    void ModWz_Click();
    void DelWz_Click();
    void ExitCmd_Click();

    // The change mark: "", "增加", "修改" or "删除".
    QString changeMark() const;

    FlexGrid *WzQd() const { return m_WzQd; }
    QComboBox *Lywz() const { return m_Lywz; }
    QLineEdit *Lyxh() const { return m_Lyxh; }
    QDateEdit *Lyrq() const { return m_Lyrq; }
    QComboBox *Lyzt() const { return m_Lyzt; }
    QLineEdit *Lyje() const { return m_Lyje; }
    QLineEdit *Ysbzj() const { return m_Ysbzj; }
    QLineEdit *Ysje() const { return m_Ysje; }
    QComboBox *Lysm() const { return m_Lysm; }
    QLineEdit *Lyjb() const { return m_Lyjb; }
    QLineEdit *Lysl() const { return m_Lysl; }
    QLineEdit *Lydj() const { return m_Lydj; }
    QDateEdit *Lyjsrq() const { return m_Lyjsrq; }
    QLineEdit *Lyjsje() const { return m_Lyjsje; }
    QLineEdit *Lyjsr() const { return m_Lyjsr; }
    QLineEdit *YgBh() const { return m_YgBh; }
    QLineEdit *YgXm() const { return m_YgXm; }
    QLineEdit *Ygbm() const { return m_Ygbm; }
    QLineEdit *YsbzjYe() const { return m_YsbzjYe; }
    QPushButton *AddWz() const { return m_AddWz; }
    QPushButton *ModWz() const { return m_ModWz; }
    QPushButton *DelWz() const { return m_DelWz; }
    QPushButton *ExitCmd() const { return m_ExitCmd; }

signals:
    void closed();

private:
    void buildPanel();
    bool entryComplete();
    void refreshTotals();
    // Columns 1 to 15 of the row from the entry fields.
    void writeRow(int r, const QString &amount);
    void loadRow(int r);
    void logAction(const QString &content);
    void hidePanel();

    struct Binding
    {
        std::function<QString()> get;
        std::function<void(const QString &)> set;
    };

    ShellEnv &m_env;
    Kind m_kind;
    QHash<QString, Binding> m_bindings; // entry field of each column header
    FlexGrid *m_WzQd = nullptr;
    QComboBox *m_Lywz = nullptr;
    QLineEdit *m_Lyxh = nullptr;
    QDateEdit *m_Lyrq = nullptr;
    QComboBox *m_Lyzt = nullptr;
    QLineEdit *m_Lyje = nullptr;
    QLineEdit *m_Ysbzj = nullptr;
    QLineEdit *m_Ysje = nullptr;
    QComboBox *m_Lysm = nullptr;
    QLineEdit *m_Lyjb = nullptr;
    QLineEdit *m_Lysl = nullptr;
    QLineEdit *m_Lydj = nullptr;
    QDateEdit *m_Lyjsrq = nullptr;
    QLineEdit *m_Lyjsje = nullptr;
    QLineEdit *m_Lyjsr = nullptr;
    QLineEdit *m_YgBh = nullptr;
    QLineEdit *m_YgXm = nullptr;
    QLineEdit *m_Ygbm = nullptr;
    QLineEdit *m_YsbzjYe = nullptr;
    QPushButton *m_AddWz = nullptr;
    QPushButton *m_ModWz = nullptr;
    QPushButton *m_DelWz = nullptr;
    QPushButton *m_ExitCmd = nullptr;
    QStringList m_kept;
};
