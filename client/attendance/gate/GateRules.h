#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The server folder of one hour's gate stills: the gate photo folder setting,
// then yy\MM\dd\HH\ of the server's date and hour.
QString GatePhotoFolder(const QString &mgzp, QDate date, const QString &hour);
// A still's file name from the server's time: HHmmss, then a part no other
// gate station's still shares (two gates may file into one folder), ".JPG".
QString GateStillName(QTime time);

// The server's date "yyyy-MM-dd" and time "HH:mm:ss" as read; invalid when the
// text is no such value, so that nothing the server sends can reach a path.
QDate ServerDate(const QString &text);
QTime ServerTime(const QString &text);

// The change test of the gate stills. A still whose JPEG size lies closer
// than the threshold to the size of the last kept one shows nothing new and
// is dropped; the size of a kept still becomes the new reference.
class StillChangeTest
{
public:
    struct Verdict
    {
        bool kept = true;
        qint64 diff = 0;
    };
    Verdict judge(qint64 size, bool enabled, qint64 threshold);

    qint32 lastKeptSize() const { return m_lastKeptSize; }

private:
    qint32 m_lastKeptSize = 0;
};

// What lasts in the gate windows from one opening to the next, for the whole
// program run.
struct GateMemory
{
    StillChangeTest changeTest;
    // The newest still the browser's real-time mode has shown.
    QString lastShown;

    static GateMemory &program();
};

// One kept still's step of the motion alarm counter held as text ("" reads
// as 0): the new counter text, and whether the alarm sounds now. A run of
// change sounds on every third kept still.
struct AlarmStep
{
    QString counter;
    bool sound = false;
};
AlarmStep NextAlarmStep(const QString &counter);
// A dropped still starts the count afresh.
inline const QString kAlarmRestart = QStringLiteral("2");
