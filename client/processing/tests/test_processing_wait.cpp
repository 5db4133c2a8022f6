// The day-check window against the real server behind a relay that holds
// every reply: what the operator does while a handler waits (closes the
// window, presses the action again, picks another day) must leave the
// server's day files exactly as one clean run of the handler leaves them.
#include "../../attendance/punch/tests/PunchTestSupport.h"
#include "ProcessingTestEnv.h"

#include <CmnGrd.h>
#include <DelayRelay.h>
#include <GridGolden.h>
#include <NetShellServer.h>
#include <OperationLog.h>
#include <StoredText.h>
#include <FlexGrid.h>
#include <WaitScope.h>
#include <frmCheck.h>

#include <ClientTagText.h>
#include <DayProcessing.h>
#include <FileTransfer.h>
#include <ServApiCommands.h>
#include <PunchStore.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the window opens on 2006-03-01
const QDate kOtherDay(2006, 3, 2);
constexpr int kDelayMs = 80;

QString Punch(const QString &bh, const QString &date, const QString &time, const QString &shift,
              const QString &function, const QString &mark = QString())
{
    QString r = u"<编号>"_qs + bh + u"</编号>\r\n<姓名>员工"_qs + bh + u"</姓名>\r\n<实到时间>"_qs + time
                + u"</实到时间>\r\n<状态>正常</状态>\r\n<班次名称>"_qs + shift + u"</班次名称>\r\n<考勤方式>常规</考勤方式>\r\n<考勤功能>"_qs
                + function + u"</考勤功能>\r\n<日期>"_qs + date + u"</日期>\r\n<地点>大门</地点>\r\n"_qs;
    if (!mark.isEmpty())
        r += u"<标记>"_qs + mark + u"</标记>\r\n"_qs;
    return r;
}

QString DayFile(const QList<QPair<QString, QString>> &punches, const QString &absences)
{
    QString t = u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs;
    for (const auto &[key, value] : punches)
        t += u"  <"_qs + key + u">\r\n"_qs + value + u"  </"_qs + key + u">\r\n"_qs;
    return t + u"</上班记录>\r\n<缺勤记录>\r\n"_qs + absences + u"</缺勤记录>\r\n"_qs;
}

const QList<TestEmployee> &Staff()
{
    static const QList<TestEmployee> staff = {
        {u"办公室"_qs, u"001"_qs, u"张三"_qs, {}, u"科员"_qs,
         PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"12:00:00"_qs), {}},
        {u"车间"_qs, u"002"_qs, u"李四"_qs, {}, u"工人"_qs,
         PeriodEntry(u"01"_qs, u"甲班"_qs, u"08:00:00"_qs, u"16:00:00"_qs, u"1111111"_qs, u"10"_qs, u"5"_qs, u"倒班"_qs)
             + PeriodEntry(u"02"_qs, u"乙班"_qs, u"08:00:00"_qs, u"20:00:00"_qs),
         {}},
    };
    return staff;
}

// The files a run may write: both days' punches and absences, the day's
// statistics.
const QStringList kWatched = {u"kqxx/0603/060301.qex"_qs, u"kqxx/0603/060302.qex"_qs, u"kqtj/0603/060301.qex"_qs,
                              u"kqtj/0603/060302.qex"_qs};

// A fresh server with the two days, reached through a relay.
struct Rig
{
    ServerFixture server;
    std::unique_ptr<DelayRelay> relay;

