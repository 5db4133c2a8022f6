#pragma once

#include "Prompt.h"

#include "ConditionWindow.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

class ConditionPanel;
class FlexGrid;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class ClickLabel;

// The common query window. A caller fills the field list `Fld` (as a rule
// "记录名" first) and its Tag, optionally the caption and the date frame,
// shows the window modal and reads the query text from `Tag()`: the
// condition form when the operator listed conditions, else the keyword form;
// "" after a cancel.
//
// The window also carries the searches that run a query into a grid:
// `CmnSearch` into the result window `CmnGrd`, `CmnSearchToGrid` into the
// caller's grid. Calling order: prepare, showModal, read Tag (empty: stop);
// show CmnGrd, prepare its Grd (field names in row 0); Cflg = 0 and one
// CmnSearch per file while Cflg stays 0, yielding between files; hide CmnGrd;
// then ShowSearchResult(Cflg).
class CmnQuery : public ConditionWindow
{
    Q_OBJECT
public:
    static CmnQuery &instance();

    void showModal(QWidget *owner = nullptr);

    // The operation-log writer of a finished query (content, remark). The
    // program's is the login window's SaveLogRec.
    void setLogWriter(std::function<void(const QString &, const QString &)> writer)
    {
        m_logWriter = std::move(writer);
    }

    // Searches. Cflg becomes 1 when the operator stops the search or it
    // fails; the caller sets it to 0 before its loop.
    void CmnSearch(const QString &DBname, const QString &SUBJname, const QString &M, int RecNumCol, qint16 &Cflg);
    void CmnSearchToGrid(const QString &DBname, const QString &SUBJname, const QString &M, int RecNumCol,
                         qint16 &Cflg, FlexGrid &Grd, QWidget &CmdStop);
    // The ready-made employee query over the item "市场部" of the given
    // employee file (an empty name finds nothing); `owner` owns the query
    // and the result window on the desktop.
    void Ygxx_Scan_proc(const QString &employeeFile = QString(), QWidget *owner = nullptr);

    // Handlers.
    void Add_cmd_Click();
    void Clear_cmd_Click();
    void Search_cmd_Click();
    void CondGrd_DblClick();
    void Timer1_Timer();

    QGroupBox *Kscxtj() const { return m_Kscxtj; }
    QComboBox *BxTj() const { return m_BxTj; }
    QComboBox *RxTj() const { return m_RxTj; }
    QComboBox *PcTj() const { return m_PcTj; }
    QGroupBox *DateFrm() const { return m_DateFrm; }
    QDateEdit *StDay() const { return m_StDay; }
    QDateEdit *EndDay() const { return m_EndDay; }
    QLabel *Image1() const { return m_Image1; }
    QTimer *Timer1() const { return m_Timer1; }

protected:
    void clearOnClose() override;
    void Form_Load() override;

private:
    friend CmnQuery &ProgramWindow<CmnQuery>();
    CmnQuery();
    void buildWindow();

    QGroupBox *m_Kscxtj = nullptr;
    QComboBox *m_BxTj = nullptr;
    QComboBox *m_RxTj = nullptr;
    QComboBox *m_PcTj = nullptr;
    QGroupBox *m_DateFrm = nullptr;
    QDateEdit *m_StDay = nullptr;
    QDateEdit *m_EndDay = nullptr;
    QLabel *m_Image1 = nullptr;
    QTimer *m_Timer1 = nullptr;
    std::function<void(const QString &, const QString &)> m_logWriter;
};

// How a search into the result window shows itself there: the handshake
// tag "Wait", the stop button, and "Abort" as the stop.
struct SearchRun;
SearchRun ResultWindowSearchRun();

// The end of a search into the result window: hides it; rows found are
// shown (CmnGrd's tag "Check" and its modal showing), after a note when the
// search was stopped or failed on the way; without rows the operator reads
// "没有找到满足条件的信息！", or that the search was stopped or failed.
// The caller unloads the window afterwards.
void ShowSearchResult(qint16 Cflg, QWidget *owner = nullptr, const QString &title = QStringLiteral("重新查询"),
                      Prompt::Icon icon = Prompt::NoIcon);

// The keyword boxes' tooltip: must, may or must-not.
QString KeywordTip(int which);
