#include <PseudoTerminal.h>
#include <QtSerialPort.h>
#include <RecordingLinesPort.h>

#include <QSignalSpy>
#include <QTest>

class TestSerial : public QObject
{
    Q_OBJECT
private slots:
    void settings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<int>("bits");
        QTest::addColumn<double>("stop");
        QTest::newRow("usual") << u"9600,N,8,1"_qs << true << 9600 << u"N"_qs << 8 << 1.0;
        QTest::newRow("even, two stops") << u"19200,E,7,2"_qs << true << 19200 << u"E"_qs << 7 << 2.0;
        QTest::newRow("one and a half") << u"1200,O,5,1.5"_qs << true << 1200 << u"O"_qs << 5 << 1.5;
        QTest::newRow("lower-case parity") << u"9600,n,8,1"_qs << true << 9600 << u"N"_qs << 8 << 1.0;
        QTest::newRow("empty") << QString() << false << 0 << QString() << 0 << 0.0;
        QTest::newRow("three parts") << u"9600,N,8"_qs << false << 0 << QString() << 0 << 0.0;
        QTest::newRow("bad parity") << u"9600,X,8,1"_qs << false << 0 << QString() << 0 << 0.0;
        QTest::newRow("nine bits") << u"9600,N,9,1"_qs << false << 0 << QString() << 0 << 0.0;
        QTest::newRow("no speed") << u"fast,N,8,1"_qs << false << 0 << QString() << 0 << 0.0;
    }
    void settings()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const SerialSettings s = ParseSerialSettings(text);
        QCOMPARE(s.valid, valid);
        if (!valid)
            return;
        QFETCH(int, baud);
        QFETCH(QString, parity);
        QFETCH(int, bits);
        QFETCH(double, stop);
        QCOMPARE(s.baud, baud);
        QCOMPARE(QString(s.parity), parity);
        QCOMPARE(s.dataBits, bits);
        QCOMPARE(s.stopBits, stop);
    }

    // Bytes written into the master side arrive in order through the port
    // opened on the slave side; the lines are refused by the terminal and
    // recorded by the stand-in.
    void bytesThroughPseudoTerminal()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        const QString slave = pty.slaveName();
        auto real = std::make_unique<QtSerialPort>([slave](int) { return slave; });
        QtSerialPort *inner = real.get();
        RecordingLinesPort port(std::move(real));
        QVERIFY2(port.open(3, u"9600,N,8,1"_qs), qPrintable(port.errorText()));
        QCOMPARE(port.portNumber(), 3);
        QVERIFY(!inner->setRts(true));

        QSignalSpy spy(&port, &SerialPort::received);
        QVERIFY(pty.write(QByteArray(";1234?\r\n", 8)));
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += port.readAll()).size() >= 8, 3000);
        QCOMPARE(got, QByteArray(";1234?\r\n"));
        QVERIFY(spy.count() >= 1);

        QVERIFY(port.setRts(false));
        QVERIFY(port.setDtr(true));
        QCOMPARE(port.rts(), 0);
        QCOMPARE(port.dtr(), 1);
        port.setLinesFail(true);
        QVERIFY(!port.setDtr(false));
        QCOMPARE(port.dtr(), 1);
    }

    void badSettingsDoNotOpen()
    {
        QtSerialPort port([](int) { return u"/nonexistent/tty"_qs; });
        QVERIFY(!port.open(1, u"9600,N,8,1"_qs));
        QVERIFY(!port.isOpen());
        PseudoTerminal pty;
        const QString slave = pty.slaveName();
        QtSerialPort p2([slave](int) { return slave; });
        QVERIFY(!p2.open(1, u"9600;N;8;1"_qs));
        QVERIFY(!p2.open(0, u"9600,N,8,1"_qs));
    }
};

QTEST_GUILESS_MAIN(TestSerial)
#include "test_serial.moc"
