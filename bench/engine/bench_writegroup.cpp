// Record writes held in a write group: each should cost the record it
// changes, not the size of the file. The same writes (a read of each record
// and a write that lengthens it, records spread over the file as a day's
// marks are) go to a file and to one four times its size; the time per
// write inside the group and the group's commit are compared. Twice: each
// read just before its write, and every read first and then every write, as
// the day check's automatic check sends them (writes with no read between).

#include "BenchSupport.h"

#include "Database.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "RecordWriter.h"
#include "ServerPath.h"
#include "WriteGroup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kWrites = 400;

struct GroupTimes
{
    double writes = 0; // microseconds for all writes inside the group
    double commit = 0;
};

enum class Order { ReadThenWrite, ReadsFirst };

GroupTimes runGroup(const QString &folder, qint64 size, int round, Order order)
{
    int count = 0;
    const QString file = QStringLiteral("g%1_%2.qex").arg(size).arg(round);
    writeBenchFile(folder, file, size, count);
    ReadDbFile(file);
    const QString item = QStringLiteral("人员");
    const auto recordAt = [&](int i) {
        return QStringLiteral("r%1").arg(qint64(i) * count / kWrites, 6, 10, QLatin1Char('0'));
    };
    const QString mark = QStringLiteral("\r\n<备注>已查</备注>");
    GroupTimes t;
    QElapsedTimer clock;
    WriteGroup group;
    if (order == Order::ReadsFirst) {
        QStringList values;
        for (int i = 0; i < kWrites; ++i)
            values << ReadRecord(file, item, recordAt(i));
        clock.start();
        for (int i = 0; i < kWrites; ++i)
            SetRecord(file, item, recordAt(i), values[i] + mark);
    } else {
        clock.start();
        for (int i = 0; i < kWrites; ++i)
            SetRecord(file, item, recordAt(i), ReadRecord(file, item, recordAt(i)) + mark);
    }
    t.writes = clock.nsecsElapsed() / 1000.0;
    clock.restart();
    if (!group.commit().isEmpty())
        std::printf("  commit failed\n");
    t.commit = clock.nsecsElapsed() / 1000.0;
    ReadDbFile(file, kReadDbForget);
    QFile::remove(folder + u'/' + file);
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const QString &folder, Order order)
{
    constexpr qint64 kSmall = 1536LL * 1024;
    constexpr qint64 kLarge = 4 * kSmall;
    constexpr int kRounds = 5;
    std::vector<double> smallWrite, largeWrite, smallCommit, largeCommit, ratios;
    // In turns, so both sizes see the same machine.
    for (int r = 0; r < kRounds; ++r) {
        const GroupTimes s = runGroup(folder, kSmall, r, order);
        const GroupTimes l = runGroup(folder, kLarge, r, order);
        smallWrite.push_back(s.writes / kWrites);
        largeWrite.push_back(l.writes / kWrites);
        smallCommit.push_back(s.commit);
        largeCommit.push_back(l.commit);
        ratios.push_back(s.writes > 0 ? l.writes / s.writes : 0);
    }
    std::printf("%d record %s in one write group, medians of %d rounds\n", kWrites,
                order == Order::ReadsFirst ? "reads, then as many writes" : "reads and writes, read then write",
                kRounds);
    std::printf("  per write, %5lld KB file %10.1f us\n", kSmall / 1024, median(smallWrite));
    std::printf("  per write, %5lld KB file %10.1f us\n", kLarge / 1024, median(largeWrite));
    std::printf("  commit,    %5lld KB file %10.1f us\n", kSmall / 1024, median(smallCommit));
    std::printf("  commit,    %5lld KB file %10.1f us\n", kLarge / 1024, median(largeCommit));
    const double ratio = median(ratios);
    std::printf("  writes at 4x the file / at 1x: ratio %.2f (goal <= 1.5: a write costs what it changes) %s\n", ratio,
                ratio <= 1.5 ? "ok" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ServerPath::setRoot(dir.path());
    report(dir.path(), Order::ReadsFirst);
    report(dir.path(), Order::ReadThenWrite);
    return 0;
}
