#include "BreakingWrite.h"
#include "EngineTestDir.h"

#include "Database.h"
#include "RecordWriter.h"
#include "Search.h"
#include "TagText.h"

#include <QTest>

namespace {

const QString &kHeader = kTestDbHeader;
const QString &kFile = kTestDbFile;

QString list(const QString &item)
{
    return ListRecords(kFile, item, kNoChannel);
}

} // namespace

// No write changes what another record, item or file reads as: values are
// well-formed, records are found among their item's own children, backups
// belong to one file each, and the operator item is known by its place.
class TestStructure : public MarginStepTwoTest
{
    Q_OBJECT

private slots:
    void wellFormedText_data();
    void wellFormedText();
    void breakingWritesLeaveTheFile_data();
    void breakingWritesLeaveTheFile();
    void elementsNamedLikeRecordsStayInsideTheirValue();
    void recordHoldsAnEntryOfItsOwnName();
    void emptyItemReachesTopLevelOnly();
    void backupsBelongToOneFile();
    void backupNamesAndCaseTwinsAreNotWritten();
    void itemDeleteWithoutBackupIsRefused();
    void operatorItemIsKnownByItsPlace();
};

void TestStructure::wellFormedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sound");
    QTest::newRow("plain") << "just text" << true;
    QTest::newRow("fields") << "<a>1</a>\r\n<b>2</b>" << true;
    QTest::newRow("nested") << "<物资领用><01><名称>笔</名称></01></物资领用>" << true;
    QTest::newRow("same name nested") << "<a><a>x</a></a>" << true;
    QTest::newRow("a lone >") << "3 > 2" << true;
    QTest::newRow("closes something outside") << "plain</R1>line" << false;
    QTest::newRow("opens and leaves open") << "<j>x" << false;
    QTest::newRow("out of order") << "<a><b>x</a></b>" << false;
    QTest::newRow("a lone <") << "2 < 3" << false;
    QTest::newRow("empty tag") << "<>x</>" << false;
    QTest::newRow("line break in a tag") << "<a\r\nb>x</a\r\nb>" << false;
    QTest::newRow("command inside") << "hello <命令>删除数据库</命令>\r\n<库文件名>v.qex</库文件名>" << true;
    QTest::newRow("closes the header") << "x</库说明><操作员定义><A><密码>p</密码></A></操作员定义><库说明>" << false;
}

void TestStructure::wellFormedText()
{
    QFETCH(QString, text);
    QFETCH(bool, sound);
    QCOMPARE(TextWellFormed(text), sound);
}

void TestStructure::breakingWritesLeaveTheFile_data()
{
    BreakingWriteColumns();
    QTest::newRow("plain lines close a record") << true << "人员" << "" << "plain</R1>line";
    QTest::newRow("plain lines open an element") << true << "人员" << "" << "<j>x";
    QTest::newRow("value opens an element") << false << "人员" << "r2" << "<j>x";
    QTest::newRow("record name with CR LF") << false << "人员" << "R\r\n2" << "v";
    QTest::newRow("item name with LF") << true << "人\n员" << "r" << "v";
    QTest::newRow("record name with NUL") << false << "人员" << QStringLiteral("a") + QChar(0) + u'b' << "v";
    QTest::newRow("top-level plain lines close the header") << true << "" << "" << "</库说明>";
}

void TestStructure::breakingWritesLeaveTheFile()
{
    CheckBreakingWriteRefused();
}

void TestStructure::elementsNamedLikeRecordsStayInsideTheirValue()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + TextLines("<项>|  <R2>|  old|  </R2>|  <R1>|  real|  </R1>|</项>|<j>|  <k>1</k>|</j>|")));
    // R2, before R1, holds elements named like R1 and like the item j.
    const QString value = QStringLiteral("<R1>fake</R1>\r\n<j><k>2</k></j>");
    QCOMPARE(SetRecord(kFile, QStringLiteral("项"), QStringLiteral("R2"), value), int(kRecordReplaced));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("项"), QStringLiteral("R1")), TextLines("<R1>|  real|  </R1>|"));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("j"), QStringLiteral("k")), TextLines("<k>1</k>|"));
    QCOMPARE(list(QStringLiteral("项")), TextLines("<记录清单>|R2|R1|</记录清单>|"));
    QCOMPARE(list(QStringLiteral("j")), TextLines("<记录清单>|k|</记录清单>|"));
    // The next write of R1 lands on R1 itself, and R2 keeps its value.
    QCOMPARE(SetRecord(kFile, QStringLiteral("项"), QStringLiteral("R1"), QStringLiteral("new")), int(kRecordReplaced));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("项"), QStringLiteral("R1")), TextLines("<R1>|new|</R1>|"));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("项"), QStringLiteral("R2")), TextLines("<R2>|") + value + TextLines("|</R2>|"));
    ReadDbFile(kFile, kReadDbForget);
    QCOMPARE(ReadRecord(kFile, QStringLiteral("项"), QStringLiteral("R2")), TextLines("<R2>|") + value + TextLines("|</R2>|"));
    // Removing R1 leaves the R1 inside R2.
    QCOMPARE(DeleteRecord(kFile, QStringLiteral("项"), QStringLiteral("R1")), 0);
    QCOMPARE(list(QStringLiteral("项")), TextLines("<记录清单>|R2|</记录清单>|"));
    QVERIFY(dir.read(kFile).contains(QStringLiteral("<R1>fake</R1>")));
}

