#include "FakeFeature.h"
#include "FeatureRegistry.h"
#include "GateTable.h"
#include "WaitScope.h"

#include <QPointer>
#include <QTest>
#include <QWindow>


// The gate's rules and the registry, without a server.
class TestMdiLogic : public QObject
{
    Q_OBJECT

private slots:
    void userLevel_data()
    {
        QTest::addColumn<QString>("privileges");
        QTest::addColumn<QString>("level");
        QTest::newRow("nothing") << QString() << u"普通用户"_qs;
        QTest::newRow("statistics processing") << u"统计处理\r\n"_qs << u"普通用户"_qs;
        QTest::newRow("employee info") << u"员工信息\r\n"_qs << u"中级用户"_qs;
        QTest::newRow("attendance statistics") << u"考勤统计\r\n"_qs << u"中级用户"_qs;
        QTest::newRow("user admin") << u"用户管理\r\n"_qs << u"高级用户"_qs;
        QTest::newRow("parameters over middle") << u"员工信息\r\n参数设定\r\n"_qs << u"高级用户"_qs;
        // A right is a whole line: a longer name holds no shorter one.
        QTest::newRow("longer name") << u"用户管理员\r\n员工信息表\r\n"_qs << u"普通用户"_qs;
        QTest::newRow("last line without break") << u"考勤登记\r\n参数设定"_qs << u"高级用户"_qs;
    }

    void userLevel()
    {
        QFETCH(QString, privileges);
        QFETCH(QString, level);
        QCOMPARE(UserLevel(privileges), level);
    }

    void gatesTakeEitherName_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("privileges");
        QTest::addColumn<bool>("admits");
        QTest::newRow("check, first") << u"mXBan"_qs << u"考勤修订\r\n"_qs << true;
        QTest::newRow("check, second") << u"mXBan"_qs << u"记录检查\r\n"_qs << true;
        QTest::newRow("statistics, second") << u"mBbtj"_qs << u"统计处理\r\n"_qs << true;
        QTest::newRow("part of a line") << u"mUser"_qs << u"用户管理员\r\n"_qs << false;
        QTest::newRow("inside a line") << u"mQq1"_qs << u"不考勤查询\r\n"_qs << false;
        QTest::newRow("empty list") << u"Pass_cmd"_qs << QString() << false;
    }

    void gatesTakeEitherName()
    {
        QFETCH(QString, handler);
        QFETCH(QString, privileges);
        QFETCH(bool, admits);
        const Gate *g = FindGate(handler);
        QVERIFY(g);
        QCOMPARE(GateAdmits(*g, privileges), admits);
    }

    // Every one of the 20 names the accounts window offers opens something
    // here or counts elsewhere; the two extra names are not offered.
    void privilegeNames()
    {
        QCOMPARE(PrivilegeNames().size(), 20);
        QStringList gated;
        for (const Gate &g : GateTable())
            gated << g.privileges;
        for (const QString &name : PrivilegeNames())
            QVERIFY2(gated.contains(name) || name == u"员工信息", qPrintable(name));
        QVERIFY(!PrivilegeNames().contains(u"记录检查"_qs));
        QVERIFY(!PrivilegeNames().contains(u"考勤统计"_qs));
    }

    void registryMakesOnFirstUseAndAgainAfterDestruction()
    {
        FeatureRegistry r;
        int made = 0;
        int after = 0;
        r.registerWindow(u"frmBm"_qs, [&] {
            ++made;
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        }, [&](QWidget *) { ++after; });
        QVERIFY(!r.window(u"frmBm"_qs));
        QVERIFY(r.show(u"frmBm"_qs, nullptr));
        QPointer<QWidget> first = r.window(u"frmBm"_qs);
        QVERIFY(first && first->isVisible());
        QVERIFY(r.show(u"frmBm"_qs, nullptr));
        QCOMPARE(made, 1);
        QCOMPARE(after, 2);
        r.close(u"frmBm"_qs);
        QTRY_VERIFY(!first);
        QVERIFY(r.show(u"frmBm"_qs, nullptr));
        QCOMPARE(made, 2);
        QVERIFY(!r.show(u"FrmKq"_qs, nullptr));
    }

    void aWindowWaitingForTheServerIsDeletedOnlyAfterItsWait()
    {
        for (bool registryGoes : {false, true}) {
            auto *r = new FeatureRegistry;
            r->registerWindow(u"FrmKq"_qs, [] { return new FakeFeature; });
            QVERIFY(r->show(u"FrmKq"_qs, nullptr));
            QPointer<QWidget> kq = r->window(u"FrmKq"_qs);
            {
                WaitScope scope(kq);
                // Made anew by a second registration, or the registry gone
                // at a re-login, while a handler of the window waits.
                if (registryGoes)
                    delete r;
                else
                    r->registerWindow(u"FrmKq"_qs, [] { return new FakeFeature; });
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(kq);
                QVERIFY(!scope.stale());
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY2(kq.isNull(), registryGoes ? "registry gone" : "registered anew");
            if (!registryGoes)
                delete r;
        }
    }

    void registryOwnerAndClosingRules()
    {
        QWidget owner;
        owner.show();
        auto *lasting = new FakeFeature;
        FeatureRegistry *r = new FeatureRegistry;
        r->registerExisting(u"ParaFrm"_qs, lasting);
        r->registerWindow(u"FrmKq"_qs, [] { return new FakeFeature; });
        int ran = 0;
        r->registerAction(u"BrowsLog"_qs, [&] { ++ran; });

        r->show(u"ParaFrm"_qs, &owner);
        QCOMPARE(lasting->windowHandle()->transientParent(), owner.windowHandle());
        r->show(u"ParaFrm"_qs, nullptr);
        QVERIFY(!lasting->windowHandle()->transientParent());
        r->show(u"FrmKq"_qs, nullptr);
        auto *kq = static_cast<FakeFeature *>(r->window(u"FrmKq"_qs));
        kq->busy = true;
        r->close(u"FrmKq"_qs);
        QVERIFY(kq->isVisible());
        kq->busy = false;
        r->close(u"FrmKq"_qs);
        QVERIFY(!kq->isVisible());
        QVERIFY(r->show(u"BrowsLog"_qs, &owner));
        QCOMPARE(ran, 1);

        // Windows made by the registry go with it; a lasting one stays.
        QPointer<QWidget> made = kq;
        delete r;
        QVERIFY(!made);
        QVERIFY(lasting->isVisible());
        delete lasting;
    }
};

QTEST_MAIN(TestMdiLogic)
#include "test_mdi_logic.moc"
