// The day's absences and statistics against the real Tesselsvr, and the
// window handlers that edit them, on real controls.
#include "DayGrids.h"

#include "../../../access/records/tests/LoggedInClient.h"

#include <ClientTagText.h>
#include <Clock.h>
#include <DayCheckStore.h>
#include <DayProcessing.h>
#include <Prompt.h>
#include <ServApiCommands.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

namespace {

const QString kDay = "2026-05-11";
const QString kDayFile = "kqxx\\2605\\260511.qex";
const QString kStatFile = "kqtj\\2605\\260511.qex";

QString StoredItem(const QString &file, const QString &item)
{
    const QString text = ApiReadRecord(file, QString(), item);
    return text.contains("<ERROR>") ? QString() : text;
}

// The day-check window's controls, as far as the handlers reach.
struct Window
{
    QWidget w;
    std::unique_ptr<FlexGrid> Kqqd = PunchGrid({}), KqqqQd = AbsenceGrid(),
                              KqtjQd = HeaderGrid(DayStatisticsHeaders(), 2),
                              KqbcQd = HeaderGrid(DayShiftHeaders(), 2),
                              KqsdQd = PeriodGrid({"0011|A|常规|08:00:00|17:00:00|10|5|1",
                                                   "0012|A|常规|08:00:00|17:00:00|10|5|1",
                                                   "0012|B|常规|18:00:00|20:00:00|10|5|1|-",
                                                   "0012|C|常规|18:00:00|20:00:00|10|5|1"});
    QLineEdit CdXe{"30"}, ZtXe{"30"}, Qqzs{"0"}, Qqsm, Qqrq{kDay}, Jgrq, BcRq;
    QComboBox QsLb, Qqbc, YgBh, YgXm, Qqlb;
    QLabel LstLb{kDay + " 考勤纪录清单"}, LstJg, LstBc;
    QStatusBar StatusBar1;
    QPushButton AutoChk, MakeQq, FreshTj, SaveTj, AddQq, DelQq;
    QStringList logs;
    std::unique_ptr<DayProcessing> day;

    Window()
    {
        for (QComboBox *b : {&QsLb, &Qqbc, &YgBh, &YgXm, &Qqlb})
            b->setEditable(true);
        QsLb.addItems({"事假", "迟到"});
        Qqlb.addItems({"迟到", "早退", "病假", "事假"});
        YgBh.addItems({"0011", "0012"});
        YgXm.addItems({"员工0011", "员工0012"});
        DayCheckControls c;
        c.window = &w;
        c.Kqqd = Kqqd.get();
        c.KqqqQd = KqqqQd.get();
        c.KqtjQd = KqtjQd.get();
        c.KqbcQd = KqbcQd.get();
        c.KqsdQd = KqsdQd.get();
        c.CdXe = &CdXe, c.ZtXe = &ZtXe, c.Qqzs = &Qqzs, c.Qqsm = &Qqsm, c.Qqrq = &Qqrq, c.Jgrq = &Jgrq, c.BcRq = &BcRq;
        c.QsLb = &QsLb, c.Qqbc = &Qqbc, c.YgBh = &YgBh, c.YgXm = &YgXm, c.Qqlb = &Qqlb;
        c.LstLb = &LstLb, c.LstJg = &LstJg, c.LstBc = &LstBc, c.StatusBar1 = &StatusBar1;
        c.AutoChk = &AutoChk, c.MakeQq = &MakeQq, c.FreshTj = &FreshTj, c.SaveTj = &SaveTj, c.AddQq = &AddQq;
        c.DelQq = &DelQq;
        c.operatorName = [] { return QStringLiteral("管理员"); };
        c.saveLog = [this](const QString &content, const QString &remark) { logs << content + "/" + remark; };
        c.setting = [](const QString &name) {
            return name == "KqxxPath" ? QStringLiteral("kqxx\\") : QStringLiteral("kqtj\\");
        };
        day = std::make_unique<DayProcessing>(c);
        day->bind();
        SaveTj.setEnabled(false);
    }
};

} // namespace

class DayCheckStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void wholeListNamesRecordsWithoutGaps();
    void failedWriteKeepsStoredAbsences();
    void emptyListEmptiesTheItem();
    void absencesOfADayWithoutAFileAreStored();
    void cellEditWritesItsOwnRecord();
    void amountEdit_data();
    void amountEdit();
    void statisticsReplaceTheDay();
    void statisticsWriteFailureIsToldAndTheOtherItemWritten();
    void manualAddAndDelete();
    void addRefusedWithoutEveryField();
    void addedTextKeepsItsBracketsOut();
    void declinedQuestionsChangeNothing();
    void generationStoresAndLogs();

