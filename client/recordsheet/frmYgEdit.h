#pragma once

#include "SheetRecord.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class FlexGrid;
class UnseenStarts;
class QAbstractButton;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QScrollBar;
class QTabWidget;
class QTimer;
class BarCodeMaker;
class SheetPicture;
namespace YgEditParts {
struct ControlDesc;
}

// The table-mode editor "员工信息" of one employee's record: the personal
// information sheet with its summary cells and in-cell grids, and the pop-up
// frame with the other lists. The employee list loads a fresh window for each
// use, hands a record in through SetYgxx, waits while the window is shown and
// takes the result back through GetYgxx, Tag, YgBh and Ygbm.
class frmYgEdit : public QWidget
{
    Q_OBJECT
public:
    explicit frmYgEdit(QWidget *parent = nullptr);
    ~frmYgEdit() override;

    void SetYgxx(const QString &Rec);
    void GetYgxx(QString &Rec);

    // The hand-over marker: " " a new employee, the stored record text of an
    // existing one, "" once the operator declined to save.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The employee list's window and buttons that closing gives back.
    void setCaller(QWidget *list, QWidget *cmdAdd, QWidget *cmdModify);
    // Run once the window has hidden itself after the operator closed it.
    void setHiddenHandler(std::function<void()> handler) { m_hidden = std::move(handler); }

    // The operator's answers to the card swipes (an empty text when
    // cancelled); a dialog unless a test installs its own.
    using InputBox = std::function<QString(const QString &prompt, const QString &title, const QString &answer)>;
    void setInputBox(InputBox box) { m_inputBox = std::move(box); }
    // The photo file the operator picks; a file dialog unless a test installs
    // its own.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }
    // Opens the finished card printout; the print engine's preview unless a
    // test installs its own.
    void setPreview(std::function<void()> preview) { m_preview = std::move(preview); }
    // The operation log; the login window's unless a test installs its own.
    using LogWriter = std::function<void(const QString &content, const QString &remark)>;
    void setLogWriter(LogWriter log) { m_log = std::move(log); }

    // The controls by the names the record and the handlers use.
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    // The one lookup of the window's controls by name, typed: nullptr when
    // the name names no control of that kind. Every name the window's code
    // uses is checked to exist, with its kind, by the window's tests.
    template<typename W>
    W *ctl(const QString &name) const
    {
        return qobject_cast<W *>(m_controls.value(name));
    }
    QLineEdit *edit(const QString &name) const;
    QComboBox *combo(const QString &name) const;
    QDateEdit *date(const QString &name) const;
    FlexGrid *grid(const QString &name) const { return m_grids.value(name); }
    QPushButton *button(const QString &name) const;
    QLineEdit *Fldy(int i) const { return m_fldy.value(i); }
    QLineEdit *Gzdd(int i) const { return m_gzdd.value(i); }
    QLineEdit *Wzpb(int i) const { return m_wzpb.value(i); }
    QLabel *ImgZp() const { return m_imgZp; }
    QFrame *QtxxFrm() const { return m_qtxxFrm; }
    QTabWidget *YgxxTab() const { return m_ygxxTab; }
    QScrollBar *Wlzw_Vsl() const { return m_vsl; }
    QWidget *picWlzw() const;
    QWidget *ParWlzw_Wlzw() const { return m_viewport; }
    QTimer *Timer1() const { return m_timer1; }
    // The Tags the editor keeps on controls: a combo's loaded value, the card
    // number on CmdKaH, the photo file on ImgZp.
    QString controlTag(const QString &name) const { return m_controlTags.value(name); }
    void setControlTag(const QString &name, const QString &tag) { m_controlTags[name] = tag; }

    // What each control shows, by name, as GetYgxx reads it.
    QString shownText(const QString &name) const;
    void setShownText(const QString &name, const QString &text);

    // The period buffer shared by every use of the editor in this run.
    static QString &periodBuffer();

