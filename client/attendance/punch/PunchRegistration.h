#pragma once

#include "PunchMedia.h"
#include "PunchRules.h"
#include "PunchStore.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class QLabel;

// One punch from an identified employee to a stored record: the server's
// date and time, the employee's attendance periods, the still and its upload,
// the record under a free name. The window reads its controls into the
// input, paints the outcome and plays the sound; nothing here shows anything.

// Who punches and how the code came in.
struct PunchInput
{
    QString Bh;     // 编号
    QString Bm;     // 所在部门
    QString Xm;     // 姓名
    QString Zw;     // 职务
    QString Kqms;   // 模式
    QString Kqsm;   // 考勤说明, as typed
    QString DevPos; // 地点
    QString operatorName;
    // 考勤功能 and 考勤状态 as the window shows them before the match.
    QString Kqgn;
    QString Kqzt;
};

// Where the station keeps its files on the server.
struct PunchPlaces
{
    QString briefDatabase; // DBjmxx
    QString KqxxPath;
    QString KqzpPath;
    QString calendarFile; // XtsjLj & GzrDB
};

enum class PunchFailure {
    None,
    NoEmployee, // the code identified nobody: number, department or name empty
    NoFunction, // the match left 考勤功能 empty: the operator picks it
    NoState,    // the match left 考勤状态 empty
    NotStored,  // the server did not take the record
};

struct PunchOutcome
{
    PunchFailure failure = PunchFailure::None;
    QString Dqrq; // yyyy-MM-dd, the server's
    QString Dqsj; // HH:mm:ss, the server's
    QString Xqt;  // the weekday the date counts as
    ShiftMatch match;
    QString birthday; // 生日 when it is a whole date
    QString photo;    // 照片: a still the server holds, or empty
    // A still that was taken but did not reach the server.
    std::optional<QString> failedStill;
    QString key; // the record's name once stored
};

class PunchRegistration
{
public:
    PunchRegistration(PunchPlaces places, PunchCamera &camera, PunchDayFiles &days);

    // The date and time from the server and the period they fall in.
    PunchOutcome Match(const PunchInput &in) const;
    // Takes the still (shown in `image`) and uploads it, retrying once.
    void TakeStill(PunchOutcome &out, QLabel *image) const;
    // Stores the record under a free name; NotStored when the server did
    // not take it.
    void Store(const PunchInput &in, PunchOutcome &out) const;
    // The three in turn, stopping at a failure.
    PunchOutcome Register(const PunchInput &in, QLabel *image = nullptr) const;

    // The fields of the record, in the order of the punch list's columns
    // after its running number, an empty value included.
    static QList<QPair<QString, QString>> Fields(const PunchInput &in, const PunchOutcome &out);
    static QString RecordText(const PunchInput &in, const PunchOutcome &out);

private:
    PunchPlaces m_places;
    PunchCamera &m_camera;
    PunchDayFiles &m_days;
};
