#include "GbkCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

namespace {

QByteArray platformGbk(const QString &text)
{
    QStringEncoder enc("GBK");
    return enc.encode(text);
}

QString platformText(const QByteArray &bytes)
{
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

class TestGbkCodec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QStringEncoder("GBK").isValid(), "the platform has no GBK converter");
    }

    // Texts the system writes to disk and the wire; all of them GBK can hold.
    void matchesPlatformConverter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ports busy") << QStringLiteral("端口全忙，没有可用连接！");
        QTest::newRow("login ok") << QStringLiteral("登录成功！");
        QTest::newRow("wrong name") << QStringLiteral("用户名错误！");
        QTest::newRow("wrong password or date") << QStringLiteral("密码或日期错误！");
        QTest::newRow("rights") << QStringLiteral("对不起，你的权限不够！");
        QTest::newRow("request") << QStringLiteral("<命令>读取记录</命令>\r\n<数据库名>tessel\\USER.QEX</数据库名>\r\n"
                                                   "<命令流水号>CmdID:007</命令流水号>");
        QTest::newRow("header") << QStringLiteral("<库说明>\r\n<创建者>张三</创建者>\r\n<日期>2026-12-26</日期>\r\n</库说明>");
        QTest::newRow("full-width punctuation") << QStringLiteral("（）：；“”‘’、。《》【】—…");
        QTest::newRow("traditional and rare") << QStringLiteral("繁體鑫龘亍丌兀");
        QTest::newRow("symbols") << QStringLiteral("±×÷∶∞℃¤§№☆★○●◎◇◆□■△▲→←↑↓");
        QTest::newRow("greek, cyrillic, kana") << QStringLiteral("αβγΩ АБВ ぁあアイ");
        QTest::newRow("latin with accents") << QStringLiteral("āáǎàéèüê");
        QTest::newRow("euro sign") << QStringLiteral("价格€5");
        QTest::newRow("user-defined area") << QString(QChar(0xE000)) + QChar(0xE4C5);
        QTest::newRow("ascii with controls") << QStringLiteral("a\tb\r\nc\x7f");
    }
    void matchesPlatformConverter()
    {
        QFETCH(QString, text);
        const QByteArray expected = platformGbk(text);
        QCOMPARE(GbkCodec::encode(text), expected);
        QCOMPARE(GbkCodec::decode(expected), text);
        QCOMPARE(platformText(expected), text);
    }

    // Every character the converter maps to two bytes, in one text: catches a
    // hole anywhere in the tables.
    void everyDoubleByteCharacterMatches()
    {
        QStringEncoder single("GBK", QStringEncoder::Flag::Stateless);
        QString all;
        for (int u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            const QChar ch(u);
            if (QByteArray(single.encode(QStringView(&ch, 1))).size() == 2)
                all += ch;
        }
        QVERIFY(all.size() > 21000);
        const QByteArray bytes = GbkCodec::encode(all);
        QCOMPARE(bytes, platformGbk(all));
        // Some characters share a code with another (one-way mappings), so the
        // way back is checked against the converter, not against `all`.
        QCOMPARE(GbkCodec::decode(bytes), platformText(bytes));
    }

    void fileForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ascii") << QStringLiteral("<a>1</a>") << QByteArray("<a>1</a>");
        QTest::newRow("chinese") << QStringLiteral("中文") << hex("d6d0cec4");
        QTest::newRow("euro: one byte") << QStringLiteral("€") << hex("80");
        QTest::newRow("unmappable: question mark") << QStringLiteral("가") << QByteArray("?");
        QTest::newRow("outside the plane: one mark per half") << QStringLiteral("😀") << QByteArray("??");
        QTest::newRow("invisible soft hyphen: question mark") << QStringLiteral("a\u00adb") << QByteArray("a?b");
    }
    void fileForm()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(GbkCodec::encode(text), bytes);
    }

    void wireForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty: a single 0x00") << QString() << hex("00");
        QTest::newRow("ascii") << QStringLiteral("abc") << hex("61626300");
        QTest::newRow("chinese: first byte, second byte") << QStringLiteral("中") << hex("d6d000");
        QTest::newRow("single-byte code 0x80 after 0x00") << QStringLiteral("a€b") << hex("6100806200");
        QTest::newRow("unmappable: question mark") << QStringLiteral("가") << hex("3f00");
        QTest::newRow("ports busy")
            << QStringLiteral("端口全忙，没有可用连接！") << platformGbk(QStringLiteral("端口全忙，没有可用连接！")) + hex("00");
    }
    void wireForm()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(GbkCodec::encodeWire(text), bytes);
    }

    void codes()
    {
        QCOMPARE(GbkCodec::codeOf(u'A'), quint16(0x41));
        QCOMPARE(GbkCodec::codeOf(QChar(0x4E2D)), quint16(0xD6D0));
        QCOMPARE(GbkCodec::codeOf(QChar(0x20AC)), quint16(0x80));
        QCOMPARE(GbkCodec::codeOf(QChar(0xAC00)), quint16('?'));
        QCOMPARE(GbkCodec::charOfPair(0xD6, 0xD0), QChar(0x4E2D));
        QVERIFY(GbkCodec::charOfPair(0x81, 0x20).isNull());
        QVERIFY(GbkCodec::charOfPair(0xD6, 0x7F).isNull());
    }

    // Each row feeds the chunks to one decoder, as the arrivals of one
    // connection, and joins what comes out.
    void streamingDecoder_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("pending");

        QTest::newRow("lead byte split across calls")
            << QByteArrayList{hex("61d6"), hex("d062")} << QStringLiteral("a中b") << false;
        QTest::newRow("every byte its own call")
            << QByteArrayList{hex("d6"), hex("d0"), hex("ce"), hex("c4"), hex("00")} << QStringLiteral("中文")
            << false;
        QTest::newRow("closing 0x00 dropped") << QByteArrayList{hex("61626300")} << QStringLiteral("abc") << false;
        QTest::newRow("lone 0x00 inside dropped") << QByteArrayList{hex("610062")} << QStringLiteral("ab") << false;
        const QString bad(QChar(GbkCodec::kBadPair));
        QTest::newRow("0x00 as second byte: marked, the 0x00 still closes")
            << QByteArrayList{hex("d6"), hex("0061")} << bad + u'a' << false;
        QTest::newRow("invalid pair with a blank: marked, the blank kept")
            << QByteArrayList{hex("8120"), hex("78")} << bad + QStringLiteral(" x") << false;
        QTest::newRow("lead with CR: marked, CR kept")
            << QByteArrayList{hex("d60d0a")} << bad + QStringLiteral("\r\n") << false;
        QTest::newRow("stray lead before a tag") << QByteArrayList{hex("81"), hex("3c613e")} << bad + QStringLiteral("<a>")
                                                 << false;
        QTest::newRow("FE 7F") << QByteArrayList{hex("fe7f41")} << bad + QStringLiteral("\x7f") + u'A' << false;
        QTest::newRow("81 30") << QByteArrayList{hex("813031")} << bad + QStringLiteral("01") << false;
        QTest::newRow("A1 20") << QByteArrayList{hex("a120")} << bad + u' ' << false;
        QTest::newRow("stray lead before a character") << QByteArrayList{hex("81"), hex("ffd6d0")}
                                                       << bad + QChar(0xF8F5) + QStringLiteral("中") << false;
        QTest::newRow("0x00 then a single-byte code") << QByteArrayList{hex("008000")} << QStringLiteral("€") << false;
        QTest::newRow("byte 0xFF stands alone") << QByteArrayList{hex("ff")} << QString(QChar(0xF8F5)) << false;
        QTest::newRow("controls pass") << QByteArrayList{hex("090d0a7f01")} << QStringLiteral("\t\r\n\x7f\x01")
                                       << false;
        QTest::newRow("lead byte left waiting") << QByteArrayList{hex("61d6")} << QStringLiteral("a") << true;
        QTest::newRow("ports busy, cut in the middle of a character")
            << QByteArrayList{platformGbk(QStringLiteral("端口全忙")).left(3),
                              platformGbk(QStringLiteral("端口全忙，没有可用连接！")).mid(3) + hex("00")}
            << QStringLiteral("端口全忙，没有可用连接！") << false;
    }
    void streamingDecoder()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, expected);
        QFETCH(bool, pending);
        GbkCodec::Decoder decoder;
        QString out;
        for (const QByteArray &chunk : chunks)
            out += decoder.decode(chunk);
        QCOMPARE(out, expected);
        QCOMPARE(decoder.hasPending(), pending);
    }

    // What the server reads from a channel: the 0x00 that closes a send
    // stands in the text, so a request is taken only once its send is whole.
    void sendEnds_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("endsOnZero");
        const QString end(QChar(GbkCodec::kSendEnd));
        const QString bad(QChar(GbkCodec::kBadPair));
        QTest::newRow("two sends") << QByteArrayList{hex("610062")} << u'a' + end + u'b' << false;
        QTest::newRow("closing 0x00 waits for the next byte") << QByteArrayList{hex("6100")} << QStringLiteral("a") << true;
        QTest::newRow("told by the next arrival") << QByteArrayList{hex("6100"), hex("62")} << u'a' + end + u'b' << false;
        QTest::newRow("0x00 before a single-byte code") << QByteArrayList{hex("6100"), hex("8062")}
                                                        << QStringLiteral("a€b") << false;
        QTest::newRow("0x00 before a lead byte: a NUL in the text")
            << QByteArrayList{hex("6100d6d0")} << u'a' + bad + QStringLiteral("中") << false;
        QTest::newRow("stray lead before the closing 0x00") << QByteArrayList{hex("61fe0062")} << u'a' + bad + end + u'b'
                                                            << false;
        QTest::newRow("NUL inside a name") << QByteArrayList{GbkCodec::encode(u"a") + '\0' + GbkCodec::encode(u"b.qex")}
                                           << u'a' + end + QStringLiteral("b.qex") << false;
    }
    void sendEnds()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, expected);
        QFETCH(bool, endsOnZero);
        GbkCodec::Decoder decoder;
        QString out;
        for (const QByteArray &chunk : chunks)
            out += decoder.decodeSends(chunk);
        QCOMPARE(out, expected);
        QCOMPARE(decoder.endsOnZero(), endsOnZero);
        decoder.takeEndingZero();
        QCOMPARE(decoder.decodeSends(hex("62")), QStringLiteral("b"));
    }

    // A file read back: a stray lead byte keeps the line end and the tag
    // behind it, and the unrelated lines read as they stand.
    void fileWithAStrayLeadByte()
    {
        const QByteArray bytes = GbkCodec::encode(u"<甲>\r\n<r1>x") + hex("81") + GbkCodec::encode(u"\r\n</r1>\r\n<r2>y")
            + hex("a1") + GbkCodec::encode(u"</r2>\r\n</甲>\r\n") + hex("d6");
        const QString bad(QChar(GbkCodec::kBadPair));
        QCOMPARE(GbkCodec::decode(bytes),
                 QStringLiteral("<甲>\r\n<r1>x") + bad + QStringLiteral("\r\n</r1>\r\n<r2>y") + bad
                     + QStringLiteral("</r2>\r\n</甲>\r\n") + bad);
        // Written back, the marks become "?" and nothing around them moves.
        QCOMPARE(GbkCodec::encode(GbkCodec::decode(bytes)),
                 GbkCodec::encode(u"<甲>\r\n<r1>x?\r\n</r1>\r\n<r2>y?</r2>\r\n</甲>\r\n?"));
    }

    void resetDropsThePendingByte()
    {
        GbkCodec::Decoder decoder;
        QCOMPARE(decoder.decode(hex("d6")), QString());
        decoder.reset();
        QVERIFY(!decoder.hasPending());
        // D0 is now a lead byte of its own, waiting again.
        QCOMPARE(decoder.decode(hex("d061")), QString(GbkCodec::charOfPair(0xD0, 0x61)));
    }

    void wireRoundTrip()
    {
        const QString text = QStringLiteral("<SUCCESS>读取成功€</SUCCESS>\r\n");
        QCOMPARE(GbkCodec::decode(GbkCodec::encodeWire(text)), text);
    }
};

QTEST_GUILESS_MAIN(TestGbkCodec)
#include "test_gbkcodec.moc"
