// The processing windows against the real server: the day check with its
// corrections and period table, the range statistics and the punch query,
// and the padded text export they share.
#include "../../attendance/punch/tests/PunchTestSupport.h"
#include "ProcessingTestEnv.h"

#include <FlexGrid.h>
#include <FrmTj.h>
#include <GridExport.h>
#include <PaddedFields.h>
#include <PaddedTextExport.h>
#include <frmCheck.h>
#include <frmCx.h>

#include <CmnGrd.h>
#include <CmnQuery.h>
#include <ClientTagText.h>
#include <CommonSub.h>
#include <GbkCodec.h>
#include <PicForm.h>

#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2006, 3, 2), QTime(9, 0, 0)); // yesterday is Wednesday 2006-03-01
// A name whose middle dots are narrow on screen but two bytes in GBK.
const QString kLongName = u"阿卜杜热合曼·买买提艾力·库尔班江"_qs;

QString Punch(const QString &bh, const QString &xm, const QString &time, const QString &state,
              const QString &photo = QString())
{
    QString r = u"<编号>"_qs + bh + u"</编号>\r\n<姓名>"_qs + xm + u"</姓名>\r\n<所在部门>办公室</所在部门>\r\n<实到时间>"_qs
                + time + u"</实到时间>\r\n<状态>"_qs + state + u"</状态>\r\n<班次名称>早班</班次名称>\r\n<考勤功能>未知</考勤功能>\r\n"_qs
                + u"<日期>2006-03-01</日期>\r\n<地点>大门</地点>\r\n<秘密>留着</秘密>\r\n"_qs;
    if (!photo.isEmpty())
        r += u"<照片>"_qs + photo + u"</照片>\r\n"_qs;
    return r;
}

QString Item(const QString &name, const QList<QPair<QString, QString>> &records)
{
    QString t = u'<' + name + u">\r\n"_qs;
    for (const auto &[key, value] : records)
        t += u"  <"_qs + key + u">\r\n"_qs + value + u"  </"_qs + key + u">\r\n"_qs;
    return t + u"</"_qs + name + u">\r\n"_qs;
}

QString DayFile(const QList<QPair<QString, QString>> &punches, const QList<QPair<QString, QString>> &absences = {})
{
    return u"<库说明>\r\n</库说明>\r\n"_qs + Item(u"上班记录"_qs, punches) + Item(u"缺勤记录"_qs, absences);
}

// The export's file name as the input box proposes it.
QString ProposedName(QWidget *, const QString &, const QString &, const QString &proposed)
{
    return proposed;
}

} // namespace

class TestProcessing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paddedWidths_data();
    void paddedWidths();
    void paddedCells_data();
    void paddedCells();
    void paddedGolden();
    void dayCheckOpensOnYesterday();
    void dateChosenDuringLoad();
    void corrections();
    void correctionRefusals_data();
    void correctionRefusals();
    void periodMarks_data();
    void periodMarks();
    void dayExports();
    void rangeStatistics();
    void rangeStatisticsStopAndRefusal();
    void statisticsExport();
    void shiftGroupsStopGrowing();
    void punchQuery();
    void absenceForTheFirstEmployee();
    void aCorrectionTheServerDidNotTakeIsReverted();

private:
    ServerFixture m_server;
    ProcessingTestEnv m_env;
    QTemporaryDir m_cwd;
};

void TestProcessing::initTestCase()
{
    const QList<TestEmployee> staff = {
        {u"办公室"_qs, u"001"_qs, u"张三"_qs, {}, u"科员"_qs,
         PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"12:00:00"_qs, u"1111100"_qs)
             + PeriodEntry(u"02"_qs, u"晚班"_qs, u"13:00:00"_qs, u"17:00:00"_qs, u"0000011"_qs)
             + PeriodEntry(u"04"_qs, u"夜班"_qs, u"22:00:00"_qs, u"06:00:00"_qs),
         {}},
        {u"车间"_qs, u"002"_qs, u"李四"_qs, {}, u"工人"_qs,
         PeriodEntry(u"01"_qs, u"早班"_qs, u"08:00:00"_qs, u"12:00:00"_qs, u""_qs), {}},
    };
    QVERIFY(m_server.writeText(u"Ygxx/Ygxx.QEX"_qs, BriefFile(staff)));
    QVERIFY(m_server.writeText(
        u"kqxx/0603/060301.qex"_qs,
        DayFile({{u"060301080100"_qs, Punch(u"001"_qs, u"张三"_qs, u"08:01:00"_qs, u"正常"_qs)},
                 {u"060301081500"_qs, Punch(u"002"_qs, u"李四"_qs, u"08:15:00"_qs, u"迟到"_qs, u"060301081500.JPG"_qs)}},
                {{u"1"_qs, u"<编号>002</编号>\r\n<姓名>李四</姓名>\r\n<缺勤类别>事假</缺勤类别>\r\n"_qs}})));
    QVERIFY(m_server.writeText(
        u"kqxx/0602/060227.qex"_qs,
        DayFile({{u"060227080100"_qs, Punch(u"003"_qs, kLongName, u"08:01:00"_qs, u"正常"_qs)},
                 {u"060227080500"_qs, Punch(u"001"_qs, u"张三"_qs, u"08:05:00"_qs, u"正常"_qs)}})));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpg;
    QBuffer buf(&jpg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    QVERIFY(m_server.writeBytes(u"kqzp/0603/060301081500.JPG"_qs, jpg));
    QVERIFY(m_server.writeText(u"tessel/gzrdy.qex"_qs,
                               u"<库说明>\r\n</库说明>\r\n<工作日定义>\r\n  <1>\r\n<日期>2006-03-05</日期>\r\n<换算星期>星期一</换算星期>\r\n  </1>\r\n"
                               "  <2>\r\n<日期>2006-03-12</日期>\r\n<换算星期></换算星期>\r\n  </2>\r\n"
                               "  <3>\r\n<日期>2006-03-19</日期>\r\n<换算星期>某天</换算星期>\r\n  </3>\r\n</工作日定义>\r\n"_qs));
    QVERIFY(StartPunchServer(m_server, staff));
    m_env.inputBox = ProposedName;
    // After the login: its digest holds the server's date.
    Clock::setSource([] { return kNow; });
    QVERIFY(m_cwd.isValid());
    QDir::setCurrent(m_cwd.path());
}

