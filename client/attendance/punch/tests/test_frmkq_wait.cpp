// The punch clock against the real server behind a relay that holds every
// reply: what the station gets while a registration waits (a close, more
// codes, the list's buttons) leaves today's punches exactly as the same
// codes registered one after the other, and the station goes on working.
#include "PunchTestSupport.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <DelayRelay.h>
#include <FlexGrid.h>
#include <GridGolden.h>
#include <NetShellServer.h>
#include <OperationLog.h>
#include <PunchStore.h>
#include <WaitScope.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kDelayMs = 80;

QList<TestEmployee> Staff()
{
    return {
        {u"办公室"_qs, u"015"_qs, u"李四"_qs, u"015"_qs, u"职员"_qs, {}, {}},
        {u"车间"_qs, u"020"_qs, u"王五"_qs, {}, u"工人"_qs, {}, {}},
    };
}

enum class During { Close, TypeAnother, TypeSame, Refresh, SortList };

} // namespace

Q_DECLARE_METATYPE(During)

class TestFrmKqWait : public QObject
{
    Q_OBJECT

    ServerFixture server;
    std::unique_ptr<DelayRelay> relay;
    QTemporaryDir work;
    PunchTestEnv env;
    TestSettings &settings = env.settings;
    FakeCamera camera;
    RecordingSound sound;
    QPointer<FrmKq> w;

    // The employee numbers of today's stored punches, in the order stored.
    QStringList storedNumbers()
    {
        const QString file = DayFileName(settings.value(u"KqxxPath"_qs), Clock::today().toString(u"yyyy-MM-dd"_qs));
        const QString item = ApiReadRecord(file, QString(), kPunchItem);
        QStringList numbers;
        for (int i = 1;; ++i) {
            const QString name = ClientTagName(item, i);
            if (name.isEmpty() || name.contains(u"<ERROR>"_qs))
                break;
            numbers << ClientGetTagValue(ClientGetTagValue(item, name), u"编号"_qs);
        }
        numbers.sort();
        return numbers;
    }

