// The hit bounds of the searches against the real server: a search into a
// caller's own grid takes every hit, one past ten thousand included; a
// result-window search takes ten thousand hits a call and says so when it
// stops at them, also when the hits gave fewer rows.
#include "ClientLogin.h"
#include "CmnGrd.h"
#include "CmnQuery.h"
#include "CmnSubQuery.h"
#include "GridFixture.h"
#include "Prompt.h"
#include "QuerySearch.h"
#include "QueryText.h"
#include "ServApi.h"
#include "ServApiCommands.h"
#include "ServerFixture.h"

#include <QComboBox>
#include <QTest>

namespace {

constexpr int kHits = kResultWindowHitCap + 1;
const QString kItem = QStringLiteral("车间");

// kHits employees, each matching "记录名 首部等于 E" and none holding the
// sub-record the sub-record query asks for.
QString StaffFile()
{
    QString records;
    for (int i = 0; i < kHits; ++i) {
        const QString name = QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
        records += u"  <"_qs + name + u">\r\n<姓名>员工</姓名>\r\n<物资领用>\r\n<01>\r\n<名称>本子</名称>\r\n</01>\r\n"
                   "</物资领用>\r\n  </"_qs + name + u">\r\n"_qs;
    }
    return u"<库说明>\r\n</库说明>\r\n<"_qs + kItem + u">\r\n"_qs + records + u"</"_qs + kItem + u">\r\n"_qs;
}

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

QString AllStaff()
{
    return ConditionSetText({{QString(), u"记录名"_qs, u"首部等于"_qs, u"E"_qs}}, QString());
}

} // namespace

class TestGridSearchBounds : public QObject
{
    Q_OBJECT

    ServerFixture m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.writeText("USER.QEX", kOperators));
        QVERIFY(m_server.writeText("staff.qex", StaffFile()));
        QVERIFY(m_server.start());
        SetResponseTimeoutMs(10000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), qint16(0));
        QCOMPARE(ApiLogin("ADMIN", "pw"), qint16(kLoginAccepted));
    }

    void init()
    {
        Prompt::setScript({});
        Prompt::clearHistory();
        ResetCommandCaches();
    }

    void theCallersGridTakesEveryHit()
    {
        FlexGrid grid;
        FillGrid(grid, {{u"记录名"_qs, u"姓名"_qs}});
        QWidget stopControl;
        stopControl.setHidden(false);
        qint16 flags = 0;
        CmnQuery::instance().CmnSearchToGrid(u"staff.qex"_qs, kItem, AllStaff(), 0, flags, grid, stopControl);
        QCOMPARE(flags, qint16(0));
        QCOMPARE(grid.Rows() - 1, kHits);
        QCOMPARE(grid.TextMatrix(kHits, 0), QStringLiteral("E%1").arg(kHits - 1, 5, 10, QLatin1Char('0')));
        QVERIFY(Prompt::history().isEmpty());
    }

    void aResultWindowCallSaysWhereItStops()
    {
        // 名称 ends with 笔: no employee has such an entry, so no hit gives a
        // row and only the hit bound can end the call.
        CmnSubQuery &s = CmnSubQuery::instance();
        s.Unload();
        s.RegisterSubFields(u"物资领用"_qs, {u"名称"_qs});
        s.Fld()->setCurrentIndex(0);
        s.Cnd()->setCurrentIndex(s.Cnd()->findText(u"尾部等于"_qs));
        s.Vl()->setCurrentText(u"笔"_qs);
        s.Add_cmd_Click();
        s.Search_cmd_Click();
        const QString mSub = s.Tag();
        CmnGrd &g = CmnGrd::instance();
        g.Unload();
        g.Grd()->Clear();
        g.Grd()->setCols(3);
        g.Grd()->setRows(1);
        qint16 flags = 0;
        s.CmnSearchSub(u"staff.qex"_qs, kItem, AllStaff(), 0, flags, mSub, 2);
        QCOMPARE(g.Grd()->Rows(), 1);
        QVERIFY(flags & kSearchCapped);
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text, QStringLiteral("清单太多，多于%1条，请重新设定条件再查询！").arg(kResultWindowHitCap));
        g.Unload();
    }
};

QTEST_MAIN(TestGridSearchBounds)
#include "test_grid_search_bounds.moc"
