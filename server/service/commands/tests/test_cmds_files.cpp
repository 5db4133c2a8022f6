// File commands and file transfer through the real server.

#include "CommandTestKit.h"
#include "FileTransfer.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <unistd.h>

using namespace cmdtest;

class FileCommandsTest : public QObject
{
    Q_OBJECT

private:
    Server s;
    std::unique_ptr<WireClient> c;

    QString download(const QString &name)
    {
        return c->request(QStringLiteral("下载文件"), tag(QStringLiteral("文件名"), name));
    }
    QString list(const QString &folder, const QString &pattern)
    {
        return c->request(QStringLiteral("数据库清单"),
                          tag(QStringLiteral("路径名"), folder) + tag(QStringLiteral("库文件说明"), pattern));
    }
    QString pair(const QString &word, const QString &from, const QString &to)
    {
        return c->request(word, tag(QStringLiteral("源文件名"), from) + tag(QStringLiteral("目标文件名"), to));
    }

private slots:
    void initTestCase()
    {
        s.fixture.setConfig(QStringLiteral("启动纪录"), QStringLiteral("1"));
        QVERIFY(s.start());
        c = s.admin();
        QVERIFY(c);
        QDir().mkpath(s.fixture.path(s.outside()));
        s.fixture.writeText(s.outside(QStringLiteral("secret.txt")), QStringLiteral("secret"));
        QVERIFY(QFile::link(s.fixture.path(s.outside()), s.fixture.path(QStringLiteral("outdir"))));
        QVERIFY(QFile::link(s.fixture.path(s.outside(QStringLiteral("secret.txt"))),
                            s.fixture.path(QStringLiteral("outfile.qex"))));
    }

    void serverFacts()
    {
        const QString date = c->request(QStringLiteral("读取日期"));
        QCOMPARE(date, QStringLiteral("<当前日期>") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                           + QStringLiteral("</当前日期>\r\n"));
        const QString time = c->request(QStringLiteral("读取时间"));
        QVERIFY2(QRegularExpression(QStringLiteral("^<当前时间>\\d\\d:\\d\\d:\\d\\d</当前时间>\r\n$")).match(time).hasMatch(),
                 qPrintable(time));
        QCOMPARE(c->request(QStringLiteral("访客IP地址")), QStringLiteral("<访客IP地址>127.0.0.1</访客IP地址>\r\n"));
        QCOMPARE(c->request(QStringLiteral("获取用户文件名")), QStringLiteral("<用户文件名>USER.QEX</用户文件名>\r\n"));
    }

