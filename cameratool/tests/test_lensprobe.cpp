#include "AutoCam.h"
#include "CaptureCtl.h"
#include "Lensprobe.h"
#include "Prompt.h"
#include "SyntheticCameraSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Probe
{
    explicit Probe(QStringList names)
        : source(new SyntheticCameraSource(std::move(names)))
        , cam(source)
        , window(&cam)
    {
        window.show();
    }
    SyntheticCameraSource *source;
    AutoCam cam;
    Lensprobe window;
};
}

class TestLensprobe : public QObject
{
    Q_OBJECT

private slots:
    void init() { Prompt::clearHistory(); }

    void withoutADeviceNothingConnects()
    {
        Probe p({});
        QCOMPARE(p.window.windowTitle(), QStringLiteral("摄像控件实验程序"));
        QCOMPARE(p.window.Combo1()->count(), 1);
        QCOMPARE(p.window.Combo1()->currentText(), QStringLiteral("没有可用设备"));
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, QStringLiteral("系统中没有安装任何可用摄像、扫描设备！"));
        QCOMPARE(Prompt::last().buttons, Prompt::Buttons(Prompt::Ok));
        QVERIFY(!p.cam.isVisible());
        QTemporaryDir dir;
        p.window.EdtFile()->setText(dir.filePath(QStringLiteral("x.jpg")));
        QTest::mouseClick(p.window.CmdCap(), Qt::LeftButton);
        QVERIFY(QDir(dir.path()).isEmpty());
        QCOMPARE(Prompt::history().size(), 1);
    }

    void connectTogglesTheChosenDeviceAndTheCameraWindow()
    {
        Probe p({QStringLiteral("前门"), QStringLiteral("后门")});
        QCOMPARE(p.window.Combo1()->count(), 2);
        QCOMPARE(p.window.Combo1()->itemText(1), QStringLiteral("后门"));
        QCOMPARE(p.window.Combo1()->currentIndex(), 0);
        p.window.Combo1()->setCurrentIndex(1);
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QCOMPARE(p.cam.Capture1()->ConnectedDevice(), 1);
        QVERIFY(p.cam.isVisible());
        QCOMPARE(p.window.CmdConnect()->text(), QStringLiteral("断开摄像机"));
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QVERIFY(p.cam.Capture1()->ConnectedDevice() < 0);
        QVERIFY(!p.cam.isVisible());
        QCOMPARE(p.window.CmdConnect()->text(), QStringLiteral("接通摄像机"));
        QVERIFY(Prompt::history().isEmpty());
    }

    void aDeviceThatFailsIsReportedAndTheProgramGoesOn()
    {
        Probe p({QStringLiteral("坏的")});
        p.source->setFailingDevices({0});
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QCOMPARE(Prompt::history().size(), 1);
        QVERIFY(!p.cam.isVisible());
        QCOMPARE(p.window.CmdConnect()->text(), QStringLiteral("接通摄像机"));
    }

    void previewTogglesWithOrWithoutADevice()
    {
        Probe p({QStringLiteral("A")});
        QCOMPARE(p.window.CmdPreview()->text(), QStringLiteral("停止预览"));
        QTest::mouseClick(p.window.CmdPreview(), Qt::LeftButton);
        QVERIFY(!p.cam.Capture1()->Preview());
        QCOMPARE(p.window.CmdPreview()->text(), QStringLiteral("连续预览"));
        QVERIFY(!p.cam.Dynamic()->isChecked());
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QTest::mouseClick(p.window.CmdPreview(), Qt::LeftButton);
        QVERIFY(p.cam.Capture1()->Preview());
        QCOMPARE(p.window.CmdPreview()->text(), QStringLiteral("停止预览"));
        // The camera window's own box and the button stay in step.
        QTest::mouseClick(p.cam.Dynamic(), Qt::LeftButton);
        QCOMPARE(p.window.CmdPreview()->text(), QStringLiteral("连续预览"));
    }

    void stillGoesToTheFileAsTypedWithItsCaption()
    {
        Probe p({QStringLiteral("A")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("test shot.jpg"));
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        p.window.EdtCaption()->setText(QStringLiteral("前门 08:00"));
        p.window.EdtFile()->setText(file);
        QTest::mouseClick(p.window.CmdCap(), Qt::LeftButton);
        QVERIFY(Prompt::history().isEmpty());

        const QImage still = QImageReader(file).read();
        QCOMPARE(still.size(), QSize(320, 240));
        // The caption strip darkens the white bar at the bottom left.
        QVERIFY(qGray(still.pixel(20, 239)) < qGray(still.pixel(20, 120)) - 60);
        QVERIFY(!p.window.picture1()->pixmap().isNull());
        QCOMPARE(p.cam.Capture1()->Caption(), QStringLiteral("前门 08:00"));
    }

    // The live picture shows in the window's own box while the preview runs;
    // a still stands there for a moment, then the live picture returns.
    void livePictureShowsInTheWindowsOwnBox()
    {
        Probe p({QStringLiteral("A")});
        QLabel *live = p.window.liveView();
        QVERIFY(!live->isVisible());
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QVERIFY(live->isVisible());
        QCOMPARE(live->parentWidget(), p.window.picture1());
        QTRY_VERIFY_WITH_TIMEOUT(!live->pixmap().isNull(), 3000);
        QVERIFY(live->width() >= 300 && live->height() >= 220);

        QTemporaryDir dir;
        p.window.EdtFile()->setText(dir.filePath(QStringLiteral("a.jpg")));
        QTest::mouseClick(p.window.CmdCap(), Qt::LeftButton);
        QVERIFY(!p.window.picture1()->pixmap().isNull());
        QVERIFY(!live->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(live->isVisible(), 6000);

        QTest::mouseClick(p.window.CmdPreview(), Qt::LeftButton); // preview off
        QVERIFY(!live->isVisible());
        QTest::mouseClick(p.window.CmdPreview(), Qt::LeftButton);
        QVERIFY(live->isVisible());
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton); // disconnected
        QVERIFY(!live->isVisible());
    }

    void aStillThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("empty name") << QString();
        QTest::newRow("missing folder") << QStringLiteral("/no/such/folder/x.jpg");
    }
    void aStillThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, file);
        Probe p({QStringLiteral("A")});
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        p.window.EdtFile()->setText(file);
        QTest::mouseClick(p.window.CmdCap(), Qt::LeftButton);
        QCOMPARE(Prompt::history().size(), 1);
        QVERIFY(!Prompt::last().text.isEmpty());
        QVERIFY(p.window.picture1()->pixmap().isNull());
        QVERIFY(p.window.isVisible());
    }

    void stillWithoutAConnectionDoesNothing()
    {
        Probe p({QStringLiteral("A")});
        QTemporaryDir dir;
        p.window.EdtFile()->setText(dir.filePath(QStringLiteral("x.jpg")));
        QTest::mouseClick(p.window.CmdCap(), Qt::LeftButton);
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(Prompt::history().isEmpty());
    }

    void closingEndsTheProgramWhileConnected()
    {
        Probe p({QStringLiteral("A")});
        QTest::mouseClick(p.window.CmdConnect(), Qt::LeftButton);
        QTimer::singleShot(0, &p.window, [&] { p.window.close(); });
        QTimer::singleShot(3000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!p.cam.isVisible());
        QVERIFY(p.cam.Capture1()->ConnectedDevice() < 0);
    }
};

QTEST_MAIN(TestLensprobe)
#include "test_lensprobe.moc"
