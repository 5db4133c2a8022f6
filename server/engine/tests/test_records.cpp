#include "BreakingWrite.h"
#include "EngineTestDir.h"

#include "Database.h"
#include "RecordWriter.h"
#include "TagText.h"

#include <QTest>

namespace {

const QString &kHeader = kTestDbHeader;
const QString &kFile = kTestDbFile;
const auto &crlf = TextLines;

} // namespace

// SetRecord, CreateRecord and DeleteRecord on real files.
class TestRecords : public MarginStepTwoTest
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void unchangedWriteTouchesNothing();
    void removingAbsentRecordWritesOnlyToDropEmptyLine();
    void oldValueIsRawText();
    void valueTrimming_data();
    void valueTrimming();
    void backupHoldsPreviousContent();
    void missingOrRefusedDatabase();
    void deleteRecordCondensesCodes_data();
    void deleteRecordCondensesCodes();
    void failedWriteKeepsOldFileAndCache();
    void writerDoesNotYieldBetweenReadAndWrite();
    void sequenceMatchesGoldenFile();
    void writesAfterOneByteCharacters();
    void textGbkCannotCarryIsReadBackFromDisk();
    void rewriteKeepsAccessRights_data();
    void rewriteKeepsAccessRights();
    void writeThroughALinkChangesTheFileItNames();
    void structureBreakingWritesAreRefused_data();
    void structureBreakingWritesAreRefused();
    void folderIsSyncedAfterTheRename();
};

void TestRecords::layout_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");

    const QString people = kHeader + crlf("<人员>|<r1>|a|</r1>|</人员>|");
    QTest::newRow("new record first in item")
        << people << false << "人员" << "r2" << "b" << 1
        << kHeader + crlf("<人员>|<r2>|b|</r2>|<r1>|a|</r1>|</人员>|");
    QTest::newRow("replace keeps place and blanks")
        << kHeader + crlf("<人员>|  <r1>|a|  </r1>|<r2>|c|</r2>|</人员>|") << false << "人员" << "r1" << "z" << 0
        << kHeader + crlf("<人员>|  <r1>|z|</r1>|<r2>|c|</r2>|</人员>|");
    QTest::newRow("remove")
        << people << false << "人员" << "r1" << "" << 2 << kHeader + crlf("<人员>|</人员>|");
    QTest::newRow("new item at end, indented")
        << people << false << "部门" << "d1" << "x" << 5
        << people + crlf("<部门>|  <d1>|x|  </d1>|</部门>|");
    QTest::newRow("remove in missing item creates it empty")
        << people << false << "部门" << "d1" << "" << 5 << people + crlf("<部门>|</部门>|");
    QTest::newRow("record of a later item goes into the named one")
        << kHeader + crlf("<A>|</A>|<B>|<r>|1|</r>|</B>|") << false << "A" << "r" << "2" << 1
        << kHeader + crlf("<A>|<r>|2|</r>|</A>|<B>|<r>|1|</r>|</B>|");
    QTest::newRow("empty item name replaces first element anywhere")
        << people << false << "" << "人员" << "gone" << 0
        << kHeader + crlf("<人员>|gone|</人员>|");
    QTest::newRow("empty item name puts a new one at the start")
        << people << false << "" << "n" << "v" << 1 << crlf("<n>|v|</n>|") + people;
    QTest::newRow("item without closing tag gets one")
        << kHeader + crlf("<人员>|<r1>|a|</r1>|") << false << "人员" << "r2" << "b" << 5
        << kHeader + crlf("<人员>|<r2>|b|</r2>|<r1>|a|</r1>|</人员>|");
    QTest::newRow("record without closing tag loses only its opening tag")
        << kHeader + crlf("<人员>|<r1>|a|</人员>|") << false << "人员" << "r1" << "b" << 1
        << kHeader + crlf("<人员>|<r1>|b|</r1>|a|</人员>|");
    QTest::newRow("empty record replaced counts as added")
        << kHeader + crlf("<人员>|<r1></r1>|</人员>|") << false << "人员" << "r1" << "b" << 1
        << kHeader + crlf("<人员>|<r1>|b|</r1>|</人员>|");
    QTest::newRow("empty record name is a name like any other")
        << people << false << "人员" << "" << "v" << 1 << kHeader + crlf("<人员>|<>|v|</>|<r1>|a|</r1>|</人员>|");
    QTest::newRow("create replaces an existing record")
        << people << true << "人员" << "r1" << "q" << 0 << kHeader + crlf("<人员>|<r1>|q|</r1>|</人员>|");
    QTest::newRow("create plain lines at the end of the file")
        << people << true << "" << "" << "line" << 0 << people + crlf("line|");
    QTest::newRow("create plain lines after the item's opening line")
        << people << true << "人员" << "" << "" << 0 << kHeader + crlf("<人员>||<r1>|a|</r1>|</人员>|");
    QTest::newRow("create plain lines in a new item")
        << people << true << "新" << "" << "t" << 5 << people + crlf("<新>|t|</新>|");
}

