#include "AboutAnimation.h"
#include "AboutBox.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void showAll_data()
    {
        QTest::addColumn<QSizeF>("movie");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("same shape") << QSizeF(400, 240) << QRectF(0, 0, 800, 480) << QRectF(0, 0, 800, 480);
        QTest::newRow("taller frame") << QSizeF(400, 240) << QRectF(0, 0, 400, 400) << QRectF(0, 80, 400, 240);
        QTest::newRow("wider frame") << QSizeF(400, 240) << QRectF(10, 20, 1000, 240)
                                     << QRectF(310, 20, 400, 240);
        QTest::newRow("smaller") << QSizeF(400, 240) << QRectF(0, 0, 100, 100) << QRectF(0, 20, 100, 60);
        QTest::newRow("no frame") << QSizeF(400, 240) << QRectF(0, 0, 0, 50) << QRectF();
    }

    void showAll()
    {
        QFETCH(QSizeF, movie);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, expected);
        QCOMPARE(AboutAnimation::ShowAllRect(movie, frame), expected);
    }

    void loops()
    {
        AboutAnimation a;
        a.setFrame(AboutAnimation::kLoopFrames - 1);
        a.advance();
        QCOMPARE(a.frame(), 0);
        a.advance();
        QCOMPARE(a.frame(), 1);
        a.setFrame(-1);
        QCOMPARE(a.frame(), AboutAnimation::kLoopFrames - 1);
    }

    // It plays at once when shown and rests while nobody sees it.
    void playsWhileShown()
    {
        AboutAnimation a;
        QVERIFY(!a.playing());
        a.show();
        QVERIFY(a.playing());
        QTRY_VERIFY_WITH_TIMEOUT(a.frame() >= 2, 3000);
        a.hide();
        QVERIFY(!a.playing());
        const int rested = a.frame();
        QTest::qWait(3 * AboutAnimation::kFrameMs);
        QCOMPARE(a.frame(), rested);
    }

    // The whole movie shows in a frame of another shape, the rest stays dark,
    // and the pictures change from frame to frame.
    void drawsTheWholeMovieScaled()
    {
        AboutAnimation a;
        a.setTitle(u"Orvel"_qs);
        a.resize(800, 240);
        a.setFrame(40);
        const QImage first = a.grab().toImage();
        const QColor dark(8, 16, 32);
        QCOMPARE(first.pixelColor(10, 120), dark);
        QCOMPARE(first.pixelColor(790, 120), dark);
        QVERIFY(first.pixelColor(201, 2) != dark);
        QVERIFY(first.pixelColor(598, 237) != dark);
        a.setFrame(80);
        QVERIFY(a.grab().toImage() != first);
    }

    void links_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("web") << u"Label3"_qs << u"https://www.example.com/"_qs << false;
        QTest::newRow("mail") << u"Label2"_qs << u"mailto:help.desk+about@example.com"_qs << true;
        QTest::newRow("organisation") << u"Label1"_qs << QString() << false;
        QTest::newRow("phones") << u"Label5"_qs << QString() << false;
    }

    // Only the two address lines are links here; a click on another line does
    // not reach the background.
    void links()
    {
        QFETCH(QString, label);
        QFETCH(QString, url);
        QFETCH(bool, hidden);
        AboutContacts c = DefaultAboutContacts();
        c.mail = u"help.desk+about@example.com"_qs;
        AboutBox box(c);
        box.setBackgroundOpensWeb(true);
        QList<QUrl> opened;
        box.setLinkOpener([&](const QUrl &u) {
            opened << u;
            return true;
        });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.findChild<QLabel *>(label), Qt::LeftButton);
        QCOMPARE(opened.size(), url.isEmpty() ? 0 : 1);
        if (!url.isEmpty())
            QCOMPARE(opened.first().toString(), url);
        QCOMPARE(box.isHidden(), hidden);
    }

    void texts()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), u"关于Orvel"_qs);
        QVERIFY(box.Label2()->text().startsWith(u"电子邮件："_qs));
        QVERIFY(box.Label3()->text().startsWith(u"公司网站："_qs));
        QCOMPARE(box.mailAddress(), DefaultAboutContacts().mail);
        QVERIFY(box.Label3()->text().endsWith(box.webAddress().toString()));
        QCOMPARE(box.webAddress().host(), u"www.example.com"_qs);
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
