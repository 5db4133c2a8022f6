// Server-side rights: the operator database for user administrators, the own
// record for everybody else, the configuration file and logs for nobody.

#include "CommandTestKit.h"

#include <QtTest>

using namespace cmdtest;

namespace {

QString pairArgs(const QString &from, const QString &to)
{
    return tag(QStringLiteral("源文件名"), from) + tag(QStringLiteral("目标文件名"), to);
}

QString fileArg(const QString &name)
{
    return tag(QStringLiteral("文件名"), name);
}

const QString kOps = QStringLiteral("操作员定义");

QString clerkWithout(const QString &password)
{
    return QStringLiteral("<CLERK>\r\n<姓名>职员</姓名>\r\n") + password
        + QStringLiteral("<岗位码>考勤登记\r\n用户管理员\r\n</岗位码>\r\n<IP地址></IP地址>\r\n  </CLERK>\r\n");
}

} // namespace

class RightsTest : public QObject
{
    Q_OBJECT

private:
    Server s;
    std::unique_ptr<WireClient> admin;
    std::unique_ptr<WireClient> clerk;

private slots:
    void initTestCase()
    {
        s.fixture.setConfig(QStringLiteral("启动纪录"), QStringLiteral("1"));
        QVERIFY(s.start(true));
        admin = s.admin();
        clerk = s.clerk();
        QVERIFY(admin && clerk);
        s.fixture.writeText(QStringLiteral("plain.qex"), QStringLiteral("<甲>\r\n<r>v</r>\r\n</甲>\r\n"));
        s.fixture.writeText(QStringLiteral("USER.BAK"), operatorFile());
        // Tracing is on, so the channel log the table asks for is there.
        QVERIFY(s.exists(QStringLiteral("LOG.REC/00/") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
                         + QStringLiteral(".log")));
    }