void TestRecords::layout()
{
    QFETCH(QString, before);
    QFETCH(bool, create);
    QFETCH(QString, item);
    QFETCH(QString, record);
    QFETCH(QString, value);
    QFETCH(int, result);
    QFETCH(QString, after);
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, before));
    const int got = create ? CreateRecord(kFile, item, record, value) : SetRecord(kFile, item, record, value);
    QCOMPARE(dir.read(kFile), after);
    QCOMPARE(got, result);
    QCOMPARE(ReadDbFile(kFile), after);
}

void TestRecords::unchangedWriteTouchesNothing()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|</人员>|")));
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"), QStringLiteral("v")), 1);
    dir.age(kFile);
    QVERIFY(QFile::remove(dir.path(QStringLiteral("db.BAK"))));
    const qint64 before = dir.mtimeMs(kFile);
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"), QStringLiteral("v")), 0);
    QCOMPARE(dir.mtimeMs(kFile), before);
    QCOMPARE(dir.entries(), QStringList{kFile});
}

void TestRecords::removingAbsentRecordWritesOnlyToDropEmptyLine()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|<r>|v|</r>|</人员>|")));
    dir.age(kFile);
    const qint64 before = dir.mtimeMs(kFile);
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("x"), QString()), 0);
    QCOMPARE(dir.mtimeMs(kFile), before);

    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>||<r>|v|</r>|</人员>|")));
    QCOMPARE(DeleteRecord(kFile, QStringLiteral("人员"), QStringLiteral("x")), 0);
    QCOMPARE(dir.read(kFile), kHeader + crlf("<人员>|<r>|v|</r>|</人员>|"));
}

void TestRecords::oldValueIsRawText()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|</人员>|")));
    QString old = QStringLiteral("junk");
    QCOMPARE(SetRecord(kFile, QStringLiteral("新"), QStringLiteral("r"), QStringLiteral("v"), old), 5);
    QCOMPARE(old, QString());
    QCOMPARE(SetRecord(kFile, QStringLiteral("新"), QStringLiteral("r"), QStringLiteral("w"), old), 0);
    QCOMPARE(old, crlf("|v|  "));
    QCOMPARE(SetRecord(kFile, QStringLiteral("新"), QStringLiteral("r"), QString(), old), 2);
    QCOMPARE(old, crlf("|w|"));
}

void TestRecords::valueTrimming_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks and one CR LF each end") << crlf("  |<a>1</a>|  ") << "<a>1</a>";
    QTest::newRow("two CR LF at start keep one") << crlf("||x") << crlf("|x");
    QTest::newRow("inner blanks stay") << " a  b " << "a  b";
    QTest::newRow("tabs are not blanks") << "\tx\t" << "\tx\t";
}

void TestRecords::valueTrimming()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|</人员>|")));
    QCOMPARE(SetRecord(QStringLiteral(" db.qex "), QStringLiteral(" 人员 "), QStringLiteral(" r "), value), 1);
    QCOMPARE(dir.read(kFile), kHeader + crlf("<人员>|<r>|") + stored + crlf("|</r>|</人员>|"));
}

void TestRecords::backupHoldsPreviousContent()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString v1 = kHeader + crlf("<人员>|</人员>|");
    QVERIFY(dir.write(kFile, v1));
    QVERIFY(dir.write(QStringLiteral("db.BAK"), QStringLiteral("an earlier backup")));
    SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("a"), QStringLiteral("1"));
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), v1);
    const QString v2 = dir.read(kFile);
    SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("b"), QStringLiteral("2"));
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), v2);
    QCOMPARE(dir.entries(), (QStringList{QStringLiteral("db.BAK"), kFile}));

    EngineSettings::setMakeBak(false);
    SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("c"), QStringLiteral("3"));
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), v2);
}

