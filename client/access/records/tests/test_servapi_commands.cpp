// The command procedures against the real Tesselsvr on loopback: what each
// request holds, what each reply turns into, the list cursors and the two
// caches (driven by a clock the test sets).
#include "ClientTreeAccess.h"
#include "ServApiCommands.h"

#include "LoggedInClient.h"

#include <Clock.h>
#include <DatabaseTree.h>
#include <DatabaseTreeWidget.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <Wck_comm.h>

#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <functional>

using Call = std::function<QString()>;
Q_DECLARE_METATYPE(Call)

namespace {

// Two database files laid out before the start: "kq.qex" with two items, and
// "dept.qex" with three.
const QString kKq = QStringLiteral(
    "<库说明>\r\n    <创建人>ADMIN</创建人>\r\n</库说明>\r\n"
    "<上班记录>\r\n"
    "  <A>\r\n<姓名>甲</姓名>\r\n<时间>08:00</时间>\r\n  </A>\r\n"
    "  <B>\r\n<姓名>乙</姓名>\r\n<时间>09:30</时间>\r\n  </B>\r\n"
    "  <C>\r\n<姓名>丙</姓名>\r\n<时间>10:15</时间>\r\n  </C>\r\n"
    "</上班记录>\r\n"
    "<缺勤记录>\r\n"
    "  <D>\r\n<姓名>丁</姓名>\r\n  </D>\r\n"
    "</缺勤记录>\r\n");
const QString kDept = QStringLiteral(
    "<库说明>\r\n    <创建人>ADMIN</创建人>\r\n</库说明>\r\n"
    "<办公室>\r\n</办公室>\r\n<车间>\r\n</车间>\r\n<仓库>\r\n</仓库>\r\n");

QString Condition(const QString &object, const QString &word, const QString &target)
{
    return QStringLiteral("<记录查询条件><00><关系></关系><对象>%1</对象><条件>%2</条件><目标>%3</目标></00>"
                          "</记录查询条件>")
        .arg(object, word, target);
}

} // namespace

class ServApiCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void requestTexts_data();
    void requestTexts();
    void statusProcedures();
    void readRecordResults();
    void checkDatabase();
    void listCursorKeyedLists();
    void listCursorUnkeyedLists();
    void queryRecords();
    void readAheadCache();
    void itemCacheFreshAndConfirmed();
    void itemCacheReplacesFewestHits();
    void refusedValues_data();
    void refusedValues();
    void nestedFetchKeepsOwnList();
    void treeViewBinding();

private:
    // The requests the procedures sent while f ran.
    QStringList sentDuring(const std::function<void()> &f);
    QString text(const QString &relative) const { return server->readText(relative); }

    std::unique_ptr<ServerFixture> server;
    QStringList sent;
    QDateTime now;
};

void ServApiCommandsTest::initTestCase()
{
    if (!QFileInfo::exists(ServerFixture::binary("Tesselsvr")))
        QSKIP("Tesselsvr is not built");
    server = std::make_unique<ServerFixture>();
    QVERIFY(server->writeText("kq.qex", kKq));
    QVERIFY(server->writeText("dept.qex", kDept));
    QVERIFY(StartAndLogIn(*server));
    SetCommandObserver([this](const QString &request) { sent << request; });
    now = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0));
    Clock::setSource([this] { return now; });
}

void ServApiCommandsTest::cleanupTestCase()
{
    Clock::setSource({});
    SetCommandObserver({});
    Wck_comm::destroyInstance();
    server.reset();
}

void ServApiCommandsTest::init()
{
    ResetCommandCaches();
    sent.clear();
    QVERIFY(server && server->running());
}

void ServApiCommandsTest::cleanup()
{
    now = now.addSecs(100);
}

QStringList ServApiCommandsTest::sentDuring(const std::function<void()> &f)
{
    sent.clear();
    f();
    return sent;
}

