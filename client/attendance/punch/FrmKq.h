#pragma once

#include "PunchListFollow.h"
#include "PunchMedia.h"
#include "PunchRegistration.h"
#include "PunchRules.h"
#include "ScanTable.h"

#include <ReplyKind.h>

#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GridPaintHold;
class WaitScope;

// How old a copy of the day's punches a list load may merge from.
constexpr int kListCacheSeconds = 60;

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SettingsAccess;
class ShellEnv;

// The input box of the punch clock: its text is the code being typed, its
// drop-down list the input queue. Entries are only ever added and taken
// through here, so the typed text never turns into a queued entry or back.
class KqInputBox : public QComboBox
{
    Q_OBJECT
public:
    explicit KqInputBox(QWidget *parent = nullptr);
    // Appends the entry unless an equal one waits already; false then.
    bool appendEntry(const QString &entry);
    // Removes and returns the first entry ("" when the queue is empty).
    QString takeFirst();
    QStringList entries() const;
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

private:
    QString m_tag;
};

// The punch-clock window "员工考勤登记": employees register here from the
// keyboard, a keyboard-wedge reader, the serial readers' queue or a mouse
// pick. One code at a time is identified, matched against the employee's
// attendance periods and stored as a punch in the day file.
//
// For the serial readers and the door-lock console:
// - KqBuf(): the input queue; each card read is appended as
//   "code,place,lock" with appendEntry (an equal waiting entry is kept once);
// - ScanCardByCode(): identification of a card for the unlock path;
// - Kqqd()->Tag(): "更新" after every registration; the console empties it;
// - FrmKq::current(): the open window, or nullptr.
class FrmKq : public QWidget
{
    Q_OBJECT
public:
    // The settings, the operator and the log come from the shell
    // environment; the camera and the sound player are the program's unless
    // a test hands in its own.
    explicit FrmKq(PunchCamera *camera = nullptr, PunchSound *sound = nullptr, QWidget *parent = nullptr);
    ~FrmKq() override;

    // The window that is loaded now, or nullptr.
    static FrmKq *current();
    // The window is loaded and shown (minimized counts): the serial readers
    // queue their cards only then, and looking never opens it.
    static bool isOpen();

    // The opening sequence; shows the window at its end.
    void Form_Load();

    // Identification (outputs as ScanTable::Found).
    void ScanByCode(const QString &cd, ScanTable::Found &out);
    // The door's identification: exact card number, employee still employed.
    void ScanCardByCode(const QString &cd, ScanTable::Found &out);
    void ScanIDByCode(const QString &cd, QString &Xm, QString &Ms, QString &bm, QString &Bh, QString &Zw);

    // Registration of the employee in the window's fields.
    void CmdShb_Click();
    void SaveKq();
    void SaveRec();
    // Merges today's punches into the list from a copy of the item at most
    // `maxAge` seconds old; 0 reads the file as it stands and shows exactly
    // what it holds. What the read gave.
    ReplyKind LoadKqList(int maxAge = kListCacheSeconds);
    // 刷新清单: the list as the day file holds it, a failed read told.
    void FreshCmd_Click();
    QString CreateQEX(const QString &Dqrq);

    // Event handlers, public so a station can be driven without a keyboard.
    void KqBuf_Change();
    void KqBuf_KeyPress(int keyAscii);
    void Timer1_Timer();
    void ComBm_GotFocus();
    void ComBm_Click();
    void ComBh_Click(const QString &entry);
    void Kqqd_Click(int row, int col);

    // A registration holds the window: further codes go into the queue.
    bool busy() const { return m_punchWait != nullptr; }
    QString DBjmxx;

    KqInputBox *KqBuf() const { return m_KqBuf; }
    FlexGrid *Kqqd() const { return m_Kqqd; }
    QComboBox *ComBm() const { return m_ComBm; }
    QComboBox *ComBh() const { return m_ComBh; }
    QLineEdit *field(const QString &name) const;
    QComboBox *Kqgn() const { return m_Kqgn; }
    QComboBox *Kqzt() const { return m_Kqzt; }
    QComboBox *Bcmc() const { return m_Bcmc; }
    QComboBox *Kqfs() const { return m_Kqfs; }
    QPushButton *CmdShb() const { return m_CmdShb; }
    QPushButton *FreshCmd() const { return m_FreshCmd; }
    QLabel *ImgZpShb() const { return m_ImgZpShb; }
    QTimer *Timer1() const { return m_Timer1; }
    QString timerTag() const { return m_timerTag; }
    void setTimerTag(const QString &tag) { m_timerTag = tag; }

    // The number the random reload compares with (tests fix it).
    void setRandomSource(std::function<double()> random) { m_random = std::move(random); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWindow();
    void setUpGrid();
    void fitColumns();
    void setBusy(bool on);
    void MatchShift();
    // The registration over this station's places, camera and day files.
    PunchRegistration registration() const;
    // The punch as the window's controls give it.
    PunchInput punchInput() const;
    void clearState();
    void identifyAndFill();
    void caretToEnd();
    void focusInput();
    QString setting(const QString &name) const;
    QString text(const QString &field) const;
    void setText(const QString &field, const QString &value);
    void playSound(const QString &settingName);
    void removeRow(int row);
    // A row of a loaded record at the list's end; `k` the record-name column.
    void appendListRow(int position, const QString &name, const QString &rec, int k, GridPaintHold &hold);

    ShellEnv &m_env;
    PunchCamera *m_camera;
    PunchSound *m_sound;
    // The window's wait for the whole of one registration, which may span
    // several server calls, a photo and a prompt.
    std::unique_ptr<WaitScope> m_punchWait;
    bool m_loadingList = false;
    // The item text the last whole walk of the list went over: every record
    // it names is shown since, and rows are never taken away, so the same
    // text again adds nothing.
    QString m_walkedItems;
    // What of the day file the list has taken in since its first load.
    PunchListFollow m_follow;
    // The row SaveKq added, which SaveRec stores.
    int m_punchRow = -1;
    // The registration under way: what it started from and what became of it.
    PunchInput m_input;
    PunchOutcome m_outcome;
    // The still SaveKq could not upload, if one failed.
    std::optional<QString> m_failedStill;
    // What the last column fit left: the rows from m_fitFrom on are new or
    // changed since (-1: all are), the widths, whether it only widened, and
    // the font it measured with.
    int m_fitFrom = -1;
    bool m_fitWidened = false;
    std::vector<int> m_fitWidths;
    QString m_fitFont;
    QString m_timerTag;
    std::function<double()> m_random;

    QComboBox *m_ComBm = nullptr;
    QString m_ComBmTag;
    QComboBox *m_ComBh = nullptr;
    KqInputBox *m_KqBuf = nullptr;
    QComboBox *m_Kqgn = nullptr;
    QComboBox *m_Kqzt = nullptr;
    QComboBox *m_Bcmc = nullptr;
    QComboBox *m_Kqfs = nullptr;
    QHash<QString, QLineEdit *> m_fields;
    QPushButton *m_CmdShb = nullptr;
    QPushButton *m_FreshCmd = nullptr;
    QLabel *m_ImgZpShb = nullptr;
    FlexGrid *m_Kqqd = nullptr;
    QTimer *m_Timer1 = nullptr;
};

// The most departments the pick list offers.
constexpr int kMaxPickDepartments = 100;
// Ticks of 100 ms after which the clock is set from the server again.
constexpr int kClockSyncTicks = 3000;
// The live reload comes after this many ticks and a random share of as many.
constexpr int kReloadTicks = 2000;
constexpr int kReloadSpreadTicks = 1000;
