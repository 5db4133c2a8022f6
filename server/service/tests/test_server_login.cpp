// The operator list, login and log-off through the real server program and a
// real operator database in its temporary folder.
#include "GbkCodec.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace testdata;

namespace {
QString allHours()
{
    QStringList h;
    for (int i = 0; i < 24; ++i)
        h << QStringLiteral("%1:00").arg(i, 2, 10, QLatin1Char('0'));
    return h.join(u',');
}
} // namespace

class TestServerLogin : public QObject
{
    Q_OBJECT

    ServerFixture server;

    QString login(WireClient &c, const QString &user, const QString &password, const QString &mac = QString(),
                  int serial = 1)
    {
        return c.request(QStringLiteral("登录"), loginArgs(user, digestFor(user, password), mac), serial);
    }

    QString channelLogs()
    {
        const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
        QString all;
        QDir logs(server.path(QStringLiteral("LOG.REC")));
        for (const QString &f : logs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            all += server.readText(QStringLiteral("LOG.REC/") + f + u'/' + day + QStringLiteral(".log"));
        return all;
    }

    void writeOperators()
    {
        QVERIFY(server.writeText(
            QStringLiteral("USER.QEX"),
            operatorFile({
                {QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")},
                {QStringLiteral("CLERK"), QStringLiteral("秘密"), QStringLiteral("考勤登记")},
                {QStringLiteral("IPONE"), QStringLiteral("pw"), {}, QStringLiteral("192.168.1.10")},
                {QStringLiteral("MACONE"), QStringLiteral("pw"), {}, {}, QStringLiteral("12345678")},
                {QStringLiteral("NIGHT"), QStringLiteral("pw"), {}, {}, {}, allHours()},
                {QStringLiteral("LEARN"), QStringLiteral("pw"), {}, QStringLiteral("?"), QStringLiteral("?")},
            })));
    }

private slots:
    void initTestCase()
    {
        server.setConfig(QStringLiteral("启动纪录"), QStringLiteral("1"));
        writeOperators();
        QVERIFY(server.start());
    }

    void operatorListInFileOrder()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(c.request(QStringLiteral("用户清单")),
                 QStringLiteral("<记录清单>\r\nADMIN\r\nCLERK\r\nIPONE\r\nMACONE\r\nNIGHT\r\nLEARN\r\n</记录清单>\r\n"));
    }

    void everyCodeWithItsReplyAndStatusLine_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("line");
        QTest::newRow("0") << "ADMIN" << "pw" << "" << statusBody(true, "登录成功！") << "ADMIN登录成功！";
        QTest::newRow("1") << "NOBODY" << "pw" << "" << statusBody(false, "用户名错误！") << "NOBODY:用户名错误！";
        QTest::newRow("2") << "CLERK" << "wrong" << "" << statusBody(false, "密码或日期错误！") << "CLERK:密码或日期错误！";
        QTest::newRow("3") << "IPONE" << "pw" << "" << statusBody(false, "非法IP地址！") << "IPONE:IP地址错误！";
        QTest::newRow("5") << "MACONE" << "pw" << "1234567" << statusBody(false, "MAC地址非法！") << "MACONE:MAC地址非法！";
        QTest::newRow("6") << "NIGHT" << "pw" << "" << statusBody(false, "登录时段限制！") << "NIGHT:登录时段限制！";
        QTest::newRow("chinese password") << "CLERK" << "秘密" << "" << statusBody(true, "登录成功！") << "CLERK登录成功！";
        QTest::newRow("blank name") << "   " << "pw" << "" << statusBody(false, "用户名错误！")
                                    << QString::fromUtf16(u"2718281tesselxq;nouse:用户名错误！");
    }
    void everyCodeWithItsReplyAndStatusLine()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, mac);
        QFETCH(QString, reply);
        QFETCH(QString, line);
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(login(c, user, password, mac), reply);
        QVERIFY(channelLogs().contains(u' ' + line + QStringLiteral("\r\n")));
        QVERIFY(!channelLogs().contains(digestFor(user, password)));
    }

    void loginWithMissingElements_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        QTest::newRow("no elements") << QString() << statusBody(false, "用户名错误！");
        QTest::newRow("no digest") << element("用户名", "ADMIN") << statusBody(false, "密码或日期错误！");
        QTest::newRow("digest of yesterday")
            << loginArgs("ADMIN", digestFor("ADMIN", "pw", QDate::currentDate().addDays(-1)))
            << statusBody(false, "密码或日期错误！");
        QTest::newRow("unclosed digest") << element("用户名", "ADMIN") + "<密码>" + digestFor("ADMIN", "pw")
                                         << statusBody(false, "密码或日期错误！");
    }
    void loginWithMissingElements()
    {
        QFETCH(QString, args);
        QFETCH(QString, reply);
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(c.request(QStringLiteral("登录"), args), reply);
    }

    void learnsPeerAddressAndMachineNumber()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(login(c, "LEARN", "pw", "00112233"), statusBody(true, "登录成功！"));
        const QString file = server.readText(QStringLiteral("USER.QEX"));
        QVERIFY(file.contains(QStringLiteral("<IP地址>127.0.0.1</IP地址>")));
        QVERIFY(file.contains(QStringLiteral("<MAC地址>00112233</MAC地址>")));
        WireClient other;
        QVERIFY(other.connectTo(server.port()));
        QCOMPARE(login(other, "LEARN", "pw", "99"), statusBody(false, "MAC地址非法！"));
    }

    void secondLoginOnALoggedInChannel()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(login(c, "ADMIN", "pw"), statusBody(true, "登录成功！"));
        QCOMPARE(login(c, "CLERK", "wrong", QString(), 2), statusBody(false, "密码或日期错误！"));
        // Still logged in: past the gate, an unknown word gets the empty frame.
        QCOMPARE(c.request(QStringLiteral("没有这个命令"), QString(), 3), QString());
        QCOMPARE(login(c, "CLERK", "秘密", QString(), 4), statusBody(true, "登录成功！"));
        QVERIFY(c.send(requestText(QStringLiteral("注销"), QString(), 5)));
        QVERIFY(c.waitDisconnected());
        QVERIFY(channelLogs().contains(QStringLiteral(" CLERK脱机！\r\n")));
    }

    void logOffFreesTheChannelForTheNextPeer()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(login(c, "ADMIN", "pw"), statusBody(true, "登录成功！"));
        QVERIFY(c.send(requestText(QStringLiteral("注销"), QString(), 8)));
        QVERIFY(c.waitDisconnected());
        QCOMPARE(c.readFor(50), QStringLiteral("<CmdID:008>") + statusBody(true, "脱机！"));
        WireClient next;
        QVERIFY(next.connectTo(server.port()));
        // The next peer starts behind the gate, not with the old login.
        QCOMPARE(next.request(QStringLiteral("没有这个命令")), QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n"));
    }

    void hugeNames()
    {
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        // Past the tag readers' limit: refused under its serial, not left
        // without an answer for the client to wait out.
        QVERIFY(c.send(requestText(QStringLiteral("登录"), element("用户名", QString(2100000, u'A')), 1)));
        QCOMPARE(c.readUntil(QStringLiteral("</CmdID:001>"), 10000),
                 QStringLiteral("<CmdID:001>") + statusBody(false, "用户名错误！") + QStringLiteral("</CmdID:001>"));
        // Two megabytes on the wire, a million characters: an unknown name.
        QCOMPARE(c.request(QStringLiteral("登录"), element("用户名", QString(1000000, u'名')), 2, 20000),
                 statusBody(false, "用户名错误！"));
        QCOMPARE(login(c, "ADMIN", "pw", QString(), 3), statusBody(true, "登录成功！"));
    }

    void missingOrMalformedOperatorFile()
    {
        QVERIFY(QFile::remove(server.path(QStringLiteral("USER.QEX"))));
        WireClient c;
        QVERIFY(c.connectTo(server.port()));
        QCOMPARE(login(c, "ADMIN", "pw"), statusBody(false, "用户名错误！"));
        QVERIFY(c.request(QStringLiteral("用户清单"), QString(), 2).contains(QStringLiteral("<ERROR>")));
        QVERIFY(server.writeBytes(QStringLiteral("USER.QEX"), QByteArray("<\x81\xfe<<操作员定义\x00\xff", 16)));
        QCOMPARE(login(c, "ADMIN", "pw", QString(), 3), statusBody(false, "用户名错误！"));
        writeOperators();
        QCOMPARE(login(c, "ADMIN", "pw", QString(), 4), statusBody(true, "登录成功！"));
    }
};

QTEST_GUILESS_MAIN(TestServerLogin)
#include "test_server_login.moc"
