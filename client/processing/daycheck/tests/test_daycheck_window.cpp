// The day's processing inside the real day-check window, against the real
// server: what the automatic check and the absence generation store, and
// the statistics file that a save leaves.
#include "../../../attendance/punch/tests/PeriodText.h"
#include "../../../attendance/punch/tests/PunchTestSupport.h"
#include "../../tests/ProcessingTestEnv.h"

#include <ClientTagText.h>
#include <CommonSub.h>
#include <DayProcessing.h>
#include <LoginDigest.h>
#include <FlexGrid.h>
#include <frmCheck.h>

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the window opens on 2006-03-01

QString Punch(const QString &bh, const QString &time, const QString &shift, const QString &function,
              const QString &mark = QString())
{
    QString r = u"<编号>"_qs + bh + u"</编号>\r\n<姓名>员工"_qs + bh + u"</姓名>\r\n<实到时间>"_qs + time
                + u"</实到时间>\r\n<状态>正常</状态>\r\n<班次名称>"_qs + shift + u"</班次名称>\r\n<考勤方式>常规</考勤方式>\r\n<考勤功能>"_qs
                + function + u"</考勤功能>\r\n<日期>2006-03-01</日期>\r\n<地点>大门</地点>\r\n"_qs;
    if (!mark.isEmpty())
        r += u"<标记>"_qs + mark + u"</标记>\r\n"_qs;
    return r;
}

QString DayFile(const QList<QPair<QString, QString>> &punches)
{
    QString t = u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n"_qs;
    for (const auto &[key, value] : punches)
        t += u"  <"_qs + key + u">\r\n"_qs + value + u"  </"_qs + key + u">\r\n"_qs;
    return t + u"</上班记录>\r\n<缺勤记录>\r\n</缺勤记录>\r\n"_qs;
}

const QString kDayFile = u"kqxx\\0603\\060301.qex"_qs;

QString Stored(const QString &key) { return ApiReadRecord(kDayFile, u"上班记录"_qs, key); }

} // namespace

class DayCheckWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeDay();
    void nightShiftKeepsBothPunches();
    void marksGoIntoTheirRecordsBesideTheClock();

private:
    ServerFixture m_server;
    ProcessingTestEnv m_env;
};

void DayCheckWindowTest::initTestCase()
{
    const QList<TestEmployee> staff = {
        {u"办公室"_qs, u"001"_qs, u"张三"_qs, {}, u"科员"_qs,
         PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"12:00:00"_qs), {}},
        {u"车间"_qs, u"002"_qs, u"李四"_qs, {}, u"工人"_qs,
         PeriodEntry(u"01"_qs, u"甲班"_qs, u"08:00:00"_qs, u"16:00:00"_qs, u"1111111"_qs, u"10"_qs, u"5"_qs, u"倒班"_qs)
             + PeriodEntry(u"02"_qs, u"乙班"_qs, u"08:00:00"_qs, u"20:00:00"_qs),
         {}},
    };
    QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)));
    QVERIFY(m_server.writeText(u"kqxx/0603/060301.qex"_qs,
                               DayFile({{u"060301070000"_qs, Punch(u"001"_qs, u"07:00:00"_qs, u"早班"_qs, u"上班"_qs, u"删除"_qs)},
                                        {u"060301080500"_qs, Punch(u"001"_qs, u"08:05:00"_qs, u"早班"_qs, u"上班"_qs)},
                                        {u"060301080100"_qs, Punch(u"001"_qs, u"08:01:00"_qs, u"早班"_qs, u"上班"_qs)},
                                        {u"060301121000"_qs, Punch(u"001"_qs, u"12:10:00"_qs, u"早班"_qs, u"下班"_qs)},
                                        {u"060301080000"_qs, Punch(u"002"_qs, u"08:00:00"_qs, u"甲班"_qs, u"上班"_qs)},
                                        {u"060301155900"_qs, Punch(u"002"_qs, u"15:59:00"_qs, u"乙班"_qs, u"下班"_qs)}})));
    // A night shift's day: the morning's off-duty punch of the shift that
    // began the evening before, then the evening's on-duty punch.
    QVERIFY(m_server.writeText(u"kqxx/0603/060303.qex"_qs,
                               DayFile({{u"060303060500"_qs, Punch(u"003"_qs, u"06:05:00"_qs, u"夜班"_qs, u"下班"_qs)},
                                        {u"060303215500"_qs, Punch(u"003"_qs, u"21:55:00"_qs, u"夜班"_qs, u"上班"_qs)},
                                        {u"060303215800"_qs, Punch(u"003"_qs, u"21:58:00"_qs, u"夜班"_qs, u"上班"_qs)}})));
    // A busy morning: forty employees, every third swiped twice on coming
    // in, every fifth left twice; a late station's punches at the end.
    QList<QPair<QString, QString>> busy, late;
    for (int i = 0; i < 40; ++i) {
        const QString bh = QStringLiteral("1%1").arg(i, 2, 10, QLatin1Char('0'));
        const QTime in = QTime(7, 30).addSecs(i * 37), out = QTime(17, 0).addSecs(i * 41);
        auto add = [&](QList<QPair<QString, QString>> &to, const QTime &t, const QString &function) {
            to.append({u"060305"_qs + t.toString(u"HHmmss"_qs), Punch(bh, t.toString(u"HH:mm:ss"_qs), u"早班"_qs, function)});
        };
        add(i % 7 == 3 ? late : busy, in, u"上班"_qs);
        if (i % 3 == 0)
            add(busy, in.addSecs(13), u"上班"_qs);
        if (i % 5 == 0)
            add(busy, QTime(12, 0).addSecs(i), u"下班"_qs);
        add(busy, out, u"下班"_qs);
    }
    std::sort(busy.begin(), busy.end());
    QVERIFY(m_server.writeText(u"kqxx/0603/060305.qex"_qs, DayFile(busy + late)));
    QVERIFY(StartPunchServer(m_server, staff));
    Clock::setSource([] { return kNow; });
}