void TestRecords::missingOrRefusedDatabase()
{
    EngineTestDir dir;
    QCOMPARE(SetRecord(kFile, QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("v")), 3);
    QCOMPARE(CreateRecord(kFile, QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("v")), 3);
    QVERIFY(!dir.exists(kFile));
    // A name that climbs out of the folder is never written, even when the
    // file it names exists.
    QVERIFY(dir.write(QStringLiteral("sub/x.qex"), kHeader));
    QCOMPARE(SetRecord(QStringLiteral("sub\\..\\sub\\x.qex"), QStringLiteral("i"), QStringLiteral("r"),
                       QStringLiteral("v")),
             3);
    QCOMPARE(SetRecord(QStringLiteral("sub\\x.qex"), QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("v")),
             5);
}

void TestRecords::deleteRecordCondensesCodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("result");
    QTest::newRow("removed") << "db.qex" << "人员" << "r" << 0;
    QTest::newRow("nothing to remove") << "db.qex" << "人员" << "x" << 0;
    QTest::newRow("item created empty") << "db.qex" << "新" << "x" << 1;
    QTest::newRow("no database") << "none.qex" << "人员" << "r" << 2;
}

void TestRecords::deleteRecordCondensesCodes()
{
    QFETCH(QString, file);
    QFETCH(QString, item);
    QFETCH(QString, record);
    QFETCH(int, result);
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|<r>|v|</r>|</人员>|")));
    QCOMPARE(DeleteRecord(file, item, record), result);
}

void TestRecords::failedWriteKeepsOldFileAndCache()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString before = kHeader + crlf("<人员>|<r>|v|</r>|</人员>|");
    QVERIFY(dir.write(kFile, before));
    QVERIFY(dir.write(QStringLiteral("db.BAK"), QStringLiteral("earlier")));
    QCOMPARE(ReadDbFile(kFile), before);

    int attempts = 0;
    EngineSettings::setWriteFaultForTest([&](const QString &) {
        ++attempts;
        return qint64(20); // every write breaks off after 20 bytes
    });
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("n"), QStringLiteral("new")), 4);
    QCOMPARE(attempts, 101);
    QCOMPARE(dir.read(kFile), before);
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), QStringLiteral("earlier"));
    QCOMPARE(ReadDbFile(kFile), before);
    QCOMPARE(dir.entries(), (QStringList{QStringLiteral("db.BAK"), kFile}));

    // A write that fails a few times and then succeeds is not reported.
    attempts = 0;
    EngineSettings::setWriteFaultForTest([&](const QString &) { return ++attempts < 3 ? qint64(0) : qint64(-1); });
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("n"), QStringLiteral("new")), 1);
    QCOMPARE(attempts, 3);
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), before);
}

void TestRecords::writerDoesNotYieldBetweenReadAndWrite()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|</人员>|")));
    int yields = 0;
    EngineSettings::setYieldHandler([&] { ++yields; });
    // A disk read (nothing cached yet) and the write-back, without a yield in
    // which another channel could change the file.
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"), QStringLiteral("v")), 1);
    QCOMPARE(CreateRecord(kFile, QStringLiteral("人员"), QStringLiteral("s"), QStringLiteral("v")), 1);
    QCOMPARE(yields, 0);
    // The item operations and a removal, each starting from a disk read.
    const auto fromDisk = [&] { ReadDbFile(kFile, kReadDbForget); };
    fromDisk();
    QCOMPARE(DeleteRecord(kFile, QStringLiteral("人员"), QStringLiteral("s")), 0);
    fromDisk();
    QCOMPARE(CreateItem(kFile, QStringLiteral("部门"), QString()), 0);
    fromDisk();
    QCOMPARE(DeleteItem(kFile, QStringLiteral("部门")), 0);
    QCOMPARE(yields, 0);
    QCOMPARE(dir.read(kFile), kHeader + crlf("<人员>|<r>|v|</r>|</人员>||"));
}

