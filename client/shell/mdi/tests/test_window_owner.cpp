// Which windows the main window owns, as the window manager sees it: an owned
// window names the main window in WM_TRANSIENT_FOR and stays above it when
// the main window is brought to the front; the punch clock, the lock console
// and the about box name no owner and go under it. Runs on a desktop with
// openbox (the offscreen run has no window manager and skips).
#include "MdiTestSupport.h"

#include "FakeFeature.h"
#include "GateTable.h"

#include <WindowManagerState.h>

#include <QAction>
#include <QGuiApplication>
#include <QWindow>

namespace {

QList<TestOperator> operators()
{
    QString rights;
    for (const QString &r : {u"考勤登记"_qs, u"考勤修订"_qs, u"员工查询"_qs, u"门锁控制"_qs, u"部门信息"_qs})
        rights += r + u"\r\n"_qs;
    return {TestOperator{u"ADMIN"_qs, u"<姓名>管理员</姓名>\r\n<密码>Adm-1</密码>\r\n<岗位码>"_qs + rights
                                          + u"</岗位码>\r\n"_qs}};
}

// The id openbox knows the window by: the client window itself.
quint64 Id(const QWidget &w)
{
    return quint64(w.winId());
}

} // namespace

class TestWindowOwner : public QObject
{
    Q_OBJECT

    MdiRig rig;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs a desktop with a window manager (the _desktop run)");
        QVERIFY2(rig.start(operators()), qPrintable(rig.fixture.serverOutput()));
        FeatureRegistry &f = rig.features();
        for (const Gate &g : GateTable())
            if (!g.window.isEmpty() && !f.contains(g.window) && g.window != u"BrowsLog"_qs)
                f.registerWindow(g.window, [n = g.window] { return new FakeFeature(n); });
        QVERIFY(rig.logIn(u"ADMIN"_qs, u"Adm-1"_qs));
        QVERIFY(QTest::qWaitForWindowExposed(&rig.main()));
    }

    void cleanupTestCase()
    {
        if (QGuiApplication::platformName() == u"xcb"_qs)
            rig.stop();
    }

    void ownedAndUnowned_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("owned");
        QTest::newRow("考勤检查") << u"mXBan"_qs << u"frmCheck"_qs << true;
        QTest::newRow("员工信息") << u"mYgxx"_qs << u"FrmYgxx"_qs << true;
        QTest::newRow("部门信息") << u"mBmxx"_qs << u"frmBm"_qs << true;
        QTest::newRow("考勤登记") << u"mShb"_qs << u"FrmKq"_qs << false;
        QTest::newRow("门锁控制") << u"Mskz"_qs << u"LockFrm"_qs << false;
        QTest::newRow("关于") << u"aboutCmd"_qs << u"aboutfrm"_qs << false;
    }

    void ownedAndUnowned()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(bool, owned);
        MDIFrm &m = rig.main();
        // Twice: a window shown again keeps what it was given.
        for (int round = 0; round < 2; ++round) {
            QAction *a = m.menuEntry(entry);
            QVERIFY(a);
            a->trigger();
            QWidget *w = rig.features().window(window);
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const quint64 expected = owned ? Id(m) : 0;
            QTRY_COMPARE_WITH_TIMEOUT(TransientFor(Id(*w)), expected, 5000);
            // Another program's window over everything, then the operator
            // brings the main window to the front.
            QWidget other;
            other.setWindowTitle(u"other"_qs);
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            other.raise();
            const auto above = [](const QWidget &upper, const QWidget &lower) {
                const QList<quint64> s = Stacking();
                return s.contains(Id(lower)) && s.indexOf(Id(upper)) > s.indexOf(Id(lower));
            };
            QTRY_VERIFY_WITH_TIMEOUT(above(other, m), 5000);
            m.raise();
            m.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(above(m, other), 5000);
            if (owned) {
                // Restacked with its owner, never left under it.
                QVERIFY(above(*w, m));
                QTest::qWait(200);
                QVERIFY(above(*w, m));
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(above(m, *w), 5000);
            }
            w->close();
            QTRY_VERIFY(!w->isVisible());
        }
    }
};

QTEST_MAIN(TestWindowOwner)
#include "test_window_owner.moc"
