// Ownership as the window manager sees it, for the two kinds of owned
// window: one owned without a Qt parent (a feature window and the main
// window) and one with its owner as Qt parent (the card editor and its
// list). The property is there after the first show and after each later
// one, and goes when the owner is taken away. Desktop run only.
#include <Prompt.h>
#include <WindowOwner.h>
#include <WindowManagerState.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

class TestWindowOwnerPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs a desktop with a window manager (the _desktop run)");
    }

    void ownedAcrossShows_data()
    {
        QTest::addColumn<bool>("parented");
        QTest::newRow("owner not the parent") << false;
        QTest::newRow("owner the Qt parent") << true;
    }

    void ownedAcrossShows()
    {
        QFETCH(bool, parented);
        QWidget owner;
        owner.setWindowTitle(u"owner"_qs);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QWidget *w = parented ? new QWidget(&owner, Qt::Window) : new QWidget;
        w->setWindowTitle(u"owned"_qs);
        w->resize(200, 100);
        SetWindowOwner(w, &owner);
        for (int show = 0; show < 2; ++show) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QTRY_COMPARE_WITH_TIMEOUT(TransientFor(quint64(w->winId())), quint64(owner.winId()), 5000);
            w->hide();
            QTRY_VERIFY(!w->isVisible());
        }
        SetWindowOwner(w, nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(100);
        QCOMPARE(TransientFor(quint64(w->winId())), quint64(0));
        if (!parented)
            delete w;
    }

    // A message box asked for without naming a window is owned by the window
    // the operator works in, not by Qt's hidden leader window; one that
    // names its window is owned by that one.
    void promptOwnedByTheAskingWindow_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("no window named") << false;
        QTest::newRow("window named") << true;
    }
    void promptOwnedByTheAskingWindow()
    {
        QFETCH(bool, named);
        QWidget asking;
        asking.setWindowTitle(u"asking"_qs);
        asking.resize(300, 200);
        asking.show();
        QVERIFY(QTest::qWaitForWindowExposed(&asking));
        asking.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &asking, 5000);
        quint64 owner = 0;
        bool seen = false;
        auto *poll = new QTimer(&asking);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            QTest::qWaitFor([&] { return (owner = TransientFor(quint64(box->winId()))) != 0; }, 5000);
            seen = true;
            box->done(QMessageBox::Ok);
        });
        poll->start();
        // A box that never answered would hold the run: it is closed.
        QTimer::singleShot(10000, &asking, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        Prompt::show(u"尚未完成统计，中途停止！"_qs, u"中止"_qs, Prompt::Ok, Prompt::NoIcon, named ? &asking : nullptr);
        QVERIFY(seen);
        QCOMPARE(owner, quint64(asking.winId()));
    }
};

QTEST_MAIN(TestWindowOwnerPlatform)
#include "test_window_owner_platform.moc"
