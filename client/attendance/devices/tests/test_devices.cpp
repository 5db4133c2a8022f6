#include <DevGridEditor.h>
#include <DeviceTable.h>
#include <LockDriver.h>
#include <LockFrm.h>
#include <PunchClockLink.h>
#include <UnlockLog.h>
#include <UnlockLogQuery.h>

#include <CmnGrd.h>
#include <CmnQuery.h>
#include <ConditionPanel.h>

#include <Clock.h>
#include <ClientLogin.h>
#include <FlexGrid.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <PseudoTerminal.h>
#include <QtSerialPort.h>
#include <RecordingLinesPort.h>
#include <ServApi.h>
#include <ServerFixture.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <map>
#include <utility>

namespace {

// The punch clock as far as the devices see it: a queue, a card table and
// the registration signal.
class FakePunchClock : public PunchClockLink
{
public:
    bool shown = true;
    int opened = 0;
    QStringList queue;
    std::map<QString, std::pair<QString, QString>> cards; // code -> name, department
    QString tag;
    // Runs inside the identification, as the server wait lets events run.
    std::function<void()> duringScan;

    bool isOpen() const override { return shown; }
    void open() override { ++opened; shown = true; }
    bool appendEntry(const QString &entry) override
    {
        if (queue.contains(entry))
            return false;
        queue.append(entry);
        return true;
    }
    void ScanIDByCode(const QString &code, QString &name, QString &department) override
    {
        if (auto run = std::exchange(duringScan, {}))
            run();
        const auto it = cards.find(code);
        name = it == cards.end() ? QString() : it->second.first;
        department = it == cards.end() ? QString() : it->second.second;
    }
    QString kqqdTag() const override { return tag; }
    void setKqqdTag(const QString &t) override { tag = t; }
};

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理\r\n门锁控制</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

const QDateTime kNow(QDate(2026, 12, 26), QTime(8, 30, 5));

// One device row: place, port, settings, lock, output 1, mode 1, output 2, mode 2.
void SetRow(ParaFrm &para, int row, const QStringList &cells)
{
    const int cols[] = {DevCol::Place, DevCol::Port,    DevCol::Params, DevCol::Lock,
                        DevCol::Output1, DevCol::Mode1, DevCol::Output2, DevCol::Mode2};
    for (int i = 0; i < cells.size(); ++i)
        para.setDeviceCell(row, cols[i], cells[i]);
}

// The driver over pseudo-terminals as ports 1 and 2 (any other number opens
// nothing), with the lines recorded.
struct Rig
{
    ParaFrm para;
    FakePunchClock clock;
    PseudoTerminal pty1, pty2;
    QList<RecordingLinesPort *> ports;
    bool privileged = true;
    std::unique_ptr<LockDriver> driver;

    Rig()
    {
        para.Timer1()->stop();
        const QString s1 = pty1.slaveName(), s2 = pty2.slaveName();
        auto device = [s1, s2](int n) { return n == 1 ? s1 : n == 2 ? s2 : u"/nonexistent/tty"_qs; };
        driver = std::make_unique<LockDriver>(
            para,
            LockDriver::Host{[this](const QString &r) { return privileged && r == u"门锁控制"; }, &clock,
                             [this, device] {
                                 auto p = std::make_unique<RecordingLinesPort>(std::make_unique<QtSerialPort>(device));
                                 ports.append(p.get());
                                 return p;
                             }});
    }
    QString cell(int row, int col) const { return para.deviceCell(row, col); }
    // The recorder that carries port `n`, or nullptr.
    RecordingLinesPort *port(int n) const
    {
        for (RecordingLinesPort *p : ports)
            if (p->isOpen() && p->portNumber() == n)
                return p;
        return nullptr;
    }
    // Writes bytes into port n's line and waits until the driver took them.
    bool feed(int n, const QByteArray &bytes)
    {
        RecordingLinesPort *p = port(n);
        PseudoTerminal &pty = n == 1 ? pty1 : pty2;
        if (!p || !pty.write(bytes))
            return false;
        QSignalSpy spy(p, &SerialPort::received);
        return spy.wait(2000) && QTest::qWaitFor([p] { return p->bytesWaiting() == 0; }, 2000);
    }
};

} // namespace

class TestDevices : public QObject
{
    Q_OBJECT
private:
    ServerFixture m_server;

private slots:
    void initTestCase()
    {
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        QVERIFY(m_server.writeText("USER.QEX", kOperators));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
        Clock::setSource([] { return kNow; });
    }
    void cleanupTestCase() { Clock::setSource({}); }