void ServApiCommandsTest::requestTexts_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("request");
    const QString cmd = QStringLiteral("<命令>%1</命令>");
    QTest::newRow("create database") << Call([] { return QString::number(ApiCreateDatabase("new1.qex")); })
                                     << cmd.arg("创建数据库")
                                            + "\r\n<库文件名>new1.qex</库文件名>\r\n<初始值></初始值>\r\n";
    QTest::newRow("create item trims") << Call([] { return QString::number(ApiCreateItem(" new1.qex\t", "　项目 ", "x")); })
                                       << cmd.arg("创建项目")
                                              + "\r\n<库文件名>new1.qex</库文件名>\r\n<项目名>项目</项目名>\r\n"
                                                "<初始值>x</初始值>\r\n";
    QTest::newRow("modify trims the name") << Call([] { return QString::number(ApiModifyRecord("new1.qex", "项目", "  r1 ", "<a>1</a>")); })
                                           << cmd.arg("修改记录")
                                                  + "\r\n<库文件名>new1.qex</库文件名>\r\n<项目名>项目</项目名>\r\n"
                                                    "<记录>r1</记录>\r\n<记录值><a>1</a></记录值>\r\n";
    QTest::newRow("list records") << Call([] { return ApiListRecords("kq.qex", "上班记录", 1); })
                                  << cmd.arg("记录清单") + "\r\n<库文件名>kq.qex</库文件名><项目名>上班记录</项目名>";
    QTest::newRow("find, file only") << Call([] { return ApiFindRecords("kq.qex", "", "", "", "", 1); })
                                     << cmd.arg("查找记录") + "\r\n<库文件名>kq.qex</库文件名>";
    QTest::newRow("find, item and must") << Call([] { return ApiFindRecords("kq.qex", "上班记录", "乙", "", "", 1); })
                                         << cmd.arg("查找记录")
                                                + "\r\n<库文件名>kq.qex</库文件名><项目名>上班记录</项目名>"
                                                  "<记录必选项>乙</记录必选项>";
    QTest::newRow("check database") << Call([] { return ApiCheckDatabase("kq.qex", 2); })
                                    << cmd.arg("检查数据库") + "\r\n<库文件名>kq.qex</库文件名>\r\n<功能码>2</功能码>\r\n";
    QTest::newRow("read item cached") << Call([] { return ApiReadItemCached("kq.qex", "缺勤记录", 60); })
                                      << cmd.arg("读取记录") + "\r\n<库文件名>kq.qex</库文件名>\r\n<记录>缺勤记录</记录>\r\n";
    QTest::newRow("user file name") << Call([] { return ApiGetUserFileName(); }) << cmd.arg("获取用户文件名") + "\r\n";
    QTest::newRow("database files") << Call([] { return ApiListDatabaseFiles("", "*", 1); })
                                    << cmd.arg("数据库清单") + "\r\n<路径名></路径名><库文件说明>*</库文件说明>";
}

void ServApiCommandsTest::requestTexts()
{
    QFETCH(Call, call);
    QFETCH(QString, request);
    const QStringList requests = sentDuring([&] { call(); });
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first(), request);
}

void ServApiCommandsTest::statusProcedures()
{
    QCOMPARE(ApiCreateDatabase("st.qex"), qint16(0));
    QCOMPARE(ApiCreateDatabase("st.qex"), qint16(1)); // exists
    QCOMPARE(ApiCreateItem("st.qex", "项", ""), qint16(0));
    QCOMPARE(ApiCreateItem("st.qex", "项", ""), qint16(1)); // exists
    QCOMPARE(ApiCreateItem("missing.qex", "项", ""), qint16(1));
    QCOMPARE(ApiCreateRecord("st.qex", "项", "r1", "<姓名>张</姓名>"), qint16(0));
    QCOMPARE(ApiModifyRecord("st.qex", "项", "r1", "<姓名>李</姓名>"), qint16(0));
    QCOMPARE(ApiReadRecord("st.qex", "项", "r1").trimmed(), QStringLiteral("<姓名>李</姓名>"));
    QCOMPARE(ApiModifyRecord("missing.qex", "项", "r1", "<姓名>李</姓名>"), qint16(1));
    QCOMPARE(ApiDeleteRecord("st.qex", "项", " r1 "), qint16(0));
    QVERIFY(ApiReadRecord("st.qex", "项", "r1").contains("没有找到记录或记录空"));
    QCOMPARE(ApiDeleteRecord("missing.qex", "项", "r1"), qint16(1));
    QCOMPARE(ApiDeleteItem("st.qex", "项"), qint16(0));
    QCOMPARE(ApiDeleteItem("st.qex", "项"), qint16(1)); // gone
    QCOMPARE(ApiDeleteItem("missing.qex", "项"), qint16(1));
    // 创建记录 makes the missing file itself.
    QCOMPARE(ApiCreateRecord("made.qex", "项", "r", "<a>1</a>"), qint16(0));
    QCOMPARE(ApiReadRecord("made.qex", "项", "r").trimmed(), QStringLiteral("<a>1</a>"));
}

