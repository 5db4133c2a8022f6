// The day-check window where the server does not take a change or the
// operator may not make one, against the real server: a correction that was
// not stored leaves the grid as the day file holds it, an operator who only
// checks records changes nothing, and a save that failed is not logged.
#include "../../attendance/punch/tests/PunchTestSupport.h"
#include "ProcessingTestEnv.h"

#include <ClientTagText.h>
#include <FlexGrid.h>
#include <FrmTj.h>
#include <ReplyKind.h>
#include <frmCheck.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <utility>

namespace {

const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // the window opens on 2006-03-01
const QString kDayFile = u"kqxx\\0603\\060301.qex"_qs;

QString Punch(const QString &time, const QString &state)
{
    return u"<编号>001</编号>\r\n<姓名>张三</姓名>\r\n<所在部门>办公室</所在部门>\r\n<实到时间>"_qs + time
           + u"</实到时间>\r\n<状态>"_qs + state + u"</状态>\r\n<班次名称>早班</班次名称>\r\n<考勤功能>上班</考勤功能>\r\n"_qs
           + u"<日期>2006-03-01</日期>\r\n"_qs;
}

QString Stored(const QString &key) { return ApiReadRecord(kDayFile, u"上班记录"_qs, key); }

bool PromptShown(const QString &text)
{
    for (const Prompt::Shown &s : Prompt::history())
        if (s.text == text)
            return true;
    return false;
}

} // namespace

class DayCheckRefusalsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checkingOperatorChangesNothing();
    void correctionOfAGoneRecordIsTakenBack();
    void failedReadsAreSaid();
    // Last: it stops the server.
    void failedSavesAreNotLogged();

private:
    static void fillAbsence(frmCheck &w);

    ServerFixture m_server;
    ProcessingTestEnv m_env;
};

void DayCheckRefusalsTest::initTestCase()
{
    const QList<TestEmployee> staff = {{u"办公室"_qs, u"001"_qs, u"张三"_qs, {}, u"科员"_qs,
                                        PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"12:00:00"_qs), {}}};
    QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)));
    QVERIFY(m_server.writeText(
        u"kqxx/0603/060301.qex"_qs,
        u"<库说明>\r\n</库说明>\r\n<上班记录>\r\n  <060301080100>\r\n"_qs + Punch(u"08:01:00"_qs, u"正常"_qs)
            + u"  </060301080100>\r\n  <060301081500>\r\n"_qs + Punch(u"08:15:00"_qs, u"迟到"_qs)
            + u"  </060301081500>\r\n</上班记录>\r\n<缺勤记录>\r\n  <1>\r\n<编号>001</编号>\r\n<姓名>张三</姓名>\r\n"_qs
              u"<缺勤类别>事假</缺勤类别>\r\n<缺勤折算>1</缺勤折算>\r\n  </1>\r\n</缺勤记录>\r\n"_qs));
    QVERIFY(StartPunchServer(m_server, staff));
    Clock::setSource([] { return kNow; });
    // Confirmations take their default answer, on a screen too.
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
}

void DayCheckRefusalsTest::fillAbsence(frmCheck &w)
{
    // Picked again: the picker's change lists the employee's shifts.
    w.YgBh()->setCurrentIndex(-1);
    w.YgBh()->setCurrentIndex(0);
    w.Qqbc()->setCurrentIndex(0);
    w.Qqlb()->setCurrentIndex(w.Qqlb()->findText(u"病假"_qs));
    w.Qqzs()->setText(u"1"_qs);
    w.Qqsm()->setText(u"就医"_qs);
}

// The window opens for an operator who only checks records: the edit switch
// is off, and the actions refuse even when a button is enabled by hand.
void DayCheckRefusalsTest::checkingOperatorChangesNothing()
{
    const QStringList rights = std::exchange(m_env.rights, {});
    const auto restore = qScopeGuard([&] { m_env.rights = rights; });
    frmCheck w;
    w.Form_Load();
    w.show();
    QVERIFY(!w.button(u"AddQq"_qs)->isEnabled());
    QVERIFY(!w.button(u"DelQq"_qs)->isEnabled());
    QVERIFY(!w.button(u"AutoChk"_qs)->isEnabled());
    QVERIFY(!w.button(u"MakeQq"_qs)->isEnabled());
    const QString before = m_server.readText(u"kqxx/0603/060301.qex"_qs);

    for (const QString &name : {u"AddQq"_qs, u"DelQq"_qs, u"AutoChk"_qs, u"MakeQq"_qs})
        w.button(name)->setEnabled(true);
    w.Kqqd_Click(1, 1);
    w.Kqqd_Click(2, 9);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 1), QString());
    QCOMPARE(w.Kqqd()->TextMatrix(2, 9), u"上班"_qs);

    FlexGrid *q = w.KqqqQd();
    QCOMPARE(q->Rows(), 2);
    w.Qqsm()->setText(u"改过"_qs);
    emit q->clicked(1, 6);
    QCOMPARE(q->TextMatrix(1, 6), QString());
    fillAbsence(w);
    w.button(u"AddQq"_qs)->click();
    QCOMPARE(q->Rows(), 2);
    q->setRow(1);
    w.button(u"DelQq"_qs)->click();
    QCOMPARE(q->TextMatrix(1, 4), u"事假"_qs);
    // Two on-duty punches of one shift: the check would mark the second;
    // the generation would replace the day's absences.
    w.button(u"AutoChk"_qs)->click();
    w.button(u"MakeQq"_qs)->click();
    QCOMPARE(w.Kqqd()->TextMatrix(2, 1), QString());

    w.button(u"FreshTj"_qs)->click();
    w.button(u"SaveTj"_qs)->setEnabled(true);
    w.button(u"SaveTj"_qs)->click();
    QCOMPARE(m_server.readText(u"kqxx/0603/060301.qex"_qs), before);
    QCOMPARE(ApiReadRecord(u"kqtj\\0603\\060301.qex"_qs, QString(), u"当天统计数据"_qs).contains(u"<ERROR>"_qs),
             true);
}