void TestRecords::sequenceMatchesGoldenFile()
{
    EngineTestDir dir;
    SetMarginStepSource([] { return QStringLiteral("4"); });
    QVERIFY(dir.write(kFile, kHeader));
    SetRecord(kFile, QStringLiteral("上班记录"), QStringLiteral("260301080000"),
              QStringLiteral("<编号>0001</编号>\r\n<状态>正常</状态>"));
    SetRecord(kFile, QStringLiteral("上班记录"), QStringLiteral("260301080500"), QStringLiteral("<编号>0002</编号>"));
    CreateRecord(kFile, QStringLiteral("缺勤记录"), QStringLiteral("0003"), QStringLiteral("<原因>病假</原因>"));
    SetRecord(kFile, QStringLiteral("上班记录"), QStringLiteral("260301080000"),
              QStringLiteral("<编号>0001</编号>\r\n<状态>迟到</状态>"));
    DeleteRecord(kFile, QStringLiteral("上班记录"), QStringLiteral("260301080500"));
    SetRecord(kFile, QStringLiteral("缺勤记录"), QStringLiteral("0004"), QStringLiteral("<原因>事假</原因>"));

    QFile golden(QStringLiteral(TESSEL_ENGINE_TEST_DIR "/golden/sequence.qex"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QFile written(dir.path(kFile));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), golden.readAll());
}

void TestRecords::writesAfterOneByteCharacters()
{
    // The euro sign and U+F8F5 take one byte in GBK, every other character
    // above 0x7F two: a change spliced into the file's bytes must count them.
    EngineTestDir dir;
    const QString oneByte = QString(QChar(0x20AC)) + QChar(0xF8F5);
    const QString before = kHeader + crlf("<人员>|<a>|") + oneByte.repeated(9) + crlf("价|</a>|<b>|x|</b>|</人员>|");
    QVERIFY(dir.write(kFile, before));
    QCOMPARE(dir.read(kFile), before);
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("b"), QStringLiteral("新值")), 0);
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("c"), oneByte), 1);
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("b"), QStringLiteral("再")), 0);
    const QString expected = kHeader + crlf("<人员>|<c>|") + oneByte + crlf("|</c>|<a>|") + oneByte.repeated(9)
        + crlf("价|</a>|<b>|再|</b>|</人员>|");
    QCOMPARE(dir.read(kFile), expected);
    ResetFileCache();
    QCOMPARE(ReadDbFile(kFile), expected);
}

void TestRecords::textGbkCannotCarryIsReadBackFromDisk()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|</人员>|")));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"), emoji), 1);
    const QString onDisk = dir.read(kFile);
    QVERIFY(onDisk.contains(QStringLiteral("<r>\r\n??\r\n</r>")));
    QCOMPARE(ReadDbFile(kFile), onDisk);
}

void TestRecords::rewriteKeepsAccessRights_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("SetRecord") << "SetRecord";
    QTest::newRow("CreateRecord") << "CreateRecord";
    QTest::newRow("DeleteRecord") << "DeleteRecord";
    QTest::newRow("CreateItem") << "CreateItem";
    QTest::newRow("DeleteItem") << "DeleteItem";
}

// A file kept private (the operator database holds passwords) stays private
// through a rewrite, and so does its backup.
void TestRecords::rewriteKeepsAccessRights()
{
    QFETCH(QString, writer);
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|<r>|v|</r>|</人员>|")));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(dir.path(kFile), owner));
    const QFileDevice::Permissions kept = QFile::permissions(dir.path(kFile));
    const QString before = dir.read(kFile);

    int result = -1;
    if (writer == u"SetRecord")
        result = SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"), QStringLiteral("w"));
    else if (writer == u"CreateRecord")
        result = CreateRecord(kFile, QStringLiteral("人员"), QStringLiteral("n"), QStringLiteral("w"));
    else if (writer == u"DeleteRecord")
        result = DeleteRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"));
    else if (writer == u"CreateItem")
        result = CreateItem(kFile, QStringLiteral("部门"), QString());
    else
        result = DeleteItem(kFile, QStringLiteral("人员"));
    QVERIFY(result >= 0 && result <= 2);
    QVERIFY(dir.read(kFile) != before);
    QCOMPARE(QFile::permissions(dir.path(kFile)), kept);
    // The item operations make no backup of their own except DeleteItem.
    if (dir.exists(QStringLiteral("db.BAK")))
        QCOMPARE(QFile::permissions(dir.path(QStringLiteral("db.BAK"))), kept);
    else
        QCOMPARE(writer, QStringLiteral("CreateItem"));
}

