// An item read record by record, as the windows read a day's records one
// after another: every read through the engine (its cache and tag lookups)
// against the floor of decoding the file and walking its text once, in the
// same run; at two sizes to show that the reads stay linear.
#include "BenchSupport.h"

#include "Database.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "ServerPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ServerPath::setRoot(dir.path());
    std::printf("reading an item's records one by one\n");
    double last = 0;
    for (const int n : {2500, 5000}) {
        QString text = QStringLiteral("<库说明>\r\n</库说明>\r\n<上班记录>\r\n");
        QStringList names;
        for (int i = 0; i < n; ++i) {
            const QString key = QStringLiteral("0603010%1").arg(i, 5, 10, QLatin1Char('0'));
            names << key;
            text += QStringLiteral("  <") + key + QStringLiteral(">\r\n<编号>") + QString::number(i)
                    + QStringLiteral("</编号>\r\n<姓名>员工") + QString::number(i)
                    + QStringLiteral("</姓名>\r\n<实到时间>08:00:00</实到时间>\r\n<状态>正常</状态>\r\n<考勤功能>上班</考勤功能>\r\n  </")
                    + key + QStringLiteral(">\r\n");
        }
        text += QStringLiteral("</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n");
        const QByteArray bytes = GbkCodec::encode(text);
        QFile f(dir.filePath(QStringLiteral("day.qex")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        ResetFileCache();
        qsizetype got = 0;
        const PairedTimes t = medianPaired(
            3,
            [&] {
                for (const QString &name : names)
                    got += ReadRecord(QStringLiteral("day.qex"), QStringLiteral("上班记录"), name).size();
            },
            [&] {
                // Decoded and every tag visited once.
                const QString decoded = GbkCodec::decode(bytes);
                for (qsizetype p = decoded.indexOf(u'<'); p >= 0; p = decoded.indexOf(u'<', p + 1))
                    got += decoded.indexOf(u'>', p) - p;
            });
        std::printf("  %5d records: %8.1f ms, floor %6.1f ms, ratio %6.1fx", n, t.work / 1000, t.baseline / 1000,
                    t.work / t.baseline);
        if (last > 0)
            std::printf(", twice the records %.2fx the time (linear <= 2.2x)", t.work / last);
        std::printf("\n");
        last = t.work;
        if (got == 0)
            std::printf("  !! nothing read\n");
    }
    ServerPath::setRoot(QString());
    return 0;
}