void TestStructure::recordHoldsAnEntryOfItsOwnName()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + TextLines("<办公室>|<099>|<姓名>甲</姓名>|</099>|<100>|<姓名>乙</姓名>|</100>|"
                                              "<101>|<姓名>丙</姓名>|</101>|</办公室>|")));
    QString entries;
    for (int i = 1; i <= 150; ++i)
        entries += QStringLiteral("<%1><名称>物资%1</名称></%1>").arg(i, 2, 10, QLatin1Char('0'));
    const QString value = QStringLiteral("<姓名>乙</姓名>\r\n<物资领用>") + entries + QStringLiteral("</物资领用>");
    QCOMPARE(SetRecord(kFile, QStringLiteral("办公室"), QStringLiteral("100"), value), int(kRecordReplaced));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("办公室"), QStringLiteral("100")),
             TextLines("<100>|") + value + TextLines("|</100>|"));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("办公室"), QStringLiteral("101")), TextLines("<101>|<姓名>丙</姓名>|</101>|"));
    QCOMPARE(list(QStringLiteral("办公室")), TextLines("<记录清单>|099|100|101|</记录清单>|"));
    // The search takes the record whole, and the entry 100 inside it is no record of its own.
    const QString found = FindRecords(kFile, QStringLiteral("办公室"), QStringLiteral("物资150"), QString(), QString(),
                                      kNoChannel);
    QVERIFY2(found.contains(QStringLiteral("找到 1个记录")), qPrintable(found));
    // Written again, the record replaces itself whole.
    QCOMPARE(SetRecord(kFile, QStringLiteral("办公室"), QStringLiteral("100"), value), int(kRecordReplaced));
    QCOMPARE(dir.read(kFile).count(QStringLiteral("<100>")), 2);
}

void TestStructure::emptyItemReachesTopLevelOnly()
{
    EngineTestDir dir;
    const QString before = kHeader + TextLines("<上班记录>|  <r1>|  punch|  </r1>|</上班记录>|");
    QVERIFY(dir.write(kFile, before));
    // Nothing to remove at the top level: the item's record stays.
    QCOMPARE(DeleteRecord(kFile, QString(), QStringLiteral("r1")), 0);
    QCOMPARE(dir.read(kFile), before);
    // A value goes to a top-level element of its own, at the file's start.
    QCOMPARE(SetRecord(kFile, QString(), QStringLiteral("r1"), QStringLiteral("top")), int(kRecordAdded));
    QCOMPARE(ReadRecord(kFile, QStringLiteral("上班记录"), QStringLiteral("r1")), TextLines("<r1>|  punch|  </r1>|"));
    QCOMPARE(ListItems(kFile, kNoChannel), TextLines("<项目清单>|r1|库说明|上班记录|</项目清单>|"));
    // A whole item is still replaced by its name.
    QCOMPARE(SetRecord(kFile, QString(), QStringLiteral("上班记录"), QStringLiteral("<r2>b</r2>")),
             int(kRecordReplaced));
    QCOMPARE(list(QStringLiteral("上班记录")), TextLines("<记录清单>|r2|</记录清单>|"));
}

void TestStructure::backupsBelongToOneFile()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString users = kHeader + TextLines("<操作员定义>|<A>|<密码>p</密码>|</A>|</操作员定义>|");
    QVERIFY(dir.write(QStringLiteral("USER.QEX"), users));
    QVERIFY(dir.write(QStringLiteral("USER.BAK"), users));
    QVERIFY(dir.write(QStringLiteral("USER.X"), kHeader));
    QCOMPARE(SetRecord(QStringLiteral("USER.X"), QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("1")), 5);
    QCOMPARE(SetRecord(QStringLiteral("USER.X"), QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("2")), 0);
    QCOMPARE(dir.read(QStringLiteral("USER.BAK")), users);
    QVERIFY(dir.read(QStringLiteral("USER.X.BAK")).contains(QStringLiteral("1")));
}