void TestProcessing::paddedWidths_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("chars");
    QTest::newRow("1000 -> 12.99") << 1000 << 13;
    QTest::newRow("950 -> 12.49") << 950 << 12;
    QTest::newRow("951 -> 12.5 even down") << 951 << 12;
    QTest::newRow("1051 -> 13.5 even up") << 1051 << 14;
    QTest::newRow("1351 -> 16.5") << 1351 << 16;
    QTest::newRow("1451 -> 17.5") << 1451 << 18;
    QTest::newRow("0") << 0 << 3;
}

void TestProcessing::paddedWidths()
{
    QFETCH(int, twips);
    QFETCH(int, chars);
    QCOMPARE(PaddedFieldWidth(twips), chars);
}

void TestProcessing::paddedCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("twips");
    QTest::addColumn<QString>("written");
    QTest::newRow("two Chinese characters") << u"张三"_qs << 1000 << u"张三"_qs + QString(9, u' ');
    QTest::newRow("three Chinese characters") << u"王小二"_qs << 1000 << u"王小二"_qs + QString(7, u' ');
    QTest::newRow("empty") << QString() << 1000 << QString(13, u' ');
    // A value as wide as its column or wider widens the field, so a blank
    // parts it from the next.
    QTest::newRow("wider than the column") << u"ABCDEFGHIJKLMNO"_qs << 1000 << u"ABCDEFGHIJKLMNO "_qs;
    QTest::newRow("exactly as wide") << u"ABCDEFGHIJKLM"_qs << 1000 << u"ABCDEFGHIJKLM "_qs;
    QTest::newRow("full-width comma counts two") << u"a，b"_qs << 1 << u"a，b "_qs;
    QTest::newRow("long Chinese name, middle dots count two")
        << u"阿卜杜热合曼·买买提艾力·库尔班江"_qs << 1000 << u"阿卜杜热合曼·买买提艾力·库尔班江 "_qs;
}

void TestProcessing::paddedCells()
{
    QFETCH(QString, text);
    QFETCH(int, twips);
    QFETCH(QString, written);
    FlexGrid g;
    g.setCols(1);
    g.setRows(1);
    g.setColWidth(0, twips);
    g.setTextMatrix(0, 0, text);
    QCOMPARE(PaddedTextBytes(g), GbkCodec::encode(written + u"\r\n"_qs));
}

void TestProcessing::paddedGolden()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(3);
    g.setColWidth(0, 300);  // 6
    g.setColWidth(1, 1000); // 13
    g.setColWidth(2, 951);  // 12
    const QStringList cells = {u"序号"_qs, u"姓名"_qs, u"迟到分钟"_qs, u"1"_qs, u"张三"_qs, u"12"_qs,
                               u"合计"_qs, u"ABCDEFGHIJKLMNOP"_qs, u""_qs};
    for (int i = 0; i < cells.size(); ++i)
        g.setTextMatrix(i / 3, i % 3, cells.at(i));
    const QString path = m_cwd.filePath(u"golden.txt"_qs);
    QVERIFY(PaddedTextExport(g, path));
    QFile got(path), want(QFINDTESTDATA("golden/padded.txt"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QVERIFY(want.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), want.readAll());
}

