#include "MCIPlayer.h"
#include "MediaSoundBackend.h"
#include "SoundBackend.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// Stands in for the sound card: records what the player asks of it.
class RecordingBackend : public SoundBackend
{
public:
    QStringList calls;
    bool openWorks = true;
    bool playWorks = true;

    bool open(const QString &deviceType, const QString &file) override
    {
        calls << QStringLiteral("open %1 %2").arg(deviceType, QFileInfo(file).fileName());
        return openWorks;
    }
    bool play() override
    {
        calls << QStringLiteral("play");
        return playWorks;
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void close() override { calls << QStringLiteral("close"); }

    QStringList opens() const { return calls.filter(QStringLiteral("open ")); }
    void end() { emit finished(); }
    void breakDown() { emit failed(); }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A quarter second of silence, 8 kHz mono 16-bit PCM.
QByteArray silentWave()
{
    const quint32 samples = 2000;
    QByteArray data(int(samples * 2), '\0');
    QByteArray wav;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav += "RIFF";
    u32(36 + quint32(data.size()));
    wav += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    wav += "data";
    u32(quint32(data.size()));
    return wav + data;
}

// One track holding only its end.
QByteArray emptyMidi()
{
    return QByteArray::fromHex("4d546864000000060000000100604d54726b0000000400ff2f00");
}
}

class TestMciPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        for (const char *name : {"Wave/成功.wav", "a.WAV", "b.mid", "c.Avi", "d.mp3", "e.wav"})
            writeFile(m_dir.filePath(QString::fromUtf8(name)), silentWave());
    }

    void playsByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("success sound with backslashes") << QStringLiteral("Wave\\成功.wav") << "WaveAudio";
        QTest::newRow("upper case") << QStringLiteral("a.WAV") << "WaveAudio";
        QTest::newRow("midi") << QStringLiteral("b.mid") << "Sequencer";
        QTest::newRow("video") << QStringLiteral("c.Avi") << "AVIVideo";
        QTest::newRow("other extension") << QStringLiteral("d.mp3") << "";
        QTest::newRow("missing file") << QStringLiteral("none.wav") << "";
    }
    void playsByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        auto *backend = new RecordingBackend;
        MCIPlayer player(backend);
        player.Mfile()->setText(m_dir.path() + QLatin1Char('/') + name);
        QCOMPARE(player.Mfmt()->currentText(), type);
        if (type.isEmpty()) {
            QVERIFY(backend->opens().isEmpty());
        } else {
            const QString file = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
            QCOMPARE(backend->calls, (QStringList{"stop", "close", QStringLiteral("open %1 %2").arg(type, file), "play"}));
        }
        QVERIFY(!player.isVisible());
    }

    void sameNameWhilePlayingPlaysOnceAndAgainAfterTheEnd()
    {
        auto *backend = new RecordingBackend;
        MCIPlayer player(backend);
        const QString success = m_dir.filePath(QStringLiteral("Wave/成功.wav"));
        player.Mfile()->setText(success);
        player.Mfile()->setText(success);
        QCOMPARE(backend->opens().size(), 1);
        backend->end();
        QVERIFY(player.Mfile()->text().isEmpty());
        QVERIFY(player.Mfmt()->currentText().isEmpty());
        player.Mfile()->setText(success);
        QCOMPARE(backend->opens().size(), 2);
    }

    void aNewNameStopsTheOldOne()
    {
        auto *backend = new RecordingBackend;
        MCIPlayer player(backend);
        player.Mfile()->setText(m_dir.filePath(QStringLiteral("a.WAV")));
        backend->calls.clear();
        player.Mfile()->setText(m_dir.filePath(QStringLiteral("e.wav")));
        QCOMPARE(backend->calls, (QStringList{"stop", "close", "open WaveAudio e.wav", "play"}));
        backend->calls.clear();
        player.Mfile()->clear();
        QCOMPARE(backend->calls, (QStringList{"stop", "close"}));
    }

    void mediaErrorsEmptyTheBox_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("open fails") << 0;
        QTest::newRow("play fails") << 1;
        QTest::newRow("fails while playing") << 2;
    }
    void mediaErrorsEmptyTheBox()
    {
        QFETCH(int, failure);
        auto *backend = new RecordingBackend;
        backend->openWorks = failure != 0;
        backend->playWorks = failure != 1;
        MCIPlayer player(backend);
        const QString file = m_dir.filePath(QStringLiteral("e.wav"));
        player.Mfile()->setText(file);
        if (failure == 2) {
            QCOMPARE(player.Mfile()->text(), file);
            backend->breakDown();
        }
        QVERIFY(player.Mfile()->text().isEmpty());
        QVERIFY(backend->calls.endsWith(QStringLiteral("close")));
        // The same name may be tried again.
        player.Mfile()->setText(file);
        QCOMPARE(backend->opens().size(), 2);
    }

    void autoExitUnloadsAtTheEnd()
    {
        auto *backend = new RecordingBackend;
        QPointer<MCIPlayer> player = new MCIPlayer(backend);
        QSignalSpy unloaded(player.data(), &MCIPlayer::unloaded);
        player->AutoExit()->setChecked(true);
        player->Mfile()->setText(m_dir.filePath(QStringLiteral("e.wav")));
        backend->end();
        QCOMPARE(unloaded.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(player.isNull(), 2000);
    }

    void realBackendEndsEverySoundInBoundedTime_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("wave") << QStringLiteral("real.wav") << silentWave();
        // Often without a decoder: either refused or ended by the watchdog.
        QTest::newRow("midi") << QStringLiteral("real.mid") << emptyMidi();
    }
    void realBackendEndsEverySoundInBoundedTime()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString file = m_dir.filePath(name);
        writeFile(file, bytes);
        auto *backend = new MediaSoundBackend;
        backend->setLongestUnknownMs(2000);
        MCIPlayer player(backend);
        player.Mfile()->setText(file);
        QTRY_VERIFY_WITH_TIMEOUT(player.Mfile()->text().isEmpty(), 8000);
        // Free again: the same sound can be asked for once more.
        player.Mfile()->setText(file);
        QTRY_VERIFY_WITH_TIMEOUT(player.Mfile()->text().isEmpty(), 8000);
    }
};

QTEST_MAIN(TestMciPlayer)
#include "test_mci_player.moc"
