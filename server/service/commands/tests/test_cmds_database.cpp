// Database and item commands through the real server.

#include "CommandTestKit.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace cmdtest;

class DatabaseCommandsTest : public QObject
{
    Q_OBJECT

private:
    Server s;
    std::unique_ptr<WireClient> c;

    QString create(const QString &file, const QString &initial)
    {
        return c->request(QStringLiteral("创建数据库"), dbArgs(file) + tag(QStringLiteral("初始值"), initial));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
        c = s.admin();
        QVERIFY(c);
    }

    void gateBeforeLogin()
    {
        WireClient anon;
        QVERIFY(anon.connectTo(s.fixture.port()));
        QCOMPARE(anon.request(QStringLiteral("创建数据库"), dbArgs(QStringLiteral("gate.qex"))
                                  + tag(QStringLiteral("初始值"), QString())),
                 QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n"));
        QVERIFY(!s.exists(QStringLiteral("gate.qex")));
    }

    void createDatabaseHeader_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("line5");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("several lines") << QStringLiteral("<用途>考勤</用途>\r\n  第二行")
                                       << QStringLiteral("<用途>考勤</用途>\r\n  第二行");
    }
    void createDatabaseHeader()
    {
        QFETCH(QString, initial);
        QFETCH(QString, line5);
        const QString file = QStringLiteral("hdr\\%1.qex").arg(QTest::currentDataTag()).replace(u' ', u'_');
        QCOMPARE(create(file, initial), ok(QStringLiteral("成功创建数据库！")));
        QString local = file;
        QCOMPARE(withStampsChecked(s.text(local.replace(u'\\', u'/'))),
                 QStringLiteral("<库说明>\r\n    <创建人>ADMIN</创建人>\r\n    <创建日期>D</创建日期>\r\n"
                                "    <创建时间>T</创建时间>\r\n")
                     + line5 + QStringLiteral("\r\n</库说明>\r\n"));
    }