void TestProcessing::dayCheckOpensOnYesterday()
{
    frmCheck w;
    w.Form_Load();
    QCOMPARE(w.ChkDate()->date(), QDate(2006, 3, 1));
    QCOMPARE(w.Dqrq()->text(), u"2006-03-01"_qs);
    QCOMPARE(w.Qqrq()->text(), u"2006-03-01"_qs);
    QCOMPARE(w.LstLb()->text(), u"2006-03-01 考勤纪录清单"_qs);
    FlexGrid *k = w.Kqqd();
    QCOMPARE(k->Cols(), 18);
    QCOMPARE(k->Rows(), 3);
    QCOMPARE(k->TextMatrix(1, 0), u"1"_qs);
    QCOMPARE(k->TextMatrix(2, 0), u"2"_qs);
    QCOMPARE(k->TextMatrix(2, 3), u"李四"_qs);
    QCOMPARE(k->TextMatrix(2, 11), u"060301081500.JPG"_qs);
    QCOMPARE(k->TextMatrix(1, 1), QString());
    QCOMPARE(k->TextMatrix(1, 17), u"060301080100"_qs);
    QCOMPARE(w.KqqqQd()->Rows(), 2);
    QCOMPARE(w.KqqqQd()->TextMatrix(1, 4), u"事假"_qs);
    // Period table: 张三 01 and 02 (04 after a gap is not read), 李四 01.
    FlexGrid *p = w.KqsdQd();
    QCOMPARE(p->Rows(), 4);
    QCOMPARE(p->TextMatrix(1, 2), u"早班"_qs);
    QCOMPARE(p->TextMatrix(2, 2), u"晚班"_qs);
    QCOMPARE(p->TextMatrix(3, 11), u"车间"_qs);
    QCOMPARE(w.KqtjQd()->Rows(), 3);
    QCOMPARE(w.KqbcQd()->Rows(), 3);
    QCOMPARE(w.KqbcQd()->TextMatrix(2, 1), u"李四"_qs);
    QCOMPARE(w.YgBh()->count(), 2);
    QCOMPARE(w.Kqbc()->count(), 2);
    QVERIFY(!w.button(u"SaveTj"_qs)->isEnabled());
    QVERIFY(w.button(u"AddQq"_qs)->isEnabled());

    // The loaded date again loads nothing; after the tag is emptied it loads.
    int requests = 0;
    SetCommandObserver([&](const QString &) { ++requests; });
    w.ChkDate_Change();
    QCOMPARE(requests, 0);
    w.Kqqd()->setTag(QString());
    w.ChkDate_Change();
    QVERIFY(requests > 0);
    SetCommandObserver({});

    // A day without a file shows two empty lists and leaves no file behind.
    w.ChkDate()->setDate(QDate(2006, 2, 20));
    QCOMPARE(w.Kqqd()->Rows(), 2);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 3), QString());
    QCOMPARE(w.KqqqQd()->Rows(), 2);
    QVERIFY(!QFileInfo::exists(m_server.path(u"kqxx/0602/060220.qex"_qs)));

    w.CdXe()->setText(u"12.6"_qs);
    w.Limit_LostFocus(w.CdXe());
    QCOMPARE(w.CdXe()->text(), u"13"_qs);
    w.ZtXe()->setText(u"abc"_qs);
    w.Limit_LostFocus(w.ZtXe());
    QCOMPARE(w.ZtXe()->text(), u"0"_qs);
}

void TestProcessing::dateChosenDuringLoad()
{
    frmCheck w;
    w.Form_Load();
    w.show();
    w.ChkDate()->setDate(QDate(2006, 2, 20));
    // While the next day loads (its requests let events run) the operator
    // picks 2006-03-01 again and tries to close the window.
    bool picked = false;
    bool closed = true;
    SetCommandObserver([&](const QString &) {
        if (picked || !w.busy())
            return;
        picked = true;
        w.ChkDate()->setDate(QDate(2006, 3, 1));
        closed = w.close();
    });
    w.ChkDate()->setDate(QDate(2006, 2, 23));
    SetCommandObserver({});
    QVERIFY(picked);
    QVERIFY(!closed);
    QCOMPARE(w.Kqqd()->Tag(), u"2006-03-01"_qs);
    QCOMPARE(w.KqqqQd()->Tag(), u"2006-03-01"_qs);
    QCOMPARE(w.Kqqd()->Rows(), 3);
    QCOMPARE(w.Kqqd()->TextMatrix(2, 17), u"060301081500"_qs);
    QCOMPARE(w.KqqqQd()->Rows(), 2);
    QVERIFY(!w.busy());
    QVERIFY(w.close());
}

void TestProcessing::corrections()
{
    frmCheck w;
    w.Form_Load();
    const QString file = u"kqxx\\0603\\060301.qex"_qs;
    auto stored = [&](const QString &key) { return ApiReadRecord(file, u"上班记录"_qs, key); };

    w.SetKqCell(1, 1);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 1), u"删除"_qs);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 15), u"检查员"_qs);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 16), u"2006-03-02"_qs);
    QString rec = stored(u"060301080100"_qs);
    QCOMPARE(ClientGetTagValue(rec, u"标记"_qs), u"删除"_qs);
    QCOMPARE(ClientGetTagValue(rec, u"修订人"_qs), u"检查员"_qs);
    QCOMPARE(ClientGetTagValue(rec, u"秘密"_qs), u"留着"_qs); // fields the grid lacks stay
    w.SetKqCell(1, 1);
    rec = stored(u"060301080100"_qs);
    QVERIFY(!rec.contains(u"<标记>"_qs));
    QVERIFY(rec.contains(u"<编号>001</编号>"_qs)); // a mark never removes the punch

    // On/off duty cycles from 未知.
    w.SetKqCell(2, 9);
    QCOMPARE(w.Kqqd()->TextMatrix(2, 9), u"上班"_qs);
    w.SetKqCell(2, 9);
    QCOMPARE(w.Kqqd()->TextMatrix(2, 9), u"下班"_qs);
    w.SetKqCell(2, 9);
    QCOMPARE(ClientGetTagValue(stored(u"060301081500"_qs), u"考勤功能"_qs), u"上班"_qs);

    // State of a late punch; a typed remark keeps its angle brackets out of
    // the record's structure.
    w.Kqzt()->setCurrentText(u"事假"_qs);
    w.SetKqCell(2, 6);
    QCOMPARE(ClientGetTagValue(stored(u"060301081500"_qs), u"状态"_qs), u"事假"_qs);
    w.Kqsm()->setText(u"见<单据>"_qs);
    w.SetKqCell(2, 13);
    QCOMPARE(ClientGetTagValue(stored(u"060301081500"_qs), u"考勤说明"_qs), u"见＜单据＞"_qs);

    // A photo cell shows the photo; the downloaded copy goes once the
    // pop-up has read it, after a single click as after a double click.
    Prompt::clearHistory();
    w.SetKqCell(2, 11);
    QCOMPARE(Prompt::history().size(), 0);
    const QString shown = PicForm::programInstance()->PicName()->text();
    QVERIFY(shown.endsWith(u"060301081500.JPG"_qs));
    QVERIFY(!PicForm::programInstance()->ImgZp()->pixmap().isNull());
    QVERIFY(!QFile::exists(shown));
    PicForm::programInstance()->PicName()->clear();
    w.Kqqd_DblClick(2, 11);
    QCOMPARE(PicForm::programInstance()->PicName()->text(), shown);
    QVERIFY(!QFile::exists(shown));

    // A row of no punch (record name not 12 characters) changes on screen only.
    w.ChkDate()->setDate(QDate(2006, 2, 21));
    int requests = 0;
    SetCommandObserver([&](const QString &) { ++requests; });
    w.SetKqCell(1, 1);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 1), u"删除"_qs);
    // Nor does a name of twelve characters that are not a date and time.
    w.Kqqd()->setTextMatrix(1, 17, u"..\\tessel\\ab"_qs);
    w.SetKqCell(1, 1);
    SetCommandObserver({});
    QCOMPARE(requests, 0);
}

