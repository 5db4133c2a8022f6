// The punch clock's server work without its window: the employee table,
// the special-workday calendar, the day files and punch records, photos.
#include "PunchTestSupport.h"

#include <ClientTagText.h>
#include <PunchRules.h>
#include <PunchStore.h>
#include <ScanTable.h>
#include <Wck_comm.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBrief = u"Ygxx\\YgJmxx.qex"_qs;

QList<TestEmployee> Staff()
{
    return {
        {u"办公室"_qs, u"007"_qs, u"张三"_qs, u"88001234"_qs, u"主任"_qs, {}, {}},
        {u"办公室"_qs, u"015"_qs, u"李四"_qs, u"015"_qs, u"职员"_qs, {}, {}},
        {u"车间"_qs, u"7"_qs, u"王五"_qs, {}, u"工人"_qs, {}, {}},
        {u"车间"_qs, u"A12"_qs, u"赵六"_qs, {}, u"工人"_qs, {}, {}},
    };
}

} // namespace

class TestPunchServer : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;

private slots:
    void initTestCase()
    {
        QList<TestEmployee> staff = Staff();
        for (int i = 1; i <= 600; ++i)
            staff.append({u"仓库"_qs, QString::asprintf("9%03d", i), u"仓管"_qs + QString::number(i), {}, {}, {}, {}});
        QVERIFY(StartPunchServer(server, staff));
        QVERIFY(server.writeText(u"tessel/gzrdy.qex"_qs,
                                 u"<库说明>\r\n</库说明>\r\n<工作日定义>\r\n  <1>\r\n<日期>2026-05-23</日期>\r\n"
                                 "<换算星期>星期一</换算星期>\r\n  </1>\r\n</工作日定义>\r\n"_qs));
        WorkFolder::setPath(work.path());
    }

    void cleanupTestCase()
    {
        Wck_comm::destroyInstance();
        server.stop();
    }

    void identification()
    {
        const QStringList departments = {u"办公室"_qs, u"车间"_qs, u"仓库"_qs};
        ScanTable &table = ScanTable::instance();
        table.clear();

        // The building lookup: the last hit wins, and a card equal to the
        // employee's own number counts as a card.
        ScanTable::Found f;
        table.ScanByCode(u"7"_qs, departments, kBrief, f);
        QCOMPARE(f.Xm, u"王五"_qs);
        QCOMPARE(f.bm, u"车间"_qs);
        QVERIFY(table.built());
        // Every employee of a department, however many it holds.
        QCOMPARE(table.count(), 4 + 600);

        ScanTable::Found g;
        table.ScanByCode(u"015"_qs, departments, kBrief, g);
        QCOMPARE(g.Xm, u"李四"_qs);
        QCOMPARE(g.Ms, QString());

        // A built table gives the first hit in table order.
        table.ScanByCode(u"7"_qs, departments, kBrief, f);
        QCOMPARE(f.Xm, u"张三"_qs);
        QCOMPARE(f.Bh, u"007"_qs);
        QCOMPARE(f.Ms, QString());
        table.ScanByCode(u"88001234"_qs, departments, kBrief, f);
        QCOMPARE(f.Xm, u"张三"_qs);
        QCOMPARE(f.Ms, u"刷卡模式"_qs);
        table.ScanByCode(u"9500"_qs, departments, kBrief, f);
        QCOMPARE(f.Xm, u"仓管500"_qs);
        table.ScanByCode(u"9600"_qs, departments, kBrief, f);
        QCOMPARE(f.Xm, u"仓管600"_qs);

        // Nobody: name and mode emptied, the rest as passed.
        ScanTable::Found none{u"x"_qs, u"y"_qs, QString(), QString(), QString()};
        table.ScanByCode(u"9601"_qs, departments, kBrief, none);
        QCOMPARE(none.Xm, QString());
        QCOMPARE(none.Ms, QString());
        QCOMPARE(none.Bh, QString());
        table.ScanByCode(u"000"_qs, departments, kBrief, none);
        QCOMPARE(none.Xm, QString());

        // The building lookup marks a card equal to the number as a card.
        table.clear();
        table.ScanByCode(u"015"_qs, departments, kBrief, g);
        QCOMPARE(g.Ms, u"刷卡模式"_qs);
    }

    void everyCardOfALargeDepartmentIsFound()
    {
        // A department far larger than the old per-department limit: the
        // door and the clock must know every card, the last one included.
        constexpr int kStaff = 5000;
        QList<TestEmployee> staff;
        for (int i = 1; i <= kStaff; ++i)
            staff.append({u"总厂"_qs, QString::asprintf("B%05d", i), u"职工"_qs + QString::number(i),
                          QString::asprintf("77%06d", i), {}, {}, {}});
        const QString big = u"Ygxx\\Dzgc.qex"_qs;
        QVERIFY(server.writeText(u"Ygxx/Dzgc.qex"_qs, BriefFile(staff)));

        ScanTable &table = ScanTable::instance();
        table.clear();
        ScanTable::Found f;
        table.ScanByCode(u"77000001"_qs, {u"总厂"_qs}, big, f);
        QCOMPARE(f.Xm, u"职工1"_qs);
        QVERIFY(table.built());
        QCOMPARE(table.count(), kStaff);
        for (int i : {2, 500, 501, 2999, 3000, 4999, kStaff}) {
            ScanTable::Found g;
            table.ScanByCode(QString::asprintf("77%06d", i), {u"总厂"_qs}, big, g);
            QCOMPARE(g.Xm, u"职工"_qs + QString::number(i));
            QCOMPARE(g.Bh, QString::asprintf("B%05d", i));
        }
        // The door's lookup by exact card, for the last card of the file.
        ScanTable::Found door;
        table.ScanCardByCode(u"77005000"_qs, door);
        QCOMPARE(door.Xm, u"职工5000"_qs);
        table.clear();
    }

    void unreachableBuildStaysUnbuilt()
    {
        ScanTable &table = ScanTable::instance();
        table.clear();
        ScanTable::Found f;
        table.ScanByCode(u"7"_qs, {u"没有的部门"_qs}, kBrief, f);
        QVERIFY(!table.built());
        table.ScanByCode(u"7"_qs, {u"车间"_qs}, kBrief, f);
        QVERIFY(table.built());
        QCOMPARE(f.Xm, u"王五"_qs);
    }

    // A brief record without its department is passed over, by the build
    // and by every later walk alike; the employees after it are found.
    void incompleteEntriesArePassedOver()
    {
        const QString file = u"Ygxx/Gaps.qex"_qs;
        const QString db = u"Ygxx\\Gaps.qex"_qs;
        QVERIFY(server.writeText(file, u"<库说明>\r\n</库说明>\r\n<车间>\r\n"
                                       "  <001>\r\n<编号>001</编号>\r\n<姓名>无部门</姓名>\r\n  </001>\r\n"
                                       "  <002>\r\n<编号>002</编号>\r\n<姓名>孙七</姓名>\r\n<所在部门>车间</所在部门>\r\n"
                                       "<识别卡号>5500</识别卡号>\r\n  </002>\r\n</车间>\r\n"_qs));
        ScanTable &table = ScanTable::instance();
        table.clear();
        ScanTable::Found f;
        table.ScanByCode(u"002"_qs, {u"车间"_qs}, db, f);
        QCOMPARE(f.Xm, u"孙七"_qs);
        QVERIFY(table.built());
        QCOMPARE(table.count(), 1);
        // The walk of the built table finds the same employee, by number and
        // at the door by card, with no second build needed.
        ScanTable::Found g;
        table.ScanByCode(u"2"_qs, {u"车间"_qs}, db, g);
        QCOMPARE(g.Xm, u"孙七"_qs);
        table.ScanCardByCode(u"5500"_qs, g);
        QCOMPARE(g.Xm, u"孙七"_qs);
        table.ScanByCode(u"001"_qs, {u"车间"_qs}, db, g);
        QCOMPARE(g.Xm, QString());
    }

    // The door opens only for the exact card of an employee still employed.
    void doorCardMatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("card") << u"88001234"_qs << u"张三"_qs;
        QTest::newRow("card equal to the number") << u"015"_qs << u"李四"_qs;
        QTest::newRow("number by value") << u"0000007"_qs << QString();
        QTest::newRow("number without a card") << u"7"_qs << QString();
        QTest::newRow("card by value") << u"088001234"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("departed") << u"77007700"_qs << QString();
        QTest::newRow("employed again") << u"77007701"_qs << u"周九"_qs;
    }
    void doorCardMatch()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        const QString db = u"Ygxx\\Door.qex"_qs;
        QVERIFY(server.writeText(u"Ygxx/Door.qex"_qs,
                                 BriefFile(Staff()).replace(u"</车间>"_qs,
                                     u"  <8>\r\n<编号>8</编号>\r\n<姓名>吴八</姓名>\r\n<所在部门>车间</所在部门>\r\n"
                                     "<识别卡号>77007700</识别卡号>\r\n<状态>离职</状态>\r\n  </8>\r\n"
                                     "  <9>\r\n<编号>9</编号>\r\n<姓名>周九</姓名>\r\n<所在部门>车间</所在部门>\r\n"
                                     "<识别卡号>77007701</识别卡号>\r\n<状态>在职</状态>\r\n  </9>\r\n</车间>"_qs)));
        ScanTable &table = ScanTable::instance();
        const QStringList departments = {u"办公室"_qs, u"车间"_qs};
        table.clear();
        ScanTable::Found f;
        // A station without its table refuses at once; it never reads the
        // server at the door.
        table.ScanCardByCode(code, f);
        QCOMPARE(f.Xm, QString());
        QVERIFY(table.follow(db, departments));
        table.ScanCardByCode(code, f);
        QCOMPARE(f.Xm, name);
    }

    // A change to the employee file reaches the door at the table's next look
    // at the file: a departed or deleted employee's card opens no more, a new
    // one opens.
    void doorFollowsTheEmployeeFile()
    {
        const QString db = u"Ygxx\\Follow.qex"_qs;
        QVERIFY(server.writeText(u"Ygxx/Follow.qex"_qs, BriefFile(Staff())));
        ScanTable &table = ScanTable::instance();
        table.clear();
        const QStringList departments = {u"办公室"_qs, u"车间"_qs};
        ScanTable::Found f;
        QVERIFY(table.follow(db, departments));
        table.ScanCardByCode(u"88001234"_qs, f);
        QCOMPARE(f.Xm, u"张三"_qs);

        // Departed within the same second as the build: the file's stamp
        // may not tell, so the build after a change is made twice.
        const QString zhang = ApiReadRecord(db, u"办公室"_qs, u"007"_qs);
        QCOMPARE(ApiModifyRecord(db, u"办公室"_qs, u"007"_qs,
                                 ClientSetTagValue(zhang, u"状态"_qs, u"离职"_qs)), qint16(0));
        QVERIFY(table.follow(db, departments));
        table.ScanCardByCode(u"88001234"_qs, f);
        QCOMPARE(f.Xm, QString());
        QCOMPARE(ApiModifyRecord(db, u"办公室"_qs, u"007"_qs, zhang), qint16(0));
        QVERIFY(table.follow(db, departments));
        table.ScanCardByCode(u"88001234"_qs, f);
        QCOMPARE(f.Xm, u"张三"_qs);

        // Deleted.
        QCOMPARE(ApiModifyRecord(db, u"办公室"_qs, u"007"_qs, QString()), qint16(0));
        QVERIFY(table.follow(db, departments));
        table.ScanCardByCode(u"88001234"_qs, f);
        QCOMPARE(f.Xm, QString());
        // The punch clock's own lookup follows the file as well.
        table.ScanByCode(u"007"_qs, departments, db, f);
        QCOMPARE(f.Xm, u"王五"_qs); // 7 by value; 张三 is gone

        // Added after the build.
        QCOMPARE(ApiModifyRecord(db, u"车间"_qs, u"30"_qs,
                                 u"<编号>30</编号>\r\n<姓名>郑十</姓名>\r\n<所在部门>车间</所在部门>\r\n"
                                 "<识别卡号>3030</识别卡号>"_qs), qint16(0));
        QVERIFY(table.follow(db, departments));
        table.ScanCardByCode(u"3030"_qs, f);
        QCOMPARE(f.Xm, u"郑十"_qs);
    }

    // With the server away the door goes on working from the table: an
    // outage must not lock every employee out.
    void doorWorksFromTheTableWhileTheServerIsAway()
    {
        ServerFixture away;
        QVERIFY(StartPunchServer(away, Staff()));
        ScanTable &table = ScanTable::instance();
        table.clear();
        const QStringList departments = {u"办公室"_qs, u"车间"_qs};
        ScanTable::Found f;
        QVERIFY(table.follow(kBrief, departments));
        table.ScanCardByCode(u"88001234"_qs, f);
        QCOMPARE(f.Xm, u"张三"_qs);
        away.stop();
        QTRY_VERIFY_WITH_TIMEOUT(ApiCheckDatabase(kBrief, 6) == u"-1"_qs, 5000);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!table.follow(kBrief, departments));
            ScanTable::Found g;
            table.ScanCardByCode(u"88001234"_qs, g);
            QCOMPARE(g.Xm, u"张三"_qs);
            table.ScanCardByCode(u"99999999"_qs, g);
            QCOMPARE(g.Xm, QString());
        }
        QCOMPARE(table.count(), 4);
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, server.port()), qint16(0));
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), qint16(kLoginAccepted));
    }

    void calendar()
    {
        QString xq = u"old"_qs;
        QVERIFY(CheckGzr(u"tessel\\gzrdy.qex"_qs, u"2026-05-23"_qs, xq));
        QCOMPARE(xq, u"星期一"_qs);
        QVERIFY(!CheckGzr(u"tessel\\gzrdy.qex"_qs, u"2026-05-24"_qs, xq));
        QCOMPARE(xq, QString());
        QVERIFY(!CheckGzr(u"tessel\\missing.qex"_qs, u"2026-05-23"_qs, xq));
    }

    void dayFileCreatedOnce()
    {
        PunchDayFiles days;
        const QString name = days.CreateQEX(u"Kqxx\\"_qs, u"2026-05-20"_qs);
        QCOMPARE(name, u"Kqxx\\2605\\260520.qex"_qs);
        const QString text = server.readText(u"Kqxx/2605/260520.qex"_qs);
        QVERIFY(text.contains(u"<上班记录>"_qs));
        QVERIFY(text.contains(u"<缺勤记录>"_qs));

        // Another station made the file: its items are left as they are.
        QVERIFY(server.writeText(u"Kqxx/2605/260521.qex"_qs,
                                 u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n  <260521080000>\r\n<编号>1</编号>\r\n"
                                 "  </260521080000>\r\n</上班记录>\r\n"_qs));
        days.CreateQEX(u"Kqxx\\"_qs, u"2026-05-21"_qs);
        QVERIFY(!server.readText(u"Kqxx/2605/260521.qex"_qs).contains(u"缺勤记录"_qs));
    }

    void storeTakesTheNextFreeSecond_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("key");
        QTest::newRow("free") << "2026-05-22" << "08:00:00" << QStringList() << "260522080000";
        QTest::newRow("one taken") << "2026-05-22" << "08:10:00" << QStringList{u"260522081000"_qs} << "260522081001";
        QTest::newRow("two taken") << "2026-05-22" << "08:20:00"
                                   << QStringList{u"260522082000"_qs, u"260522082001"_qs} << "260522082002";
        QTest::newRow("midnight wraps in the same day")
            << "2026-05-22" << "23:59:59" << QStringList{u"260522235959"_qs} << "260522000000";
        QTest::newRow("past midnight the taken morning names too")
            << "2026-05-22" << "23:59:59"
            << QStringList{u"260522235959"_qs, u"260522000000"_qs, u"260522000001"_qs} << "260522000002";
        // Names of another day or shape in the file stand on no second.
        QTest::newRow("names not of this day's shape")
            << "2026-05-22" << "08:30:00"
            << QStringList{u"260521083000"_qs, u"2605220830000"_qs, u"26052208300"_qs, u"260522083060"_qs}
            << "260522083000";
    }

    void storeTakesTheNextFreeSecond()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QStringList, taken);
        PunchDayFiles days;
        const QString file = days.CreateQEX(u"Kqxx\\"_qs, date);
        for (const QString &k : taken)
            QCOMPARE(ApiCreateRecord(file, kPunchItem, k, u"<编号>其他</编号>"_qs), qint16(0));
        QString key;
        QCOMPARE(StorePunch(days, u"Kqxx\\"_qs, date, time, u"<编号>015</编号>"_qs, key), qint16(0));
        QTEST(key, "key");
        QCOMPARE(ClientGetTagValue(ApiReadRecord(file, kPunchItem, key), u"编号"_qs), u"015"_qs);
        for (const QString &k : taken)
            QCOMPARE(ClientGetTagValue(ApiReadRecord(file, kPunchItem, k), u"编号"_qs), u"其他"_qs);
    }

    void freeNameFoundFromTheListNotByProbing()
    {
        // A rush: 300 one-second names from 08:00:00 on are taken, and another
        // station stores the first free one while we ask for it.
        QString items;
        for (int s = 0; s < 300; ++s) {
            const QString k = u"260524"_qs + QTime(8, 0).addSecs(s).toString(u"HHmmss"_qs);
            items += u"  <"_qs + k + u">\r\n<编号>"_qs + QString::number(s) + u"</编号>\r\n  </"_qs + k + u">\r\n"_qs;
        }
        QVERIFY(server.writeText(u"Kqxx/2605/260524.qex"_qs,
                                 u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs + items
                                     + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs));
        const QString file = DayFileName(u"Kqxx\\"_qs, u"2026-05-24"_qs);
        int probes = 0;
        SetCommandObserver([&](const QString &request) {
            if (!request.contains(u"<命令>读取记录</命令>"_qs))
                return;
            if (++probes == 1)
                ApiModifyRecord(file, kPunchItem, u"260524080500"_qs, u"<编号>其他</编号>"_qs);
        });
        int used = 0;
        const QString key = FreePunchKey(file, u"2026-05-24"_qs, u"08:00:00"_qs, 0, &used);
        SetCommandObserver({});
        QCOMPARE(key, u"260524080501"_qs);
        QCOMPARE(used, 301);
        QCOMPARE(probes, 2);
    }

    void storeMovesAwayFromAPunchStoredMeanwhile()
    {
        // Another station found the same name free and writes its punch over
        // ours right after our write.
        PunchDayFiles days;
        const QString file = days.CreateQEX(u"Kqxx\\"_qs, u"2026-05-23"_qs);
        bool raced = false;
        bool created = false;
        SetCommandObserver([&](const QString &request) {
            if (request.contains(u"<命令>创建记录</命令>"_qs))
                created = true;
            else if (created && !raced && request.contains(u"<命令>读取记录</命令>"_qs)) {
                raced = true;
                // Goes out, and is answered, before the request it precedes.
                ApiModifyRecord(file, kPunchItem, u"260523090000"_qs, u"<编号>其他</编号>"_qs);
            }
        });
        QString key;
        const qint16 rc = StorePunch(days, u"Kqxx\\"_qs, u"2026-05-23"_qs, u"09:00:00"_qs, u"<编号>015</编号>"_qs, key);
        SetCommandObserver({});
        QVERIFY(raced);
        QCOMPARE(rc, qint16(0));
        QCOMPARE(key, u"260523090001"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(file, kPunchItem, u"260523090000"_qs), u"编号"_qs), u"其他"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(file, kPunchItem, key), u"编号"_qs), u"015"_qs);
    }

    // Our punch is gone from its name by the time it is read back (removed
    // in between): the store does not count it as stored until it stands.
    void storeCountsOnlyAPunchThatStands()
    {
        PunchDayFiles days;
        const QString file = days.CreateQEX(u"Kqxx\\"_qs, u"2026-05-25"_qs);
        int removed = 0;
        bool created = false;
        SetCommandObserver([&](const QString &request) {
            if (request.contains(u"<命令>创建记录</命令>"_qs))
                created = true;
            else if (created && removed == 0 && request.contains(u"<命令>读取记录</命令>"_qs)) {
                ++removed;
                ApiDeleteRecord(file, kPunchItem, u"260525090000"_qs);
            }
        });
        QString key;
        const qint16 rc = StorePunch(days, u"Kqxx\\"_qs, u"2026-05-25"_qs, u"09:00:00"_qs, u"<编号>015</编号>"_qs, key);
        SetCommandObserver({});
        QCOMPARE(removed, 1);
        QCOMPARE(rc, qint16(0));
        QCOMPARE(key, u"260525090000"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(file, kPunchItem, key), u"编号"_qs), u"015"_qs);
    }

    void storeRecreatesAVanishedDayFile()
    {
        PunchDayFiles days;
        days.CreateQEX(u"Kqxx\\"_qs, u"2026-05-24"_qs);
        QVERIFY(QFile::remove(server.path(u"Kqxx/2605/260524.qex"_qs)));
        QString key;
        QCOMPARE(StorePunch(days, u"Kqxx\\"_qs, u"2026-05-24"_qs, u"10:00:00"_qs, u"<编号>015</编号>"_qs, key),
                 qint16(0));
        QVERIFY(server.readText(u"Kqxx/2605/260524.qex"_qs).contains(u"<编号>015</编号>"_qs));
    }

    void photoDownload()
    {
        Prompt::clearHistory();
        QVERIFY(server.writeBytes(u"Kqzp/2605/260520080000.JPG"_qs, QByteArray("JPEGDATA")));
        const QString local = DownZhaop(u"Kqzp\\"_qs, u"260520080000.JPG"_qs);
        QCOMPARE(local, WorkFolder::fileFor(u"260520080000.JPG"_qs));
        QFile f(local);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("JPEGDATA"));
        QVERIFY(Prompt::history().isEmpty());

        QCOMPARE(DownZhaop(u"Kqzp\\"_qs, QString()), QString());
        QVERIFY(Prompt::history().isEmpty());
        QCOMPARE(DownZhaop(u"Kqzp\\"_qs, u"260520090000.JPG"_qs), QString());
        QCOMPARE(Prompt::last().text,
                 u"照片文件Kqzp\\2605\\260520090000.JPG读取失败，若需要查看，请再次点击本行！"_qs);
        QCOMPARE(Prompt::last().title, u"提示"_qs);

        // A stored name is a file name, never a way to another server file.
        QCOMPARE(DownZhaop(u"Kqzp\\"_qs, u"..\\USER.QEX"_qs), QString());
        QCOMPARE(Prompt::history().size(), 2);
    }
};

QTEST_MAIN(TestPunchServer)
#include "test_punch_server.moc"