void ServApiCommandsTest::readRecordResults()
{
    QCOMPARE(ApiReadRecord("kq.qex", "上班记录", "B"),
             QStringLiteral("\r\n<姓名>乙</姓名>\r\n<时间>09:30</时间>\r\n  "));
    QVERIFY(ApiReadRecord("none.qex", "上班记录", "B").contains("数据库不存在"));
    QVERIFY(ApiReadRecord("kq.qex", "没有", "B").contains("没有找到记录或记录空"));
    QVERIFY(ApiReadRecord("kq.qex", "上班记录", "Z").contains("没有找到记录或记录空"));
    QCOMPARE(ApiGetUserFileName(), QStringLiteral("USER.QEX"));
}

void ServApiCommandsTest::checkDatabase()
{
    QCOMPARE(ApiCheckDatabase("dept.qex", 2), QStringLiteral("4"));
    QCOMPARE(ApiCheckDatabase("dept.qex", 0), QString::number(QFileInfo(server->path("dept.qex")).size()));
    QCOMPARE(ApiCheckDatabase("none.qex", 0), QStringLiteral("-1"));
    QCOMPARE(ApiCheckDatabase("dept.qex", 7), QStringLiteral("-1")); // no such function code
    QVERIFY(ApiCheckDatabase("dept.qex", 6).endsWith(QString::number(QFileInfo(server->path("dept.qex")).size())));
}

void ServApiCommandsTest::listCursorKeyedLists()
{
    // Items: entry 1 fetches, entry 2 of the same file reads the kept list.
    QStringList requests = sentDuring([] {
        QCOMPARE(ApiListItems("dept.qex", 1), QStringLiteral("库说明"));
        QCOMPARE(ApiListItems("dept.qex", 2), QStringLiteral("办公室"));
        QCOMPARE(ApiListItems("dept.qex", 4), QStringLiteral("仓库"));
        QCOMPARE(ApiListItems("dept.qex", 5), QString());
    });
    QCOMPARE(requests.size(), 1);
    // Entry 2 of another file fetches that file's list.
    requests = sentDuring([] { QCOMPARE(ApiListItems("kq.qex", 2), QStringLiteral("上班记录")); });
    QCOMPARE(requests.size(), 1);
    requests = sentDuring([] {
        QCOMPARE(ApiListItems("none.qex", 1), QString());
        QCOMPARE(ApiListItems("kq.qex", 0), QString()); // fetches, gives nothing
    });
    QCOMPARE(requests.size(), 2);

    requests = sentDuring([] {
        QCOMPARE(ApiListRecords("kq.qex", "上班记录", 1), QStringLiteral("A"));
        QCOMPARE(ApiListRecords("kq.qex", "上班记录", 3), QStringLiteral("C"));
        QCOMPARE(ApiListRecords("kq.qex", "上班记录", 4), QString());
        QCOMPARE(ApiListRecords("kq.qex", "缺勤记录", 2), QString()); // fetched, one name
        QCOMPARE(ApiListRecords("kq.qex", "缺勤记录", 1), QStringLiteral("D"));
        QCOMPARE(ApiListRecords("kq.qex", "没有", 1), QString());
        QCOMPARE(ApiListRecords("none.qex", "上班记录", 1), QString());
    });
    QCOMPARE(requests.size(), 5);

    requests = sentDuring([] {
        const QString first = ApiListDatabaseFiles("", "*", 1);
        QVERIFY(!first.isEmpty());
        QStringList files{first};
        for (int i = 2; i < 10; ++i) {
            const QString name = ApiListDatabaseFiles("", "*", i);
            if (name.isEmpty())
                break;
            files << name;
        }
        QVERIFY2(files.join(u',').contains("dept.qex", Qt::CaseInsensitive), qPrintable(files.join(u',')));
        QCOMPARE(ApiListDatabaseFiles("nofolder", "*", 1), QString());
    });
    QCOMPARE(requests.size(), 2);
}

