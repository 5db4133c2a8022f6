// Long values that never arrive whole: a request is taken whole, so none
// waits for the rest of its value, and none writes anything.

#include "CommandTestKit.h"

#include <QtTest>

using namespace cmdtest;

class LongValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void cutValuesChangeNothing()
    {
        Server s;
        QVERIFY(s.start());
        const QString start = QStringLiteral("<甲>\r\n<r1>\r\nold\r\n</r1>\r\n</甲>\r\n");
        s.fixture.writeText(QStringLiteral("lv.qex"), start);

        struct Case
        {
            const char *name;
            QString request;
            QString reply; // what arrives, up to and including the error's end
        };
        const QString head = QStringLiteral("<命令>%1</命令>\r\n");
        const QString serial = QStringLiteral("<命令流水号>CmdID:00%1</命令流水号>\r\n");
        const QString rec = dbArgs(QStringLiteral("lv.qex"), QStringLiteral("甲"), QStringLiteral("r1"));
        const QString newFile = dbArgs(QStringLiteral("new.qex"), QStringLiteral("甲"), QStringLiteral("r1"));
        const QList<Case> cases = {
            // A value holding "<命令>" makes its request more than one
            // command: refused under its serial.
            {"modify with a command inside",
             head.arg(QStringLiteral("修改记录")) + rec + QStringLiteral("<记录值>abc<命令>def</记录值>\r\n") + serial.arg(1),
             QStringLiteral("<CmdID:001>") + err(QStringLiteral("记录保存错误！"))},
            {"replace with a command inside",
             head.arg(QStringLiteral("替换记录")) + rec + QStringLiteral("<记录值>abc<命令>def</记录值>\r\n") + serial.arg(2),
             QStringLiteral("<CmdID:002>") + err(QStringLiteral("记录保存错误！"))},
            // A peer that stops in the middle of its value.
            {"modify cut off",
             head.arg(QStringLiteral("修改记录")) + serial.arg(3) + rec + QStringLiteral("<记录值>abc"),
             QStringLiteral("<CmdID:003>") + err(QStringLiteral("记录保存错误！"))},
            {"create record cut off",
             head.arg(QStringLiteral("创建记录")) + serial.arg(4) + newFile + QStringLiteral("<记录值>abc"),
             QStringLiteral("<CmdID:004>") + err(QStringLiteral("记录增加错误！"))},
            {"create database cut off",
             head.arg(QStringLiteral("创建数据库")) + serial.arg(5) + dbArgs(QStringLiteral("new.qex"))
                 + QStringLiteral("<初始值>abc"),
             QStringLiteral("<CmdID:005>") + err(QStringLiteral("数据库文件名非法！"))},
            {"create item cut off",
             head.arg(QStringLiteral("创建项目")) + serial.arg(6) + dbArgs(QStringLiteral("lv.qex"), QStringLiteral("乙"))
                 + QStringLiteral("<初始值>abc"),
             QStringLiteral("<CmdID:006>") + err(QStringLiteral("数据库写入错误！"))},
            {"upload cut off",
             head.arg(QStringLiteral("上传文件")) + serial.arg(7) + tag(QStringLiteral("文件名"), QStringLiteral("cut.bin"))
                 + QStringLiteral("<文件内容>414243"),
             QStringLiteral("<CmdID:007>") + err(QStringLiteral("上传错误"))},
        };

        std::vector<std::unique_ptr<WireClient>> clients;
        for (const Case &c : cases) {
            clients.push_back(s.admin());
            QVERIFY(clients.back());
        }
        for (size_t i = 0; i < clients.size(); ++i)
            QVERIFY(clients[i]->send(cases[int(i)].request));
        for (size_t i = 0; i < clients.size(); ++i) {
            const Case &c = cases[int(i)];
            QCOMPARE(clients[i]->readUntil(QStringLiteral("</ERROR>\r\n"), 30000), c.reply);
        }

        QCOMPARE(s.text(QStringLiteral("lv.qex")), start);
        QVERIFY(!s.exists(QStringLiteral("new.qex")));
        QVERIFY(!s.exists(QStringLiteral("cut.bin")));
        // The channels serve on.
        QCOMPARE(clients.front()->request(QStringLiteral("读取记录"), rec, 9), QStringLiteral("<r1>\r\nold\r\n</r1>\r\n"));
    }
};

QTEST_GUILESS_MAIN(LongValuesTest)
#include "test_cmds_longvalues.moc"
