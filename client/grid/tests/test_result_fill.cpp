// The result window filled by searches, compared cell by cell with a record
// of what it showed before its fill was made fast (golden/): the raw grid the
// search fills and the view the operator reads. The fixture holds what a
// faster fill could get wrong: one record name twice, empty and missing
// fields, GBK characters, values over several lines, a record named like
// the next item, and hits spread wider than one read-ahead reply.
#include "ClientLogin.h"
#include "ClientThroughRelay.h"
#include "DelayRelay.h"
#include "CmnGrd.h"
#include "CmnQuery.h"
#include "FlexGrid.h"
#include "GridGolden.h"
#include "Prompt.h"
#include "ResultGridSupport.h"
#include "ServApi.h"
#include "ServApiCommands.h"
#include "ServerFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

const QStringList kHeader = {u"记录名"_qs, u"操作员"_qs, u"日期"_qs, u"操作内容"_qs, u"备注"_qs, u"空列"_qs};

QString Rec(const QString &name, const QString &op, const QString &content, const QString &remark)
{
    QString r = u"  <"_qs + name + u">\r\n"_qs;
    if (!op.isNull())
        r += u"<操作员>"_qs + op + u"</操作员>\r\n"_qs;
    r += u"<日期>2006-03-01</日期>\r\n"_qs;
    if (!content.isNull())
        r += u"<操作内容>"_qs + content + u"</操作内容>\r\n"_qs;
    r += u"<备注>"_qs + remark + u"</备注>\r\n  </"_qs + name + u">\r\n"_qs;
    return r;
}

QString LogFile()
{
    QString a;
    a += Rec(u"0001"_qs, u"张三"_qs, u"登录"_qs, u"第一条"_qs);
    // The same name twice: the server reads the first for both hits.
    a += Rec(u"0002"_qs, u"张三"_qs, u"修改"_qs, u"重名之一"_qs);
    a += Rec(u"0002"_qs, u"张三"_qs, u"删除"_qs, u"重名之二"_qs);
    // Empty and missing fields.
    a += Rec(u"0003"_qs, u"张三"_qs, QString(), QString());
    a += Rec(u"0004"_qs, u"张三"_qs, u""_qs, u"  "_qs);
    // GBK characters and a value over several lines.
    a += Rec(u"0005"_qs, u"张三"_qs, u"喆犇堃镕〇㈠"_qs, u"第一行\r\n  第二行\r\n第三行"_qs);
    // Hits far apart, with long records between them.
    for (int i = 10; i < 90; ++i)
        a += Rec(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), i % 5 == 0 ? u"张三"_qs : u"李四"_qs,
                 u"修改员工信息"_qs, QString(600 + i * 3, u'长'));
    // Named like the next item, which is still the top-level one for a search.
    a += Rec(u"其他记录"_qs, u"张三"_qs, u"像项目名"_qs, u"最后"_qs);
    QString b = Rec(u"0001"_qs, u"张三"_qs, u"别的项目"_qs, u"同名于前一项目"_qs);
    b += Rec(u"0100"_qs, u"王五"_qs, u"不中"_qs, QString());
    return u"<库说明>\r\n</库说明>\r\n<操作记录信息>\r\n"_qs + a + u"</操作记录信息>\r\n<其他记录>\r\n"_qs + b
           + u"</其他记录>\r\n"_qs;
}

QString ByOperator(const QString &name)
{
    return u"<记录查询条件><00>\r\n <关系>并且</关系>\r\n <对象>操作员</对象>\r\n <条件>等于</条件>\r\n <目标>"_qs
           + name + u"</目标>\r\n</00>\r\n</记录查询条件>\r\n"_qs;
}

} // namespace

class TestResultFill : public QObject
{
    Q_OBJECT

    ServerFixture m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(m_server.writeText(u"log/day.qex"_qs, LogFile()));
        QVERIFY(m_server.start());
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, m_server.port()), qint16(0));
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), qint16(kLoginAccepted));
    }
    void cleanupTestCase() { m_server.stop(); }

    void resultWindowShowsWhatItAlwaysShowed_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("recNumCol");
        QTest::addColumn<QString>("golden");
        QTest::newRow("field query, record names in column 0") << ByOperator(u"张三"_qs) << 0 << u"result_field.txt"_qs;
        QTest::newRow("field query, no name column") << ByOperator(u"张三"_qs) << -1 << u"result_noname.txt"_qs;
        QTest::newRow("keywords") << u"<必选条件>张三</必选条件>\r\n<排除条件>登录</排除条件>\r\n"_qs << 0
                                  << u"result_keywords.txt"_qs;
    }
    void resultWindowShowsWhatItAlwaysShowed()
    {
        QFETCH(QString, query);
        QFETCH(int, recNumCol);
        QFETCH(QString, golden);
        ResetCommandCaches();
        CmnGrd &g = CmnGrd::instance();
        g.setWindowTitle(u"系统操作记录查询"_qs);
        FlexGrid *grd = &OpenResultGridFor(kHeader);
        qint16 stopped = 0;
        // Both items, one after the other, as a caller goes over files.
        for (const QString &item : {u"操作记录信息"_qs, u"其他记录"_qs})
            CmnQuery::instance().CmnSearch(u"log\\day.qex"_qs, item, query, recNumCol, stopped);
        QCOMPARE(stopped, qint16(0));
        QString view;
        g.modalDisplay().setDriver([&](QWidget &) {
            QTRY_VERIFY_WITH_TIMEOUT(g.timerTag().isEmpty() && g.GrdView()->isVisible(), 5000);
            view = GridText(*g.GrdView());
        });
        ShowSearchResult(stopped);
        g.modalDisplay().setDriver({});
        const QString shown = GridText(*grd) + u"--- view\n"_qs + view;
        g.Unload();
        QCOMPARE(shown, Golden(QStringLiteral(GOLDEN_DIR "/") + golden, shown));
    }

    // The raw grid the search fills is not repainted inside every wait for
    // the server: while the replies come slowly it shows at most every few
    // tenths of a second.
    void searchRepaintsOnlyNowAndThen()
    {
        DelayRelay relay(m_server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        CmnGrd &g = CmnGrd::instance();
        FlexGrid *grd = &OpenResultGridFor(kHeader);
        g.setTimerTag(u"Wait"_qs);
        g.Timer1_Timer();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_VERIFY_WITH_TIMEOUT(grd->isVisible(), 5000);
        PaintCounter counter;
        grd->table()->viewport()->installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = 0;
        relay.setDelay(10);
        int requests = 0;
        SetCommandObserver([&requests](const QString &) { ++requests; });
        qint16 stopped = 0;
        QElapsedTimer t;
        t.start();
        CmnQuery::instance().CmnSearch(u"log\\day.qex"_qs, u"操作记录信息"_qs, ByOperator(u"张三"_qs), 0, stopped);
        const qint64 took = t.elapsed();
        SetCommandObserver({});
        relay.setDelay(0);
        QCOMPARE(stopped, qint16(0));
        QCOMPARE(grd->Rows(), 24);
        QVERIFY2(requests >= 15, qPrintable(QString::number(requests)));
        QVERIFY2(counter.paints <= took / kGridProgressPaintMs + 2,
                 qPrintable(QStringLiteral("%1 paints in %2 ms, %3 requests").arg(counter.paints).arg(took).arg(requests)));
        g.setTimerTag(QString());
        g.Unload();
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, m_server.port()), qint16(0));
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), qint16(kLoginAccepted));
    }
};

QTEST_MAIN(TestResultFill)
#include "test_result_fill.moc"
