#pragma once

#include "GridPrintout.h"
#include "ModalDisplay.h"

#include <QString>
#include <QWidget>

#include <functional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class ChooserList;

// The common result window "参考清单". Callers fill its hidden data grid
// `Grd` (row 0 the field names, one record a row) and hand over; the operator
// sees the view `GrdView` of the columns ticked in the chooser `SelList`, in
// the chooser's order, with statistics of the column under the mouse, the
// text export and the printout.
//
// The handshake with a search runs through the Tag of `Timer1` (timerTag):
// "Wait" while a search fills `Grd` (the window shows the raw grid and its
// counts), "Abort" when the operator stops it (stop button or close), and
// "Check" from the caller once `Grd` is complete (the chooser and the view
// are built from it).
//
// One object for the whole run. A close that goes through is an unload: the
// controls take their design values again, the object and `DblClkIgnore`
// stay.
class CmnGrd : public QWidget
{
    Q_OBJECT
public:
    static CmnGrd &instance();

    // 0: a double click on the view hides the window; anything else: it
    // does nothing. Set by callers, never reset during a run.
    int DblClkIgnore() const { return m_dblClkIgnore; }
    void setDblClkIgnore(int value) { m_dblClkIgnore = value; }

    // Shows a copy of the caller's grid (its selected rows when a block of
    // data rows is selected, else all rows; always all columns) modal under
    // the caption `Title`, and unloads the window afterwards. A grid with only
    // its header row shows nothing.
    void CmnGrdPrint(const FlexGrid &Grd, const QString &Title);

    // Rebuilds the chooser from the data grid (ticked: columns holding data)
    // and then the view; earlier alignment markers are lost.
    void LoadFieldList();
    // The view afresh from the data grid and the chooser's ticks.
    void RebuildView();

    QString timerTag() const { return m_timerTag; }
    void setTimerTag(const QString &tag) { m_timerTag = tag; }
    // One tick of Timer1 (the timer calls it; tests may too).
    void Timer1_Timer();

    // Shows the window modal and returns when it is hidden or unloaded.
    void showModal(QWidget *owner = nullptr);
    // A search's showing: the window is shown modal once, before the search
    // fills it, so the rows appear and the search can be stopped ...
    void openForSearch(QWidget *owner = nullptr);
    // ... and afterwards, with rows found, it waits for the operator where it
    // stands ("Check"); without, it hides. True when it waited.
    bool presentSearch(bool found, QWidget *owner = nullptr);
    ModalDisplay &modalDisplay() { return m_modal; }
    // Closes the window by the close rules; true when it was unloaded.
    bool Unload();

    // The save dialog of the text export: returns the chosen file, or "" for
    // a cancel. Tests put their own in place; headless the default cancels.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &defaultName, const QString &filter)>;
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    // The preview the printout opens on the recorded job (modal); tests put
    // their own in place. The default is the print engine's preview.
    void setPreview(std::function<void()> preview) { m_preview = std::move(preview); }
    // The settings tab read as the printout reads it.
    GridPrintSettings printSettings() const;

    // Click handlers (the buttons call them).
    void AutoSet_Click();
    void AllSet_Click();
    void AllClr_Click();
    void CmdStop_Click();
    void FileSave_Click();
    void PrtSet_Click();
    void Print_cmd_Click();
    void AligList_Click();

    // The controls.
    FlexGrid *Grd() const { return m_Grd; }
    FlexGrid *GrdView() const { return m_GrdView; }
    FlexGrid *StatusGrd() const { return m_StatusGrd; }
    QListWidget *SelList() const;
    QListWidget *AligList() const { return m_AligList; }
    QPushButton *AutoSet() const { return m_AutoSet; }
    QPushButton *AllSet() const { return m_AllSet; }
    QPushButton *AllClr() const { return m_AllClr; }
    QPushButton *CmdStop() const { return m_CmdStop; }
    QPushButton *FileSave() const { return m_FileSave; }
    QPushButton *PrtSet() const { return m_PrtSet; }
    QPushButton *Print_cmd() const { return m_Print_cmd; }
    QProgressBar *PercentBar() const { return m_PercentBar; }
    QTabWidget *PrtPar() const { return m_PrtPar; }
    QTimer *Timer1() const { return m_Timer1; }

