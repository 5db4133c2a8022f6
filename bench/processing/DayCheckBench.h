#pragma once

// What the day-check benchmarks share: the server of the day, the day
// check's steps on the real window timed, and the floor of the day file
// decoded and every field of its punch records read once in-process.
#include "../FloorSupport.h"
#include "PunchTestSupport.h"

#include <Clock.h>
#include <Wck_comm.h>
#include <GbkCodec.h>
#include <TagText.h>
#include <frmCheck.h>

#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <vector>

// The milliseconds since the timer's start, and the timer restarted.
inline double Ms(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

// The staff's files and the day file laid in, the server started and logged
// in to, the client's caches emptied and the clock at `now`.
inline bool StartDayServer(ServerFixture &server, const QList<TestEmployee> &staff, const QString &day,
                           const QDateTime &now)
{
    if (!server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)) || !server.writeText(u"kqxx/0603/060301.qex"_qs, day)
        || !StartPunchServer(server, staff)) {
        std::printf("  server did not start\n");
        return false;
    }
    ResetCommandCaches();
    Clock::setSource([now] { return now; });
    return true;
}

// The window shown and opened, then the automatic check, the absences, the
// day statistics and their save, each timed.
inline void RunDayCheck(frmCheck &w, double &open, double &check, double &absences, double &stats, double &save)
{
    QElapsedTimer t;
    t.start();
    w.show();
    w.Form_Load();
    open = Ms(t);
    w.button(u"AutoChk"_qs)->click();
    check = Ms(t);
    w.button(u"MakeQq"_qs)->click();
    absences = Ms(t);
    w.button(u"FreshTj"_qs)->click();
    stats = Ms(t);
    w.button(u"SaveTj"_qs)->click();
    save = Ms(t);
}

inline double PunchDayFloorMs(const QString &day)
{
    const QByteArray bytes = GbkCodec::encode(day);
    qsizetype chars = 0;
    const double ms = MedianOfThreeMs([&] {
        const QString text = GbkCodec::decode(bytes);
        ForEachRecordOf(TagValueOfAnyLength(text, u"上班记录"_qs), [&](const QString &rec) {
            for (const char16_t *field : {u"编号", u"姓名", u"实到时间", u"状态", u"班次名称", u"考勤方式", u"考勤功能", u"日期", u"地点"})
                chars += TagValueOfAnyLength(rec, QString::fromUtf16(field)).size();
        });
    });
    if (chars == 0)
        std::printf("  !! floor read nothing\n");
    return ms;
}

// The clock given back, the floor of the day measured, the connection and
// the server ended; the floor in milliseconds.
inline double EndDayServer(ServerFixture &server, const QString &day)
{
    Clock::setSource({});
    const double floor = PunchDayFloorMs(day);
    Wck_comm::destroyInstance();
    server.stop();
    return floor;
}

// The sizes to run: a size given on the command line runs alone (for
// profiling).
inline std::vector<int> BenchSizes(int argc, char **argv, std::vector<int> sizes)
{
    if (argc > 1 && QByteArray(argv[1]).toInt() > 0)
        return {QByteArray(argv[1]).toInt()};
    return sizes;
}
