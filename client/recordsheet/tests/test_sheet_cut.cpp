// The table editor's material list keeps its bound of entries and says so
// when an employee holds more; at the bound it says nothing.
#include <ClientLogin.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <SheetRecord.h>
#include <WorkFolder.h>
#include <frmYgEdit.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace SheetRecord;

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

QString WithMaterials(int entries)
{
    QString list;
    for (int n = 1; n <= entries; ++n) {
        const QString name = EntryName(n);
        list += u'<' + name + u"><物资品种>工作服</物资品种><号码型号>"_qs + QString::number(n)
                + u"</号码型号><领用状态>领用</领用状态></"_qs + name + u">\r\n"_qs;
    }
    return u"<编号>001</编号>\r\n<姓名>张三</姓名>\r\n<物资领用>\r\n"_qs + list + u"</物资领用>\r\n"_qs;
}

} // namespace

class SheetCutTest : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    QTemporaryDir m_work;

private slots:
    void initTestCase()
    {
        WorkFolder::setPath(m_work.path());
        QVERIFY(m_server.writeText("USER.QEX", kOperators));
        QVERIFY(m_server.start());
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect("127.0.0.1", m_server.port()), 0);
        QCOMPARE(ApiLogin("ADMIN", "pw"), kLoginAccepted);
    }

    void materialListSaysWhenItCuts_data()
    {
        const int bound = FindList(u"物资领用"_qs)->loadLimit;
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("told");
        QTest::newRow("at the bound") << bound << bound << false;
        QTest::newRow("one past the bound") << bound + 1 << bound << true;
    }
    void materialListSaysWhenItCuts()
    {
        QFETCH(int, entries);
        QFETCH(int, shown);
        QFETCH(bool, told);
        const ListDesc &desc = *FindList(u"物资领用"_qs);
        const QString record = WithMaterials(entries);
        QCOMPARE(ListCut(record, desc), told);
        Prompt::clearHistory();
        frmYgEdit w;
        w.edit("Luru")->setText(u"管理员"_qs);
        w.SetYgxx(record);
        QCOMPARE(w.grid(desc.grid)->Rows() - 1, shown);
        if (!told) {
            QVERIFY(Prompt::history().isEmpty());
            return;
        }
        QCOMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().text,
                 QStringLiteral("物资领用超过%1条，只列出前%1条！").arg(desc.loadLimit));
    }
};

QTEST_MAIN(SheetCutTest)
#include "test_sheet_cut.moc"
