// The devices against the real punch-clock window: a card read on a serial
// reader lands in its queue, is identified from the brief employee records
// and opens the reader's lock; a registration signal opens the console's gate.
#include "../../punch/tests/PunchTestSupport.h"
#include "GateReader.h"

#include <DeviceTable.h>
#include <DevicesFeature.h>
#include <FlexGrid.h>
#include <LockDriver.h>
#include <LockFrm.h>
#include <ParaFrm.h>
#include <PseudoTerminal.h>
#include <QtSerialPort.h>
#include <RecordingLinesPort.h>
#include <Wck_comm.h>

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestDevicesPunch : public QObject
{
    Q_OBJECT
    ServerFixture server;
    QTemporaryDir work;

private slots:
    void initTestCase()
    {
        QVERIFY(StartPunchServer(server, {{u"办公室"_qs, u"007"_qs, u"张三"_qs, u"88001234"_qs, u"主任"_qs, {}, {}}}));
        WorkFolder::setPath(work.path());
    }
    void cleanupTestCase()
    {
        Wck_comm::destroyInstance();
        server.stop();
    }

    void cardThroughThePunchClock()
    {
        ParaFrm para;
        para.Timer1()->stop();
        FakeCamera camera;
        RecordingSound sound;
        // The punch clock reads the same settings window the lock driver does.
        struct ParaEnv : TestShellEnv
        {
            explicit ParaEnv(ParaFrm &p) : para(p) { op = u"管理员"_qs; }
            QString setting(const QString &control) const override { return para.value(control); }
            void setSetting(const QString &control, const QString &value) override { para.setValue(control, value); }
            ParaFrm &para;
        } env(para);
        auto *kq = new FrmKq(&camera, &sound);
        kq->Form_Load();
        kq->Timer1()->stop(); // the queue stays as the reader left it
        FrmKqLink link([] {});
        QVERIFY(link.isOpen());

        PseudoTerminal pty;
        const QString slave = pty.slaveName();
        RecordingLinesPort *com1 = nullptr;
        LockDriver driver(para, {[](const QString &) { return true; }, &link, GateReaderPorts(slave, com1)});
        SetGateReaderRow(para);
        driver.Timer1_Timer();
        QCOMPARE(para.deviceCell(1, DevCol::Status), kPortOpen);

        QVERIFY(pty.write(";88001234?"));
        QTRY_COMPARE_WITH_TIMEOUT(kq->KqBuf()->entries(), QStringList{u"88001234,大门,门锁1"_qs}, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(driver.KsjlQd()->count(), 1, 3000);
        QCOMPARE(para.deviceCell(1, DevCol::Delay1), para.LockDly());
        QVERIFY(driver.Ksjl()->text().startsWith(u"办公室:张三 于大门开门锁1 "));

        // A card nobody holds is queued for the punch clock to refuse, and
        // opens nothing.
        para.setDeviceCell(1, DevCol::Delay1, QString());
        QVERIFY(pty.write(";99?"));
        QTRY_COMPARE_WITH_TIMEOUT(kq->KqBuf()->entries().size(), 2, 3000);
        QCOMPARE(para.deviceCell(1, DevCol::Delay1), QString());
        QCOMPARE(driver.KsjlQd()->count(), 1);

        // The employee number padded with zeros punches (the punch clock
        // matches typed numbers by value) but opens no door: only the card.
        QVERIFY(pty.write(";0000007?"));
        QTRY_COMPARE_WITH_TIMEOUT(kq->KqBuf()->entries().size(), 3, 3000);
        QCOMPARE(para.deviceCell(1, DevCol::Delay1), QString());
        QCOMPARE(driver.KsjlQd()->count(), 1);

        // The registration signal opens the console's only output.
        LockFrm console(para, link);
        console.Form_Load();
        console.Timer1()->stop();
        QCOMPARE(console.CmGate()->text(), u"门锁1"_qs);
        kq->Kqqd()->setTag(u"更新"_qs);
        console.Timer1_Timer();
        QCOMPARE(para.deviceCell(1, DevCol::Delay1), u"30"_qs);
        QCOMPARE(kq->Kqqd()->Tag(), QString());

        kq->close();
        delete kq;
        QVERIFY(!link.isOpen());
        QCOMPARE(link.kqqdTag(), QString());
    }
};

QTEST_MAIN(TestDevicesPunch)
#include "test_devices_punch.moc"
