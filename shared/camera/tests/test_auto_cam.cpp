#include "AutoCam.h"
#include "CaptureCtl.h"
#include "Clock.h"
#include "Prompt.h"
#include "SyntheticCameraSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Camera
{
    SyntheticCameraSource *source;
    std::unique_ptr<AutoCam> cam;
};

Camera makeCamera(const QTemporaryDir &dir, QStringList names = {QStringLiteral("A"), QStringLiteral("B")})
{
    auto *source = new SyntheticCameraSource(names);
    auto cam = std::make_unique<AutoCam>(source);
    cam->setStillFolder(dir.path());
    return {source, std::move(cam)};
}

Camera connectedCamera(const QTemporaryDir &dir)
{
    Camera c = makeCamera(dir);
    int dev = 1;
    c.cam->CamConnect(nullptr, dev, true);
    return c;
}

QStringList stillsIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files);
}
}

class TestAutoCam : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Prompt::clearHistory();
        // Answered at once on a real display too.
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        Clock::setSource({});
    }
    void cleanup() { Clock::setSource({}); }

    void connectClampsTheDeviceNumber_data()
    {
        QTest::addColumn<int>("asked");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -4;
        QTest::newRow("past the count") << 3;
        QTest::newRow("first") << 1;
    }
    void connectClampsTheDeviceNumber()
    {
        QTemporaryDir dir;
        Camera c = makeCamera(dir);
        int dev = 0;
        QFETCH(int, asked);
        dev = asked;
        QWidget caller;
        c.cam->CamConnect(&caller, dev, false);
        QCOMPARE(dev, 1);
        QCOMPARE(c.cam->Capture1()->ConnectedDevice(), 0);
        QVERIFY(c.cam->isVisible());
        // A default device that connects at once keeps the preview of the box.
        QVERIFY(c.cam->Capture1()->Preview());
        QCOMPARE(caller.cursor().shape(), Qt::ArrowCursor);
    }

    void connectFallsBackToTheFirstDeviceThatOpens()
    {
        QTemporaryDir dir;
        Camera c = makeCamera(dir);
        c.source->setFailingDevices({0});
        int dev = 1;
        c.cam->CamConnect(nullptr, dev, false);
        QCOMPARE(c.cam->Capture1()->ConnectedDevice(), 1);
        QCOMPARE(c.cam->Capture1()->Preview(), false);
        QVERIFY(c.cam->isVisible());
    }

    void connectWithoutAWorkingDeviceLeavesTheWindowHidden_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("failing");
        QTest::newRow("no device") << QStringList() << false;
        QTest::newRow("every device fails") << QStringList{QStringLiteral("A")} << true;
    }
    void connectWithoutAWorkingDeviceLeavesTheWindowHidden()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, failing);
        QTemporaryDir dir;
        Camera c = makeCamera(dir, names);
        if (failing)
            c.source->setFailingDevices({0});
        int dev = 1;
        c.cam->CamConnect(nullptr, dev, true);
        QVERIFY(!c.cam->isVisible());
        QVERIFY(c.cam->Capture1()->ConnectedDevice() < 0);
        QLabel image;
        QCOMPARE(c.cam->TakePic(&image), AutoCam::kNoStill);
        QCOMPARE(c.cam->TakePhoto(), AutoCam::kNoStill);
        QCOMPARE(c.cam->GetPhoto(), AutoCam::kNoStill);
        QVERIFY(stillsIn(dir).isEmpty());
        QVERIFY(Prompt::history().isEmpty());
    }

    // Connecting again keeps the device, and a window put away comes back:
    // stills need it on screen.
    void connectWhileConnectedKeepsTheDeviceAndShowsTheWindow()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        c.cam->hide();
        int dev = 2;
        c.cam->CamConnect(nullptr, dev, false);
        QCOMPARE(c.cam->Capture1()->ConnectedDevice(), 0);
        QVERIFY(c.cam->isVisible());
    }

    // Hidden or shown, a disconnect gives the device back, so that the next
    // connect finds it free.
    void disconnectGivesTheDeviceBack_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void disconnectGivesTheDeviceBack()
    {
        QFETCH(bool, hidden);
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        if (hidden)
            c.cam->hide();
        c.cam->CamDisConnect();
        QVERIFY(c.cam->Capture1()->ConnectedDevice() < 0);
        QVERIFY(!c.cam->isVisible());
        QCOMPARE(c.source->openedDevice(), -1);
    }

    void takePicWritesAJpegAndShowsItUnscaled()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 7), QTime(8, 5, 9)); });
        QLabel image;
        image.setScaledContents(true);
        const QString name = c.cam->TakePic(&image);
        // Named by the second, and apart from every other still: two
        // stations (or two stills) of one second never share a file.
        QVERIFY2(name.startsWith(QStringLiteral("260307080509_")) && name.endsWith(QStringLiteral(".JPG")),
                 qPrintable(name));
        QCOMPARE(stillsIn(dir), QStringList{name});
        QLabel other;
        const QString second = c.cam->TakePic(&other);
        QVERIFY(second.startsWith(QStringLiteral("260307080509_")));
        QVERIFY(second != name);
        QCOMPARE(stillsIn(dir).size(), 2);

        const QImage still = QImageReader(c.cam->stillPath(name)).read();
        QCOMPARE(still.size(), QSize(320, 240));
        QCOMPARE(image.size(), still.size());
        QVERIFY(!image.hasScaledContents());
        // The synthetic frame's bars survive the JPEG: red is the sixth of eight.
        const QRgb red = still.pixel(5 * 40 + 20, 120);
        QVERIFY2(qRed(red) > 200 && qGreen(red) < 60 && qBlue(red) < 60, qPrintable(QString::number(red, 16)));
        // The caption strip darkens the white bar along the bottom.
        QVERIFY(qGray(still.pixel(20, 239)) < qGray(still.pixel(20, 120)) - 60);
    }

    // The operator closes the camera window: the device is given back, and
    // the next still connects it again for the window that asked for it.
    void takePicAfterTheWindowWasClosedConnectsAgain()
    {
        QTemporaryDir dir;
        Camera c = makeCamera(dir);
        QWidget punchClock;
        int dev = 1;
        c.cam->CamConnect(&punchClock, dev, false);
        QVERIFY(c.cam->close());
        QVERIFY(c.cam->Capture1()->ConnectedDevice() < 0);
        QCOMPARE(c.source->openedDevice(), -1);
        QLabel image;
        const QString name = c.cam->TakePic(&image);
        QVERIFY2(name.endsWith(QStringLiteral(".JPG")), qPrintable(name));
        QCOMPARE(stillsIn(dir), QStringList{name});
        QCOMPARE(c.cam->Capture1()->ConnectedDevice(), 0);
        QVERIFY(c.cam->isVisible());
        QVERIFY(Prompt::history().isEmpty());
    }

    // When it cannot connect again, the guard is told once that photos are
    // off; a still that works again re-arms the message.
    void takePicTellsOnceThatPhotosAreOff()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        QLabel image;
        QVERIFY(c.cam->TakePic(&image).endsWith(QStringLiteral(".JPG")));
        QVERIFY(c.cam->close());
        c.source->setFailingDevices({0, 1});
        QCOMPARE(c.cam->TakePic(&image), AutoCam::kNoStill);
        QCOMPARE(c.cam->TakePic(&image), AutoCam::kNoStill);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, QStringLiteral("摄像头无法连接，考勤照片已停止！"));
        c.source->setFailingDevices({});
        QVERIFY(c.cam->TakePic(&image).endsWith(QStringLiteral(".JPG")));
        QVERIFY(c.cam->close());
        c.source->setFailingDevices({0, 1});
        QCOMPARE(c.cam->TakePic(&image), AutoCam::kNoStill);
        QCOMPARE(Prompt::history().size(), 2);
        QVERIFY(stillsIn(dir).size() == 2);
    }

    void failingStillsReportTheirBox_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("controlsHidden");
        QTest::newRow("TakePic") << 0 << QStringLiteral("Err00:摄像控件没有安装！") << false;
        QTest::newRow("CamPic") << 1 << QStringLiteral("Err01:摄像控件没有安装！") << true;
        QTest::newRow("TakePhoto") << 2 << QStringLiteral("Err03:摄像控件没有安装！") << true;
        QTest::newRow("GetPhoto") << 3 << QString() << false;
    }
    void failingStillsReportTheirBox()
    {
        QFETCH(int, operation);
        QFETCH(QString, box);
        QFETCH(bool, controlsHidden);
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        c.cam->setStillFolder(dir.filePath(QStringLiteral("no/such/folder")));
        // The failing wait ends on a click that is already queued.
        QTimer::singleShot(0, c.cam->Capture1(), [&] { QTest::mouseClick(c.cam->Capture1(), Qt::LeftButton); });
        QLabel image;
        QString result = QStringLiteral("untouched");
        switch (operation) {
        case 0: result = c.cam->TakePic(&image); break;
        case 1: c.cam->CamPic(QStringLiteral("x.jpg")); break;
        case 2: result = c.cam->TakePhoto(); break;
        case 3: result = c.cam->GetPhoto(); break;
        }
        if (box.isEmpty()) {
            QVERIFY(Prompt::history().isEmpty());
            QVERIFY(result.endsWith(QStringLiteral(".JPG")));
        } else {
            QCOMPARE(Prompt::history().size(), 1);
            QCOMPARE(Prompt::last().text, box);
            QCOMPARE(Prompt::last().buttons, Prompt::Buttons(Prompt::Ok));
            if (operation != 1)
                QVERIFY(result.isEmpty());
        }
        QCOMPARE(c.cam->Dynamic()->isHidden(), controlsHidden);
        QCOMPARE(c.cam->PicSupp()->isHidden(), controlsHidden);
    }

    void testProgramVariantSkipsFailures()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        c.cam->setReportFailures(false);
        c.cam->setStillFolder(dir.filePath(QStringLiteral("missing")));
        QTimer::singleShot(0, c.cam->Capture1(), [&] { QTest::mouseClick(c.cam->Capture1(), Qt::LeftButton); });
        QVERIFY(c.cam->TakePhoto().endsWith(QStringLiteral(".JPG")));
        QLabel image;
        QVERIFY(c.cam->TakePic(&image).endsWith(QStringLiteral(".JPG")));
        QVERIFY(Prompt::history().isEmpty());
        QVERIFY(!c.cam->Dynamic()->isHidden());
    }

    void takePhotoReturnsAtTheClick()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        QTimer::singleShot(50, c.cam->Capture1(), [&] { QTest::mouseClick(c.cam->Capture1(), Qt::LeftButton); });
        QElapsedTimer elapsed;
        elapsed.start();
        const QString name = c.cam->TakePhoto();
        QVERIFY(elapsed.elapsed() < 10000);
        QVERIFY(c.cam->shotRequested());
        QCOMPARE(stillsIn(dir), QStringList{name});
        QVERIFY(!c.cam->Dynamic()->isHidden());
    }

    void takePhotoWithoutAClickEndsAfterAHundredSecondsOfTheClock()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        // Every reading of this clock is one second later than the one before.
        auto seconds = std::make_shared<int>(0);
        const QDateTime start(QDate(2026, 1, 2), QTime(10, 0, 0));
        Clock::setSource([seconds, start] { return start.addSecs((*seconds)++); });
        const QString name = c.cam->TakePhoto();
        QVERIFY(!c.cam->shotRequested());
        QVERIFY(*seconds >= 100 && *seconds < 110);
        QVERIFY(name.startsWith(QStringLiteral("260102100")));
        QVERIFY(QFileInfo::exists(c.cam->stillPath(name)));
    }

    void loadPictureFitsAndCentres_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("wider") << QSize(800, 400) << QRect(10, 20 + 50, 400, 200);
        QTest::newRow("taller") << QSize(300, 600) << QRect(10 + 125, 20, 150, 300);
        QTest::newRow("same ratio") << QSize(200, 150) << QRect(10, 20, 400, 300);
    }
    void loadPictureFitsAndCentres()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.jpg"));
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(file));
        QWidget container;
        QLabel label(&container);
        AutoCam::load_picture(&label, file, 10, 20, 400, 300);
        QCOMPARE(label.geometry(), expected);
        QVERIFY(label.hasScaledContents());
        QVERIFY(!label.isHidden());
        QCOMPARE(label.pixmap().size(), picture);
    }

    void loadPictureWithoutAPicture()
    {
        QWidget container;
        QLabel label(&container);
        QPixmap before(10, 10);
        before.fill(Qt::red);
        label.setPixmap(before);
        AutoCam::load_picture(&label, QStringLiteral("Nul"), 0, 0, 0, 300);
        QVERIFY(!label.pixmap().isNull()); // no box: nothing happens
        AutoCam::load_picture(&label, QStringLiteral("Nul"), 0, 0, 400, 300);
        QVERIFY(label.pixmap().isNull());
        QVERIFY(!label.isHidden());
        AutoCam::load_picture(&label, QStringLiteral("/no/such/file.jpg"), 0, 0, 400, 300);
        QVERIFY(label.pixmap().isNull());
        QVERIFY(label.isHidden());
    }

    void windowFollowsTheVideoSize()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        QVERIFY(c.source->setResolution(QSize(640, 480)));
        QCOMPARE(c.cam->Capture1()->size(), QSize(640, 480));
        const int strip = c.cam->height() - 480;
        QVERIFY(strip > 0);
        QCOMPARE(c.cam->width(), 640);
        const int screenHeight = c.cam->screen()->geometry().height();
        const QSize frame = c.cam->frameGeometry().size();
        const int bw = frame.width() - 640;
        const int bh = frame.height() - 480;
        QCOMPARE(c.cam->pos(), QPoint(bw, screenHeight - frame.height() - bh - bw));
        QCOMPARE(c.cam->PicSupp()->geometry().right() + 1, 640 - 3);
        QVERIFY(c.cam->PicSupp()->geometry().top() >= 480);
    }

    void formatDialogChangesTheResolution()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        QTest::mouseClick(c.cam->PicSupp(), Qt::LeftButton);
        auto *dialog = c.cam->Capture1()->findChild<QDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 2000);
        auto *choice = dialog->findChild<QComboBox *>(QStringLiteral("Resolution"));
        QCOMPARE(choice->currentData().toSize(), QSize(320, 240));
        choice->setCurrentIndex(choice->findData(QSize(160, 120)));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(c.cam->Capture1()->size(), QSize(160, 120));
        QCOMPARE(c.cam->width(), 160);
        QLabel image;
        const QString name = c.cam->TakePic(&image);
        QCOMPARE(QImageReader(c.cam->stillPath(name)).size(), QSize(160, 120));
    }

    void dynamicSwitchesThePreview()
    {
        QTemporaryDir dir;
        Camera c = connectedCamera(dir);
        QTest::mouseClick(c.cam->Dynamic(), Qt::LeftButton);
        QVERIFY(!c.cam->Capture1()->Preview());
        QTest::mouseClick(c.cam->Dynamic(), Qt::LeftButton);
        QVERIFY(c.cam->Capture1()->Preview());
    }
};

QTEST_MAIN(TestAutoCam)
#include "test_auto_cam.moc"
