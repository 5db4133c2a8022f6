#include "CalcSub.h"

#include <QtTest>

#include <cmath>

class TestCalcSub : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << "   " << 0.0;
        QTest::newRow("full-width") << "１０．５＋［２］" << 12.5;
        QTest::newRow("full-width rest") << "｛３－１｝＊４／（２）÷２" << 2.0;
        QTest::newRow("ideographic point") << "１。５" << 1.5;
        QTest::newRow("blanks skipped") << "1 + 2" << 3.0;
        QTest::newRow("tab and line break") << "1\t+\r\n2" << 3.0;
        QTest::newRow("bare points") << "1.+.5" << 1.5;
        QTest::newRow("power left to right") << "2^3^2" << 64.0;
        QTest::newRow("minus binds first") << "-2^2" << 4.0;
        QTest::newRow("negative exponent") << "2^-2" << 0.25;
        QTest::newRow("sign after operator") << "2*-3+1" << -5.0;
        QTest::newRow("nested minus") << "-(-3)" << 3.0;
        QTest::newRow("unary plus") << "+5" << 5.0;
        QTest::newRow("priorities") << "10/4-1" << 1.5;
        QTest::newRow("parentheses") << "(1+2)*3" << 9.0;
        QTest::newRow("left associative minus") << "10-4-3" << 3.0;
        QTest::newRow("product") << "12.5*4" << 50.0;
        QTest::newRow("minus zero is zero") << "-0" << 0.0;
    }
    void values()
    {
        QFETCH(QString, expression);
        QFETCH(double, value);
        const double result = EvalExpression(expression);
        QCOMPARE(result, value);
        QVERIFY(!std::signbit(result) || value < 0);
    }

    void syntaxErrors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("position");
        QTest::newRow("sign after sign") << "--3" << "缺少运算符" << 2;
        QTest::newRow("two numbers") << "1 2" << "缺少运算符" << 3;
        QTest::newRow("bracket after number") << "2(3)" << "缺少运算符" << 2;
        QTest::newRow("ends with operator") << "1+2+" << "缺少运算项" << 5;
        QTest::newRow("empty brackets") << "()" << "缺少运算项" << 2;
        QTest::newRow("starts with times") << "*2" << "缺少运算项" << 1;
        QTest::newRow("two operators") << "1+*2" << "缺少运算项" << 3;
        QTest::newRow("ends with sign") << "3*-" << "缺少运算项" << 4;
        QTest::newRow("open bracket left") << "(1+2" << "括号不成对" << 5;
        QTest::newRow("close without open") << "1+2)" << "右括号没有可以配对的左括号" << 4;
        QTest::newRow("two points") << "1.2.3" << "小数点太多" << 4;
        QTest::newRow("point alone") << "." << "无效操作符" << 1;
        QTest::newRow("point alone later") << "1+ ." << "无效操作符" << 4;
        QTest::newRow("multiplication sign") << QString::fromUtf16(u"5\u00D72") << "不应该存在的符号" << 2;
        QTest::newRow("full-width space") << QString::fromUtf16(u"5\u30002") << "不应该存在的符号" << 2;
        QTest::newRow("letter") << "1+x" << "不应该存在的符号" << 3;
        QTest::newRow("full-width position") << "１＋（＊２）" << "缺少运算项" << 4;
    }
    void syntaxErrors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        QFETCH(int, position);
        try {
            EvalExpression(expression);
            QFAIL("no error");
        } catch (const ExpressionError &e) {
            QCOMPARE(e.code(), kErrSyntax);
            QCOMPARE(e.position(), position);
            QCOMPARE(e.description(), message + " : 字符" + QString::number(position));
        }
    }

    void arithmeticFaults_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<uint>("code");
        QTest::newRow("division by zero") << "1/0" << uint(kErrDivisionByZero);
        QTest::newRow("zero by zero") << "0/(1-1)" << uint(kErrDivisionByZero);
        QTest::newRow("zero to minus one") << "0^-1" << uint(kErrDivisionByZero);
        QTest::newRow("beyond double") << "10^400" << uint(kErrOverflow);
        QTest::newRow("negative to a fraction") << "-8^(1/3)" << uint(kErrInvalidArgument);
    }
    void arithmeticFaults()
    {
        QFETCH(QString, expression);
        QFETCH(uint, code);
        try {
            const double v = EvalExpression(expression);
            QFAIL(qPrintable(QStringLiteral("no error but %1").arg(v)));
        } catch (const ExpressionError &e) {
            QCOMPARE(uint(e.code()), code);
            QCOMPARE(e.position(), 0);
            QVERIFY(!e.description().isEmpty());
        }
    }

    void tooLongIsAnOverflow()
    {
        QString text(32768, u'1');
        QVERIFY_THROWS_EXCEPTION(ExpressionError, EvalExpression(text));
        QString ok(32767, u' ');
        ok[0] = u'7';
        QCOMPARE(EvalExpression(ok), 7.0);
    }

    void postfixForm_data()
    {
        QTest::addColumn<QString>("infix");
        QTest::addColumn<QString>("postfix");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("priorities") << "1+2*3" << "1 2 3 * + ";
        QTest::newRow("brackets dropped") << "(1+2)*3" << "1 2 + 3 * ";
        QTest::newRow("unary minus") << "-2^2" << "2 (-) 2 ^ ";
        QTest::newRow("numbers as typed") << "1.+.5" << "1. .5 + ";
        QTest::newRow("unary plus leaves nothing") << "+5" << "5 ";
    }
    void postfixForm()
    {
        QFETCH(QString, infix);
        QFETCH(QString, postfix);
        ExpressionEvaluator e;
        QCOMPARE(e.InfixToPostfix(infix), 0);
        QCOMPARE(e.postfix(), postfix);
    }

    void postfixErrors()
    {
        ExpressionEvaluator e;
        try {
            e.EvalPostfix("1 x +");
            QFAIL("no error");
        } catch (const ExpressionError &err) {
            QCOMPARE(err.code(), kErrBadToken);
            QCOMPARE(err.description(), QString("Bad token in StrVal: x"));
        }
        try {
            e.EvalPostfix("1 +");
            QFAIL("no error");
        } catch (const ExpressionError &err) {
            QCOMPARE(err.code(), kErrStackEmpty);
            QCOMPARE(err.description(), QString("内部堆栈错误"));
        }
        QCOMPARE(ExpressionEvaluator::OperatorPriority("("), 0);
        QCOMPARE(ExpressionEvaluator::OperatorPriority("(-)"), 10);
        QCOMPARE(ExpressionEvaluator::OperatorPriority("^"), 3);
    }

    // A failed evaluation leaves nothing behind for the next one.
    void failureThenSuccess()
    {
        QVERIFY_THROWS_EXCEPTION(ExpressionError, EvalExpression("(1+(2"));
        QCOMPARE(EvalExpression("4"), 4.0);
    }
};

QTEST_APPLESS_MAIN(TestCalcSub)
#include "test_calcsub.moc"
