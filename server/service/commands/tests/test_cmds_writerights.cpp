// Write rights by file family, and writes that would change what other data
// reads as, replayed from outside against the real server: each refused write
// leaves the files as they were.

#include "CommandTestKit.h"

#include <QDir>
#include <QtTest>

using namespace cmdtest;

namespace {

// One operator per right, each holding that right only, and the gate
// operator of the demo site.
const QList<QPair<QString, QString>> kOperators = {
    {QStringLiteral("ADMIN"), QStringLiteral("用户管理")},   {QStringLiteral("PUNCH"), QStringLiteral("考勤登记")},
    {QStringLiteral("FIX"), QStringLiteral("考勤修订")},     {QStringLiteral("STAFF"), QStringLiteral("员工信息")},
    {QStringLiteral("DEPT"), QStringLiteral("部门信息")},    {QStringLiteral("ACCT"), QStringLiteral("员工账目")},
    {QStringLiteral("WZ"), QStringLiteral("领用物资")},      {QStringLiteral("CAT"), QStringLiteral("分类参数")},
    {QStringLiteral("PARA"), QStringLiteral("参数设定")},    {QStringLiteral("GUARD"), QStringLiteral("门卫操作\n修改密码")},
};

QString operators()
{
    QString t = QStringLiteral("<库说明>\n</库说明>\n<操作员定义>\n");
    for (const auto &[name, rights] : kOperators)
        t += u'<' + name + QStringLiteral(">\n<密码>pw</密码>\n<岗位码>") + rights + QStringLiteral("\n</岗位码>\n</")
            + name + QStringLiteral(">\n");
    return crlf(t + QStringLiteral("</操作员定义>\n"));
}

const QString kHead = QStringLiteral("<库说明>\r\n</库说明>\r\n");

// The files of a site, each as a client's window writes it (the default
// folder and file names of the client's settings).
const QList<QPair<QString, QString>> kSite = {
    {QStringLiteral("Ygxx/Ygxx.QEX"),
     QStringLiteral("<办公室>\n<001>\n<姓名>李四</姓名>\n<应收保证金余额>100.00</应收保证金余额>\n</001>\n</办公室>\n")},
    {QStringLiteral("Ygxx/YgJmxx.qex"), QStringLiteral("<办公室>\n<001>\n<姓名>李四</姓名>\n</001>\n</办公室>\n")},
    {QStringLiteral("Ygxx/YgxxLs.QEX"), QStringLiteral("<删除资料>\n</删除资料>\n")},
    {QStringLiteral("Ygxx/Ygzm/27/2701.qex"), QStringLiteral("<员工账目记录>\n</员工账目记录>\n")},
    {QStringLiteral("kqxx/2701/270103.qex"),
     QStringLiteral("<上班记录>\n<P1>\n<编号>001</编号>\n</P1>\n</上班记录>\n<缺勤记录>\n</缺勤记录>\n")},
    {QStringLiteral("kqxx/ksxx/2701/270103.qex"), QStringLiteral("<门禁开锁记录>\n<K1>\n<门>前门</门>\n</K1>\n</门禁开锁记录>\n")},
    {QStringLiteral("kqtj/2701/270103.qex"), QStringLiteral("<当天统计数据>\n</当天统计数据>\n")},
    {QStringLiteral("tessel/Flmcxx.qex"), QStringLiteral("<职务>\n<01>职员</01>\n</职务>\n")},
    {QStringLiteral("tessel/gzrdy.qex"), QStringLiteral("<2027>\n</2027>\n")},
    {QStringLiteral("KqLogRec/27/01/270103.qex"), QStringLiteral("<操作记录信息>\n</操作记录信息>\n")},
    {QStringLiteral("other.qex"), QStringLiteral("<杂项>\n<r>v</r>\n</杂项>\n")},
};

QString value(const QString &text)
{
    return tag(QStringLiteral("记录值"), text);
}


} // namespace

class WriteRightsTest : public QObject
{
    Q_OBJECT

private:
    Server s;
    QMap<QString, std::shared_ptr<WireClient>> m_channels;

    WireClient &as(const QString &user)
    {
        if (!m_channels.contains(user))
            m_channels.insert(user, std::shared_ptr<WireClient>(s.login(user, QStringLiteral("pw")).release()));
        return *m_channels.value(user);
    }

    void layOutSite()
    {
        for (const auto &[file, text] : kSite)
            QVERIFY(s.fixture.writeText(file, kHead + crlf(text)));
        QVERIFY(s.fixture.writeBytes(QStringLiteral("mgzp/2701/a.jpg"), "old photo"));
        QVERIFY(s.fixture.writeBytes(QStringLiteral("kqzp/2701/a.jpg"), "old photo"));
    }

private slots:
    void initTestCase()
    {
        s.fixture.setConfig(QStringLiteral("启动纪录"), QStringLiteral("1"));
        QVERIFY(s.fixture.writeText(kUserFile, operators()));
        layOutSite();
        QVERIFY(s.fixture.start());
        for (const auto &op : kOperators)
            QVERIFY2(as(op.first).connected(), qPrintable(op.first));
    }