void TestProcessing::correctionRefusals_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("state without a pick") << 6 << 2 << u"请先选择一种状态，再执行点击修改状态功能"_qs;
    QTest::newRow("shift without a pick") << 7 << 2 << u"请先选择一种班次，再执行点击修改考勤班次"_qs;
    QTest::newRow("remark left empty")
        << 13 << 2 << u"请先输入考勤说明信息，再执行点击修改说明功能，将输入的说明信息填入记录单元中"_qs;
    QTest::newRow("state of a normal punch") << 6 << 1 << QString();
    QTest::newRow("remark of a normal punch") << 13 << 1 << QString();
}

void TestProcessing::correctionRefusals()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, message);
    frmCheck w;
    w.Form_Load();
    const QString before = w.Kqqd()->TextMatrix(row, col);
    const QString stampBefore = w.Kqqd()->TextMatrix(row, 16) + w.Kqqd()->TextMatrix(row, 15);
    int requests = 0;
    SetCommandObserver([&](const QString &) { ++requests; });
    Prompt::clearHistory();
    w.SetKqCell(row, col);
    QCOMPARE(w.Kqqd()->TextMatrix(row, col), before);
    SetCommandObserver({});
    QCOMPARE(requests, 0);
    QCOMPARE(w.Kqqd()->TextMatrix(row, 16) + w.Kqqd()->TextMatrix(row, 15), stampBefore);
    if (message.isEmpty()) {
        QCOMPARE(Prompt::history().size(), 0);
    } else {
        QCOMPARE(Prompt::last().text, message);
        QCOMPARE(Prompt::last().title, u"操作无效"_qs);
    }
}

void TestProcessing::periodMarks_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("xqt");
    QTest::addColumn<QString>("xqtTag");
    QTest::addColumn<bool>("special");
    QTest::addColumn<QString>("hsxq");
    QTest::addColumn<QString>("hsxqTag");
    QTest::addColumn<QString>("marks"); // 张三 早班, 张三 晚班, 李四 (empty mask)
    QTest::newRow("Wednesday") << u"2006-03-01"_qs << u"星期三"_qs << u"3"_qs << false << u"星期三"_qs << u"3"_qs
                               << u"有效,,"_qs;
    QTest::newRow("Saturday") << u"2006-03-04"_qs << u"星期六"_qs << u"6"_qs << false << u"星期六"_qs << u"6"_qs
                              << u",有效,"_qs;
    QTest::newRow("Sunday as Monday") << u"2006-03-05"_qs << u"星期天"_qs << u"7"_qs << true << u"星期一"_qs
                                      << u"1"_qs << u"有效,,"_qs;
    QTest::newRow("special without weekday") << u"2006-03-12"_qs << u"星期天"_qs << u"7"_qs << true << u"星期天"_qs
                                             << u"7"_qs << u",有效,"_qs;
    QTest::newRow("special with no weekday name") << u"2006-03-19"_qs << u"星期天"_qs << u"7"_qs << true
                                                  << u"某天"_qs << u"7"_qs << u",有效,"_qs;
}

void TestProcessing::periodMarks()
{
    QFETCH(QString, date);
    QFETCH(QString, xqt);
    QFETCH(QString, xqtTag);
    QFETCH(bool, special);
    QFETCH(QString, hsxq);
    QFETCH(QString, hsxqTag);
    QFETCH(QString, marks);
    frmCheck w;
    w.Form_Load();
    w.ChkDate()->setDate(QDate::fromString(date, u"yyyy-MM-dd"_qs));
    QCOMPARE(w.Xqt()->text(), xqt);
    QCOMPARE(w.XqtTag(), xqtTag);
    QCOMPARE(w.TsGzr()->isChecked(), special);
    QCOMPARE(w.Hsxq()->text(), hsxq);
    QCOMPARE(w.HsxqTag(), hsxqTag);
    QStringList got;
    for (int r = 1; r < w.KqsdQd()->Rows(); ++r)
        got << w.KqsdQd()->TextMatrix(r, 10);
    QCOMPARE(got.join(u','), marks);
}