void ServApiCommandsTest::listCursorUnkeyedLists()
{
    QStringList requests = sentDuring([] {
        QCOMPARE(ApiListOperators(1), QStringLiteral("ADMIN"));
        QCOMPARE(ApiListOperators(2), QStringLiteral("CLERK"));
        QCOMPARE(ApiListOperators(3), QString());
    });
    QCOMPARE(requests.size(), 1);

    // The keyword list has no keys: i > 1 reads the last fetch whatever asks.
    requests = sentDuring([] {
        QCOMPARE(ApiFindRecords("kq.qex", "上班记录", "", "乙", "", 1), QStringLiteral("B"));
        QCOMPARE(ApiFindRecords("kq.qex", "上班记录", "", "乙", "", 2), QString());
        QCOMPARE(ApiFindRecords("kq.qex", "上班记录", "0", "", "乙", 1), QStringLiteral("A"));
        QCOMPARE(ApiFindRecords("other.qex", "x", "", "", "", 2), QStringLiteral("C"));
        QCOMPARE(ApiFindRecords("none.qex", "x", "", "", "", 1), QString());
    });
    QCOMPARE(requests.size(), 3);
}

void ServApiCommandsTest::queryRecords()
{
    const QString late = Condition("时间", "大于", "09:00");
    QStringList requests = sentDuring([&] {
        QCOMPARE(ApiQueryRecords("kq.qex", "上班记录", late, 1), QStringLiteral("B"));
        QCOMPARE(ApiQueryRecords("kq.qex", "上班记录", late, 2), QStringLiteral("C"));
        QCOMPARE(ApiQueryRecords("kq.qex", "上班记录", late, 3), QString());
    });
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests[0].startsWith("<命令>检查数据库</命令>"));
    QCOMPARE(requests[1], "<命令>字段查找</命令>\r\n<库文件名>kq.qex</库文件名><项目名>上班记录</项目名>\r\n" + late
                              + "\r\n");

    // A missing file: the check only, and nothing.
    requests = sentDuring([&] { QCOMPARE(ApiQueryRecords("none.qex", "上班记录", late, 1), QString()); });
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests[0].startsWith("<命令>检查数据库</命令>"));
    // After a failed query the keys are gone: entry 2 fetches again.
    requests = sentDuring([&] { QCOMPARE(ApiQueryRecords("none.qex", "上班记录", late, 2), QString()); });
    QCOMPARE(requests.size(), 1);

    // No item: the conditions follow the file name directly.
    requests = sentDuring([&] { ApiQueryRecords("kq.qex", "", Condition("姓名", "等于", "丁"), 1); });
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests[1].contains("</库文件名><记录查询条件>"));
}