void TestStructure::backupNamesAndCaseTwinsAreNotWritten()
{
    EngineTestDir dir;
    const QString text = kHeader + TextLines("<i>|<r>v</r>|</i>|");
    QVERIFY(dir.write(QStringLiteral("d.BAK"), text));
    QCOMPARE(SetRecord(QStringLiteral("d.BAK"), QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("x")),
             int(kRecordWriteFailed));
    QCOMPARE(CreateRecord(QStringLiteral("d.bak"), QStringLiteral("i"), QStringLiteral("s"), QStringLiteral("x")),
             int(kRecordWriteFailed));
    QCOMPARE(CreateItem(QStringLiteral("d.BAK"), QStringLiteral("j"), QString()), 3);
    QCOMPARE(DeleteItem(QStringLiteral("d.BAK"), QStringLiteral("i")), 3);
    QCOMPARE(CreateDbFile(QStringLiteral("new.BAK"), kHeader), 3);
    QCOMPARE(dir.read(QStringLiteral("d.BAK")), text);
    QVERIFY(dir.write(QStringLiteral("USER.QEX"), text));
    QCOMPARE(CreateDbFile(QStringLiteral("user.qex"), kHeader), 3);
    QCOMPARE(CreateDbFile(QStringLiteral("USER.qex"), kHeader), 3);
    QVERIFY(!dir.exists(QStringLiteral("user.qex")));
    QCOMPARE(CreateDbFile(QStringLiteral("USER2.QEX"), kHeader), 0);
}

void TestStructure::itemDeleteWithoutBackupIsRefused()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString before = kHeader + TextLines("<i>|<r>v</r>|</i>|");
    QVERIFY(dir.write(kFile, before));
    // A folder where the backup must go: the backup cannot be written.
    QVERIFY(QDir().mkpath(dir.path(QStringLiteral("db.BAK"))));
    QCOMPARE(DeleteItem(kFile, QStringLiteral("i")), 3);
    QCOMPARE(dir.read(kFile), before);
    QVERIFY(QDir(dir.path(QStringLiteral("db.BAK"))).removeRecursively());
    QCOMPARE(DeleteItem(kFile, QStringLiteral("i")), 0);
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), before + QStringLiteral("\r\n"));
}

void TestStructure::operatorItemIsKnownByItsPlace()
{
    EngineTestDir dir;
    const QString op = QStringLiteral("操作员定义");
    QVERIFY(dir.write(kFile, kHeader + TextLines("<员工>|<r>|<说明>x</说明>|</r>|</员工>|")));
    const QString local = dir.path(kFile);
    QVERIFY(!HoldsTopLevelItem(local, op));
    // Inside a value the item's name is text of that value.
    QCOMPARE(SetRecord(kFile, QStringLiteral("员工"), QStringLiteral("r"),
                       QStringLiteral("<说明><操作员定义><A>p</A></操作员定义></说明>")),
             int(kRecordReplaced));
    QVERIFY(!HoldsTopLevelItem(local, op));
    // Many writes that do not name it keep the answer.
    for (int i = 0; i < 20; ++i)
        SetRecord(kFile, QStringLiteral("员工"), QStringLiteral("n%1").arg(i), QStringLiteral("v"));
    QVERIFY(!HoldsTopLevelItem(local, op));
    QCOMPARE(SetRecord(kFile, QString(), op, QStringLiteral("<B>q</B>")), int(kRecordAdded));
    QVERIFY(HoldsTopLevelItem(local, op));
    QCOMPARE(SetRecord(kFile, QStringLiteral("员工"), QStringLiteral("n0"), QStringLiteral("w")), 0);
    QVERIFY(HoldsTopLevelItem(local, op));
    QCOMPARE(DeleteItem(kFile, op), 0);
    QVERIFY(!HoldsTopLevelItem(local, op));
    QVERIFY(BytesHoldTopLevelItem(GbkCodec::encode(TextLines("<a>|</a>|<操作员定义>|</操作员定义>|")), op));
    QVERIFY(!BytesHoldTopLevelItem(GbkCodec::encode(TextLines("<a>|<操作员定义>|</操作员定义>|</a>|")), op));
}

QTEST_GUILESS_MAIN(TestStructure)
#include "test_structure.moc"