private:
    ServerFixture m_server;
};

void DayCheckStoreTest::initTestCase()
{
    QVERIFY(StartAndLogIn(m_server));
    Clock::setSource([] { return QDateTime(QDate(2026, 5, 12), QTime(9, 0)); });
}

void DayCheckStoreTest::cleanupTestCase()
{
    Clock::setSource({});
    Prompt::setScript({});
}

void DayCheckStoreTest::init()
{
    Prompt::clearHistory();
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    ApiDeleteItem(kDayFile, "缺勤记录");
    QCOMPARE(ApiCreateDatabase(kDayFile) <= 1, true);
    ApiCreateItem(kDayFile, "上班记录", QString());
    ApiCreateItem(kDayFile, "缺勤记录", QString());
}

void DayCheckStoreTest::wholeListNamesRecordsWithoutGaps()
{
    auto g = AbsenceGrid({"1|0011|甲|A|事假|1.0", "", "3|0012|乙|A|迟到|5|说明"});
    SaveQqQd(*g, "kqxx\\", kDay);
    const QString item = StoredItem(kDayFile, "缺勤记录");
    QCOMPARE(ClientTagName(item, 1), QString("1"));
    QCOMPARE(ClientTagName(item, 2), QString("2"));
    QCOMPARE(ClientTagName(item, 3), QString());
    QCOMPARE(ClientGetTagValue(ApiReadRecord(kDayFile, "缺勤记录", "2"), "缺勤说明"), QString("说明"));
    QCOMPARE(g->TextMatrix(3, 0), QString("2"));
    QCOMPARE(g->TextMatrix(2, 0), QString());
    QVERIFY(Prompt::history().isEmpty());
    // A date of another length stores nothing.
    auto other = AbsenceGrid({"1|0099|丙|A|事假|1"});
    SaveQqQd(*other, "kqxx\\", "2026-5-11");
    QCOMPARE(StoredItem(kDayFile, "缺勤记录"), item);
}

void DayCheckStoreTest::failedWriteKeepsStoredAbsences()
{
    auto g = AbsenceGrid({"1|0011|甲|A|事假|1.0"});
    SaveQqQd(*g, "kqxx\\", kDay);
    const QString before = StoredItem(kDayFile, "缺勤记录");
    QVERIFY(before.contains("0011"));
    // A value the request builder refuses: the write fails, and the
    // absences already stored must not be gone with it.
    auto bad = AbsenceGrid({"1|0012|乙|A|事假|1|<命令>"});
    SaveQqQd(*bad, "kqxx\\", kDay);
    QCOMPARE(Prompt::last().text, QString("缺勤记录保存失败!"));
    QCOMPARE(Prompt::last().title, QString("意外错误"));
    QCOMPARE(StoredItem(kDayFile, "缺勤记录"), before);
}

// Showing a day makes no file; the absences written for such a day make it.
void DayCheckStoreTest::absencesOfADayWithoutAFileAreStored()
{
    const QString file = "kqxx\\2605\\260512.qex";
    QCOMPARE(ApiCheckDatabase(file, 0), QString("-1"));
    auto g = AbsenceGrid({"1|0011|甲|A|事假|1.0"});
    SaveQqQd(*g, "kqxx\\", "2026-05-12");
    QVERIFY(Prompt::history().isEmpty());
    QVERIFY(StoredItem(file, "缺勤记录").contains("0011"));
    QVERIFY(ApiReadRecord(file, QString(), "上班记录").indexOf("<ERROR>") < 0);
}

void DayCheckStoreTest::emptyListEmptiesTheItem()
{
    auto g = AbsenceGrid({"1|0011|甲|A|事假|1.0"});
    SaveQqQd(*g, "kqxx\\", kDay);
    auto empty = AbsenceGrid();
    SaveQqQd(*empty, "kqxx\\", kDay);
    QCOMPARE(ClientTagName(StoredItem(kDayFile, "缺勤记录"), 1), QString());
    QVERIFY(Prompt::history().isEmpty());
}

