// Sequential reads with GetTagValueN must cost a fixed multiple of one plain
// scan of the text, whatever its size: the field query reads up to 10000
// occurrences this way, and a reader that rescanned from the start for each
// one would grow with the square of the text.
//
// Prints, per size, the time to read every record (n = 1, 2, 3 ... until the
// empty value) as a ratio to one substring scan over the same text, and the
// growth of that ratio from the smallest to the largest text (1.0: linear).

#include "TagText.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <limits>
#include <cstdio>

namespace {

constexpr int kRounds = 7;

// A day's punch item: one record per punch, tagged fields inside, CR LF lines,
// indented as the engine writes it; `size` characters or slightly fewer.
QString taggedText(qsizetype size)
{
    QString text = QStringLiteral("<上班记录>\r\n");
    for (int i = 0;; ++i) {
        const QString rec = QStringLiteral("  <记录>\r\n<编号>%1</编号>\r\n<姓名>员工%1</姓名>\r\n"
                                           "<时间>08:%2:00</时间>\r\n<状态>正常</状态>\r\n  </记录>\r\n")
                                .arg(i, 6, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0'));
        if (text.size() + rec.size() + 12 > size)
            break;
        text += rec;
    }
    text += QStringLiteral("</上班记录>\r\n");
    return text;
}

template<typename F>
qint64 bestNs(F &&run)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed());
    }
    return std::max<qint64>(best, 1);
}

} // namespace

int main()
{
    // Decimal megabytes of characters: 2 MiB would pass the getters' limit.
    const qsizetype sizes[] = {500000, 1000000, 2000000};
    const QString tag = QStringLiteral("记录");
    const QString absent = QStringLiteral("<不在文中>");
    double first = 0, last = 0;

    std::printf("%10s %8s %12s %12s %8s\n", "chars", "records", "read ns", "scan ns", "ratio");
    for (qsizetype size : sizes) {
        const QString text = taggedText(size);
        int records = 0;
        qsizetype chars = 0;
        const qint64 readNs = bestNs([&] {
            GetTagValueN(text, tag, 0); // start from an empty cursor
            records = 0;
            chars = 0;
            for (int n = 1;; ++n) {
                const QString v = GetTagValueN(text, tag, n);
                if (v.isEmpty())
                    break;
                ++records;
                chars += v.size();
            }
        });
        qsizetype found = 0;
        const qint64 scanNs = bestNs([&] { found += text.indexOf(absent); });
        const double ratio = double(readNs) / double(scanNs);
        if (first == 0)
            first = ratio;
        last = ratio;
        std::printf("%10lld %8d %12lld %12lld %8.2f\n", (long long)text.size(), records, (long long)readNs,
                    (long long)scanNs, ratio);
        if (found != -kRounds || chars == 0)
            std::printf("  (unexpected: the scan found the absent text or no record was read)\n");
    }
    std::printf("growth of the ratio from %.1f to %.1f MB: %.2f (1.0 = linear)\n", sizes[0] / 1e6,
                sizes[2] / 1e6, last / first);
    return 0;
}
