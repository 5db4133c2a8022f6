#include "PicForm.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestPicForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString writeJpeg(const QString &name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        if (!image.save(path, "JPG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static int screenHeight(const QWidget &w) { return w.screen()->geometry().height(); }

    // Lower left, the window's margins around the picture (its frame
    // included) doubling as the gap to the screen's edges.
    static QPoint lowerLeft(const QWidget &w, QSize picture)
    {
        const QSize frame = w.frameGeometry().size();
        const int bw = frame.width() - picture.width();
        const int bh = frame.height() - picture.height();
        return {bw, screenHeight(w) - frame.height() - bh - bw};
    }

private slots:
    void showsPictureInNaturalSizeAtLowerLeft_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(120, 90);
        // Larger than the offscreen screen: shown unscaled, pushed past the top.
        QTest::newRow("larger than the screen") << QSize(1200, 1600);
    }
    void showsPictureInNaturalSizeAtLowerLeft()
    {
        QFETCH(QSize, size);
        const QString path = writeJpeg(QStringLiteral("p%1.jpg").arg(size.width()), size, Qt::red);
        PicForm form;
        form.PicName()->setText(path);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), path);
        QCOMPARE(form.ImgZp()->size(), size);
        QCOMPARE(form.ImgZp()->pixmap().size(), size);
        QCOMPARE(form.size(), size);
        QCOMPARE(form.pos(), lowerLeft(form, size));
        if (size.height() > screenHeight(form))
            QVERIFY(form.y() < 0);
    }

    void pictureIsReadAtOnceSoTheCallerMayDeleteIt()
    {
        const QString path = writeJpeg(QStringLiteral("gone.jpg"), QSize(64, 48), Qt::blue);
        PicForm form;
        form.PicName()->setText(path);
        QVERIFY(QFile::remove(path));
        QCOMPARE(form.ImgZp()->pixmap().size(), QSize(64, 48));
        const QImage shown = form.ImgZp()->pixmap().toImage();
        QVERIFY(qBlue(shown.pixel(10, 10)) > 200 && qRed(shown.pixel(10, 10)) < 50);
    }

    void missingFileOrEmptyNameShowsNothing()
    {
        PicForm form;
        form.PicName()->setText(m_dir.filePath(QStringLiteral("missing.jpg")));
        QVERIFY(!form.isVisible());
        QVERIFY(form.windowTitle().isEmpty());
        form.PicName()->setText(QString());
        QVERIFY(!form.isVisible());
    }

    void fileThatIsNoPictureKeepsThePreviousOne()
    {
        const QString good = writeJpeg(QStringLiteral("good.jpg"), QSize(50, 40), Qt::green);
        const QString bad = m_dir.filePath(QStringLiteral("bad.jpg"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        PicForm form;
        form.PicName()->setText(good);
        form.PicName()->setText(bad);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), bad);
        QCOMPARE(form.ImgZp()->pixmap().size(), QSize(50, 40));
    }

    void hidesItselfAfterThirtyOneTicksAndTheSameNameDoesNotRestartTheCount()
    {
        const QString path = writeJpeg(QStringLiteral("tick.jpg"), QSize(40, 30), Qt::gray);
        PicForm form;
        form.Timer1()->stop();
        form.PicName()->setText(path);
        for (int i = 0; i < 5; ++i)
            form.Timer1_Timer();
        form.PicName()->setText(path);
        QCOMPARE(form.shownSeconds(), 5);
        for (int i = 5; i < 30; ++i)
            form.Timer1_Timer();
        QVERIFY(form.isVisible());
        form.Timer1_Timer();
        QVERIFY(!form.isVisible());
        QVERIFY(form.PicName()->text().isEmpty());

        // The box was cleared, so the same name shows the picture again, and
        // the count restarts from a tick that found the window hidden.
        form.Timer1_Timer();
        QCOMPARE(form.shownSeconds(), 0);
        form.PicName()->setText(path);
        QVERIFY(form.isVisible());
        form.Timer1_Timer();
        QCOMPARE(form.shownSeconds(), 1);
    }

    void clickingAnotherWindowHidesIt()
    {
        const QString path = writeJpeg(QStringLiteral("focus.jpg"), QSize(40, 30), Qt::yellow);
        PicForm form;
        form.PicName()->setText(path);
        QVERIFY(QTest::qWaitForWindowActive(&form, 2000));

        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 2000);
        QVERIFY(form.PicName()->text().isEmpty());
    }
};

QTEST_MAIN(TestPicForm)
#include "test_pic_form.moc"