void DayCheckStoreTest::cellEditWritesItsOwnRecord()
{
    Window win;
    auto &g = *win.KqqqQd;
    g.setRows(3);
    const QStringList rows[] = {{"1", "0011", "甲", "A", "事假", "1.0", "原因", "", ""},
                                {"2", "0012", "乙", "A", "迟到", "5", "", "", ""}};
    for (int c = 0; c < 9; ++c) {
        g.setTextMatrix(0, c, AbsenceHeaders()[c]);
        g.setTextMatrix(1, c, rows[0][c]);
        g.setTextMatrix(2, c, rows[1][c]);
    }
    SaveQqQd(g, "kqxx\\", kDay);

    win.Qqlb.setCurrentText("病假");
    win.day->SetQqCell(2, AbsenceCol::Qqlb);
    const QString rec = ApiReadRecord(kDayFile, "缺勤记录", "2");
    QCOMPARE(ClientGetTagValue(rec, "缺勤类别"), QString("病假"));
    QCOMPARE(ClientGetTagValue(rec, "修订人"), QString("管理员"));
    QCOMPARE(ClientGetTagValue(rec, "修订日期"), QString("2026-05-12"));
    QCOMPARE(ClientGetTagValue(rec, "编号"), QString("0012"));
    QCOMPARE(ClientGetTagValue(ApiReadRecord(kDayFile, "缺勤记录", "1"), "缺勤类别"), QString("事假"));

    // Typed angle brackets cannot end the field early.
    win.Qqsm.setText("见<附件>");
    win.day->SetQqCell(1, AbsenceCol::Qqsm);
    QCOMPARE(ClientGetTagValue(ApiReadRecord(kDayFile, "缺勤记录", "1"), "缺勤说明"), QString("见＜附件＞"));

    // Same value: nothing changes, not even the reviser.
    g.setTextMatrix(1, AbsenceCol::Xdr, "别人");
    win.Qqlb.setCurrentText("事假");
    win.day->SetQqCell(1, AbsenceCol::Qqlb);
    QCOMPARE(g.TextMatrix(1, AbsenceCol::Xdr), QString("别人"));

    // Empty boxes refuse with their message.
    win.Qqlb.setCurrentText(QString());
    win.day->SetQqCell(1, AbsenceCol::Qqlb);
    QCOMPARE(Prompt::last().text, QString("请先选择一种缺勤类别，再执行点击修改状态功能"));
    QCOMPARE(Prompt::last().title, QString("操作无效"));
    win.Qqsm.clear();
    win.day->SetQqCell(1, AbsenceCol::Qqsm);
    QCOMPARE(Prompt::last().title, QString("操作无效"));
    QCOMPARE(g.TextMatrix(1, AbsenceCol::Qqlb), QString("事假"));

    // A row whose record is gone changes the grid only.
    ApiModifyRecord(kDayFile, "缺勤记录", "2", QString());
    win.Qqlb.setCurrentText("早退");
    win.day->SetQqCell(2, AbsenceCol::Qqlb);
    QCOMPARE(g.TextMatrix(2, AbsenceCol::Qqlb), QString("早退"));
    QVERIFY(ApiReadRecord(kDayFile, "缺勤记录", "2").contains("ERROR") || ApiReadRecord(kDayFile, "缺勤记录", "2").isEmpty());
}

void DayCheckStoreTest::amountEdit_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("minutes round") << "迟到" << "12.6" << "13";
    QTest::newRow("days of letters") << "病假" << "abc" << "0.0";
    QTest::newRow("half a day") << "病假" << "0.5" << "0.5";
    QTest::newRow("empty box") << "早退" << "" << "0";
}

void DayCheckStoreTest::amountEdit()
{
    QFETCH(QString, category);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Window win;
    win.KqqqQd->setRows(2);
    const QStringList row{"1", "0011", "甲", "A", category, "7", "", "", ""};
    for (int c = 0; c < 9; ++c)
        win.KqqqQd->setTextMatrix(1, c, row[c]);
    SaveQqQd(*win.KqqqQd, "kqxx\\", kDay);
    win.Qqzs.setText(typed);
    win.day->SetQqCell(1, AbsenceCol::Qqzs);
    QCOMPARE(win.Qqzs.text(), written);
    QCOMPARE(win.KqqqQd->TextMatrix(1, AbsenceCol::Qqzs), written);
    QCOMPARE(ClientGetTagValue(ApiReadRecord(kDayFile, "缺勤记录", "1"), "缺勤折算"), written);
}

