// The client's own procedures against the real server, one operator per
// right: each does the writes of its windows, the device records keep
// flowing across a change of operator, and an operator of another right is
// refused by the server.
#include "../../shell/tests/ShellTestEnv.h"

#include <ClientLogin.h>
#include <DayCheckStore.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <NetShellServer.h>
#include <OperationLog.h>
#include <Prompt.h>
#include <PunchStore.h>
#include <RecordGrid.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ServerFixture.h>
#include <StaffData.h>
#include <UnlockLog.h>
#include <Vouchers.h>
#include <WorkFolder.h>

#include <QFile>
#include <QTest>

namespace {

const QList<QPair<QString, QString>> kOperators = {
    {u"PUNCH"_qs, u"考勤登记"_qs}, {u"FIX"_qs, u"考勤修订"_qs},   {u"STAFF"_qs, u"员工信息"_qs},
    {u"DEPT"_qs, u"部门信息"_qs},  {u"ACCT"_qs, u"员工账目"_qs},   {u"GUARD"_qs, u"门卫操作\r\n修改密码"_qs},
};

QString operators()
{
    QString t = u"<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"_qs;
    for (const auto &[name, rights] : kOperators)
        t += u'<' + name + u">\r\n<姓名>"_qs + name + u"</姓名>\r\n<密码>pw</密码>\r\n<岗位码>"_qs + rights
             + u"\r\n</岗位码>\r\n</"_qs + name + u">\r\n"_qs;
    return t + u"</操作员定义>\r\n"_qs;
}

const QString kEmployee = u"<编号>001</编号>\r\n<姓名>李四</姓名>\r\n<所在部门>办公室</所在部门>"_qs;
const QString kDay = u"2027-01-03"_qs;

// A grid of one row under its header, as the windows fill theirs.
void fill(FlexGrid &g, const QStringList &header, const QStringList &row)
{
    g.setCols(int(header.size()));
    g.setRows(row.isEmpty() ? 1 : 2);
    g.setFixedRows(1);
    for (int c = 0; c < header.size(); ++c) {
        g.setTextMatrix(0, c, header.at(c));
        if (!row.isEmpty())
            g.setTextMatrix(1, c, row.at(c));
    }
}

} // namespace

