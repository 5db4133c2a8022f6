// The pieces of the connection that need no socket: filing arrivals into the
// ring and joining replies, trace masking, the request texts, the file
// transfer's hexadecimal form and the machine number's arithmetic.
#include "ClientLogin.h"
#include "FileTransfer.h"
#include "ReceiveRing.h"
#include "ReplyKind.h"
#include "ServApi.h"
#include "TraceText.h"

#include <QtTest>

using Replies = QMap<int, QString>;

class NetUnitsTest : public QObject
{
    Q_OBJECT
private slots:
    void ringJoinsReplies_data();
    void ringJoinsReplies();
    void ringSpreadsLongReplyOverSlots();
    void ringKeepsStrayText();
    void ringDeliversEmptyBody();
    void cutSerialTag_data();
    void cutSerialTag();
    void maskSecrets_data();
    void maskSecrets();
    void traceKeepsTail();
    void traceMasksAcrossPieces_data();
    void traceMasksAcrossPieces();
    void requestChecks();
    void hexForm_data();
    void hexForm();
    void machineNumber_data();
    void machineNumber();
    void replyKinds_data();
    void replyKinds();
};

// Arrivals (separated by "|") and the replies expected per serial.
void NetUnitsTest::ringJoinsReplies_data()
{
    QTest::addColumn<QStringList>("arrivals");
    QTest::addColumn<Replies>("expected");

    QTest::newRow("whole") << QStringList{"<CmdID:007>body</CmdID:007>"} << Replies{{7, "body"}};
    QTest::newRow("split body") << QStringList{"<CmdID:007>bo", "dy</CmdID:007>"}
                                << Replies{{7, "body"}};
    QTest::newRow("two in one arrival")
        << QStringList{"<CmdID:001>one</CmdID:001><CmdID:002>two</CmdID:002>"}
        << Replies{{1, "one"}, {2, "two"}};
    // The header of the second reply is cut between two arrivals.
    QTest::newRow("cut header after reply") << QStringList{"<CmdID:001>one</CmdID:001><Cmd", "ID:002>two</CmdID:002>"}
                                            << Replies{{1, "one"}, {2, "two"}};
    QTest::newRow("cut header behind open reply")
        << QStringList{"<CmdID:001>one", "</CmdID:001>", "junk<CmdI", "D:002>two</CmdID:002>"}
        << Replies{{1, "one"}, {2, "two"}};
    QTest::newRow("cut closing tag") << QStringList{"<CmdID:003>abc</Cm", "dID:003>"}
                                     << Replies{{3, "abc"}};
    QTest::newRow("cut in digits") << QStringList{"<CmdID:2", "55>x</CmdID:25", "5>"}
                                   << Replies{{255, "x"}};
    QTest::newRow("body with angle") << QStringList{"<CmdID:004>a<b</CmdID:004>"}
                                     << Replies{{4, "a<b"}};
    QTest::newRow("framed pieces") << QStringList{"<CmdID:010>", "<SUCCESS>\r\nok\r\n</SUCCESS>\r\n", "</CmdID:010>"}
                                   << Replies{{10, "<SUCCESS>\r\nok\r\n</SUCCESS>\r\n"}};
}

void NetUnitsTest::ringJoinsReplies()
{
    QFETCH(QStringList, arrivals);
    QFETCH(Replies, expected);
    ReceiveRing ring;
    ResponseArray table;
    for (const QString &a : arrivals)
        ring.file(a);
    ring.join(table, {});
    for (int s = 0; s < 256; ++s) {
        QCOMPARE(table[s].arrived, expected.contains(s));
        if (expected.contains(s))
            QCOMPARE(table[s].text, expected.value(s));
    }
    // A delivered reply leaves nothing of itself behind.
    for (int i = 0; i < ReceiveRing::kSlots; ++i)
        QVERIFY2(!ring.slot(i).contains("CmdID:"), qPrintable(ring.slot(i)));
}

void NetUnitsTest::ringSpreadsLongReplyOverSlots()
{
    ReceiveRing ring;
    ResponseArray table;
    const QString chunk(15000, u'x');
    ring.file("<CmdID:042>" + chunk);
    for (int i = 0; i < 4; ++i)
        ring.file(chunk);
    ring.file(QStringLiteral("尾</CmdID:042>rest"));
    // Past 20000 characters a slot takes no more: the reply spans slots.
    QVERIFY(ring.current() >= 2);
    ring.join(table, {});
    QVERIFY(table[42].arrived);
    QCOMPARE(table[42].text, chunk.repeated(5) + QStringLiteral("尾"));
    QCOMPARE(ring.slot(ring.current()), QStringLiteral("rest"));
}

