#pragma once

#include <QGroupBox>
#include <QString>

#include <functional>

class FlexGrid;
class ParaFrm;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

// Writes one operation-log entry: content, remark.
using LogWriter = std::function<void(const QString &Cz, const QString &Bz)>;

inline constexpr char16_t kWorkdayItem[] = u"工作日定义";

// The field query that finds the calendar entry of day t ("yyyy-MM-dd").
QString WorkdayConditions(const QString &t);
// The record name of the i-th entry: at least three digits.
QString WorkdayRecordName(int i);

// The frame "工作日信息" of the settings window: the special-workday
// calendar in the grid `GzrDy`, its three editors and its buttons. The grid
// is the working copy; the server sees it only when it is saved.
class GzrFrame : public QGroupBox
{
    Q_OBJECT
public:
    GzrFrame(ParaFrm &para, LogWriter saveLog, QWidget *parent = nullptr);

    // The calendar file: the system data folder followed by the file name.
    QString calendarFile() const;

    void Load_GzrDy();
    qint16 CheckGzr(const QString &t, QString &Xq);

    void AddRq_Click();
    void DelRq_Click();
    void SaveRq_Click();
    void Tsrq_Change();

    FlexGrid *GzrDy() const { return m_GzrDy; }
    QComboBox *Rqsm() const { return m_Rqsm; }
    QDateTimeEdit *Tsrq() const { return m_Tsrq; }
    QComboBox *Hsxq() const { return m_Hsxq; }
    QPushButton *AddRq() const { return m_AddRq; }
    QPushButton *DelRq() const { return m_DelRq; }
    QPushButton *SaveRq() const { return m_SaveRq; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetGrid();
    void sortByDate();
    void fitColumns();

    ParaFrm &m_para;
    LogWriter m_saveLog;
    FlexGrid *m_GzrDy = nullptr;
    QComboBox *m_Rqsm = nullptr;
    QDateTimeEdit *m_Tsrq = nullptr;
    QComboBox *m_Hsxq = nullptr;
    QPushButton *m_AddRq = nullptr;
    QPushButton *m_DelRq = nullptr;
    QPushButton *m_SaveRq = nullptr;
    // The picker is set back to now from inside its own change handler.
    bool m_inTsrqChange = false;
};

// The settings window's list of door openings, filled by the door-lock
// handling; a click on an entry shows its whole line in `Ksjl`.
class DoorOpeningList : public QGroupBox
{
    Q_OBJECT
public:
    explicit DoorOpeningList(QWidget *parent = nullptr);
    QComboBox *KsjlQd() const { return m_KsjlQd; }
    QLineEdit *Ksjl() const { return m_Ksjl; }

private:
    QComboBox *m_KsjlQd = nullptr;
    QLineEdit *m_Ksjl = nullptr;
};

// Puts the calendar frame and the door-opening list on the settings
// window's calendar page and hands the window its calendar load and look-up.
GzrFrame *InstallWorkdayCalendar(ParaFrm &para, LogWriter saveLog);
