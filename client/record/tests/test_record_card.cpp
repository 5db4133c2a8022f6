#include "../../shell/tests/ShellTestEnv.h"
#include <DatePicker.h>
#include <EmployeeRecord.h>
#include <FlexGrid.h>
#include <GridGolden.h>
#include <Prompt.h>
#include <frmManRecord.h>
#include <WaitScope.h>
#include <RecordRules.h>

#include <ClientLogin.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <ServerFixture.h>
#include <WorkFolder.h>

#include <AnalysisPIN.h>
#include <ClientTagText.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CmnSubQuery.h>
#include <EmployeeQuery.h>
#include <GbkCodec.h>
#include <PrintJob.h>

#include <QBuffer>
#include <QSignalSpy>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace EmployeeRecord;

namespace {

const QString kOperators = u"<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
                           "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
                           "</操作员定义>\r\n"_qs;

// A record as the card editor writes it, lists included.
const QString kZhang =
    u"<编号>001</编号>\r\n<工号>A-1</工号>\r\n<姓名>张三</姓名>\r\n<状态>全职聘用</状态>\r\n<职务>经理</职务>\r\n"
    "<所在部门>财务部</所在部门>\r\n<兼职职务1>秘书</兼职职务1>\r\n<兼职部门1>技术部</兼职部门1>\r\n"
    "<学历学位>本科</学历学位>\r\n<身份证号>110101198002030012</身份证号>\r\n<参加工作>2001-03-04</参加工作>\r\n"
    "<驾驶技能>C1</驾驶技能>\r\n<生日>1980-02-03</生日>\r\n<籍贯>北京</籍贯>\r\n<政治面貌>党员</政治面貌>\r\n"
    "<性别>男</性别>\r\n<家庭住址> 幸福路 1 号 </家庭住址>\r\n<入党团时间>2005-07-01</入党团时间>\r\n"
    "<取证时间>2003-03-03</取证时间>\r\n<劳动合同>签订</劳动合同>\r\n<劳动合同号>H-9</劳动合同号>\r\n"
    "<合同生效>2020-01-01</合同生效>\r\n<合同截止>2022-12-31</合同截止>\r\n<应收保证金余额>17.50</应收保证金余额>\r\n"
    "<照片>张三001.jpg</照片>\r\n<识别卡号>5566</识别卡号>\r\n"
    "<考勤时段><01><班次名称>早班</班次名称>\r\n<开始时间>08:00:00</开始时间>\r\n<考勤方式>常规</考勤方式>\r\n"
    "<星期设定>1111100</星期设定></01>\r\n<02><班次名称>晚班</班次名称>\r\n<星期设定>0000011</星期设定></02></考勤时段>\r\n"
    "<工作经历><01><工作开始>2001-03-04</工作开始>\r\n<工作部门>财务部</工作部门>\r\n<录入员>管理员</录入员></01></工作经历>\r\n"
    "<福利待遇><01><福利种类>养老保险金</福利种类>\r\n<状态>已办理</状态>\r\n<工资基数>3000</工资基数></01></福利待遇>\r\n"
    "<物资领用><01><物资品种>手机</物资品种>\r\n<号码型号>X1</号码型号>\r\n<合计金额>37.50</合计金额></01></物资领用>"_qs;

const QString kLi = u"<编号>012</编号>\r\n<姓名>李四</姓名>\r\n<所在部门>技术部</所在部门>\r\n<参加工作>2010-01-01</参加工作>"_qs;

QString item(const QString &name, const QList<QPair<QString, QString>> &records)
{
    QString t = u'<' + name + u">\r\n"_qs;
    for (const auto &[rec, value] : records)
        t += u"  <"_qs + rec + u'>' + value + u"</"_qs + rec + u">\r\n"_qs;
    return t + u"</"_qs + name + u">\r\n"_qs;
}

QByteArray jpeg()
{
    QImage img(40, 60, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

} // namespace

class TestRecordCard : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    TestShellEnv env;
    QStringList log;

    std::unique_ptr<frmManRecord> window()
    {
        auto w = std::make_unique<frmManRecord>();
        w->setLogWriter([this](const QString &c, const QString &r) { log << c + u'|' + r; });
        w->setMessenger([](const QString &, const QString &) {});
        w->ctl<QLineEdit>(u"Luru"_qs)->setText(u"管理员"_qs);
        return w;
    }

    static QList<QStringList> rows(const FlexGrid &g) { return GridCells(g, 1); }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        WorkFolder::setPath(work.path());
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        const QString head = u"<库说明>\r\n</库说明>\r\n"_qs;
        QVERIFY(server.writeText(u"Ygxx/Ygxx.QEX"_qs,
                                 head + item(u"财务部"_qs, {{u"001"_qs, kZhang}}) + item(u"技术部"_qs, {{u"012"_qs, kLi}})));
        QVERIFY(server.writeText(
            u"Ygxx/YgJmxx.QEX"_qs,
            head
                + item(u"财务部"_qs, {{u"001"_qs, u"<编号>001</编号>\r\n<姓名>张三</姓名>\r\n<所在部门>财务部</所在部门>\r\n"
                                                  "<识别卡号>5566</识别卡号>"_qs}})
                + item(u"技术部"_qs,
                       {{u"012"_qs, u"<编号>012</编号>\r\n<姓名>李四</姓名>\r\n<所在部门>技术部</所在部门>"_qs}})));
        QVERIFY(server.writeText(u"tessel/Flmcxx.QEX"_qs,
                                 head + u"<岗位定义>\r\n<记录01><内容>经理</内容></记录01>\r\n"
                                        "<记录02><内容>会计</内容></记录02>\r\n</岗位定义>\r\n"_qs));
        QVERIFY(server.writeBytes(u"Ygzp/张三001.jpg"_qs, jpeg()));
        QVERIFY(server.writeText(u"Ygxx/YgxxLs.QEX"_qs,
                                 head + item(u"删除资料"_qs, {{u"260101120000"_qs, kLi + u"\r\n<处理日期>2026-01-01</处理日期>\r\n"
                                                                                      "<操作人>管理员</操作人>"_qs}})));
        const QString cell = u"<单元宽>3</单元宽><单元高>1</单元高>"_qs;
        QVERIFY(server.writeText(
            u"format/员工信息打印格式.qex"_qs,
            head + u"<纸张>\r\n<纸宽>21</纸宽><纸高>29.7</纸高>\r\n</纸张>\r\n<工卡>\r\n<标题><高度>1</高度><00>"_qs + cell
                + u"<文本>员工档案卡</文本></00></标题>\r\n</工卡>\r\n<档案卡>\r\n<标题><高度>1</高度><00>"_qs + cell
                + u"<文本>档案</文本></00></标题>\r\n<表芯><高度>1</高度><00>"_qs + cell + u"<文本>姓名格</文本></00><01>"_qs
                + cell + u"<文本>性别格</文本></01><03>"_qs + cell + u"<文本>不印格</文本></03><18>"_qs + cell
                + u"<文本>证书格</文本></18></表芯>\r\n</档案卡>\r\n"_qs));
        QVERIFY(server.start());
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, server.port()), 0);
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), kLoginAccepted);
        env.settings[u"Yhdwmc"_qs] = u"示例公司"_qs;
        env.op = u"管理员"_qs;
    }

    void init()
    {
        Prompt::clearHistory();
        Prompt::scriptAnswers({});
        log.clear();
    }

    void setUpLists()
    {
        auto w = window();
        const QComboBox *bm = w->ctl<QComboBox>(u"Ygbm"_qs);
        QCOMPARE(bm->count(), 2);
        QCOMPARE(bm->itemText(0), u"财务部"_qs);
        QCOMPARE(w->ctl<QComboBox>(u"JzBm2"_qs)->count(), 2);
        QCOMPARE(w->ctl<QComboBox>(u"YgZw"_qs)->count(), 2);
        QCOMPARE(w->ctl<QComboBox>(u"Grzw"_qs)->itemText(1), u"会计"_qs);
        QCOMPARE(w->grid(u"WzQd"_qs)->Cols(), 16);
        QCOMPARE(w->grid(u"WzQd"_qs)->Rows(), 1);
        QCOMPARE(w->ctl<DatePicker>(u"Htjz"_qs)->date(), QDate::currentDate().addDays(365));
        QCOMPARE(w->YgxxTab()->count(), 10);
        QCOMPARE(w->YgxxTab()->tabText(5), u"工作经历"_qs);
    }

    void storedRecordRoundTrip()
    {
        // The stored record, loaded and built again, comes back unchanged;
        // the photo is fetched, shown and its local copy removed.
        const QString stored = ApiReadRecord(u"Ygxx\\Ygxx.QEX"_qs, u"财务部"_qs, u"001"_qs);
        QCOMPARE(stored, kZhang);
        auto w = window();
        w->setTag(stored);
        w->SetYgxx(stored);
        QCOMPARE(w->inputText(u"YgGh"_qs), u"A-1"_qs);
        QCOMPARE(w->comboTag(u"Ygbm"_qs), u"财务部"_qs);
        QCOMPARE(w->grid(u"Kqsd"_qs)->Rows(), 3);
        QCOMPARE(w->photoTag(), u"张三001.jpg"_qs);
        QCOMPARE(w->cardTag(), u"5566"_qs);
        QVERIFY(!w->ctl<QLabel>(u"ImgZp"_qs)->pixmap().isNull());
        QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(w->GetYgxx(), stored);
        // A look at the card as a user sees it: RECORD_CARD_GRAB names a
        // folder that receives one picture per tab.
        if (const QString grab = qEnvironmentVariable("RECORD_CARD_GRAB"); !grab.isEmpty()) {
            w->show();
            for (int t = 0; t < w->YgxxTab()->count(); ++t) {
                w->YgxxTab()->setCurrentIndex(t);
                QTest::qWait(50);
                w->grab().save(QDir(grab).filePath(QStringLiteral("tab%1.png").arg(t)));
            }
            w->hide();
        }
        // A second window built from the first's text builds the same again.
        auto w2 = window();
        w2->SetYgxx(w->GetYgxx());
        QCOMPARE(w2->GetYgxx(), stored);
    }

    void loadingReplacesThePreviousEmployee()
    {
        auto w = window();
        w->SetYgxx(kZhang);
        w->SetYgxx(u"<编号>012</编号>\r\n<工作经历><01><工作部门>甲</工作部门></01><02><工作部门>乙</工作部门></02>"
                   "<04><工作部门>丁</工作部门></04></工作经历>\r\n<照片>无此.jpg</照片>"_qs);
        QCOMPARE(w->inputText(u"YgGh"_qs), u"012"_qs);
        QCOMPARE(w->inputText(u"YgXm"_qs), QString());
        QCOMPARE(w->inputText(u"Cjgz"_qs), QString());
        // The unknown birthday shows no date and is not stored.
        QCOMPARE(w->inputText(u"Sr"_qs), QString());
        QCOMPARE(w->ctl<DatePicker>(u"Sr"_qs)->date().toString(u"yyyy-MM-dd"_qs), kUnknownBirthday);
        QVERIFY(!w->GetYgxx().contains(u"<生日>"_qs));
        QCOMPARE(w->grid(u"Kqsd"_qs)->Rows(), 1);
        QCOMPARE(w->grid(u"Gzjl"_qs)->Rows(), 3);
        QCOMPARE(w->grid(u"Gzjl"_qs)->TextMatrix(2, 0), u"02"_qs);
        QCOMPARE(w->photoTag(), u"无此.jpg"_qs);
        QVERIFY(w->ctl<QLabel>(u"ImgZp"_qs)->pixmap().isNull());
        const QString built = w->GetYgxx();
        QVERIFY(built.startsWith(u"<编号>012</编号>\r\n<工号>012</工号>\r\n"_qs));
        QVERIFY(!built.contains(u"生日"_qs));
        QCOMPARE(TopLevelValue(built, u"照片"_qs), u"无此.jpg"_qs);
        w->SetYgxx(QString());
        QCOMPARE(w->inputText(u"YgBh"_qs), u"012"_qs);
        // Contract dates stored out of order load as stored.
        const QString odd = u"<编号>9</编号>\r\n<劳动合同号>H</劳动合同号>\r\n<合同生效>2030-01-01</合同生效>\r\n"
                            "<合同截止>2020-01-01</合同截止>"_qs;
        w->SetYgxx(odd);
        QCOMPARE(w->inputText(u"Htsx"_qs), u"2030-01-01"_qs);
        QCOMPARE(w->inputText(u"Htjz"_qs), u"2020-01-01"_qs);
    }

    // Every entry of a long 物资领用 list is shown and built again, so none
    // is lost when the card is stored.
    void everyMaterialEntryLoads()
    {
        QString materials;
        for (int n = 1; n <= 150; ++n)
            materials += u'<' + EntryName(n) + u"><物资品种>笔"_qs + QString::number(n) + u"</物资品种></"_qs
                + EntryName(n) + u">\r\n"_qs;
        const QString file = u"Ygxx\\Ygxx.QEX"_qs;
        QCOMPARE(ApiModifyRecord(file, u"技术部"_qs, u"012"_qs, kLi + u"\r\n<物资领用>"_qs + materials + u"</物资领用>"_qs),
                 0);
        const QString stored = ApiReadRecord(file, u"技术部"_qs, u"012"_qs);
        QCOMPARE(ApiModifyRecord(file, u"技术部"_qs, u"012"_qs, kLi), 0);
        auto w = window();
        w->setTag(stored);
        w->SetYgxx(stored);
        const FlexGrid &g = *w->grid(u"WzQd"_qs);
        QCOMPARE(g.Rows(), 151);
        QCOMPARE(g.TextMatrix(150, 0), u"150"_qs);
        QCOMPARE(g.TextMatrix(150, 1), u"笔150"_qs);
        const QStringList built = ListEntries(w->GetYgxx(), u"物资领用"_qs);
        QCOMPARE(built.size(), 150);
        QCOMPARE(ClientGetTagValue(built.last(), u"物资品种"_qs), u"笔150"_qs);
    }

    void numbering()
    {
        auto w = window();
        QCOMPARE(w->GetMaxBh(), u"012"_qs);
        QCOMPARE(w->BhGetBm(u"012"_qs), u"技术部"_qs);
        QCOMPARE(w->BhGetBm(u"12"_qs), QString());
        w->YgXm_GotFocus();
        QCOMPARE(w->inputText(u"YgBh"_qs), u"013"_qs);
        QCOMPARE(w->inputText(u"YgGh"_qs), QString());
        // A number typed into the proposed one replaces it.
        QLineEdit *number = w->ctl<QLineEdit>(u"YgBh"_qs);
        number->setCursorPosition(number->text().size());
        QTest::keyClicks(number, u"003"_qs);
        QCOMPARE(w->inputText(u"YgBh"_qs), u"003"_qs);
        QTest::keyClicks(number, u"4"_qs);
        QCOMPARE(w->inputText(u"YgBh"_qs), u"0034"_qs);
        w->setInputText(u"YgBh"_qs, QString());
        w->YgBh_GotFocus();
        QCOMPARE(w->inputText(u"YgGh"_qs), u"013"_qs);
        // Typing an existing number switches to that employee.
        w->setTag(u" "_qs);
        w->setInputText(u"YgBh"_qs, u"001"_qs);
        w->YgBh_LostFocus();
        QCOMPARE(w->inputText(u"YgXm"_qs), u"张三"_qs);
        QCOMPARE(w->Tag(), kZhang);
    }

    void cardRegistration_data()
    {
        QTest::addColumn<QStringList>("swipes");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("title");
        QTest::newRow("framed swipes") << QStringList{u";778899?"_qs, u";778899?"_qs} << u"778899"_qs << QString();
        QTest::newRow("own card again") << QStringList{u"4455"_qs} << u"4455"_qs << QString();
        QTest::newRow("other employee's card") << QStringList{u"5566"_qs} << u"4455"_qs << u"重复定义"_qs;
        QTest::newRow("number as card") << QStringList{u"012"_qs} << u"4455"_qs << u"重复定义"_qs;
        QTest::newRow("swipes differ") << QStringList{u"111"_qs, u"112"_qs} << u"4455"_qs << u"刷卡错误"_qs;
        QTest::newRow("cancelled") << QStringList{QString()} << u"4455"_qs << QString();
    }

    void cardRegistration()
    {
        QFETCH(QStringList, swipes);
        QFETCH(QString, card);
        QFETCH(QString, title);
        auto w = window();
        w->setCardTag(u"4455"_qs);
        w->setInputBox([&swipes](const QString &, const QString &, const QString &) {
            return swipes.isEmpty() ? QString() : swipes.takeFirst();
        });
        w->CmdKaH_Click();
        QCOMPARE(w->cardTag(), card);
        QCOMPARE(Prompt::history().isEmpty() ? QString() : Prompt::last().title, title);
        if (title == u"重复定义")
            QVERIFY(Prompt::last().text.contains(u"的员工:"_qs));
    }

    void transfersAndStatus()
    {
        auto w = window();
        w->SetYgxx(kZhang);
        FlexGrid &g = *w->grid(u"Gzjl"_qs);
        w->setInputText(u"Ygbm"_qs, u"技术部"_qs);
        Prompt::scriptAnswers({Prompt::No});
        w->Ygbm_LostFocus();
        QCOMPARE(Prompt::last().text, u"是否要将员工：张三 从 财务部 调往 技术部?"_qs);
        QCOMPARE(w->inputText(u"Ygbm"_qs), u"财务部"_qs);
        QCOMPARE(g.Rows(), 2);

        w->setInputText(u"Ygbm"_qs, u"技术部"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        w->Ygbm_LostFocus();
        QCOMPARE(g.Rows(), 3);
        const QStringList row = rows(g).last();
        QCOMPARE(row.mid(2), (QStringList{u"示例公司"_qs, u"技术部"_qs, u"经理"_qs, u"工程师"_qs, u"工作内部调动"_qs,
                                         u"管理员"_qs, u"技术部"_qs, u"经理"_qs, u"管理员"_qs}));
        QCOMPARE(w->YgxxTab()->currentIndex(), 5);

        // 当时职称 was emptied by the add: the next rule's row is refused and
        // the filled panel waits.
        Prompt::scriptAnswers({Prompt::Yes});
        w->Zt_Click(u"辞职"_qs);
        QCOMPARE(Prompt::history().at(Prompt::history().size() - 2).text,
                 u"是否要记录员工：张三 进入任职状态 辞职?"_qs);
        QCOMPARE(Prompt::last().text, u"各项信息不能有空白！"_qs);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(w->inputText(u"Grjlsm"_qs), u"工作状态进入 辞职"_qs);
        w->setInputText(u"Cobzc"_qs, u"会计师"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        w->Zt_Click(u"辞退"_qs);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(3, 6), u"工作状态从 辞职 变化到 辞退"_qs);
        Prompt::clearHistory();
        w->Zt_Click(u"辞职"_qs);
        QVERIFY(Prompt::history().isEmpty());
    }

    void historyLists()
    {
        auto w = window();
        FlexGrid &g = *w->grid(u"Grjl"_qs);
        w->ctl<DatePicker>(u"Lsks"_qs)->setDate(QDate(2001, 6, 1));
        w->ctl<DatePicker>(u"Lsjs"_qs)->setDate(QDate(2001, 5, 1));
        w->AddJl_Click();
        QCOMPARE(Prompt::last().title, u"请更正"_qs);
        w->ctl<DatePicker>(u"Lsks"_qs)->setDate(QDate(2001, 5, 1));
        for (const QString &x : {u"甲"_qs, u"乙"_qs, u"丙"_qs}) {
            w->setInputText(u"Grdw"_qs, x);
            w->setInputText(u"Grdwdd"_qs, u" "_qs);
            w->setInputText(u"Grjlxxsm"_qs, u"说明"_qs);
            w->AddJl_Click();
        }
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(w->inputText(u"Grdw"_qs), QString());
        g.setRow(2);
        w->DelJl_Click();
        QCOMPARE(w->inputText(u"Grdw"_qs), u"乙"_qs);
        QCOMPARE(g.TextMatrix(1, 0), u"01"_qs);
        QCOMPARE(g.TextMatrix(2, 0), u"03"_qs);
        w->DelPxjl_Click();
        QCOMPARE(Prompt::last().text, u"不能删除"_qs);
        // Stored by position.
        const QStringList entries = ListEntries(w->GetYgxx(), u"个人简历"_qs);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(ClientGetTagValue(entries[1], u"相关单位"_qs), u"丙"_qs);
    }

    void periods()
    {
        auto w = window();
        FlexGrid &g = *w->grid(u"Kqsd"_qs);
        w->TjSd_Click();
        QCOMPARE(rows(g).value(0), (QStringList{u"01"_qs, u"早班"_qs, u"0"_qs, u"08:00:00"_qs, u"30"_qs, u"18:00:00"_qs,
                                                u"30"_qs, u"常规"_qs, u"1111100"_qs}));
        w->TjSd_Click();
        QCOMPARE(Prompt::last().title, u"错误名称"_qs);
        w->setInputText(u"Bcmc"_qs, u"早班 "_qs);
        w->TjSd_Click();
        w->setInputText(u"Bcmc"_qs, u"夜班"_qs);
        w->TjSd_Click();
        QCOMPARE(g.Rows(), 4);
        g.setRow(2);
        w->ScSd_Click();
        QCOMPARE(w->inputText(u"Bcmc"_qs), u"早班 "_qs);
        QCOMPARE(g.TextMatrix(2, 0), u"02"_qs);
        QCOMPARE(g.TextMatrix(2, 1), u"夜班"_qs);
        w->KbSd_Click();
        auto other = window();
        other->SetYgxx(kZhang);
        other->ZtSd_Click();
        FlexGrid &o = *other->grid(u"Kqsd"_qs);
        QCOMPARE(o.Rows(), 5);
        QCOMPARE(o.TextMatrix(4, 0), u"04"_qs);
        QCOMPARE(o.TextMatrix(4, 1), u"夜班"_qs);
        w->Qksd_Click();
        QCOMPARE(g.Rows(), 1);
        w->KbSd_Click();
        QVERIFY(w->periodBuffer().isEmpty());
        // A buffer that is no number adds no period.
        w->setInputText(u"Tqsj"_qs, u"三十"_qs);
        w->TjSd_Click();
        QCOMPARE(Prompt::last().text, u"可提前“三十”必须是0到1440之间的数字！"_qs);
        QCOMPARE(g.Rows(), 1);
    }

    void welfare()
    {
        auto w = window();
        w->setInputText(u"Fljs"_qs, u"3000"_qs);
        w->setInputText(u"Fldw"_qs, u"20"_qs);
        QCOMPARE(w->inputText(u"FldwJe"_qs), u"600.00"_qs);
        w->setInputText(u"Flgr"_qs, u"8"_qs);
        QCOMPARE(w->inputText(u"Flhj"_qs), u"840.00"_qs);
        // A new base alone gives both shares of it.
        w->setInputText(u"Fljs"_qs, u"4000"_qs);
        QCOMPARE(w->inputText(u"FlgrJe"_qs), u"320.00"_qs);
        QCOMPARE(w->inputText(u"Flhj"_qs), u"1120.00"_qs);
        w->setInputText(u"Fldw"_qs, u"20.0"_qs);
        QCOMPARE(w->inputText(u"Flhj"_qs), u"1120.00"_qs);
        w->setInputText(u"Flzl"_qs, u"养老保险金"_qs);
        w->AddFl_Click();
        QCOMPARE(Prompt::last().text, u"主要信息（福利种类，办理状态）不能有空白！"_qs);
        w->setInputText(u"Flzt"_qs, u"已办理"_qs);
        w->AddFl_Click();
        FlexGrid &g = *w->grid(u"Flqd"_qs);
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 9), u"1120.00"_qs);
        QCOMPARE(w->inputText(u"Flzl"_qs), QString());
        w->DelFl_Click();
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(w->inputText(u"Flzl"_qs), u"养老保险金"_qs);
    }

    // Each amount of the welfare panel that holds no amount is refused,
    // named, and adds no entry.
    void welfareNonAmountRefused_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("base") << u"Fljs"_qs << u"工资基数"_qs << u"五十"_qs;
        QTest::newRow("employer rate") << u"Fldw"_qs << u"单位比例"_qs << u"二成"_qs;
        QTest::newRow("own rate") << u"Flgr"_qs << u"个人比例"_qs << u"8%"_qs;
        QTest::newRow("employer share") << u"FldwJe"_qs << u"单位负担"_qs << u"六百"_qs;
        QTest::newRow("own share") << u"FlgrJe"_qs << u"个人负担"_qs << u"x"_qs;
        QTest::newRow("total") << u"Flhj"_qs << u"合计"_qs << u"1e999"_qs;
    }
    void welfareNonAmountRefused()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, text);
        auto w = window();
        w->setInputText(u"Flzl"_qs, u"养老保险金"_qs);
        w->setInputText(u"Flzt"_qs, u"已办理"_qs);
        w->setInputText(u"Fljs"_qs, u"3000"_qs);
        w->setInputText(u"Fldw"_qs, u"20"_qs);
        w->setInputText(u"Flgr"_qs, u"8"_qs);
        w->setInputText(control, text);
        w->AddFl_Click();
        QCOMPARE(Prompt::last().text, field + u"“"_qs + text + u"”不是有效的数字！"_qs);
        QCOMPARE(w->grid(u"Flqd"_qs)->Rows(), 1);
        QCOMPARE(w->inputText(u"Flzl"_qs), u"养老保险金"_qs);
    }

    // The training panel's fee and hours and the material panel's received
    // and settled amounts take no text that is no number: refused, named,
    // no entry added, the panel as typed.
    void panelNonAmountRefused_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("training fee") << u"Pxjl"_qs << u"Grpxf"_qs << u"培训费用"_qs << u"三百元"_qs;
        QTest::newRow("training hours") << u"Pxjl"_qs << u"Grpxs"_qs << u"培训时数"_qs << u"两天"_qs;
        QTest::newRow("training fee beyond range") << u"Pxjl"_qs << u"Grpxf"_qs << u"培训费用"_qs << u"1e20"_qs;
        QTest::newRow("material received") << u"WzQd"_qs << u"Ysje"_qs << u"已收金额"_qs << u"二十"_qs;
        QTest::newRow("material settled") << u"WzQd"_qs << u"Lyjsje"_qs << u"结算金额"_qs << u"一半"_qs;
    }
    void panelNonAmountRefused()
    {
        QFETCH(QString, grid);
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, text);
        auto w = window();
        const bool training = grid == u"Pxjl";
        const QList<std::pair<QString, QString>> valid = training
            ? QList<std::pair<QString, QString>>{{u"Grpxdw"_qs, u"甲校"_qs}, {u"Grpxf"_qs, u"300"_qs},
                                                  {u"Grpxs"_qs, u"8"_qs}, {u"Grpxsm"_qs, u"安全"_qs}}
            : QList<std::pair<QString, QString>>{{u"Lywz"_qs, u"手机"_qs}, {u"Lyxh"_qs, u"X1"_qs},
                                                  {u"Lyzt"_qs, u"领用"_qs}, {u"Lysl"_qs, u"1"_qs},
                                                  {u"Lydj"_qs, u"10"_qs}};
        for (const auto &[c, t] : valid)
            w->setInputText(c, t);
        w->setInputText(control, text);
        const qsizetype logged = log.size();
        if (training)
            w->AddPxjl_Click();
        else
            w->AddWz_Click();
        QCOMPARE(Prompt::last().text, field + u"“"_qs + text + u"”不是有效的数字！"_qs);
        QCOMPARE(w->grid(grid)->Rows(), 1);
        QCOMPARE(w->inputText(control), text);
        QCOMPARE(log.size(), logged);
    }

    void materials()
    {
        auto w = window();
        FlexGrid &g = *w->grid(u"WzQd"_qs);
        w->setInputText(u"Ysje"_qs, u"20"_qs);
        w->setInputText(u"Lysl"_qs, u"3"_qs);
        w->setInputText(u"Lydj"_qs, u"12.5"_qs);
        w->setInputText(u"Lywz"_qs, u"手机"_qs);
        w->setInputText(u"Lyxh"_qs, u"X1"_qs);
        w->AddWz_Click();
        QCOMPARE(Prompt::last().text, u"主要信息（物资品名，领用状态,号码型号）不能有空白！"_qs);
        QVERIFY(log.isEmpty());
        w->setInputText(u"Lyzt"_qs, u"领用"_qs);
        // A quantity that is no number is refused and named.
        w->setInputText(u"Lysl"_qs, u"三"_qs);
        w->AddWz_Click();
        QCOMPARE(Prompt::last().text, u"数量“三”不是有效的数字！"_qs);
        QCOMPARE(g.Rows(), 1);
        w->setInputText(u"Lysl"_qs, u"3"_qs);
        w->AddWz_Click();
        QCOMPARE(g.TextMatrix(1, 5), u"37.50"_qs);
        QCOMPARE(g.TextMatrix(1, 6), QString());
        QCOMPARE(w->inputText(u"Ysbzj"_qs), u"37.50"_qs);
        QCOMPARE(w->inputText(u"YsbzjYe"_qs), u"17.50"_qs);
        QCOMPARE(log.value(0), u"增加员工领用物资|物资：手机，型号：X1，数量：3"_qs);
        QCOMPARE(w->inputText(u"Lywz"_qs), QString());
        w->setInputText(u"Lywz"_qs, u" "_qs);
        w->setInputText(u"Lyxh"_qs, u"Y"_qs);
        w->setInputText(u"Lysl"_qs, u"1"_qs);
        w->setInputText(u"Lydj"_qs, u"10"_qs);
        w->AddWz_Click();
        QCOMPARE(g.TextMatrix(2, 6), u"37.50"_qs);
        QCOMPARE(w->inputText(u"Ysbzj"_qs), u"47.50"_qs);
        // Settle the first entry.
        g.setRow(1);
        w->WzQd_Click();
        w->setInputText(u"Lyzt"_qs, u"归还"_qs);
        w->setInputText(u"Lyjsje"_qs, u"30"_qs);
        Prompt::scriptAnswers({Prompt::Yes});
        w->ModWz_Click();
        QCOMPARE(g.TextMatrix(1, 4), u"归还"_qs);
        QCOMPARE(g.TextMatrix(1, 0), u"01"_qs);
        QCOMPARE(g.TextMatrix(2, 4), u"领用"_qs);
        QCOMPARE(log.last().section(u'|', 0, 0), u"修改员工领用物资结算信息"_qs);
        g.setRow(1);
        w->DelWz_Click();
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(w->inputText(u"Ysbzj"_qs), u"10.00"_qs);
        QCOMPARE(log.last().section(u'|', 0, 0), u"删除员工领用物资"_qs);
        // Deleting the only entry leaves nothing due and nothing received.
        g.setRow(1);
        w->DelWz_Click();
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(w->inputText(u"Ysbzj"_qs), u"0.00"_qs);
        QCOMPARE(w->inputText(u"YsbzjYe"_qs), u"0.00"_qs);
    }

    // A change with no entry chosen changes and logs nothing and keeps the
    // typed entry.
    void materialChangeWithoutAnEntry()
    {
        auto w = window();
        w->setInputText(u"Lywz"_qs, u"雨衣"_qs);
        w->setInputText(u"Lyxh"_qs, u"L"_qs);
        w->setInputText(u"Lyzt"_qs, u"领用"_qs);
        const qsizetype logged = log.size();
        w->ModWz_Click();
        QCOMPARE(Prompt::last().text, RecordRules::kChooseMaterialRow);
        QCOMPARE(log.size(), logged);
        QCOMPARE(w->inputText(u"Lywz"_qs), u"雨衣"_qs);
        QCOMPARE(w->grid(u"WzQd"_qs)->Rows(), 1);
    }

    void closing()
    {
        auto w = window();
        w->SetYgxx(kZhang);
        w->setTag(kZhang);
        w->show();
        QSignalSpy closed(w.get(), &frmManRecord::closedByOperator);
        Prompt::scriptAnswers({Prompt::No});
        w->close();
        QCOMPARE(Prompt::last().text, u"保存当前记录可能发生的变化吗？"_qs);
        QCOMPARE(closed.count(), 1);
        QVERIFY(w->isHidden());
        QCOMPARE(w->Tag(), QString());
        QCOMPARE(w->inputText(u"YgBh"_qs), QString());
        QCOMPARE(w->inputText(u"Ygbm"_qs), QString());

        auto n = window();
        n->setTag(u" "_qs);
        n->show();
        Prompt::clearHistory();
        {
            // While an operation of the card waits, a close is held back
            // and asked once the operation has finished.
            WaitScope scope(n.get());
            QVERIFY(n->busy());
            n->close();
            QVERIFY(n->isVisible());
            QCOMPARE(Prompt::history().size(), 0);
            Prompt::scriptAnswers({Prompt::Yes});
        }
        QTRY_COMPARE(Prompt::history().size(), 1);
        QCOMPARE(Prompt::last().title, u"确认"_qs);
        QCOMPARE(n->Tag(), u" "_qs);
        QVERIFY(n->isHidden());
    }

    void personalData()
    {
        QFile table(QDir(work.path()).filePath(u"SfzCode.dll"_qs));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(GbkCodec::encode(u"北京市 11\r\n市辖区 1101\r\n东城区 110101\r\n"_qs));
        table.close();
        SetRegionCodeFolder(work.path());
        auto w = window();
        w->setInputText(u"Sfzh"_qs, u"110101198002030021"_qs);
        w->Sfzh_LostFocus();
        QCOMPARE(w->inputText(u"Jg"_qs), u"北京市,市辖区,东城区"_qs);
        QCOMPARE(w->inputText(u"Sr"_qs), u"1980-02-03"_qs);
        QCOMPARE(w->inputText(u"YgXb"_qs), u"女"_qs);
        w->setInputText(u"Sfzh"_qs, u"110101750607001"_qs);
        w->Sfzh_LostFocus();
        QCOMPARE(w->inputText(u"Sr"_qs), u"1975-06-07"_qs);
        QCOMPARE(w->inputText(u"YgXb"_qs), u"男"_qs);
        w->setInputText(u"Sfzh"_qs, u"11010119800203A012"_qs);
        w->Sfzh_LostFocus();
        QCOMPARE(w->inputText(u"Sr"_qs), u"1975-06-07"_qs);
        // A number with no such birth day, or with a wrong check character,
        // is kept with a warning; nothing is taken from it, so the record
        // never holds one person's birthday beside another's native place.
        for (const auto &[number, fault] :
             {std::pair{u"110101199902310023"_qs, u"身份证号码中的出生日期不存在"_qs},
              std::pair{u"110101198002030022"_qs, u"身份证号码的校验位不符"_qs}}) {
            w->setInputText(u"Jg"_qs, u"甘肃"_qs);
            w->setInputText(u"Sfzh"_qs, number);
            w->Sfzh_LostFocus();
            QCOMPARE(Prompt::last().text, fault + kIdNumberKept);
            QCOMPARE(w->inputText(u"Sfzh"_qs), number);
            QCOMPARE(w->inputText(u"Sr"_qs), u"1975-06-07"_qs);
            QCOMPARE(w->inputText(u"Jg"_qs), u"甘肃"_qs);
            QCOMPARE(w->inputText(u"YgXb"_qs), u"男"_qs);
        }
        SetRegionCodeFolder(QString());
        QFile::remove(table.fileName());

        // Contract dates stay in order.
        w->ctl<DatePicker>(u"Htsx"_qs)->setDate(QDate(2020, 1, 1));
        w->ctl<DatePicker>(u"Htjz"_qs)->setDate(QDate(2019, 1, 1));
        QCOMPARE(w->ctl<DatePicker>(u"Htsx"_qs)->date(), QDate(2019, 1, 1).addDays(-365));
        w->ctl<DatePicker>(u"Htsx"_qs)->setDate(QDate(2021, 3, 1));
        QCOMPARE(w->ctl<DatePicker>(u"Htjz"_qs)->date(), QDate(2021, 3, 1).addDays(365));
        // Service years follow the start of work; a future start changes nothing.
        const QDate today = QDate::currentDate();
        w->ctl<DatePicker>(u"Cjgz"_qs)->setDate(QDate(today.year(), today.month(), 1));
        QCOMPARE(w->inputText(u"Yggl"_qs), u"0.0"_qs);
        w->ctl<DatePicker>(u"Cjgz"_qs)->setDate(today.addYears(1));
        QCOMPARE(w->inputText(u"Yggl"_qs), u"0.0"_qs);
        // A typed day that does not exist is refused, named, and the picker
        // keeps the date it held.
        DatePicker *start = w->ctl<DatePicker>(u"Cjgz"_qs);
        start->setDate(QDate(2020, 5, 6));
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(start, &in);
        QTest::keyClicks(start, u"20260230"_qs);
        QTRY_COMPARE(Prompt::last().text, u"参加工作：日期“2026-02-30”不存在，请重新输入！"_qs);
        QCOMPARE(start->date(), QDate(2020, 5, 6));
        // A new employee's contract dates stay out until they are seen or
        // picked, though the pickers start at today and a year on.
        {
            auto fresh = window();
            fresh->setInputText(u"Hth"_qs, u"HT-9"_qs);
            QCOMPARE(TopLevelValue(fresh->GetYgxx(), u"合同生效"_qs), QString());
            QCOMPARE(TopLevelValue(fresh->GetYgxx(), u"合同截止"_qs), QString());
            fresh->ctl<DatePicker>(u"Htsx"_qs)->setDate(QDate(2026, 1, 5));
            QCOMPARE(TopLevelValue(fresh->GetYgxx(), u"合同生效"_qs), u"2026-01-05"_qs);
            QCOMPARE(TopLevelValue(fresh->GetYgxx(), u"合同截止"_qs), QString());
        }
        // The next employee without a start of work shows no service years.
        w->SetYgxx(u"<编号>077</编号>\r\n<姓名>没工龄</姓名>"_qs);
        QCOMPARE(w->inputText(u"Yggl"_qs), QString());
    }

    void photoFromFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the limit") << 125000 << true;
        QTest::newRow("one byte over") << 125001 << false;
    }

    void photoFromFile()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        QTemporaryDir mine;
        const QString f = QDir(mine.path()).filePath(u"pic.JPG"_qs);
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        file.close();
        {
            auto w = window();
            w->setFileChooser([f] { return f; });
            w->ImgZp_Click();
            QCOMPARE(w->photoTag() == f, accepted);
            QCOMPARE(Prompt::history().isEmpty(), accepted);
        }
        // The operator's own picture outlives the window.
        QVERIFY(QFile::exists(f));
    }

    void barcode()
    {
        auto w = window();
        w->CmdBarCode_Click();
        w->setInputText(u"YgBh"_qs, u"0012"_qs);
        QString shown;
        w->setMessenger([&shown](const QString &text, const QString &) { shown = text; });
        // Into the current folder, which the message names.
        QTemporaryDir current;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        w->CmdBarCode_Click();
        QDir::setCurrent(before);
        QVERIFY(QFile::exists(QDir(current.path()).filePath(u"0012.BMP"_qs)));
        QVERIFY(!QFile::exists(QDir(work.path()).filePath(u"0012.BMP"_qs)));
        QCOMPARE(shown, u"已生成名为0012.BMP的条码文件（在文件夹"_qs + QDir::toNativeSeparators(current.path())
                            + u"中），请最好选用激光打印机打印！"_qs);
        // A number the code cannot carry: no file, and the operator is told.
        QVERIFY(QDir::setCurrent(current.path()));
        w->setInputText(u"YgBh"_qs, u"W_01"_qs);
        w->CmdBarCode_Click();
        QDir::setCurrent(before);
        QVERIFY(!QFile::exists(QDir(current.path()).filePath(u"W_01.BMP"_qs)));
        QCOMPARE(shown, u"编号W_01不能生成条码，条码不能表示这些字符：_"_qs);
    }

    void currentStaffQuery()
    {
        // One condition on the name: the matching employee, one row, with
        // the 60 fixed columns and the fields of the list left current.
        QString caption;
        CmnQuery::instance().modalDisplay().setDriver([&caption](QWidget &q) {
            caption = q.windowTitle();
            static_cast<CmnQuery &>(q).setTag(
                u"<记录查询条件><00><关系></关系><对象>姓名</对象><条件>等于</条件><目标>张三</目标></00></记录查询条件>"_qs);
            q.hide();
        });
        CmnSubQuery::instance().modalDisplay().setDriver([](QWidget &w) { w.hide(); });
        QList<QStringList> shown;
        CmnGrd::instance().modalDisplay().setDriver([&shown](QWidget &g) {
            shown << GridCells(*static_cast<CmnGrd &>(g).Grd());
            g.hide();
        });
        auto w = window();
        w->YgxxQuery();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].size(), 60 + 15);
        QCOMPARE(shown[0].value(60), u"物资品种"_qs);
        QCOMPARE(shown[1].value(0), u"001"_qs);
        QCOMPARE(shown[1].value(3), u"男"_qs);
        QCOMPARE(shown[1].value(28), u"男"_qs);
        QCOMPARE(shown[1].value(60), u"手机"_qs);
        QCOMPARE(caption, u"请输入员工信息查询组合条件"_qs);

        // Nothing matches: the message, no result window.
        shown.clear();
        CmnQuery::instance().modalDisplay().setDriver([](QWidget &q) {
            static_cast<CmnQuery &>(q).setTag(
                u"<记录查询条件><00><关系></关系><对象>姓名</对象><条件>等于</条件><目标>无人</目标></00></记录查询条件>"_qs);
            q.hide();
        });
        w->YgxxQuery();
        QVERIFY(shown.isEmpty());
        QCOMPARE(Prompt::last().text, EmployeeQuery::kNothingFound);
        QCOMPARE(Prompt::last().title, u"重新查询"_qs);

        // The builder closed without searching: nothing at all.
        Prompt::clearHistory();
        CmnQuery::instance().modalDisplay().setDriver([](QWidget &q) { q.hide(); });
        w->YgxxQuery();
        QVERIFY(Prompt::history().isEmpty());
        QVERIFY(shown.isEmpty());
        QCOMPARE(CmnSubQuery::instance().FlmcQd()->count(), 8);

        // Former staff: the departed record with its deletion date.
        CmnQuery::instance().modalDisplay().setDriver([](QWidget &q) {
            static_cast<CmnQuery &>(q).setTag(
                u"<记录查询条件><00><关系></关系><对象>编号</对象><条件>等于</条件><目标>012</目标></00></记录查询条件>"_qs);
            q.hide();
        });
        w->YglsxxQuery();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].size(), 60);
        QCOMPARE(shown[1].value(0), u"012"_qs);
        QCOMPARE(shown[1].value(58), u"2026-01-01"_qs);
        QCOMPARE(shown[1].value(59), u"管理员"_qs);
        CmnQuery::instance().modalDisplay().setDriver({});
        CmnSubQuery::instance().modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
    }

    void cardPrintout()
    {
        auto w = window();
        int previews = 0;
        w->setPreview([&previews] { ++previews; });
        w->SetYgxx(kZhang);
        w->setInputText(u"YgXm"_qs, u"张三丰"_qs);
        QComboBox *chooser = w->ctl<QComboBox>(u"DygsQd"_qs);
        w->cmdSinglePrint_Click();
        QVERIFY(!chooser->isHidden());
        QCOMPARE(chooser->count(), 2);
        QCOMPARE(chooser->currentText(), u"工卡"_qs);
        chooser->setCurrentIndex(1);
        w->cmdSinglePrint_Click();
        QVERIFY(chooser->isHidden());
        QCOMPARE(previews, 1);
        QFile job(PrintJobPath());
        QVERIFY(job.open(QIODevice::ReadOnly));
        const QString text = GbkCodec::decode(job.readAll());
        QVERIFY(text.contains(u"档案"_qs));
        QVERIFY(text.contains(u"张三丰"_qs));
        QVERIFY(!text.contains(u"姓名格"_qs));
        QVERIFY(text.contains(u"证书格"_qs));
        QVERIFY(!text.contains(u"不印格"_qs));
    }

    void cleanupTestCase()
    {
        server.stop();
    }
};

QTEST_MAIN(TestRecordCard)
#include "test_record_card.moc"
