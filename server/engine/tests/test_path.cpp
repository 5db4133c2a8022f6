#include "EngineTestDir.h"

#include "Database.h"
#include "RecordWriter.h"
#include "Search.h"

#include <QTest>

#include <functional>

class TestPath : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void mapsBackslashInsideRoot();
    void linkLeavingRootIsRefused();
    void fileExistsIgnoresFoldersAndHidden();
    void engineTreatsNamesOutsideTheFolderAsMissing_data();
    void engineTreatsNamesOutsideTheFolderAsMissing();
};

void TestPath::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("refusal");
    const auto row = [](const char *tag, const QString &name, PathRefusal r) {
        QTest::newRow(tag) << name << int(r);
    };
    row("plain", QStringLiteral("tessel\\a.qex"), PathRefusal::None);
    row("forward slash", QStringLiteral("tessel/a.qex"), PathRefusal::None);
    row("dot in folder", QStringLiteral("a.b\\c"), PathRefusal::None);
    row("empty", QString(), PathRefusal::Empty);
    row("nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), PathRefusal::Nul);
    row("tag marks", QStringLiteral("a<b>c.qex"), PathRefusal::TagMark);
    row("line break", QStringLiteral("a\r\nb.qex"), PathRefusal::TagMark);
    row("leading backslash", QStringLiteral("\\etc\\passwd"), PathRefusal::Absolute);
    row("leading slash", QStringLiteral("/etc/passwd"), PathRefusal::Absolute);
    row("drive", QStringLiteral("C:\\x.qex"), PathRefusal::Drive);
    row("colon inside", QStringLiteral("a\\b:c"), PathRefusal::Drive);
    row("parent step", QStringLiteral("a\\..\\..\\x"), PathRefusal::ParentStep);
    row("bare parent", QStringLiteral(".."), PathRefusal::ParentStep);
    row("double dot in name", QStringLiteral("a..qex"), PathRefusal::ParentStep);
    row("star", QStringLiteral("*.qex"), PathRefusal::Wildcard);
    row("question", QStringLiteral("a?.qex"), PathRefusal::Wildcard);
}

void TestPath::refusals()
{
    QFETCH(QString, name);
    QFETCH(int, refusal);
    EngineTestDir dir;
    const ResolvedPath r = ServerPath::resolve(name);
    QCOMPARE(int(r.refusal), refusal);
    QCOMPARE(r.ok(), refusal == int(PathRefusal::None));
}

void TestPath::mapsBackslashInsideRoot()
{
    EngineTestDir dir;
    const ResolvedPath r = ServerPath::resolve(QStringLiteral("kqxx\\2601\\260101.qex"));
    QVERIFY(r.ok());
    QCOMPARE(r.local, dir.path(QStringLiteral("kqxx/2601/260101.qex")));
    QVERIFY(ServerPath::resolve(QStringLiteral("*.qex"), ServerPath::AllowWildcards).ok());
}

void TestPath::linkLeavingRootIsRefused()
{
    EngineTestDir dir;
    QTemporaryDir outside;
    QVERIFY(QFile::link(outside.path(), dir.path(QStringLiteral("out"))));
    QVERIFY(QFile::link(outside.path() + QStringLiteral("/x.qex"), dir.path(QStringLiteral("dangling.qex"))));
    QVERIFY(QDir().mkdir(dir.path(QStringLiteral("in"))));
    QVERIFY(QFile::link(dir.path(QStringLiteral("in")), dir.path(QStringLiteral("alias"))));

    QCOMPARE(ServerPath::resolve(QStringLiteral("out\\x.qex")).refusal, PathRefusal::OutsideRoot);
    QCOMPARE(ServerPath::resolve(QStringLiteral("out\\new\\deep\\x.qex")).refusal, PathRefusal::OutsideRoot);
    QCOMPARE(ServerPath::resolve(QStringLiteral("dangling.qex")).refusal, PathRefusal::OutsideRoot);
    QVERIFY(ServerPath::resolve(QStringLiteral("alias\\x.qex")).ok());
}

void TestPath::fileExistsIgnoresFoldersAndHidden()
{
    EngineTestDir dir;
    QVERIFY(dir.write(QStringLiteral("a.qex"), QStringLiteral("x")));
    QVERIFY(dir.write(QStringLiteral(".hidden.qex"), QStringLiteral("x")));
    QVERIFY(QDir().mkdir(dir.path(QStringLiteral("folder.qex"))));
    QVERIFY(ServerPath::fileExists(QStringLiteral("a.qex")));
    QVERIFY(!ServerPath::fileExists(QStringLiteral(".hidden.qex")));
    QVERIFY(!ServerPath::fileExists(QStringLiteral("folder.qex")));
    QVERIFY(!ServerPath::fileExists(QStringLiteral("missing.qex")));
    QVERIFY(!ServerPath::fileExists(QStringLiteral("a?qex")));
}

