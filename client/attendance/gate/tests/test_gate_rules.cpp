#include "GateRules.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {
enum class Picture { None, Flat, Busy, BusyPlus79, BusyPlus80, BusyMinus80 };

QByteArray Jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The gate at rest, and the gate with something moving in it.
QByteArray Still(Picture p)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(120, 120, 120));
    if (p == Picture::Flat)
        return Jpeg(image);
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 37) % 300, (i * 53) % 220, 20, 20, QColor::fromHsv((i * 29) % 360, 200, 220));
    painter.end();
    QByteArray bytes = Jpeg(image);
    // A reader stops at the end-of-image mark: bytes after it change the
    // size, not the picture.
    if (p == Picture::BusyPlus79)
        bytes.append(79, '\0');
    else if (p == Picture::BusyPlus80)
        bytes.append(80, '\0');
    else if (p == Picture::BusyMinus80)
        bytes.chop(80);
    return bytes;
}
}

class TestGateRules : public QObject
{
    Q_OBJECT

private slots:
    void changeTestOverTwoStills_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("threshold");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("referenceMoved");

        auto row = [](const char *name, Picture a, Picture b, bool on, qint64 t, bool kept, bool moved) {
            QTest::newRow(name) << int(a) << int(b) << on << t << kept << moved;
        };
        row("same picture twice", Picture::Busy, Picture::Busy, true, 80, false, false);
        row("79 bytes apart is no change", Picture::Busy, Picture::BusyPlus79, true, 80, false, false);
        row("80 bytes apart is a change", Picture::Busy, Picture::BusyPlus80, true, 80, true, true);
        row("smaller by 80 is a change", Picture::Busy, Picture::BusyMinus80, true, 80, true, true);
        row("rest then motion", Picture::Flat, Picture::Busy, true, 80, true, true);
        row("test off keeps all", Picture::Busy, Picture::Busy, false, 80, true, false);
        row("first still of a run", Picture::None, Picture::Flat, true, 80, true, true);
        row("first still below a high threshold", Picture::None, Picture::Flat, true, 100000, false, false);
        row("threshold 0 keeps the same picture", Picture::Busy, Picture::Busy, true, 0, true, true);
    }
    void changeTestOverTwoStills()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, enabled);
        QFETCH(qint64, threshold);
        QFETCH(bool, kept);
        QFETCH(bool, referenceMoved);

        StillChangeTest test;
        qint64 reference = 0;
        if (Picture(first) != Picture::None) {
            reference = Still(Picture(first)).size();
            QVERIFY(test.judge(reference, true, 0).kept);
        }
        const QByteArray b = Still(Picture(second));
        QVERIFY(!QImage::fromData(b, "JPG").isNull());
        const StillChangeTest::Verdict v = test.judge(b.size(), enabled, threshold);
        QCOMPARE(v.kept, kept);
        if (enabled)
            QCOMPARE(v.diff, qAbs(b.size() - reference));
        QCOMPARE(test.lastKeptSize(), referenceMoved ? qint32(b.size()) : qint32(reference));
    }

    void alarmSoundsOnEveryThirdKeptStill()
    {
        // From a fresh window, then after a dropped still restarts the count.
        QStringList counters;
        QList<bool> sounds;
        QString c;
        for (int i = 0; i < 6; ++i) {
            const AlarmStep s = NextAlarmStep(c);
            c = s.counter;
            counters << c;
            sounds << s.sound;
        }
        QCOMPARE(counters, QStringList({"2", "1", "0", "2", "1", "0"}));
        QCOMPARE(sounds, QList<bool>({false, false, true, false, false, true}));
        const AlarmStep afterDrop = NextAlarmStep(NextAlarmStep(kAlarmRestart).counter);
        QVERIFY(afterDrop.sound);
    }

    void folderOfAnHour()
    {
        QCOMPARE(GatePhotoFolder(QStringLiteral("Mgzp\\"), QDate(2026, 12, 21), QStringLiteral("07")),
                 QStringLiteral("Mgzp\\26\\12\\21\\07\\"));
        // Named by the second, apart from every other still, even of the
        // same second.
        const QString a = GateStillName(QTime(23, 59, 59));
        const QString b = GateStillName(QTime(23, 59, 59));
        QVERIFY2(a.startsWith(QStringLiteral("235959_")) && a.endsWith(QStringLiteral(".JPG")), qPrintable(a));
        QVERIFY(a != b);
    }

    void serverClockTextsThatNameNoPath_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a moment") << "2026-12-21" << "07:15:00" << true;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("climbing out") << "..\\..\\..\\" << "..\\..\\." << false;
        QTest::newRow("no such hour") << "2026-12-21" << "24:00:00" << false;
        QTest::newRow("no such day") << "2026-02-30" << "07:15:00" << false;
    }
    void serverClockTextsThatNameNoPath()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(bool, valid);
        QCOMPARE(ServerDate(date).isValid() && ServerTime(time).isValid(), valid);
    }
};

QTEST_MAIN(TestGateRules)
#include "test_gate_rules.moc"
