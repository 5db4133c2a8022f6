#include "EngineTestDir.h"

#include <QTest>

class TestPath : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void mapsBackslashInsideRoot();
    void linkLeavingRootIsRefused();
    void fileExistsIgnoresFoldersAndHidden();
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

QTEST_GUILESS_MAIN(TestPath)
#include "test_path.moc"
