#pragma once

#include "QueryText.h"

#include <QLabel>
#include <QObject>
#include <QString>

class FlexGrid;
class QComboBox;
class QPushButton;
class QWidget;

// A label the operator can click like the picture button beside it.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The condition half that the query window and the sub-record query window
// share: the entry boxes 关系 (`Rlt`), 对象 (`Fld`), 条件 (`Cnd`) and 目标
// (`Vl`), the condition list `CondGrd` with its header row, and the add,
// clear and search buttons with their labels. The panel checks and adds an
// entry, removes a row and builds the condition form; the windows decide
// what their buttons and keys do with it.
class ConditionPanel : public QObject
{
    Q_OBJECT
public:
    // What is left in 关系 after an add: "并且" in the query window, the
    // empty text in the sub-record window. The sub-record window keeps the
    // list's header row fixed also when no condition is listed.
    ConditionPanel(QWidget *window, const QString &relationAfterAdd, bool headerAlwaysFixed);

    QComboBox *Rlt() const { return m_Rlt; }
    QComboBox *Fld() const { return m_Fld; }
    QComboBox *Cnd() const { return m_Cnd; }
    QComboBox *Vl() const { return m_Vl; }
    FlexGrid *CondGrd() const { return m_CondGrd; }
    QPushButton *Add_cmd() const { return m_Add_cmd; }
    ClickLabel *Add_lb() const { return m_Add_lb; }
    QPushButton *Clear_cmd() const { return m_Clear_cmd; }
    ClickLabel *Clear_lb() const { return m_Clear_lb; }
    QPushButton *Search_cmd() const { return m_Search_cmd; }
    ClickLabel *Search_lb() const { return m_Search_lb; }

    // The caller's display name of the record name (`Fld`'s Tag): a
    // condition on it is written on "记录名".
    QString fldTag() const { return m_fldTag; }
    void setFldTag(const QString &tag) { m_fldTag = tag; }

    int conditionCount() const;
    QList<QueryConditionRow> conditions() const;
    // The condition form of the list, "" for an empty list.
    QString conditionText() const;

    // The entry added as a condition, with the checks, the date question and
    // the messages of the query windows.
    void addCondition();
    // Removes a condition row (1 or more), moving the rows below up.
    void removeCondition(int row);
    // Only the header row stays.
    void clearConditions();
    // Add is possible: a field and a relation word, and a target where the
    // word needs one.
    bool entryComplete() const;
    // The entry boxes back to their start (关系 as after an add).
    void resetEntry();
    // The design state: empty list, entry reset, empty target history.
    void reset();

    // Enter in 关系, 对象 and 条件: open the list when empty, else move on;
    // other typed characters are dropped (these boxes take picks only).
    // Enter in 目标 is the window's: it gets `vlEnter`.
    void setVlEnter(std::function<void()> onEnter) { m_vlEnter = std::move(onEnter); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QString m_relationAfterAdd;
    bool m_headerAlwaysFixed;
    QComboBox *m_Rlt;
    QComboBox *m_Fld;
    QComboBox *m_Cnd;
    QComboBox *m_Vl;
    FlexGrid *m_CondGrd;
    QPushButton *m_Add_cmd;
    ClickLabel *m_Add_lb;
    QPushButton *m_Clear_cmd;
    ClickLabel *m_Clear_lb;
    QPushButton *m_Search_cmd;
    ClickLabel *m_Search_lb;
    QString m_fldTag;
    std::function<void()> m_vlEnter;
};

// Where the window's keys move the focus on to.
void FocusNext(QWidget *from);
