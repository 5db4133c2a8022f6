// Record writes and cached record reads against the plain operations they
// cannot avoid: writing, fsync-ing and renaming the same bytes, and one
// substring search of the file's text.

#include "BenchSupport.h"

#include "Database.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "RecordWriter.h"
#include "ServerPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void plainReplace(const QString &folder, const QByteArray &bytes)
{
    const QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.plain.tmp"));
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/plain.qex"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) < 0)
        std::perror("write");
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.constData(), target.constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ServerPath::setRoot(dir.path());

    std::printf("SetRecord (replace one record in the middle) vs write + fsync + rename of the same bytes\n");
    double perMbSmall = 0;
    double perMbLarge = 0;
    for (const qint64 size : {100LL * 1024, 1024LL * 1024, 10LL * 1024 * 1024}) {
        int count = 0;
        const QString file = QStringLiteral("w%1.qex").arg(size);
        writeBenchFile(dir.path(), file, size, count);
        const QString record = QStringLiteral("r%1").arg(count / 2, 6, 10, QLatin1Char('0'));
        ReadDbFile(file);
        const int runs = size > 5 * 1024 * 1024 ? 7 : 21;
        int flip = 0;
        const QByteArray bytes = GbkCodec::encode(ReadDbFile(file));
        const PairedTimes set = medianPaired(runs, [&] {
            SetRecord(file, QStringLiteral("人员"), record, QStringLiteral("<编号>%1</编号>").arg(flip++ % 2));
        }, [&] { plainReplace(dir.path(), bytes); });
        char what[64];
        std::snprintf(what, sizeof what, "SetRecord %lld KB", size / 1024);
        printRatio(what, set.work, set.baseline, 1.5);
        const double mb = double(bytes.size()) / (1024 * 1024);
        if (size == 1024 * 1024)
            perMbSmall = set.work / mb;
        if (size == 10 * 1024 * 1024)
            perMbLarge = set.work / mb;
    }
    std::printf("growth: cost per MB at 10 MB / at 1 MB = %.2f (linear: about 1)\n\n",
                perMbSmall > 0 ? perMbLarge / perMbSmall : 0);

    std::printf("cached ReadRecord vs one substring search of the text\n");
    for (const qint64 size : {100LL * 1024, 1024LL * 1024}) {
        int count = 0;
        const QString file = QStringLiteral("r%1.qex").arg(size);
        writeBenchFile(dir.path(), file, size, count);
        // The last record: the worst case for both.
        const QString record = QStringLiteral("r%1").arg(count - 1, 6, 10, QLatin1Char('0'));
        const QString open = u'<' + record + u'>';
        ReadDbFile(file);
        qsizetype sink = 0;
        const QString cached = ReadDbFile(file);
        const PairedTimes read = medianPaired(201, [&] {
            sink += ReadRecord(file, QStringLiteral("人员"), record).size();
        }, [&] { sink += cached.indexOf(open); });
        char what[64];
        std::snprintf(what, sizeof what, "ReadRecord %lld KB (last record)", size / 1024);
        printRatio(what, read.work, read.baseline, 2.0);
        if (sink == 42)
            std::printf(" ");
    }
    return 0;
}
