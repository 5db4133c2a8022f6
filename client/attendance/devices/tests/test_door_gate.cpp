// The gate as the guard sees it: card readers on pseudo-terminals, the lock
// lines recorded at the port layer, the real punch clock and the real server
// behind a relay that can slow its replies, stopped and started again. The
// door opens from the station's own card table whatever the server does; its
// record reaches the server once; the table follows the employee file.
#include "GateStation.h"
#include "GateReader.h"

#include <AutoCam.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <CameraSource.h>
#include <ClientThroughRelay.h>
#include <DevGridEditor.h>
#include <DeviceTable.h>
#include <DevicesFeature.h>
#include <FlexGrid.h>
#include <GbkCodec.h>
#include <LockDriver.h>
#include <ParaFrm.h>
#include <PseudoTerminal.h>
#include <PunchStore.h>
#include <QtSerialPort.h>
#include <RecordingLinesPort.h>
#include <ScanTable.h>
#include <UnlockLog.h>
#include <Wck_comm.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kCard = QStringLiteral("88001234");
const QString kOtherCard = QStringLiteral("88005678");

QStringList RecordNames(const QString &item)
{
    QStringList names;
    if (IsErrorReply(item))
        return names;
    for (int i = 1; !ClientTagName(item, i).isEmpty(); ++i)
        names << ClientTagName(item, i);
    return names;
}

} // namespace

class TestDoorGate : public QObject
{
    Q_OBJECT
    ServerFixture server;
    std::unique_ptr<DelayRelay> relay;
    QTemporaryDir work;
    std::unique_ptr<ParaFrm> para;
    std::unique_ptr<ParaEnv> env;
    RecordingSound sound;
    QPointer<FrmKq> kq;
    std::unique_ptr<FrmKqLink> link;
    std::unique_ptr<PseudoTerminal> pty;
    TimedLinesPort *com1 = nullptr;
    std::unique_ptr<LockDriver> driver;
    bool privileged = true;

    QString unlockFile() const
    {
        return UnlockLogFileName(para->KqxxPath(), Clock::today());
    }
    QStringList storedOpenings()
    {
        return RecordNames(ApiReadRecord(unlockFile(), QString(), kUnlockItem));
    }
    // Reads a card on the reader; the time from the frame to the lock line,
    // -1 when the line did not come on within `waitMs`.
    qint64 card(const QString &code, int waitMs = 3000)
    {
        com1->rtsOnAt = -1;
        com1->clock.start();
        if (!pty->write(';' + code.toLatin1() + '?'))
            return -2;
        QTest::qWaitFor([this] { return com1->rtsOnAt >= 0; }, waitMs);
        const qint64 at = com1->rtsOnAt;
        // Let the countdown run out so the next card switches the line anew.
        para->setDeviceCell(1, DevCol::Delay1, u"0"_qs);
        QTest::qWaitFor([this] { return com1->rts() == 0; }, 2000);
        return at;
    }

    // Reads the card with every reply `delayMs` late, or with the server
    // away; the lock line comes on at the driver's next tick and the opening
    // reaches the server once.
    void doorOpensAtOnce(int delayMs, bool away)
    {
        const QStringList before = storedOpenings();
        const int lines = driver->KsjlQd()->count();
        relay->setDelay(delayMs);
        if (away)
            serverAway();

        const qint64 latency = card(kCard);
        qInfo("lock line %lld ms after the frame", latency);
        QVERIFY2(latency >= 0, "the lock line did not come on");
        // The driver ticks every 0.5 s: 0.8 s at most on a quiet machine
        // (bench_gate measures it); the margin is for a loaded one, far
        // below the seconds a server wait or a modal box took.
        QVERIFY2(latency < 2000, qPrintable(QString::number(latency)));
        QCOMPARE(driver->KsjlQd()->count(), lines + 1);
        // The queue (every 2 s) and the card table (every 3 s) keep trying
        // in the background while the server stays away: they tell nobody.
        if (away)
            QTest::qWait(7000);
        // Nobody is asked anything at the door; the punch the card made is
        // told once at most.
        for (const Prompt::Shown &s : Prompt::history())
            QVERIFY2(s.text == u"信息保存失败，请重新登记！", qPrintable(s.text));
        QVERIFY(Prompt::history().size() <= 1);

        if (away) {
            QCOMPARE(driver->unlockQueue().waiting(), 1);
            QVERIFY(serverBack());
        }
        QTRY_COMPARE_WITH_TIMEOUT(driver->unlockQueue().waiting(), 0, 20000);
        relay->setDelay(0);
        const QStringList after = storedOpenings();
        QCOMPARE(after.size(), before.size() + 1);
        // The punch the card made waits its turn in the queue; let it end.
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
    }

