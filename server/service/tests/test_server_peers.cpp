// Hostile and careless peers against the real server on loopback: requests
// that carry more than one command, bytes that are no GBK text, an operator
// deleted while logged in, pipelining channels, a trace flooded before login
// and the temporary files of writes a kill cut short. Each is refused or
// harmless, and the files stay as they were.
#include "FloodPeer.h"
#include "GbkCodec.h"
#include "OperatorTestData.h"
#include "ServerFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <memory>

using namespace testdata;

namespace {

const QString kGate = QStringLiteral("<ERROR>请重新登录！</ERROR>\r\n");
const QString kNotes = QStringLiteral("<库说明>\r\n</库说明>\r\n<甲>\r\n<R>\r\n<说明>old</说明>\r\n</R>\r\n</甲>\r\n");
const QString kVictim = QStringLiteral("<库说明>\r\n</库说明>\r\n<乙>\r\n<V>\r\nkeep\r\n</V>\r\n</乙>\r\n");

QString crlfElement(const QString &tag, const QString &value)
{
    return element(tag, value) + QStringLiteral("\r\n");
}

QString dbArgs(const QString &file, const QString &item = QString(), const QString &record = QString())
{
    QString a = crlfElement(QStringLiteral("库文件名"), file);
    if (!item.isNull())
        a += crlfElement(QStringLiteral("项目名"), item);
    if (!record.isNull())
        a += crlfElement(QStringLiteral("记录"), record);
    return a;
}

QString framed(int serial, const QString &body)
{
    const QString id = QStringLiteral("CmdID:%1").arg(serial, 3, 10, QLatin1Char('0'));
    return u'<' + id + u'>' + body + QStringLiteral("</") + id + u'>';
}

// Every file below the folder with its bytes, the channel logs left out.
QMap<QString, QByteArray> folderContent(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (name.startsWith(QStringLiteral("LOG.REC/")))
            continue;
        QFile f(path);
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

QString todaysLog(const ServerFixture &server, int ch)
{
    return server.path(QStringLiteral("LOG.REC/%1/").arg(ch, 2, 10, QLatin1Char('0'))
                       + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log"));
}

// Whether the server working in the fixture's folder holds the file open.
bool serverHolds(const ServerFixture &server, const QString &file)
{
    const QString folder = QFileInfo(server.dir()).canonicalFilePath();
    for (qint64 pid : flood::childPids()) {
        const QString proc = QStringLiteral("/proc/%1").arg(pid);
        if (QFileInfo(proc + QStringLiteral("/cwd")).canonicalFilePath() != folder)
            continue;
        for (const QFileInfo &fd : QDir(proc + QStringLiteral("/fd")).entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget() == file)
                return true;
    }
    return false;
}

} // namespace

class TestServerPeers : public QObject
{
    Q_OBJECT

    ServerFixture server;

    std::unique_ptr<WireClient> loggedIn(const QString &user, const QString &password)
    {
        auto c = std::make_unique<WireClient>();
        if (!c->connectTo(server.port()))
            return nullptr;
        if (c->request(QStringLiteral("登录"), loginArgs(user, digestFor(user, password)), 250)
            != statusBody(true, QStringLiteral("登录成功！")))
            return nullptr;
        return c;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.writeText(QStringLiteral("USER.QEX"),
                                 operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")},
                                               {QStringLiteral("CLERK"), QStringLiteral("pw"), QStringLiteral("考勤登记")},
                                               {QStringLiteral("TEMP"), QStringLiteral("pw"), QStringLiteral("考勤登记")}})));
        QVERIFY(server.writeText(QStringLiteral("notes.qex"), kNotes));
        QVERIFY(server.writeText(QStringLiteral("victim.qex"), kVictim));
        QVERIFY(server.start());
    }

    void requestThatIsNotOneCommandRunsNothing_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reply");

        const QString head = QStringLiteral("<命令>%1</命令>\r\n");
        const QString serial = QStringLiteral("<命令流水号>CmdID:005</命令流水号>\r\n");
        const QString notesR = dbArgs(QStringLiteral("notes.qex"), QStringLiteral("甲"), QStringLiteral("R"));
        const QString saveError = framed(5, statusBody(false, QStringLiteral("记录保存错误！")));
        const auto wire = [](const QString &text) { return GbkCodec::encodeWire(text); };
        const auto value = [](const QString &v) { return crlfElement(QStringLiteral("记录值"), v); };

        QTest::newRow("value carries a second command")
            << "ADMIN"
            << wire(head.arg(QStringLiteral("修改记录")) + notesR
                    + value(QStringLiteral("<说明>hello <命令>删除数据库</命令>\r\n<库文件名>victim.qex</库文件名>\r\n</说明>"))
                    + serial)
            << saveError;
        // The value's own serial close would end the request early: the
        // rest of the send then holds a second command and a second serial.
        QTest::newRow("value closes the serial and carries a command")
            << "ADMIN"
            << wire(head.arg(QStringLiteral("修改记录")) + notesR
                    + value(QStringLiteral("x</命令流水号>\r\n<命令>删除数据库</命令>\r\n<库文件名>victim.qex</库文件名>\r\n"
                                           "<命令流水号>CmdID:006</命令流水号>\r\n"))
                    + serial)
            << statusBody(false, QStringLiteral("记录保存错误！"));
        QTest::newRow("clerk's own password carries a command")
            << "CLERK"
            << wire(head.arg(QStringLiteral("修改记录")) + dbArgs(QStringLiteral("USER.QEX"), QStringLiteral("操作员定义"), QStringLiteral("CLERK"))
                    + value(QStringLiteral("<密码>x<命令>删除数据库</命令><库文件名>victim.qex</库文件名></密码>")) + serial)
            << saveError;
        QTest::newRow("arguments behind the serial")
            << "ADMIN" << wire(head.arg(QStringLiteral("删除数据库")) + serial + dbArgs(QStringLiteral("victim.qex")))
            << framed(5, statusBody(false, QStringLiteral("数据库文件名非法！")));
        QTest::newRow("a second serial close")
            << "ADMIN" << wire(head.arg(QStringLiteral("删除数据库")) + dbArgs(QStringLiteral("victim.qex")) + serial + QStringLiteral("</命令流水号>\r\n"))
            << framed(5, statusBody(false, QStringLiteral("数据库文件名非法！")));

        // Bytes that are no GBK text, in a name.
        const QByteArray createHead = GbkCodec::encode(head.arg(QStringLiteral("创建记录")) + QStringLiteral("<库文件名>a"));
        const QByteArray createTail = GbkCodec::encode(QStringLiteral("b.qex</库文件名>\r\n") + crlfElement(QStringLiteral("项目名"), QStringLiteral("甲"))
                                                       + crlfElement(QStringLiteral("记录"), QStringLiteral("R")) + value(QStringLiteral("v")) + serial)
            + '\0';
        QTest::newRow("NUL in a file name") << "ADMIN" << createHead + '\0' + createTail
                                            << framed(5, statusBody(false, QStringLiteral("记录增加错误！")));
        QTest::newRow("NUL before a lead byte in a file name")
            << "ADMIN" << createHead + QByteArray("\0\xD6\xD0", 3) + createTail
            << framed(5, statusBody(false, QStringLiteral("记录增加错误！")));
        const QByteArray modifyHead = GbkCodec::encode(head.arg(QStringLiteral("修改记录")) + dbArgs(QStringLiteral("notes.qex"), QStringLiteral("甲"))
                                                       + QStringLiteral("<记录>R"));
        const QByteArray modifyTail = GbkCodec::encode(QStringLiteral("</记录>\r\n") + value(QStringLiteral("<说明>new</说明>")) + serial) + '\0';
        for (const char *pair : {"\xFE\x7F", "\x81\x30", "\xA1\x20", "\x81"}) {
            const QByteArray bytes(pair);
            QTest::newRow(qPrintable(QStringLiteral("record name ending in ") + QString::fromLatin1(bytes.toHex(' ')).toUpper()))
                << "ADMIN" << modifyHead + bytes + modifyTail << saveError;
        }

        QTest::newRow("past the length the tag readers take")
            << "ADMIN"
            << wire(head.arg(QStringLiteral("修改记录")) + notesR + value(QString(2048000, u'x')) + serial) << saveError;
    }
    void requestThatIsNotOneCommandRunsNothing()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reply);
        const auto before = folderContent(server.dir());
        auto c = loggedIn(user, QStringLiteral("pw"));
        QVERIFY(c);
        QVERIFY(c->sendBytes(bytes));
        QString got = c->readUntil(reply, 15000);
        got += c->readFor(300); // and nothing after it
        QCOMPARE(got, reply);
        QCOMPARE(folderContent(server.dir()), before);
        // The channel serves on.
        QCOMPARE(c->request(QStringLiteral("读取记录"), dbArgs(QStringLiteral("notes.qex"), QStringLiteral("甲"), QStringLiteral("R")), 7),
                 QStringLiteral("<R>\r\n<说明>old</说明>\r\n</R>\r\n"));
    }

    // A stray lead byte in a file keeps the line end behind it: the record
    // reads with a mark where the byte stood, and a write of another record
    // changes nothing around it.
    void strayLeadByteInAFileEatsNothing()
    {
        const auto bytes = [](const char *stray) {
            return GbkCodec::encode(u"<库说明>\r\n</库说明>\r\n<甲>\r\n<r1>\r\nx") + QByteArray(stray)
                + GbkCodec::encode(u"\r\n</r1>\r\n<r2>\r\ny\r\n</r2>\r\n</甲>\r\n");
        };
        QVERIFY(server.writeBytes(QStringLiteral("stray.qex"), bytes("\x81")));
        auto c = loggedIn(QStringLiteral("ADMIN"), QStringLiteral("pw"));
        QVERIFY(c);
        QCOMPARE(c->request(QStringLiteral("读取记录"), dbArgs(QStringLiteral("stray.qex"), QStringLiteral("甲"), QStringLiteral("r1")), 20),
                 QStringLiteral("<r1>\r\nx?\r\n</r1>\r\n"));
        QCOMPARE(c->request(QStringLiteral("修改记录"), dbArgs(QStringLiteral("stray.qex"), QStringLiteral("甲"), QStringLiteral("r2"))
                                + crlfElement(QStringLiteral("记录值"), QStringLiteral("\r\nz\r\n")), 21),
                 statusBody(true, QStringLiteral("记录设定成功")));
        QByteArray expected = bytes("?");
        expected.replace(GbkCodec::encode(u"\r\ny\r\n"), GbkCodec::encode(u"\r\nz\r\n"));
        QCOMPARE(server.readBytes(QStringLiteral("stray.qex")), expected);
        QCOMPARE(c->request(QStringLiteral("记录清单"), dbArgs(QStringLiteral("stray.qex"), QStringLiteral("甲")), 22),
                 QStringLiteral("<记录清单>\r\nr1\r\nr2\r\n</记录清单>\r\n"));
    }

    void deletedOperatorIsLoggedOffAtHisNextRequest()
    {
        auto first = loggedIn(QStringLiteral("TEMP"), QStringLiteral("pw"));
        auto second = loggedIn(QStringLiteral("TEMP"), QStringLiteral("pw"));
        auto admin = loggedIn(QStringLiteral("ADMIN"), QStringLiteral("pw"));
        QVERIFY(first && second && admin);
        const QString create = dbArgs(QStringLiteral("temp.qex"), QStringLiteral("甲"), QStringLiteral("T"))
            + crlfElement(QStringLiteral("记录值"), QStringLiteral("x"));
        QCOMPARE(first->request(QStringLiteral("创建记录"), create, 10), statusBody(true, QStringLiteral("记录增加成功")));

        QCOMPARE(admin->request(QStringLiteral("删除记录"), dbArgs(QStringLiteral("USER.QEX"), QStringLiteral("操作员定义"), QStringLiteral("TEMP")), 11),
                 statusBody(true, QStringLiteral("记录删除成功")));
        const auto before = folderContent(server.dir());
        const QString change = dbArgs(QStringLiteral("notes.qex"), QStringLiteral("甲"), QStringLiteral("R"))
            + crlfElement(QStringLiteral("记录值"), QStringLiteral("<说明>new</说明>"));
        QCOMPARE(first->request(QStringLiteral("修改记录"), change, 12), kGate);
        // The login is gone, not only refused once.
        QCOMPARE(first->request(QStringLiteral("读取日期"), QString(), 13), kGate);
        QCOMPARE(second->request(QStringLiteral("删除数据库"), dbArgs(QStringLiteral("temp.qex")), 14), kGate);
        QCOMPARE(second->request(QStringLiteral("登录"), loginArgs(QStringLiteral("TEMP"), digestFor(QStringLiteral("TEMP"), QStringLiteral("pw"))), 15),
                 statusBody(false, QStringLiteral("用户名错误！")));
        QCOMPARE(folderContent(server.dir()), before);
        QVERIFY(admin->request(QStringLiteral("读取日期"), QString(), 16).contains(QStringLiteral("<当前日期>")));
    }

    void pipelinedChannelsKeepTheirOrder()
    {
        constexpr int kRequests = 200;
        std::vector<std::unique_ptr<WireClient>> peers;
        for (int i = 0; i < 3; ++i) {
            peers.push_back(loggedIn(QStringLiteral("CLERK"), QStringLiteral("pw")));
            QVERIFY(peers.back());
        }
        const QString read = dbArgs(QStringLiteral("notes.qex"), QStringLiteral("甲"), QStringLiteral("R"));
        for (auto &p : peers) {
            QByteArray all;
            for (int i = 1; i <= kRequests; ++i)
                all += GbkCodec::encodeWire(requestText(i % 2 ? QStringLiteral("读取日期") : QStringLiteral("读取记录"), read, i));
            QVERIFY(p->sendBytes(all));
        }
        for (auto &p : peers) {
            const QString got = p->readUntil(QStringLiteral("</CmdID:200>"), 30000);
            for (int i = 1; i <= kRequests; ++i) {
                const QString id = QStringLiteral("CmdID:%1").arg(i, 3, 10, QLatin1Char('0'));
                const qsizetype at = got.indexOf(u'<' + id + u'>');
                QVERIFY2(at >= 0 && got.indexOf(QStringLiteral("</") + id + u'>', at) > at, qPrintable(id));
                QVERIFY2(i == 1 || at > got.indexOf(QStringLiteral("</CmdID:%1>").arg(i - 1, 3, 10, QLatin1Char('0'))), qPrintable(id));
            }
        }
    }

    void traceBeforeLoginIsBounded()
    {
        ServerFixture traced;
        traced.setConfig(QStringLiteral("启动纪录"), QStringLiteral("1"));
        QVERIFY(traced.writeText(QStringLiteral("USER.QEX"),
                                 operatorFile({{QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("用户管理")}})));
        QVERIFY(traced.start());
        QTest::qWait(1300); // the start-up probe's channel is free again
        WireClient c;
        QVERIFY(c.connectTo(traced.port()));
        // Without the bound every request writes two lines: about 240 KB.
        constexpr int kRequests = 5000;
        QByteArray all;
        for (int i = 0; i < kRequests; ++i)
            all += GbkCodec::encodeWire(requestText(QStringLiteral("读取记录"), QString(), i % 250));
        all += GbkCodec::encodeWire(requestText(QStringLiteral("读取记录"), QString(), 900));
        QVERIFY(c.sendBytes(all));
        QVERIFY(c.readUntil(QStringLiteral("</CmdID:900>"), 30000).endsWith(QStringLiteral("</CmdID:900>")));
        const QString log = todaysLog(traced, 0);
        const qint64 size = QFileInfo(log).size();
        QVERIFY2(size > 0 && size < 32 * 1024, qPrintable(QString::number(size)));
        QVERIFY(GbkCodec::decode(traced.readBytes(QDir(traced.dir()).relativeFilePath(log))).contains(QStringLiteral("登录前跟踪记录过多")));

        // Logged in, the lines come again; the log stays open between them.
        QCOMPARE(c.request(QStringLiteral("登录"), loginArgs(QStringLiteral("ADMIN"), digestFor(QStringLiteral("ADMIN"), QStringLiteral("pw"))), 251),
                 statusBody(true, QStringLiteral("登录成功！")));
        QVERIFY(GbkCodec::decode(traced.readBytes(QDir(traced.dir()).relativeFilePath(log))).contains(QStringLiteral("ADMIN登录成功！")));
        QVERIFY(serverHolds(traced, QFileInfo(log).canonicalFilePath()));

        // A log folder removed meanwhile is made again.
        QVERIFY(QDir(traced.path(QStringLiteral("LOG.REC"))).removeRecursively());
        QTest::qWait(1300); // the channel watch lets the removed file go
        QVERIFY(c.request(QStringLiteral("读取日期"), QString(), 252).contains(QStringLiteral("<当前日期>")));
        QVERIFY(GbkCodec::decode(traced.readBytes(QDir(traced.dir()).relativeFilePath(log))).contains(QStringLiteral(" 开始执行命令")));
    }

    void leftoversOfCutWritesGoAtStart()
    {
        ServerFixture fresh;
        const QByteArray copy(800 * 1024, 'x');
        const QStringList leftovers = {QStringLiteral(".notes.qex.tmp1a2b3c4d"), QStringLiteral(".USER.BAK.tmp9"),
                                       QStringLiteral("照片/.0001.jpg.tmpabc")};
        const QStringList kept = {QStringLiteral("notes.tmp"), QStringLiteral(".hidden"), QStringLiteral(".a.qex.tmpxyz"),
                                  QStringLiteral("a.qex.tmp12"), QStringLiteral("照片/0001.jpg")};
        for (const QString &f : leftovers + kept)
            QVERIFY(fresh.writeBytes(f, copy));
        QVERIFY(fresh.start());
        for (const QString &f : leftovers)
            QVERIFY2(!QFileInfo::exists(fresh.path(f)), qPrintable(f));
        for (const QString &f : kept)
            QVERIFY2(QFileInfo(fresh.path(f)).size() == copy.size(), qPrintable(f));
    }
};

QTEST_GUILESS_MAIN(TestServerPeers)
#include "test_server_peers.moc"
