#pragma once

#include <QString>

// The date and time rules of the punch clock: minutes of a time text, the
// weekday of a date, and which of an employee's attendance periods a punch
// belongs to. Nothing here talks to the server except CheckGzr.

// Minutes since midnight of "HH:mm:ss" (seconds ignored); a text of any other
// length reads the local clock instead.
qint16 CompuMin(const QString &t);

// 1 (星期一) .. 6 (星期六); any other text, 星期天 among them, is 7.
int WeekToPos(const QString &wk);

// The weekday name of the date "yyyy-MM-dd" (today's local date when the text
// is no date); wDay receives its position 1..7, Monday first.
QString SetWeek(const QString &t, int &wDay);

// The field query that finds the special workday of a date.
QString WorkdayQueryText(const QString &t);

// Whether the date is listed in the special-workday calendar on the server
// (file XtsjLj & GzrDB); Xq receives the weekday it counts as, else "".
bool CheckGzr(const QString &calendarFile, const QString &t, QString &Xq);

// What a punch means: the matched period's fields and the punch's function
// and state, as the punch-clock window shows them.
struct ShiftMatch
{
    QString Bcmc; // 班次名称
    QString Kqfs; // 考勤方式
    QString Kssj; // 开始时间
    QString Jssj; // 结束时间
    QString Tqsj; // 可提前
    QString Ycsj; // 可延迟
    QString Xqsd; // weekday mask of the last period examined
    QString Kqgn; // 考勤功能
    QString Kqzt; // 考勤状态
};

// Matches the punch at minute N of weekday pos (1..7) against the periods
// ("考勤时段": entries "01", "02", ...). The first period whose mask and
// window hold N and one of the four rules (on duty in time, off duty in time,
// late, early leave) decides; else the first whose window holds N gives
// 上班/工作中; else 未知/加班/正常 with the punch time `now` as start and end.
// Kqgn and Kqzt start from `before` and are only ever overwritten.
ShiftMatch MatchPeriods(const QString &periods, int N, int pos, const QString &now,
                        const ShiftMatch &before = {});

// An allowance in minutes: the whole-number value of its text, held to
// 0..kMaxAllowance so that a wild value cannot wrap around a 16-bit minute.
int AllowanceMinutes(const QString &text);
constexpr int kMaxAllowance = 1440;