    // ----------------------------------------------------------- countdowns
    void countdownValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::newRow("plain") << u"20"_qs << 20;
        QTest::newRow("blanks inside") << u" 1 2"_qs << 12;
        QTest::newRow("no digit") << u"abc"_qs << 0;
        QTest::newRow("negative") << u"-3"_qs << -3;
        QTest::newRow("half to even") << u"2.5"_qs << 2;
        QTest::newRow("digits then letters") << u"7x"_qs << 7;
        QTest::newRow("beyond 16 bits") << u"99999"_qs << 32767;
    }
    void countdownValue()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QCOMPARE(CountdownValue(text), n);
    }

    // ------------------------------------------------------------- driving
    // A countdown of N holds the running level for N ticks and switches to
    // the ending level at the tick after.
    void outputLevels_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("running"); // -1: never set
        QTest::addColumn<int>("ended");
        QTest::newRow("常断") << u"常断"_qs << 1 << 0;
        QTest::newRow("脉冲") << u"脉冲"_qs << 1 << 0;
        QTest::newRow("常通") << u"常通"_qs << 0 << 1;
        QTest::newRow("no mode") << QString() << -1 << -1;
        QTest::newRow("other text") << u"常闭"_qs << -1 << -1;
    }
    void outputLevels()
    {
        QFETCH(QString, mode);
        QFETCH(int, running);
        QFETCH(int, ended);
        Rig rig;
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u""_qs, u"甲"_qs, QString(), u"乙"_qs, mode});
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Status), kPortOpen);
        RecordingLinesPort *p = rig.port(1);
        QVERIFY(p);
        // Each line at its mode's idle level right after the opening (the
        // system raised both): a "常通" lock is held from the start, a line
        // without a mode rests off.
        QCOMPARE(p->rts(), 0);
        QCOMPARE(p->dtr(), ended < 0 ? 0 : ended);
        const int setAtOpen = p->changes().size();

        rig.para.setDeviceCell(1, DevCol::Delay2, u"3"_qs);
        for (const QString expected : {u"2"_qs, u"1"_qs, u"0"_qs}) {
            rig.driver->Timer1_Timer();
            QCOMPARE(rig.cell(1, DevCol::Delay2), expected);
            QCOMPARE(p->dtr(), running < 0 ? 0 : running);
        }
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Delay2), QString());
        QCOMPARE(p->dtr(), ended < 0 ? 0 : ended);
        QCOMPARE(p->rts(), 0); // output 1 idle all along
        if (running < 0)
            QCOMPARE(p->changes().size(), setAtOpen);
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Delay2), QString());
    }

    // The settings window's timer runs the countdowns with the server away
    // and the login window showing: an open door closes on time.
    void countdownEndsWithoutServerOrOperator()
    {
        Rig rig;
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, QString(), u"甲"_qs, u"常断"_qs});
        rig.driver->Timer1_Timer();
        rig.para.setDeviceCell(1, DevCol::Delay1, u"3"_qs);
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.port(1)->rts(), 1);
        rig.para.setTimerHooks({[] { return false; }, [] { return true; }, {}, [&] { rig.driver->Timer1_Timer(); }});
        rig.para.Timer1()->start(10);
        QTRY_COMPARE_WITH_TIMEOUT(rig.cell(1, DevCol::Delay1), QString(), 3000);
        rig.para.Timer1()->stop();
        QCOMPARE(rig.port(1)->rts(), 0);
    }

    void portsOpenOnceAndFailuresShow()
    {
        Rig rig;
        SetRow(rig.para, 1, {u"前门"_qs, u"com1"_qs, u"9600,N,8,1"_qs, QString(), u"甲"_qs, u"脉冲"_qs});
        SetRow(rig.para, 2, {u"后门"_qs, u"com1"_qs, u"9600,N,8,1"_qs, QString(), QString(), QString(), u"乙"_qs, u"脉冲"_qs});
        SetRow(rig.para, 3, {u"库房"_qs, u"COM7"_qs, u"9600,N,8,1"_qs});
        SetRow(rig.para, 4, {u"侧门"_qs, u"COMX"_qs, u"9600,N,8,1"_qs});
        SetRow(rig.para, 5, {u"窗口"_qs, u"COM"_qs, u"9600,N,8,1"_qs});
        SetRow(rig.para, 6, {u"车库"_qs, u"COM2"_qs, u"9600;N;8;1"_qs});
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Status), kPortOpen);
        QCOMPARE(rig.cell(2, DevCol::Status), kPortFailed); // COM1 is taken
        QCOMPARE(rig.cell(3, DevCol::Status), kPortFailed);
        QCOMPARE(rig.cell(4, DevCol::Status), kPortFailed);
        QCOMPARE(rig.cell(5, DevCol::Status), QString()); // no port at all
        QCOMPARE(rig.cell(6, DevCol::Status), kPortFailed);
        QCOMPARE(rig.driver->rememberedPort(0), u"com1"_qs);
        for (int i = 1; i < LockDriver::kPorts; ++i)
            QCOMPARE(rig.driver->rememberedPort(i), QString());

        // The second COM1 row drives COM1's lines through the port text.
        rig.para.setDeviceCell(2, DevCol::Delay2, u"1"_qs);
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.port(1)->dtr(), 1);
        QCOMPARE(rig.cell(2, DevCol::Delay2), u"0"_qs);

        // A line that cannot be set marks the row.
        rig.port(1)->setLinesFail(true);
        rig.para.setDeviceCell(1, DevCol::Delay1, u"5"_qs);
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Status), kPortFailed);
    }

    void pauseAndRightHoldTheDoors()
    {
        Rig rig;
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, QString(), u"甲"_qs, u"常断"_qs});
        rig.driver->Timer1_Timer();
        rig.para.setDeviceCell(1, DevCol::Delay1, u"2"_qs);
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.port(1)->rts(), 1);
        rig.driver->LckFrz()->setChecked(true);
        for (int i = 0; i < 4; ++i)
            rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Delay1), u"1"_qs);
        QCOMPARE(rig.port(1)->rts(), 1);
        rig.driver->LckFrz()->setChecked(false);

        // Without the right the table is locked and no port opens, but a
        // door already open still closes on time.
        rig.privileged = false;
        SetRow(rig.para, 2, {u"后门"_qs, u"COM2"_qs, u"9600,N,8,1"_qs});
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Delay1), u"0"_qs);
        QVERIFY(!rig.para.DevGrid()->isEnabled());
        QCOMPARE(rig.port(1)->rts(), 1);
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Delay1), QString());
        QCOMPARE(rig.port(1)->rts(), 0);
        QCOMPARE(rig.cell(2, DevCol::Status), QString());
        QVERIFY(!rig.port(2));
    }

    // -------------------------------------------------------- card frames
    void frames_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<QString>("left"); // 接受数据 afterwards
        using L = QList<QByteArray>;
        QTest::newRow("; and ?") << L{";1234?"} << QStringList{u"1234,前门,门锁1"_qs} << QString();
        QTest::newRow("STX and ETX, zeros kept") << L{QByteArray("\x02" "0012345" "\x03")}
                                                << QStringList{u"0012345,前门,门锁1"_qs} << QString();
        QTest::newRow("CR LF") << L{"1234\r\n"} << QStringList{u"1234,前门,门锁1"_qs} << QString();
        QTest::newRow("LF alone") << L{"77\n"} << QStringList{u"77,前门,门锁1"_qs} << QString();
        QTest::newRow("letters dropped") << L{"12A34?"} << QStringList{u"1234,前门,门锁1"_qs} << QString();
        QTest::newRow("split frame") << L{";12", "34?"} << QStringList{u"1234,前门,门锁1"_qs} << QString();
        QTest::newRow("noise around") << L{QByteArray("x\x01;9?\x7f")} << QStringList{u"9,前门,门锁1"_qs} << QString();
        QTest::newRow("start restarts") << L{";55;66?"} << QStringList{u"66,前门,门锁1"_qs} << QString();
        QTest::newRow("two in one burst") << L{";11?;22?"} << QStringList{u"11,前门,门锁1"_qs, u"22,前门,门锁1"_qs}
                                          << QString();
        QTest::newRow("same card twice") << L{";11?", ";11?"} << QStringList{u"11,前门,门锁1"_qs} << QString();
        QTest::newRow("no end yet") << L{";4321"} << QStringList{} << u"4321"_qs;
        QTest::newRow("end without digits") << L{"?\r\n"} << QStringList{} << QString();
        QTest::newRow("blanks and a letter skipped") << L{"1 2 A 3 4 ?"} << QStringList{u"1234,前门,门锁1"_qs}
                                                     << QString();
        // A control byte or one of 0x7F and above is line noise: the frame
        // that holds it is dropped whole, the next frame counts.
        QTest::newRow("control byte drops the frame") << L{QByteArray(";12\x01" "34?")} << QStringList{} << QString();
        QTest::newRow("high byte drops the frame") << L{QByteArray(";12\xb0" "34?")} << QStringList{} << QString();
        QTest::newRow("escape sequence") << L{QByteArray("\x00\xff\xfe ABC;\x1b[2J\xe2\x80\xa6?", 16)}
                                         << QStringList{} << QString();
        QTest::newRow("noise then a clean frame") << L{QByteArray(";1\x1b" "1?;77?")} << QStringList{u"77,前门,门锁1"_qs}
                                                  << QString();
    }
    void frames()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, queued);
        QFETCH(QString, left);
        Rig rig;
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁1"_qs, u"门锁1"_qs, u"脉冲"_qs});
        rig.driver->Timer1_Timer();
        for (const QByteArray &chunk : chunks)
            QVERIFY(rig.feed(1, chunk));
        QCOMPARE(rig.clock.queue, queued);
        QCOMPARE(rig.cell(1, DevCol::Received), left);
        QCOMPARE(rig.cell(1, DevCol::Sent), QString());
    }

    // A frame end empties the buffer even when nobody takes the card: its
    // digits must not join the next card's.
    void closedPunchClockDropsTheFrame()
    {
        Rig rig;
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁1"_qs});
        // The first row naming the port gets its bytes.
        SetRow(rig.para, 2, {u"后门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁2"_qs});
        rig.driver->Timer1_Timer();
        rig.clock.shown = false;
        QVERIFY(rig.feed(1, ";1234?"));
        QCOMPARE(rig.cell(1, DevCol::Received), QString());
        QVERIFY(rig.clock.queue.isEmpty());
        QCOMPARE(rig.clock.opened, 0);
        rig.clock.shown = true;
        QVERIFY(rig.feed(1, "5678\r"));
        QCOMPARE(rig.clock.queue, QStringList{u"5678,前门,门锁1"_qs});
        QCOMPARE(rig.cell(2, DevCol::Received), QString());
    }

    // A reader on an adapter without modem lines (here a bare
    // pseudo-terminal, which refuses RTS and DTR) named through the COMn
    // mapping: a row that only reads cards opens and delivers them; a row
    // that drives a lock on such a port fails.
    void readerOnAPortWithoutModemLines()
    {
        ParaFrm para;
        para.Timer1()->stop();
        FakePunchClock clock;
        PseudoTerminal reader, relay;
        LockDriver driver(para, {[](const QString &) { return true; }, &clock, [&para] {
                                     return std::make_unique<QtSerialPort>(
                                         [&para](int n) { return SerialDeviceFor(para, n); });
                                 }});
        SetRow(para, 1, {u"前门"_qs, u"COM5"_qs, u"9600,N,8,1"_qs});
        para.setDeviceCell(1, DevCol::Device, reader.slaveName());
        SetRow(para, 2, {u"后门"_qs, u"COM6"_qs, u"9600,N,8,1"_qs, QString(), u"门锁2"_qs, u"常断"_qs});
        para.setDeviceCell(2, DevCol::Device, relay.slaveName());
        driver.Timer1_Timer();
        QCOMPARE(para.deviceCell(1, DevCol::Status), kPortOpen);
        QCOMPARE(para.deviceCell(2, DevCol::Status), kPortFailed);
        SerialPort *port = driver.MSCommS(0);
        QVERIFY(port && port->isOpen() && port->portNumber() == 5);
        QSignalSpy spy(port, &SerialPort::received);
        QVERIFY(reader.write(";4321?"));
        QVERIFY(spy.wait(2000));
        QTRY_COMPARE_WITH_TIMEOUT(clock.queue, QStringList{u"4321,前门,"_qs}, 2000);
    }

    void serialDeviceForAPort_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("opened");
        QTest::newRow("default") << u"COM1"_qs << QString() << 1 << u"/dev/ttyS0"_qs;
        QTest::newRow("default of COM4") << u"COM4"_qs << QString() << 4 << u"/dev/ttyS3"_qs;
        QTest::newRow("mapped") << u"COM3"_qs << u"/dev/ttyUSB0"_qs << 3 << u"/dev/ttyUSB0"_qs;
        QTest::newRow("mapped, other spelling") << u"com03"_qs << u" /dev/ttyACM1 "_qs << 3 << u"/dev/ttyACM1"_qs;
        QTest::newRow("another port's mapping") << u"COM2"_qs << u"/dev/ttyUSB0"_qs << 3 << u"/dev/ttyS2"_qs;
    }
    void serialDeviceForAPort()
    {
        QFETCH(QString, port);
        QFETCH(QString, device);
        QFETCH(int, number);
        QFETCH(QString, opened);
        ParaFrm para;
        para.Timer1()->stop();
        para.setDeviceCell(4, DevCol::Port, port);
        para.setDeviceCell(4, DevCol::Device, device);
        QCOMPARE(SerialDeviceFor(para, number), opened);
    }

    // The mapping names device nodes only: a setting cannot make the
    // program open an ordinary file.
    void portOpensDeviceNodesOnly_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("plain file") << u"/tmp/cards"_qs;
        QTest::newRow("out of /dev") << u"/dev/../etc/passwd"_qs;
        QTest::newRow("relative") << u"ttyUSB0"_qs;
        QTest::newRow("empty") << QString();
    }
    void portOpensDeviceNodesOnly()
    {
        QFETCH(QString, device);
        QtSerialPort port([device](int) { return device; });
        QVERIFY(!port.open(1, u"9600,N,8,1"_qs));
        QVERIFY(!port.isOpen());
    }

    // Bytes that arrive while the unlock path waits for the server queue up
    // behind the rest of the burst: no card is lost or mixed with another.
    void bytesDuringTheUnlockPathKeepTheirOrder()
    {
        Rig rig;
        rig.clock.cards[u"11"_qs] = {u"甲"_qs, u"部"_qs};
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁1"_qs, u"门锁1"_qs, u"脉冲"_qs});
        rig.driver->Timer1_Timer();
        bool fed = false;
        rig.clock.duringScan = [&] {
            RecordingLinesPort *p = rig.port(1);
            fed = rig.pty1.write("?") && QTest::qWaitFor([p] { return p->bytesWaiting() > 0; }, 2000);
        };
        QVERIFY(rig.feed(1, ";11?;22"));
        QVERIFY(fed);
        QCOMPARE(rig.clock.queue, (QStringList{u"11,前门,门锁1"_qs, u"22,前门,门锁1"_qs}));
        QCOMPARE(rig.cell(1, DevCol::Received), QString());
    }

    // ----------------------------------------------------- unlock path
    void cardOpensItsLockAndIsLogged()
    {
        Rig rig;
        rig.clock.cards[u"1234"_qs] = {u"张三"_qs, u"保卫科"_qs};
        rig.para.setValue(u"LockDly"_qs, u"20"_qs);
        SetRow(rig.para, 1, {u"大门<1>"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁1"_qs});
        // Named once as output 1 of row 2 and once as output 2 of row 1:
        // rows come before outputs.
        SetRow(rig.para, 2, {u"边门"_qs, u"COM2"_qs, u"9600,N,8,1"_qs, QString(), u"门锁1"_qs, u"常断"_qs});
        rig.para.setDeviceCell(1, DevCol::Output2, u"门锁1"_qs);
        rig.para.setDeviceCell(1, DevCol::Mode2, u"常断"_qs);
        rig.driver->Timer1_Timer();

        QVERIFY(rig.feed(1, ";1234?"));
        QCOMPARE(rig.cell(1, DevCol::Delay2), u"20"_qs);
        QCOMPARE(rig.cell(2, DevCol::Delay1), QString());
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(1, DevCol::Delay2), u"19"_qs);
        QCOMPARE(rig.port(1)->dtr(), 1);
        QCOMPARE(rig.driver->KsjlQd()->count(), 1);
        QCOMPARE(rig.driver->Ksjl()->text(), u"保卫科:张三 于大门<1>开门锁1 2026-12-26,08:30:05"_qs);

        // The same card again, in the same second: the countdown restarts
        // and a second opening is logged beside the first.
        QVERIFY(rig.feed(1, ";1234?"));
        QCOMPARE(rig.cell(1, DevCol::Delay2), u"20"_qs);
        QCOMPARE(rig.clock.queue.size(), 1);
        QCOMPARE(rig.driver->KsjlQd()->count(), 2);

        const QString file = m_server.readText(QString(rig.para.KqxxPath()).replace(u'\\', u'/') + u"ksxx/2612/261226.qex"_qs);
        QVERIFY2(file.contains(u"<261226083005>"), qPrintable(file));
        QVERIFY2(file.contains(u"<261226083006>"), qPrintable(file));
        QVERIFY(file.contains(u"<门禁开锁记录>"));
        QVERIFY(file.contains(u"<部门>保卫科</部门>"));
        QVERIFY(file.contains(u"<姓名>张三</姓名>"));
        QVERIFY(file.contains(u"<位置>大门＜1＞</位置>"));
        QVERIFY(file.contains(u"<门锁>门锁1</门锁>"));
        QVERIFY(file.contains(u"<日期>2026-12-26</日期>"));
        QVERIFY(file.contains(u"<时间>08:30:05</时间>"));
    }

    void nothingOpensForNobody_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("lock");
        QTest::newRow("unknown card") << u"9999"_qs << u"门锁1"_qs;
        QTest::newRow("lock names no output") << u"1234"_qs << u"门锁9"_qs;
        QTest::newRow("reader without a lock") << u"1234"_qs << QString();
    }
    void nothingOpensForNobody()
    {
        QFETCH(QString, card);
        QFETCH(QString, lock);
        Rig rig;
        rig.clock.cards[u"1234"_qs] = {u"张三"_qs, u"保卫科"_qs};
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, lock, u"门锁1"_qs, u"脉冲"_qs});
        rig.para.setDeviceCell(2, DevCol::Mode1, u"脉冲"_qs); // unnamed output
        rig.driver->Proc_locks(1, card);
        for (int row = 1; row <= 10; ++row) {
            QCOMPARE(rig.cell(row, DevCol::Delay1), QString());
            QCOMPARE(rig.cell(row, DevCol::Delay2), QString());
        }
        QCOMPARE(rig.driver->KsjlQd()->count(), 0);
    }

    // A lock on a port that did not open opens nothing and writes no record;
    // the list says why.
    void lockOnAPortNotOpenOpensNothing()
    {
        Rig rig;
        rig.clock.cards[u"1234"_qs] = {u"张三"_qs, u"保卫科"_qs};
        SetRow(rig.para, 1, {u"前门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, u"门锁2"_qs});
        SetRow(rig.para, 2, {u"后门"_qs, u"COM7"_qs, u"9600,N,8,1"_qs, QString(), u"门锁2"_qs, u"脉冲"_qs});
        rig.driver->Timer1_Timer();
        QCOMPARE(rig.cell(2, DevCol::Status), kPortFailed);
        QVERIFY(rig.feed(1, ";1234?"));
        QCOMPARE(rig.cell(2, DevCol::Delay1), QString());
        QCOMPARE(rig.driver->KsjlQd()->count(), 1);
        QVERIFY2(rig.driver->Ksjl()->text().contains(kPortNotOpen), qPrintable(rig.driver->Ksjl()->text()));
        QCOMPARE(rig.driver->unlockQueue().waiting(), 0);
        QTest::qWait(50);
        QVERIFY(!m_server.readText(QString(rig.para.KqxxPath()).replace(u'\\', u'/') + u"ksxx/2612/261226.qex"_qs)
                     .contains(u"门锁2"));
    }

    void logListKeeps1001Lines()
    {
        Rig rig;
        rig.clock.cards[u"1"_qs] = {u"甲"_qs, u"部"_qs};
        SetRow(rig.para, 1, {u"前门"_qs, u"COM9"_qs, u"9600,N,8,1"_qs, u"锁"_qs, u"锁"_qs});
        for (int i = 0; i < 1001; ++i)
            rig.driver->KsjlQd()->addItem(QString::number(i));
        rig.driver->Proc_locks(1, u"1"_qs);
        QCOMPARE(rig.driver->KsjlQd()->count(), 1001);
        QCOMPARE(rig.driver->KsjlQd()->item(0)->text(), u"1"_qs);
        QVERIFY(rig.driver->Ksjl()->text().startsWith(u"部:甲"));
    }

    void dayFileCreatedOnce()
    {
        const QDate day(2027, 1, 3);
        const QString name = CreatKsDb(u"Kqxx\\"_qs, day);
        QCOMPARE(name, u"Kqxx\\ksxx\\2701\\270103.qex"_qs);
        QVERIFY(m_server.readText(u"Kqxx/ksxx/2701/270103.qex"_qs).contains(u"<门禁开锁记录>"));
        const UnlockRecord r{u"部"_qs, u"乙"_qs, u"门"_qs, u"锁"_qs, QDateTime(day, QTime(9, 0, 0))};
        QCOMPARE(WriteUnlockRecord(name, r), u"270103090000"_qs);
        QCOMPARE(WriteUnlockRecord(name, r), u"270103090001"_qs);
        QCOMPARE(CreatKsDb(u"Kqxx\\"_qs, day), name);
        QVERIFY(m_server.readText(u"Kqxx/ksxx/2701/270103.qex"_qs).contains(u"<270103090000>"));
        // Empty fields stay out of the record.
        QCOMPARE(UnlockRecordText({QString(), u"乙"_qs, QString(), u"锁"_qs, r.at}),
                 u"<姓名>乙</姓名>\r\n<门锁>锁</门锁>\r\n<日期>2027-01-03</日期>\r\n<时间>09:00:00</时间>"_qs);
    }

    // ------------------------------------------------------ log query
    void queryFindsOpenings_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("rows"); // record names shown; empty: the message
        QTest::newRow("match") << u"李四"_qs << QStringList{u"记录名"_qs, u"261220070000"_qs};
        QTest::newRow("no match") << u"无人"_qs << QStringList{};
    }
    void queryFindsOpenings()
    {
        QFETCH(QString, who);
        QFETCH(QStringList, rows);
        const QString folder = u"Kqxx\\"_qs;
        const QDate day(2026, 12, 20);
        WriteUnlockRecord(CreatKsDb(folder, day),
                          {u"部"_qs, u"李四"_qs, u"门"_qs, u"锁"_qs, QDateTime(day, QTime(7, 0, 0))});

        CmnQuery &q = CmnQuery::instance();
        CmnGrd &g = CmnGrd::instance();
        QDate shownFirst;
        QStringList fields;
        q.modalDisplay().setDriver([&](QWidget &) {
            shownFirst = q.StDay()->date();
            for (int i = 0; i < q.Fld()->count(); ++i)
                fields << q.Fld()->itemText(i);
            ConditionPanel &p = q.panel();
            p.Fld()->setCurrentIndex(p.Fld()->findText(u"姓名"_qs));
            p.Cnd()->setCurrentIndex(p.Cnd()->findText(u"等于"_qs));
            p.Vl()->setCurrentText(who);
            QTRY_VERIFY_WITH_TIMEOUT(q.Add_cmd()->isEnabled(), 3000);
            q.Add_cmd()->click();
            QTRY_VERIFY_WITH_TIMEOUT(q.Search_cmd()->isEnabled(), 3000);
            q.Search_cmd()->click();
        });
        QStringList shown;
        g.modalDisplay().setDriver([&](QWidget &) {
            QTRY_VERIFY_WITH_TIMEOUT(g.timerTag().isEmpty(), 3000);
            for (int r = 0; r < g.GrdView()->Rows(); ++r)
                shown << g.GrdView()->TextMatrix(r, 0);
        });
        QStringList prompts;
        Prompt::setScript([&](const Prompt::Shown &s) {
            prompts << s.title + u'|' + s.text;
            return Prompt::defaultAnswer(s.buttons);
        });
        QStringList log;
        Scancmd_Click(folder, nullptr, [&](const QString &cz, const QString &bz) { log << cz + u'|' + bz; });
        q.modalDisplay().setDriver({});
        g.modalDisplay().setDriver({});
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

        QCOMPARE(shownFirst, QDate(2026, 12, 1));
        QCOMPARE(fields, (QStringList{u"记录名"_qs, u"部门"_qs, u"姓名"_qs, u"位置"_qs, u"门锁"_qs, u"日期"_qs, u"时间"_qs}));
        QCOMPARE(shown, rows);
        QCOMPARE(prompts, rows.isEmpty() ? QStringList{u"重新查询|没有找到满足条件的信息！"_qs} : QStringList{});
        QCOMPARE(log, QStringList{u"查询员开锁记录|查询员工开锁纪录"_qs});
        // The days without openings were searched, not made.
        QVERIFY(!QFileInfo::exists(m_server.path(u"Kqxx/ksxx/2612/261201.qex"_qs)));
        QVERIFY(!QFileInfo::exists(m_server.path(u"Kqxx/ksxx/2612/261221.qex"_qs)));
    }

    void cancelledQueryOnlyLogs()
    {
        CmnQuery &q = CmnQuery::instance();
        q.modalDisplay().setDriver([&](QWidget &) { q.close(); });
        QStringList prompts;
        Prompt::setScript([&](const Prompt::Shown &s) {
            prompts << s.text;
            return Prompt::defaultAnswer(s.buttons);
        });
        QStringList log;
        Scancmd_Click(u"Kqxx\\"_qs, nullptr, [&](const QString &cz, const QString &) { log << cz; });
        q.modalDisplay().setDriver({});
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        QCOMPARE(log, QStringList{u"查询员开锁记录"_qs});
        QVERIFY(prompts.isEmpty());
        QVERIFY(!CmnGrd::instance().isVisible());
    }

    // ------------------------------------------------------ device table
    void editing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("text"); // of the cell typed in
        QTest::addColumn<int>("endRow");
        QTest::addColumn<int>("endCol");
        QTest::addColumn<int>("filled"); // rows 1..filled have a place
        using K = QList<int>;
        auto chars = [](const char *s) {
            K k;
            for (; *s; ++s)
                k.append(*s);
            return k;
        };
        QTest::newRow("port upper-cased") << 1 << 5 << chars("com1") << u"COM1"_qs << 1 << 5 << 3;
        QTest::newRow("settings") << 1 << 6 << chars("9600,n,8,1;") << u"9600,N,8,1"_qs << 1 << 6 << 3;
        QTest::newRow("mode cycles") << 1 << 10 << K{'x'} << u"常通"_qs << 1 << 10 << 3;
        QTest::newRow("mode cycles thrice") << 1 << 10 << K{13, 'a', ' '} << u"脉冲"_qs << 1 << 10 << 3;
        QTest::newRow("mode back to empty") << 1 << 13 << K{1, 2, 3, 4} << QString() << 1 << 13 << 3;
        QTest::newRow("countdown digits only") << 1 << 11 << chars("2a0") << u"20"_qs << 1 << 11 << 3;
        QTest::newRow("escape clears") << 1 << 7 << K{'a', 'b', 27, 'c'} << u"c"_qs << 1 << 7 << 3;
        QTest::newRow("backspace") << 1 << 7 << K{'a', 'b', 8, 8, 8} << QString() << 1 << 7 << 3;
        QTest::newRow("return from place") << 1 << 1 << K{13} << u"甲"_qs << 1 << 5 << 3;
        QTest::newRow("return to next column") << 1 << 9 << K{13} << QString() << 1 << 10 << 3;
        QTest::newRow("return at row end") << 2 << 14 << K{13} << QString() << 3 << 1 << 3;
        QTest::newRow("return below the filled rows") << 10 << 14 << K{13} << QString() << 4 << 1 << 3;
        QTest::newRow("return at the last row") << 10 << 14 << K{13} << QString() << 10 << 1 << 10;
        QTest::newRow("below the filled rows") << 7 << 6 << K{'5'} << u"5"_qs << 4 << 1 << 3;
        QTest::newRow("copy and append") << 1 << 7 << K{'a', 3, 22} << u"aa"_qs << 1 << 7 << 3;
    }
    void editing()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QFETCH(int, endRow);
        QFETCH(int, endCol);
        QFETCH(int, filled);
        ParaFrm para;
        para.Timer1()->stop();
        for (int r = 1; r <= filled; ++r)
            para.setDeviceCell(r, DevCol::Place, u"甲"_qs);
        DevGridEditor editor(*para.DevGrid());
        para.DevGrid()->setCurrentCell(row, col);
        for (int key : keys) {
            // Every key after a snap lands where the cursor went; keep it here.
            para.DevGrid()->setCurrentCell(row, col);
            editor.DevGrid_KeyPress(key);
        }
        QCOMPARE(para.deviceCell(row, col), text);
        QCOMPARE(para.DevGrid()->currentRow(), endRow);
        QCOMPARE(para.DevGrid()->currentColumn(), endCol);
    }

    void cursorKeepsOutOfSystemColumns()
    {
        ParaFrm para;
        para.Timer1()->stop();
        DevGridEditor editor(*para.DevGrid());
        para.setDeviceCell(2, DevCol::Place, u"甲"_qs);
        para.setDeviceCell(2, DevCol::Port, u"  COM2 "_qs);
        para.DevGrid()->setCurrentCell(2, DevCol::Port);
        for (int col : {DevCol::Status, DevCol::Received, DevCol::Sent, DevCol::Number}) {
            para.DevGrid()->setCurrentCell(2, col);
            QCOMPARE(para.DevGrid()->currentColumn(), DevCol::Place);
        }
        QCOMPARE(para.deviceCell(2, DevCol::Port), u"COM2"_qs);
    }

    // ------------------------------------------------------------ console
    void consoleWithOneOutput()
    {
        ParaFrm para;
        para.Timer1()->stop();
        FakePunchClock clock;
        clock.shown = false;
        clock.tag = u"更新"_qs; // a registration while the console was closed
        SetRow(para, 3, {u"门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, QString(), QString(), QString(), u"大门"_qs});
        para.setDeviceCell(3, DevCol::Status, kPortOpen); // as the driver leaves it
        LockFrm frm(para, clock);
        frm.Form_Load();
        QCOMPARE(clock.opened, 1);
        QCOMPARE(frm.LockGrid()->Rows(), 2);
        QCOMPARE(frm.LockGrid()->TextMatrix(1, 0), u"01"_qs);
        QCOMPARE(frm.LockGrid()->TextMatrix(1, 3), u"03"_qs);
        QCOMPARE(frm.LockGrid()->TextMatrix(1, 4), u"2"_qs);
        QCOMPARE(frm.CmGate()->text(), u"大门"_qs);
        // The old registration opens nothing; one made now opens the gate.
        frm.Timer1_Timer();
        QCOMPARE(para.deviceCell(3, DevCol::Delay2), QString());
        QCOMPARE(clock.tag, QString());
        clock.tag = u"更新"_qs;
        frm.Timer1_Timer();
        QCOMPARE(para.deviceCell(3, DevCol::Delay2), u"30"_qs);
        QCOMPARE(clock.tag, QString());
        // The next tick mirrors the countdown.
        frm.Timer1_Timer();
        QCOMPARE(frm.LockGrid()->TextMatrix(1, 2), u"30"_qs);
        frm.Timer1()->stop();
    }

    void consoleButtons()
    {
        ParaFrm para;
        para.Timer1()->stop();
        FakePunchClock clock;
        SetRow(para, 1, {u"门"_qs, u"COM1"_qs, u"9600,N,8,1"_qs, QString(), u"甲"_qs, QString(), u"乙"_qs});
        SetRow(para, 2, {u"门"_qs, u"COM2"_qs, u"9600,N,8,1"_qs, QString(), u"甲"_qs});
        for (int row : {1, 2})
            para.setDeviceCell(row, DevCol::Status, kPortOpen); // as the driver leaves them
        LockFrm frm(para, clock);
        frm.Form_Load();
        frm.Timer1()->stop();
        QCOMPARE(frm.LockGrid()->Rows(), 4);
        QCOMPARE(frm.CmGate()->text(), QString()); // more than one output

        // Two outputs named alike: the buttons act on the selected one.
        frm.LockGrid()->setRow(3);
        frm.CmdOpen_Click();
        QCOMPARE(para.deviceCell(2, DevCol::Delay1), u"30"_qs);
        QCOMPARE(para.deviceCell(1, DevCol::Delay1), QString());
        frm.CmdOpen_DblClick();
        QCOMPARE(para.deviceCell(2, DevCol::Delay1), u"7200"_qs);
        frm.Timer1_Timer();
        QCOMPARE(frm.LockGrid()->TextMatrix(3, 2), u"7200"_qs);
        frm.CmdLock_Click();
        QCOMPARE(para.deviceCell(2, DevCol::Delay1), u"0"_qs);

        // The default gate opens the first output of that name.
        frm.LockGrid()->setRow(3);
        frm.LockGrid_DblClick();
        QCOMPARE(frm.CmGate()->text(), u"甲"_qs);
        clock.tag = u"更新"_qs;
        frm.Timer1_Timer();
        QCOMPARE(para.deviceCell(1, DevCol::Delay1), u"30"_qs);
        QCOMPARE(clock.tag, QString());

        // A gate that no row carries never takes the signal.
        frm.CmGate()->setText(u"丙"_qs);
        clock.tag = u"更新"_qs;
        frm.Timer1_Timer();
        QCOMPARE(clock.tag, u"更新"_qs);
        // Nor does a closed punch clock give it.
        frm.CmGate()->setText(u"乙"_qs);
        clock.shown = false;
        frm.Timer1_Timer();
        QCOMPARE(para.deviceCell(1, DevCol::Delay2), QString());
        QCOMPARE(clock.opened, 0);

        // An output whose port did not open: the console says so, and its
        // buttons open nothing.
        para.setDeviceCell(2, DevCol::Status, kPortFailed);
        para.setDeviceCell(2, DevCol::Delay1, QString());
        frm.LockGrid()->setRow(3);
        frm.CmdOpen_Click();
        QCOMPARE(para.deviceCell(2, DevCol::Delay1), QString());
        frm.Timer1_Timer();
        QCOMPARE(frm.LockGrid()->TextMatrix(3, 2), kPortNotOpen);
    }

    void consoleMinimizesAfterAButton()
    {
        ParaFrm para;
        para.Timer1()->stop();
        FakePunchClock clock;
        LockFrm frm(para, clock);
        frm.Form_Load();
        frm.Timer1()->stop();
        QCOMPARE(frm.LockGrid()->Rows(), 1);
        frm.CmdOpen_Click(); // nothing selected: writes nothing
        for (int row = 1; row <= 10; ++row)
            QCOMPARE(para.deviceCell(row, DevCol::Delay1), QString());
        frm.Timer1_Timer();
        QVERIFY(!frm.isMinimized());
        frm.Timer1_Timer();
        QVERIFY(frm.isMinimized());
    }
};

QTEST_MAIN(TestDevices)
#include "test_devices.moc"
