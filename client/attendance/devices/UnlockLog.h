#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

inline const QString kUnlockItem = QStringLiteral("门禁开锁记录");

// One door opening by card.
struct UnlockRecord
{
    QString department; // 部门
    QString name;       // 姓名
    QString place;      // 位置
    QString lock;       // 门锁
    QDateTime at;
};

// The day's log file name below the punch folder: ksxx\yyMM\yyMMdd.qex.
QString UnlockLogFileName(const QString &punchFolder, const QDate &day);
// Names the day's file and creates it with its empty item when it is new.
QString CreatKsDb(const QString &punchFolder, const QDate &day);
// The record's tagged text; empty fields are left out.
QString UnlockRecordText(const UnlockRecord &r);
// The line of the on-screen list of openings.
QString UnlockLine(const UnlockRecord &r);
// The line for a card whose lock sits on a port that is not open.
QString NotOpenedLine(const UnlockRecord &r);
// Stores the record under the moment's yyMMddHHmmss, or the next free second
// when another opening took that name; the name used, or "" on failure.
QString WriteUnlockRecord(const QString &file, const UnlockRecord &r);

// An opening on its way to the server, with the name it was last sent under:
// the reply to a write may be lost after the server stored it, and the same
// opening must not stand twice.
struct PendingUnlock
{
    UnlockRecord record;
    QString name;
};
// One try at storing the opening: true when it stands on the server under
// `p.name` (written now, or found there from an earlier try); false when the
// server did not take it and it is to be tried again later.
bool TryWriteUnlock(const QString &file, PendingUnlock &p);

// The openings not stored yet, in the order the doors opened. The door does
// not wait for them: the queue writes on its own timer, after the door has
// opened, and keeps each opening in memory until the server takes it.
class UnlockQueue : public QObject
{
    Q_OBJECT
public:
    // `punchFolder` gives the punch folder setting when a record is written;
    // `ready` tells whether an operator is logged in (null: always).
    UnlockQueue(std::function<QString()> punchFolder, std::function<bool()> ready, QObject *parent = nullptr);

    void push(const UnlockRecord &r);
    int waiting() const { return int(m_waiting.size()); }
    // Writes what the server takes, in order; stops at the first it does not
    // take and tries again on the timer.
    void drain();

private:
    std::function<QString()> m_punchFolder;
    std::function<bool()> m_ready;
    // A deque: openings come in while a write waits on the server, and the
    // one being written must stay where it is.
    std::deque<PendingUnlock> m_waiting;
    QTimer m_retry;
    bool m_draining = false;
    // The day file known to stand: its creation is asked for once.
    QString m_dayFile;
};

// How long the queue waits after the server did not take an opening.
constexpr int kUnlockRetryMs = 2000;
// What the operator is told at the end of a run with openings still waiting.
QString UnstoredOpeningsText(int count);
