#include "EngineTestDir.h"

#include "Database.h"
#include "TagText.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <csignal>

// A writer killed at random moments never leaves a torn database file.
class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesWholeFile_data();
    void killedWriterLeavesWholeFile();
};

namespace {

const QString kFile = QStringLiteral("crash.qex");
const QString kItem = QStringLiteral("上班记录");

QString recordName(int n)
{
    return QStringLiteral("r%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The record names of a file, or an error when the file is not whole: every
// element closed, the item's closing tag the last line.
bool wholeFile(const QString &relative, QSet<QString> &names, QString &why)
{
    names.clear();
    const QString text = ReadDbFile(relative);
    if (!text.endsWith(QStringLiteral("</上班记录>\r\n"))) {
        why = relative + QStringLiteral(": torn end");
        return false;
    }
    const QString list = ListRecords(relative, kItem, kNoChannel);
    if (list.contains(QStringLiteral("<ERROR>")) && !list.contains(QStringLiteral("项目没有记录"))) {
        why = relative + QStringLiteral(": ") + list;
        return false;
    }
    const QString body = GetTagValue(list, QStringLiteral("记录清单"));
    for (const QString &line : body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names.insert(line);
    return true;
}

} // namespace

void TestCrash::killedWriterLeavesWholeFile_data()
{
    QTest::addColumn<bool>("makeBak");
    QTest::newRow("no backup") << false;
    QTest::newRow("with backup") << true;
}

void TestCrash::killedWriterLeavesWholeFile()
{
    QFETCH(bool, makeBak);
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, QStringLiteral("<库说明>\r\n</库说明>\r\n<上班记录>\r\n</上班记录>\r\n")));
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/crash_writer");
    QVERIFY(QFileInfo(writer).isExecutable());

    constexpr int kKills = 30; // per row: 60 in all
    int next = 0;
    int killedMidRun = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess child;
        child.start(writer, {dir.root(), QString::number(next), makeBak ? QStringLiteral("1") : QStringLiteral("0")});
        QVERIFY(child.waitForStarted(5000));
        // Let it confirm at least one write, then kill it at a random moment.
        QElapsedTimer waited;
        waited.start();
        while (!child.canReadLine() && waited.elapsed() < 5000)
            child.waitForReadyRead(100);
        QVERIFY2(child.canReadLine(), "the writer confirmed no write");
        QTest::qSleep(int(QRandomGenerator::global()->bounded(1, 25)));
        killedMidRun += child.state() == QProcess::Running;
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));

        int confirmed = -1;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                confirmed = line.toInt();
        }
        QVERIFY(confirmed >= next);

        ResetFileCache();
        QSet<QString> names;
        QString why;
        QVERIFY2(wholeFile(kFile, names, why), qPrintable(why));
        for (int n = 0; n <= confirmed; ++n)
            QVERIFY2(names.contains(recordName(n)), qPrintable(recordName(n) + QStringLiteral(" lost")));
        // At most the one write in flight when the kill came may also be there.
        QVERIFY(names.size() == confirmed + 1 || names.size() == confirmed + 2);
        if (makeBak) {
            QSet<QString> backed;
            QVERIFY2(wholeFile(QStringLiteral("crash.BAK"), backed, why), qPrintable(why));
            // The backup is the file as it stood before the last write that
            // reached the disk (or that file itself, when the kill came
            // between keeping the backup and putting the new file in place).
            QVERIFY(names.contains(backed));
            QVERIFY(backed.size() == names.size() - 1 || backed.size() == names.size());
        }
        next = int(names.size());
    }
    QVERIFY(killedMidRun > kKills / 2);
}

QTEST_GUILESS_MAIN(TestCrash)
#include "test_crash.moc"
