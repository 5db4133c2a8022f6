#pragma once

#include <QString>

// One entry of an employee's "考勤时段" list, as the record editors write it.
inline QString PeriodEntry(const QString &n, const QString &name, const QString &start, const QString &end,
                           const QString &mask = u"1111111"_qs, const QString &early = u"30"_qs,
                           const QString &late = u"30"_qs, const QString &method = u"常规"_qs)
{
    return u'<' + n + u"><班次名称>"_qs + name + u"</班次名称>\r\n<开始时间>"_qs + start + u"</开始时间>\r\n<可提前>"_qs
           + early + u"</可提前>\r\n<结束时间>"_qs + end + u"</结束时间>\r\n<可延迟>"_qs + late
           + u"</可延迟>\r\n<考勤方式>"_qs + method + u"</考勤方式>\r\n<星期设定>"_qs + mask + u"</星期设定>\r\n</"_qs + n
           + u">\r\n"_qs;
}