    void init() { layOutSite(); }

    // Each row: the operator, the request as a client's window sends it, and
    // whether it goes through; a refusal is the handler's write-error text.
    void writesByFamily_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        const QString emp = QStringLiteral("Ygxx\\Ygxx.QEX");
        const QString brief = QStringLiteral("Ygxx\\YgJmxx.qex");
        const QString history = QStringLiteral("Ygxx\\YgxxLs.QEX");
        const QString voucher = QStringLiteral("Ygxx\\Ygzm\\27\\2701.qex");
        const QString day = QStringLiteral("kqxx\\2701\\270103.qex");
        const QString unlock = QStringLiteral("kqxx\\ksxx\\2701\\270103.qex");
        const QString stats = QStringLiteral("kqtj\\2701\\270103.qex");
        const QString cats = QStringLiteral("tessel\\Flmcxx.qex");
        const QString workdays = QStringLiteral("tessel\\gzrdy.qex");
        const QString log = QStringLiteral("KqLogRec\\27\\01\\270103.qex");
        const QString set = QStringLiteral("记录设定成功");
        const QString added = QStringLiteral("记录创建成功");
        const QString saveError = QStringLiteral("记录保存错误！");
        const QString person = QStringLiteral("<姓名>李四</姓名>\r\n<应收保证金余额>0.00</应收保证金余额>");
        const auto row = [](const char *name, const QString &user, const char *command, const QString &args,
                            const QString &reply) {
            QTest::newRow(name) << user << QString::fromUtf8(command) << args << reply;
        };
        // One request sent by two operators, with the reply each gets.
        const auto both = [&row](const char *command, const QString &args, const char *name, const QString &user,
                                 const QString &reply, const char *otherName, const QString &other,
                                 const QString &otherReply) {
            row(name, user, command, args, reply);
            row(otherName, other, command, args, otherReply);
        };
        // Every logged-in operator: the operation log, new device records.
        row("log: gate operator adds", "GUARD", "修改记录", dbArgs(log, "操作记录信息", "0900") + value("登录"), ok(added));
        row("log: new day file", "GUARD", "创建数据库", dbArgs(QStringLiteral("KqLogRec\\27\\01\\270104.qex")) + initialArg(""),
            ok(QStringLiteral("成功创建数据库！")));
        row("punch: clock adds", "PUNCH", "创建记录", dbArgs(day, "上班记录", "P2") + value("<编号>002</编号>"),
            ok(QStringLiteral("记录增加成功")));
        row("punch: any operator adds", "GUARD", "修改记录", dbArgs(day, "上班记录", "P3") + value("<编号>003</编号>"),
            ok(added));
        both("修改记录", dbArgs(day, "上班记录", "P1") + value("<编号>009</编号>"),
             "punch: change of one needs corrections", "GUARD", err(saveError),
             "punch: correction", "FIX", ok(set));
        row("punch: delete needs corrections", "PUNCH", "删除记录", dbArgs(day, "上班记录", "P1"),
            err(QStringLiteral("记录设定错误！")));
        both("修改记录", dbArgs(day, "", "缺勤记录") + value("<1>x</1>"),
             "absences: written by the day check", "FIX", ok(set),
             "absences: not by the clock", "PUNCH", err(saveError));
        both("删除项目", dbArgs(day, "缺勤记录"),
             "absences: emptied by the day check", "FIX", ok(QStringLiteral("项目删除成功")),
             "absences: not emptied by the clock", "PUNCH", err(QStringLiteral("数据库写入错误！")));
        row("punch item: no initial records from the clock", "PUNCH", "创建项目",
            dbArgs(day, "新项") + initialArg("<P9>x</P9>"),
            err(QStringLiteral("数据库写入错误！")));
        row("unlock: the lock driver adds", "GUARD", "修改记录", dbArgs(unlock, "门禁开锁记录", "K2") + value("<门>后门</门>"),
            ok(added));
        both("修改记录", dbArgs(unlock, "门禁开锁记录", "K1") + value("<门>x</门>"),
             "unlock: change needs user admin", "FIX", err(saveError),
             "unlock: user admin changes", "ADMIN", ok(set));
        row("gate photo: camera adds", "GUARD", "上传文件", uploadArgs(QStringLiteral("mgzp\\2701\\b.jpg"), "jpg"),
            ok(QStringLiteral("上传成功")));
        row("gate photo: no replacing", "GUARD", "上传文件", uploadArgs(QStringLiteral("mgzp\\2701\\a.jpg"), "jpg"),
            err(QStringLiteral("上传错误")));
        row("punch photo: clock adds", "PUNCH", "上传文件", uploadArgs(QStringLiteral("kqzp\\2701\\b.jpg"), "jpg"),
            ok(QStringLiteral("上传成功")));
        row("punch photo: no replacing", "FIX", "上传文件", uploadArgs(QStringLiteral("kqzp\\2701\\a.jpg"), "jpg"),
            err(QStringLiteral("上传错误")));
        both("修改记录", dbArgs(stats, "", "当天统计数据") + value("<1>x</1>"),
             "day statistics", "FIX", ok(set),
             "day statistics: not staff", "STAFF", err(saveError));
        // The employee files.
        both("修改记录", dbArgs(emp, "办公室", "001") + value(person),
             "deposit by the gate operator", "GUARD", err(saveError),
             "employee: staff", "STAFF", ok(set));
        both("修改记录", dbArgs(emp, "办公室", "001") + value(person),
             "employee: departments", "DEPT", ok(set),
             "employee: accounts", "ACCT", ok(set));
        row("employee: materials", "WZ", "修改记录", dbArgs(emp, "办公室", "001") + value(person), ok(set));
        both("删除记录", dbArgs(emp, "办公室", "001"),
             "employee: deleted by staff", "STAFF", ok(QStringLiteral("记录删除成功")),
             "employee: not deleted by the clock", "PUNCH", err(QStringLiteral("记录设定错误！")));
        row("department made", "DEPT", "创建项目", dbArgs(emp, "财务部") + initialArg(""), ok(QStringLiteral("项目创建成功")));
        row("department removed", "DEPT", "删除项目", dbArgs(emp, "办公室"), ok(QStringLiteral("项目删除成功")));
        row("employee: a command no window sends", "STAFF", "替换记录", dbArgs(emp, "办公室", "001") + value(person),
            err(saveError));
        row("employee: created records", "STAFF", "创建记录", dbArgs(emp, "办公室", "002") + value(person),
            err(QStringLiteral("记录增加错误！")));
        row("brief: staff", "STAFF", "修改记录", dbArgs(brief, "办公室", "001") + value("<姓名>李四四</姓名>"), ok(set));
        row("brief: not accounts", "ACCT", "修改记录", dbArgs(brief, "办公室", "001") + value("<姓名>王</姓名>"),
            err(saveError));
        both("修改记录", dbArgs(history, "删除资料", "270103") + value("<编号>1</编号>"),
             "history: staff", "STAFF", ok(added),
             "history: not departments", "DEPT", err(saveError));
        both("上传文件", uploadArgs(QStringLiteral("ygzp\\001.jpg"), "jpg"),
             "employee photo: staff", "STAFF", ok(QStringLiteral("上传成功")),
             "employee photo: not categories", "CAT", err(QStringLiteral("上传错误")));
        both("修改记录", dbArgs(voucher, "员工账目记录", "2701001") + value("<金额>5</金额>"),
             "voucher: accounts", "ACCT", ok(added),
             "voucher: not staff", "STAFF", err(saveError));
        both("修改记录", dbArgs(cats, "", "职务") + value("<01>经理</01>"),
             "categories", "CAT", ok(set),
             "categories: not parameters", "PARA", err(saveError));
        row("categories: another spelling", "PARA", "修改记录",
            dbArgs(QStringLiteral("TESSEL\\flmcxx.QEX"), "", "职务") + value("<01>经理</01>"), err(saveError));
        both("修改记录", dbArgs(workdays, "", "2027") + value("<0101>假</0101>"),
             "workdays", "PARA", ok(set),
             "workdays: not categories", "CAT", err(saveError));
        // Only a user administrator moves, copies or deletes files.
        row("delete a file", "STAFF", "删除数据库", dbArgs(QStringLiteral("other.qex")),
            err(QStringLiteral("数据库无法删除！")));
        row("rename a file", "STAFF", "文件换名",
            tag(QStringLiteral("源文件名"), QStringLiteral("other.qex")) + tag(QStringLiteral("目标文件名"), emp),
            err(QStringLiteral("换名失败！")));
        row("copy a file", "STAFF", "文件复制",
            tag(QStringLiteral("源文件名"), QStringLiteral("other.qex")) + tag(QStringLiteral("目标文件名"), "x.qex"),
            err(QStringLiteral("复制失败！")));
        row("a file of no family", "GUARD", "修改记录", dbArgs(QStringLiteral("other.qex"), "杂项", "r") + value("w"),
            ok(set));
        // Passwords get into a file only by a user administrator.
        row("operator item made", "STAFF", "创建项目", dbArgs(QStringLiteral("other.qex"), "操作员定义") + initialArg(""),
            err(QStringLiteral("数据库写入错误！")));
        row("operator item written", "GUARD", "修改记录",
            dbArgs(QStringLiteral("other.qex"), "操作员定义", "X") + value("<密码>p</密码>"), err(saveError));
        row("operator file uploaded", "STAFF", "上传文件",
            uploadArgs(QStringLiteral("copy.qex"), GbkCodec::encode(operators())), err(QStringLiteral("上传错误")));
    }

    void writesByFamily()
    {
        QFETCH(QString, user);
        QFETCH(QString, command);
        QFETCH(QString, args);
        QFETCH(QString, reply);
        const QMap<QString, QByteArray> before = s.snapshot();
        QCOMPARE(as(user).request(command, args), reply);
        if (reply.startsWith(QStringLiteral("<ERROR>")))
            QCOMPARE(s.snapshot(), before);
        else
            QVERIFY(s.snapshot() != before);
    }

    // Reads stay open; a file of no family is named in the status list.
    void readsStayOpen()
    {
        const QString reply = as(QStringLiteral("GUARD")).request(
            QStringLiteral("读取记录"), dbArgs(QStringLiteral("Ygxx\\Ygxx.QEX"), QStringLiteral("办公室"), QStringLiteral("001")));
        QVERIFY2(reply.contains(QStringLiteral("<应收保证金余额>100.00</应收保证金余额>")), qPrintable(reply));
        QCOMPARE(as(QStringLiteral("GUARD")).request(QStringLiteral("修改记录"),
                                                     dbArgs(QStringLiteral("other.qex"), QStringLiteral("杂项"),
                                                            QStringLiteral("r"))
                                                         + value(QStringLiteral("named"))),
                 ok(QStringLiteral("记录设定成功")));
        QString logs;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log");
        for (const QString &ch : QDir(s.fixture.path(QStringLiteral("LOG.REC"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            logs += s.text(QStringLiteral("LOG.REC/") + ch + u'/' + today);
        QVERIFY(logs.contains(QStringLiteral("GUARD:文件不属任何文件族:other.qex")));
    }

    // Text inside a value never makes a file an operator file: every other
    // operator keeps reading it.
    void remarkDoesNotLockOthersOut()
    {
        const QString file = QStringLiteral("Ygxx\\Ygxx.QEX");
        const QString remark = QStringLiteral("<姓名>李四</姓名>\r\n<备注><操作员定义><X>y</X></操作员定义></备注>");
        QCOMPARE(as(QStringLiteral("STAFF")).request(QStringLiteral("修改记录"),
                                                     dbArgs(file, QStringLiteral("办公室"), QStringLiteral("001"))
                                                         + value(remark)),
                 ok(QStringLiteral("记录设定成功")));
        for (const QString &user : {QStringLiteral("STAFF"), QStringLiteral("GUARD"), QStringLiteral("ACCT")}) {
            const QString reply = as(user).request(QStringLiteral("读取记录"),
                                                   dbArgs(file, QStringLiteral("办公室"), QStringLiteral("001")));
            QVERIFY2(reply.contains(QStringLiteral("<备注>")), qPrintable(user + reply));
        }
    }

    // The family keys follow Tessel.CFG: with the employee folder moved,
    // the new place is guarded and the old one is a file of no family.
    void familyKeysFollowTheConfiguration()
    {
        Server moved;
        moved.fixture.setConfig(QStringLiteral("员工信息文件夹"), QStringLiteral("staff\\"));
        QVERIFY(moved.fixture.writeText(kUserFile, operators()));
        QVERIFY(moved.fixture.writeText(QStringLiteral("staff/Ygxx.QEX"), kHead + crlf(kSite.at(0).second)));
        QVERIFY(moved.fixture.writeText(QStringLiteral("Ygxx/Ygxx.QEX"), kHead + crlf(kSite.at(0).second)));
        QVERIFY(moved.fixture.start());
        auto guard = moved.login(QStringLiteral("GUARD"), QStringLiteral("pw"));
        QVERIFY(guard);
        const QString args = dbArgs(QStringLiteral("staff\\Ygxx.QEX"), QStringLiteral("办公室"), QStringLiteral("001"))
            + value(QStringLiteral("<姓名>x</姓名>"));
        QCOMPARE(guard->request(QStringLiteral("修改记录"), args), err(QStringLiteral("记录保存错误！")));
        QCOMPARE(guard->request(QStringLiteral("修改记录"),
                                dbArgs(QStringLiteral("Ygxx\\Ygxx.QEX"), QStringLiteral("办公室"), QStringLiteral("001"))
                                    + value(QStringLiteral("<姓名>x</姓名>"))),
                 ok(QStringLiteral("记录设定成功")));
    }
};

QTEST_GUILESS_MAIN(WriteRightsTest)
#include "test_cmds_writerights.moc"
