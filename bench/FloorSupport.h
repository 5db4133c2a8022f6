#pragma once

// The floors the benchmarks measure against: the same bytes decoded and the
// records of an item read once in-process.
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <vector>

// Calls each(record text) for every record of the item text, in order.
template <typename Each>
void ForEachRecordOf(const QString &item, Each each)
{
    for (qsizetype p = item.indexOf(u'<'); p >= 0;) {
        const qsizetype gt = item.indexOf(u'>', p);
        if (gt < 0)
            break;
        const QString close = QStringLiteral("</") + item.mid(p + 1, gt - p - 1) + u'>';
        const qsizetype end = item.indexOf(close, gt);
        if (end < 0)
            break;
        each(item.mid(gt + 1, end - gt - 1));
        p = item.indexOf(u'<', end + close.size());
    }
}

// The median of three runs of the work, in milliseconds.
template <typename Work>
double MedianOfThreeMs(Work work)
{
    std::vector<double> times;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[1];
}