    bool start()
    {
        const QString absence = u"  <1>\r\n<编号>002</编号>\r\n<姓名>李四</姓名>\r\n<班次名称>甲班</班次名称>\r\n"
                                "<缺勤类别>事假</缺勤类别>\r\n<缺勤折算>1.0</缺勤折算>\r\n  </1>\r\n"_qs;
        if (!server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(Staff()))
            || !server.writeText(
                u"kqxx/0603/060301.qex"_qs,
                DayFile({{u"060301070000"_qs, Punch(u"001"_qs, u"2006-03-01"_qs, u"07:00:00"_qs, u"早班"_qs, u"上班"_qs, u"删除"_qs)},
                         {u"060301080500"_qs, Punch(u"001"_qs, u"2006-03-01"_qs, u"08:05:00"_qs, u"早班"_qs, u"上班"_qs)},
                         {u"060301080100"_qs, Punch(u"001"_qs, u"2006-03-01"_qs, u"08:01:00"_qs, u"早班"_qs, u"上班"_qs)},
                         {u"060301121000"_qs, Punch(u"001"_qs, u"2006-03-01"_qs, u"12:10:00"_qs, u"早班"_qs, u"下班"_qs)},
                         {u"060301080000"_qs, Punch(u"002"_qs, u"2006-03-01"_qs, u"08:00:00"_qs, u"甲班"_qs, u"上班"_qs)},
                         {u"060301155900"_qs, Punch(u"002"_qs, u"2006-03-01"_qs, u"15:59:00"_qs, u"乙班"_qs, u"下班"_qs)}},
                        absence))
            || !server.writeText(
                u"kqxx/0603/060302.qex"_qs,
                DayFile({{u"060302080000"_qs, Punch(u"001"_qs, u"2006-03-02"_qs, u"08:00:00"_qs, u"早班"_qs, u"上班"_qs)},
                         {u"060302080200"_qs, Punch(u"002"_qs, u"2006-03-02"_qs, u"08:02:00"_qs, u"甲班"_qs, u"上班"_qs)}},
                        QString()))
            || !server.writeText(u"USER.QEX"_qs, kOperators) || !server.start())
            return false;
        relay = std::make_unique<DelayRelay>(server.port());
        relay->setDelay(0);
        if (relay->listen() == 0)
            return false;
        Clock::setSource({});
        SetResponseTimeoutMs(5000);
        ProcessingDayFiles().forget();
        const bool in = ApiConnect(u"127.0.0.1"_qs, relay->port()) == 0
                        && ApiLogin(u"ADMIN"_qs, u"pw"_qs) == kLoginAccepted;
        Clock::setSource([] { return kNow; });
        return in;
    }

    QMap<QString, QString> files() const
    {
        QMap<QString, QString> m;
        for (const QString &f : kWatched)
            m.insert(f, QFile::exists(server.path(f)) ? WithoutCreationStamp(server.readText(f)) : u"(none)"_qs);
        return m;
    }
};

enum class Handler { AutoCheck, Absences, Statistics, Correction, AbsenceCorrection };
enum class Listing { Export, Print };
enum class During { Nothing, Close, PressAgain, DateByKeys, DateSet };

} // namespace

Q_DECLARE_METATYPE(Handler)
Q_DECLARE_METATYPE(During)
Q_DECLARE_METATYPE(Listing)

class TestProcessingWait : public QObject
{
    Q_OBJECT

    ProcessingTestEnv m_env;
    QMap<int, QMap<QString, QString>> m_clean; // per handler, the files after one clean run

    // The control whose click starts the handler; null for the grid cells.
    static QPushButton *actionButton(frmCheck &w, Handler h)
    {
        switch (h) {
        case Handler::AutoCheck:
            return w.button(u"AutoChk"_qs);
        case Handler::Absences:
            return w.button(u"MakeQq"_qs);
        case Handler::Statistics:
            return w.button(u"SaveTj"_qs);
        default:
            return nullptr;
        }
    }