void DayCheckStoreTest::statisticsReplaceTheDay()
{
    Window win;
    auto &tj = *win.KqtjQd;
    auto &bc = *win.KqbcQd;
    tj.setRows(3);
    bc.setRows(3);
    const QStringList names{"", "张", "李"};
    for (int r = 1; r <= 2; ++r) {
        tj.setTextMatrix(r, 0, QString::number(r));
        tj.setTextMatrix(r, 1, names[r]);
        tj.setTextMatrix(r, 17, "0.0");
        bc.setTextMatrix(r, 0, QString::number(r));
        bc.setTextMatrix(r, 1, names[r]);
    }
    tj.setTextMatrix(1, 2, "3");
    bc.setTextMatrix(1, 2, "A");
    win.Jgrq.setText(kDay);
    win.SaveTj.setEnabled(true);
    win.day->SaveTj_Click();
    QVERIFY(!win.SaveTj.isEnabled());
    const QString stats = StoredItem(kStatFile, "当天统计数据");
    QCOMPARE(ClientGetTagValue(stats, "1"), QString("<编号>1</编号>\r\n<姓名>张</姓名>\r\n<出勤次数>3</出勤次数>\r\n<脱岗统计>0.0</脱岗统计>"));
    QCOMPARE(ClientTagName(stats, 2), QString("2"));
    QCOMPARE(ClientGetTagValue(StoredItem(kStatFile, "当天班次数据"), "1"),
             QString("<编号>1</编号>\r\n<姓名>张</姓名>\r\n<名称1>A</名称1>"));
    QCOMPARE(win.logs.last(), QString("保存某天统计处理记录操作/2026-05-11当天统计数据"));

    // A second save with fewer rows replaces the first completely.
    tj.setRows(2);
    bc.setRows(2);
    tj.setTextMatrix(1, 1, "王");
    win.day->SaveTj_Click();
    const QString again = StoredItem(kStatFile, "当天统计数据");
    QVERIFY(ClientGetTagValue(again, "1").contains("王"));
    QCOMPARE(ClientTagName(again, 2), QString());
    QVERIFY(Prompt::history().size() == 2); // the two questions, no failure
}

void DayCheckStoreTest::statisticsWriteFailureIsToldAndTheOtherItemWritten()
{
    auto tj = HeaderGrid(DayStatisticsHeaders(), 2);
    auto bc = HeaderGrid(DayShiftHeaders(), 2);
    tj->setTextMatrix(1, 0, "9");
    tj->setTextMatrix(1, 1, "<命令>"); // a value no request may carry
    bc->setTextMatrix(1, 0, "9");
    bc->setTextMatrix(1, 1, "周");
    QVERIFY(!SaveDayStatistics(*tj, *bc, "kqtj\\", "2026-05-13"));
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(Prompt::last().text, QString("考勤统计记录保存失败!"));
    QCOMPARE(Prompt::last().title, QString("意外错误"));
    QCOMPARE(ClientGetTagValue(ApiReadRecord("kqtj\\2605\\260513.qex", "当天班次数据", "1"), "姓名"), QString("周"));
}

void DayCheckStoreTest::manualAddAndDelete()
{
    Window win;
    win.YgBh.setCurrentIndex(1);
    QCOMPARE(win.YgXm.currentIndex(), 1);
    QCOMPARE(win.Qqbc.count(), 2); // A and C; B is not valid on the day
    QCOMPARE(win.Qqbc.itemText(1), QString("C"));
    win.Qqbc.setCurrentIndex(0);
    win.Qqlb.setCurrentText("事假");
    win.Qqzs.setText("1");
    win.Qqsm.setText("请假条");
    win.day->AddQq_Click();
    auto &g = *win.KqqqQd;
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(RowCells(g, 1, 1), QStringList(8, QString()));
    QCOMPARE(RowCells(g, 2, 1), (QStringList{"0012", "员工0012", "A", "事假", "1", "请假条", "管理员", "2026-05-12"}));
    QCOMPARE(win.logs.last(), QString("手工增加处理缺勤记录操作/0012:事假, 折算:1"));
    // The placeholder row stores nothing; the added row is record 1 and its
    // 序号 says so, so a cell edit reaches it.
    QCOMPARE(g.TextMatrix(2, 0), QString("1"));
    QCOMPARE(ClientGetTagValue(ApiReadRecord(kDayFile, "缺勤记录", "1"), "缺勤说明"), QString("请假条"));

    for (const QString &lb : {"迟到", "早退"}) {
        win.Qqlb.setCurrentText(lb);
        win.day->AddQq_Click();
    }
    QCOMPARE(g.Rows(), 5);
    // Deleting row 2 of four moves rows 3 and 4 up and keeps 序号 in place.
    g.setRow(2);
    win.day->DelQq_Click();
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.TextMatrix(2, AbsenceCol::Qqlb), QString("迟到"));
    QCOMPARE(win.Qqlb.currentText(), QString("事假"));
    QCOMPARE(win.Qqsm.text(), QString("请假条"));
    QCOMPARE(win.Qqbc.currentText(), QString("A"));
    QCOMPARE(win.logs.last(), QString("手工删除缺勤记录操作/删除的内容：0012:事假, 折算:1"));
    const QString item = StoredItem(kDayFile, "缺勤记录");
    QCOMPARE(ClientTagName(item, 3), QString());
    QCOMPARE(ClientGetTagValue(ClientGetTagValue(item, "2"), "缺勤类别"), QString("早退"));

    // Deleting the only row of a two-row grid empties it.
    auto &one = g;
    one.setRows(2);
    one.setRow(1);
    win.day->DelQq_Click();
    QCOMPARE(one.Rows(), 2);
    QCOMPARE(RowCells(one, 1), QStringList(9, QString()));
}

