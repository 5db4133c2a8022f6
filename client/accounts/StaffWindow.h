#pragma once

#include <QWidget>

class ShellEnv;
class FlexGrid;
class QComboBox;
class QListWidget;
class QTimer;
class QToolButton;

// What the deposit account window and the materials window share: the
// department combo with "所有部门" last, the hidden department and post
// order lists of the header click, the stop button of a department load,
// the print button kept enabled by a 500 ms timer. While a handler waits for
// the server the window holds a WaitScope: closing is put off until it ends.
class StaffWindow : public QWidget
{
    Q_OBJECT

public:
    // A handler of the window (a department load, the opening, a posting)
    // waits for the server.
    bool busy() const;

    void CmdStop_Click();
    void Timer1_Timer();

    QComboBox *ComBm() const { return m_ComBm; }
    QListWidget *Bmtmp() const { return m_Bmtmp; }
    QListWidget *Zwtmp() const { return m_Zwtmp; }
    QToolButton *CmdStop() const { return m_CmdStop; }
    QToolButton *CmdPrint() const { return m_CmdPrint; }
    QTimer *Timer1() const { return m_Timer1; }

protected:
    // `listGrid` is the staff grid that the print button and the header
    // click act on; the subclass sets its columns before `openWindow`.
    explicit StaffWindow(QWidget *parent);

    // The opening: list limits corrected, departments into the combo, the
    // timer started, the order lists filled.
    void openWindow(FlexGrid &listGrid);
    // The header click on the staff grid.
    void orderRows();
    // The stop button of a department load, shown and hidden; the load's
    // WaitScope keeps the button live.
    void beginLoad();
    void endLoad();
    bool stopRequested() const;

    // The condition window of a query: period this month up to today (its
    // frame shown or not), this window's icon, the caption, "记录名" and the
    // fields, and the field that stands for the record name. Shown modal;
    // the query text, "" after a cancel.
    QString askConditions(bool withPeriod, const QString &caption, const QStringList &fields,
                          const QString &recordNameField);
    // The result window shown for the search, its grid headed by `headers`.
    FlexGrid &startResults(const QStringList &headers);
    // The search's end: the rows found shown modal, or the not-found box when
    // there are none or the search was stopped; the result window unloaded.
    void presentResults(qint16 Cflg);

    static QToolButton *ImageButton(QWidget *parent, int standardPixmap, const QString &text, const QString &tip);

    ShellEnv &m_env;
    QComboBox *m_ComBm = nullptr;
    QListWidget *m_Bmtmp = nullptr;
    QListWidget *m_Zwtmp = nullptr;
    QToolButton *m_CmdStop = nullptr;
    QToolButton *m_CmdPrint = nullptr;
    QTimer *m_Timer1 = nullptr;

private:
    FlexGrid *m_listGrid = nullptr;
};
