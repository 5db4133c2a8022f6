// Today's list after its first load, against the real server behind a relay
// that can answer chosen requests with an error: another station's punches
// are seen once the list's minute ran out, a punch stored while the list
// refreshes is never taken for seen, and a failed read is a failure that the
// next refresh makes good.
#include "PunchTestSupport.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <ErrorReplyRelay.h>
#include <FlexGrid.h>
#include <PunchListFollow.h>
#include <PunchStore.h>
#include <ServApiCommands.h>
#include <Wck_comm.h>

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kMinute = 60;
// Past the list's minute.
constexpr qint64 kMinuteOutMs = 61000;

QList<TestEmployee> Staff()
{
    return {
        {u"办公室"_qs, u"015"_qs, u"李四"_qs, u"015"_qs, u"职员"_qs, {}, {}},
        {u"车间"_qs, u"020"_qs, u"王五"_qs, u"020"_qs, u"工人"_qs, {}, {}},
    };
}

QString Punch(const QString &number)
{
    return u"<编号>"_qs + number + u"</编号>\r\n<姓名>别处"_qs + number + u"</姓名>\r\n<地点>北门</地点>"_qs;
}

// The requests sent while `work` runs, by command word.
QStringList WordsSent(const std::function<void()> &work)
{
    QStringList words;
    SetCommandObserver([&words](const QString &request) {
        words << request.section(u"<命令>"_qs, 1, 1).section(u"</命令>"_qs, 0, 0);
    });
    work();
    SetCommandObserver({});
    return words;
}

} // namespace

class TestPunchListFollow : public QObject
{
    Q_OBJECT

    ServerFixture server;
    std::unique_ptr<ErrorReplyRelay> relay;
    QTemporaryDir work;
    PunchTestEnv env;
    FakeCamera camera;
    RecordingSound sound;
    QString file;
    int day = 0; // each test its own day file

    struct Added
    {
        QList<PunchListFollow::Record> records;
        QStringList names() const
        {
            QStringList n;
            for (const PunchListFollow::Record &r : records)
                n << r.name;
            return n;
        }
    };

    // A new day file holding `names` (the first stored first, so it stands last).
    QString dayFile(const QStringList &names)
    {
        const QString date = QDate(2026, 3, 1).addDays(day++).toString(u"yyyy-MM-dd"_qs);
        PunchDayFiles days;
        const QString f = days.CreateQEX(u"Kqxx\\"_qs, date);
        for (const QString &name : names)
            if (ApiModifyRecord(f, kPunchItem, name, Punch(name.right(3))) != 0)
                return {};
        return f;
    }

    ReplyKind refresh(PunchListFollow &follow, QSet<QString> &shown, Added &added)
    {
        return follow.refresh(
            file, kPunchItem, kMinute, [&shown] { return shown; },
            [&](const PunchListFollow::Record &r) {
                added.records << r;
                shown.insert(r.name);
            });
    }