void NetUnitsTest::ringKeepsStrayText()
{
    ReceiveRing ring;
    ResponseArray table;
    ring.file("noise before any reply");
    ring.file("<CmdID:005>open and never closed");
    ring.join(table, {});
    for (const ResponseEntry &e : table)
        QVERIFY(!e.arrived);
    QCOMPARE(ring.slot(0), QStringLiteral("noise before any reply"));
}

void NetUnitsTest::ringDeliversEmptyBody()
{
    ReceiveRing ring;
    ResponseArray table;
    ring.file("<CmdID:009></CmdID:009>");
    ring.join(table, {});
    QVERIFY(table[9].arrived);
    QVERIFY(table[9].text.isEmpty());
}

void NetUnitsTest::cutSerialTag_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("cut");
    QTest::newRow("lt") << "<" << true;
    QTest::newRow("open part") << "<Cmd" << true;
    QTest::newRow("close part") << "</CmdID:0" << true;
    QTest::newRow("digits") << "<CmdID:123" << true;
    QTest::newRow("complete") << "<CmdID:123>" << false;
    QTest::newRow("other tag") << "<SUC" << false;
    QTest::newRow("four digits") << "<CmdID:1234" << false;
    QTest::newRow("letter after colon") << "<CmdID:x" << false;
    QTest::newRow("plain") << "abc" << false;
}

void NetUnitsTest::cutSerialTag()
{
    QFETCH(QString, tail);
    QFETCH(bool, cut);
    QCOMPARE(IsCutSerialTag(tail), cut);
}

void NetUnitsTest::maskSecrets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::newRow("none") << "<用户名>A</用户名>" << "<用户名>A</用户名>";
    QTest::newRow("digest") << "<用户名>A</用户名>\r\n<密码>0123ABCD</密码>\r\n"
                            << "<用户名>A</用户名>\r\n<密码>******</密码>\r\n";
    QTest::newRow("two") << "<密码>x</密码><密码>yy</密码>" << "<密码>******</密码><密码>******</密码>";
    QTest::newRow("open to end") << "<密码>secret and more" << "<密码>******";
}

void NetUnitsTest::maskSecrets()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(MaskSecrets(text), masked);
}

void NetUnitsTest::traceKeepsTail()
{
    const QString old = QString(kTraceKeep, u'a') + "tail";
    const QString t = AppendedTrace(old, "<密码>p</密码>");
    QCOMPARE(t.size(), kTraceKeep + QString("<密码>******</密码>").size());
    QVERIFY(t.endsWith("tail<密码>******</密码>"));
}

void NetUnitsTest::traceMasksAcrossPieces_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("box");
    QTest::newRow("value cut") << QStringList{"<a>1</a><密码>sec", "ret</密码><b>2</b>"}
                               << "<a>1</a><密码>******</密码><b>2</b>";
    QTest::newRow("value over three pieces") << QStringList{"<密码>s", "ecr", "et</密码>x"}
                                             << "<密码>******</密码>x";
    QTest::newRow("opening tag cut") << QStringList{"<a>1</a><密", "码>secret</密码>"}
                                     << "<a>1</a><密码>******</密码>";
    QTest::newRow("value starts in the next piece") << QStringList{"<密码>", "secret</密码>"}
                                                    << "<密码>******</密码>";
    QTest::newRow("closing tag cut") << QStringList{"<密码>secret</密", "码>tail"} << "<密码>******</密码>tail";
    QTest::newRow("second password after a closed one")
        << QStringList{"<密码>a</密码><密码>b", "c</密码>"} << "<密码>******</密码><密码>******</密码>";
    QTest::newRow("open at the end of a full box")
        << QStringList{QString(kTraceKeep, u'a') + "<密码>se", "cret</密码>"}
        << QString(kTraceKeep - 10, u'a') + "<密码>******</密码>";
}

void NetUnitsTest::traceMasksAcrossPieces()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, box);
    QString text;
    for (const QString &piece : pieces)
        text = AppendedTrace(text, piece);
    QCOMPARE(text.right(box.size()), box);
    QVERIFY(!text.contains("sec") && !text.contains("ret") && !text.contains("ecr"));
}

void NetUnitsTest::requestChecks()
{
    QCOMPARE(SerialLine(7), QStringLiteral("<命令流水号>CmdID:007</命令流水号>\r\n"));
    QCOMPARE(SerialLine(255), QStringLiteral("<命令流水号>CmdID:255</命令流水号>\r\n"));
    QVERIFY(ValueIsSafe("photo\\a.jpg", "文件名"));
    QVERIFY(!ValueIsSafe("x</文件名>y", "文件名"));
    QVERIFY(!ValueIsSafe("x<命令>删除数据库</命令>", "记录值"));
    QVERIFY(!ValueIsSafe("</命令流水号>", "记录值"));
    QVERIFY(NameIsSafe(QStringLiteral("员工\\0001.jpg")));
    QVERIFY(!NameIsSafe("a<b"));
    QVERIFY(!NameIsSafe("a>b"));
    QVERIFY(RequestIsSafe(QStringLiteral("<命令>读取日期</命令>\r\n")));
    QVERIFY(!RequestIsSafe(QStringLiteral("读取日期")));
    QVERIFY(!RequestIsSafe(QStringLiteral("<命令>读取日期</命令><命令>注销</命令>")));
    QVERIFY(!RequestIsSafe(QStringLiteral("<命令>读取日期</命令>") + SerialLine(1)));
}

