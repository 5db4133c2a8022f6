// The login check, the digest and the rights test against a real operator
// database in a temporary folder, with the clock set by the test.
#include "ChannelHub.h"
#include "Clock.h"
#include "EngineSettings.h"
#include "FileCache.h"
#include "GbkCodec.h"
#include "OperatorLogin.h"
#include "OperatorTestData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace testdata;

class TestLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString oldCwd;
    std::unique_ptr<ChannelHub> hub;
    QDateTime clockNow;

    void writeFile(const QString &name, const QString &text)
    {
        QFile f(QDir(dir.path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(GbkCodec::encode(text));
    }
    QString readFile(const QString &name)
    {
        QFile f(QDir(dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? GbkCodec::decode(f.readAll()) : QString();
    }
    static QList<Operator> operators()
    {
        return {
            {QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")},
            {QStringLiteral("NOPW"), QString()},
            {QStringLiteral("IPONE"), QStringLiteral("pw"), {}, QStringLiteral("192.168.1.10")},
            {QStringLiteral("IPTWO"), QStringLiteral("pw"), {}, QStringLiteral("10.0.0.1,192.168.1.1")},
            {QStringLiteral("MACTWO"), QStringLiteral("pw"), {}, {}, QStringLiteral("12345678,87654321")},
            {QStringLiteral("MACANY"), QStringLiteral("pw"), {}, {}, QStringLiteral("?")},
            {QStringLiteral("HOURS"), QStringLiteral("pw"), {}, {}, {}, QStringLiteral("08:00,12:00")},
            {QStringLiteral("HOURSMAC"), QStringLiteral("pw"), {}, {}, QStringLiteral("1"), QStringLiteral("08:00")},
            {QStringLiteral("LONGPW"), QString(65, u'a')},
            {QStringLiteral("MAXPW"), QString(64, u'a')},
            {QStringLiteral("张三"), QStringLiteral("密码一")},
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        hub = std::make_unique<ChannelHub>();
        Clock::setSource([this] { return clockNow; });
    }
    void cleanupTestCase()
    {
        Clock::setSource({});
        hub.reset();
        QDir::setCurrent(oldCwd);
    }
    void init()
    {
        clockNow = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
        SetProdID(QString::fromUtf16(kDefaultProdId));
        writeFile(QStringLiteral("USER.QEX"), operatorFile(operators()));
        ResetFileCache();
    }

    void digestIsPinned_data()
    {
        QTest::addColumn<QString>("prod");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("digest");
        const QString p = QString::fromUtf16(kDefaultProdId);
        QTest::newRow("ascii") << p << "ADMIN" << "pw" << QDate(2026, 12, 26) << "AFA24A5598722D7B298A4756BF921755";
        QTest::newRow("no password: no terms") << p << "ADMIN" << "" << QDate(2026, 12, 26)
                                               << "ED6EBEF5886300E0486CC1C8A6D91DA9";
        QTest::newRow("chinese name and password") << "P" << QStringLiteral("张三") << QStringLiteral("密码一")
                                                   << QDate(2006, 3, 5) << "DC5BD431F997A4CF00D2B0D1052C6623";
        QTest::newRow("64 characters: largest products") << p << "OP" << QString(64, u'a') << QDate(2026, 1, 1)
                                                         << "50F42BCC239867C15ADBE98ED3A529E3";
    }
    void digestIsPinned()
    {
        QFETCH(QString, prod);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QDate, date);
        QFETCH(QString, digest);
        QCOMPARE(LoginDigest(prod, user, password, date), digest);
    }

    void checkLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("code");
        const QDate day(2026, 3, 5);
        const QTime t(10, 30);
        auto d = [day](const char16_t *u, const QString &pw) { return digestFor(QString::fromUtf16(u), pw, day); };
        const QString ip = QStringLiteral("192.168.1.1");
        QTest::newRow("accepted") << "ADMIN" << d(u"ADMIN", "pw") << ip << "" << t << 0;
        QTest::newRow("wrong password") << "ADMIN" << d(u"ADMIN", "px") << ip << "" << t << 2;
        QTest::newRow("digest of another day") << "ADMIN" << digestFor("ADMIN", "pw", day.addDays(-1)) << ip << "" << t << 2;
        QTest::newRow("other product identifier")
            << "ADMIN" << digestFor("ADMIN", "pw", day, "OTHER") << ip << "" << t << 2;
        QTest::newRow("lower-case digest") << "ADMIN" << d(u"ADMIN", "pw").toLower() << ip << "" << t << 2;
        QTest::newRow("not hexadecimal") << "ADMIN" << "zz-not-a-digest" << ip << "" << t << 2;
        QTest::newRow("no digest") << "ADMIN" << "" << ip << "" << t << 2;
        QTest::newRow("no such operator") << "NOBODY" << d(u"NOBODY", "pw") << ip << "" << t << 1;
        QTest::newRow("name with trailing blank") << "ADMIN " << d(u"ADMIN ", "pw") << ip << "" << t << 1;
        QTest::newRow("lower-case name") << "admin" << d(u"admin", "pw") << ip << "" << t << 1;
        // A field name is no operator, even though the flat lookup finds it.
        QTest::newRow("field name as login name") << "密码" << d(u"密码", "") << ip << "" << t << 1;
        QTest::newRow("item name as login name") << "操作员定义" << d(u"操作员定义", "") << ip << "" << t << 1;
        QTest::newRow("empty password") << "NOPW" << d(u"NOPW", "") << ip << "" << t << 0;
        QTest::newRow("chinese operator") << QStringLiteral("张三") << d(u"张三", QStringLiteral("密码一")) << ip << "" << t << 0;
        QTest::newRow("address not listed") << "IPONE" << d(u"IPONE", "pw") << ip << "" << t << 3;
        QTest::newRow("address not listed, wrong password") << "IPONE" << d(u"IPONE", "px") << ip << "" << t << 2;
        QTest::newRow("second listed address") << "IPTWO" << d(u"IPTWO", "pw") << ip << "" << t << 0;
        QTest::newRow("listed machine") << "MACTWO" << d(u"MACTWO", "pw") << ip << "12345678" << t << 0;
        QTest::newRow("second listed machine") << "MACTWO" << d(u"MACTWO", "pw") << ip << "87654321" << t << 0;
        QTest::newRow("part of a listed machine") << "MACTWO" << d(u"MACTWO", "pw") << ip << "1234567" << t << 5;
        QTest::newRow("no machine number") << "MACTWO" << d(u"MACTWO", "pw") << ip << "" << t << 5;
        QTest::newRow("machine not allowed over wrong password") << "MACTWO" << d(u"MACTWO", "px") << ip << "9" << t << 5;
        QTest::newRow("learn machine, none sent") << "MACANY" << d(u"MACANY", "pw") << ip << "" << t << 0;
        QTest::newRow("barred hour") << "HOURS" << d(u"HOURS", "pw") << ip << "" << QTime(8, 59) << 6;
        QTest::newRow("barred hour over wrong password") << "HOURS" << d(u"HOURS", "px") << ip << "" << QTime(12, 0) << 6;
        QTest::newRow("hour after a barred one") << "HOURS" << d(u"HOURS", "pw") << ip << "" << QTime(9, 0) << 0;
        QTest::newRow("barred hour over bad machine") << "HOURSMAC" << d(u"HOURSMAC", "px") << ip << "2" << QTime(8, 0) << 6;
        QTest::newRow("64-character password") << "MAXPW" << d(u"MAXPW", QString(64, u'a')) << ip << "" << t << 0;
        QTest::newRow("65-character password refused")
            << "LONGPW" << d(u"LONGPW", QString(65, u'a')) << ip << "" << t << 2;
    }
    void checkLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, digest);
        QFETCH(QString, ip);
        QFETCH(QString, mac);
        QFETCH(QTime, time);
        QFETCH(int, code);
        clockNow = QDateTime(QDate(2026, 3, 5), time);
        QCOMPARE(CheckLogin(*hub, user, digest, ip, mac), code);
    }

    void missingOrMalformedOperatorFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QString();
        QTest::newRow("no item") << QStringLiteral("<库说明></库说明>\r\n<ADMIN><密码>pw</密码></ADMIN>\r\n");
        QTest::newRow("garbage") << QStringLiteral("<<<操作员定义><ADMIN>\r\n\x01\x02</操作员");
    }
    void missingOrMalformedOperatorFile()
    {
        QFETCH(QString, text);
        QFile::remove(QStringLiteral("USER.QEX"));
        if (!text.isEmpty())
            writeFile(QStringLiteral("USER.QEX"), text);
        ResetFileCache();
        QCOMPARE(CheckLogin(*hub, "ADMIN", digestFor("ADMIN", "pw", clockNow.date()), "1.2.3.4", ""), 1);
    }

    void learnsAddressAndMachine()
    {
        writeFile(QStringLiteral("USER.QEX"),
                  operatorFile({{QStringLiteral("LEARN"), QStringLiteral("pw"), {}, QStringLiteral("?"), QStringLiteral("?")}}));
        const QString dg = digestFor("LEARN", "pw", clockNow.date());
        QCOMPARE(CheckLogin(*hub, "LEARN", digestFor("LEARN", "px", clockNow.date()), "10.1.1.1", "555"), 2);
        QVERIFY(readFile("USER.QEX").contains(QStringLiteral("<MAC地址>?</MAC地址>"))); // nothing learned
        QCOMPARE(CheckLogin(*hub, "LEARN", dg, "10.1.1.1", "555"), 0);
        const QString after = readFile("USER.QEX");
        QVERIFY(after.contains(QStringLiteral("<MAC地址>555</MAC地址>")));
        QVERIFY(after.contains(QStringLiteral("<IP地址>10.1.1.1</IP地址>")));
        QVERIFY(after.contains(QStringLiteral("<姓名>LEARN姓名</姓名>")));
        QCOMPARE(CheckLogin(*hub, "LEARN", dg, "10.1.1.2", "555"), 3);
        QCOMPARE(CheckLogin(*hub, "LEARN", dg, "10.1.1.1", "556"), 5);
    }

    void learningKeepsAnEditMadeMeanwhile()
    {
        writeFile(QStringLiteral("USER.QEX"),
                  operatorFile({{QStringLiteral("LEARN"), QStringLiteral("pw"), {}, QStringLiteral("?")}}));
        // Another channel's edit lands while the check waits in its first read.
        bool edited = false;
        EngineSettings::setYieldHandler([&] {
            if (edited)
                return;
            edited = true;
            QString t = readFile("USER.QEX");
            t.replace(QStringLiteral("<姓名>LEARN姓名</姓名>"), QStringLiteral("<姓名>新的名字，改过了</姓名>"));
            writeFile(QStringLiteral("USER.QEX"), t);
        });
        QTest::qWait(150); // past the yield's rate limit
        const int code = CheckLogin(*hub, "LEARN", digestFor("LEARN", "pw", clockNow.date()), "10.9.9.9", "");
        EngineSettings::setYieldHandler({});
        QVERIFY(edited);
        QCOMPARE(code, 0);
        const QString after = readFile("USER.QEX");
        QVERIFY2(after.contains(QStringLiteral("<姓名>新的名字，改过了</姓名>")), qPrintable(after));
        QVERIFY(after.contains(QStringLiteral("<IP地址>10.9.9.9</IP地址>")));
    }

    void hasRight_data()
    {
        QTest::addColumn<int>("operatorCount");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("held");
        QTest::newRow("listed") << 2 << "考勤登记\r\n用户管理\r\n" << "用户管理" << true;
        QTest::newRow("first line") << 2 << "用户管理\r\n考勤登记" << "用户管理" << true;
        QTest::newRow("part of a line") << 2 << "用户管理员\r\n" << "用户管理" << false;
        QTest::newRow("prefix of a line") << 2 << "用户管理\r\n" << "用户" << false;
        QTest::newRow("blank at end of line") << 2 << "用户管理 \r\n" << "用户管理" << false;
        QTest::newRow("empty list, single operator") << 1 << "" << "用户管理" << true;
        QTest::newRow("empty list, single operator, other right") << 1 << "" << "考勤登记" << false;
        QTest::newRow("empty list, two operators") << 2 << "" << "用户管理" << false;
        // The logged-in operator no longer in the file holds nothing, not even
        // the first start's right of the one operator left.
        QTest::newRow("operator deleted") << 0 << "用户管理" << "用户管理" << false;
    }
    void hasRight()
    {
        QFETCH(int, operatorCount);
        QFETCH(QString, list);
        QFETCH(QString, right);
        QFETCH(bool, held);
        // The list is read from the file as it stands when the right is asked.
        QList<Operator> ops{{QStringLiteral("A"), QStringLiteral("pw"), list}, {QStringLiteral("B"), QStringLiteral("pw")}};
        if (operatorCount == 0)
            ops = {{QStringLiteral("B"), QStringLiteral("pw")}};
        writeFile(QStringLiteral("USER.QEX"), operatorFile(ops.mid(0, qMax(1, operatorCount))));
        ResetFileCache();
        hub->SetUserName(3, QStringLiteral("A"));
        QCOMPARE(HasRight(*hub, 3, right), held);
        hub->SetUserName(3, QString());
        QVERIFY(!HasRight(*hub, 3, right)); // nobody logged in holds nothing
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "test_login.moc"
