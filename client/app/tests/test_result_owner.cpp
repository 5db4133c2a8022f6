// The result window a search or a finished table fills is owned by the
// window that asked for it, as the window manager sees it: it names that
// window in WM_TRANSIENT_FOR and stays above it when the operator clicks
// it, whichever window asked (the settings window's unlock-log query, the
// employee list's tables, the operator and log searches, the ready-made
// employee query). The query window before it likewise. Runs on a desktop
// with openbox (the offscreen run has no window manager and skips).
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FeatureRegistry.h>
#include <FrmYgxx.h>
#include <ResultSearch.h>
#include <StaffFeature.h>
#include <UnlockLog.h>
#include <UnlockLogQuery.h>

#include "../../staff/tests/StaffTestSupport.h"

#include <Clock.h>
#include <FlexGrid.h>
#include <WindowManagerState.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace {

enum class Asker { UnlockLog, StaffTable, ResultSearch, EmployeeQuery };

QString Condition(const QString &field, const QString &value)
{
    return u"<记录查询条件><00><关系></关系><对象>"_qs + field + u"</对象><条件>等于</条件><目标>"_qs + value
        + u"</目标></00></记录查询条件>"_qs;
}

} // namespace

class TestResultOwner : public QObject
{
    Q_OBJECT

    ServerFixture server;
    TestStaffEnv env;
    FeatureRegistry features;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs a desktop with a window manager (the _desktop run)");
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
        ApiCreateDatabase(CategoryFile());
        for (const QString &d : {u"甲部"_qs, u"市场部"_qs})
            QCOMPARE(AddDepartment(d), 0);
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"001"_qs,
                               EmployeeText({{u"编号"_qs, u"001"_qs}, {u"姓名"_qs, u"张一"_qs},
                                             {u"所在部门"_qs, u"甲部"_qs}, {u"职务"_qs, u"职员"_qs}})),
                 0);
        QCOMPARE(StoreEmployee(u"市场部"_qs, u"002"_qs,
                               EmployeeText({{u"编号"_qs, u"002"_qs}, {u"姓名"_qs, u"李二"_qs},
                                             {u"所在部门"_qs, u"市场部"_qs}, {u"职务"_qs, u"职员"_qs}})),
                 0);
        const QDate today = Clock::today();
        QVERIFY(!WriteUnlockRecord(CreatKsDb(u"Kqxx\\"_qs, today),
                                   {u"甲部"_qs, u"张一"_qs, u"门"_qs, u"锁"_qs, QDateTime(today, QTime(7, 0, 0))})
                     .isEmpty());
        RegisterStaffWindows(features);
    }

    void cleanupTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            return;
        features.close(u"FrmYgxx"_qs);
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }

    void resultWindowIsOwned_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::newRow("unlock-log query") << Asker::UnlockLog;
        QTest::newRow("employee list's roster") << Asker::StaffTable;
        QTest::newRow("search into the result window") << Asker::ResultSearch;
        QTest::newRow("ready-made employee query") << Asker::EmployeeQuery;
    }
    void resultWindowIsOwned()
    {
        QFETCH(Asker, asker);
        QWidget plain;
        plain.setWindowTitle(u"asker"_qs);
        plain.resize(500, 400);
        QWidget *owner = &plain;
        if (asker == Asker::StaffTable) {
            QVERIFY(features.show(u"FrmYgxx"_qs, nullptr));
            owner = features.window(u"FrmYgxx"_qs);
        } else {
            plain.show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(owner));

        const bool asked = asker != Asker::StaffTable && asker != Asker::ResultSearch;
        bool queryChecked = false;
        CmnQuery::instance().modalDisplay().setDriver([&](QWidget &q) {
            QVERIFY(StaysAboveOwner(q, *owner));
            queryChecked = true;
            auto &query = static_cast<CmnQuery &>(q);
            query.setTag(asker == Asker::UnlockLog ? Condition(u"姓名"_qs, u"张一"_qs)
                                                   : Condition(u"职务"_qs, u"职员"_qs));
            q.hide();
        });
        int rows = 0;
        bool resultChecked = false;
        CmnGrd::instance().modalDisplay().setDriver([&](QWidget &g) {
            QVERIFY(StaysAboveOwner(g, *owner));
            rows = static_cast<CmnGrd &>(g).Grd()->Rows() - 1;
            resultChecked = true;
        });
        switch (asker) {
        case Asker::UnlockLog:
            Scancmd_Click(u"Kqxx\\"_qs, owner, {});
            break;
        case Asker::StaffTable: {
            auto *list = static_cast<FrmYgxx *>(owner);
            list->ComBm()->setCurrentIndex(list->ComBm()->findText(u"甲部"_qs));
            list->ComBm_Click();
            list->CmdPrint_Click();
            break;
        }
        case Asker::ResultSearch:
            SearchIntoResultWindow({u"编号"_qs, u"姓名"_qs}, {DetailFile()}, u"甲部"_qs,
                                   Condition(u"职务"_qs, u"职员"_qs), -1, owner);
            break;
        case Asker::EmployeeQuery:
            CmnQuery::instance().Ygxx_Scan_proc(DetailFile(), owner);
            break;
        }
        CmnQuery::instance().modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
        QCOMPARE(queryChecked, asked);
        QVERIFY(resultChecked);
        QCOMPARE(rows, 1);
        if (asker == Asker::StaffTable)
            features.close(u"FrmYgxx"_qs);
    }
};

QTEST_MAIN(TestResultOwner)
#include "test_result_owner.moc"