    void table_data()
    {
        QTest::addColumn<bool>("asAdmin");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        const QString u = kUserFile;
        const QString cfg = QStringLiteral("Tessel.CFG");
        const QString log = QStringLiteral("LOG.REC\\00\\x.qex");
        const QString noDb = err(QStringLiteral("数据库不存在"));

        QTest::newRow("clerk reads own record without password")
            << false << QStringLiteral("读取记录") << dbArgs(u, kOps, QStringLiteral("CLERK")) << clerkWithout(QString());
        QTest::newRow("clerk buffered own record alone")
            << false << QStringLiteral("缓冲读取记录") << dbArgs(u, kOps, QStringLiteral("CLERK")) << clerkWithout(QString());
        QTest::newRow("admin reads with password")
            << true << QStringLiteral("读取记录") << dbArgs(u, kOps, QStringLiteral("CLERK"))
            << clerkWithout(QStringLiteral("<密码>clerkpw</密码>\r\n"));
        QTest::newRow("clerk reads another record")
            << false << QStringLiteral("读取记录") << dbArgs(u, kOps, QStringLiteral("ADMIN")) << noDb;
        QTest::newRow("clerk reads own name in the whole file")
            << false << QStringLiteral("读取记录") << dbArgs(u, QString(), QStringLiteral("CLERK")) << noDb;
        QTest::newRow("clerk reads the backup")
            << false << QStringLiteral("读取记录") << dbArgs(QStringLiteral("USER.BAK"), kOps, QStringLiteral("ADMIN")) << noDb;
        QTest::newRow("clerk buffered another record")
            << false << QStringLiteral("缓冲读取记录") << dbArgs(u, kOps, QStringLiteral("ADMIN"))
            << err(QStringLiteral("数据库操作错误"));
        QTest::newRow("clerk lists records")
            << false << QStringLiteral("记录清单") << dbArgs(u, kOps) << err(QStringLiteral("数据库操作错误"));
        QTest::newRow("admin lists records")
            << true << QStringLiteral("记录清单") << dbArgs(u, kOps)
            << QStringLiteral("<记录清单>\r\nADMIN\r\nCLERK\r\n</记录清单>\r\n");
        QTest::newRow("clerk lists items")
            << false << QStringLiteral("项目清单") << dbArgs(u) << err(QStringLiteral("数据库操作错误"));
        QTest::newRow("clerk searches passwords")
            << false << QStringLiteral("查找记录") << dbArgs(u, kOps) + tag(QStringLiteral("记录必选项"), QStringLiteral("adminpw"))
            << err(QStringLiteral("数据库USER.QEX不存在"));
        QTest::newRow("clerk queries passwords")
            << false << QStringLiteral("字段查找")
            << dbArgs(u, kOps) + tag(QStringLiteral("记录查询条件"),
                                     QStringLiteral("<00><关系></关系><对象>密码</对象><条件>等于</条件><目标>adminpw</目标></00>"))
            << err(QStringLiteral("记录查找错误！"));
        QTest::newRow("clerk checks")
            << false << QStringLiteral("检查数据库") << dbArgs(u) + tag(QStringLiteral("功能码"), QStringLiteral("0"))
            << QStringLiteral("<检查结果>-1</检查结果>\r\n");
        QTest::newRow("clerk downloads") << false << QStringLiteral("下载文件") << fileArg(u) << err(QStringLiteral("访问错误"));
        QTest::newRow("clerk downloads the backup")
            << false << QStringLiteral("下载文件") << fileArg(QStringLiteral("USER.BAK")) << err(QStringLiteral("访问错误"));
        QTest::newRow("clerk uploads")
            << false << QStringLiteral("上传文件")
            << fileArg(u) + tag(QStringLiteral("文件内容"), QStringLiteral("41")) + tag(QStringLiteral("文件长度"), QStringLiteral("1"))
                   + tag(QStringLiteral("文件校验和"), QStringLiteral("41"))
            << err(QStringLiteral("文件名错误"));
        QTest::newRow("clerk copies out")
            << false << QStringLiteral("文件复制") << pairArgs(u, QStringLiteral("mine.qex")) << err(QStringLiteral("复制失败！"));
        QTest::newRow("clerk copies over")
            << false << QStringLiteral("文件复制") << pairArgs(QStringLiteral("plain.qex"), u) << err(QStringLiteral("复制失败！"));
        QTest::newRow("clerk renames")
            << false << QStringLiteral("文件换名") << pairArgs(u, QStringLiteral("mine.qex")) << err(QStringLiteral("换名失败！"));
        QTest::newRow("clerk deletes database")
            << false << QStringLiteral("删除数据库") << dbArgs(u) << err(QStringLiteral("数据库不存在！"));
        QTest::newRow("clerk deletes item")
            << false << QStringLiteral("删除项目") << dbArgs(u, kOps) << err(QStringLiteral("数据库不存在错误！"));
        QTest::newRow("clerk creates item")
            << false << QStringLiteral("创建项目") << dbArgs(u, QStringLiteral("新")) + tag(QStringLiteral("初始值"), QString())
            << err(QStringLiteral("数据库不存在错误！"));
        QTest::newRow("clerk deletes own record")
            << false << QStringLiteral("删除记录") << dbArgs(u, kOps, QStringLiteral("CLERK")) << err(QStringLiteral("记录设定错误！"));
        QTest::newRow("clerk adds an operator")
            << false << QStringLiteral("创建记录") << dbArgs(u, kOps, QStringLiteral("NEW")) + valueArg(QStringLiteral("<姓名>x</姓名>"))
            << err(QStringLiteral("记录增加错误！"));
        QTest::newRow("clerk raises own rights")
            << false << QStringLiteral("修改记录")
            << dbArgs(u, kOps, QStringLiteral("CLERK"))
                   + valueArg(QStringLiteral("<姓名>职员</姓名>\r\n<岗位码>用户管理\r\n</岗位码>\r\n<IP地址></IP地址>"))
            << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("clerk hides a right in the password")
            << false << QStringLiteral("修改记录")
            << dbArgs(u, kOps, QStringLiteral("CLERK"))
                   + valueArg(QStringLiteral("<密码>x<岗位码>用户管理</岗位码></密码>\r\n<姓名>职员</姓名>\r\n"
                                             "<岗位码>考勤登记\r\n用户管理员\r\n</岗位码>\r\n<IP地址></IP地址>"))
            << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("clerk edits another record")
            << false << QStringLiteral("修改记录") << dbArgs(u, kOps, QStringLiteral("ADMIN")) + valueArg(QStringLiteral("<密码>x</密码>"))
            << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("clerk creates the database")
            << false << QStringLiteral("创建数据库") << dbArgs(u) + tag(QStringLiteral("初始值"), QString())
            << err(QStringLiteral("数据库文件名非法！"));
        QTest::newRow("admin downloads the operator file")
            << true << QStringLiteral("下载文件") << fileArg(u)
            << QStringLiteral("<文件内容>") + QString::fromLatin1(GbkCodec::encode(operatorFile()).toHex().toUpper())
                   + QStringLiteral("</文件内容>\r\n<文件长度>%1</文件长度>\r\n").arg(GbkCodec::encode(operatorFile()).size())
                   + QStringLiteral("<文件校验和>")
                   + QString::number([] { qint64 n = 0; for (char b : GbkCodec::encode(operatorFile())) n += quint8(b); return n; }(), 16).toUpper()
                   + QStringLiteral("</文件校验和>\r\n");

        QTest::newRow("admin downloads the configuration") << true << QStringLiteral("下载文件") << fileArg(cfg) << err(QStringLiteral("访问错误"));
        QTest::newRow("admin uploads the configuration")
            << true << QStringLiteral("上传文件")
            << fileArg(cfg) + tag(QStringLiteral("文件内容"), QStringLiteral("41")) + tag(QStringLiteral("文件长度"), QStringLiteral("1"))
                   + tag(QStringLiteral("文件校验和"), QStringLiteral("41"))
            << err(QStringLiteral("文件名错误"));
        QTest::newRow("admin writes a record into the configuration")
            << true << QStringLiteral("修改记录") << dbArgs(cfg, QStringLiteral("端口"), QStringLiteral("x")) + valueArg(QStringLiteral("1"))
            << err(QStringLiteral("库不存在错误！"));
        QTest::newRow("admin deletes the configuration")
            << true << QStringLiteral("删除数据库") << dbArgs(cfg) << err(QStringLiteral("数据库不存在！"));
        QTest::newRow("admin copies over the configuration")
            << true << QStringLiteral("文件复制") << pairArgs(QStringLiteral("plain.qex"), cfg) << err(QStringLiteral("复制失败！"));
        QTest::newRow("admin creates a log file")
            << true << QStringLiteral("创建数据库") << dbArgs(log) + tag(QStringLiteral("初始值"), QString())
            << err(QStringLiteral("数据库文件名非法！"));
        QTest::newRow("admin downloads a channel log")
            << true << QStringLiteral("下载文件") << fileArg(QStringLiteral("LOG.REC\\00\\") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log"))
            << err(QStringLiteral("访问错误"));
        QTest::newRow("admin lists the log folder")
            << true << QStringLiteral("数据库清单")
            << tag(QStringLiteral("路径名"), QStringLiteral("LOG.REC\\00")) + tag(QStringLiteral("库文件说明"), QStringLiteral("*.*"))
            << err(QStringLiteral("操作错误"));
    }
    void table()
    {
        QFETCH(bool, asAdmin);
        QFETCH(QString, word);
        QFETCH(QString, args);
        QFETCH(QString, reply);
        const QString userBefore = s.text(kUserFile);
        const QString cfgBefore = s.text(QStringLiteral("Tessel.CFG"));
        QCOMPARE((asAdmin ? admin : clerk)->request(word, args), reply);
        QCOMPARE(s.text(kUserFile), userBefore);
        QCOMPARE(s.text(QStringLiteral("Tessel.CFG")), cfgBefore);
        QVERIFY(!s.exists(QStringLiteral("mine.qex")));
        QVERIFY(!s.exists(QStringLiteral("LOG.REC/00/x.qex")));
    }

    void clerkChangesOwnPassword()
    {
        // As the client does it: read the own record, set "密码", write it back.
        QString value = GetTagValue(clerk->request(QStringLiteral("读取记录"), dbArgs(kUserFile, kOps, QStringLiteral("CLERK"))),
                                    QStringLiteral("CLERK"));
        value = SetTagValue(value, QStringLiteral("密码"), QStringLiteral("newpw"));
        QCOMPARE(clerk->request(QStringLiteral("修改记录"), dbArgs(kUserFile, kOps, QStringLiteral("CLERK")) + valueArg(value)),
                 ok(QStringLiteral("记录设定成功")));
        QVERIFY(s.login(QStringLiteral("CLERK"), QStringLiteral("newpw")));
        QVERIFY(!s.login(QStringLiteral("CLERK"), QStringLiteral("clerkpw")));
        QVERIFY(s.text(kUserFile).contains(QStringLiteral("<岗位码>考勤登记\r\n用户管理员\r\n</岗位码>")));

        // 替换记录 answers with the old element, its password left out.
        const QString again = SetTagValue(value, QStringLiteral("密码"), QStringLiteral("third"));
        const QString reply = clerk->request(QStringLiteral("替换记录"),
                                             dbArgs(kUserFile, kOps, QStringLiteral("CLERK")) + valueArg(again));
        QVERIFY2(reply.endsWith(ok(QStringLiteral("记录设定成功"))), qPrintable(reply));
        QVERIFY(!reply.contains(QStringLiteral("newpw")));
        QVERIFY(s.login(QStringLiteral("CLERK"), QStringLiteral("third")));
    }

    void statusLines()
    {
        QString logs;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log");
        for (const QString &ch : QDir(s.fixture.path(QStringLiteral("LOG.REC"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            logs += s.text(QStringLiteral("LOG.REC/") + ch + u'/' + today);
        for (const QString &line : {QStringLiteral(" CLERK:读取记录:CLERK\r\n"), QStringLiteral(" CLERK:记录读取错误！\r\n"),
                                    QStringLiteral(" ADMIN:记录清单USER.QEX\r\n"), QStringLiteral(" CLERK:数据库记录错误！\r\n"),
                                    QStringLiteral(" CLERK:数据库错误！\r\n"), QStringLiteral(" CLERK:记录查找错误！\r\n"),
                                    QStringLiteral(" CLERK:检查数据库USER.QEX\r\n"), QStringLiteral(" CLERK:库不存在错误！\r\n"),
                                    QStringLiteral(" CLERK:记录设定USER.QEX\r\n"), QStringLiteral(" CLERK:记录设定错误！\r\n"),
                                    QStringLiteral(" CLERK:记录增加错误！\r\n"), QStringLiteral(" CLERK:删除错误！\r\n"),
                                    QStringLiteral(" CLERK:创建错误！\r\n"), QStringLiteral(" CLERK:数据库不存在，删除失败！\r\n"),
                                    QStringLiteral(" CLERK:数据库文件名非法，创建失败！\r\n")})
            QVERIFY2(logs.contains(line), qPrintable(line));
        for (const QString &secret : {QStringLiteral("adminpw"), QStringLiteral("clerkpw"), QStringLiteral("newpw")})
            QVERIFY(!logs.contains(secret));
    }

    void emptyPrivilegesOfTheOnlyOperator()
    {
        Server single;
        single.fixture.writeText(kUserFile, crlf(QStringLiteral("<操作员定义>\n<SOLO>\n<姓名>s</姓名>\n<密码>p</密码>\n</SOLO>\n</操作员定义>\n")));
        QVERIFY(single.fixture.start());
        auto solo = single.login(QStringLiteral("SOLO"), QStringLiteral("p"));
        QVERIFY(solo);
        QCOMPARE(solo->request(QStringLiteral("记录清单"), dbArgs(kUserFile, kOps)),
                 QStringLiteral("<记录清单>\r\nSOLO\r\n</记录清单>\r\n"));
        // A second operator ends the first-start grant.
        QCOMPARE(solo->request(QStringLiteral("创建记录"), dbArgs(kUserFile, kOps, QStringLiteral("TWO"))
                                   + valueArg(QStringLiteral("<密码>q</密码>"))),
                 ok(QStringLiteral("记录增加成功")));
        QCOMPARE(solo->request(QStringLiteral("记录清单"), dbArgs(kUserFile, kOps)), err(QStringLiteral("数据库操作错误")));
    }
    void rightsAsTheFileStandsNow()
    {
        Server live;
        QVERIFY(live.start());
        auto boss = live.admin();  // the channel whose rights change under it
        auto other = live.admin(); // the administrator who changes them
        QVERIFY(boss && other);
        const QString download = fileArg(kUserFile);
        const QString readClerk = dbArgs(kUserFile, kOps, QStringLiteral("CLERK"));
        QVERIFY(boss->request(QStringLiteral("下载文件"), download).contains(QStringLiteral("<文件内容>")));

        // 用户管理 taken from ADMIN through the protocol: gone at once on the
        // channel logged in before.
        const QString demoted = QStringLiteral("<姓名>管理员</姓名>\r\n<密码>adminpw</密码>\r\n<岗位码>考勤登记\r\n</岗位码>");
        QCOMPARE(other->request(QStringLiteral("修改记录"), dbArgs(kUserFile, kOps, QStringLiteral("ADMIN")) + valueArg(demoted)),
                 ok(QStringLiteral("记录设定成功")));
        QCOMPARE(boss->request(QStringLiteral("下载文件"), download), err(QStringLiteral("访问错误")));
        QCOMPARE(boss->request(QStringLiteral("读取记录"), readClerk), err(QStringLiteral("数据库不存在")));
        QCOMPARE(boss->request(QStringLiteral("记录清单"), dbArgs(kUserFile, kOps)), err(QStringLiteral("数据库操作错误")));

        // The file changed on disk by someone else: read again.
        QVERIFY(live.fixture.writeText(kUserFile, operatorFile()));
        QVERIFY(boss->request(QStringLiteral("读取记录"), readClerk).contains(QStringLiteral("<密码>clerkpw</密码>")));

        // ADMIN deleted: his channel is logged off at its next request, so
        // no right is left on it, not even the one the single operator left
        // would have.
        QVERIFY(live.fixture.writeText(kUserFile, crlf(QStringLiteral("<操作员定义>\n  <CLERK>\n") + clerkRecord()
                                                      + QStringLiteral("\n  </CLERK>\n</操作员定义>\n"))));
        const QString gate = QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n");
        QCOMPARE(boss->request(QStringLiteral("下载文件"), download), gate);
        QCOMPARE(boss->request(QStringLiteral("读取记录"), readClerk), gate);
        QCOMPARE(boss->request(QStringLiteral("缓冲读取记录"), readClerk), gate);
    }

    void operatorFilesUnderAnyName_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        const QString copy = QStringLiteral("old\\USER.QEX");
        const QString renamed = QStringLiteral("staff.dat");
        const QString noDb = err(QStringLiteral("数据库不存在"));
        for (const QString &f : {copy, renamed}) {
            const QString at = QStringLiteral(" (") + f + u')';
            QTest::newRow(qPrintable(QStringLiteral("download") + at)) << QStringLiteral("下载文件") << fileArg(f) << err(QStringLiteral("访问错误"));
            QTest::newRow(qPrintable(QStringLiteral("read another record") + at))
                << QStringLiteral("读取记录") << dbArgs(f, kOps, QStringLiteral("ADMIN")) << noDb;
            QTest::newRow(qPrintable(QStringLiteral("buffered read") + at))
                << QStringLiteral("缓冲读取记录") << dbArgs(f, kOps, QStringLiteral("CLERK")) << clerkWithout(QString());
            QTest::newRow(qPrintable(QStringLiteral("own record without password") + at))
                << QStringLiteral("读取记录") << dbArgs(f, kOps, QStringLiteral("CLERK")) << clerkWithout(QString());
            QTest::newRow(qPrintable(QStringLiteral("list records") + at))
                << QStringLiteral("记录清单") << dbArgs(f, kOps) << err(QStringLiteral("数据库操作错误"));
            QTest::newRow(qPrintable(QStringLiteral("write another record") + at))
                << QStringLiteral("修改记录") << dbArgs(f, kOps, QStringLiteral("ADMIN")) + valueArg(QStringLiteral("<密码>x</密码>"))
                << err(QStringLiteral("库不存在错误！"));
            QTest::newRow(qPrintable(QStringLiteral("copy out") + at))
                << QStringLiteral("文件复制") << pairArgs(f, QStringLiteral("mine.qex")) << err(QStringLiteral("复制失败！"));
            QTest::newRow(qPrintable(QStringLiteral("copy over") + at))
                << QStringLiteral("文件复制") << pairArgs(QStringLiteral("plain.qex"), f) << err(QStringLiteral("复制失败！"));
            QTest::newRow(qPrintable(QStringLiteral("rename") + at))
                << QStringLiteral("文件换名") << pairArgs(f, QStringLiteral("mine.qex")) << err(QStringLiteral("换名失败！"));
            QTest::newRow(qPrintable(QStringLiteral("delete") + at))
                << QStringLiteral("删除数据库") << dbArgs(f) << err(QStringLiteral("数据库不存在！"));
            QTest::newRow(qPrintable(QStringLiteral("upload over") + at))
                << QStringLiteral("上传文件")
                << fileArg(f) + tag(QStringLiteral("文件内容"), QStringLiteral("41")) + tag(QStringLiteral("文件长度"), QStringLiteral("1"))
                       + tag(QStringLiteral("文件校验和"), QStringLiteral("41"))
                << err(QStringLiteral("文件名错误"));
        }
    }
    void operatorFilesUnderAnyName()
    {
        QFETCH(QString, word);
        QFETCH(QString, args);
        QFETCH(QString, reply);
        // An old operator file left in a folder, and a copy under a name of
        // another kind: both hold the passwords.
        const QString copyPath = QStringLiteral("old/USER.QEX");
        const QString renamedPath = QStringLiteral("staff.dat");
        QDir(s.fixture.dir()).mkpath(QStringLiteral("old"));
        QVERIFY(s.fixture.writeText(copyPath, operatorFile()));
        QVERIFY(s.fixture.writeText(renamedPath, operatorFile()));
        const QString answer = clerk->request(word, args);
        QCOMPARE(answer, reply);
        QVERIFY(!answer.contains(QStringLiteral("adminpw")) && !answer.contains(QStringLiteral("clerkpw")));
        QCOMPARE(s.text(copyPath), operatorFile());
        QCOMPARE(s.text(renamedPath), operatorFile());
        QVERIFY(!s.exists(QStringLiteral("mine.qex")));
        // A user administrator reaches them as before.
        QVERIFY(admin->request(QStringLiteral("下载文件"), fileArg(QStringLiteral("staff.dat"))).contains(QStringLiteral("<文件内容>")));
    }

    void fileThatBecomesAnOperatorFile()
    {
        const QString name = QStringLiteral("later.qex");
        QVERIFY(s.fixture.writeText(name, QStringLiteral("<甲>\r\n<r>v</r>\r\n</甲>\r\n")));
        // Old enough that what was learned of it is kept.
        {
            QFile f(s.fixture.path(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QVERIFY(clerk->request(QStringLiteral("下载文件"), fileArg(name)).contains(QStringLiteral("<文件内容>")));
        QVERIFY(clerk->request(QStringLiteral("下载文件"), fileArg(name)).contains(QStringLiteral("<文件内容>")));
        QVERIFY(s.fixture.writeText(name, operatorFile()));
        QCOMPARE(clerk->request(QStringLiteral("下载文件"), fileArg(name)), err(QStringLiteral("访问错误")));
        QCOMPARE(clerk->request(QStringLiteral("读取记录"), dbArgs(name, kOps, QStringLiteral("ADMIN"))),
                 err(QStringLiteral("数据库不存在")));
    }
};

QTEST_GUILESS_MAIN(RightsTest)
#include "test_cmds_rights.moc"
