#include "GbkCodec.h"
#include "LoginDigest.h"
#include "Md5.h"

#include <QCryptographicHash>
#include <QtTest>

class TestMd5 : public QObject
{
    Q_OBJECT

private slots:
    void knownValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << "abc" << "CE1473CF80C6B3FDA8E3DFC006ADC315";
        QTest::newRow("empty") << "" << "D41D8CD98F00B204E9800998ECF8427E";
    }
    void knownValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(MD5Hex(text), digest);
    }

    void matchesReference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1 char: 2 bytes") << QStringLiteral("a");
        QTest::newRow("28 chars: 56 bytes") << QString(28, u'x');
        QTest::newRow("29 chars: 58 bytes") << QString(29, u'x');
        QTest::newRow("27 chars: 54 bytes") << QString(27, u'y');
        QTest::newRow("32 chars: 64 bytes") << QString(32, u'z');
        QTest::newRow("60 chars: 120 bytes") << QString(60, u'q');
        QTest::newRow("64 chars: 128 bytes") << QString(64, u'r');
        QTest::newRow("chinese, 28 chars") << QStringLiteral("员工编号").repeated(7);
        QTest::newRow("chinese") << QStringLiteral("端口全忙，没有可用连接！");
        QTest::newRow("mixed long") << QStringLiteral("操作员ABC密码123").repeated(40);
        QTest::newRow("high bytes") << QString(QChar(0xFFFF)) + QChar(0x0100) + QChar(0x00FF);
    }
    void matchesReference()
    {
        QFETCH(QString, text);
        const QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
        QCOMPARE(MD5Hex(text), expected);
    }

    // The password typed on the client and the one read back from the
    // operator file on the server (GBK bytes) must digest alike.
    void sameDigestAfterTheFileRoundTrip()
    {
        const QString password = QStringLiteral("密码Ab1！€");
        const QString fromFile = GbkCodec::decode(GbkCodec::encode(password));
        QCOMPARE(fromFile, password);
        QCOMPARE(MD5Hex(fromFile), MD5Hex(password));
    }

    void bytesMatchReferenceAtEveryLength()
    {
        QByteArray data;
        for (int n = 0; n < 200; ++n) {
            const QString expected = QString::fromLatin1(
                QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
            QCOMPARE(Md5HexOfBytes(data), expected);
            data.append(char(n * 37 + 11));
        }
    }

    void loginDigestTerms_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("terms");
        // 'a' = 0x61: terms 1*0x61 = 61 then 2*0 = 0.
        QTest::newRow("one ascii") << "a" << "610";
        // 'a','b': 61,0, 3*0x62=126, 0
        QTest::newRow("two ascii") << "ab" << "610" + QStringLiteral("1260");
        // U+4E2D: low 0x2D -> 2D, high 0x4E * 2 = 9C
        QTest::newRow("chinese") << QStringLiteral("中") << "2D9C";
        QTest::newRow("empty") << "" << "";
    }
    void loginDigestTerms()
    {
        QFETCH(QString, password);
        QFETCH(QString, terms);
        const QDate d(2026, 12, 26);
        QCOMPARE(LoginDigest("P", "U", password, d), MD5Hex("PU" + password + "2026-12-26" + terms));
    }
};

QTEST_GUILESS_MAIN(TestMd5)
#include "test_md5.moc"