class TestRightsByWindow : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    TestShellEnv env;
    NetShellServer shell;

    void as(const QString &user)
    {
        QCOMPARE(ApiLogin(user, u"pw"_qs), qint16(kLoginAccepted));
        env.op = user;
    }

    QString photo(const QString &name)
    {
        const QString local = WorkFolder::fileFor(name);
        QFile f(local);
        if (f.open(QIODevice::WriteOnly))
            f.write("JPEG " + name.toUtf8());
        return local;
    }

    // The writes every logged-in operator's stations make: the operation
    // log, a punch with its photo, an unlock record and a gate photo.
    void deviceRecordsFlow(const QString &tag)
    {
        OperationLog log(shell, [] { return u"KqLogRec\\"_qs; }, [this] { return env.op; });
        QVERIFY(!log.SaveLogRec(u"登录"_qs, tag).isEmpty());
        PunchDayFiles days;
        QString key;
        QCOMPARE(StorePunch(days, u"kqxx\\"_qs, kDay, u"08:00:00"_qs, u"<编号>001</编号>\r\n<备注>"_qs + tag + u"</备注>"_qs,
                            key),
                 qint16(0));
        QCOMPARE(ApiUploadFile(photo(tag + u"p.jpg"_qs), PunchPhotoServerName(u"kqzp\\"_qs, kDay, tag + u"p.jpg"_qs)),
                 qint16(0));
        const QString unlock = CreatKsDb(u"kqxx\\"_qs, QDate(2027, 1, 3));
        QVERIFY(!WriteUnlockRecord(unlock, {u"办公室"_qs, u"李四"_qs, u"前门"_qs, tag, QDateTime(QDate(2027, 1, 3),
                                                                                                QTime(9, 0))})
                     .isEmpty());
        QCOMPARE(ApiUploadFile(photo(tag + u"g.jpg"_qs), u"mgzp\\2701\\"_qs + tag + u"g.jpg"_qs), qint16(0));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.writeText(u"USER.QEX"_qs, operators()));
        const QString item = u"<库说明>\r\n</库说明>\r\n<办公室>\r\n<001>\r\n"_qs + kEmployee + u"\r\n</001>\r\n</办公室>\r\n"_qs;
        QVERIFY(server.writeText(u"Ygxx/Ygxx.QEX"_qs, item));
        QVERIFY(server.writeText(u"Ygxx/YgJmxx.QEX"_qs, item));
        QVERIFY(server.start());
        WorkFolder::setPath(work.path());
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, server.port()), qint16(0));
        env.settings.fill({{u"YgxxPath"_qs, u"Ygxx\\"_qs}, {u"Ygxx"_qs, u"Ygxx.QEX"_qs}, {u"YgJmxx"_qs, u"YgJmxx.QEX"_qs},
                           {u"YgxxLs"_qs, u"YgxxLs.QEX"_qs}, {u"YgJmxxLs"_qs, u"YgJmxxLs.QEX"_qs}});
    }

    void cleanupTestCase() { server.stop(); }

    // The punch clock and the gate camera keep writing while one operator
    // after another logs in at the station.
    void deviceRecordsAcrossOperators()
    {
        for (const QString &user : {u"GUARD"_qs, u"STAFF"_qs, u"ACCT"_qs}) {
            as(user);
            deviceRecordsFlow(user);
        }
        const QString day = server.readText(u"kqxx/2701/270103.qex"_qs);
        for (const char *user : {"GUARD", "STAFF", "ACCT"})
            QVERIFY(day.contains(u"<备注>"_qs + QString::fromUtf8(user) + u"</备注>"_qs));
        QVERIFY(QFile::exists(server.path(u"mgzp/2701/ACCTg.jpg"_qs)));
    }

    // The day check's writes: absences and the day statistics, and a
    // correction of a punch that exists.
    void correctionsRight()
    {
        FlexGrid absences;
        fill(absences, QStringList(20, u"列"_qs), {});
        FlexGrid stats;
        FlexGrid periods;
        fill(stats, {u"编号"_qs, u"姓名"_qs}, {u"001"_qs, u"李四"_qs});
        fill(periods, {u"编号"_qs, u"班次"_qs}, {u"001"_qs, u"上午"_qs});
        as(u"PUNCH"_qs);
        PunchDayFiles days;
        QString key;
        QCOMPARE(StorePunch(days, u"kqxx\\"_qs, kDay, u"10:00:00"_qs, u"<编号>001</编号>"_qs, key), qint16(0));
        QVERIFY(!SaveQqQd(absences, u"kqxx\\"_qs, kDay));
        QVERIFY(!SaveDayStatistics(stats, periods, u"kqtj\\"_qs, kDay));
        QVERIFY(ApiModifyRecord(DayFileName(u"kqxx\\"_qs, kDay), kPunchItem, key, u"<编号>002</编号>"_qs) != 0);
        as(u"FIX"_qs);
        QVERIFY(SaveQqQd(absences, u"kqxx\\"_qs, kDay));
        QVERIFY(SaveDayStatistics(stats, periods, u"kqtj\\"_qs, kDay));
        QCOMPARE(ApiModifyRecord(DayFileName(u"kqxx\\"_qs, kDay), kPunchItem, key, u"<编号>002</编号>"_qs), qint16(0));
        QVERIFY(server.readText(u"kqtj/2701/270103.qex"_qs).contains(u"<当天统计数据>"_qs));
    }

    // The department window makes and removes departments in both employee files.
    void departmentsRight()
    {
        as(u"GUARD"_qs);
        QVERIFY(AddDepartment(u"财务部"_qs) != 0);
        as(u"DEPT"_qs);
        QCOMPARE(AddDepartment(u"财务部"_qs), 0);
        QVERIFY(ListDepartments().contains(u"财务部"_qs));
        as(u"GUARD"_qs);
        QVERIFY(DeleteDepartment(u"财务部"_qs) != 0);
        as(u"DEPT"_qs);
        QCOMPARE(DeleteDepartment(u"财务部"_qs), 0);
    }

    // The voucher grid's rows go into the voucher files.
    void accountsRight()
    {
        FlexGrid g;
        fill(g, {u"凭证号"_qs, u"金额"_qs}, {u"2701001"_qs, u"5.00"_qs});
        const QString file = VoucherFileOfNumber(u"Ygxx\\"_qs, u"2701001"_qs);
        as(u"STAFF"_qs);
        QVERIFY(SaveGridRow(file, u"员工账目记录"_qs, u"2701001"_qs, -1, g, 1) != 0);
        as(u"ACCT"_qs);
        QCOMPARE(SaveGridRow(file, u"员工账目记录"_qs, u"2701001"_qs, -1, g, 1), qint16(0));
    }

    // The employee window deletes an employee into the history files and
    // stores photos; the gate operator can do neither.
    void staffRight()
    {
        as(u"GUARD"_qs);
        QVERIFY(!DelYgxx(u"办公室"_qs, u"001"_qs));
        QVERIFY(ApiUploadFile(photo(u"001.jpg"_qs), u"ygzp\\001.jpg"_qs) != 0);
        QVERIFY(server.readText(u"Ygxx/Ygxx.QEX"_qs).contains(u"<001>"_qs));
        as(u"STAFF"_qs);
        QCOMPARE(ApiUploadFile(photo(u"001.jpg"_qs), u"ygzp\\001.jpg"_qs), qint16(0));
        QVERIFY(DelYgxx(u"办公室"_qs, u"001"_qs));
        QVERIFY(!server.readText(u"Ygxx/Ygxx.QEX"_qs).contains(u"<001>"_qs));
        QVERIFY(server.readText(u"Ygxx/YgxxLs.QEX"_qs).contains(u"李四"_qs));
    }
};

QTEST_MAIN(TestRightsByWindow)
#include "test_rights_by_window.moc"
