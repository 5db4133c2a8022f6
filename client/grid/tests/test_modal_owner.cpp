// The result window shown modal over the window that asked for it is owned
// by that window as the window manager sees it: it names the owner in
// WM_TRANSIENT_FOR, also when it was opened before its owner was known, and
// stays above the owner when the owner is raised. Runs on a
// desktop with openbox (the offscreen run has no window manager and skips).
#include "ModalDisplay.h"

#include <WindowManagerState.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace {

quint64 Id(const QWidget &w)
{
    return quint64(w.winId());
}

bool Above(const QWidget &upper, const QWidget &lower)
{
    const QList<quint64> s = Stacking();
    return s.contains(Id(lower)) && s.indexOf(Id(upper)) > s.indexOf(Id(lower));
}

} // namespace

class TestModalOwner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs a desktop with a window manager (the _desktop run)");
    }

    void resultWindowIsOwned_data()
    {
        QTest::addColumn<bool>("ownerAtOpen");
        QTest::newRow("owner given at the open") << true;
        QTest::newRow("owner given once filled") << false;
    }
    void resultWindowIsOwned()
    {
        QFETCH(bool, ownerAtOpen);
        QWidget owner;
        owner.setWindowTitle(u"owner"_qs);
        owner.resize(400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QWidget result;
        result.setWindowTitle(u"result"_qs);
        result.resize(300, 200);
        ModalDisplay modal;
        bool checked = false;
        modal.setDriver([&](QWidget &w) {
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_COMPARE_WITH_TIMEOUT(TransientFor(Id(w)), Id(owner), 5000);
            // The operator clicks the owner: the result window stays above it.
            owner.raise();
            owner.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(Above(w, owner), 5000);
            QVERIFY(Above(w, owner));
            QTest::qWait(200);
            QVERIFY(Above(w, owner));
            checked = true;
        });
        modal.open(result, ownerAtOpen ? &owner : nullptr);
        modal.run(result, &owner);
        QVERIFY(checked);
        QVERIFY(!result.isVisible());
    }
};

QTEST_MAIN(TestModalOwner)
#include "test_modal_owner.moc"
