#include "AdminTestServer.h"

#include <ClientConfig.h>
#include <Clock.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FlexGrid.h>
#include <ResultSearch.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTest>

namespace {

class LogSettings : public SettingsAccess
{
public:
    QString value(const QString &control) const override
    {
        return control == u"Syslog" ? u"KqLogRec\\"_qs : QString();
    }
    void setValue(const QString &, const QString &) override {}
    QString deviceCell(int, int) const override { return {}; }
    void setDeviceCell(int, int, const QString &) override {}
};

QString entry(const QString &name, const QString &op, const QString &day, const QString &cz)
{
    return u"<%1>\r\n<操作员>%2</操作员>\r\n<日期>%3</日期>\r\n<时间>%1</时间>\r\n<操作内容>%4</操作内容>\r\n"
           "<备注>多行\r\n备注</备注>\r\n</%1>\r\n"_qs
        .arg(name, op, day, cz);
}

QString dayFile(const QStringList &entries)
{
    return u"<库说明>\r\n</库说明>\r\n<操作记录信息>\r\n"_qs + entries.join(QString()) + u"</操作记录信息>\r\n"_qs;
}

} // namespace

// The operation-log query over day files on the real server, through the
// query and result windows.
namespace {

// Counts the shows of a window and whether it was modal at each.
struct MapCount : QObject
{
    explicit MapCount(QWidget *w)
        : window(w)
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::Show) {
            ++shows;
            modalAtEveryShow = modalAtEveryShow && window->windowModality() == Qt::ApplicationModal;
        }
        return false;
    }
    QWidget *window;
    int shows = 0;
    bool modalAtEveryShow = true;
};

} // namespace

class TestBrowsLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A week of which three days have no log file.
        const QList<std::pair<QString, QStringList>> days{
            {u"061201"_qs, {entry(u"080000"_qs, u"张三"_qs, u"2006-12-01"_qs, u"登录系统"_qs),
                            entry(u"090000"_qs, u"张三"_qs, u"2006-12-01"_qs, u"增加用户"_qs)}},
            {u"061203"_qs, {entry(u"100000"_qs, u"李四"_qs, u"2006-12-03"_qs, u"增加用户"_qs)}},
            {u"061205"_qs, {entry(u"110000"_qs, u"李四"_qs, u"2006-12-05"_qs, u"修改工作日信息"_qs)}},
            {u"061207"_qs, {entry(u"120000"_qs, u"王五"_qs, u"2006-12-07"_qs, u"增加用户"_qs),
                            entry(u"130000"_qs, u"王五"_qs, u"2006-12-07"_qs, u"删除用户"_qs)}},
            {u"061208"_qs, {entry(u"140000"_qs, u"王五"_qs, u"2006-12-08"_qs, u"增加用户"_qs)}},
        };
        for (const auto &[day, entries] : days)
            QVERIFY(m_server.writeText(u"KqLogRec/06/12/"_qs + day + u".qex"_qs, dayFile(entries)));
        QVERIFY2(StartAdminServer(m_server), qPrintable(m_server.serverOutput()));
        Clock::setSource([] { return QDateTime(QDate(2006, 12, 9), QTime(9, 0)); });
    }

    void cleanupTestCase()
    {
        CmnQuery::instance().modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
        Clock::setSource({});
        StopAdminServer(m_server);
    }

    void init()
    {
        Prompt::clearHistory();
        m_shownRows.clear();
        m_resultShown = false;
        CaptureResultWindow(m_shownRows, &m_resultShown);
    }

    void theQueryWindowIsPreparedForDays()
    {
        CmnQuery &q = CmnQuery::instance();
        QStringList fields;
        bool dated = false;
        QDate start;
        q.modalDisplay().setDriver([&](QWidget &) {
            for (int i = 0; i < q.Fld()->count(); ++i)
                fields << q.Fld()->itemText(i);
            dated = q.DateFrm()->isEnabled();
            start = q.StDay()->date();
            q.close();
        });
        LogSettings settings;
        BrowsLog(settings, nullptr);
        QCOMPARE(fields, (QStringList{u"记录名"_qs, u"操作员"_qs, u"日期"_qs, u"时间"_qs, u"操作内容"_qs, u"备注"_qs}));
        QVERIFY(dated);
        QCOMPARE(start, QDate(2006, 12, 9));
        QCOMPARE(q.windowTitle(), u"系统操作记录查询"_qs);
        // Closed without searching: no result window, no message.
        QVERIFY(!m_resultShown);
        QVERIFY(Prompt::history().isEmpty());
    }

    void hitsComeInDayOrder_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a week with three days missing")
            << QDate(2006, 12, 1) << QDate(2006, 12, 7) << u"增加用户"_qs
            << QStringList{u"090000"_qs, u"100000"_qs, u"120000"_qs};
        QTest::newRow("one operator over two days")
            << QDate(2006, 12, 7) << QDate(2006, 12, 8) << u"王五"_qs
            << QStringList{u"120000"_qs, u"130000"_qs, u"140000"_qs};
        QTest::newRow("first day after the last") << QDate(2006, 12, 8) << QDate(2006, 12, 1) << u"王五"_qs
                                                  << QStringList{};
        QTest::newRow("days without files") << QDate(2006, 11, 1) << QDate(2006, 11, 30) << u"王五"_qs
                                            << QStringList{};
    }
    void hitsComeInDayOrder()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        CmnQuery &q = CmnQuery::instance();
        q.modalDisplay().setDriver([&](QWidget &) {
            q.StDay()->setDate(first);
            q.EndDay()->setDate(last);
            q.BxTj()->setEditText(keyword);
            q.Search_cmd_Click();
        });
        LogSettings settings;
        MapCount maps(&CmnGrd::instance());
        BrowsLog(settings, nullptr);
        // A window manager may lose a window hidden and shown again at once:
        // the result window is shown once, modal from the start.
        QCOMPARE(maps.shows, 1);
        QVERIFY(maps.modalAtEveryShow);
        if (names.isEmpty()) {
            QVERIFY(!m_resultShown);
            QCOMPARE(Prompt::last().text, u"没有找到满足条件的信息！"_qs);
            QCOMPARE(Prompt::last().title, u"重新查询"_qs);
            return;
        }
        QVERIFY(m_resultShown);
        QCOMPARE(m_shownRows.first(), u"记录名|操作员|日期|时间|操作内容|备注"_qs);
        QStringList shownNames;
        for (const QString &row : m_shownRows.mid(1))
            shownNames << row.section(u'|', 0, 0);
        QCOMPARE(shownNames, names);
        QCOMPARE(m_shownRows.at(1).section(u'|', 5), u"多行 备注"_qs);
    }

    void dayFilesSpanTheRange()
    {
        const QStringList files = LogDayFiles(u"KqLogRec\\"_qs, QDate(2006, 12, 31), QDate(2007, 1, 1));
        QCOMPARE(files, (QStringList{u"KqLogRec\\06\\12\\061231.qex"_qs, u"KqLogRec\\07\\01\\070101.qex"_qs}));
        QVERIFY(LogDayFiles(u"x\\"_qs, QDate(2007, 1, 2), QDate(2007, 1, 1)).isEmpty());
    }

private:
    ServerFixture m_server;
    QStringList m_shownRows;
    bool m_resultShown = false;
};

QTEST_MAIN(TestBrowsLog)
#include "test_brows_log.moc"