    void createDatabaseErrors()
    {
        QCOMPARE(create(QStringLiteral("twice.qex"), QStringLiteral("a")), ok(QStringLiteral("成功创建数据库！")));
        const QString before = s.text(QStringLiteral("twice.qex"));
        QCOMPARE(create(QStringLiteral("twice.qex"), QStringLiteral("b")), err(QStringLiteral("数据库已经存在！")));
        QCOMPARE(s.text(QStringLiteral("twice.qex")), before);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << QStringLiteral("/tmp/tessel_refused.qex");
        QTest::newRow("backslash") << QStringLiteral("\\x.qex");
        QTest::newRow("parent") << QStringLiteral("..\\x.qex");
        QTest::newRow("climb") << QStringLiteral("a\\..\\..\\x.qex");
        QTest::newRow("drive") << QStringLiteral("C:x.qex");
        QTest::newRow("link out") << QStringLiteral("out\\x.qex");
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QDir().mkpath(s.fixture.path(s.outside()));
        QFile::link(s.fixture.path(s.outside()), s.fixture.path(QStringLiteral("out")));
        QCOMPARE(create(name, QString()), err(QStringLiteral("数据库文件名非法！")));
        QCOMPARE(c->request(QStringLiteral("删除数据库"), dbArgs(name)), err(QStringLiteral("数据库文件名非法！")));
        QCOMPARE(c->request(QStringLiteral("创建项目"), dbArgs(name, QStringLiteral("甲"))
                                + tag(QStringLiteral("初始值"), QString())),
                 err(QStringLiteral("数据库不存在错误！")));
        QCOMPARE(c->request(QStringLiteral("项目清单"), dbArgs(name)), err(QStringLiteral("数据库操作错误")));
        QVERIFY(QDir(s.fixture.path(s.outside())).isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/tessel_refused.qex")));
    }

    void deleteDatabase_data()
    {
        QTest::addColumn<bool>("makeBak");
        QTest::newRow("no backup") << false;
        QTest::newRow("backup") << true;
    }
    void deleteDatabase()
    {
        QFETCH(bool, makeBak);
        Server own;
        QVERIFY(own.start(makeBak));
        auto a = own.admin();
        QVERIFY(a);
        own.fixture.writeText(QStringLiteral("d/x.qex"), QStringLiteral("new content\r\n"));
        own.fixture.writeText(QStringLiteral("d/x.BAK"), QStringLiteral("older backup\r\n"));
        QCOMPARE(a->request(QStringLiteral("删除数据库"), dbArgs(QStringLiteral("d\\x.qex"))),
                 ok(QStringLiteral("成功删除数据库！")));
        QVERIFY(!own.exists(QStringLiteral("d/x.qex")));
        QCOMPARE(own.text(QStringLiteral("d/x.BAK")),
                 makeBak ? QStringLiteral("new content\r\n") : QStringLiteral("older backup\r\n"));
        QCOMPARE(a->request(QStringLiteral("删除数据库"), dbArgs(QStringLiteral("d\\x.qex"))),
                 err(QStringLiteral("数据库不存在！")));
        QCOMPARE(a->request(QStringLiteral("删除数据库"), dbArgs(QStringLiteral("d"))), err(QStringLiteral("数据库不存在！")));
        for (const QString &bad : {QString(), QStringLiteral("*.qex"), QStringLiteral("d\\x?.BAK")})
            QCOMPARE(a->request(QStringLiteral("删除数据库"), dbArgs(bad)), err(QStringLiteral("数据库文件名非法！")));
        QVERIFY(own.exists(QStringLiteral("d/x.BAK")));
    }

    void items()
    {
        QCOMPARE(create(QStringLiteral("items.qex"), QString()), ok(QStringLiteral("成功创建数据库！")));
        const auto createItem = [this](const QString &item, const QString &initial) {
            return c->request(QStringLiteral("创建项目"), dbArgs(QStringLiteral("items.qex"), item)
                                  + tag(QStringLiteral("初始值"), initial));
        };
        QCOMPARE(createItem(QStringLiteral("部门"), QStringLiteral("<行政部>1</行政部>")), ok(QStringLiteral("项目创建成功")));
        QCOMPARE(createItem(QStringLiteral("班次"), QString()), ok(QStringLiteral("项目创建成功")));
        QCOMPARE(createItem(QStringLiteral("部门"), QString()), err(QStringLiteral("项目已存在错误！")));
        QCOMPARE(createItem(QString(), QString()), QString()); // no status at all
        QCOMPARE(c->request(QStringLiteral("创建项目"), dbArgs(QStringLiteral("none.qex"), QStringLiteral("甲"))
                                + tag(QStringLiteral("初始值"), QString())),
                 err(QStringLiteral("数据库不存在错误！")));
        QVERIFY(s.text(QStringLiteral("items.qex"))
                    .endsWith(QStringLiteral("</库说明>\r\n<部门>\r\n<行政部>1</行政部>\r\n</部门>\r\n<班次>\r\n</班次>\r\n")));

        QCOMPARE(c->request(QStringLiteral("项目清单"), dbArgs(QStringLiteral("items.qex"))),
                 QStringLiteral("<项目清单>\r\n库说明\r\n部门\r\n班次\r\n</项目清单>\r\n"));

        QCOMPARE(c->request(QStringLiteral("删除项目"), dbArgs(QStringLiteral("items.qex"), QStringLiteral("部门"))),
                 ok(QStringLiteral("项目删除成功")));
        QCOMPARE(c->request(QStringLiteral("删除项目"), dbArgs(QStringLiteral("items.qex"), QStringLiteral("部门"))),
                 err(QStringLiteral("项目不存在错误！")));
        QCOMPARE(c->request(QStringLiteral("删除项目"), dbArgs(QStringLiteral("none.qex"), QStringLiteral("部门"))),
                 err(QStringLiteral("数据库不存在错误！")));
        QCOMPARE(c->request(QStringLiteral("项目清单"), dbArgs(QStringLiteral("items.qex"))),
                 QStringLiteral("<项目清单>\r\n库说明\r\n班次\r\n</项目清单>\r\n"));
    }

    void checkDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reply");
        QTest::newRow("length") << QStringLiteral("check.qex") << QStringLiteral("0")
                                << QStringLiteral("<检查结果>22</检查结果>\r\n");
        QTest::newRow("items, 2.5 is 2") << QStringLiteral("check.qex") << QStringLiteral("2.5")
                                         << QStringLiteral("<检查结果>2</检查结果>\r\n");
        QTest::newRow("missing") << QStringLiteral("nothere.qex") << QStringLiteral("4")
                                 << QStringLiteral("<检查结果>-1</检查结果>\r\n");
        QTest::newRow("bad code") << QStringLiteral("check.qex") << QStringLiteral("7")
                                  << err(QStringLiteral("数据库访问异常错误！"));
        QTest::newRow("refused name") << QStringLiteral("..\\check.qex") << QStringLiteral("0")
                                      << QStringLiteral("<检查结果>-1</检查结果>\r\n");
    }
    void checkDatabase()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(QString, reply);
        s.fixture.writeText(QStringLiteral("check.qex"), QStringLiteral("<a>\r\n</a>\r\n<b>\r\n</b>\r\n"));
        QCOMPARE(c->request(QStringLiteral("检查数据库"), dbArgs(file) + tag(QStringLiteral("功能码"), code)), reply);
    }

    void prepareAnswersFirst()
    {
        s.fixture.writeText(QStringLiteral("prep.qex"), QStringLiteral("<a></a>\r\n"));
        QCOMPARE(c->request(QStringLiteral("数据准备"), dbArgs(QStringLiteral("prep.qex"))), ok(QStringLiteral("缓冲读取")));
        QCOMPARE(c->request(QStringLiteral("数据准备"), dbArgs(QStringLiteral("nothere.qex"))), ok(QStringLiteral("缓冲读取")));
    }
};

QTEST_GUILESS_MAIN(DatabaseCommandsTest)
#include "test_cmds_database.moc"
