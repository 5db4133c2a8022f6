#pragma once

#include "ModalDisplay.h"

#include <QString>
#include <QWidget>

class ConditionPanel;
class FlexGrid;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTimer;
class ClickLabel;

// The sub-record query window: conditions on the entries of one list field
// of a record ("物资领用" and its numbered entries, say). A caller registers
// each list field with its sub-field names (set `FlmcQd`'s text, fill `Fld`,
// SaveFldList), shows the window modal and passes its Tag as `mSub` to
// CmnSearchSub, which lists one row per matching entry of every record the
// main query finds.
class CmnSubQuery : public QWidget
{
    Q_OBJECT
public:
    static CmnSubQuery &instance();

    // The sub-record query text: the condition form followed by
    // "<记录查询字段>" field "</记录查询字段>"; "" when no condition was set.
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString FldTag() const;
    void setFldTag(const QString &tag);

    // Remembers the entries of `Fld` as the sub-fields of the selected
    // `FlmcQd` entry; a field registered again keeps the later list.
    void SaveFldList();
    // Loads the selected field's sub-fields into `Fld`.
    void FlmcQd_Click();
    // The registrations, as tagged text (tests).
    QString subFieldLists() const { return m_subFieldLists; }

    // CmnSearch with one grid row per matching sub-record: columns before
    // SubCol from the main record, from SubCol on from the entry. Without
    // "记录查询字段" in mSub this is CmnSearch itself.
    void CmnSearchSub(const QString &DBname, const QString &SUBJname, const QString &M, int RecNumCol,
                      qint16 &Cflg, const QString &mSub, int SubCol);

    void showModal(QWidget *owner = nullptr);
    ModalDisplay &modalDisplay() { return m_modal; }
    void Unload();

    void Add_cmd_Click();
    void Clear_cmd_Click();
    void Search_cmd_Click();
    void CondGrd_DblClick();
    void Timer1_Timer();

    ConditionPanel &panel() const { return *m_panel; }
    QComboBox *FlmcQd() const { return m_FlmcQd; }
    QComboBox *Rlt() const;
    QComboBox *Fld() const;
    QComboBox *Cnd() const;
    QComboBox *Vl() const;
    FlexGrid *CondGrd() const;
    QPushButton *Add_cmd() const;
    QPushButton *Clear_cmd() const;
    QPushButton *Search_cmd() const;
    QTimer *Timer1() const { return m_Timer1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CmnSubQuery();
    void Form_Load();

    ConditionPanel *m_panel = nullptr;
    QGroupBox *m_Zhcxtj = nullptr;
    QComboBox *m_FlmcQd = nullptr;
    QTimer *m_Timer1 = nullptr;
    QString m_subFieldLists;
    QString m_tag;
    ModalDisplay m_modal;
};

constexpr int kMaxSubRecordsPerRecord = 1000;
constexpr int kMaxSubFieldNames = 1000;