void TestProcessing::dayExports()
{
    frmCheck w;
    w.Form_Load();
    QCOMPARE(w.ListTitle(w.Kqqd()), u"2006-03-01 员工考勤原始信息清单"_qs);
    QCOMPARE(frmCheck::ExportName(w.ListTitle(w.Kqqd())), u"2006-03-01 员工考勤原始信息清单060302.txt"_qs);
    QCOMPARE(frmCheck::ExportName(w.ListTitle(w.KqsdQd())), u"2006-03-01员工考勤设定信息清单060302.txt"_qs);
    QCOMPARE(w.ListTitle(w.KqtjQd()), u"日期"_qs);
    QCOMPARE(w.ListTitle(w.KqbcQd()), u"日期"_qs);

    // A cancelled export writes nothing and is not logged.
    QFile::remove(u"2006-03-01 员工考勤原始信息清单060302.txt"_qs);
    m_env.logs.clear();
    const auto inputBox = m_env.inputBox;
    m_env.inputBox = [](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    w.FileButton_Click(w.Kqqd());
    m_env.inputBox = inputBox;
    QVERIFY(m_env.logs.isEmpty());
    QVERIFY(!QFile::exists(u"2006-03-01 员工考勤原始信息清单060302.txt"_qs));

    w.FileButton_Click(w.Kqqd());
    QCOMPARE(m_env.logs.value(0), qMakePair(u"清单存盘操作"_qs, u"2006-03-01 员工考勤原始信息清单"_qs));
    const QByteArray bytes = [&] {
        QFile f(u"2006-03-01 员工考勤原始信息清单060302.txt"_qs);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QCOMPARE(bytes, PaddedTextBytes(*w.Kqqd()));
    QCOMPARE(bytes.count("\r\n"), 3);

    // A day without punches: titles and one line of blanks.
    w.ChkDate()->setDate(QDate(2006, 2, 22));
    w.FileButton_Click(w.Kqqd());
    QFile empty(u"2006-02-22 员工考勤原始信息清单060302.txt"_qs);
    QVERIFY(empty.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = empty.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).trimmed().isEmpty());

    // A long name keeps every field after it in its place.
    w.ChkDate()->setDate(QDate(2006, 2, 27));
    QVERIFY(w.Kqqd()->Rows() == 3);
    w.FileButton_Click(w.Kqqd());
    QFile longName(u"2006-02-27 员工考勤原始信息清单060302.txt"_qs);
    QVERIFY(longName.open(QIODevice::ReadOnly));
    const QByteArray longBytes = longName.readAll();
    QVERIFY(longBytes.contains(GbkCodec::encode(kLongName)));
    QVERIFY(PaddedFieldsLineUp(longBytes, *w.Kqqd()));
    w.ChkDate()->setDate(QDate(2006, 2, 22));

    // Printing hands all rows with their titles to the result window.
    CmnGrd &grd = CmnGrd::instance();
    QString caption;
    int rows = 0;
    grd.modalDisplay().setDriver([&](QWidget &win) {
        caption = win.windowTitle();
        rows = grd.Grd()->Rows();
    });
    m_env.logs.clear();
    w.PrtButton_Click(w.KqsdQd());
    grd.modalDisplay().setDriver({});
    QCOMPARE(caption, u"2006-02-22员工考勤设定信息清单"_qs);
    QCOMPARE(rows, 4);
    QCOMPARE(m_env.logs.value(0).first, u"清单打印操作"_qs);
}

namespace {
QString DayStats(const QList<QMap<QString, QString>> &rows, const QList<QMap<QString, QString>> &shifts)
{
    auto item = [](const QString &name, const QList<QMap<QString, QString>> &list) {
        QList<QPair<QString, QString>> recs;
        for (int i = 0; i < list.size(); ++i) {
            QString v;
            for (auto it = list.at(i).begin(); it != list.at(i).end(); ++it)
                v += u'<' + it.key() + u'>' + it.value() + u"</"_qs + it.key() + u">\r\n"_qs;
            recs.append({QString::number(i + 1), v});
        }
        return Item(name, recs);
    };
    return u"<库说明>\r\n</库说明>\r\n"_qs + item(u"当天统计数据"_qs, rows) + item(u"当天班次数据"_qs, shifts);
}
} // namespace

void TestProcessing::rangeStatistics()
{
    QVERIFY(m_server.writeText(
        u"kqtj/0603/060301.qex"_qs,
        DayStats({{{u"编号"_qs, u"001"_qs}, {u"出勤次数"_qs, u"2"_qs}, {u"迟到次数"_qs, u"1"_qs}, {u"迟到分钟"_qs, u"12"_qs},
                   {u"脱岗统计"_qs, u"1.5"_qs}, {u"在岗时间"_qs, u"7.25"_qs}},
                  {{u"编号"_qs, u"999"_qs}, {u"出勤次数"_qs, u"5"_qs}}},
                 {{{u"编号"_qs, u"001"_qs}, {u"名称1"_qs, u"A"_qs}, {u"次数1"_qs, u"1"_qs}, {u"时间1"_qs, u"4"_qs},
                   {u"在岗1"_qs, u"3.5"_qs}}})));
    QVERIFY(m_server.writeText(
        u"kqtj/0603/060302.qex"_qs,
        DayStats({{{u"编号"_qs, u"001"_qs}, {u"出勤次数"_qs, u"2"_qs}, {u"迟到次数"_qs, u"1"_qs}, {u"迟到分钟"_qs, u"7.5"_qs},
                   {u"脱岗统计"_qs, u"0.5"_qs}}},
                 {{{u"编号"_qs, u"001"_qs}, {u"名称1"_qs, u"B"_qs}, {u"次数1"_qs, u"1"_qs}, {u"名称2"_qs, u"A"_qs},
                   {u"次数2"_qs, u"1"_qs}, {u"时间2"_qs, u"4"_qs}}})));
    m_env.settings.setValue(u"DeptMax"_qs, u"5"_qs);
    FrmTj w;
    w.Form_Load();
    QCOMPARE(m_env.settings.value(u"DeptMax"_qs), u"100"_qs);
    QCOMPARE(w.KsDate()->date(), QDate(2006, 3, 1));
    QCOMPARE(w.JsDate()->date(), QDate(2006, 3, 2));
    QCOMPARE(w.ComBm()->itemText(w.ComBm()->count() - 1), u"所有部门"_qs);
    QVERIFY(!w.CmdFile()->isEnabled());
    w.ComBm()->setCurrentText(u"所有部门"_qs);
    w.ComBm_Click();
    FlexGrid *t = w.KqtjQd();
    QCOMPARE(t->Rows(), 3);
    QCOMPARE(t->TextMatrix(2, 0), u"2"_qs);
    QCOMPARE(t->TextMatrix(2, 2), u"李四"_qs);
    QCOMPARE(t->TextMatrix(1, 20), u"科员"_qs);

    for (int run = 0; run < 2; ++run) {
        w.CmdTj_Click();
        QCOMPARE(t->Rows(), 4); // one totals row, however many runs
        QCOMPARE(t->TextMatrix(1, FindColumn(*t, u"出勤次数"_qs)), u"4"_qs);
        QCOMPARE(t->TextMatrix(1, FindColumn(*t, u"迟到次数"_qs)), u"2"_qs);
        QCOMPARE(t->TextMatrix(1, FindColumn(*t, u"迟到分钟"_qs)), u"20"_qs);
        QCOMPARE(t->TextMatrix(1, FindColumn(*t, u"脱岗统计"_qs)), u"2.0"_qs);
        QCOMPARE(t->TextMatrix(1, FindColumn(*t, u"在岗时间"_qs)), u"7.3"_qs);
        QCOMPARE(t->TextMatrix(2, FindColumn(*t, u"出勤次数"_qs)), QString());
        QCOMPARE(t->TextMatrix(3, 0), u"合计"_qs);
        QCOMPARE(t->TextMatrix(3, FindColumn(*t, u"出勤次数"_qs)), u"4"_qs);
        QCOMPARE(t->TextMatrix(3, FindColumn(*t, u"加班小时"_qs)), u"0.0"_qs);
        FlexGrid *b = w.BctjQd();
        QCOMPARE(b->Cols(), 11);
        QCOMPARE(b->TextMatrix(0, 7), u"名称2"_qs);
        QCOMPARE(b->TextMatrix(1, 3), u"A"_qs);
        QCOMPARE(b->TextMatrix(1, 4), u"2"_qs);
        QCOMPARE(b->TextMatrix(1, 5), u"8.0"_qs);
        QCOMPARE(b->TextMatrix(1, 7), u"B"_qs);
        QVERIFY(w.CmdFile()->isEnabled());
        QVERIFY(w.CmdPrint()->isEnabled());
    }

    // The same department again keeps the results; another clears them.
    w.ComBm_Click();
    QCOMPARE(t->Rows(), 4);
    w.ComBm()->setCurrentText(u"车间"_qs);
    w.ComBm_Click();
    QCOMPARE(t->Rows(), 2);
    QVERIFY(!w.CmdFile()->isEnabled());
}

void TestProcessing::rangeStatisticsStopAndRefusal()
{
    FrmTj w;
    w.Form_Load();
    w.ComBm()->setCurrentText(u"办公室"_qs);
    w.ComBm_Click();
    w.KsDate()->setDate(QDate(2006, 3, 3));
    w.JsDate()->setDate(QDate(2006, 3, 1));
    Prompt::clearHistory();
    w.CmdTj_Click();
    QCOMPARE(Prompt::last().text, u"起始日期大于结束日期！不能继续．"_qs);
    QCOMPARE(w.KqtjQd()->Rows(), 2);

    w.KsDate()->setDate(QDate(2006, 3, 1));
    w.JsDate()->setDate(QDate(2006, 3, 31));
    QStringList days;
    bool guarded = false;
    w.setDayHook([&](const QString &day) {
        days << day;
        // A run yields during its requests: no second run, no department
        // change and no close may come in between.
        guarded = !w.CmdTj()->isEnabled() && !w.ComBm()->isEnabled() && !w.close();
        w.CmdStop_Click();
    });
    w.CmdTj_Click();
    QCOMPARE(days, QStringList{u"2006-03-01"_qs});
    QVERIFY(guarded);
    QVERIFY(w.CmdTj()->isEnabled());
    QCOMPARE(Prompt::last().text, u"尚未完成统计，中途停止！"_qs);
    QCOMPARE(w.KqtjQd()->TextMatrix(2, 0), u"合计"_qs);
    QCOMPARE(w.KqtjQd()->TextMatrix(1, FindColumn(*w.KqtjQd(), u"迟到分钟"_qs)), u"12.0"_qs);
    QVERIFY(w.CmdFile()->isEnabled());
}

void TestProcessing::statisticsExport()
{
    QString answer = u"统计.txt"_qs;
    m_env.inputBox = [&answer](QWidget *, const QString &, const QString &, const QString &) { return answer; };
    const auto proposeAgain = qScopeGuard([this] { m_env.inputBox = ProposedName; });
    FrmTj w;
    w.Form_Load();
    m_env.logs.clear();
    w.CmdFile_Click(); // title row only: nothing at all
    QVERIFY(m_env.logs.isEmpty());
    w.ComBm()->setCurrentText(u"所有部门"_qs);
    w.ComBm_Click();
    w.CmdTj_Click();
    w.CmdFile_Click();
    QCOMPARE(m_env.logs.value(0),
             qMakePair(u"员工考勤统计"_qs, u"文件:统计.txt,共有:4条信息输出"_qs));
    QFile f(u"统计.txt"_qs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), PaddedTextBytes(*w.KqtjQd()));
    f.close();
    CmnGrd::instance().modalDisplay().setDriver([](QWidget &) {});
    w.SSTab1()->setCurrentIndex(1);
    w.CmdPrint_Click();
    CmnGrd::instance().modalDisplay().setDriver({});
    QCOMPARE(m_env.logs.value(1), qMakePair(u"打印员工班次统计结果"_qs, u"共有:2条信息打印或显示"_qs));
    answer.clear();
    w.CmdFile_Click();
    QCOMPARE(m_env.logs.size(), 2);
    // A file that cannot be written is told, and not logged as written.
    answer = u"无此目录/统计.txt"_qs;
    w.CmdFile_Click();
    QCOMPARE(m_env.logs.size(), 2);
    QVERIFY(Prompt::last().text.endsWith(u"写入失败，清单没有保存！"_qs));

    // A long name keeps every field after it in its place.
    w.SSTab1()->setCurrentIndex(0);
    w.KqtjQd()->setTextMatrix(1, FindColumn(*w.KqtjQd(), u"姓名"_qs), kLongName);
    answer = u"统计.txt"_qs;
    w.CmdFile_Click();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(PaddedFieldsLineUp(f.readAll(), *w.KqtjQd()));
}