    // The handlers other windows and the tests run by name.
    void Form_Unload(bool &Cancel);
    // The deposit fields hold amounts, the summary cells' amounts, counts and
    // dates hold what they must; false, with the field named, when one does
    // not, and the window stays open for the operator to mend it.
    bool valuesStorable();
    void Qtxx_cmd_Click();
    void LdbzCmd_Click();
    void WzlyCmd_Click();
    void DdqkCmd_Click();
    void Hide_cmd_Click();
    void YgxxTab_LostFocus();
    void Wlzw_Vsl_Change();
    void Timer1_Timer();
    void YgXm_GotFocus();
    void CmdKaH_Click();
    void Sfzh_LostFocus();
    void CmdBarCode_Click();
    void CmdShX_Click();
    void ImgZp_Click();
    void AddGzjl_Click();
    void ZtSd_Click();
    void KbSd_Click();
    void TjSd_Click();
    void ScSd_Click();
    void Qksd_Click();
    void Gzjl_Click();
    void DelGzjl_Click();
    void AddFl_Click();
    void Flqd_Click();
    void DelFl_Click();
    void AddJc_Click();
    void Jcjl_Click();
    void DelJc_Click();
    void AddPxjl_Click();
    void Pxjl_Click();
    void DelPxjl_Click();
    void AddWz_Click();
    void ModWz_Click();
    void DelWz_Click();
    void WzQd_Click();
    void Ysbzj_LostFocus();
    void Ysje_LostFocus();
    void Ygbm_LostFocus();
    // Part-time post 1 or 2 left.
    void JzBm_LostFocus(int which);
    void Zt_Click();
    void LoadGzddCells();
    void LoadFldyCells();
    void LoadWzpbCells();
    void Fldy_GotFocus(int i);
    void Fldy_LostFocus(int i);
    void Gzdd_GotFocus(int i);
    void Wzpb_GotFocus(int i);
    // A key of the in-cell grids Grjl and Jtqk, as its character code.
    void SheetGrid_KeyPress(FlexGrid &g, int keyAscii);
    void SheetGrid_LeaveCell(FlexGrid &g);
    void SheetGrid_EnterCell(FlexGrid &g);
    void cmdSinglePrint_Click();
    void DygsQd_DblClick();
    // The card cells of the printout, in print order, with the texts the
    // window shows now.
    QList<QPair<int, QString>> CardCells() const;
    QWidget *DygsXz() const { return m_dygsXz; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildSheet();
    void buildPopup();
    void Form_Load();
    QWidget *makePage(int tab);
    QLineEdit *addEdit(const QString &name);
    QComboBox *addCombo(const QString &name, const QStringList &items, bool listOnly);
    QDateEdit *addDate(const QString &name);
    FlexGrid *addGrid(const QString &name);
    QPushButton *addButton(const QString &name, const QString &caption);
    QWidget *addControl(const YgEditParts::ControlDesc &desc);
    void setUpGrids();
    void loadDepartments();
    void loadPosts();
    QString setting(const QString &name, const QString &fallback) const;
    void saveLog(const QString &content, const QString &remark);
    void deletePhotoFile();
    void showPhoto(const QString &file);
    // Summary-cell rules.
    void Fldy_Change(int i);
    void Gzdd_Change(int i);
    void Wzpb_Change(int i);
    int welfareRow(int kind) const;
    int materialRow(const QString &kind) const;
    int namedMaterialRow() const;
    // A summary cell whose text is stored in a list row as an amount, a
    // count or a date, with the name the operator is told when it holds none.
    struct StoredCell
    {
        QLineEdit *box;
        QString field;
        bool date;
    };
    QList<StoredCell> storedValueCells() const;
    void setCell(FlexGrid &g, int row, const QString &header, const QString &text);
    QString cell(const FlexGrid &g, int row, const QString &header) const;
    void Ysbzj_Change();
    void setBalanceByValue();
    void Lysl_Change();
    void loadMaterialRow(int row);
    // Writes the material panel into the grid's row and logs it.
    void storeMaterialRow(int row, const QString &logContent);
    QString materialRemark() const;
    bool CheckCardInUse(const QString &card);
    // The departments the department choice offers, and the file of the
    // brief records the number and card searches read.
    QStringList departmentNames() const;
    QString briefFile() const;
    void Cjgz_Change();
    void Htsx_Change();
    void Htjz_Change();
    void Fl_Change();
    void FlJe_Change();
    void addChangeRow(const QString &from, const QString &note, const QString &post, const QString &into,
                      const QString &intoPost);
    void Drbm_GotFocus();
    void Drzw_GotFocus();

    QString m_tag;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, FlexGrid *> m_grids;
    QHash<QString, QString> m_controlTags;
    QList<QLineEdit *> m_fldy;
    QList<QLineEdit *> m_gzdd;
    QList<QLineEdit *> m_wzpb;
    QList<QRadioButton *> m_kqfs;
    QList<QCheckBox *> m_xq;
    QLabel *m_imgZp = nullptr;
    QRect m_photoFrame;
    QString m_ownPhoto; // a downloaded copy or camera still the window made
    QFrame *m_qtxxFrm = nullptr;
    QTabWidget *m_ygxxTab = nullptr;
    // Record fields still at the starting text they were given on loading
    // and never on screen.
    UnseenStarts *m_unseenStarts = nullptr;
    QScrollBar *m_vsl = nullptr;
    QWidget *m_viewport = nullptr;
    SheetPicture *m_sheet = nullptr;
    QWidget *m_dygsXz = nullptr;
    QTimer *m_timer1 = nullptr;
    QPointer<QWidget> m_callerWindow;
    QPointer<QWidget> m_callerAdd;
    QPointer<QWidget> m_callerModify;
    InputBox m_inputBox;
    std::function<QString()> m_chooseFile;
    std::function<void()> m_preview;
    std::function<void()> m_hidden;
    LogWriter m_log;
    bool m_loadingCells = false;
    bool m_loadingRecord = false;
    // The pickers of 参加工作, 复转时间, 合同生效 and 合同截止 whose date was
    // loaded or picked; the others show their start but hold no date.
    QSet<QString> m_datesEntered;
    QHash<QObject *, std::function<void()>> m_focusIn;
    QHash<QObject *, std::function<void()>> m_focusOut;
    QString m_wzpb0Typed; // the material name typed into the sheet, applied when the cell is left
};
