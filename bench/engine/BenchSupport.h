#pragma once

#include "GbkCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The median of several timed runs, in microseconds.
inline double medianMicros(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of the work and of its baseline, run in turns so that both see
// the same machine (other programs, clock speed) as far as possible.
struct PairedTimes
{
    double work = 0;
    double baseline = 0;
};

inline PairedTimes medianPaired(int runs, const std::function<void()> &work, const std::function<void()> &baseline)
{
    std::vector<double> w;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        w.push_back(t.nsecsElapsed() / 1000.0);
        t.start();
        baseline();
        b.push_back(t.nsecsElapsed() / 1000.0);
    }
    std::sort(w.begin(), w.end());
    std::sort(b.begin(), b.end());
    return {w[w.size() / 2], b[b.size() / 2]};
}

inline void printRatio(const char *what, double measured, double baseline, double goal)
{
    const double ratio = baseline > 0 ? measured / baseline : 0;
    std::printf("%-44s %10.1f us  baseline %10.1f us  ratio %5.2f  (goal <= %.1f) %s\n", what, measured, baseline,
                ratio, goal, ratio <= goal ? "ok" : "OVER");
}

// Records of about 100 bytes: "<rNNNNNN>" CRLF fields CRLF "</rNNNNNN>" CRLF.
inline QString benchRecords(qint64 targetBytes, int &count)
{
    QString body;
    count = 0;
    while (body.size() < targetBytes) {
        const QString name = QStringLiteral("r%1").arg(count, 6, 10, QLatin1Char('0'));
        body += u'<' + name + QStringLiteral(">\r\n<编号>%1</编号>\r\n<姓名>测试员工</姓名>\r\n<部门>生产部</部门>\r\n<工资>%2</工资>\r\n</")
                    .arg(count)
                    .arg(1000 + count % 5000)
            + name + QStringLiteral(">\r\n");
        ++count;
    }
    return body;
}

// A database of about `size` bytes: the header and one item of records.
inline void writeBenchFile(const QString &folder, const QString &file, qint64 size, int &count)
{
    const QString text = QStringLiteral("<库说明>\r\n    <创建人>bench</创建人>\r\n</库说明>\r\n<人员>\r\n")
        + benchRecords(size, count) + QStringLiteral("</人员>\r\n");
    QFile f(folder + u'/' + file);
    if (f.open(QIODevice::WriteOnly))
        f.write(GbkCodec::encode(text));
}
