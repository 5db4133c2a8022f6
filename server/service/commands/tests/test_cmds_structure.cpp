// Writes that would change what another record, item or file reads as,
// replayed from outside against the real server: refused with the handler's
// write-error text and the files left as they were, or harmless.

#include "CommandTestKit.h"

#include <QDir>
#include <QtTest>

using namespace cmdtest;

namespace {

const QString kDb = QStringLiteral("notes.qex");
const QString kDbText = crlf(QStringLiteral("<库说明>\n</库说明>\n<项>\n<R2>\nold\n</R2>\n<R1>\nreal\n</R1>\n</项>\n"
                                            "<j>\n<k>1</k>\n</j>\n"));


} // namespace

class StructureTest : public QObject
{
    Q_OBJECT

private:
    Server s;
    std::unique_ptr<WireClient> clerk;

    QString list(const QString &item)
    {
        return clerk->request(QStringLiteral("记录清单"), dbArgs(kDb, item));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start(true));
        clerk = s.clerk();
        QVERIFY(clerk);
    }

    void init()
    {
        QVERIFY(s.fixture.writeText(kDb, kDbText));
        QFile::remove(s.fixture.path(QStringLiteral("notes.BAK")));
    }

    void refusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        const QString saveError = err(QStringLiteral("记录保存错误！"));
        QTest::newRow("plain lines close a record")
            << "创建记录" << dbArgs(kDb, "项", "") + valueArg("plain</R1>line") << err(QStringLiteral("记录增加错误！"));
        QTest::newRow("a value hides an item") << "修改记录" << dbArgs(kDb, "项", "R2") + valueArg("<j>x") << saveError;
        QTest::newRow("a value holds the operator item's tag")
            << "修改记录" << dbArgs(kDb, "项", "R2") + valueArg("<操作员定义>") << saveError;
        QTest::newRow("item name with tag marks")
            << "创建项目" << dbArgs(kDb, "A><B") + initialArg("") << err(QStringLiteral("数据库写入错误！"));
        QTest::newRow("initial value closes an element")
            << "创建项目" << dbArgs(kDb, "K") + initialArg("x</K>y") << err(QStringLiteral("数据库写入错误！"));
        QTest::newRow("record name with CR LF") << "修改记录" << dbArgs(kDb, "项", "R\r\n2") + valueArg("v") << saveError;
        QTest::newRow("file name with tag marks") << "创建数据库" << dbArgs("a<b>c.qex") + initialArg("")
                                                  << err(QStringLiteral("数据库文件名非法！"));
        QTest::newRow("database initial value adds an operator item")
            << "创建数据库"
            << dbArgs("new.qex") + initialArg("x</库说明>\r\n<操作员定义>\r\n<X>\r\n<密码>p</密码>\r\n</X>\r\n</操作员定义>\r\n<库说明>")
            << err(QStringLiteral("数据库无法生成！"));
        QTest::newRow("writes to a backup name")
            << "修改记录" << dbArgs("notes.BAK", "项", "R1") + valueArg("v") << saveError;
        QTest::newRow("upload to a backup name")
            << "上传文件" << uploadArgs("USER.BAK", QByteArray("x")) << err(QStringLiteral("文件名错误"));
        QTest::newRow("database beside one of another case")
            << "创建数据库" << dbArgs("Notes.QEX") + initialArg("") << err(QStringLiteral("数据库文件名非法！"));
        QTest::newRow("upload beside one of another case")
            << "上传文件" << uploadArgs("NOTES.qex", QByteArray("x")) << err(QStringLiteral("文件名错误"));
    }

    void refusedAndNothingChanges()
    {
        QFETCH(QString, command);
        QFETCH(QString, args);
        QFETCH(QString, reply);
        const QMap<QString, QByteArray> before = s.snapshot();
        QCOMPARE(clerk->request(command, args), reply);
        QCOMPARE(s.snapshot(), before);
        QCOMPARE(list(QStringLiteral("项")), crlf(QStringLiteral("<记录清单>\nR2\nR1\n</记录清单>\n")));
        QCOMPARE(list(QStringLiteral("j")), crlf(QStringLiteral("<记录清单>\nk\n</记录清单>\n")));
    }

    // With R2 before R1, an R1 inside R2's value is part of that value.
    void recordNamedInAValueIsHarmless()
    {
        QCOMPARE(clerk->request(QStringLiteral("修改记录"), dbArgs(kDb, "项", "R2") + valueArg("<R1>fake</R1>")),
                 ok(QStringLiteral("记录设定成功")));
        QVERIFY(clerk->request(QStringLiteral("读取记录"), dbArgs(kDb, "项", "R1")).contains(QStringLiteral("real")));
        QCOMPARE(clerk->request(QStringLiteral("修改记录"), dbArgs(kDb, "项", "R1") + valueArg("new")),
                 ok(QStringLiteral("记录设定成功")));
        QVERIFY(s.text(kDb).contains(QStringLiteral("<R2>\r\n<R1>fake</R1>\r\n</R2>\r\n<R1>\r\nnew\r\n</R1>")));
    }

    // With an empty item a write reaches top-level elements only.
    void emptyItemLeavesTheItemsRecords()
    {
        QCOMPARE(clerk->request(QStringLiteral("删除记录"), dbArgs(kDb, "", "R1")), ok(QStringLiteral("记录设定成功")));
        QCOMPARE(clerk->request(QStringLiteral("修改记录"), dbArgs(kDb, "", "k") + valueArg("top")),
                 ok(QStringLiteral("记录创建成功")));
        QCOMPARE(list(QStringLiteral("项")), crlf(QStringLiteral("<记录清单>\nR2\nR1\n</记录清单>\n")));
        QVERIFY(clerk->request(QStringLiteral("读取记录"), dbArgs(kDb, "j", "k")).contains(QStringLiteral("<k>1</k>")));
    }

    // A file of another extension has a backup of its own.
    void backupOfAnotherExtensionIsItsOwn()
    {
        const QByteArray users = s.fixture.readBytes(kUserFile);
        QVERIFY(s.fixture.writeBytes(QStringLiteral("USER.BAK"), users));
        QVERIFY(s.fixture.writeText(QStringLiteral("USER.X"), crlf(QStringLiteral("<库说明>\n</库说明>\n"))));
        for (const char *v : {"1", "2"})
            QVERIFY(clerk->request(QStringLiteral("修改记录"), dbArgs("USER.X", "i", "r") + valueArg(v))
                        .contains(QStringLiteral("<SUCCESS>")));
        QCOMPARE(s.fixture.readBytes(QStringLiteral("USER.BAK")), users);
        const QString backup = s.text(QStringLiteral("USER.X.BAK"));
        QVERIFY2(backup.contains(QStringLiteral("<r>\r\n1\r\n")), qPrintable(backup));
    }

    // An item is removed only once its backup stands.
    void itemDeleteWithoutItsBackupIsRefused()
    {
        QVERIFY(QDir().mkpath(s.fixture.path(QStringLiteral("notes.BAK"))));
        const QMap<QString, QByteArray> before = s.snapshot();
        QCOMPARE(clerk->request(QStringLiteral("删除项目"), dbArgs(kDb, "j")), err(QStringLiteral("数据库写入错误！")));
        QCOMPARE(s.snapshot(), before);
        QVERIFY(QDir(s.fixture.path(QStringLiteral("notes.BAK"))).removeRecursively());
        QCOMPARE(clerk->request(QStringLiteral("删除项目"), dbArgs(kDb, "j")), ok(QStringLiteral("项目删除成功")));
        QCOMPARE(s.text(QStringLiteral("notes.BAK")), kDbText + QStringLiteral("\r\n"));
    }
};

QTEST_GUILESS_MAIN(StructureTest)
#include "test_cmds_structure.moc"
