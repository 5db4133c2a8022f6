#include "GateTestSupport.h"

#include <AutoCam.h>
#include <CaptureCtl.h>
#include <FileTransfer.h>
#include <PicCap.h>
#include <SyntheticCameraSource.h>
#include <WorkFolder.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestPicCap : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    QTemporaryDir sounds;
    ServerClock clock;
    GateTestEnv env{clock};
    std::unique_ptr<GateMemory> memory;
    std::unique_ptr<AutoCam> camera;
    SyntheticCameraSource *source = nullptr;
    QPointer<MCIPlayer> player;
    RecordingSound *card = nullptr;
    QPointer<PicCap> w;
    QString dogFile;

    void openStation(QStringList devices = {QStringLiteral("门岗")})
    {
        source = new SyntheticCameraSource(devices);
        camera = std::make_unique<AutoCam>(source);
        camera->setStillFolder(work.path());
        env.cam = camera.get();
        env.sound = player;
        w = new PicCap(*memory);
        w->Form_Load();
        // Ticks are driven by the test.
        w->Timer1()->stop();
    }
    void tick() { TickRunning(w.data()); }
    // The server file of the still taken at a second ("Mgzp/.../HHmmss.JPG"):
    // a still's name carries a part of its own after the second, so the
    // newest file of that folder named from that second, or a missing path.
    QString serverStill(const QString &relative) const
    {
        const QFileInfo asked(server.path(relative));
        const QDir folder(asked.path());
        const QStringList found = folder.entryList({asked.completeBaseName() + QStringLiteral("_*.JPG")}, QDir::Files,
                                                   QDir::Time);
        return found.isEmpty() ? asked.filePath() + QStringLiteral(".none") : folder.filePath(found.first());
    }
    QStringList localFiles() const { return QDir(work.path()).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        QVERIFY(StartGateServer(server));
        WorkFolder::setPath(work.path());
        dogFile = QDir(sounds.path()).filePath(QStringLiteral("狗叫.wav"));
        QFile f(dogFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }

    void init()
    {
        env.settings.setValue(QStringLiteral("DogFile"), dogFile);
        env.settings.setValue(QStringLiteral("Mgzp"), QStringLiteral("Mgzp\\"));
        clock = ServerClock();
        memory = std::make_unique<GateMemory>();
        env.log.clear();
        env.useClock(clock);
        card = new RecordingSound;
        player = new MCIPlayer(card);
    }

    void cleanup()
    {
        if (w) {
            w->close();
            delete w;
        }
        env.cam = nullptr;
        env.sound = nullptr;
        camera.reset();
        delete player;
    }

    void openingConnectsTheCameraAndTakesNothing()
    {
        openStation();
        QCOMPARE(w->windowTitle(), QStringLiteral("门岗摄像控制"));
        QVERIFY(camera->isVisible());
        QCOMPARE(camera->Capture1()->ConnectedDevice(), 0);
        QCOMPARE(env.log, QStringList{QStringLiteral("进行门岗操作|")});
        QVERIFY(!w->Option1()->isChecked() && !w->Option2()->isChecked() && !w->Option3()->isChecked());
        for (int i = 0; i < 3; ++i)
            tick();
        QVERIFY(w->statusPanel()->text().isEmpty());
        QVERIFY(w->close());
        QVERIFY(camera->isHidden());
        QCOMPARE(camera->Capture1()->ConnectedDevice(), -1);
    }

    void timedStillIsStoredInTheHourFolderOfTheServerClock()
    {
        openStation();
        w->Option1()->setChecked(true);
        w->Sec()->setText(QStringLiteral("0"));
        tick();
        const QString file = QFileInfo(serverStill(QStringLiteral("Mgzp/26/12/21/07/071500.JPG"))).fileName();
        QCOMPARE(w->statusPanel()->text(), QStringLiteral("最后一次拍照：2026-12-21 07:15:00 图片文件：") + file);
        const QByteArray stored = server.readBytes(QStringLiteral("Mgzp/26/12/21/07/") + file);
        QVERIFY(!QImage::fromData(stored, "JPG").isNull());
        QVERIFY(!w->ImgZp()->pixmap().isNull());
        QVERIFY(w->imageBox().contains(w->ImgZp()->geometry()));
        QVERIFY2(localFiles().isEmpty(), qPrintable(localFiles().join(u',')));
        QCOMPARE(w->Cnt()->text(), QStringLiteral("0"));

        // "0" takes one still on every tick; the last second of a day and the
        // first of the next go to their own folders.
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(23, 59, 59));
        w->ZipCmd()->setChecked(false);
        tick();
        clock.now = clock.now.addSecs(1);
        tick();
        QVERIFY(QFileInfo::exists(serverStill(QStringLiteral("Mgzp/26/12/21/23/235959.JPG"))));
        QVERIFY(QFileInfo::exists(serverStill(QStringLiteral("Mgzp/26/12/22/00/000000.JPG"))));
    }

    void countdownBetweenStills_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sec");
        QTest::addColumn<double>("random");
        QTest::addColumn<QString>("afterStill");
        QTest::newRow("timed keeps the interval text") << 1 << "10" << 0.0 << "10";
        QTest::newRow("random, lowest") << 2 << "10" << 0.0 << "3";
        QTest::newRow("random, middle") << 2 << "10" << 0.5 << "8";
        QTest::newRow("random, half rounds up") << 2 << "5" << 0.5 << "6";
        QTest::newRow("random, highest") << 2 << "10" << 0.99 << "13";
    }
    void countdownBetweenStills()
    {
        QFETCH(int, mode);
        QFETCH(QString, sec);
        QFETCH(double, random);
        QFETCH(QString, afterStill);
        openStation();
        quint32 seen = 0;
        w->setRandomSource([&](quint32 seed) {
            seen = seed;
            return random;
        });
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 21), QTime(1, 0, 5)); });
        (mode == 1 ? w->Option1() : w->Option2())->setChecked(true);
        w->Sec()->setText(sec);
        w->ZipCmd()->setChecked(false);
        tick();
        Clock::setSource({});
        QCOMPARE(w->Cnt()->text(), afterStill);
        if (mode == 2)
            QCOMPARE(seen, 3605u);
        // Each tick counts down without a still, the sign place blank.
        w->Cnt()->setText(QStringLiteral("2"));
        const QString before = w->statusPanel()->text();
        clock.now = clock.now.addSecs(5);
        tick();
        QCOMPARE(w->Cnt()->text(), QStringLiteral(" 1"));
        tick();
        QCOMPARE(w->Cnt()->text(), QStringLiteral(" 0"));
        QCOMPARE(w->statusPanel()->text(), before);
        tick();
        QVERIFY(w->statusPanel()->text() != before);
    }

    void alarmFollowsKeptAndDroppedStills_data()
    {
        // K: a still the change test keeps, D: one it drops, S: the alarm.
        QTest::addColumn<QString>("stills");
        QTest::addColumn<QString>("alarms");
        QTest::addColumn<bool>("alarmOn");
        QTest::newRow("continuous change") << "KKKKKK" << "..S..S" << true;
        QTest::newRow("second kept after a drop") << "KDKKK" << "...S." << true;
        QTest::newRow("alarm off, counter still restarts") << "KKKK" << "...." << false;
    }
    void alarmFollowsKeptAndDroppedStills()
    {
        QFETCH(QString, stills);
        QFETCH(QString, alarms);
        QFETCH(bool, alarmOn);
        openStation();
        w->DogActv()->setChecked(alarmOn);
        QString heard;
        for (QChar s : stills) {
            // Any difference is a change at 0; nothing is at a huge threshold.
            w->ZipFact()->setText(s == u'K' ? QStringLiteral("0") : QStringLiteral("999999999"));
            const qsizetype before = card->opened.size();
            w->CapCmd_Click();
            heard += card->opened.size() > before ? u'S' : u'.';
            card->end();
            clock.now = clock.now.addSecs(1);
            if (s == u'D') {
                QVERIFY(w->statusPanel()->text().contains(QStringLiteral(" 图片因静止而忽略!变化系数：")));
                QCOMPARE(w->dogActvTag(), QStringLiteral("2"));
            }
        }
        QCOMPARE(heard, alarms);
        if (alarmOn)
            QCOMPARE(card->opened.value(0), QStringLiteral("狗叫.wav"));
        QVERIFY(localFiles().isEmpty());
    }

    void droppedStillKeepsThePictureAndIsNotStored()
    {
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0));
        openStation();
        w->ZipFact()->setText(QStringLiteral("0"));
        w->CapCmd_Click();
        const qint64 kept = memory->changeTest.lastKeptSize();
        QVERIFY(kept > 0);
        const QImage shown = w->ImgZp()->pixmap().toImage();
        clock.now = clock.now.addSecs(1);
        w->ZipFact()->setText(QStringLiteral("999999999"));
        w->CapCmd_Click();
        QVERIFY(!QFileInfo::exists(serverStill(QStringLiteral("Mgzp/26/12/21/10/100001.JPG"))));
        QVERIFY(w->statusPanel()->text().startsWith(
            QStringLiteral("最后一次拍照：2026-12-21 10:00:01 图片因静止而忽略!变化系数：")));
        QCOMPARE(w->ImgZp()->pixmap().toImage(), shown);
        QCOMPARE(memory->changeTest.lastKeptSize(), kept);
        QVERIFY(localFiles().isEmpty());
    }

    // Two stills of one second (two gate stations filing into one folder
    // meet the same way) keep two pictures on the server.
    void stillsOfOneSecondKeepTheirOwnFiles()
    {
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(9, 9, 9));
        openStation();
        w->ZipCmd()->setChecked(false);
        w->CapCmd_Click();
        w->CapCmd_Click();
        const QStringList files = QDir(server.path(QStringLiteral("Mgzp/26/12/21/09")))
                                      .entryList({QStringLiteral("090909*.JPG")}, QDir::Files);
        QCOMPARE(files.size(), 2);
    }

    // The guard closes the camera window: the next still takes the device
    // again, and the stills go on.
    void closedCameraWindowComesBackForTheNextStill()
    {
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(11, 11, 11));
        openStation();
        QVERIFY(camera->close());
        QCOMPARE(camera->Capture1()->ConnectedDevice(), -1);
        w->CapCmd_Click();
        QVERIFY(QFileInfo::exists(serverStill(QStringLiteral("Mgzp/26/12/21/11/111111.JPG"))));
        QCOMPARE(camera->Capture1()->ConnectedDevice(), 0);
        // Put back as the guard left it.
        QVERIFY(camera->isHidden());
    }

    void hiddenCameraFlashesUpForEachStill()
    {
        openStation();
        w->DispCmd_Click();
        QVERIFY(camera->isHidden());
        // The server's clock is read inside the still: look at the camera then.
        bool shownDuringStill = false;
        clock.onRead = [&] { shownDuringStill = camera->isVisible(); };
        w->CapCmd_Click();
        clock.onRead = {};
        QVERIFY(shownDuringStill);
        QVERIFY(QFileInfo::exists(serverStill(QStringLiteral("Mgzp/26/12/21/07/071500.JPG"))));
        QVERIFY(camera->isHidden());
        w->DispCmd_Click();
        QVERIFY(camera->isVisible());
    }

    void secondClickDuringAStillTakesNone()
    {
        openStation();
        w->ZipCmd()->setChecked(false);
        int nested = 0;
        clock.onRead = [&] {
            if (nested++ == 0) {
                w->CapCmd_Click();
                // The guard hides the camera meanwhile; that choice stands.
                w->DispCmd_Click();
                QVERIFY(!w->close());
            }
        };
        w->CapCmd_Click();
        clock.onRead = {};
        QCOMPARE(nested, 1); // the second click read no clock
        QVERIFY(camera->isHidden());
        QVERIFY(!w->busy());
        QVERIFY(w->Timer1()->isActive());
    }

    void noStillWithoutCameraOrServerClock_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("dateWorks");
        QTest::addColumn<bool>("timeWorks");
        QTest::newRow("no device") << false << true << true;
        QTest::newRow("no server date") << true << false << true;
        QTest::newRow("no server time") << true << true << false;
    }
    void noStillWithoutCameraOrServerClock()
    {
        QFETCH(bool, device);
        QFETCH(bool, dateWorks);
        QFETCH(bool, timeWorks);
        clock.now = QDateTime(QDate(2026, 12, 20), QTime(9, 0, 0));
        clock.dateWorks = dateWorks;
        clock.timeWorks = timeWorks;
        openStation(device ? QStringList{QStringLiteral("门岗")} : QStringList{});
        w->Option1()->setChecked(true);
        w->Sec()->setText(QStringLiteral("0"));
        tick();
        tick();
        QVERIFY(w->statusPanel()->text().isEmpty());
        QVERIFY(!QDir(server.path(QStringLiteral("Mgzp/26/12/20"))).exists());
        QVERIFY(localFiles().isEmpty());
        QCOMPARE(camera->isVisible(), device);
    }

    void refusedUploadLeavesTheStatusAndTheFolder()
    {
        // A folder setting that climbs out of the server's folder is refused there.
        env.settings.setValue(QStringLiteral("Mgzp"), QStringLiteral("..\\outside\\"));
        openStation();
        w->ZipCmd()->setChecked(false);
        w->CapCmd_Click();
        QVERIFY(w->statusPanel()->text().isEmpty());
        QVERIFY(localFiles().isEmpty());
        QVERIFY(w->Timer1()->isActive());
    }

    void stillNamedByTheRealServerClock()
    {
        source = new SyntheticCameraSource;
        camera = std::make_unique<AutoCam>(source);
        // The server's own clock, and no player.
        env.readDate = {};
        env.readTime = {};
        env.cam = camera.get();
        env.sound = nullptr;
        w = new PicCap(*memory);
        w->Form_Load();
        w->Timer1()->stop();
        w->CapCmd_Click();
        static const QRegularExpression stored(
            QStringLiteral("^最后一次拍照：(\\d\\d(\\d\\d)-(\\d\\d)-(\\d\\d)) ((\\d\\d):\\d\\d:\\d\\d) 图片文件：(\\d{6}_\\w+_\\d+\\.JPG)$"));
        const QRegularExpressionMatch m = stored.match(w->statusPanel()->text());
        QVERIFY2(m.hasMatch(), qPrintable(w->statusPanel()->text()));
        const QString path = QStringLiteral("Mgzp/%1/%2/%3/%4/%5")
                                 .arg(m.captured(2), m.captured(3), m.captured(4), m.captured(6), m.captured(7));
        QVERIFY2(QFileInfo::exists(server.path(path)), qPrintable(path));
    }
};

QTEST_MAIN(TestPicCap)
#include "test_pic_cap.moc"
