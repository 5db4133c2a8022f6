// Storing an employee after an edit, against the real server, with the
// server's answer failing at each step of the change in turn.
#include "StaffTestSupport.h"

#include <EmployeeChange.h>
#include <RecordFields.h>
#include <ReplyKind.h>
#include <StaffData.h>

#include <QTest>

namespace {

QString Employee(const QString &department, const QString &address, const QString &due, const QString &received,
                 const QString &balance)
{
    return EmployeeText({{u"编号"_qs, u"041"_qs},
                         {u"工号"_qs, u"041"_qs},
                         {u"姓名"_qs, u"钱四"_qs},
                         {u"所在部门"_qs, department},
                         {u"通讯地址"_qs, address},
                         {u"应收保证金"_qs, due},
                         {u"已收保证金"_qs, received},
                         {u"应收保证金余额"_qs, balance}});
}

// The server's calls, the `failAt`-th and the `times - 1` after it
// answering as a server that did not answer.
RecordCalls FailingCalls(int failAt, int times, int *count)
{
    const RecordCalls real = RecordCalls::server();
    const auto fails = [=] {
        const int n = ++*count;
        return n >= failAt && n < failAt + times;
    };
    return {[=](const QString &f, const QString &i, const QString &n) {
                return fails() ? kTimeoutReply : real.read(f, i, n);
            },
            [=](const QString &f, const QString &i, const QString &n, const QString &t) {
                return fails() ? qint16(-1) : real.write(f, i, n, t);
            },
            [=](const QString &f, const QString &i, const QString &n) {
                return fails() ? qint16(-1) : real.remove(f, i, n);
            }};
}

bool Exists(const QString &file, const QString &department)
{
    return ClassifyReply(ApiReadRecord(file, department, u"041"_qs)) == ReplyKind::Ok;
}

} // namespace

class EmployeeChangeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
        QCOMPARE(AddDepartment(u"甲部"_qs), 0);
        QCOMPARE(AddDepartment(u"乙部"_qs), 0);
    }
    void cleanupTestCase()
    {
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }
    void init()
    {
        Prompt::clearHistory();
        for (const QString &d : {u"甲部"_qs, u"乙部"_qs}) {
            ApiDeleteRecord(DetailFile(), d, u"041"_qs);
            ApiDeleteRecord(BriefFile(), d, u"041"_qs);
        }
        // Stored with a deduction posted since the editor read it.
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"041"_qs,
                               Employee(u"甲部"_qs, u"北街"_qs, u"300.00"_qs, u"250.00"_qs, u"50.00"_qs)),
                 0);
    }

    // Calls in order: read now (1, and its retry), detailed record, brief
    // record, and on a department change the old brief and detailed
    // records removed. A failure that a second attempt mends stores all;
    // two in a row stop at that step, and nothing before a stored detailed
    // record is written.
    void failingAtEachStep_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("briefStored");
        QTest::addColumn<bool>("oldBriefGone");
        QTest::addColumn<bool>("oldDetailGone");
        const int stored = int(ChangeResult::Stored);
        QTest::newRow("nothing fails") << false << 0 << 0 << stored << true << false << false;
        QTest::newRow("read fails once") << false << 1 << 1 << stored << true << false << false;
        QTest::newRow("read fails twice") << false << 1 << 2 << int(ChangeResult::ReadFailed) << false << false
                                          << false;
        QTest::newRow("detail fails once") << false << 2 << 1 << stored << true << false << false;
        QTest::newRow("detail fails twice") << false << 2 << 2 << int(ChangeResult::DetailNotStored) << false
                                            << false << false;
        QTest::newRow("brief fails once") << false << 3 << 1 << stored << true << false << false;
        QTest::newRow("brief fails twice") << false << 3 << 2 << stored << false << false << false;
        QTest::newRow("move: nothing fails") << true << 0 << 0 << stored << true << true << true;
        QTest::newRow("move: detail fails twice") << true << 2 << 2 << int(ChangeResult::DetailNotStored) << false
                                                  << false << false;
        QTest::newRow("move: old brief kept once") << true << 4 << 1 << stored << true << true << true;
        QTest::newRow("move: old brief kept twice") << true << 4 << 2 << stored << true << false << true;
        QTest::newRow("move: old detail kept twice") << true << 5 << 2 << stored << true << true << false;
    }
    void failingAtEachStep()
    {
        QFETCH(bool, move);
        QFETCH(int, failAt);
        QFETCH(int, times);
        QFETCH(int, result);
        QFETCH(bool, briefStored);
        QFETCH(bool, oldBriefGone);
        QFETCH(bool, oldDetailGone);
        const QString to = move ? u"乙部"_qs : u"甲部"_qs;
        const QString baseline = Employee(u"甲部"_qs, u"北街"_qs, u"300.00"_qs, u"200.00"_qs, u"100.00"_qs);
        const QString edited = Employee(to, u"南街"_qs, u"300.00"_qs, u"200.00"_qs, u"100.00"_qs);
        int count = 0;
        const ChangeOutcome out =
            ChangeEmployee({u"甲部"_qs, u"041"_qs, baseline, edited}, nullptr, FailingCalls(failAt, times, &count));
        QCOMPARE(int(out.result), result);
        QCOMPARE(out.briefStored, briefStored);
        const QString stored = ApiReadRecord(DetailFile(), to, u"041"_qs);
        if (result == int(ChangeResult::Stored)) {
            QCOMPARE(TopLevelField(stored, u"通讯地址"_qs), u"南街"_qs);
            // The posting made meanwhile stays.
            QCOMPARE(TopLevelField(stored, u"已收保证金"_qs), u"250.00"_qs);
            QCOMPARE(TopLevelField(stored, u"应收保证金余额"_qs), u"50.00"_qs);
            QCOMPARE(out.record.trimmed(), stored.trimmed());
            if (briefStored)
                QVERIFY(Exists(BriefFile(), to));
        } else {
            QCOMPARE(TopLevelField(ApiReadRecord(DetailFile(), u"甲部"_qs, u"041"_qs), u"通讯地址"_qs), u"北街"_qs);
            QVERIFY(!Prompt::history().isEmpty());
            QCOMPARE(Prompt::last().title, u"错误提示"_qs);
        }
        if (move) {
            QCOMPARE(!Exists(BriefFile(), u"甲部"_qs), oldBriefGone);
            QCOMPARE(!Exists(DetailFile(), u"甲部"_qs), oldDetailGone);
        }
    }

    // The balance is worked out on the merged record when the edit touches a
    // deposit field: what is due now less what the server says was received.
    // A deposit field that holds no amount stops the save and names itself.
    void balanceDerivedAtSave_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("received");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("told");
        QTest::newRow("due raised") << u"310"_qs << u"200.00"_qs << int(ChangeResult::Stored) << u"60.00"_qs
                                    << QString();
        QTest::newRow("received typed") << u"300.00"_qs << u"260"_qs << int(ChangeResult::Stored) << u"40.00"_qs
                                        << QString();
        QTest::newRow("received not an amount")
            << u"300.00"_qs << u"五十"_qs << int(ChangeResult::NotWorkedOut) << u"50.00"_qs
            << u"已收保证金“五十”不是有效的金额，修改没有保存！"_qs;
        QTest::newRow("balance beyond what is kept")
            << u"9999999999.99"_qs << u"-1"_qs << int(ChangeResult::NotWorkedOut) << u"50.00"_qs
            << u"应收保证金余额超出可以保存的范围，修改没有保存！"_qs;
    }
    void balanceDerivedAtSave()
    {
        QFETCH(QString, due);
        QFETCH(QString, received);
        QFETCH(int, result);
        QFETCH(QString, balance);
        QFETCH(QString, told);
        const QString baseline = Employee(u"甲部"_qs, u"北街"_qs, u"300.00"_qs, u"200.00"_qs, u"100.00"_qs);
        // The editor's own balance from its stale 已收 is not what is stored.
        const QString edited = Employee(u"甲部"_qs, u"北街"_qs, due, received, u"110.00"_qs);
        const ChangeOutcome out = ChangeEmployee({u"甲部"_qs, u"041"_qs, baseline, edited}, nullptr);
        QCOMPARE(int(out.result), result);
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"041"_qs);
        QCOMPARE(TopLevelField(stored, u"应收保证金余额"_qs), balance);
        if (!told.isEmpty())
            QCOMPARE(Prompt::last().text, told);
    }

private:
    TestStaffEnv env;
    ServerFixture server;
};

QTEST_MAIN(EmployeeChangeTest)
#include "test_employee_change.moc"
