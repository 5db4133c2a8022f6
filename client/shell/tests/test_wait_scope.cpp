#include <WaitScope.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// A window whose handler waits in a nested event loop, as every server call
// does, and lets the test act during the wait.
class Window : public QWidget
{
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        start = new QPushButton("start", this);
        stop = new QPushButton("stop", this);
        picker = new QComboBox(this);
        picker->addItems({"a", "b", "c"});
        layout->addWidget(start);
        layout->addWidget(stop);
        layout->addWidget(picker);
        KeepLiveWhileWaiting(stop);
    }
    // Waits `ms` while `during` runs inside the wait; returns the scope's
    // stale() after the wait.
    bool handler(int ms, const std::function<void()> &during)
    {
        WaitScope scope(this);
        QTimer::singleShot(ms / 2, this, during);
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        ++runs;
        return scope.stale();
    }
    QPushButton *start;
    QPushButton *stop;
    QComboBox *picker;
    int runs = 0;
};

class TestWaitScope : public QObject
{
    Q_OBJECT
private slots:
    void closeDuringWaitIsDeferred()
    {
        Window w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool closedInside = true;
        w.handler(100, [&] {
            QVERIFY(IsWaiting(&w));
            closedInside = !w.close();
            QVERIFY(IsClosePending(&w));
        });
        QVERIFY(closedInside);
        QVERIFY(w.isVisible()); // still open when the handler ends
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(!IsWaiting(&w));
    }

    void closeSurvivesAHandlerThatBeginsBeforeIt()
    {
        Window w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.handler(60, [&] { w.close(); });
        // The next handler starts before the held close is carried out: the
        // close waits for that one too instead of being lost.
        bool visibleInside = false;
        w.handler(60, [&] { visibleInside = w.isVisible(); });
        QVERIFY(visibleInside);
        QTRY_VERIFY(!w.isVisible());
    }

    void closeRefusedWhereTheWindowSaysSo()
    {
        Window w;
        RefuseCloseWhileWaiting(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        bool closed = true;
        w.handler(100, [&] { closed = w.close(); });
        QVERIFY(!closed);
        QVERIFY(!IsClosePending(&w));
        QTest::qWait(50);
        QVERIFY(w.isVisible()); // refused, not carried out later
        QVERIFY(w.close());
    }

    void deleteOnCloseWaitsForTheHandler()
    {
        QPointer<Window> w = new Window;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        bool aliveAfterWait = false;
        w->handler(100, [&] {
            w->close();
            w->deleteLater();
        });
        aliveAfterWait = !w.isNull();
        QVERIFY(aliveAfterWait);
        QTRY_VERIFY(w.isNull());
    }

    void inputRefusedExceptLiveControls()
    {
        Window w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy started(w.start, &QPushButton::clicked);
        QSignalSpy stopped(w.stop, &QPushButton::clicked);
        w.handler(200, [&] {
            QTest::mouseClick(w.start, Qt::LeftButton);
            QTest::mouseClick(w.stop, Qt::LeftButton);
            w.picker->setFocus();
            QTest::keyClick(w.picker, Qt::Key_Down);
        });
        QCOMPARE(started.count(), 0);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(w.picker->currentIndex(), 0);
        // After the wait the window takes input again.
        QTest::mouseClick(w.start, Qt::LeftButton);
        QCOMPARE(started.count(), 1);
    }

    void dialogRaisedDuringWaitTakesInput()
    {
        Window w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int answered = 0;
        w.handler(200, [&] {
            QDialog box(&w);
            auto *ok = new QPushButton("ok", &box);
            connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
            QTimer::singleShot(20, &box, [&] { QTest::mouseClick(ok, Qt::LeftButton); });
            QTimer::singleShot(2000, &box, &QDialog::reject);
            answered = box.exec();
        });
        QCOMPARE(answered, int(QDialog::Accepted));
    }

    void staleAfterContentChange_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("same content") << false;
        QTest::newRow("switched") << true;
    }
    void staleAfterContentChange()
    {
        QFETCH(bool, change);
        Window w;
        const bool stale = w.handler(40, [&] {
            if (change)
                MarkContentChanged(&w);
        });
        QCOMPARE(stale, change);
    }

    void nestedScopesCloseAfterTheOuter()
    {
        Window w;
        w.show();
        w.handler(200, [&] {
            w.handler(40, [&] { w.close(); });
            QVERIFY(IsWaiting(&w)); // the outer handler still runs
            QVERIFY(w.isVisible());
        });
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.runs, 2);
    }
};

QTEST_MAIN(TestWaitScope)
#include "test_wait_scope.moc"
