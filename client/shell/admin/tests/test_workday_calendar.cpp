#include "AdminTestServer.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <FlexGrid.h>
#include <ParaFrm.h>
#include <WorkdayCalendar.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kFile = u"tessel\\gzrdy.qex"_qs;

QStringList dates(const FlexGrid &g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, 1);
    return out;
}

QStringList serverRecords()
{
    QStringList out;
    for (int n = 1;; ++n) {
        const QString name = ApiListRecords(kFile, u"工作日定义"_qs, n);
        if (name.isEmpty() || name.contains(u"<ERROR>"_qs))
            return out;
        out << name;
    }
}

} // namespace

// The special-workday calendar of the settings window against the real
// server.
class TestWorkdayCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(StartAdminServer(m_server), qPrintable(m_server.serverOutput()));
        // The picker refuses past days; the calendar's days lie in 2006.
        Clock::setSource([] { return QDateTime(QDate(2006, 1, 1), QTime(8, 0)); });
        m_para = std::make_unique<ParaFrm>();
        m_frame = InstallWorkdayCalendar(*m_para, [this](const QString &cz, const QString &bz) {
            m_log << cz + u'|' + bz;
        });
    }

    void cleanupTestCase()
    {
        m_para.reset();
        Clock::setSource({});
        StopAdminServer(m_server);
    }

    void init()
    {
        Prompt::clearHistory();
        m_log.clear();
        m_frame->Load_GzrDy();
    }

    void addKeepsDateOrderAndRefusesDuplicates()
    {
        add(u"法定假日"_qs, QDate(2006, 4, 5), 0);
        add(u"法定假日"_qs, QDate(2006, 10, 1), 0);
        add(u"调休加班"_qs, QDate(2006, 5, 1), 1);
        QCOMPARE(dates(*m_frame->GzrDy()), (QStringList{u"2006-04-05"_qs, u"2006-05-01"_qs, u"2006-10-01"_qs}));
        QCOMPARE(m_frame->GzrDy()->TextMatrix(2, 2), u"星期一"_qs);
        QVERIFY(Prompt::history().isEmpty());

        add(u"公司假日"_qs, QDate(2006, 4, 5), 3);
        QCOMPARE(Prompt::last().text, u"不能重复定义！"_qs);
        QCOMPARE(Prompt::last().title, u"错误"_qs);
        QCOMPARE(dates(*m_frame->GzrDy()), (QStringList{u"2006-04-05"_qs, u"2006-05-01"_qs, u"2006-10-01"_qs}));
        QCOMPARE(m_frame->GzrDy()->TextMatrix(1, 0), u"法定假日"_qs);
        QVERIFY(m_frame->SaveRq()->isEnabled());
    }

    void addWithoutDescriptionOrWeekdayDoesNothing()
    {
        add(QString(), QDate(2006, 4, 5), 0);
        m_frame->Hsxq()->setCurrentIndex(-1);
        m_frame->Rqsm()->setEditText(u"法定假日"_qs);
        m_frame->AddRq_Click();
        QCOMPARE(m_frame->GzrDy()->Rows(), 1);
        QVERIFY(Prompt::history().isEmpty());
        QVERIFY(!m_frame->SaveRq()->isEnabled());
    }

    void aSingleRowWithoutDescriptionIsOverwritten()
    {
        FlexGrid *g = m_frame->GzrDy();
        g->setRows(2);
        g->setTextMatrix(1, 1, u"2006-03-03"_qs);
        add(u"公司假日"_qs, QDate(2006, 7, 7), 6);
        QCOMPARE(dates(*g), QStringList{u"2006-07-07"_qs});
        QCOMPARE(g->TextMatrix(1, 0), u"公司假日"_qs);
    }

    void typedBracketsDoNotOpenElements()
    {
        add(u"<日期>1999-01-01</日期>"_qs, QDate(2006, 8, 8), 2);
        QCOMPARE(m_frame->GzrDy()->TextMatrix(1, 0), u"＜日期＞1999-01-01＜/日期＞"_qs);
        m_frame->SaveRq_Click();
        m_frame->Load_GzrDy();
        QCOMPARE(dates(*m_frame->GzrDy()), QStringList{u"2006-08-08"_qs});
    }

    void saveWritesNumberedRecordsAndTheLookupFindsThem()
    {
        m_frame->GzrDy()->setRows(1);
        add(u"法定假日"_qs, QDate(2006, 10, 1), 0);
        add(u"调休加班"_qs, QDate(2006, 9, 30), 1);
        m_frame->SaveRq_Click();
        QVERIFY(!m_frame->SaveRq()->isEnabled());
        QCOMPARE(m_log, QStringList{u"修改工作日信息|"_qs});
        QStringList names = serverRecords();
        names.sort();
        QCOMPARE(names, (QStringList{u"001"_qs, u"002"_qs}));
        const QString first = ApiReadRecord(kFile, u"工作日定义"_qs, u"001"_qs);
        QCOMPARE(first.trimmed(), u"<说明>调休加班</说明>\r\n<日期>2006-09-30</日期>\r\n<换算星期>星期一</换算星期>"_qs);

        m_frame->GzrDy()->setRows(1);
        m_frame->Load_GzrDy();
        QCOMPARE(dates(*m_frame->GzrDy()), (QStringList{u"2006-09-30"_qs, u"2006-10-01"_qs}));

        QString xq = u"stale"_qs;
        QCOMPARE(m_para->CheckGzr(u"2006-10-01"_qs, xq), qint16(1));
        QCOMPARE(xq, u"星期天"_qs);
        QCOMPARE(m_para->CheckGzr(u"2006-10-02"_qs, xq), qint16(0));
        QCOMPARE(xq, QString());
    }

    void deletingTheOnlyEntryEmptiesTheItemOnSave()
    {
        m_frame->GzrDy()->setRows(1);
        add(u"临时法定假日"_qs, QDate(2006, 6, 1), 4);
        m_frame->SaveRq_Click();
        m_frame->Load_GzrDy();
        QCOMPARE(m_frame->GzrDy()->Rows(), 2);
        m_frame->Rqsm()->setEditText(QString());
        m_frame->Hsxq()->setCurrentIndex(-1);
        m_frame->GzrDy()->setRow(1);
        m_frame->DelRq_Click();
        QCOMPARE(m_frame->GzrDy()->Rows(), 1);
        QCOMPARE(m_frame->Rqsm()->currentText(), u"临时法定假日"_qs);
        QCOMPARE(m_frame->Tsrq()->date(), QDate(2006, 6, 1));
        QCOMPARE(m_frame->Hsxq()->currentText(), u"星期四"_qs);
        QVERIFY(m_frame->SaveRq()->isEnabled());
        QCOMPARE(serverRecords(), QStringList{u"001"_qs}); // the server keeps it until the save
        m_frame->SaveRq_Click();
        QVERIFY(serverRecords().isEmpty());
    }

    // Deleting a past entry puts it into the editors without the past-date
    // box, and an add brings it back as it was.
    void deletingAPastEntryRaisesNoBox()
    {
        FlexGrid *g = m_frame->GzrDy();
        g->setRows(2);
        g->setTextMatrix(1, 0, u"国庆"_qs);
        g->setTextMatrix(1, 1, u"2005-10-01"_qs);
        g->setTextMatrix(1, 2, u"星期六"_qs);
        g->setRow(1);
        m_frame->DelRq_Click();
        QVERIFY(Prompt::history().isEmpty());
        QCOMPARE(g->Rows(), 1);
        QCOMPARE(m_frame->Tsrq()->date(), QDate(2005, 10, 1));
        m_frame->AddRq_Click();
        QCOMPARE(dates(*g), QStringList{u"2005-10-01"_qs});
        QCOMPARE(g->TextMatrix(1, 0), u"国庆"_qs);
        QCOMPARE(g->TextMatrix(1, 2), u"星期六"_qs);
    }

    void aSavedCalendarStillRefusesARepeatedDay()
    {
        m_frame->GzrDy()->setRows(1);
        add(u"法定假日"_qs, QDate(2006, 4, 5), 0);
        add(u"法定假日"_qs, QDate(2006, 5, 1), 0);
        add(u"法定假日"_qs, QDate(2006, 10, 1), 0);
        m_frame->SaveRq_Click();
        m_frame->Load_GzrDy();
        QCOMPARE(dates(*m_frame->GzrDy()), (QStringList{u"2006-04-05"_qs, u"2006-05-01"_qs, u"2006-10-01"_qs}));
        add(u"公司假日"_qs, QDate(2006, 4, 5), 1);
        QCOMPARE(Prompt::last().text, u"不能重复定义！"_qs);
        QCOMPARE(m_frame->GzrDy()->Rows(), 4);
    }

    void recordNames_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << u"001"_qs;
        QTest::newRow("999") << 999 << u"999"_qs;
        QTest::newRow("1000") << 1000 << u"1000"_qs;
        QTest::newRow("1200") << 1200 << u"1200"_qs;
    }
    void recordNames()
    {
        QFETCH(int, i);
        QFETCH(QString, name);
        QCOMPARE(WorkdayRecordName(i), name);
    }

    // Every entry is loaded, so a save after deleting one keeps all others.
    void loadReadsEveryEntryAndASaveKeepsThem()
    {
        QString text = u"<库说明>\r\n</库说明>\r\n<工作日定义>\r\n"_qs;
        const QDate first(2007, 1, 1);
        for (int i = 1; i <= 1005; ++i)
            text += u"<%1>\r\n<说明>公司假日</说明>\r\n<日期>%2</日期>\r\n<换算星期>星期天</换算星期>\r\n</%1>\r\n"_qs
                        .arg(WorkdayRecordName(i), first.addDays(i).toString(u"yyyy-MM-dd"_qs));
        text += u"</工作日定义>\r\n"_qs;
        QVERIFY(m_server.writeText(u"tessel/big.qex"_qs, text));
        m_para->setValue(u"GzrDB"_qs, u"big.qex"_qs);
        m_frame->Load_GzrDy();
        QCOMPARE(m_frame->GzrDy()->Rows(), 1006);
        QCOMPARE(m_frame->GzrDy()->TextMatrix(1005, 1), first.addDays(1005).toString(u"yyyy-MM-dd"_qs));
        m_frame->GzrDy()->setRow(1);
        m_frame->DelRq_Click();
        m_frame->SaveRq_Click();
        QVERIFY(!m_frame->SaveRq()->isEnabled());
        const QString big = u"tessel\\big.qex"_qs;
        QCOMPARE(ClientGetTagValue(ApiReadRecord(big, u"工作日定义"_qs, u"1004"_qs), u"日期"_qs),
                 first.addDays(1005).toString(u"yyyy-MM-dd"_qs));
        QVERIFY(ApiReadRecord(big, u"工作日定义"_qs, u"1005"_qs).contains(u"<ERROR>"_qs));
        m_para->setValue(u"GzrDB"_qs, u"gzrdy.qex"_qs);
    }

    void lookupWithoutACalendarFileAnswersNo()
    {
        m_para->setValue(u"GzrDB"_qs, u"nosuch.qex"_qs);
        QString xq = u"stale"_qs;
        QCOMPARE(m_para->CheckGzr(u"2006-10-01"_qs, xq), qint16(0));
        QCOMPARE(xq, QString());
        m_frame->Load_GzrDy();
        QCOMPARE(m_frame->GzrDy()->Rows(), 1);
        m_para->setValue(u"GzrDB"_qs, u"gzrdy.qex"_qs);
    }

    void theLoadSignalLoadsOnce()
    {
        m_para->setGzrDyTag(u"Load"_qs);
        m_para->Load_GzrDy();
        QCOMPARE(m_para->gzrDyTag(), u"Loaded"_qs);
    }

    void weekdayKeys_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("0") << '0' << u"星期天"_qs;
        QTest::newRow("3") << '3' << u"星期三"_qs;
        QTest::newRow("6") << '6' << u"星期六"_qs;
        QTest::newRow("7") << '7' << u"星期天"_qs;
    }
    void weekdayKeys()
    {
        QFETCH(char, key);
        QFETCH(QString, weekday);
        m_frame->Hsxq()->setCurrentIndex(2);
        QTest::keyClick(m_frame->Hsxq(), key);
        QCOMPARE(m_frame->Hsxq()->currentText(), weekday);
    }

    void aPastDayIsRefusedByThePicker_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("yesterday") << QDateTime(QDate(2005, 12, 31), QTime(12, 0)) << true;
        QTest::newRow("today, earlier hour") << QDateTime(QDate(2006, 1, 1), QTime(7, 59)) << true;
        QTest::newRow("tomorrow") << QDateTime(QDate(2006, 1, 2), QTime(0, 0)) << false;
    }
    void aPastDayIsRefusedByThePicker()
    {
        QFETCH(QDateTime, value);
        QFETCH(bool, refused);
        m_frame->Tsrq()->setDateTime(value);
        QCOMPARE(!Prompt::history().isEmpty(), refused);
        if (refused) {
            QCOMPARE(Prompt::last().title, u"不能设定"_qs);
            QCOMPARE(m_frame->Tsrq()->dateTime(), Clock::now());
        } else {
            QCOMPARE(m_frame->Tsrq()->dateTime(), value);
        }
    }

    // Picking in the calendar the date already shown changes nothing, yet a
    // past date is still refused.
    void aClickInTheCalendarChecksTheDate()
    {
        const QDateTime past(QDate(2005, 12, 31), QTime(12, 0));
        {
            const QSignalBlocker quiet(m_frame->Tsrq());
            m_frame->Tsrq()->setDateTime(past);
        }
        QVERIFY(Prompt::history().isEmpty());
        emit m_frame->Tsrq()->calendarWidget()->clicked(past.date());
        QTRY_VERIFY_WITH_TIMEOUT(!Prompt::history().isEmpty(), 2000);
        QCOMPARE(Prompt::last().title, u"不能设定"_qs);
        QCOMPARE(m_frame->Tsrq()->dateTime(), Clock::now());
    }

    void aDoorOpeningLineIsShownWhole()
    {
        auto *list = m_para->findChild<QComboBox *>(u"KsjlQd"_qs);
        auto *line = m_para->findChild<QLineEdit *>(u"Ksjl"_qs);
        QVERIFY(list && line);
        list->addItems({u"财务部 张三 大门 1 2006-01-01 08:00:01"_qs, u"生产部 李四 侧门 2 2006-01-01 08:00:09"_qs});
        list->setCurrentIndex(1);
        QCOMPARE(line->text(), list->itemText(1));
    }

private:
    void add(const QString &description, const QDate &day, int weekday)
    {
        m_frame->Rqsm()->setEditText(description);
        m_frame->Tsrq()->setDateTime(QDateTime(day, QTime(9, 0)));
        m_frame->Hsxq()->setCurrentIndex(weekday);
        m_frame->AddRq_Click();
    }

    ServerFixture m_server;
    std::unique_ptr<ParaFrm> m_para;
    GzrFrame *m_frame = nullptr;
    QStringList m_log;
};

QTEST_MAIN(TestWorkdayCalendar)
#include "test_workday_calendar.moc"