void TestRecords::writeThroughALinkChangesTheFileItNames()
{
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    const QString before = kHeader + crlf("<人员>|</人员>|");
    QVERIFY(dir.write(QStringLiteral("real.qex"), before));
    QVERIFY(QFile::link(dir.path(QStringLiteral("real.qex")), dir.path(QStringLiteral("alias.qex"))));
    QCOMPARE(SetRecord(QStringLiteral("alias.qex"), QStringLiteral("人员"), QStringLiteral("r"), QStringLiteral("v")), 1);
    const QString after = kHeader + crlf("<人员>|<r>|v|</r>|</人员>|");
    QVERIFY(QFileInfo(dir.path(QStringLiteral("alias.qex"))).isSymLink());
    QCOMPARE(dir.read(QStringLiteral("real.qex")), after);
    QCOMPARE(ReadDbFile(QStringLiteral("real.qex")), after);
    QCOMPARE(ReadDbFile(QStringLiteral("alias.qex")), after);
    // The backup is a file of its own holding the content before the change.
    QVERIFY(!QFileInfo(dir.path(QStringLiteral("alias.BAK"))).isSymLink());
    QCOMPARE(dir.read(QStringLiteral("alias.BAK")), before);

    // A backup name that is a link to another database never writes through
    // to it: the backup takes the link's place.
    const QString other = kHeader + crlf("<别的>|</别的>|");
    QVERIFY(dir.write(QStringLiteral("other.qex"), other));
    QVERIFY(QFile::link(dir.path(QStringLiteral("other.qex")), dir.path(QStringLiteral("db.BAK"))));
    QVERIFY(dir.write(kFile, before));
    QCOMPARE(DeleteItem(kFile, QStringLiteral("人员")), 0);
    QCOMPARE(dir.read(QStringLiteral("other.qex")), other);
    QVERIFY(!QFileInfo(dir.path(QStringLiteral("db.BAK"))).isSymLink());
    QCOMPARE(dir.read(QStringLiteral("db.BAK")), before + QStringLiteral("\r\n"));
    QVERIFY(QFile::remove(dir.path(QStringLiteral("db.BAK"))));
    QVERIFY(QFile::link(dir.path(QStringLiteral("other.qex")), dir.path(QStringLiteral("db.BAK"))));
    QCOMPARE(SetRecord(kFile, QStringLiteral("新"), QStringLiteral("r"), QStringLiteral("v")), 5);
    QCOMPARE(dir.read(QStringLiteral("other.qex")), other);
    QVERIFY(!QFileInfo(dir.path(QStringLiteral("db.BAK"))).isSymLink());
}


void TestRecords::structureBreakingWritesAreRefused_data()
{
    BreakingWriteColumns();
    QTest::newRow("value closes its record") << false << "人员" << "r1" << "x</r1>\r\n<r9>y";
    QTest::newRow("value closes its item") << false << "人员" << "r2" << "x\r\n</人员>\r\n<人员>";
    QTest::newRow("record name with <") << false << "人员" << "a<b" << "v";
    QTest::newRow("record name with >") << false << "人员" << "a>b" << "v";
    QTest::newRow("item name with <") << false << "人<员" << "r" << "v";
    QTest::newRow("item name with >") << false << "人员>" << "r" << "v";
    QTest::newRow("create: value closes its record") << true << "人员" << "r1" << "</r1>";
    QTest::newRow("create: value closes its item") << true << "人员" << "r3" << "</人员>";
    QTest::newRow("create: plain lines close the item") << true << "人员" << "" << "a\r\n</人员>";
    QTest::newRow("create: record name with >") << true << "人员" << "r>" << "v";
    QTest::newRow("remove: record name with <") << false << "人员" << "<r1" << "";
}

void TestRecords::structureBreakingWritesAreRefused()
{
    CheckBreakingWriteRefused();
}

void TestRecords::folderIsSyncedAfterTheRename()
{
    EngineTestDir dir;
    QVERIFY(dir.write(kFile, kHeader + crlf("<人员>|</人员>|")));
    QStringList synced;
    QString seenThen;
    EngineSettings::setFolderSyncObserver([&](const QString &folder) {
        synced << folder;
        seenThen = dir.read(kFile); // the new file already stands under its name
    });
    QCOMPARE(SetRecord(kFile, QStringLiteral("人员"), QStringLiteral("r"), QStringLiteral("v")), 1);
    EngineSettings::setFolderSyncObserver({});
    QCOMPARE(synced, QStringList{QFileInfo(dir.path(kFile)).absolutePath()});
    QVERIFY2(seenThen.contains(QStringLiteral("<r>")), qPrintable(seenThen));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