void DayCheckStoreTest::addRefusedWithoutEveryField()
{
    Window win;
    win.YgBh.setCurrentIndex(0);
    win.day->YgBh_Change();
    win.Qqbc.setCurrentIndex(0);
    win.Qqlb.setCurrentText("事假");
    win.Qqzs.setText("1");
    win.Qqsm.clear();
    win.day->AddQq_Click();
    QCOMPARE(Prompt::last().text, QString("各项信息均不能为空"));
    QCOMPARE(win.KqqqQd->Rows(), 2);
    // A typed number that is in no entry.
    win.Qqsm.setText("x");
    win.YgBh.setEditText("9999");
    QCOMPARE(win.YgXm.currentText(), QString());
    win.day->AddQq_Click();
    QCOMPARE(win.KqqqQd->Rows(), 2);
    QVERIFY(win.logs.isEmpty());
}

void DayCheckStoreTest::addedTextKeepsItsBracketsOut()
{
    Window win;
    win.YgBh.setCurrentIndex(1);
    win.Qqbc.setCurrentIndex(0);
    win.Qqlb.setCurrentText("事假");
    win.Qqzs.setText("1");
    win.Qqsm.setText("见</缺勤说明><编号>9");
    win.day->AddQq_Click();
    QCOMPARE(win.KqqqQd->TextMatrix(2, AbsenceCol::Qqsm), QString("见＜/缺勤说明＞＜编号＞9"));
    const QString rec = ApiReadRecord(kDayFile, "缺勤记录", "1");
    QCOMPARE(ClientGetTagValue(rec, "编号"), QString("0012"));
    QCOMPARE(ClientGetTagValue(rec, "缺勤说明"), QString("见＜/缺勤说明＞＜编号＞9"));
}

void DayCheckStoreTest::declinedQuestionsChangeNothing()
{
    Window win;
    win.KqqqQd->setTextMatrix(1, 0, "1");
    win.KqqqQd->setTextMatrix(1, 1, "0011");
    Prompt::scriptAnswers({Prompt::No, Prompt::No});
    win.day->MakeQq_Click();
    QCOMPARE(win.KqqqQd->TextMatrix(1, 1), QString("0011"));
    win.Jgrq.setText(kDay);
    win.SaveTj.setEnabled(true);
    win.day->SaveTj_Click();
    QVERIFY(win.SaveTj.isEnabled());
    win.Jgrq.setText("2026-5-1");
    win.day->SaveTj_Click();
    QCOMPARE(Prompt::history().size(), 2);
    QVERIFY(win.logs.isEmpty());
}

void DayCheckStoreTest::generationStoresAndLogs()
{
    Window win;
    Prompt::scriptAnswers({Prompt::Yes});
    win.day->MakeQq_Click();
    // 0011 A and 0012 A and C have no punch: three default absences.
    const QString item = StoredItem(kDayFile, "缺勤记录");
    QCOMPARE(ClientTagName(item, 3), QString("3"));
    QCOMPARE(ClientGetTagValue(ClientGetTagValue(item, "1"), "缺勤说明"), QString("没有任何考勤纪录,默认为事假"));
    QCOMPARE(win.logs, QStringList{"处理某天缺勤记录操作/2026-05-11当天缺勤数据"});
    QCOMPARE(win.KqqqQd->CellBackColor(1, 4), FlexGrid::ColorFromBgrText("&H00FCFCE2"));

    win.day->FreshTj_Click();
    QVERIFY(win.SaveTj.isEnabled());
    QCOMPARE(win.Jgrq.text(), kDay);
    QCOMPARE(win.LstJg.text(), QString("（2026-05-11） 考勤统计结果清单"));
    QCOMPARE(win.LstBc.text(), QString("（2026-05-11） 考勤班次数据清单"));
    QCOMPARE(win.logs.last(), QString("生成某天统计处理记录操作/2026-05-11当天统计数据"));
}

QTEST_MAIN(DayCheckStoreTest)
#include "test_daycheck_store.moc"
