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
};

QTEST_GUILESS_MAIN(RightsTest)
#include "test_cmds_rights.moc"
