#include "GateTestSupport.h"

#include <PicView.h>
#include <WorkFolder.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
QByteArray Picture(QColor colour, QSize size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

QStringList Entries(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}
}

class TestPicView : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    ServerClock clock;
    GateTestEnv env{clock};
    std::unique_ptr<GateMemory> memory;
    QStringList notices;
    QPointer<PicView> w;

    void open(std::function<void(const QString &)> onNotice = {})
    {
        env.onNotice = [this, onNotice](const QString &text) {
            notices << text;
            if (onNotice)
                onNotice(text);
        };
        w = new PicView(*memory);
        w->Form_Load();
        w->Timer1()->stop();
    }
    void tick() { TickRunning(w.data()); }
    void store(const QString &relative, QColor colour = Qt::darkGreen)
    {
        QVERIFY(server.writeBytes(QStringLiteral("Mgzp/") + relative, Picture(colour)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(StartGateServer(server));
        WorkFolder::setPath(work.path());
        store(QStringLiteral("26/12/21/07/070002.JPG"), Qt::red);
        store(QStringLiteral("26/12/21/07/070001.JPG"), Qt::blue);
        store(QStringLiteral("26/12/21/07/note.txt"));
        store(QStringLiteral("26/12/21/08/080459.JPG"), Qt::yellow);
        store(QStringLiteral("26/12/21/08/080501.JPG"), Qt::cyan);
        store(QStringLiteral("26/12/21/08/080530.JPG"), Qt::magenta);
        store(QStringLiteral("26/12/22/09/090000.JPG"));
        for (int i = 0; i < kMaxListedStills + 5; ++i)
            QVERIFY(server.writeBytes(QStringLiteral("Mgzp/26/12/20/10/%1.JPG").arg(i, 6, 10, QLatin1Char('0')),
                                      QByteArray("x")));
    }

    void init()
    {
        env.settings.setValue(QStringLiteral("Mgzp"), QStringLiteral("Mgzp\\"));
        clock = ServerClock();
        memory = std::make_unique<GateMemory>();
        env.log.clear();
        notices.clear();
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 21), QTime(7, 30, 0)); });
    }

    void cleanup()
    {
        if (w) {
            w->close();
            delete w;
        }
        Clock::setSource({});
    }

    void openingListsTheHourOfTheComputerClock()
    {
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("历史照片浏览"));
        QCOMPARE(w->PicPath()->date(), QDate(2026, 12, 21));
        QCOMPARE(w->Hr()->count(), 24);
        QCOMPARE(w->Hr()->currentText(), QStringLiteral("07"));
        QCOMPARE(w->currentFolder(), QStringLiteral("Mgzp\\26\\12\\21\\07\\"));
        QCOMPARE(Entries(w->PicList()), QStringList({"070001.JPG", "070002.JPG"}));
        QCOMPARE(env.log, QStringList{QStringLiteral("执行远程观察操作|")});
        QCOMPARE(notices, QStringList({QStringLiteral("系统正在获取数据，请稍候......"), QString()}));
        QVERIFY(!w->RealView()->isChecked());
    }

    void pickingADateAndAnHourListsThatFolder_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("count");
        QTest::newRow("another hour") << QDate(2026, 12, 21) << 8 << 3;
        QTest::newRow("no such folder") << QDate(2026, 12, 21) << 23 << 0;
        QTest::newRow("more than the list holds") << QDate(2026, 12, 20) << 10 << kMaxListedStills;
    }
    void pickingADateAndAnHourListsThatFolder()
    {
        QFETCH(QDate, date);
        QFETCH(int, hour);
        QFETCH(int, count);
        open();
        w->Hr()->setCurrentIndex(hour);
        w->Hr_Click();
        w->PicPath()->setDate(date); // the change lists by itself
        QCOMPARE(w->currentFolder(), GatePhotoFolder(QStringLiteral("Mgzp\\"), date, w->Hr()->currentText()));
        QCOMPARE(w->PicList()->count(), count);
        if (count == kMaxListedStills)
            QCOMPARE(w->PicList()->item(count - 1)->text(), QStringLiteral("000999.JPG"));
        QVERIFY(w->Timer1()->isActive());
    }

    void clickShowsTheStillFitted()
    {
        open();
        w->PicList()->setCurrentRow(1);
        w->PicList_Click();
        QCOMPARE(w->statusPanel()->text(), QStringLiteral("2026-12-21 070002.JPG"));
        const QImage shown = w->ImgZp()->pixmap().toImage();
        QVERIFY(!shown.isNull());
        QVERIFY(qRed(shown.pixel(5, 5)) > 200);
        QVERIFY(w->imageBox().contains(w->ImgZp()->geometry()));
        QCOMPARE(w->ImgZp()->geometry().width(), w->imageBox().width());
        QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
    }

    void aStillGoneFromTheServerShowsNothing()
    {
        open();
        w->PicList()->setCurrentRow(0);
        w->PicList_Click();
        const QString shownText = w->statusPanel()->text();
        w->PicList()->addItem(QStringLiteral("075959.JPG"));
        w->PicList()->setCurrentRow(2);
        w->PicList_Click();
        QVERIFY(w->ImgZp()->pixmap().isNull());
        QCOMPARE(w->statusPanel()->text(), shownText);
    }

    void realTimeFollowsTheServerClock()
    {
        open();
        w->RealView()->setChecked(true);
        // Another server day: the first tick only moves the picker there.
        clock.now = QDateTime(QDate(2026, 12, 22), QTime(9, 0, 1));
        tick();
        QCOMPARE(w->PicPath()->date(), QDate(2026, 12, 22));
        QCOMPARE(w->Hr()->currentText(), QStringLiteral("07"));
        QVERIFY(w->ImgZp()->pixmap().isNull());

        w->PicPath()->setDate(QDate(2026, 12, 21));
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(7, 0, 3));
        tick();
        QCOMPARE(Entries(w->PicList()), QStringList({"070001.JPG", "070002.JPG"}));
        QCOMPARE(w->statusPanel()->text(), QStringLiteral("2026-12-21 070002.JPG"));
        QCOMPARE(memory->lastShown, QStringLiteral("070002.JPG"));

        // Across the hour: the minute's stills of the new folder, newest shown.
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(8, 5, 40));
        tick();
        QCOMPARE(w->currentFolder(), QStringLiteral("Mgzp\\26\\12\\21\\08\\"));
        QCOMPARE(Entries(w->PicList()), QStringList({"080501.JPG", "080530.JPG"}));
        QCOMPARE(w->statusPanel()->text(), QStringLiteral("2026-12-21 080530.JPG"));
        QCOMPARE(w->Hr()->currentText(), QStringLiteral("07"));
        w->PicList()->setCurrentRow(0);
        w->PicList_Click();
        QCOMPARE(w->statusPanel()->text(), QStringLiteral("2026-12-21 080501.JPG"));
        const QImage cyan = w->ImgZp()->pixmap().toImage();

        // A minute without a new still leaves the picture; so does a clock
        // that cannot be read.
        clock.now = QDateTime(QDate(2026, 12, 21), QTime(8, 6, 0));
        tick();
        QVERIFY(w->PicList()->count() == 0);
        QCOMPARE(w->ImgZp()->pixmap().toImage(), cyan);
        clock.timeWorks = false;
        tick();
        clock.dateWorks = false;
        tick();
        QCOMPARE(w->PicPath()->date(), QDate(2026, 12, 21));
        QCOMPARE(w->ImgZp()->pixmap().toImage(), cyan);
    }

    void realTimeOffDoesNothing()
    {
        open();
        notices.clear();
        clock.now = QDateTime(QDate(2026, 12, 22), QTime(9, 0, 1));
        tick();
        QCOMPARE(w->PicPath()->date(), QDate(2026, 12, 21));
        QVERIFY(notices.isEmpty());
    }

    void operatorDuringAWaitIsServedAfterIt()
    {
        bool once = false;
        open([&](const QString &text) {
            if (text.isEmpty() || once || !w)
                return;
            once = true;
            // While the list is fetched the operator picks another hour,
            // clicks a still and tries to close the window.
            w->Hr()->setCurrentIndex(8);
            w->Hr_Click();
            w->PicList_Click();
            QVERIFY(!w->close());
        });
        QVERIFY(once);
        QCOMPARE(w->currentFolder(), QStringLiteral("Mgzp\\26\\12\\21\\08\\"));
        QCOMPARE(w->PicList()->count(), 3);
        QVERIFY(!w->busy());
    }
};

QTEST_MAIN(TestPicView)
#include "test_pic_view.moc"