void ServApiCommandsTest::readAheadCache()
{
    const QString a = ApiReadRecord("kq.qex", "上班记录", "A");
    const QString b = ApiReadRecord("kq.qex", "上班记录", "B");
    QStringList requests = sentDuring([&] {
        QCOMPARE(ApiReadRecordBuffered("kq.qex", "上班记录", "A"), a);
        now = now.addMSecs(1500);
        QCOMPARE(ApiReadRecordBuffered("kq.qex", "上班记录", "B"), b); // from the read-ahead
        now = now.addMSecs(1500);
        QCOMPARE(ApiReadRecordBuffered("kq.qex", "上班记录", "A"), a); // every use renews the stamp
    });
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests[0].startsWith("<命令>缓冲读取记录</命令>"));

    // Two seconds without a call: asked again.
    now = now.addSecs(2);
    requests = sentDuring([&] { QCOMPARE(ApiReadRecordBuffered("kq.qex", "上班记录", "A"), a); });
    QCOMPARE(requests.size(), 1);
    // A record of another item, and one the server does not have.
    requests = sentDuring([&] {
        QCOMPARE(ApiReadRecordBuffered("kq.qex", "缺勤记录", "D"), ApiReadRecord("kq.qex", "缺勤记录", "D"));
        QCOMPARE(ApiReadRecordBuffered("kq.qex", "缺勤记录", "Z"), QString());
    });
    QCOMPARE(requests.size(), 3);
    // No item: a plain read, the cache left alone.
    requests = sentDuring([&] { QCOMPARE(ApiReadRecordBuffered("kq.qex", "", "A"), a); });
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests[0].startsWith("<命令>读取记录</命令>"));

    // Midnight: a stamp later than the time of day is not fresh.
    now = QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59));
    QCOMPARE(ApiReadRecordBuffered("kq.qex", "上班记录", "A"), a);
    now = QDateTime(QDate(2026, 3, 3), QTime(0, 0, 0));
    requests = sentDuring([&] { QCOMPARE(ApiReadRecordBuffered("kq.qex", "上班记录", "A"), a); });
    QCOMPARE(requests.size(), 1);
}

void ServApiCommandsTest::itemCacheFreshAndConfirmed()
{
    QVERIFY(server->writeText("day.qex", kKq));
    const QString first = ApiReadRecord("day.qex", "", "上班记录");
    QStringList requests = sentDuring([&] { QCOMPARE(ApiReadItemCached("day.qex", "上班记录", 60), first); });
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests[0].startsWith("<命令>读取记录</命令>"));
    QVERIFY(requests[1].startsWith("<命令>检查数据库</命令>"));

    now = now.addSecs(30);
    requests = sentDuring([&] { QCOMPARE(ApiReadItemCached("day.qex", "上班记录", 5), first); });
    QCOMPARE(requests.size(), 0); // the max age of the loading call holds

    now = now.addSecs(31);
    requests = sentDuring([&] { QCOMPARE(ApiReadItemCached("day.qex", "上班记录", 60), first); });
    QCOMPARE(requests.size(), 1); // confirmed unchanged
    QVERIFY(requests[0].startsWith("<命令>检查数据库</命令>"));

    QCOMPARE(ApiModifyRecord("day.qex", "上班记录", "E", "<姓名>戊</姓名>"), qint16(0));
    now = now.addSecs(61);
    QString changed;
    requests = sentDuring([&] { changed = ApiReadItemCached("day.qex", "上班记录", 60); });
    QCOMPARE(requests.size(), 3);
    QVERIFY(requests[1].startsWith("<命令>读取记录</命令>"));
    QVERIFY(changed.contains("<姓名>戊</姓名>"));

    // An element the file does not hold: the whole reply, nothing kept.
    requests = sentDuring([&] {
        QVERIFY(ApiReadItemCached("day.qex", "没有", 60).contains("<ERROR>"));
        QVERIFY(ApiReadItemCached("day.qex", "没有", 60).contains("<ERROR>"));
    });
    QCOMPARE(requests.size(), 2);
}