    static void clickCell(FlexGrid &g, int row, int col)
    {
        QTableWidget *t = g.table();
        const QRect r = t->visualRect(t->model()->index(row - 1, col));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Starts the handler as the operator does.
    static void start(frmCheck &w, Handler h)
    {
        switch (h) {
        case Handler::AutoCheck:
        case Handler::Absences:
            actionButton(w, h)->click();
            break;
        case Handler::Statistics:
            w.button(u"FreshTj"_qs)->click();
            w.button(u"SaveTj"_qs)->click();
            break;
        case Handler::Correction:
            // 张三's 08:05 punch gets its mark.
            w.SetKqCell(rowOf(*w.Kqqd(), u"060301080500"_qs), 1);
            break;
        case Handler::AbsenceCorrection:
            w.Qqlb()->setCurrentIndex(w.Qqlb()->findText(u"病假"_qs));
            w.KqqqQd()->setRow(1);
            w.dayProcessing()->SetQqCell(1, 4);
            break;
        }
    }

    static int rowOf(const FlexGrid &g, const QString &key)
    {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, g.Cols() - 1) == key)
                return r;
        return -1;
    }

    void act(frmCheck &w, Handler h, During d, bool &closeRefused)
    {
        switch (d) {
        case During::Nothing:
            break;
        case During::Close:
            closeRefused = !w.close();
            break;
        case During::PressAgain:
            if (QPushButton *b = actionButton(w, h))
                QTest::mouseClick(b, Qt::LeftButton);
            else if (h == Handler::AbsenceCorrection)
                clickCell(*w.KqqqQd(), 1, 4);
            else
                clickCell(*w.Kqqd(), rowOf(*w.Kqqd(), u"060301080500"_qs), 1);
            break;
        case During::DateByKeys:
            w.ChkDate()->setFocus();
            QTest::keyClick(w.ChkDate(), Qt::Key_Up);
            break;
        case During::DateSet:
            w.ChkDate()->setDate(kOtherDay);
            break;
        }
    }

    // One run of the handler on a fresh server; the files it leaves. What
    // goes wrong on the way is added to `faults`.
    QMap<QString, QString> run(Handler h, During d, QStringList &faults)
    {
        Rig rig;
        if (!rig.start()) {
            faults << u"server did not start"_qs;
            return {};
        }
        m_env.settings.setValue(u"KqQdSx"_qs, u"0"_qs);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        QPointer<frmCheck> w = new frmCheck();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        if (!QTest::qWaitForWindowExposed(w))
            faults << u"window not shown"_qs;
        bool acted = false, closeRefused = false;
        auto actOnce = [&] {
            if (acted || !w)
                return;
            acted = true;
            act(*w, h, d, closeRefused);
        };
        rig.relay->setDelay(kDelayMs);
        QMetaObject::Connection seen;
        if (d != During::Nothing) {
            seen = connect(rig.relay.get(), &DelayRelay::requestSeen, w,
                           [&] { QTimer::singleShot(kDelayMs / 2, w, actOnce); });
            // The statistics yield without a server call: the action comes
            // at their first yield.
            if (h == Handler::Statistics)
                QTimer::singleShot(0, w, actOnce);
        }
        start(*w, h);
        disconnect(seen);
        rig.relay->setDelay(0);
        if (d != During::Nothing && !acted)
            faults << u"the handler never waited"_qs;
        if (d == During::Close) {
            if (!closeRefused)
                faults << u"the close went through during the wait"_qs;
            // Carried out after the handler, never under it.
            if (!QTest::qWaitFor([&] { return w.isNull(); }, 5000))
                faults << u"the close asked for during the wait was never carried out"_qs;
        } else if (d == During::DateSet) {
            // The day picked during the wait comes once the handler is done.
            const QString other = kOtherDay.toString(u"yyyy-MM-dd"_qs);
            if (!QTest::qWaitFor([&] { return w && w->Kqqd()->Tag() == other && !IsWaiting(w); }, 5000))
                faults << u"the day picked during the wait was not loaded after it"_qs;
        } else if (d == During::DateByKeys) {
            if (w && w->ChkDate()->date() != QDate(2006, 3, 1))
                faults << u"the date picker took keys during the wait"_qs;
        }
        // The program still talks to the server.
        if (ApiReadDate().size() != 10)
            faults << u"the client lost the server"_qs;
        const QMap<QString, QString> files = rig.files();
        delete w.data();
        return files;
    }

