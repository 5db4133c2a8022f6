#pragma once

#include "ConditionWindow.h"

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
class CmnSubQuery : public ConditionWindow
{
    Q_OBJECT
public:
    static CmnSubQuery &instance();

    // The sub-record query text: the condition form followed by
    // "<记录查询字段>" field "</记录查询字段>"; "" when no condition was set.

    // Remembers the entries of `Fld` as the sub-fields of the selected
    // `FlmcQd` entry; a field registered again keeps the later list.
    void SaveFldList();
    // A caller's registration of one list field: `Fld` emptied, the field
    // added to `FlmcQd` and selected, its sub-fields into `Fld`, SaveFldList.
    void RegisterSubFields(const QString &field, const QStringList &subFields);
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

    void Add_cmd_Click();
    void Clear_cmd_Click();
    void Search_cmd_Click();
    void CondGrd_DblClick();
    void Timer1_Timer();

    QComboBox *FlmcQd() const { return m_FlmcQd; }
    QTimer *Timer1() const { return m_Timer1; }

protected:
    void clearOnClose() override;
    void Form_Load() override;

private:
    friend CmnSubQuery &ProgramWindow<CmnSubQuery>();
    CmnSubQuery();

    QComboBox *m_FlmcQd = nullptr;
    QTimer *m_Timer1 = nullptr;
    QString m_subFieldLists;
};

constexpr int kMaxSubRecordsPerRecord = 1000;
constexpr int kMaxSubFieldNames = 1000;