void NetUnitsTest::hexForm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("sum");
    QTest::newRow("abc") << QByteArray("abc") << "616263" << "126";
    QTest::newRow("low and high") << QByteArray::fromHex("000FF0FF") << "000FF0FF" << "1FE";
    QTest::newRow("empty") << QByteArray() << "" << "0";
}

void NetUnitsTest::hexForm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QFETCH(QString, sum);
    QCOMPARE(HexOfBytes(bytes), hex);
    QByteArray back;
    qint64 s = -1;
    QVERIFY(BytesOfHex(hex, back, s));
    QCOMPARE(back, bytes);
    QCOMPARE(HexChecksumText(s), sum);

    QVERIFY(BytesOfHex(hex + "7", back, s)); // a last odd character is ignored
    QCOMPARE(back, bytes);
    QVERIFY(!BytesOfHex(hex + "G1", back, s));
}

void NetUnitsTest::machineNumber_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<qint32>("serial");
    QTest::addColumn<QString>("number");
    QTest::newRow("adapter only") << "001A2B3C4D5E" << 0 << "188501342";
    QTest::newRow("serial only") << "" << 1234567890 << "72775824";
    QTest::newRow("short negative serial") << "" << -5 << "00000000";
    QTest::newRow("long negative serial") << "" << -1234567890 << "72775824";
    QTest::newRow("largest") << "FFFFFFFFFFFF" << 999999999 << "429496728";
    QTest::newRow("nothing") << "" << 0 << "00000000";
    QTest::newRow("small") << "000000000010" << 1 << "00000017";
}

void NetUnitsTest::machineNumber()
{
    QFETCH(QString, mac);
    QFETCH(qint32, serial);
    QFETCH(QString, number);
    QCOMPARE(MachineNumberFrom(mac, serial), number);
}

void NetUnitsTest::replyKinds_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("kind");
    const int ok = int(ReplyKind::Ok), missing = int(ReplyKind::Missing), failed = int(ReplyKind::Failed);
    QTest::newRow("record") << "<姓名>张三</姓名>" << ok;
    QTest::newRow("success") << "<SUCCESS>\r\n记录设定成功\r\n</SUCCESS>\r\n" << ok;
    QTest::newRow("empty") << "" << ok;
    QTest::newRow("letters ERROR in a value") << "<说明>ERROR</说明>" << ok;
    QTest::newRow("check of a file") << "<检查结果>1024</检查结果>" << ok;
    QTest::newRow("check of no file") << "<检查结果>-1</检查结果>" << missing;
    QTest::newRow("no file") << "<ERROR>\r\n数据库不存在\r\n</ERROR>\r\n" << missing;
    QTest::newRow("no file, named") << "<ERROR>\r\n数据库kq\\20261226.qex不存在\r\n</ERROR>\r\n" << missing;
    QTest::newRow("no record") << "<ERROR>没有找到记录或记录空</ERROR>" << missing;
    QTest::newRow("no hit") << "<ERROR>没有找到记录</ERROR>" << missing;
    QTest::newRow("empty item") << "<记录清单>\r\n</记录清单>\r\n<ERROR>项目没有记录</ERROR>" << missing;
    QTest::newRow("no item") << "<ERROR>指定的项目不存在</ERROR>" << missing;
    QTest::newRow("log in again") << "<ERROR>请重新登录！</ERROR>" << failed;
    QTest::newRow("no connection") << kNoConnectionReply << failed;
    QTest::newRow("time-out") << kTimeoutReply << failed;
    QTest::newRow("refused request") << kRefusedRequestReply << failed;
    QTest::newRow("damaged file") << "<ERROR>没有找到记录,记录A无结束标志错误</ERROR>" << failed;
    QTest::newRow("write refused") << "<ERROR>记录保存错误！</ERROR>" << failed;
    QTest::newRow("item missing on create") << "<ERROR>数据库不存在错误！</ERROR>" << failed;
    QTest::newRow("unclosed error") << "<ERROR>数据库不存在" << failed;
}

// A failure is never taken for "not there".
void NetUnitsTest::replyKinds()
{
    QFETCH(QString, reply);
    QFETCH(int, kind);
    QCOMPARE(int(ClassifyReply(reply)), kind);
}

QTEST_GUILESS_MAIN(NetUnitsTest)
#include "test_net_units.moc"
