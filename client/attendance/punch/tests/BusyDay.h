#pragma once

// A busy day as the punch clock leaves it in the day file: one record name a
// second, each new punch first in its item, so the morning's first on-duty
// punch is the item's last record.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <ClientTagText.h>
#include <TagText.h>

#include <algorithm>

struct DayPunch
{
    QString bh;
    QTime at;
    QString function; // 上班 or 下班
};

// Everyone who comes on duty from 07:00 one a second, off duty from 17:00,
// and `repeats` of them off duty again ten minutes after the last, in the
// order it happened. No two punches share a second: the clock never gives
// two records one name.
inline QList<DayPunch> BusyDay(const QStringList &coming, int repeats)
{
    QList<DayPunch> day;
    for (int i = 0; i < coming.size(); ++i)
        day.append({coming.at(i), QTime(7, 0).addSecs(i), QStringLiteral("上班")});
    for (int i = 0; i < coming.size(); ++i)
        day.append({coming.at(i), QTime(17, 0).addSecs(i), QStringLiteral("下班")});
    // Spread over the staff, not the first few.
    const int step = std::max(1, int(coming.size()) / std::max(1, repeats));
    for (int k = 0; k < repeats; ++k)
        day.append({coming.at((k * step) % coming.size()), QTime(17, 0).addSecs(int(coming.size()) + 600 + k),
                    QStringLiteral("下班")});
    return day;
}

inline QString DayPunchText(const QDate &date, const DayPunch &p)
{
    return u"<编号>"_qs + p.bh + u"</编号>\r\n<姓名>员工"_qs + p.bh + u"</姓名>\r\n<实到时间>"_qs
           + p.at.toString(u"HH:mm:ss"_qs)
           + u"</实到时间>\r\n<状态>正常</状态>\r\n<班次名称>早班</班次名称>\r\n<考勤方式>常规</考勤方式>\r\n<考勤功能>"_qs
           + p.function + u"</考勤功能>\r\n<日期>"_qs + date.toString(u"yyyy-MM-dd"_qs)
           + u"</日期>\r\n<地点>大门</地点>\r\n<考勤说明>正常登记</考勤说明>\r\n<登记人>管理员</登记人>\r\n<职务>职员</职务>\r\n"_qs;
}

// The record name of a punch: yyMMdd & HHmmss.
inline QString DayPunchKey(const QDate &date, const DayPunch &p)
{
    return date.toString(u"yyMMdd"_qs) + p.at.toString(u"HHmmss"_qs);
}

// The day file with the punches given in the order they happened.
inline QString DayPunchFile(const QDate &date, const QList<DayPunch> &happened)
{
    QStringList records;
    for (const DayPunch &p : happened) {
        const QString key = DayPunchKey(date, p);
        records << u"  <"_qs + key + u">\r\n"_qs + DayPunchText(date, p) + u"  </"_qs + key + u">\r\n"_qs;
    }
    std::reverse(records.begin(), records.end());
    return u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + records.join(QString())
           + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;
}

// The records of one item of a file's text, each with its tags.
inline QStringList ItemRecords(const QString &fileText, const QString &item)
{
    const QString text = TagValueOfAnyLength(fileText, item);
    QStringList records;
    for (const ClientTagSpan &s : ClientTagSpans(text, kMaxTagNames))
        records << text.mid(s.begin, s.end - s.begin);
    return records;
}