void DayCheckWindowTest::wholeDay()
{
    frmCheck w;
    w.Form_Load();
    FlexGrid &k = *w.Kqqd();
    QCOMPARE(k.Rows(), 7);
    QCOMPARE(k.CellBackColor(1, 1), FlexGrid::ColorFromBgrText(u"&H00DBD9DF"_qs));
    QCOMPARE(w.KqqqQd()->CellBackColor(1, 4), FlexGrid::ColorFromBgrText(u"&H00FCFCE2"_qs));

    m_env.logs.clear();
    w.button(u"AutoChk"_qs)->click();
    QCOMPARE(k.Rows(), 6); // the punch marked before is off the list
    QCOMPARE(k.Tag(), QString());
    QCOMPARE(k.TextMatrix(1, 5), u"08:00:00"_qs);
    const QString marked = Stored(u"060301080500"_qs);
    QCOMPARE(ClientGetTagValue(marked, u"标记"_qs), u"删除"_qs);
    QCOMPARE(ClientGetTagValue(marked, u"修订人"_qs), u"检查员"_qs);
    QCOMPARE(ClientGetTagValue(marked, u"修订日期"_qs), u"2006-03-02"_qs);
    QCOMPARE(ClientGetTagValue(marked, u"地点"_qs), u"大门"_qs);
    QCOMPARE(ClientGetTagValue(Stored(u"060301080100"_qs), u"标记"_qs), QString());
    QCOMPARE(ClientGetTagValue(Stored(u"060301070000"_qs), u"标记"_qs), u"删除"_qs);
    QCOMPARE(m_env.logs, (QList<QPair<QString, QString>>{{u"自动检查考勤记录操作"_qs, u"2006-03-01 考勤纪录清单"_qs}}));

    // 李四's on-duty punch of the rotating 甲班 belongs to 乙班, which starts
    // at the same time: it is rebooked and stored, and a second run is asked.
    Prompt::clearHistory();
    bool refusedClose = false;
    Prompt::setScript([&](const Prompt::Shown &s) {
        // The run waits here as it waits for the server: the window is busy
        // and stays open.
        if (s.title == u"慎重确认"_qs)
            refusedClose = w.busy() && !w.close();
        return Prompt::defaultAnswer(s.buttons);
    });
    w.button(u"MakeQq"_qs)->click();
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    QVERIFY(refusedClose);
    QVERIFY(!w.busy());
    QCOMPARE(Prompt::history().size(), 2);
    QCOMPARE(Prompt::history().at(0).title, u"慎重确认"_qs);
    QCOMPARE(Prompt::last().title, u"提示"_qs);
    QCOMPARE(ClientGetTagValue(Stored(u"060301080000"_qs), u"班次名称"_qs), u"乙班"_qs);
    QCOMPARE(ClientGetTagValue(ApiReadRecord(kDayFile, QString(), u"缺勤记录"_qs), u"1"_qs), QString());
    QCOMPARE(m_env.logs.last().first, u"处理某天缺勤记录操作"_qs);

    // The second run finds every period complete.
    Prompt::clearHistory();
    w.button(u"MakeQq"_qs)->click();
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(w.KqqqQd()->TextMatrix(1, 1), QString());

    w.button(u"FreshTj"_qs)->click();
    QVERIFY(w.button(u"SaveTj"_qs)->isEnabled());
    QCOMPARE(w.KqtjQd()->TextMatrix(1, 2), u"1"_qs);
    QCOMPARE(w.KqtjQd()->TextMatrix(1, 3), u"4.2"_qs); // 08:01 to 12:10
    w.button(u"SaveTj"_qs)->click();
    QVERIFY(!w.button(u"SaveTj"_qs)->isEnabled());
    const QString stats = ApiReadRecord(u"kqtj\\0603\\060301.qex"_qs, u"当天统计数据"_qs, u"1"_qs);
    QCOMPARE(ClientGetTagValue(stats, u"编号"_qs), u"001"_qs);
    QCOMPARE(ClientGetTagValue(stats, u"在岗时间"_qs), u"4.2"_qs);
    const QString shifts = ApiReadRecord(u"kqtj\\0603\\060301.qex"_qs, u"当天班次数据"_qs, u"2"_qs);
    QCOMPARE(ClientGetTagValue(shifts, u"名称1"_qs), u"乙班"_qs);
    QCOMPARE(ClientGetTagValue(shifts, u"次数1"_qs), u"1.0"_qs);
}