void TestProcessing::shiftGroupsStopGrowing()
{
    // 26 distinct shifts of one employee on one day, five to a record.
    QList<QMap<QString, QString>> shifts;
    for (int rec = 0; rec * 5 < 26; ++rec) {
        QMap<QString, QString> r{{u"编号"_qs, u"002"_qs}};
        for (int k = 1; k <= 5 && rec * 5 + k <= 26; ++k) {
            r[u"名称"_qs + QString::number(k)] = u"班"_qs + QString::number(rec * 5 + k);
            r[u"次数"_qs + QString::number(k)] = u"1"_qs;
        }
        shifts << r;
    }
    // Another employee with one shift, who loses none.
    shifts << QMap<QString, QString>{{u"编号"_qs, u"001"_qs}, {u"名称1"_qs, u"早班"_qs}, {u"次数1"_qs, u"1"_qs}};
    QVERIFY(m_server.writeText(u"kqtj/0603/060310.qex"_qs, DayStats({}, shifts)));
    // The next day one shift more and one already shown.
    QVERIFY(m_server.writeText(u"kqtj/0603/060311.qex"_qs,
                               DayStats({}, {{{u"编号"_qs, u"002"_qs}, {u"名称1"_qs, u"班27"_qs}, {u"次数1"_qs, u"1"_qs},
                                              {u"名称2"_qs, u"班3"_qs}, {u"次数2"_qs, u"1"_qs},
                                              {u"名称3"_qs, u"班26"_qs}, {u"次数3"_qs, u"1"_qs}}})));
    FrmTj w;
    w.Form_Load();
    w.ComBm()->setCurrentText(u"所有部门"_qs);
    w.ComBm_Click();
    w.KsDate()->setDate(QDate(2006, 3, 10));
    w.JsDate()->setDate(QDate(2006, 3, 11));
    Prompt::clearHistory();
    w.CmdTj_Click();
    FlexGrid *b = w.BctjQd();
    QCOMPARE(b->Cols(), 103);
    QCOMPARE(b->TextMatrix(0, 99), u"名称25"_qs);
    const int row = b->TextMatrix(1, 1) == u"002"_qs ? 1 : 2;
    QCOMPARE(b->TextMatrix(row, 1), u"002"_qs);
    QCOMPARE(b->TextMatrix(row, 99), u"班25"_qs);
    // The shift already shown still adds up on the next day.
    QCOMPARE(b->TextMatrix(row, 11), u"班3"_qs);
    QCOMPARE(b->TextMatrix(row, 12), u"2"_qs);
    for (int c = 3; c < b->Cols(); ++c)
        QVERIFY(b->TextMatrix(row, c) != u"班26"_qs && b->TextMatrix(row, c) != u"班27"_qs);
    // The shifts the grid had no room for are named with their employee,
    // each once; the employee who lost none is not.
    QCOMPARE(Prompt::history().size(), 1);
    QCOMPARE(Prompt::last().title, u"提示"_qs);
    QCOMPARE(Prompt::last().text,
             u"班次统计表最多列出25个班次，以下员工的班次没有列入班次统计：\n002 李四：班26、班27"_qs);

    // A run where every shift has its group tells nothing of the kind.
    w.KsDate()->setDate(QDate(2006, 3, 11));
    Prompt::clearHistory();
    w.CmdTj_Click();
    QVERIFY(Prompt::history().isEmpty());
}

