// Today's punch list of the punch clock on a day one punch past ten thousand,
// stored newest first as the clock stores them: the list shows every punch,
// the morning's first on-duty punch, the item's last record, among them.
#include "BusyDay.h"
#include "PunchTestSupport.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <PunchStore.h>
#include <Wck_comm.h>
#include <WorkFolder.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
constexpr int kComing = 4998;
constexpr int kRepeats = 5;
} // namespace

class PunchListWholeTest : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    PunchTestEnv env;
    FakeCamera camera;
    RecordingSound sound;

private slots:
    void initTestCase()
    {
        QStringList coming;
        for (int i = 1; i <= kComing; ++i)
            coming << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        m_happened = BusyDay(coming, kRepeats);
        QCOMPARE(m_happened.size(), 10001);
        m_today = QDate::currentDate();
        const QString name = DayFileName(env.settings.value(u"KqxxPath"_qs), m_today.toString(u"yyyy-MM-dd"_qs));
        QVERIFY(server.writeText(QString(name).replace(u'\\', u'/'), DayPunchFile(m_today, m_happened)));
        QVERIFY(StartPunchServer(server, {}));
        WorkFolder::setPath(work.path());
        camera.mode = FakeCamera::Missing;
    }
    void cleanupTestCase()
    {
        Wck_comm::destroyInstance();
        server.stop();
    }

    void everyPunchOfTheDayIsListed()
    {
        FrmKq w(&camera, &sound);
        w.Form_Load();
        w.Timer1()->stop();
        // The day may have turned since the file was laid in.
        if (Clock::today() != m_today)
            QSKIP("the day changed during the test");
        const FlexGrid &g = *w.Kqqd();
        QCOMPARE(g.Rows() - 1, int(m_happened.size()));
        const int key = FindColumn(g, u"记录号"_qs);
        QCOMPARE(g.TextMatrix(g.Rows() - 1, key), DayPunchKey(m_today, m_happened.first()));
        w.close();
    }

private:
    QList<DayPunch> m_happened;
    QDate m_today;
};

QTEST_MAIN(PunchListWholeTest)
#include "test_punch_list_whole.moc"