void TestPath::engineTreatsNamesOutsideTheFolderAsMissing_data()
{
    // How each name reaches the file: the row's text is completed by the test
    // with the outside folder's path and name.
    QTest::addColumn<QString>("how");
    QTest::newRow("link to an outside folder") << "link";
    QTest::newRow("parent steps") << "parent";
    QTest::newRow("absolute path") << "absolute";
    QTest::newRow("absolute with backslashes") << "backslash";
    QTest::newRow("NUL in the name") << "nul";
}

// Every operation of the engine answers a name that leads outside its folder
// exactly as it answers a missing file, and the file out there is neither
// read, written, backed up nor joined by new files.
void TestPath::engineTreatsNamesOutsideTheFolderAsMissing()
{
    QFETCH(QString, how);
    EngineTestDir dir;
    EngineSettings::setMakeBak(true);
    RecordingSink sink;
    EngineSettings::setChannelSink(&sink);
    QTemporaryDir outside;
    const QByteArray secret = GbkCodec::encode(u"<库说明>\r\n</库说明>\r\n<A>\r\n<r>\r\n机密\r\n</r>\r\n</A>\r\n");
    {
        QFile f(outside.path() + QStringLiteral("/x.qex"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(secret);
    }
    QVERIFY(QFile::link(outside.path(), dir.path(QStringLiteral("out"))));
    const QString outsideName = QFileInfo(outside.path()).fileName();
    QString name;
    if (how == u"link")
        name = QStringLiteral("out\\x.qex");
    else if (how == u"parent")
        name = QStringLiteral("..\\") + outsideName + QStringLiteral("\\x.qex");
    else if (how == u"absolute")
        name = outside.path() + QStringLiteral("/x.qex");
    else if (how == u"backslash")
        name = QString(outside.path() + QStringLiteral("/x.qex")).replace(u'/', u'\\');
    else
        name = QStringLiteral("x.qex") + QChar(0);
    if (how == u"nul")
        QVERIFY(dir.write(QStringLiteral("x.qex"), QStringLiteral("<A>\r\n<r>\r\n机密\r\n</r>\r\n</A>\r\n")));
    const QString missing = QStringLiteral("missing.qex");
    const QString cond = QStringLiteral("<00><对象>记录名</对象><条件>非空</条件></00>");

    struct Op
    {
        const char *what;
        std::function<QString(const QString &)> run;
    };
    const auto code = [](int c) { return QString::number(c); };
    const QList<Op> ops{
        {"ReadDbFile", [](const QString &n) { return ReadDbFile(n); }},
        {"SetRecord", [&](const QString &n) { return code(SetRecord(n, QStringLiteral("A"), QStringLiteral("r"), QStringLiteral("v"))); }},
        {"CreateRecord", [&](const QString &n) { return code(CreateRecord(n, QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("v"))); }},
        {"DeleteRecord", [&](const QString &n) { return code(DeleteRecord(n, QStringLiteral("A"), QStringLiteral("r"))); }},
        {"CreateItem", [&](const QString &n) { return code(CreateItem(n, QStringLiteral("B"), QString())); }},
        {"DeleteItem", [&](const QString &n) { return code(DeleteItem(n, QStringLiteral("A"))); }},
        {"ReadRecord", [](const QString &n) { return ReadRecord(n, QStringLiteral("A"), QStringLiteral("r")); }},
        {"ReadRecordBuffered", [](const QString &n) { return ReadRecordBuffered(n, QStringLiteral("A"), QStringLiteral("r"), 1); }},
        {"ListItems", [](const QString &n) { return ListItems(n, 1); }},
        {"ListRecords", [](const QString &n) { return ListRecords(n, QStringLiteral("A"), 1); }},
        {"CheckDatabase", [](const QString &n) { return CheckDatabase(n, QStringLiteral("0")); }},
        {"FindRecords", [](const QString &n) { return FindRecords(n, QStringLiteral("A"), QStringLiteral("机密"), {}, {}, 1); }},
        {"QueryRecords", [&](const QString &n) { return QueryRecords(n, QStringLiteral("A"), cond, 1); }},
    };
    for (const Op &op : ops) {
        QString expected = op.run(missing);
        // The searches name the file in their error text.
        expected.replace(missing, name);
        QVERIFY(!dir.exists(missing));
        const QString got = op.run(name);
        QVERIFY2(got == expected, qPrintable(QStringLiteral("%1 gave %2, a missing file %3")
                                                 .arg(QString::fromLatin1(op.what), got, expected)));
    }
    // Creating a database there is refused as an illegal name.
    QCOMPARE(CreateDbFile(name, QStringLiteral("<库说明></库说明>")), 3);
    QCOMPARE(CreateDbFile(QString(name).replace(QStringLiteral("x.qex"), QStringLiteral("new.qex")),
                          QStringLiteral("<库说明></库说明>")),
             3);
    MakeFolders(QString(name).replace(QStringLiteral("x.qex"), QStringLiteral("made\\f.qex")));

    QVERIFY(sink.sent.isEmpty());
    QFile f(outside.path() + QStringLiteral("/x.qex"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), secret);
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("x.qex")});
    for (const FileCacheSlotInfo &slot : FileCacheSlots())
        QVERIFY(slot.filePath.isEmpty());
}

QTEST_GUILESS_MAIN(TestPath)
#include "test_path.moc"