void TestProcessing::punchQuery()
{
    m_env.logs.clear();
    frmCx w;
    w.Form_Load();
    QCOMPARE(m_env.logs.value(0).first, u"启动员工考勤记录查询"_qs);
    CmnQuery &q = CmnQuery::instance();
    q.modalDisplay().setDriver([&](QWidget &) {
        q.StDay()->setDate(QDate(2006, 3, 1));
        q.EndDay()->setDate(QDate(2006, 3, 3));
        q.setTag(u"<记录查询条件><必选条件>李四</必选条件></记录查询条件>"_qs);
    });
    w.Scancmd_Click();
    q.modalDisplay().setDriver({});
    QCOMPARE(w.LstLb()->text(), u"2006-03-01到2006-03-03 考勤纪录清单"_qs);
    QCOMPARE(w.Kqqd()->Rows(), 2);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 18), u"060301081500"_qs);
    QCOMPARE(w.Kqqd()->TextMatrix(1, 19), u"大门"_qs);
    QCOMPARE(m_env.logs.last(), qMakePair(u"查询操作"_qs, u"查到 1条信息"_qs));
    // The days without punches were read, not made.
    QVERIFY(!QFileInfo::exists(m_server.path(u"kqxx/0603/060303.qex"_qs)));
    QVERIFY(!QFileInfo::exists(m_server.path(u"kqxx/0603/060302.qex"_qs)));

    // A photo click shows it and leaves no copy.
    w.Kqqd_Click(1, 12);
    const QString shown = PicForm::programInstance()->PicName()->text();
    QVERIFY(shown.endsWith(u"060301081500.JPG"_qs));
    QVERIFY(!QFile::exists(shown));
    PicForm::programInstance()->PicName()->clear();

    // Closing the query window without searching keeps the list.
    q.modalDisplay().setDriver([&](QWidget &) { q.setTag(QString()); });
    w.Scancmd_Click();
    q.modalDisplay().setDriver({});
    QCOMPARE(w.Kqqd()->Rows(), 2);
    QCOMPARE(m_env.logs.last(), qMakePair(u"查询操作"_qs, u"查到 1条信息"_qs));
}

