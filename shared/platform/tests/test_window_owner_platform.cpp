// Ownership as the window manager sees it, for the two kinds of owned
// window: one owned without a Qt parent (a feature window and the main
// window) and one with its owner as Qt parent (the card editor and its
// list). The property is there after the first show and after each later
// one, and goes when the owner is taken away. Desktop run only.
#include <WindowOwner.h>
#include <WindowManagerState.h>

#include <QGuiApplication>
#include <QTest>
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
};

QTEST_MAIN(TestWindowOwnerPlatform)
#include "test_window_owner_platform.moc"