// A punch whose record went from the server meanwhile cannot take the
// correction: the operator is told, and the row shows again what it showed.
void DayCheckRefusalsTest::correctionOfAGoneRecordIsTakenBack()
{
    frmCheck w;
    w.Form_Load();
    FlexGrid &k = *w.Kqqd();
    QCOMPARE(k.TextMatrix(2, 17), u"060301081500"_qs);
    QCOMPARE(ApiDeleteRecord(kDayFile, u"上班记录"_qs, u"060301081500"_qs), 0);

    Prompt::clearHistory();
    w.Kqqd_Click(2, 1);
    QCOMPARE(Prompt::last().text, u"记录修改失败!"_qs);
    QCOMPARE(Prompt::last().title, u"错误"_qs);
    QCOMPARE(k.TextMatrix(2, 1), QString());
    QCOMPARE(k.TextMatrix(2, 15), QString());
    QCOMPARE(k.TextMatrix(2, 16), QString());
    w.Kqzt()->setCurrentText(u"事假"_qs);
    w.SetKqCell(2, 6);
    QCOMPARE(k.TextMatrix(2, 6), u"迟到"_qs);
    QVERIFY(Stored(u"060301081500"_qs).contains(u"<ERROR>"_qs));

    // The record still there takes it as before.
    Prompt::clearHistory();
    w.SetKqCell(1, 9);
    QCOMPARE(Prompt::history().size(), 0);
    QCOMPARE(k.TextMatrix(1, 9), u"下班"_qs);
    QCOMPARE(ClientGetTagValue(Stored(u"060301080100"_qs), u"考勤功能"_qs), u"下班"_qs);
}

// With the server gone, a day's lists and a range's days that could not be
// read are said to be so, not shown as a day without punches or summed as
// days without figures; the day is read again when it is chosen again.
void DayCheckRefusalsTest::failedReadsAreSaid()
{
    frmCheck w;
    w.Form_Load();
    const int rows = w.Kqqd()->Rows();
    QVERIFY(!w.Kqqd()->TextMatrix(1, 17).isEmpty());
    FrmTj range;
    range.Form_Load();
    range.ComBm()->setCurrentText(u"所有部门"_qs);
    range.ComBm_Click();
    QCOMPARE(range.KqtjQd()->Rows(), 2);
    m_server.stop();

    Prompt::clearHistory();
    w.ChkDate()->setDate(QDate(2006, 2, 28));
    QVERIFY(PromptShown(kReadFailedNotice));
    QVERIFY(w.Kqqd()->Tag().isEmpty());
    Prompt::clearHistory();
    range.CmdTj_Click();
    QVERIFY(PromptShown(kReadFailedNotice));
    // Opening reads the periods and the day: told once.
    Prompt::clearHistory();
    {
        frmCheck closed;
        closed.Form_Load();
        int told = 0;
        for (const Prompt::Shown &shown : Prompt::history())
            told += shown.text == kReadFailedNotice;
        QCOMPARE(told, 1);
    }

    QVERIFY(m_server.start());
    // The login's digest holds the server's date, not the test's.
    Clock::setSource({});
    QCOMPARE(ApiConnect(u"127.0.0.1"_qs, m_server.port()), qint16(0));
    QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), qint16(kLoginAccepted));
    Clock::setSource([] { return kNow; });
    Prompt::clearHistory();
    w.ChkDate()->setDate(QDate(2006, 3, 1));
    QCOMPARE(w.Kqqd()->Tag(), u"2006-03-01"_qs);
    QCOMPARE(w.Kqqd()->Rows(), rows);
    QVERIFY(Prompt::history().isEmpty());
}

// With the server gone, the saves of the day's statistics and of the absence
// list say so and log nothing; the statistics can be saved again.
void DayCheckRefusalsTest::failedSavesAreNotLogged()
{
    frmCheck w;
    w.Form_Load();
    w.button(u"FreshTj"_qs)->click();
    QVERIFY(w.button(u"SaveTj"_qs)->isEnabled());
    fillAbsence(w);
    m_server.stop();
    m_env.logs.clear();
    Prompt::clearHistory();

    w.button(u"SaveTj"_qs)->click();
    QVERIFY(PromptShown(u"考勤统计记录保存失败!"_qs));
    QVERIFY(w.button(u"SaveTj"_qs)->isEnabled());

    w.button(u"AddQq"_qs)->click();
    QVERIFY(PromptShown(u"缺勤记录保存失败!"_qs));
    w.KqqqQd()->setRow(1);
    w.button(u"DelQq"_qs)->click();
    Prompt::clearHistory();
    w.button(u"MakeQq"_qs)->click();
    QVERIFY(PromptShown(u"缺勤记录保存失败!"_qs));

    // A correction the server cannot take is taken back too.
    w.Kqqd_Click(1, 1);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 1), QString());
    QVERIFY(PromptShown(u"记录修改失败!"_qs));
    QCOMPARE(m_env.logs, (QList<QPair<QString, QString>>{}));
}

QTEST_MAIN(DayCheckRefusalsTest)
#include "test_daycheck_refusals.moc"