    void type(const QString &code)
    {
        QTest::keyClicks(w->KqBuf()->lineEdit(), code);
        QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.writeText(u"Ygxx/YgJmxx.qex"_qs, BriefFile(Staff())));
        QVERIFY(server.start());
        relay = std::make_unique<DelayRelay>(server.port());
        relay->setDelay(0);
        QVERIFY(relay->listen() != 0);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QVERIFY(ApiConnect(u"127.0.0.1"_qs, relay->port()) == 0);
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), kLoginAccepted);
        WorkFolder::setPath(work.path());
        ScanTable::instance().clear();
        camera.mode = FakeCamera::Missing;
        settings.setValue(u"KqQdSx"_qs, u"1"_qs);
    }

    void cleanup()
    {
        relay->setDelay(0);
        if (w) {
            w->close();
            delete w;
        }
    }

    void actionDuringARegistration_data()
    {
        QTest::addColumn<During>("during");
        QTest::addColumn<QStringList>("added"); // the punches one clean run of the same codes adds
        QTest::newRow("close") << During::Close << QStringList{u"015"_qs};
        QTest::newRow("another code typed") << During::TypeAnother << QStringList{u"015"_qs, u"020"_qs};
        QTest::newRow("same code again") << During::TypeSame << QStringList{u"015"_qs, u"015"_qs};
        QTest::newRow("refresh the list") << During::Refresh << QStringList{u"015"_qs};
        QTest::newRow("sort the list") << During::SortList << QStringList{u"015"_qs};
    }

    void actionDuringARegistration()
    {
        QFETCH(During, during);
        QFETCH(QStringList, added);
        w = new FrmKq(&camera, &sound);
        w->Form_Load();
        w->Timer1()->stop();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QStringList before = storedNumbers();
        const int rowsBefore = w->Kqqd()->Rows();

        bool acted = false, closed = true;
        relay->setDelay(kDelayMs);
        const auto seen = connect(relay.get(), &DelayRelay::requestSeen, w, [&] {
            QTimer::singleShot(kDelayMs / 2, w, [&] {
                if (acted || !w || !w->busy())
                    return;
                acted = true;
                switch (during) {
                case During::Close:
                    closed = w->close();
                    break;
                case During::TypeAnother:
                    type(u"020"_qs);
                    break;
                case During::TypeSame:
                    type(u"015"_qs);
                    break;
                case During::Refresh:
                    QTest::mouseClick(w->FreshCmd(), Qt::LeftButton);
                    break;
                case During::SortList: {
                    QTableWidget *t = w->Kqqd()->table();
                    QTest::mouseClick(t->horizontalHeader()->viewport(), Qt::LeftButton, {},
                                      QPoint(t->horizontalHeader()->sectionPosition(1) + 5, 5));
                    break;
                }
                }
            });
        });
        type(u"015"_qs);
        disconnect(seen);
        QVERIFY(acted);
        // Codes that came during the wait are registered from the queue.
        while (w && w->KqBuf()->count() > 0) {
            w->Timer1_Timer();
            w->Timer1()->stop();
        }
        relay->setDelay(0);
        if (during == During::Close) {
            // The punch clock refuses to close while busy.
            QVERIFY(!closed);
            QTest::qWait(50);
            QVERIFY(w && w->isVisible());
        }
        QVERIFY(w);
        QVERIFY(!w->busy());

        QStringList expected = before + added;
        expected.sort();
        QCOMPARE(storedNumbers(), expected);
        // Every punch is listed once.
        QCOMPARE(w->Kqqd()->Rows(), rowsBefore + int(added.size()));
        QStringList keys;
        const int k = FindColumn(*w->Kqqd(), u"记录号"_qs);
        for (int r = 1; r < w->Kqqd()->Rows(); ++r)
            keys << w->Kqqd()->TextMatrix(r, k);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // The station goes on: the next code is registered.
        type(u"020"_qs);
        expected << u"020"_qs;
        expected.sort();
        QCOMPARE(storedNumbers(), expected);
    }

    // The window is shown before its load has written its log record; a
    // close in that wait is refused like one in any other, and the window
    // is whole and working once the load is done.
    void closeWhileTheLoadLogs()
    {
        // The log record goes to the server through the relay, as the
        // program's shell writes it, so the load waits for it.
        NetShellServer net;
        OperationLog log(net, [] { return u"KqLogRec\\"_qs; }, [] { return u"管理员"_qs; });
        env.onLog = [&log](const QString &cz, const QString &bz) { log.SaveLogRec(cz, bz); };
        const auto noLog = qScopeGuard([this] { env.onLog = {}; });
        w = new FrmKq(&camera, &sound);
        relay->setDelay(kDelayMs);
        bool tried = false, closed = true;
        const auto seen = connect(relay.get(), &DelayRelay::requestSeen, w, [&] {
            QTimer::singleShot(kDelayMs / 2, w, [&] {
                if (tried || !w || !w->isVisible())
                    return;
                tried = true;
                closed = w->close();
            });
        });
        w->Form_Load();
        disconnect(seen);
        relay->setDelay(0);
        QVERIFY(tried);
        QVERIFY(!closed);
        QTest::qWait(50);
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->busy());
        QVERIFY(w->Timer1()->isActive());
        QVERIFY(w->close());
    }

    void listIsNotPaintedWhileTheNewRowIsStored()
    {
        // Each wait of finding a free name and storing the punch lets paints
        // through; the grid, a costly paint at thousands of rows, is painted
        // once the row holds its record name.
        w = new FrmKq(&camera, &sound);
        w->Form_Load();
        w->Timer1()->stop();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QWidget *viewport = w->Kqqd()->table()->viewport();
        PaintCounter counter;
        viewport->installEventFilter(&counter);
        int atStore = -1;
        SetCommandObserver([&](const QString &request) {
            // The store's first request: the free name looked for in the
            // day's punches.
            if (atStore < 0 && request.contains(u"<项目名>上班记录</项目名>"_qs))
                atStore = counter.paints;
        });
        relay->setDelay(30);
        type(u"015"_qs);
        relay->setDelay(0);
        SetCommandObserver({});
        QVERIFY(atStore >= 0);
        QCOMPARE(counter.paints - atStore, 0);
        const int afterPunch = counter.paints;
        // Afterwards the list shows the new row with its name.
        const int k = FindColumn(*w->Kqqd(), u"记录号"_qs);
        QVERIFY(!w->Kqqd()->TextMatrix(w->Kqqd()->Rows() - 1, k).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > afterPunch, 2000);
        viewport->removeEventFilter(&counter);
    }
};

QTEST_MAIN(TestFrmKqWait)
#include "test_frmkq_wait.moc"