void DayCheckWindowTest::nightShiftKeepsBothPunches()
{
    frmCheck w;
    w.Form_Load();
    w.ChkDate()->setDate(QDate(2006, 3, 3));
    QCOMPARE(w.Kqqd()->Rows(), 4);
    w.button(u"AutoChk"_qs)->click();
    const QString file = u"kqxx\\0603\\060303.qex"_qs;
    const auto mark = [&](const QString &key) {
        return ClientGetTagValue(ApiReadRecord(file, u"上班记录"_qs, key), u"标记"_qs);
    };
    QCOMPARE(mark(u"060303060500"_qs), QString());
    QCOMPARE(mark(u"060303215500"_qs), QString());
    // A repeated on-duty punch is still condemned by the first.
    QCOMPARE(mark(u"060303215800"_qs), u"删除"_qs);
}

// The check stores each mark into its own record, one read and one write a
// mark, and never writes the punch item whole: a punch another station
// appends while the check works stays in the day file. The grid's columns
// end fitted to the marks.
void DayCheckWindowTest::marksGoIntoTheirRecordsBesideTheClock()
{
    const QString file = u"kqxx\\0603\\060305.qex"_qs;
    WireClient clock;
    QVERIFY(clock.connectTo(m_server.port()));
    const auto tag = [](const QString &name, const QString &value) {
        return u'<' + name + u'>' + value + u"</"_qs + name + u">\r\n"_qs;
    };
    const QString digest = LoginDigest(QString::fromUtf16(kDefaultProdId), u"ADMIN"_qs, u"pw"_qs, QDate::currentDate());
    QVERIFY(clock.request(u"登录"_qs, u"\r\n"_qs + tag(u"用户名"_qs, u"ADMIN"_qs) + tag(u"密码"_qs, digest)
                                           + tag(u"MAC地址"_qs, QString()))
                .contains(u"登录成功！"_qs));

    frmCheck w;
    w.Form_Load();
    w.ChkDate()->setDate(QDate(2006, 3, 5));
    FlexGrid &k = *w.Kqqd();
    const int punches = k.Rows() - 1;
    QCOMPARE(punches, 40 + 14 + 8 + 40);
    int reads = 0;
    QStringList written;
    bool appended = false;
    SetCommandObserver([&](const QString &request) {
        if (request.contains(u"<命令>读取记录</命令>"_qs))
            ++reads;
        if (!request.contains(u"<命令>修改记录</命令>"_qs))
            return;
        QVERIFY(request.contains(u"<项目名>上班记录</项目名>"_qs));
        written << ClientGetTagValue(request, u"记录"_qs);
        // The clock's punch lands between a mark's read and its write.
        if (!appended)
            appended = clock.request(u"创建记录"_qs, u"\r\n"_qs + tag(u"库文件名"_qs, file) + tag(u"项目名"_qs, u"上班记录"_qs)
                                                      + tag(u"记录"_qs, u"060305090000"_qs)
                                                      + tag(u"记录值"_qs, Punch(u"999"_qs, u"09:00:00"_qs, u"早班"_qs, u"上班"_qs)))
                           .contains(u"<SUCCESS>"_qs);
    });
    w.button(u"AutoChk"_qs)->click();
    SetCommandObserver({});
    QVERIFY(appended);
    // What a refit of every row after each mark left.
    QList<int> widths;
    for (int c = 0; c < k.Cols(); ++c)
        widths << k.ColWidth(c);
    FitColumnsToCells(k);
    for (int c = 0; c < k.Cols(); ++c)
        QCOMPARE(k.ColWidth(c), widths.at(c));
    // Each of the 14 repeated on-duty and 8 earlier off-duty punches, once.
    QCOMPARE(written.size(), 14 + 8);
    QCOMPARE(reads, written.size());
    for (const QString &key : std::as_const(written)) {
        QCOMPARE(key.size(), 12);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(file, u"上班记录"_qs, key), u"标记"_qs), u"删除"_qs);
    }
    QCOMPARE(ClientGetTagValue(ApiReadRecord(file, u"上班记录"_qs, u"060305090000"_qs), u"编号"_qs), u"999"_qs);
    w.ChkDate()->setDate(QDate(2006, 3, 4));
    w.ChkDate()->setDate(QDate(2006, 3, 5));
    QCOMPARE(k.Rows() - 1, punches + 1);
}

QTEST_MAIN(DayCheckWindowTest)
#include "test_daycheck_window.moc"