    void listFiles_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("reply");
        const QString failed = err(QStringLiteral("操作错误"));
        QTest::newRow("qex of the folder") << QString() << QStringLiteral("*")
                                           << QStringLiteral("<文件清单>\r\na.qex\r\nB.QEX\r\nUSER.QEX\r\n</文件清单>\r\n");
        QTest::newRow("all files") << QStringLiteral("lst") << QStringLiteral("*.*")
                                   << QStringLiteral("<文件清单>\r\nc.qex\r\nnodot\r\nt.txt\r\n</文件清单>\r\n");
        QTest::newRow("question mark") << QStringLiteral(" lst\\ ") << QStringLiteral("?.txt")
                                       << QStringLiteral("<文件清单>\r\nt.txt\r\n</文件清单>\r\n");
        QTest::newRow("empty pattern") << QString() << QString() << failed;
        QTest::newRow("nothing found") << QStringLiteral("lst") << QStringLiteral("*.doc") << failed;
        QTest::newRow("parent") << QStringLiteral("..") << QStringLiteral("*") << failed;
        QTest::newRow("root") << QStringLiteral("\\") << QStringLiteral("*") << failed;
        QTest::newRow("drive") << QStringLiteral("C:") << QStringLiteral("*") << failed;
        QTest::newRow("climb") << QStringLiteral("lst\\..\\..") << QStringLiteral("*") << failed;
        QTest::newRow("pattern with folder") << QString() << QStringLiteral("lst\\*") << failed;
        QTest::newRow("link out") << QStringLiteral("outdir") << QStringLiteral("*.*") << failed;
        QTest::newRow("log folder") << QStringLiteral("LOG.REC\\00") << QStringLiteral("*.*") << failed;
    }
    void listFiles()
    {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QString, reply);
        s.fixture.writeText(QStringLiteral("a.qex"), QStringLiteral("x"));
        s.fixture.writeText(QStringLiteral("B.QEX"), QStringLiteral("x"));
        s.fixture.writeText(QStringLiteral(".hidden.qex"), QStringLiteral("x"));
        s.fixture.writeText(QStringLiteral("lst/c.qex"), QStringLiteral("x"));
        s.fixture.writeText(QStringLiteral("lst/t.txt"), QStringLiteral("x"));
        s.fixture.writeText(QStringLiteral("lst/nodot"), QStringLiteral("x"));
        s.fixture.writeText(QStringLiteral("LOG.REC/00/260101.log"), QStringLiteral("x"));
        QDir().mkpath(s.fixture.path(QStringLiteral("lst/sub.qex")));
        QCOMPARE(list(folder, pattern), reply);
    }

    void longListInPieces()
    {
        QString expected = QStringLiteral("<文件清单>\r\n");
        for (int i = 0; i < 1500; ++i) {
            const QString name = QStringLiteral("照片%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            s.fixture.writeBytes(QStringLiteral("many/") + name, "x");
            expected += name + QStringLiteral("\r\n");
        }
        QCOMPARE(list(QStringLiteral("many"), QStringLiteral("*.jpg")), expected + QStringLiteral("</文件清单>\r\n"));
    }

    void filePatterns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star") << QStringLiteral("260105.qex") << QStringLiteral("*.QEX") << true;
        QTest::newRow("no case") << QStringLiteral("员工.Qex") << QStringLiteral("员工.qEX") << true;
        QTest::newRow("question") << QStringLiteral("2601.qex") << QStringLiteral("26??.qex") << true;
        QTest::newRow("question needs one") << QStringLiteral("260.qex") << QStringLiteral("26??.qex") << false;
        QTest::newRow("star dot star, no dot") << QStringLiteral("README") << QStringLiteral("*.*") << true;
        QTest::newRow("inner star") << QStringLiteral("a-b-c.txt") << QStringLiteral("a*c.txt") << true;
        QTest::newRow("backtracking") << QStringLiteral("abcbd") << QStringLiteral("a*bd") << true;
        QTest::newRow("other extension") << QStringLiteral("x.qexx") << QStringLiteral("*.qex") << false;
    }
    void filePatterns()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(MatchesFilePattern(name, pattern), matches);
    }

    void downloadExact()
    {
        s.fixture.writeBytes(QStringLiteral("abc.txt"), "abc");
        QCOMPARE(download(QStringLiteral("abc.txt")),
                 QStringLiteral("<文件内容>616263</文件内容>\r\n<文件长度>3</文件长度>\r\n<文件校验和>126</文件校验和>\r\n"));
        QCOMPARE(download(QStringLiteral("nothere.txt")), err(QStringLiteral("访问错误")));
        QCOMPARE(download(QStringLiteral("lst")), err(QStringLiteral("访问错误")));
        QCOMPARE(c->request(QStringLiteral("上传文件"), uploadArgs(QStringLiteral("lst"), QByteArray("x"))),
                 err(QStringLiteral("访问错误")));
        s.fixture.writeBytes(QStringLiteral("empty.txt"), QByteArray());
        QCOMPARE(download(QStringLiteral("empty.txt")),
                 QStringLiteral("<文件内容></文件内容>\r\n<文件长度>0</文件长度>\r\n<文件校验和>0</文件校验和>\r\n"));
    }

    void unreadableFile()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        s.fixture.writeBytes(QStringLiteral("locked.txt"), "abc");
        QFile::setPermissions(s.fixture.path(QStringLiteral("locked.txt")), QFileDevice::WriteOwner);
        QCOMPARE(download(QStringLiteral("locked.txt")), err(QStringLiteral("访问错误")));
    }

    void refusedTransfers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("backslash") << QStringLiteral("\\etc\\passwd");
        QTest::newRow("parent") << QStringLiteral("..\\x");
        QTest::newRow("climb") << QStringLiteral("a\\..\\..\\x");
        QTest::newRow("drive") << QStringLiteral("C:x");
        QTest::newRow("link out") << QStringLiteral("outfile.qex");
        QTest::newRow("through folder link") << QStringLiteral("outdir\\secret.txt");
    }
    void refusedTransfers()
    {
        QFETCH(QString, name);
        QCOMPARE(download(name), err(QStringLiteral("访问错误")));
        QCOMPARE(c->request(QStringLiteral("上传文件"), uploadArgs(name, QByteArray("new"))),
                 err(QStringLiteral("文件名错误")));
        s.fixture.writeText(QStringLiteral("src.txt"), QStringLiteral("src"));
        QCOMPARE(pair(QStringLiteral("文件复制"), QStringLiteral("src.txt"), name), err(QStringLiteral("复制失败！")));
        QCOMPARE(pair(QStringLiteral("文件换名"), QStringLiteral("src.txt"), name), err(QStringLiteral("换名失败！")));
        QCOMPARE(pair(QStringLiteral("文件复制"), name, QStringLiteral("copy.txt")), err(QStringLiteral("复制失败！")));
        QCOMPARE(pair(QStringLiteral("文件换名"), name, QStringLiteral("copy.txt")), err(QStringLiteral("换名失败！")));
        QVERIFY(!s.exists(QStringLiteral("copy.txt")));
        QCOMPARE(s.fixture.readText(s.outside(QStringLiteral("secret.txt"))), QStringLiteral("secret"));
        QCOMPARE(QDir(s.fixture.path(s.outside())).entryList(QDir::Files), QStringList{QStringLiteral("secret.txt")});
    }

    void binaryRoundTrip()
    {
        QByteArray bytes(500 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (char &b : bytes)
            b = char(gen.bounded(256));
        QCOMPARE(c->request(QStringLiteral("上传文件"), uploadArgs(QStringLiteral("p1\\p2\\photo.jpg"), bytes), 1, 20000),
                 ok(QStringLiteral("上传成功")));
        QCOMPARE(s.fixture.readBytes(QStringLiteral("p1/p2/photo.jpg")), bytes);
        const QString reply = download(QStringLiteral("p1\\p2\\photo.jpg"));
        QCOMPARE(GetTagValue(reply, QStringLiteral("文件内容")).size(), bytes.size() * 2);
        QCOMPARE(QByteArray::fromHex(GetTagValue(reply, QStringLiteral("文件内容")).toLatin1()), bytes);
        QCOMPARE(GetTagValue(reply, QStringLiteral("文件长度")), QString::number(bytes.size()));
        QCOMPARE(GetTagValue(reply, QStringLiteral("文件校验和")), QString::number(byteSum(bytes), 16).toUpper());
    }

    void downloadSumNeverWraps()
    {
        // 8421504 bytes of FF sum to 7FFFFF80; the next FF would pass the
        // signed 32-bit range and is left out, the 7F after it still counts.
        QByteArray bytes(8421505, char(0xFF));
        bytes.append(char(0x7F));
        s.fixture.writeBytes(QStringLiteral("big.bin"), bytes);
        const QString reply = c->request(QStringLiteral("下载文件"), tag(QStringLiteral("文件名"), QStringLiteral("big.bin")), 1, 30000);
        QVERIFY(reply.endsWith(QStringLiteral("</文件内容>\r\n<文件长度>8421506</文件长度>\r\n<文件校验和>7FFFFFFF</文件校验和>\r\n")));
        QCOMPARE(reply.indexOf(QStringLiteral("</文件内容>")), QStringLiteral("<文件内容>").size() + bytes.size() * 2);
        QFile::remove(s.fixture.path(QStringLiteral("big.bin")));
    }

    void badUploads_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        const QString failed = err(QStringLiteral("上传错误"));
        const QString f = QStringLiteral("up.bin");
        QTest::newRow("lower-case checksum") << uploadArgs(f, QStringLiteral("FAFB"), QStringLiteral("2"), QStringLiteral("1f5"))
                                             << failed;
        QTest::newRow("wrong length") << uploadArgs(f, QStringLiteral("FAFB"), QStringLiteral("3"), QStringLiteral("1F5"))
                                      << failed;
        QTest::newRow("empty content") << uploadArgs(f, QString(), QStringLiteral("0"), QStringLiteral("0")) << failed;
    }
    void badUploads()
    {
        QFETCH(QString, args);
        QFETCH(QString, reply);
        s.fixture.writeBytes(QStringLiteral("up.bin"), "keep");
        QCOMPARE(c->request(QStringLiteral("上传文件"), args, 1, 20000), reply);
        QCOMPARE(s.fixture.readBytes(QStringLiteral("up.bin")), QByteArray("keep"));
    }

    void oversizedUpload()
    {
        // Dispatched on its head; the content then grows the request past the
        // length the tag readers accept.
        s.fixture.writeBytes(QStringLiteral("up.bin"), "keep");
        c->send(QStringLiteral("<命令>上传文件</命令><命令流水号>CmdID:009</命令流水号>")
                + tag(QStringLiteral("文件名"), QStringLiteral("up.bin")) + QStringLiteral("<文件内容>"));
        QThread::msleep(200);
        c->send(QString(2048002, u'A') + QStringLiteral("</文件内容>\r\n") + tag(QStringLiteral("文件长度"), QStringLiteral("1024001"))
                + tag(QStringLiteral("文件校验和"), QStringLiteral("0")));
        QCOMPARE(c->readUntil(QStringLiteral("</CmdID:009>"), 10000),
                 QStringLiteral("<CmdID:009>") + err(QStringLiteral("上传错误")) + QStringLiteral("</CmdID:009>"));
        QCOMPARE(s.fixture.readBytes(QStringLiteral("up.bin")), QByteArray("keep"));
    }

    void renameAndCopy()
    {
        s.fixture.writeText(QStringLiteral("one.txt"), QStringLiteral("one"));
        s.fixture.writeText(QStringLiteral("two.txt"), QStringLiteral("two"));
        QCOMPARE(pair(QStringLiteral("文件换名"), QStringLiteral("one.txt"), QStringLiteral("two.txt")),
                 err(QStringLiteral("换名失败！")));
        QCOMPARE(s.fixture.readText(QStringLiteral("one.txt")), QStringLiteral("one"));
        QCOMPARE(s.fixture.readText(QStringLiteral("two.txt")), QStringLiteral("two"));
        QCOMPARE(pair(QStringLiteral("文件换名"), QStringLiteral("one.txt"), QStringLiteral("nofolder\\one.txt")),
                 err(QStringLiteral("换名失败！")));
        QCOMPARE(pair(QStringLiteral("文件换名"), QStringLiteral("none.txt"), QStringLiteral("x.txt")),
                 err(QStringLiteral("换名失败！")));
        QCOMPARE(pair(QStringLiteral("文件复制"), QStringLiteral("one.txt"), QStringLiteral("two.txt")),
                 ok(QStringLiteral("复制成功")));
        QCOMPARE(s.fixture.readText(QStringLiteral("two.txt")), QStringLiteral("one"));
        QCOMPARE(pair(QStringLiteral("文件复制"), QStringLiteral("none.txt"), QStringLiteral("x.txt")),
                 err(QStringLiteral("复制失败！")));
        QDir().mkpath(s.fixture.path(QStringLiteral("moved")));
        QCOMPARE(pair(QStringLiteral("文件换名"), QStringLiteral("one.txt"), QStringLiteral("moved\\1.txt")),
                 ok(QStringLiteral("换名成功")));
        QVERIFY(!s.exists(QStringLiteral("one.txt")));
        QCOMPARE(s.fixture.readText(QStringLiteral("moved/1.txt")), QStringLiteral("one"));
    }

    void copiedDatabaseIsReadFresh()
    {
        // Same length, same second: only forgetting the cached copy shows the new text.
        s.fixture.writeText(QStringLiteral("c1.qex"), QStringLiteral("<甲>\r\n<r>AAAA</r>\r\n</甲>\r\n"));
        s.fixture.writeText(QStringLiteral("c2.qex"), QStringLiteral("<甲>\r\n<r>BBBB</r>\r\n</甲>\r\n"));
        QCOMPARE(c->request(QStringLiteral("读取记录"), dbArgs(QStringLiteral("c2.qex"), QStringLiteral("甲"), QStringLiteral("r"))),
                 QStringLiteral("<r>BBBB</r>\r\n"));
        QCOMPARE(pair(QStringLiteral("文件复制"), QStringLiteral("c1.qex"), QStringLiteral("c2.qex")), ok(QStringLiteral("复制成功")));
        QCOMPARE(c->request(QStringLiteral("读取记录"), dbArgs(QStringLiteral("c2.qex"), QStringLiteral("甲"), QStringLiteral("r"))),
                 QStringLiteral("<r>AAAA</r>\r\n"));
    }

    // Runs last: the status lines of the commands above, in the channel logs.
    void statusLines()
    {
        QString logs;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log");
        for (const QString &ch : QDir(s.fixture.path(QStringLiteral("LOG.REC"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            logs += s.text(QStringLiteral("LOG.REC/") + ch + u'/' + today);
        for (const QString &line : {QStringLiteral(" ADMIN:读取日期\r\n"), QStringLiteral(" ADMIN:返回IP地址127.0.0.1\r\n"),
                                    QStringLiteral(" ADMIN:返回用户文件名:USER.QEX\r\n"), QStringLiteral(" ADMIN:库文件清单*\r\n"),
                                    QStringLiteral(" ADMIN:路径或库名错误！\r\n"), QStringLiteral(" ADMIN:下载文件abc.txt\r\n"),
                                    QStringLiteral(" ADMIN:不能下载文件！\r\n"), QStringLiteral(" ADMIN:成功上传文件p1\\p2\\photo.jpg\r\n"),
                                    QStringLiteral(" ADMIN:文件上传失败！\r\n"),
                                    QStringLiteral(" ADMIN:文件更名成功：one.txt->moved\\1.txt\r\n"),
                                    QStringLiteral(" ADMIN:文件更名失败：one.txt->two.txt\r\n"),
                                    QStringLiteral(" ADMIN:文件复制成功：one.txt->two.txt\r\n"),
                                    QStringLiteral(" ADMIN:文件复制失败：none.txt->x.txt\r\n")})
            QVERIFY2(logs.contains(line), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(FileCommandsTest)
#include "test_cmds_files.moc"