void ServApiCommandsTest::itemCacheReplacesFewestHits()
{
    QString records;
    for (int k = 0; k <= kItemCacheSlots; ++k)
        records += QStringLiteral("<R%1><v>%1</v></R%1>\r\n").arg(k);
    QVERIFY(server->writeText("many.qex", "<库说明>\r\n</库说明>\r\n<项>\r\n" + records + "</项>\r\n"));
    const auto read = [](int k) { return ApiReadItemCached("many.qex", QStringLiteral("R%1").arg(k), 600); };
    const auto value = [](int k) { return QStringLiteral("<v>%1</v>").arg(k); };
    // A loaded entry that was never served is the first to go, before a free
    // one: each is served once before the next item comes.
    for (int k = 0; k < kItemCacheSlots; ++k) {
        QCOMPARE(read(k), value(k));
        now = now.addSecs(1);
        QCOMPARE(sentDuring([&] { QCOMPARE(read(k), value(k)); }).size(), 0);
    }
    // Every entry but R3 is served once more: R3 has the fewest hits.
    QStringList requests = sentDuring([&] {
        for (int k = 0; k < kItemCacheSlots; ++k) {
            if (k != 3)
                QCOMPARE(read(k), value(k));
        }
    });
    QCOMPARE(requests.size(), 0);
    QCOMPARE(sentDuring([&] { QCOMPARE(read(kItemCacheSlots), value(kItemCacheSlots)); }).size(), 2);
    now = now.addSecs(1);
    requests = sentDuring([&] {
        QCOMPARE(read(0), value(0));
        QCOMPARE(read(kItemCacheSlots), value(kItemCacheSlots));
    });
    QCOMPARE(requests.size(), 0);
    // R3 was put aside and is read afresh.
    requests = sentDuring([&] { QCOMPARE(read(3), value(3)); });
    QCOMPARE(requests.size(), 2);
}

void ServApiCommandsTest::refusedValues_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("result");
    const QString refused = kRefusedRequestReply;
    QTest::newRow("database name with <") << Call([] { return QString::number(ApiCreateDatabase("a<b.qex")); }) << "1";
    QTest::newRow("item name with >") << Call([] { return QString::number(ApiCreateItem("kq.qex", "x>", "")); }) << "1";
    QTest::newRow("initial closes its element")
        << Call([] { return QString::number(ApiCreateItem("kq.qex", "新", "a</初始值>b")); }) << "1";
    QTest::newRow("initial starts a command")
        << Call([] { return QString::number(ApiCreateItem("kq.qex", "新", "<命令>删除数据库</命令>")); }) << "1";
    QTest::newRow("delete item <") << Call([] { return QString::number(ApiDeleteItem("kq.qex", "<上班记录>")); }) << "1";
    QTest::newRow("value closes the serial")
        << Call([] { return QString::number(ApiModifyRecord("kq.qex", "上班记录", "A", "</命令流水号>")); }) << "1";
    QTest::newRow("value closes its element")
        << Call([] { return QString::number(ApiCreateRecord("kq.qex", "上班记录", "A", "x</记录值>")); }) << "1";
    QTest::newRow("record name with <")
        << Call([] { return QString::number(ApiDeleteRecord("kq.qex", "上班记录", "A<")); }) << "1";
    QTest::newRow("empty record name")
        << Call([] { return QString::number(ApiModifyRecord("kq.qex", "上班记录", "", "<a>1</a>")); }) << "2";
    QTest::newRow("blank record name")
        << Call([] { return QString::number(ApiModifyRecord("kq.qex", "上班记录", "   ", "<a>1</a>")); }) << "2";
    QTest::newRow("record name of tabs and full-width blanks")
        << Call([] {
               const QString blanks = QString::fromUtf16(u" \t\u3000 ");
               return QString::number(ApiModifyRecord("kq.qex", "上班记录", blanks, "<a>1</a>"));
           })
        << "2";
    QTest::newRow("read record <") << Call([] { return ApiReadRecord("kq.qex", "上班记录", "<A>"); }) << refused;
    QTest::newRow("read item cached >") << Call([] { return ApiReadItemCached("k>q.qex", "上班记录", 60); }) << refused;
    QTest::newRow("buffered read <") << Call([] { return ApiReadRecordBuffered("kq.qex", "上<", "A"); }) << "";
    QTest::newRow("check <") << Call([] { return ApiCheckDatabase("<kq.qex", 0); }) << "-1";
    QTest::newRow("list items >") << Call([] { return ApiListItems("kq.qex>", 1); }) << "";
    QTest::newRow("list records <") << Call([] { return ApiListRecords("kq.qex", "<", 1); }) << "";
    QTest::newRow("find must closes")
        << Call([] { return ApiFindRecords("kq.qex", "", "a</记录必选项>", "", "", 1); }) << "";
    QTest::newRow("find exclude command")
        << Call([] { return ApiFindRecords("kq.qex", "", "", "", "<命令>用户清单</命令>", 1); }) << "";
    QTest::newRow("files pattern <") << Call([] { return ApiListDatabaseFiles("", "<*", 1); }) << "";
    QTest::newRow("query conditions command")
        << Call([] { return ApiQueryRecords("kq.qex", "上班记录", Condition("姓名", "等于", "<命令>用户清单</命令>"), 1); })
        << "";
    QTest::newRow("query conditions serial")
        << Call([] { return ApiQueryRecords("kq.qex", "上班记录", Condition("姓名", "等于", "</命令流水号>"), 1); })
        << "";
}