    // A new day file of `names`, shown and followed: merged whole and
    // refreshed once since.
    void followedDay(const QStringList &names, PunchListFollow &follow, QSet<QString> &shown)
    {
        file = dayFile(names);
        QVERIFY(!file.isEmpty());
        shown = QSet<QString>(names.begin(), names.end());
        follow.mergedWhole(file, shown);
        Added none;
        QCOMPARE(refresh(follow, shown, none), ReplyKind::Ok);
        QVERIFY(none.records.isEmpty());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.writeText(u"Ygxx/YgJmxx.qex"_qs, BriefFile(Staff())));
        QVERIFY(server.start());
        relay = std::make_unique<ErrorReplyRelay>(server.port());
        QVERIFY(relay->listen() != 0);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, relay->port()), qint16(0));
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), kLoginAccepted);
        WorkFolder::setPath(work.path());
        ScanTable::instance().clear();
        camera.mode = FakeCamera::Missing;
        env.settings.setValue(u"KqQdSx"_qs, u"1"_qs);
    }

    void init()
    {
        relay->passAll();
        Clock::setOffsetMs(0);
        ResetCommandCaches();
    }

    void cleanupTestCase()
    {
        Clock::setOffsetMs(0);
        Wck_comm::destroyInstance();
        server.stop();
    }

    void anotherStationsPunchesAreSeenAfterTheMinute()
    {
        QSet<QString> shown;
        PunchListFollow follow;
        followedDay({u"260301080000"_qs, u"260301080001"_qs, u"260301080002"_qs}, follow, shown);

        // Another station stores two punches, the later first in the item.
        QCOMPARE(ApiModifyRecord(file, kPunchItem, u"260301090000"_qs, Punch(u"101"_qs)), qint16(0));
        QCOMPARE(ApiModifyRecord(file, kPunchItem, u"260301090001"_qs, Punch(u"102"_qs)), qint16(0));
        Added added;
        // Within the minute the list asks nothing.
        QCOMPARE(WordsSent([&] { QCOMPARE(refresh(follow, shown, added), ReplyKind::Ok); }), QStringList());
        QVERIFY(added.records.isEmpty());

        Clock::setOffsetMs(kMinuteOutMs);
        const QStringList words = WordsSent([&] { QCOMPARE(refresh(follow, shown, added), ReplyKind::Ok); });
        // The stamp, the names, and one read that brings both records.
        QCOMPARE(words, (QStringList{u"检查数据库"_qs, u"记录清单"_qs, u"缓冲读取记录"_qs}));
        QCOMPARE(added.names(), (QStringList{u"260301090001"_qs, u"260301090000"_qs}));
        QCOMPARE(added.records.at(0).position, 1);
        QCOMPARE(added.records.at(1).position, 2);
        QCOMPARE(ClientGetTagValue(added.records.at(0).value, u"编号"_qs), u"102"_qs);
        QCOMPARE(ClientGetTagValue(added.records.at(1).value, u"地点"_qs), u"北门"_qs);

        // An unchanged file costs its stamp only, a minute later.
        Clock::setOffsetMs(2 * kMinuteOutMs);
        added = {};
        QCOMPARE(WordsSent([&] { QCOMPARE(refresh(follow, shown, added), ReplyKind::Ok); }),
                 QStringList{u"检查数据库"_qs});
        QVERIFY(added.records.isEmpty());
    }

    void punchStoredDuringTheRefreshIsNotTakenForSeen()
    {
        QSet<QString> shown;
        PunchListFollow follow;
        followedDay({u"260302080000"_qs}, follow, shown);
        QCOMPARE(ApiModifyRecord(file, kPunchItem, u"260302090000"_qs, Punch(u"101"_qs)), qint16(0));

        // One punch comes in after the stamp was taken and before the names
        // are listed, one after the names are listed.
        bool writing = false;
        int listed = 0, read = 0;
        SetCommandObserver([&](const QString &request) {
            if (writing)
                return;
            writing = true;
            if (request.contains(u"<命令>记录清单</命令>"_qs) && listed++ == 0)
                ApiModifyRecord(file, kPunchItem, u"260302090001"_qs, Punch(u"102"_qs));
            if (request.contains(u"<命令>缓冲读取记录</命令>"_qs) && read++ == 0)
                ApiModifyRecord(file, kPunchItem, u"260302090002"_qs, Punch(u"103"_qs));
            writing = false;
        });
        Clock::setOffsetMs(kMinuteOutMs);
        Added added;
        QCOMPARE(refresh(follow, shown, added), ReplyKind::Ok);
        SetCommandObserver({});
        QCOMPARE(added.names(), (QStringList{u"260302090001"_qs, u"260302090000"_qs}));

        // The next refresh after the minute finds the file changed since
        // its stamp and brings the punch stored after the names.
        Clock::setOffsetMs(2 * kMinuteOutMs);
        added = {};
        QCOMPARE(refresh(follow, shown, added), ReplyKind::Ok);
        QCOMPARE(added.names(), QStringList{u"260302090002"_qs});
    }

    void failedReadIsAFailure_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("the stamp") << u"检查数据库"_qs;
        QTest::newRow("the names") << u"记录清单"_qs;
        QTest::newRow("the record") << u"缓冲读取记录"_qs;
    }

    void failedReadIsAFailure()
    {
        QFETCH(QString, word);
        QSet<QString> shown;
        PunchListFollow follow;
        followedDay({u"260303080000"_qs}, follow, shown);
        QCOMPARE(ApiModifyRecord(file, kPunchItem, u"260303090000"_qs, Punch(u"101"_qs)), qint16(0));

        Clock::setOffsetMs(kMinuteOutMs);
        relay->failCommand(word, u"数据库访问异常错误！"_qs);
        Added added;
        QCOMPARE(refresh(follow, shown, added), ReplyKind::Failed);
        QVERIFY(relay->answered(word) > 0);
        QVERIFY(added.records.isEmpty());

        // The failure did not count as a look at the file: the next
        // refresh, at once, asks again and brings the punch.
        relay->passAll();
        QCOMPARE(refresh(follow, shown, added), ReplyKind::Ok);
        QCOMPARE(added.names(), QStringList{u"260303090000"_qs});
    }

    void freeNameIsFoundAmongTheNamesTheStationHolds_data()
    {
        QTest::addColumn<int>("held"); // of the 40 names taken from 08:00:00 on
        QTest::addColumn<QStringList>("words");
        QTest::newRow("all") << 40 << QStringList{u"读取记录"_qs};
        // Two names found taken, then the list, then the free name.
        QTest::newRow("the older half") << 20
                                        << QStringList{u"读取记录"_qs, u"读取记录"_qs, u"记录清单"_qs, u"读取记录"_qs};
    }

    void freeNameIsFoundAmongTheNamesTheStationHolds()
    {
        QFETCH(int, held);
        QFETCH(QStringList, words);
        const QString date = QDate(2026, 3, 1).addDays(day).toString(u"yyyy-MM-dd"_qs);
        QStringList taken;
        for (int s = 0; s < 40; ++s)
            taken << PunchKey(date, u"08:00:00"_qs, s);
        file = dayFile(taken);
        QVERIFY(!file.isEmpty());
        const QSet<QString> known(taken.begin(), taken.begin() + held);
        SetKnownPunchNames([&](const QString &f) { return f == file ? &known : nullptr; });
        QString key;
        const QStringList sent = WordsSent([&] { key = FreePunchKey(file, date, u"08:00:00"_qs); });
        SetKnownPunchNames({});
        QCOMPARE(key, PunchKey(date, u"08:00:00"_qs, 40));
        QCOMPARE(sent, words);
    }

    void windowShowsAnotherStationsPunchAfterTheMinute()
    {
        const QString today = Clock::today().toString(u"yyyy-MM-dd"_qs);
        if (QDateTime::currentDateTime().addMSecs(3 * kMinuteOutMs).date() != QDate::currentDate())
            QSKIP("too close to midnight");
        PunchDayFiles days;
        file = days.CreateQEX(env.settings.value(u"KqxxPath"_qs), today);
        const QString stamp = QDate::fromString(today, u"yyyy-MM-dd"_qs).toString(u"yyMMdd"_qs);
        QPointer<FrmKq> w = new FrmKq(&camera, &sound);
        w->Form_Load();
        w->Timer1()->stop();
        const auto type = [&w](const QString &code) {
            QTest::keyClicks(w->KqBuf()->lineEdit(), code);
            QTest::keyClick(w->KqBuf()->lineEdit(), Qt::Key_Return);
        };
        const auto listed = [&w](const QString &key) {
            const FlexGrid &g = *w->Kqqd();
            const int k = FindColumn(g, u"记录号"_qs);
            int rows = 0;
            for (int r = 1; r < g.Rows(); ++r)
                rows += g.TextMatrix(r, k) == key;
            return rows;
        };
        const auto wholeReads = [](const QStringList &requests) {
            return requests.filter(u"<记录>上班记录</记录>"_qs).size();
        };
        QStringList requests;
        SetCommandObserver([&requests](const QString &r) { requests << r; });

        type(u"015"_qs);
        const QString other = stamp + u"235959"_qs;
        QCOMPARE(ApiModifyRecord(file, kPunchItem, other, Punch(u"777"_qs)), qint16(0));
        // The list's copy is younger than a minute: the other punch waits.
        type(u"020"_qs);
        QCOMPARE(listed(other), 0);

        // A punch after a quiet minute lists it once, and only the records
        // it lacks are read.
        Clock::setOffsetMs(kMinuteOutMs);
        requests.clear();
        type(u"015"_qs);
        QCOMPARE(listed(other), 1);
        QCOMPARE(wholeReads(requests), 0);
        const FlexGrid &g = *w->Kqqd();
        int row = -1;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, FindColumn(g, u"记录号"_qs)) == other)
                row = r;
        QCOMPARE(g.TextMatrix(row, FindColumn(g, u"姓名"_qs)), u"别处777"_qs);
        QCOMPARE(g.TextMatrix(row, FindColumn(g, u"地点"_qs)), u"北门"_qs);
        // Every punch of the file once, the list's own among them.
        QSet<QString> keys;
        for (int r = 1; r < g.Rows(); ++r)
            keys.insert(g.TextMatrix(r, FindColumn(g, u"记录号"_qs)));
        QCOMPARE(keys.size(), g.Rows() - 1);
        QCOMPARE(QStringList(ApiListAllRecords(file, kPunchItem)).size(), g.Rows() - 1);

        // A failed refresh is told to the caller, and the next one makes good.
        const QString late = stamp + u"235958"_qs;
        QCOMPARE(ApiModifyRecord(file, kPunchItem, late, Punch(u"778"_qs)), qint16(0));
        Clock::setOffsetMs(2 * kMinuteOutMs);
        relay->failCommand(u"记录清单"_qs, u"数据库访问异常错误！"_qs);
        QCOMPARE(w->LoadKqList(), ReplyKind::Failed);
        QCOMPARE(listed(late), 0);
        relay->passAll();
        QCOMPARE(w->LoadKqList(), ReplyKind::Ok);
        QCOMPARE(listed(late), 1);
        SetCommandObserver({});
        w->close();
        delete w;
    }
};

QTEST_MAIN(TestPunchListFollow)
#include "test_punch_list_follow.moc"
