// The registration of one punch without its window, against the real server
// behind a relay that lets chosen requests run out of time: what becomes of
// the punch when the server fails at each step.
#include "PunchTestSupport.h"

#include <ClientTagText.h>
#include <ClientThroughRelay.h>
#include <GbkCodec.h>
#include <PunchRegistration.h>
#include <Wck_comm.h>

#include <QTemporaryDir>
#include <algorithm>
#include <QTest>

class TestPunchRegistration : public QObject
{
    Q_OBJECT
    ServerFixture server;
    std::unique_ptr<DelayRelay> relay;
    QTemporaryDir work;
    PunchTestEnv env;
    FakeCamera camera;
    PunchDayFiles days;

    PunchPlaces places() const
    {
        const TestSettings &s = env.settings;
        return {s.value(u"YgxxPath"_qs) + s.value(u"YgJmxx"_qs), s.value(u"KqxxPath"_qs), s.value(u"KqzpPath"_qs),
                s.value(u"XtsjLj"_qs) + s.value(u"GzrDB"_qs)};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(StartPunchServer(server, {{u"车间"_qs, u"030"_qs, u"钱八"_qs, {}, u"班长"_qs,
                                           PeriodEntry(u"01"_qs, u"全天班"_qs, u"00:00:01"_qs, u"23:59:59"_qs), {}}}));
        WorkFolder::setPath(work.path());
        relay = std::make_unique<DelayRelay>(server.port());
        QCOMPARE(LogInThroughRelay(*relay, u"ADMIN"_qs, u"pw"_qs), QString());
    }
    void cleanupTestCase()
    {
        relay->onRequest({});
        Wck_comm::destroyInstance();
        server.stop();
    }