void ServApiCommandsTest::refusedValues()
{
    QFETCH(Call, call);
    QFETCH(QString, result);
    const QString before = text("kq.qex");
    const int serial = SerialCounter();
    QString got;
    const QStringList requests = sentDuring([&] { got = call(); });
    QCOMPARE(got, result);
    QCOMPARE(requests, QStringList());
    QCOMPARE(SerialCounter(), serial);
    QCOMPARE(text("kq.qex"), before);
}

void ServApiCommandsTest::nestedFetchKeepsOwnList()
{
    // A timer of another window lists another file while the first fetch
    // waits for its reply.
    QString nested;
    QTimer::singleShot(0, [&] { nested = ApiListItems("kq.qex", 1); });
    QCOMPARE(ApiListItems("dept.qex", 1), QStringLiteral("库说明"));
    QCOMPARE(nested, QStringLiteral("库说明"));
    const QStringList requests = sentDuring([] {
        QCOMPARE(ApiListItems("dept.qex", 2), QStringLiteral("办公室"));
        QCOMPARE(ApiListItems("dept.qex", 3), QStringLiteral("车间"));
    });
    QCOMPARE(requests.size(), 0);

    // The same for the read-ahead: the outer read keeps its own record.
    QString inner;
    QTimer::singleShot(0, [&] { inner = ApiReadRecordBuffered("kq.qex", "缺勤记录", "D"); });
    const QString a = ApiReadRecordBuffered("kq.qex", "上班记录", "A");
    QVERIFY(a.contains("甲"));
    QVERIFY(inner.contains("丁"));
    QCOMPARE(sentDuring([] { QVERIFY(ApiReadRecordBuffered("kq.qex", "上班记录", "B").contains("乙")); }).size(), 0);
}

void ServApiCommandsTest::treeViewBinding()
{
    QVERIFY(server->writeText("tree.qex", kKq));
    DatabaseTreeWidget tree;
    ClientTreeAccess access;
    tree.setDataAccess(&access);
    LoadTree("tree.qex", tree, 2);
    QCOMPARE(NodeExists(tree, "上班记录 B 时间"), 1);
    QVERIFY(RecordTextFromTree(tree, "缺勤记录", "D").contains("<姓名>丁</姓名>"));

    // A change made in the tree reaches the file through the procedures.
    QVERIFY(TagTextToNodes(tree, "上班记录 B", "<姓名>乙</姓名><时间>09:45</时间>", 0) >= 0);
    MarkRecordChanged(tree, "Modify", "上班记录 B");
    SaveTree("tree.qex", tree);
    QVERIFY(ApiReadRecord("tree.qex", "上班记录", "B").contains("<时间>09:45</时间>"));
    QVERIFY(ApiReadRecord("tree.qex", "上班记录", "A").contains("<时间>08:00</时间>"));
}

QTEST_MAIN(ServApiCommandsTest)
#include "test_servapi_commands.moc"