    // The print settings tab.
    QLineEdit *wd() const { return m_wd; }
    QLineEdit *ht() const { return m_ht; }
    QLineEdit *lm() const { return m_lm; }
    QLineEdit *rm() const { return m_rm; }
    QLineEdit *tm() const { return m_tm; }
    QLineEdit *bm() const { return m_bm; }
    QComboBox *SepFlg() const { return m_SepFlg; }
    QCheckBox *AutoAdj() const { return m_AutoAdj; }
    QComboBox *font1() const { return m_font1; }
    QLineEdit *fsiz1() const { return m_fsiz1; }
    QLineEdit *lw1() const { return m_lw1; }
    QComboBox *font2() const { return m_font2; }
    QLineEdit *fsiz2() const { return m_fsiz2; }
    QLineEdit *lw2() const { return m_lw2; }
    QLineEdit *bt() const { return m_bt; }
    QComboBox *font3() const { return m_font3; }
    QLineEdit *fsiz3() const { return m_fsiz3; }
    QCheckBox *fbld() const { return m_fbld; }
    QLineEdit *Bgap() const { return m_Bgap; }
    QLineEdit *ym() const { return m_ym; }
    QLineEdit *yj() const { return m_yj; }

    // The window's pointer is the hourglass (a printout, the font listing or
    // a copy runs): the window refuses to close.
    bool busy() const;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <typename Window>
    friend Window &ProgramWindow();
    CmnGrd();
    void buildWindow();
    QWidget *buildPrintSettings();
    // The design values of every control, as a load gives them.
    void Form_Load();
    void firstActivation();
    // The close rules; true when the window may go (it is then unloaded).
    bool mayClose();
    void fillChooser(bool tickOnlyFilled);
    void onSelListMouseDown();
    void onSelListMouseUp(int row);
    void onViewClick(int row, int col);
    void onViewDoubleClick();
    void onViewCellEntered();
    void onStatusGrdClick();
    void setAllTicks(bool ticked);

    FlexGrid *m_Grd = nullptr;
    FlexGrid *m_GrdView = nullptr;
    FlexGrid *m_StatusGrd = nullptr;
    ChooserList *m_SelList = nullptr;
    QListWidget *m_AligList = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QPushButton *m_AutoSet = nullptr;
    QPushButton *m_AllSet = nullptr;
    QPushButton *m_AllClr = nullptr;
    QPushButton *m_CmdStop = nullptr;
    QPushButton *m_FileSave = nullptr;
    QPushButton *m_PrtSet = nullptr;
    QPushButton *m_Print_cmd = nullptr;
    QProgressBar *m_PercentBar = nullptr;
    QTabWidget *m_PrtPar = nullptr;
    QTimer *m_Timer1 = nullptr;

    QLineEdit *m_wd = nullptr, *m_ht = nullptr, *m_lm = nullptr, *m_rm = nullptr, *m_tm = nullptr,
              *m_bm = nullptr;
    QComboBox *m_SepFlg = nullptr;
    QCheckBox *m_AutoAdj = nullptr;
    QComboBox *m_font1 = nullptr, *m_font2 = nullptr, *m_font3 = nullptr;
    QLineEdit *m_fsiz1 = nullptr, *m_lw1 = nullptr, *m_fsiz2 = nullptr, *m_lw2 = nullptr, *m_bt = nullptr,
              *m_fsiz3 = nullptr, *m_Bgap = nullptr, *m_ym = nullptr, *m_yj = nullptr;
    QCheckBox *m_fbld = nullptr;

    QString m_timerTag;
    int m_dblClkIgnore = 0;
    bool m_filling = false;
    int m_dragStart = -1;
    int m_statCol = 0;
    int m_statRow = 0;
    // A rebuild asked for while one runs (its yields let ticks through)
    // makes the running one start again instead of interleaving with it.
    bool m_rebuilding = false;
    bool m_rebuildAgain = false;
    ModalDisplay m_modal;
    SaveDialog m_saveDialog;
    std::function<void()> m_preview;
};

// The next alignment marker of an entry: none, "->", "<-", "<>", " -", none.
QString CycleAlignMarker(const QString &entry);
