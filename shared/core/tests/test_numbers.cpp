#include "Numbers.h"

#include <QtTest>

#include <cfenv>
#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void numberValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");

        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("blanks around") << "  12  " << 12.0;
        QTest::newRow("blanks between digits") << "1 2 3" << 123.0;
        QTest::newRow("tabs and line feeds ignored") << "\t1\n2" << 12.0;
        QTest::newRow("carriage return ends the number") << "1\r2" << 1.0;
        QTest::newRow("carriage return first: no number") << "\r\n12" << 0.0;
        QTest::newRow("value with its line break") << "12\r\n" << 12.0;
        QTest::newRow("minus") << "-5" << -5.0;
        QTest::newRow("plus") << "+5" << 5.0;
        QTest::newRow("blank after the sign") << "- 5" << -5.0;
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("fraction") << "3.25" << 3.25;
        QTest::newRow("second point ends it") << "1.5.6" << 1.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("negative fraction") << "-0.75" << -0.75;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("exponent upper case with sign") << "1E+3" << 1000.0;
        QTest::newRow("negative exponent") << "2.5e-1" << 0.25;
        QTest::newRow("exponent letter D") << "1d2" << 100.0;
        QTest::newRow("exponent without digits") << "1e" << 1.0;
        QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
        QTest::newRow("exponent alone") << "e5" << 0.0;
        QTest::newRow("blanks inside the exponent") << "1 e 2" << 100.0;
        QTest::newRow("comma ends it") << "1,000" << 1.0;
        QTest::newRow("currency sign") << "$5" << 0.0;
        QTest::newRow("full-width digits are no number") << "１２" << 0.0;
        QTest::newRow("hexadecimal") << "&HFF" << 255.0;
        QTest::newRow("hexadecimal lower case") << "&hff" << 255.0;
        QTest::newRow("colour value") << "&H00DBD9DF" << 14408159.0;
        QTest::newRow("hexadecimal stops at a non-digit") << "&H1G" << 1.0;
        QTest::newRow("hexadecimal with blanks") << "& H 1F" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("octal stops at 8") << "&O19" << 1.0;
        QTest::newRow("prefix without digits") << "&H" << 0.0;
        QTest::newRow("unknown prefix") << "&X1" << 0.0;
        QTest::newRow("ampersand alone") << "&" << 0.0;
        QTest::newRow("sign before a prefix") << "-&H10" << 0.0;
        QTest::newRow("C-style hexadecimal") << "0x1F" << 0.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
    }
    void numberValue()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(NumberValue(text), expected);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("below a half") << 2.4999999 << qint64(2);
        QTest::newRow("above a half") << 2.5000001 << qint64(3);
        QTest::newRow("negative above a half") << -2.5000001 << qint64(-3);
        QTest::newRow("whole") << 7.0 << qint64(7);
        QTest::newRow("too large saturates") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("too small saturates") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(RoundHalfEven(value), expected);
    }

    void roundingLeavesTheRoundingModeAlone()
    {
        const int mode = std::fegetround();
        std::fesetround(FE_UPWARD);
        const qint64 r = RoundHalfEven(2.5);
        const int after = std::fegetround();
        std::fesetround(mode);
        QCOMPARE(r, qint64(2));
        QCOMPARE(after, FE_UPWARD);
    }

    void blankSigned_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("positive") << qint64(5) << " 5";
        QTest::newRow("zero") << qint64(0) << " 0";
        QTest::newRow("negative") << qint64(-5) << "-5";
    }
    void blankSigned()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(BlankSigned(value), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