private slots:
    void initTestCase()
    {
        WorkFolder::setPath(QDir::tempPath());
    }

    void actionDuringTheWait_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<During>("during");
        const QList<QPair<const char *, Handler>> handlers = {{"自动检查", Handler::AutoCheck},
                                                              {"缺勤", Handler::Absences},
                                                              {"统计", Handler::Statistics},
                                                              {"SaveKqRec", Handler::Correction},
                                                              {"SaveQqRec", Handler::AbsenceCorrection}};
        const QList<QPair<const char *, During>> actions = {{"close", During::Close},
                                                            {"press again", During::PressAgain},
                                                            {"date by keys", During::DateByKeys},
                                                            {"date set", During::DateSet}};
        for (const auto &[hn, h] : handlers)
            for (const auto &[an, a] : actions)
                QTest::newRow((QByteArray(hn) + " / " + an).constData()) << h << a;
    }

    // The punch list of the loaded day, saved or printed while another day
    // is picked during the wait for the log record: the file or printout
    // holds the first day's rows, as a run without the pick does, and the
    // picked day comes afterwards.
    void listingDuringTheWait_data()
    {
        QTest::addColumn<Listing>("listing");
        QTest::addColumn<bool>("pick");
        QTest::newRow("存盘") << Listing::Export << false;
        QTest::newRow("存盘 / date set") << Listing::Export << true;
        QTest::newRow("打印") << Listing::Print << false;
        QTest::newRow("打印 / date set") << Listing::Print << true;
    }

    void listingDuringTheWait()
    {
        QFETCH(Listing, listing);
        QFETCH(bool, pick);
        Rig rig;
        QVERIFY(rig.start());
        m_env.settings.setValue(u"KqQdSx"_qs, u"0"_qs);
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        // The log record goes to the server through the relay, as the
        // program's shell writes it, so the handler waits for it.
        NetShellServer net;
        OperationLog log(net, [] { return u"KqLogRec\\"_qs; }, [] { return u"检查员"_qs; });
        QStringList logged;
        m_env.onLog = [&](const QString &cz, const QString &bz) { logged << log.SaveLogRec(cz, bz); };
        QTemporaryDir out;
        const QString file = out.filePath(u"list.txt"_qs);
        m_env.inputBox = [&](QWidget *, const QString &, const QString &, const QString &) { return file; };
        QList<QStringList> printed;
        QString caption;
        CmnGrd &grd = CmnGrd::instance();
        grd.modalDisplay().setDriver([&](QWidget &win) {
            caption = win.windowTitle();
            printed = GridCells(*grd.Grd());
        });
        QPointer<frmCheck> w = new frmCheck();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString first = w->Kqqd()->Tag();
        QCOMPARE(first, u"2006-03-01"_qs);
        const QList<QStringList> shown = GridCells(*w->Kqqd());
        bool picked = false;
        rig.relay->setDelay(kDelayMs);
        QMetaObject::Connection seen;
        if (pick)
            seen = connect(rig.relay.get(), &DelayRelay::requestSeen, w, [&] {
                QTimer::singleShot(kDelayMs / 2, w, [&] {
                    if (picked || !w)
                        return;
                    picked = true;
                    w->ChkDate()->setDate(kOtherDay);
                });
            });
        w->button(listing == Listing::Export ? u"FileKq"_qs : u"PrtKq"_qs)->click();
        disconnect(seen);
        rig.relay->setDelay(0);
        m_env.onLog = {};
        m_env.inputBox = {};
        grd.modalDisplay().setDriver({});
        QCOMPARE(picked, pick);
        const QString title = first + u" 员工考勤原始信息清单"_qs;
        if (listing == Listing::Export) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = f.readAll().split('\n');
            QCOMPARE(lines.size(), shown.size() + 1);
            // The key column ends each line: every row is the first day's.
            for (int r = 1; r < shown.size(); ++r)
                QVERIFY2(lines.at(r).trimmed().endsWith(shown.at(r).last().toLatin1()),
                         lines.at(r).constData());
        } else {
            QCOMPARE(caption, title);
            QCOMPARE(printed, shown);
        }
        if (pick)
            QTRY_COMPARE_WITH_TIMEOUT(w->Kqqd()->Tag(), kOtherDay.toString(u"yyyy-MM-dd"_qs), 5000);
        QCOMPARE(logged.size(), 1);
        QVERIFY(!logged.first().isEmpty());
        delete w.data();
    }

    void actionDuringTheWait()
    {
        QFETCH(Handler, handler);
        QFETCH(During, during);
        QStringList faults;
        if (!m_clean.contains(int(handler)))
            m_clean.insert(int(handler), run(handler, During::Nothing, faults));
        const QMap<QString, QString> clean = m_clean.value(int(handler));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
        QVERIFY(!clean.isEmpty());
        const QMap<QString, QString> got = run(handler, during, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
        QVERIFY(!got.isEmpty());
        for (const QString &f : kWatched)
            QCOMPARE(got.value(f), clean.value(f));
    }
};

QTEST_MAIN(TestProcessingWait)
#include "test_processing_wait.moc"
