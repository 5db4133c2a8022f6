#pragma once

#include "ProcessingTools.h"

#include <QWidget>

class FlexGrid;
class QLabel;
class QPushButton;

// The punch query window "员工考勤纪录查询": punch records of a range of
// days that meet the operator's keywords or field conditions, with their
// photos, sorted and printed. It never changes a punch; on its way through
// the range it creates the day files that are missing.
class frmCx : public QWidget
{
    Q_OBJECT
public:
    explicit frmCx(QWidget *parent = nullptr);
    ~frmCx() override;

    void Form_Load();
    void Scancmd_Click();
    void CmdStop_Click();
    void CmdPrint_Click();
    void Kqqd_Click(int row, int col);

    // The punch clock's day-file, photo and time helpers, for the windows
    // that reach them through here.
    QString DownZhaop(const QString &picf) const;
    QString CreateQEX(const QString &Dqrq);
    static qint16 CompuMin(const QString &t);

    // A query waits for the server.
    bool busy() const;
    FlexGrid *Kqqd() const { return m_Kqqd; }
    QLabel *LstLb() const { return m_LstLb; }
    QPushButton *Scancmd() const { return m_Scancmd; }
    QPushButton *CmdStop() const { return m_CmdStop; }
    QPushButton *CmdPrint() const { return m_CmdPrint; }

protected:

private:
    void buildWindow();

    ShellEnv &m_host;
    FlexGrid *m_Kqqd = nullptr;
    QLabel *m_LstLb = nullptr;
    QPushButton *m_Scancmd = nullptr, *m_CmdStop = nullptr, *m_CmdPrint = nullptr;
};