// The first employee of the pickers has the day's shifts without being
// picked again, and the pickers take typed numbers; an absence entered so is
// stored in the day's file. Last: it adds to the day file.
void TestProcessing::absenceForTheFirstEmployee()
{
    frmCheck w;
    w.Form_Load();
    QCOMPARE(w.YgBh()->currentText(), u"001"_qs);
    QCOMPARE(w.YgXm()->currentText(), u"张三"_qs);
    QCOMPARE(w.Qqbc()->count(), 1);
    QCOMPARE(w.Qqbc()->itemText(0), u"早班"_qs);

    w.KqTab()->setCurrentIndex(1);
    w.YgBh()->lineEdit()->selectAll();
    QTest::keyClicks(w.YgBh(), u"002"_qs);
    QCOMPARE(w.YgXm()->currentText(), u"李四"_qs);
    QCOMPARE(w.Qqbc()->count(), 0);
    w.YgBh()->lineEdit()->selectAll();
    QTest::keyClicks(w.YgBh(), u"001"_qs);
    QCOMPARE(w.YgXm()->currentText(), u"张三"_qs);
    QCOMPARE(w.Qqbc()->count(), 1);
    w.Qqbc()->setCurrentIndex(0);
    w.Qqlb()->setCurrentIndex(w.Qqlb()->findText(u"病假"_qs));
    w.Qqzs()->setText(u"1"_qs);
    w.Qqsm()->setText(u"就医"_qs);
    w.button(u"AddQq"_qs)->click();
    FlexGrid *q = w.KqqqQd();
    QCOMPARE(q->TextMatrix(q->Rows() - 1, 1), u"001"_qs);
    QCOMPARE(q->TextMatrix(q->Rows() - 1, 3), u"早班"_qs);
    const QString day = m_server.readText(u"kqxx/0603/060301.qex"_qs);
    QVERIFY(day.contains(u"<缺勤说明>就医</缺勤说明>"_qs));
}

// A correction whose record is gone from the server says so and leaves the
// grid as the server holds the punch. Last: it removes a punch.
void TestProcessing::aCorrectionTheServerDidNotTakeIsReverted()
{
    frmCheck w;
    w.Form_Load();
    FlexGrid *k = w.Kqqd();
    int row = -1;
    for (int r = 1; r < k->Rows(); ++r)
        if (k->TextMatrix(r, 17) == u"060301080100"_qs)
            row = r;
    QVERIFY(row > 0);
    const QString function = k->TextMatrix(row, 9);
    const QString reviser = k->TextMatrix(row, 15);
    QCOMPARE(ApiDeleteRecord(u"kqxx\\0603\\060301.qex"_qs, u"上班记录"_qs, u"060301080100"_qs), qint16(0));
    Prompt::clearHistory();
    w.SetKqCell(row, 9);
    QCOMPARE(Prompt::last().text, u"记录修改失败!"_qs);
    QCOMPARE(k->TextMatrix(row, 9), function);
    QCOMPARE(k->TextMatrix(row, 15), reviser);
}

QTEST_MAIN(TestProcessing)
#include "test_processing.moc"