    // The server fails a step when its replies to that command come after
    // the client stopped waiting; the session stays.
    void serverFailingAtEachStep_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QString>("method"); // 考勤方式 stored
        const int none = int(PunchFailure::None);
        QTest::newRow("nothing fails") << QStringList() << none << true << u"常规"_qs;
        // The client's clock keeps the server's offset: the punch goes on.
        QTest::newRow("time") << QStringList{u"读取时间"_qs} << none << true << u"常规"_qs;
        QTest::newRow("date") << QStringList{u"读取日期"_qs} << none << true << u"常规"_qs;
        // Without the brief record no period is known: 加班, as for an
        // employee without periods.
        QTest::newRow("brief record") << QStringList{u"读取记录+YgJmxx"_qs} << none << true << u"加班"_qs;
        QTest::newRow("photo upload") << QStringList{u"上传文件"_qs} << none << false << u"常规"_qs;
        QTest::newRow("create, then modify stores") << QStringList{u"创建记录"_qs} << none << true << u"常规"_qs;
        // Both replies lost after the server took the write: the record is
        // found there, so the guard is not told to register again.
        QTest::newRow("both write replies lost") << QStringList{u"创建记录"_qs, u"修改记录"_qs} << none << true
                                                 << u"常规"_qs;
        // A day-file folder the server refuses: neither write stores it.
        QTest::newRow("writes refused") << QStringList{u"refused"_qs} << int(PunchFailure::NotStored) << true
                                        << QString();
        // Whether the name is free is unknown when its read fails: writing
        // there could replace another station's punch, so nothing is written.
        QTest::newRow("free-name read") << QStringList{u"读取记录+上班记录"_qs} << int(PunchFailure::NotStored)
                                        << true << QString();
        // The server confirmed the write; its read-back gets no answer, twice.
        // The punch stands and is not told as lost: registering it again
        // would store it twice.
        QTest::newRow("read-back after the write") << QStringList{u"创建记录>读取记录+上班记录"_qs} << none << true
                                                   << u"常规"_qs;
    }
    void serverFailingAtEachStep()
    {
        QFETCH(QStringList, failing);
        QFETCH(int, failure);
        QFETCH(bool, photo);
        QFETCH(QString, method);
        // "command+text" fails the command's requests that also hold the text;
        // "first>command+text" only once a request of `first` went out.
        QList<QList<QByteArray>> commands;
        QByteArray trigger;
        bool triggered = true;
        for (QString c : failing) {
            if (const qsizetype gt = c.indexOf(u'>'); gt > 0) {
                trigger = GbkCodec::encode(u"<命令>"_qs + c.left(gt) + u"</命令>"_qs);
                triggered = false;
                c = c.mid(gt + 1);
            }
            const QStringList parts = c.split(u'+');
            QList<QByteArray> all{GbkCodec::encode(u"<命令>"_qs + parts.first() + u"</命令>"_qs)};
            for (qsizetype k = 1; k < parts.size(); ++k)
                all << GbkCodec::encode(parts.at(k));
            commands << all;
        }
        relay->setDelay(0);
        relay->onRequest([&](const QByteArray &bytes) {
            if (!trigger.isEmpty() && bytes.contains(trigger))
                triggered = true;
            bool fails = false;
            for (const QList<QByteArray> &all : commands)
                fails = fails || std::all_of(all.begin(), all.end(), [&](const QByteArray &c) { return bytes.contains(c); });
            relay->setDelay(fails && triggered ? 1500 : 0);
        });
        SetResponseTimeoutMs(600);
        camera = FakeCamera();
        camera.nextName = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".JPG"_qs;
        const PunchInput in{u"030"_qs, u"车间"_qs, u"钱八"_qs, u"班长"_qs, u"键盘操作"_qs, u"说<明>"_qs, u"控制台"_qs,
                            u"管理员"_qs, QString(), QString()};
        PunchPlaces at = places();
        if (failing == QStringList{u"refused"_qs})
            at.KqxxPath = u"..\\refused\\"_qs;
        PunchRegistration reg(at, camera, days);
        const PunchOutcome out = reg.Register(in);
        relay->onRequest({});
        relay->setDelay(0);
        SetResponseTimeoutMs(10000);
        QTest::qWait(1600); // the late replies pass and are dropped

        QCOMPARE(int(out.failure), failure);
        QVERIFY(QTime::fromString(out.Dqsj, u"HH:mm:ss"_qs).isValid());
        QVERIFY(QDate::fromString(out.Dqrq, u"yyyy-MM-dd"_qs).isValid());
        QCOMPARE(out.photo.isEmpty(), !photo);
        QCOMPARE(out.failedStill.has_value(), !photo);
        QCOMPARE(camera.stills, 1);
        const QString file = DayFileName(at.KqxxPath, out.Dqrq);
        const QString rec = ApiReadRecord(file, kPunchItem, out.key);
        if (out.failure == PunchFailure::NotStored) {
            QVERIFY(IsErrorReply(rec));
            // Under no name at all: the still of this row is unique.
            for (const QString &name : ApiListAllRecords(file, kPunchItem))
                QVERIFY(ClientGetTagValue(ApiReadRecord(file, kPunchItem, name), u"照片"_qs) != out.photo);
            return;
        }
        QVERIFY2(!ReplyIsFailure(rec) && !rec.isEmpty(), qPrintable(rec));
        QCOMPARE(ClientGetTagValue(rec, u"考勤方式"_qs), method);
        QCOMPARE(ClientGetTagValue(rec, u"照片"_qs), out.photo);
        QCOMPARE(ClientGetTagValue(rec, u"考勤说明"_qs), u"说＜明＞"_qs);
        QVERIFY(SameRecordText(rec, PunchRegistration::RecordText(in, out)));
    }

    void nobodyIsNoPunch()
    {
        PunchRegistration reg(places(), camera, days);
        camera = FakeCamera();
        const PunchOutcome out = reg.Register({});
        QCOMPARE(int(out.failure), int(PunchFailure::NoEmployee));
        QCOMPARE(camera.stills, 0);
    }
};

QTEST_MAIN(TestPunchRegistration)
#include "test_punch_registration.moc"