    void serverAway()
    {
        server.stop();
        relay->dropAll();
    }
    // The server back; the client finds it through the relay and logs in
    // again by itself, nobody at the keyboard.
    bool serverBack() { return server.start(); }

private slots:
    void initTestCase()
    {
        QVERIFY(StartPunchServer(server, {{u"办公室"_qs, u"007"_qs, u"张三"_qs, kCard, u"主任"_qs, {}, {}},
                                          {u"办公室"_qs, u"008"_qs, u"李四"_qs, kOtherCard, u"科员"_qs, {}, {}}}));
        WorkFolder::setPath(work.path());
        relay = std::make_unique<DelayRelay>(server.port());
        QCOMPARE(LogInThroughRelay(*relay, u"ADMIN"_qs, u"pw"_qs), QString());
        ScanTable::instance().clear();

        para = std::make_unique<ParaFrm>();
        env = std::make_unique<ParaEnv>(*para);
        para->setValue(u"LockDly"_qs, u"4"_qs);
        // The stills of a station without a camera, from the setting the
        // program reads.
        qputenv("TESSEL_CAMERA", "synthetic");
        env->cam = new AutoCam(ConfiguredCameraSource());
        env->cam->setStillFolder(WorkFolder::path());
        env->cam->setReportFailures(false);
        kq = new FrmKq(nullptr, &sound);
        kq->Form_Load();
        link = std::make_unique<FrmKqLink>([] {});
        QVERIFY(link->isOpen());

        pty = std::make_unique<PseudoTerminal>();
        const QString slave = pty->slaveName();
        driver = std::make_unique<LockDriver>(
            *para, LockDriver::Host{[this](const QString &) { return privileged; }, link.get(),
                                    GateReaderPorts<TimedLinesPort>(slave, com1)});
        SetGateReaderRow(*para);
        // The settings window's own 500-ms timer drives the locks.
        para->setDeviceWork([this] { driver->Timer1_Timer(); });
        QTRY_COMPARE_WITH_TIMEOUT(para->deviceCell(1, DevCol::Status), kPortOpen, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(ScanTable::instance().built(), 5000);
    }

    void cleanupTestCase()
    {
        para->setDeviceWork({});
        if (kq) {
            kq->close();
            delete kq;
        }
        driver.reset();
        delete env->cam;
        env.reset();
        para.reset();
        Wck_comm::destroyInstance();
        server.stop();
    }

    void init() { Prompt::clearHistory(); }

    // The lock line comes on at the driver's next tick after the frame,
    // whether the server answers at once, each reply a second late, or not
    // at all; the opening then reaches the server once.
    void doorOpensAtOnceWhateverTheServerDoes_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("away");
        QTest::newRow("direct") << 0 << false;
        QTest::newRow("replies a second late") << 1000 << false;
    }
    void doorOpensAtOnceWhateverTheServerDoes()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, away);
        doorOpensAtOnce(delayMs, away);
    }

    // A write whose reply is lost after the server stored it: the repeat
    // finds the record and writes no second one.
    void lostReplyWritesOnce()
    {
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
        kq->Timer1()->stop(); // no punch beside the opening
        const QStringList before = storedOpenings();
        const QByteArray write = GbkCodec::encode(u"修改记录");
        const QByteArray item = GbkCodec::encode(kUnlockItem);
        int writes = 0;
        relay->onRequest([&](const QByteArray &bytes) {
            // The reply to the first write comes after the client stopped
            // waiting for it.
            if (bytes.contains(write) && bytes.contains(item) && ++writes == 1)
                relay->setDelay(1500);
        });
        SetResponseTimeoutMs(700);
        QVERIFY(card(kCard) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(writes, 1, 5000);
        QTest::qWait(1000);
        QCOMPARE(driver->unlockQueue().waiting(), 1);
        relay->setDelay(0);
        SetResponseTimeoutMs(10000);
        QTRY_COMPARE_WITH_TIMEOUT(driver->unlockQueue().waiting(), 0, 20000);
        relay->onRequest({});
        QCOMPARE(writes, 1);
        QCOMPARE(storedOpenings().size(), before.size() + 1);
        while (kq->KqBuf()->count() > 0)
            kq->KqBuf()->takeFirst();
        kq->Timer1()->start();
    }

    // Departed on another station: within 15 s of the change no door opens
    // for the card, with every reply a second late; the clock still takes
    // the punch by number.
    void cardDepartedElsewhereIsRefusedWithin15s()
    {
        const QString db = kq->DBjmxx;
        const QString li = ApiReadRecord(db, u"办公室"_qs, u"008"_qs);
        QVERIFY(!ReplyIsFailure(li));
        relay->setDelay(1000);
        QElapsedTimer since;
        since.start();
        QCOMPARE(ApiModifyRecord(db, u"办公室"_qs, u"008"_qs, ClientSetTagValue(li, u"状态"_qs, u"离职"_qs)),
                 qint16(0));
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                ScanTable::Found f;
                ScanTable::instance().ScanCardByCode(kOtherCard, f);
                return f.Xm.isEmpty();
            }(),
            15000);
        qInfo("refused %lld ms after the change", since.elapsed());
        const int lines = driver->KsjlQd()->count();
        QCOMPARE(card(kOtherCard, 1500), qint64(-1));
        QCOMPARE(driver->KsjlQd()->count(), lines);
        relay->setDelay(0);
        QCOMPARE(ApiModifyRecord(db, u"办公室"_qs, u"008"_qs, li), qint16(0));
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
    }

    // A department and its employee added while the clock is open: the door
    // and the clock find them without the clock being opened again.
    void departmentAddedWhileOpenIsFound()
    {
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
        const QString db = kq->DBjmxx;
        QCOMPARE(ApiCreateItem(db, u"保卫科"_qs, QString()), qint16(0));
        QCOMPARE(ApiModifyRecord(db, u"保卫科"_qs, u"040"_qs,
                                 u"<编号>040</编号>\r\n<姓名>孙九</姓名>\r\n<所在部门>保卫科</所在部门>\r\n"
                                 "<识别卡号>88009999</识别卡号>"_qs),
                 qint16(0));
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                ScanTable::Found f;
                ScanTable::instance().ScanCardByCode(u"88009999"_qs, f);
                return f.Xm == u"孙九";
            }(),
            15000);
        QVERIFY(card(u"88009999"_qs) >= 0);
        ScanTable::Found f;
        kq->ScanByCode(u"40"_qs, f);
        QCOMPARE(f.Xm, u"孙九"_qs);
        QCOMPARE(f.bm, u"保卫科"_qs);
        // The pick list offers it too.
        kq->ComBm_GotFocus();
        QVERIFY(kq->ComBm()->findText(u"保卫科"_qs) >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
    }

    // Line noise that holds a digit by chance registers nobody and opens
    // nothing.
    void garbageFrameRegistersNothing()
    {
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
        const int rows = kq->Kqqd()->Rows();
        const int lines = driver->KsjlQd()->count();
        com1->rtsOnAt = -1;
        QVERIFY(pty->write(QByteArray("\x00\xff\xfe ABC;\x1b[2J\xe2\x80\xa6?", 16)));
        QTest::qWait(1500);
        QCOMPARE(com1->rtsOnAt, qint64(-1));
        QCOMPARE(kq->KqBuf()->count(), 0);
        QCOMPARE(kq->Kqqd()->Rows(), rows);
        QCOMPARE(driver->KsjlQd()->count(), lines);
    }

    // Five cards in two seconds: five punches, each with a still of its own
    // on the server.
    void burstOfFiveStoresFiveStills()
    {
        QTRY_VERIFY_WITH_TIMEOUT(kq->KqBuf()->count() == 0 && !kq->busy(), 20000);
        const int rows = kq->Kqqd()->Rows();
        const QStringList cards = {kCard, kOtherCard, kCard, kOtherCard, kCard};
        for (int i = 0; i < int(cards.size()); ++i) {
            // The same card twice in the queue is kept once: one card of
            // each of two people in turn.
            QVERIFY(pty->write(';' + cards[i].toLatin1() + '?'));
            QTest::qWait(400);
        }
        QTRY_COMPARE_WITH_TIMEOUT(kq->Kqqd()->Rows(), rows + 5, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!kq->busy(), 10000);
        QSet<QString> stills;
        FlexGrid *g = kq->Kqqd();
        for (int row = rows; row < g->Rows(); ++row) {
            const QString key = g->TextMatrix(row, FindColumn(*g, u"记录号"_qs));
            const QString file = DayFileName(para->KqxxPath(), g->TextMatrix(row, FindColumn(*g, u"日期"_qs)));
            const QString rec = ApiReadRecord(file, kPunchItem, key);
            const QString still = ClientGetTagValue(rec, u"照片"_qs);
            QVERIFY2(!still.isEmpty(), qPrintable(rec));
            QCOMPARE(ClientGetTagValue(rec, u"姓名"_qs), g->TextMatrix(row, FindColumn(*g, u"姓名"_qs)));
            stills.insert(still);
            const QString yyMM = key.left(4);
            QVERIFY(server.readBytes(QString(para->value(u"KqzpPath"_qs)).replace(u'\\', u'/') + yyMM + u'/' + still)
                        .startsWith("\xFF\xD8"));
        }
        QCOMPARE(stills.size(), 5);
    }

    // With the server away the door opens as fast, the opening waits in
    // memory, and once the server is back it stands there once.
    void doorOpensWhileTheServerIsAway() { doorOpensAtOnce(0, true); }

    // The device table is the operator's to edit while he holds the right,
    // decided again at each login: the 设备路径 column as well.
    void deviceTableFollowsTheRight()
    {
        QTableWidget *grid = para->DevGrid();
        DevGridEditor editor(*grid);
        privileged = false;
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isEnabled(), 2000);
        privileged = true;
        QTRY_VERIFY_WITH_TIMEOUT(grid->isEnabled(), 2000);
        para->show();
        QVERIFY(QTest::qWaitForWindowExposed(para.get()));
        grid->setFocus();
        grid->setCurrentCell(1, DevCol::Device);
        QTest::keyClicks(grid, u"/dev/ttyUSB7"_qs);
        QCOMPARE(para->deviceCell(1, DevCol::Device), u"/dev/ttyUSB7"_qs);
        QCOMPARE(SerialDeviceFor(*para, 1), u"/dev/ttyUSB7"_qs);
        para->setDeviceCell(1, DevCol::Device, QString());
        para->hide();
    }
};

QTEST_MAIN(TestDoorGate)
#include "test_door_gate.moc"
