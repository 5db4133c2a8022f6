#include <TableModeEditor.h>
#include <frmYgEdit.h>

#include <CommonSub.h>

#include <ClientLogin.h>
#include <ClientTagText.h>
#include <Clock.h>
#include <FlexGrid.h>
#include <GbkCodec.h>
#include <PrintJob.h>
#include <Prompt.h>
#include <ServApi.h>
#include <ServerFixture.h>
#include <Wck_comm.h>
#include <WorkFolder.h>

#include <InputMethodText.h>
#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <ClientTagText.h>
#include <QTest>

#include <memory>

namespace {

const QString kOperators = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
    "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
    "</操作员定义>\r\n");

const QString kDetailed = QStringLiteral("<库说明>\r\n</库说明>\r\n<行政部>\r\n</行政部>\r\n<生产部>\r\n</生产部>\r\n");

const QString kBrief = QStringLiteral(
    "<库说明>\r\n</库说明>\r\n"
    "<行政部>\r\n  <003>\r\n<编号>003</编号>\r\n<姓名>王五</姓名>\r\n<所在部门>行政部</所在部门>\r\n"
    "<识别卡号>777</识别卡号>\r\n  </003>\r\n</行政部>\r\n"
    "<生产部>\r\n  <005>\r\n<编号>005</编号>\r\n<姓名>赵六</姓名>\r\n<所在部门>生产部</所在部门>\r\n  </005>\r\n"
    "</生产部>\r\n");

QString E(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

QByteArray SmallJpeg()
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Focus rules need an active window.
bool ShowActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 2000);
}

void Type(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->clear();
    // One character at a time, as typing changes the text.
    for (QChar ch : text)
        e->insert(QString(ch));
}

} // namespace

class FrmYgEditTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loadsDepartmentsDefaultsAndScrolling();
    void everyControlNameInUseExists();
    void startOfWorkShowsNoDateWithoutOne();
    void unknownBirthdayShowsNoDate();
    void conditionalDatesShowNoDateWithoutOne_data();
    void conditionalDatesShowNoDateWithoutOne();
    void recordRoundTrip();
    void loadTrimsAndFillsWorkNumber();
    void closing_data();
    void closing();
    void handOverThroughTheListInterface();
    void postsFromTheCategory();
    void cardPrintout();
    void identityNumberAndBarcode();
    void photoFromFileAndBusyClose();
    void grabForVisualCheck();
    void dependentDates();
    void insuranceCells();
    void insuranceCellsOnLoad();
    void transferCellsFollowAddedHistory();
    void transferAndStatusRules();
    void materialCellsInsertFixedRows();
    void typedMaterialNameMakesOneRow();
    void inCellEditing();
    void materialPanel();
    void welfareNonAmountRefused_data();
    void welfareNonAmountRefused();
    void panelNonAmountRefused_data();
    void panelNonAmountRefused();
    void entryPanels_data();
    void entryPanels();
    void depositFields();
    void periodsPasteIntoAnotherEmployee();
    void nextNumber();
    void cardRegistration_data();
    void cardRegistration();

private:
    std::unique_ptr<frmYgEdit> fresh();
    struct PanelField
    {
        const char *control;
        const char *header;
        const char *value;
        bool required;
        bool cleared; // emptied once the entry is added
    };
    struct EntryPanelCase
    {
        const char *grid;
        void (frmYgEdit::*add)();
        void (frmYgEdit::*pick)();
        void (frmYgEdit::*remove)();
        QString missing;
        QList<PanelField> fields;
    };
    static const QList<EntryPanelCase> &entryPanelCases();
    std::unique_ptr<ServerFixture> server;
    QTemporaryDir work;
};

void FrmYgEditTest::initTestCase()
{
    if (!QFileInfo::exists(ServerFixture::binary("Tesselsvr")))
        QSKIP("Tesselsvr is not built");
    WorkFolder::setPath(work.path());
    server = std::make_unique<ServerFixture>();
    QVERIFY(server->writeText("USER.QEX", kOperators));
    QVERIFY(server->writeText("Ygxx/Ygxx.QEX", kDetailed));
    QVERIFY(server->writeText("Ygxx/YgJmxx.QEX", kBrief));
    QVERIFY(server->writeBytes("Ygzp/张三001.jpg", SmallJpeg()));
    QVERIFY(server->writeText("tessel/Flmcxx.qex", "<库说明>\r\n</库说明>\r\n<岗位定义>\r\n<记录01><内容>经理</内容></记录01>\r\n"
                                                 "<记录02><内容>会计</内容></记录02>\r\n</岗位定义>\r\n"));
    const QString cell = "<单元宽>3</单元宽><单元高>1</单元高>";
    QVERIFY(server->writeText(
        "format/员工信息打印格式.qex",
        "<库说明>\r\n</库说明>\r\n<纸张>\r\n<纸宽>21</纸宽><纸高>29.7</纸高>\r\n</纸张>\r\n<简表>\r\n<标题><高度>1</高度><00>" +
            cell + "<文本>简表标题</文本></00></标题>\r\n</简表>\r\n<详表>\r\n<标题><高度>1</高度><00>" + cell +
            "<文本>详表标题</文本></00></标题>\r\n<表芯><高度>1</高度><00>" + cell + "<文本>姓名格</文本></00><27>" + cell +
            "<文本>生效格</文本></27><29>" + cell + "<文本>摘要格</文本></29><03>" + cell +
            "<文本>不印格</文本></03></表芯>\r\n</详表>\r\n"));
    QVERIFY(server->start());
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    SetResponseTimeoutMs(5000);
    QCOMPARE(ApiConnect("127.0.0.1", server->port()), 0);
    QCOMPARE(ApiLogin("ADMIN", "pw"), kLoginAccepted);
}

void FrmYgEditTest::cleanupTestCase()
{
    Prompt::setScript({});
    Wck_comm::destroyInstance();
    server.reset();
}

void FrmYgEditTest::init()
{
    Prompt::clearHistory();
    Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
}

// Every control the window's code names, with the kind it asks for, is one
// the window has: a misspelt name would give nothing and the action on it
// would be lost without a word.
void FrmYgEditTest::everyControlNameInUseExists()
{
    auto w = fresh();
    const QHash<QString, QString> kinds = {{u"edit"_qs, u"QLineEdit"_qs},
                                           {u"combo"_qs, u"QComboBox"_qs},
                                           {u"date"_qs, u"QDateEdit"_qs},
                                           {u"button"_qs, u"QPushButton"_qs}};
    // edit("X"), combo(QStringLiteral("X")), ctl<QTimeEdit>(u"X"_qs), grid(...), control(...)
    static const QRegularExpression use(
        uR"re(\b(edit|combo|date|button|grid|control|shownText|setShownText|ctl<(\w+)>)\((?:QStringLiteral\()?u?"(\w+)")re"_qs);
    QStringList missing;
    int seen = 0;
    const QDir dir(QStringLiteral(RECORDSHEET_DIR));
    for (const QString &file : dir.entryList({u"*.cpp"_qs, u"*.h"_qs}, QDir::Files)) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = use.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString how = m.captured(1);
            const QString name = m.captured(3);
            ++seen;
            bool found = false;
            if (how == u"grid")
                found = w->grid(name) != nullptr;
            else if (how == u"control" || how == u"shownText" || how == u"setShownText")
                found = w->control(name) != nullptr || name == u"CmdKaH" || name == u"ImgZp";
            else if (QWidget *c = w->control(name))
                found = c->inherits(qPrintable(m.captured(2).isEmpty() ? kinds.value(how) : m.captured(2)));
            if (!found)
                missing << file + u": "_qs + m.captured(0);
        }
    }
    QVERIFY(seen > 100);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"; "_qs)));
}

// The unknown birthday shows as no date, as the other pickers show theirs:
// on a new record, and for a record without 生日 loaded after one with it;
// none is stored.
void FrmYgEditTest::unknownBirthdayShowsNoDate()
{
    auto w = fresh();
    QDateEdit *birthday = w->date("Sr");
    const QStringList shown = {birthday->text()};
    w->SetYgxx(E("编号", "1") + E("生日", "1980-02-03"));
    const QDate loaded = birthday->date();
    w->SetYgxx(E("编号", "2") + E("姓名", "无日期"));
    QString rec;
    w->GetYgxx(rec);
    QCOMPARE(shown + QStringList{birthday->text()}, (QStringList{QStringLiteral(" "), QStringLiteral(" ")}));
    QCOMPARE(loaded, QDate(1980, 2, 3));
    QVERIFY2(!rec.contains(QStringLiteral("<生日>")), qPrintable(QString(rec).replace(u"\r\n"_qs, u" "_qs)));
}

// A record without 参加工作 shows an empty picker, not today nor the date
// of the employee shown before, and stores none.
void FrmYgEditTest::startOfWorkShowsNoDateWithoutOne()
{
    auto w = fresh();
    QDateEdit *start = w->date("Cjgz");
    QCOMPARE(start->text(), QStringLiteral(" "));
    w->SetYgxx(E("编号", "1") + E("参加工作", "2001-03-04"));
    QCOMPARE(start->date(), QDate(2001, 3, 4));
    QVERIFY(!w->edit("Yggl")->text().isEmpty());
    w->SetYgxx(E("编号", "2") + E("姓名", "无日期"));
    QCOMPARE(start->text(), QStringLiteral(" "));
    QCOMPARE(w->shownText("Cjgz"), QString());
    QCOMPARE(w->edit("Yggl")->text(), QString());
    QString rec;
    w->GetYgxx(rec);
    QVERIFY(!rec.contains(QStringLiteral("参加工作")));
    // A typed day that does not exist is refused and named; the picker keeps
    // what it held.
    QDateEdit *contract = w->date("Htsx");
    contract->setDate(QDate(2024, 1, 1));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(contract, &in);
    QTest::keyClicks(contract, "20260230");
    QTRY_COMPARE(Prompt::last().text, QStringLiteral("合同生效：日期“2026-02-30”不存在，请重新输入！"));
    QCOMPARE(contract->date(), QDate(2024, 1, 1));
}

// The party or league date and the licence date of a record without them
// show an empty picker, not today nor the date of the employee shown before,
// and a save stores none even where the condition that keeps them holds.
void FrmYgEditTest::conditionalDatesShowNoDateWithoutOne_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("conditionText");
    QTest::newRow("party or league") << "Dtsj" << "入党团时间" << "政治面貌" << "党员";
    QTest::newRow("licence") << "Qzsj" << "取证时间" << "驾驶技能" << "A1";
}

void FrmYgEditTest::conditionalDatesShowNoDateWithoutOne()
{
    QFETCH(QString, picker);
    QFETCH(QString, field);
    QFETCH(QString, condition);
    QFETCH(QString, conditionText);
    auto w = fresh();
    QDateEdit *d = w->date(picker);
    QCOMPARE(d->text(), QStringLiteral(" "));
    w->SetYgxx(E("编号", "1") + E(condition, conditionText) + E(field, "2001-03-04"));
    QCOMPARE(d->date(), QDate(2001, 3, 4));
    w->SetYgxx(E("编号", "2") + E(condition, conditionText));
    QCOMPARE(d->text(), QStringLiteral(" "));
    QCOMPARE(w->shownText(picker), QString());
    QString rec;
    w->GetYgxx(rec);
    QVERIFY(rec.contains(conditionText));
    QVERIFY2(!rec.contains(field), qPrintable(rec));
    // A date the operator picks is kept.
    d->setDate(QDate(2010, 7, 1));
    w->GetYgxx(rec);
    QCOMPARE(ClientGetTagValue(rec, field), QStringLiteral("2010-07-01"));
}

std::unique_ptr<frmYgEdit> FrmYgEditTest::fresh()
{
    auto w = std::make_unique<frmYgEdit>();
    w->edit("Luru")->setText("管理员");
    return w;
}

void FrmYgEditTest::loadsDepartmentsDefaultsAndScrolling()
{
    auto w = fresh();
    QStringList departments;
    for (int i = 0; i < w->combo("Ygbm")->count(); ++i)
        departments << w->combo("Ygbm")->itemText(i);
    QCOMPARE(departments, (QStringList{"行政部", "生产部"}));
    QCOMPARE(w->combo("JzBm1")->count(), 2);
    QCOMPARE(w->shownText("JzBm1"), QString());
    QCOMPARE(w->shownText("Zzmm"), QStringLiteral("群众"));
    QCOMPARE(w->shownText("YgZw"), QStringLiteral("员工"));
    QCOMPARE(w->shownText("Jg"), QStringLiteral("甘肃"));
    QCOMPARE(w->shownText("Tqsj"), QStringLiteral("30"));
    QCOMPARE(w->date("Htjz")->date(), Clock::today().addDays(365));
    QVERIFY(w->QtxxFrm()->isHidden());
    for (const char *g : {"Gzjl", "Grjl", "Pxjl", "Kqsd", "Jcjl", "Jtqk", "Flqd", "WzQd"})
        QCOMPARE(w->grid(g)->Rows(), 1);
    QCOMPARE(w->grid("WzQd")->Cols(), 14);

    QScrollBar *bar = w->Wlzw_Vsl();
    QCOMPARE(bar->maximum(), 660);
    QCOMPARE(bar->pageStep(), 132);
    QCOMPARE(bar->singleStep(), 33);
    QCOMPARE(w->picWlzw()->y(), 0);
    bar->setValue(bar->maximum());
    QCOMPARE(w->picWlzw()->geometry().bottom() + 1, w->ParWlzw_Wlzw()->height());

    w->LdbzCmd_Click();
    QCOMPARE(w->YgxxTab()->currentIndex(), 1);
    QVERIFY(w->QtxxFrm()->isVisibleTo(w.get()));
    w->DdqkCmd_Click();
    QCOMPARE(w->YgxxTab()->currentIndex(), 5);
    w->Hide_cmd_Click();
    w->Qtxx_cmd_Click();
    QCOMPARE(w->YgxxTab()->currentIndex(), 5);

    // Leaving the frame for a sheet control closes it.
    QVERIFY(ShowActive(w.get()));
    w->edit("Ydw")->setFocus();
    QVERIFY(w->QtxxFrm()->isVisible());
    w->edit("YgXm")->setFocus();
    QVERIFY(w->QtxxFrm()->isHidden());
}

void FrmYgEditTest::recordRoundTrip()
{
    auto w = fresh();
    const QHash<QString, QString> texts = {
        {"YgBh", "001"},       {"YgXm", "张三"},       {"Zt", "全职聘用"},   {"YgZw", "主任"},
        {"Ygbm", "生产部"},    {"JzBm1", "行政部"},    {"JzZw1", "秘书"},    {"Byyx", "某大学"},
        {"Ygxl", "本科"},      {"Ygzc", "硕士"},       {"Sfzh", "620102198001010011"},
        {"Cjgz", "2001-07-01"}, {"Sr", "1980-01-01"},  {"Zzmm", "党员"},     {"Dtsj", "2000-05-04"},
        {"YgXb", "男"},        {"Hyzt", "已婚"},       {"Xx", "AB"},         {"Jtzz", "北街 3 号"},
        {"Fyqk", "无"},        {"Fzsj", "1999-01-01"}, {"Ldht", "签订"},     {"Hth", "HT-9"},
        {"Htsx", "2020-01-01"}, {"Htjz", "2023-01-01"}, {"Htzy", "三年"},    {"Ysbzj", "500.00"},
        {"Ysje", "200.00"},    {"Qtbx", "商业险"},     {"Jsjn", "C1"},       {"Qzsj", "2005-03-03"},
    };
    for (auto it = texts.begin(); it != texts.end(); ++it)
        w->setShownText(it.key(), it.value());
    w->setControlTag("CmdKaH", "12345");
    w->setControlTag("ImgZp", "张三001.jpg");
    FlexGrid *jt = w->grid("Jtqk");
    jt->setRows(3);
    for (int c = 0; c < 7; ++c)
        jt->setTextMatrix(1, c, QStringList{"01", "父亲", "张大", "1950", "高中", "退休", "管理员"}[c]);
    jt->setTextMatrix(2, 0, "02");
    FlexGrid *fl = w->grid("Flqd");
    fl->setRows(2);
    fl->setTextMatrix(1, 1, "住房公积金");
    fl->setTextMatrix(1, 2, "已办理");

    QString first;
    w->GetYgxx(first);
    QVERIFY(first.startsWith(E("编号", "001") + "\r\n" + E("工号", "001")));
    QVERIFY(first.contains(E("应收保证金余额", "300.00") + "\r\n" + E("应收保证金", "500.00")));
    QVERIFY(first.contains(E("家庭住址", "北街 3 号")));
    QVERIFY(first.contains(QStringLiteral("<家庭情况><01><关系>父亲</关系>")));

    auto again = fresh();
    again->setTag(first);
    again->SetYgxx(first);
    QVERIFY(!again->ImgZp()->pixmap().isNull());
    QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(again->controlTag("Ygbm"), QStringLiteral("生产部"));
    QCOMPARE(again->controlTag("JzZw1"), QStringLiteral("秘书"));
    QString second;
    again->GetYgxx(second);
    // The sheet seeds the insurance and handset rows; with those the record
    // comes back as it went in.
    QString third;
    auto once_more = fresh();
    once_more->SetYgxx(second);
    once_more->GetYgxx(third);
    QCOMPARE(third, second);
    const QString head = first.left(first.indexOf(QStringLiteral("<家庭情况>")));
    QCOMPARE(second.left(head.size()).split("\r\n"), head.split("\r\n"));
    QVERIFY(second.contains(E("福利待遇", E("01", E("福利种类", "住房公积金") + "\r\n" + E("状态", "已办理")) +
                                              "\r\n" + E("02", E("福利种类", "失业保险")) + "\r\n" +
                                              E("03", E("福利种类", "医疗保险")))));
}

void FrmYgEditTest::loadTrimsAndFillsWorkNumber()
{
    auto w = fresh();
    const QString rec = E("编号", "0015") + "\r\n" + E("姓名", "  李四\r\n") + "\r\n" + E("识别卡号", " 88 ") +
                        "\r\n" + E("所在部门", "不存在") + "\r\n" + E("应收保证金", "100") + "\r\n" +
                        E("已收保证金", "30") + "\r\n" + E("应收保证金余额", "99.00");
    w->SetYgxx(rec);
    QCOMPARE(w->shownText("YgXm"), QStringLiteral("李四"));
    QCOMPARE(w->shownText("YgGh"), QStringLiteral("0015"));
    QCOMPARE(w->controlTag("CmdKaH"), QStringLiteral(" 88 "));
    QCOMPARE(w->shownText("Ygbm"), QString());
    QCOMPARE(w->shownText("YsbzjYe"), QStringLiteral("99.00"));
    QCOMPARE(w->grid("Gzjl")->Rows(), 2);
    QCOMPARE(w->grid("Grjl")->TextMatrix(1, 0), QStringLiteral("01"));

    // Contract dates stored out of order load as stored; typing keeps them
    // in order.
    auto contract = fresh();
    contract->SetYgxx(E("编号", "9") + E("合同生效", "2030-01-01") + E("合同截止", "2020-01-01"));
    QCOMPARE(contract->shownText("Htsx"), QStringLiteral("2030-01-01"));
    QCOMPARE(contract->shownText("Htjz"), QStringLiteral("2020-01-01"));
    contract->setShownText("Htjz", "2019-01-01");
    QCOMPARE(contract->shownText("Htsx"), QStringLiteral("2018-01-01"));

    auto untouched = fresh();
    untouched->SetYgxx(QString());
    QCOMPARE(untouched->grid("Flqd")->Rows(), 1);
}

void FrmYgEditTest::closing_data()
{
    QTest::addColumn<bool>("newEmployee");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("kept");

    QTest::newRow("new, no") << true << int(Prompt::No) << "保存当前新员工记录吗？" << false;
    QTest::newRow("new, yes") << true << int(Prompt::Yes) << "保存当前新员工记录吗？" << true;
    QTest::newRow("existing, no") << false << int(Prompt::No) << "保存当前记录可能发生的变化吗？" << false;
    QTest::newRow("existing, yes") << false << int(Prompt::Yes) << "保存当前记录可能发生的变化吗？" << true;
}

void FrmYgEditTest::closing()
{
    QFETCH(bool, newEmployee);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, kept);

    QWidget list;
    QPushButton add(&list), modify(&list);
    add.setEnabled(false);
    modify.setEnabled(false);
    auto w = fresh();
    w->setCaller(&list, &add, &modify);
    const QString rec = E("编号", "002") + "\r\n" + E("姓名", "钱七") + "\r\n" + E("所在部门", "行政部");
    w->setTag(newEmployee ? QStringLiteral(" ") : rec);
    w->SetYgxx(rec);
    w->show();
    Prompt::scriptAnswers({Prompt::Button(answer)});
    QVERIFY(!w->close());
    QVERIFY(w->isHidden());
    QCOMPARE(Prompt::last().text, question);
    QVERIFY(add.isEnabled() && modify.isEnabled());
    QCOMPARE(w->shownText("YgBh").isEmpty(), !kept);
    QCOMPARE(w->shownText("Ygbm").isEmpty(), !kept);
    QCOMPARE(w->Tag().isEmpty(), !kept);
    // The caller's final unload of the hidden window goes ahead.
    QVERIFY(w->close());
}

void FrmYgEditTest::handOverThroughTheListInterface()
{
    const EditorFactory factory = TableModeFactory({});
    QVERIFY(!factory(EditorMode::Card));
    std::unique_ptr<EmployeeEditor> editor = factory(EditorMode::Table);
    const QString rec = E("编号", "002") + "\r\n" + E("姓名", "钱七") + "\r\n" + E("所在部门", "行政部");
    editor->setLuru("管理员");
    editor->setTag(rec);
    editor->SetYgxx(rec);
    int hidden = 0;
    editor->setHiddenHandler([&] { ++hidden; });
    editor->window()->show();
    Prompt::scriptAnswers({Prompt::Yes});
    editor->window()->close();
    QCOMPARE(hidden, 1);
    QCOMPARE(editor->tag(), rec);
    QCOMPARE(editor->YgBh(), QStringLiteral("002"));
    QCOMPARE(editor->Ygbm(), QStringLiteral("行政部"));
    QVERIFY(editor->GetYgxx().startsWith(E("编号", "002") + "\r\n" + E("工号", "002") + "\r\n" + E("姓名", "钱七")));
}

void FrmYgEditTest::postsFromTheCategory()
{
    auto w = fresh();
    QCOMPARE(w->combo("YgZw")->count(), 2);
    QCOMPARE(w->combo("YgZw")->itemText(1), QStringLiteral("会计"));
    QCOMPARE(w->combo("Grzw")->itemText(0), QStringLiteral("经理"));
    QCOMPARE(w->combo("JzZw1")->count(), 16);
}

void FrmYgEditTest::cardPrintout()
{
    auto w = fresh();
    int previews = 0;
    w->setPreview([&] { ++previews; });
    w->SetYgxx(E("编号", "006") + E("姓名", "张三") + E("合同摘要", ""));
    w->setShownText("YgXm", "张三丰");
    QComboBox *chooser = w->combo("DygsQd");
    w->cmdSinglePrint_Click();
    QVERIFY(w->DygsXz()->isVisibleTo(w.get()));
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->currentText(), QStringLiteral("简表"));
    chooser->setCurrentIndex(1);
    w->cmdSinglePrint_Click();
    QVERIFY(!w->DygsXz()->isVisibleTo(w.get()));
    QCOMPARE(previews, 1);
    QFile job(PrintJobPath());
    QVERIFY(job.open(QIODevice::ReadOnly));
    const QString text = GbkCodec::decode(job.readAll());
    QVERIFY(text.contains(QStringLiteral("张三丰")));
    QVERIFY(!text.contains(QStringLiteral("姓名格")));
    // Without a contract summary the contract cells print blank, and cells
    // without a meaning print only their frame.
    QVERIFY(!text.contains(QStringLiteral("生效格")));
    QVERIFY(!text.contains(QStringLiteral("不印格")));
    QVERIFY(!text.contains(QStringLiteral("摘要格")));
    const QList<QPair<int, QString>> cells = w->CardCells();
    QVERIFY(std::none_of(cells.begin(), cells.end(), [](const auto &c) { return c.first >= 27 && c.first <= 29; }));
    w->setShownText("Htzy", "三年");
    const QList<QPair<int, QString>> withContract = w->CardCells();
    QCOMPARE(withContract.at(11).first, 27);
    QCOMPARE(withContract.at(13).second, QStringLiteral("三年"));
}

void FrmYgEditTest::identityNumberAndBarcode()
{
    auto w = fresh();
    w->Sfzh_LostFocus();
    QCOMPARE(Prompt::last().text, QStringLiteral("身份证号码有错误"));
    QCOMPARE(Prompt::last().title, QStringLiteral("请认真核对"));
    Prompt::clearHistory();
    w->CmdBarCode_Click();
    QVERIFY(Prompt::history().isEmpty());
    w->edit("YgBh")->setText("006");
    // The file the operator is told to print lands in the current folder,
    // which the message names, not in the hidden work folder.
    QTemporaryDir current;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    w->CmdBarCode_Click();
    QDir::setCurrent(before);
    QCOMPARE(Prompt::last().text, QStringLiteral("已生成名为006.BMP的条码文件（在文件夹") +
                                      QDir::toNativeSeparators(current.path()) +
                                      QStringLiteral("中），请最好选用激光打印机打印！"));
    QVERIFY(QFileInfo(QDir(current.path()).filePath("006.BMP")).size() > 0);
    QVERIFY(!QFile::exists(QDir(work.path()).filePath("006.BMP")));
    // A number the code cannot carry: no file, and the operator is told.
    QVERIFY(QDir::setCurrent(current.path()));
    w->edit("YgBh")->setText("张三01");
    w->CmdBarCode_Click();
    QDir::setCurrent(before);
    QCOMPARE(Prompt::last().text, QStringLiteral("编号张三01不能生成条码，条码不能表示这些字符：张三"));
    QVERIFY(!QFileInfo::exists(QDir(current.path()).filePath("张三01.BMP")));
}

void FrmYgEditTest::photoFromFileAndBusyClose()
{
    QTemporaryDir pics;
    const QString small = pics.filePath("small.jpg");
    const QString big = pics.filePath("big.jpg");
    QFile f(small);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SmallJpeg());
    f.close();
    QFile b(big);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(QByteArray(125001, 'x'));
    b.close();
    auto w = fresh();
    QString chosen = big;
    w->setFileChooser([&] { return chosen; });
    w->ImgZp_Click();
    QCOMPARE(Prompt::last().title, QStringLiteral("注意"));
    QCOMPARE(w->controlTag("ImgZp"), QString());
    chosen = small;
    w->ImgZp_Click();
    QCOMPARE(w->controlTag("ImgZp"), small);

    w->show();
    w->setCursor(Qt::WaitCursor);
    Prompt::clearHistory();
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY(Prompt::history().isEmpty());
    w->unsetCursor();
    QVERIFY(!w->close());
    QVERIFY(w->isHidden());
    QVERIFY(w->close());
    // A picture the operator chose from disk stays where it is.
    QVERIFY(QFile::exists(small));
}

// With TESSEL_GRAB_DIR set, pictures of the sheet and of each tab of the
// pop-up frame go into that folder for a look by eye.
void FrmYgEditTest::grabForVisualCheck()
{
    const QString dir = qEnvironmentVariable("TESSEL_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("TESSEL_GRAB_DIR not set");
    auto w = fresh();
    const QString rec =
        E("编号", "006") + E("姓名", "张三") + E("性别", "男") + E("生日", "1980-01-01") + E("所在部门", "生产部") +
        E("政治面貌", "党员") + E("入党团时间", "2001-07-01") + E("身份证号", "620102198001010011") +
        E("学历学位", "本科") + E("毕业院校", "某大学") + E("联系电话", "0931-1234567") + E("合同摘要", "三年") +
        E("应收保证金", "500.00") + E("已收保证金", "200.00") + E("应收保证金余额", "300.00") + E("照片", "张三001.jpg") +
        E("个人简历", E("01", E("经历开始", "1998-09-01") + E("经历结束", "2002-07-01") + E("相关单位", "某大学"))) +
        E("家庭情况", E("01", E("关系", "父亲") + E("亲属姓名", "张大"))) +
        E("工作经历", E("01", E("工作开始", "2002-08-01") + E("工作部门", "行政部") + E("当时职务", "员工") +
                                  E("调入部门", "生产部") + E("调入岗位", "主任") + E("经历说明", "工作内部调动"))) +
        E("福利待遇", E("01", E("福利种类", "养老保险") + E("工资基数", "2000"))) +
        E("物资领用", E("01", E("物资品种", "手机领用") + E("号码型号", "13900000000") + E("数量", "1")));
    w->SetYgxx(rec);
    QVERIFY(ShowActive(w.get()));
    QTest::qWait(600); // one tick of the dependent-date timer
    QVERIFY(w->grab().save(dir + "/sheet_top.png"));
    w->Wlzw_Vsl()->setValue(w->Wlzw_Vsl()->maximum());
    QVERIFY(w->grab().save(dir + "/sheet_bottom.png"));
    w->Qtxx_cmd_Click();
    for (int t = 0; t < w->YgxxTab()->count(); ++t) {
        w->YgxxTab()->setCurrentIndex(t);
        QVERIFY(w->grab().save(dir + QStringLiteral("/tab%1.png").arg(t)));
    }
}

void FrmYgEditTest::dependentDates()
{
    auto w = fresh();
    w->show();
    const auto visible = [&](const char *d) { return w->date(d)->isVisible(); };
    for (auto [z, shown] : {std::pair{"预备党员", true}, {"群众", false}, {"团员", true}}) {
        w->setShownText("Zzmm", z);
        w->Timer1_Timer();
        QCOMPARE(visible("Dtsj"), shown);
    }
    for (auto [f, shown] : {std::pair{"无", false}, {"", false}, {"2年", true}}) {
        w->setShownText("Fyqk", f);
        w->Timer1_Timer();
        QCOMPARE(visible("Fzsj"), shown);
    }
    w->edit("Htzy")->setText("三年");
    w->Timer1_Timer();
    QVERIFY(visible("Htsx") && visible("Htjz"));
    w->edit("Htzy")->clear();
    QTRY_VERIFY_WITH_TIMEOUT(!visible("Htsx") && !visible("Htjz"), 2000);
}

void FrmYgEditTest::insuranceCells()
{
    auto w = fresh();
    w->SetYgxx(E("编号", "9"));
    QVERIFY(ShowActive(w.get()));
    const auto row = [&](int r) {
        QStringList cells;
        for (const char *h : {"工资基数", "单位负担", "个人负担", "合计金额"})
            cells << w->grid("Flqd")->TextMatrix(r, FindColumn(*w->grid("Flqd"), QString::fromUtf8(h)));
        return cells;
    };
    Type(w->Fldy(0), "1000");
    QCOMPARE(w->Fldy(1)->text(), QStringLiteral("200.00"));
    QCOMPARE(w->Fldy(2)->text(), QStringLiteral("80.00"));
    QCOMPARE(w->Fldy(3)->text(), QStringLiteral("280.00"));
    QCOMPARE(row(1), (QStringList{"1000", "200.00", "80.00", "280.00"}));

    Type(w->Fldy(0), "800*1.5");
    QCOMPARE(w->Fldy(1)->text(), QStringLiteral("160.00"));
    w->Fldy(4)->setFocus();
    QCOMPARE(w->Fldy(0)->text(), QStringLiteral("1200.00"));
    QCOMPARE(row(1), (QStringList{"1200.00", "240.00", "96.00", "336.00"}));
    QCOMPARE(w->Fldy(4)->text(), QStringLiteral("管理员"));

    Type(w->Fldy(6), "1000");
    QCOMPARE(row(2), (QStringList{"1000", "20.00", "10.00", "30.00"}));

    Type(w->Fldy(13), "300");
    Type(w->Fldy(14), "60");
    QCOMPARE(w->Fldy(15)->text(), QStringLiteral("360.00"));
    Type(w->Fldy(15), "100+50");
    w->Fldy(16)->setFocus();
    QCOMPARE(w->Fldy(15)->text(), QStringLiteral("100+50"));
    w->Fldy(15)->setFocus();
    QCOMPARE(w->Fldy(15)->text(), QStringLiteral("360.00"));
    QCOMPARE(w->Fldy(17)->text().isEmpty(), true);
    w->Fldy(17)->setFocus();
    QCOMPARE(w->Fldy(17)->text(), Clock::today().toString("yyyy-MM-dd"));

    // A text that is no amount stays as typed for the save to refuse, not
    // turned into an amount nobody entered.
    Type(w->Fldy(1), "abc");
    w->Fldy(4)->setFocus();
    QCOMPARE(w->Fldy(1)->text(), QStringLiteral("abc"));
    QCOMPARE(row(1).at(1), QStringLiteral("abc"));
    Type(w->Fldy(1), "");
    w->Fldy(4)->setFocus();
    QCOMPARE(w->Fldy(1)->text(), QStringLiteral("0.00"));

    // Saved with an expression still in the focused cell: its row stores the
    // value, as the cell's focus-out would have shown it.
    Type(w->Fldy(6), "500*2");
    QVERIFY(w->valuesStorable());
    QCOMPARE(w->Fldy(6)->text(), QStringLiteral("1000.00"));
    QCOMPARE(w->grid("Flqd")->TextMatrix(2, FindColumn(*w->grid("Flqd"), QStringLiteral("工资基数"))),
             QStringLiteral("1000.00"));
}

void FrmYgEditTest::insuranceCellsOnLoad()
{
    auto w = fresh();
    const QString welfare = E("福利待遇", E("01", E("福利种类", "住房公积金")) + E("02", E("福利种类", "养老保险") +
                                                                                    E("工资基数", "2000") +
                                                                                    E("单位负担", "350")) +
                                              E("03", E("福利种类", "医疗保险") + E("单位负担", "300") +
                                                          E("个人负担", "60") + E("合计金额", "100")));
    w->SetYgxx(E("编号", "9") + welfare);
    const FlexGrid &g = *w->grid("Flqd");
    QCOMPARE(w->Fldy(1)->text(), QStringLiteral("400.00"));
    QCOMPARE(g.TextMatrix(2, 7), QStringLiteral("400.00"));
    QCOMPARE(w->Fldy(15)->text(), QStringLiteral("360.00"));
    QCOMPARE(g.TextMatrix(3, 9), QStringLiteral("360.00"));
    // No unemployment row: its cells show and write nothing.
    QCOMPARE(w->Fldy(6)->text(), QString());
    QCOMPARE(g.Rows(), 4);
}

void FrmYgEditTest::transferCellsFollowAddedHistory()
{
    auto w = fresh();
    const QString history =
        E("工作经历", E("01", E("工作部门", "a")) + E("02", E("工作部门", "b")) + E("03", E("工作部门", "c")));
    w->SetYgxx(E("编号", "9") + history);
    QCOMPARE(w->Gzdd(0)->text(), QStringLiteral("c"));
    for (auto [n, v] : {std::pair{"Grszbm", "生产部"}, {"Grzw", "员工"}, {"Grjlsm", "调动"}, {"Drbm", ""}, {"Drzw", "主任"}})
        w->setShownText(n, v);
    w->AddGzjl_Click();
    QCOMPARE(Prompt::last().text, QStringLiteral("各项信息不能有空白！"));
    QCOMPARE(w->grid("Gzjl")->Rows(), 4);
    w->setShownText("Drbm", "行政部");
    w->setShownText("Cobzc", "");
    w->AddGzjl_Click();
    const FlexGrid &g = *w->grid("Gzjl");
    QCOMPARE(g.Rows(), 5);
    QCOMPARE(g.TextMatrix(4, 0), QStringLiteral("04"));
    QCOMPARE(w->Gzdd(0)->text(), QStringLiteral("生产部"));
    QCOMPARE(w->Gzdd(3)->text(), QStringLiteral("行政部"));
    QCOMPARE(w->Gzdd(4)->text(), QStringLiteral("主任"));
    QCOMPARE(w->Gzdd(5)->text(), QStringLiteral("调动"));
    QCOMPARE(w->shownText("Drbm"), QString());
    w->Gzdd(5)->setText("备注");
    QCOMPARE(g.TextMatrix(4, 6), QStringLiteral("备注"));
}

void FrmYgEditTest::transferAndStatusRules()
{
    auto w = fresh();
    w->SetYgxx(E("编号", "002") + E("姓名", "钱七") + E("所在部门", "行政部") + E("职务", "秘书") + E("状态", "试用期"));
    const FlexGrid &g = *w->grid("Gzjl");
    QCOMPARE(g.Rows(), 2); // the empty row 01 of a record without history
    w->setShownText("Ygbm", "生产部");
    Prompt::scriptAnswers({Prompt::No});
    w->Ygbm_LostFocus();
    QCOMPARE(w->shownText("Ygbm"), QStringLiteral("行政部"));
    QCOMPARE(g.Rows(), 2);
    w->setShownText("Ygbm", "生产部");
    w->Ygbm_LostFocus();
    QCOMPARE(Prompt::last().text, QStringLiteral("是否要将员工：钱七 从 行政部 调往 生产部?"));
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("行政部"));
    QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("秘书"));
    QCOMPARE(g.TextMatrix(2, 6), QStringLiteral("工作内部调动"));
    QCOMPARE(g.TextMatrix(2, 8), QStringLiteral("生产部"));
    QCOMPARE(w->Gzdd(3)->text(), QStringLiteral("生产部"));
    QCOMPARE(w->YgxxTab()->currentIndex(), 5);

    w->setShownText("Zt", "全职聘用");
    w->Zt_Click();
    QCOMPARE(Prompt::last().text, QStringLiteral("是否要记录员工：钱七 进入任职状态 全职聘用?"));
    QCOMPARE(g.TextMatrix(3, 6), QStringLiteral("工作状态进入 全职聘用"));
    w->setShownText("Zt", "辞职");
    w->Zt_Click();
    QCOMPARE(Prompt::last().text, QStringLiteral("是否要记录员工：钱七 任职状态从 全职聘用 变化到 辞职?"));
}

void FrmYgEditTest::materialCellsInsertFixedRows()
{
    auto w = fresh();
    FlexGrid &g = *w->grid("WzQd");
    g.setRows(2);
    g.setTextMatrix(1, 0, "01");
    g.setTextMatrix(1, 1, "工作服");
    w->Wzpb(8)->setText("13900000000");
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("手机领用"));
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("13900000000"));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("小灵通领用"));
    QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("工作服"));
    QVERIFY(ShowActive(w.get()));
    w->Wzpb(3)->setText("3");
    w->Wzpb(4)->setText("12.5");
    w->Wzpb(5)->setFocus();
    QCOMPARE(w->Wzpb(5)->text(), QStringLiteral("37.50"));
}

void FrmYgEditTest::typedMaterialNameMakesOneRow()
{
    auto w = fresh();
    w->SetYgxx(E("编号", "9") + E("物资领用", E("01", E("物资品种", "手机领用")) + E("02", E("物资品种", "小灵通领用")) +
                                                   E("03", E("物资品种", "工作服")) + E("04", E("物资品种", "书"))));
    QVERIFY(ShowActive(w.get()));
    FlexGrid &g = *w->grid("WzQd");
    QCOMPARE(g.Rows(), 5);
    QCOMPARE(w->Wzpb(0)->text(), QStringLiteral("书"));
    Type(w->Wzpb(0), "笔记本电脑");
    w->Wzpb(1)->setFocus();
    QCOMPARE(g.Rows(), 6);
    QCOMPARE(g.TextMatrix(5, 0), QStringLiteral("05"));
    QCOMPARE(g.TextMatrix(5, 1), QStringLiteral("笔记本电脑"));
    QCOMPARE(w->Wzpb(1)->text(), Clock::today().toString("yyyy-MM-dd"));
    QCOMPARE(g.TextMatrix(5, 3), Clock::today().toString("yyyy-MM-dd"));
    QString rec;
    w->GetYgxx(rec);
    // The handset and pager rows holding only their kind are no issues, so
    // the new row is the third entry written.
    QVERIFY(rec.contains(E("03", E("物资品种", "笔记本电脑") + "\r\n" + E("领用日期", Clock::today().toString("yyyy-MM-dd")))));
}

void FrmYgEditTest::inCellEditing()
{
    auto w = fresh();
    w->SetYgxx(E("编号", "9"));
    QVERIFY(ShowActive(w.get()));
    FlexGrid &g = *w->grid("Jtqk");
    QCOMPARE(g.Rows(), 2);
    g.setFocus();
    g.setRow(1);
    g.setCol(0);
    w->SheetGrid_EnterCell(g);
    QCOMPARE(g.Col(), 1);
    w->SheetGrid_KeyPress(g, 13);
    QCOMPARE(g.Rows(), 2); // Enter in the empty last row stays put
    QCOMPARE(g.Col(), 1);
    g.setCol(3);
    w->SheetGrid_KeyPress(g, 'x');
    QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("x"));
    QCOMPARE(g.Col(), 1);
    for (QChar ch : QStringLiteral("父亲"))
        w->SheetGrid_KeyPress(g, ch.unicode());
    w->SheetGrid_KeyPress(g, 8);
    w->SheetGrid_KeyPress(g, u'親');
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("父親"));
    for (int i = 0; i < 6; ++i)
        w->SheetGrid_KeyPress(g, 9);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("02"));
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.Col(), 1);
    g.setRow(1);
    g.setCol(1);
    w->SheetGrid_KeyPress(g, 3);
    g.setRow(2);
    g.setCol(1);
    w->SheetGrid_KeyPress(g, 22);
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("父親"));
    g.setRow(1);
    g.setCol(1);
    w->SheetGrid_KeyPress(g, 27);
    QCOMPARE(g.TextMatrix(1, 1), QString());
    // Chinese composed with an input method, as the operator types it.
    CommitText(g.table(), QStringLiteral("母亲"));
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("母亲"));
    w->SheetGrid_KeyPress(g, 27);
    FlexGrid &resume = *w->grid("Grjl");
    QVERIFY(resume.Rows() >= 2);
    resume.setRow(1);
    resume.setCol(1);
    const QString before = resume.TextMatrix(1, 1);
    CommitText(resume.table(), QStringLiteral("北京学习"));
    QCOMPARE(resume.TextMatrix(1, 1), before + QStringLiteral("北京学习"));
    for (int i = 0; i < 4; ++i)
        w->SheetGrid_KeyPress(resume, 8);
    QString rec;
    w->GetYgxx(rec);
    // The pasted row stays although the row above lost its first cell, and
    // so does what is left of that row.
    const QString family = ClientGetTagValue(rec, QStringLiteral("家庭情况"));
    QCOMPARE(ClientGetTagValue(ClientGetTagValue(family, QStringLiteral("01")), QStringLiteral("关系")), QString());
    QCOMPARE(ClientGetTagValue(ClientGetTagValue(family, QStringLiteral("02")), QStringLiteral("关系")),
             QStringLiteral("父親"));
}

// Each amount of the welfare panel that holds no amount is refused, named,
// and adds no entry.
void FrmYgEditTest::welfareNonAmountRefused_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("base") << "Fljs" << "工资基数" << "五十";
    QTest::newRow("employer rate") << "Fldw" << "单位比例" << "二成";
    QTest::newRow("own rate") << "Flgr" << "个人比例" << "8%";
    QTest::newRow("employer share") << "FldwJe" << "单位负担" << "六百";
    QTest::newRow("own share") << "FlgrJe" << "个人负担" << "x";
    QTest::newRow("total") << "Flhj" << "合计" << "1e999";
}

void FrmYgEditTest::welfareNonAmountRefused()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, text);
    auto w = fresh();
    w->setShownText("Flzl", "养老保险");
    w->setShownText("Flzt", "已办理");
    w->setShownText("Fljs", "3000");
    w->setShownText("Fldw", "20");
    w->setShownText("Flgr", "8");
    w->setShownText(control, text);
    const int rows = w->grid("Flqd")->Rows();
    w->AddFl_Click();
    QCOMPARE(Prompt::last().text, field + QStringLiteral("“") + text + QStringLiteral("”不是有效的数字！"));
    QCOMPARE(w->grid("Flqd")->Rows(), rows);
    QCOMPARE(w->shownText("Flzl"), QStringLiteral("养老保险"));
}

// The training panel's fee and hours and the material panel's settled
// amount take no text that is no number: refused, named, no entry added,
// the panel as typed.
void FrmYgEditTest::panelNonAmountRefused_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("training fee") << "Pxjl" << "Grpxf" << "培训费用" << "三百元";
    QTest::newRow("training hours") << "Pxjl" << "Grpxs" << "培训时数" << "两天";
    QTest::newRow("training fee beyond range") << "Pxjl" << "Grpxf" << "培训费用" << "1e20";
    QTest::newRow("material settled") << "WzQd" << "Lyjsje" << "结算金额" << "一半";
}

void FrmYgEditTest::panelNonAmountRefused()
{
    QFETCH(QString, grid);
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, text);
    auto w = fresh();
    QStringList log;
    w->setLogWriter([&](const QString &c, const QString &r) { log << c + u'|' + r; });
    const bool training = grid == u"Pxjl";
    const QList<std::pair<QString, QString>> valid = training
        ? QList<std::pair<QString, QString>>{{"Grpxdw", "甲校"}, {"Grpxf", "300"}, {"Grpxs", "8"}, {"Grpxsm", "安全"}}
        : QList<std::pair<QString, QString>>{
              {"Lywz", "工作服"}, {"Lyxh", "XL"}, {"Lyzt", "领用"}, {"Lysl", "1"}, {"Lydj", "10"}};
    for (const auto &[c, t] : valid)
        w->setShownText(c, t);
    w->setShownText(control, text);
    const int rows = w->grid(grid)->Rows();
    if (training)
        w->AddPxjl_Click();
    else
        w->AddWz_Click();
    QCOMPARE(Prompt::last().text, field + QStringLiteral("“") + text + QStringLiteral("”不是有效的数字！"));
    QCOMPARE(w->grid(grid)->Rows(), rows);
    QCOMPARE(w->shownText(control), text);
    QVERIFY(log.isEmpty());
}

void FrmYgEditTest::materialPanel()
{
    QStringList log;
    auto w = fresh();
    w->setLogWriter([&](const QString &c, const QString &r) { log << c + u'|' + r; });
    FlexGrid &g = *w->grid("WzQd");
    w->setShownText("Lywz", "工作服");
    w->setShownText("Lyzt", "领用");
    w->AddWz_Click();
    QCOMPARE(Prompt::last().text, QStringLiteral("主要信息（物资品名，领用状态,号码型号）不能有空白！"));
    QCOMPARE(g.Rows(), 1);
    w->setShownText("Lyxh", "XL");
    w->setShownText("Lysl", "2");
    w->setShownText("Lydj", "abc");
    w->edit("Ysbzj")->setText("100");
    // A price that is no number is refused, named, and adds no issue.
    w->AddWz_Click();
    QCOMPARE(Prompt::last().text, QStringLiteral("单价“abc”不是有效的数字！"));
    QCOMPARE(g.Rows(), 1);
    w->setShownText("Lydj", "");
    w->AddWz_Click();
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("01"));
    QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("0.00"));
    QCOMPARE(g.TextMatrix(1, 13), QStringLiteral("管理员"));
    // An issue still out has no settlement date, whatever the picker shows.
    QCOMPARE(g.TextMatrix(1, 10), QString());
    QCOMPARE(log.last(), QStringLiteral("增加员工领用物资|物资：工作服，型号：XL，数量：2"));
    QCOMPARE(w->shownText("Lywz"), QString());
    QCOMPARE(w->shownText("YsbzjYe"), QStringLiteral("100.00"));

    g.setRow(1);
    w->WzQd_Click();
    QCOMPARE(w->shownText("Lyxh"), QStringLiteral("XL"));
    w->setShownText("Lyzt", "归还");
    Prompt::scriptAnswers({Prompt::No});
    w->ModWz_Click();
    QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("领用"));
    QCOMPARE(log.size(), 1);
    w->ModWz_Click();
    QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("归还"));
    QCOMPARE(g.TextMatrix(1, 10), w->date("Lyjsrq")->date().toString("yyyy-MM-dd"));
    QCOMPARE(log.last().left(12), QStringLiteral("修改员工领用物资结算信息"));

    g.setRow(1);
    w->DelWz_Click();
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(log.last(), QStringLiteral("删除员工领用物资|物资：工作服，型号：XL，数量：2"));
}

const QList<FrmYgEditTest::EntryPanelCase> &FrmYgEditTest::entryPanelCases()
{
    static const QList<EntryPanelCase> cases = {
        {"Flqd", &frmYgEdit::AddFl_Click, &frmYgEdit::Flqd_Click, &frmYgEdit::DelFl_Click,
         "主要信息（福利种类，办理状态）不能有空白！",
         {{"Flzl", "福利种类", "住房公积金", true, true}, {"Flzt", "状态", "已办理", true, true},
          {"Fljs", "工资基数", "1000", false, false}, {"Fldw", "单位比例", "0.1", false, false},
          {"Fljb", "经办人", "李四", false, false}}},
        {"Jcjl", &frmYgEdit::AddJc_Click, &frmYgEdit::Jcjl_Click, &frmYgEdit::DelJc_Click, "各项信息不能有空白！",
         {{"Jcmc", "奖惩名称", "先进员工", false, true}, {"Jcjb", "奖惩级别", "公司级", true, true},
          {"Jcdw", "奖惩单位", "工会", true, true}, {"Jcsm", "奖惩说明", "年度<优秀>", true, true},
          {"Jczm", "证明人", "张三", false, false}}},
        {"Pxjl", &frmYgEdit::AddPxjl_Click, &frmYgEdit::Pxjl_Click, &frmYgEdit::DelPxjl_Click, "各项信息不能为空",
         {{"Grpxdw", "培训单位", "甲校", true, true}, {"Grzszm", "证书证明", "合格证", false, true},
          {"GrZsbh", "证书编号", "Z1", false, false}, {"Grpxzt", "培训状态", "有效", false, false},
          {"Grpxf", "培训费用", "100", true, true}, {"Grpxs", "培训时数", "8", true, true},
          {"Grpxsm", "培训说明", "安全", true, true}}},
    };
    return cases;
}

void FrmYgEditTest::entryPanels_data()
{
    QTest::addColumn<int>("panel");
    QTest::newRow("welfare") << 0;
    QTest::newRow("rewards") << 1;
    QTest::newRow("training") << 2;
}

// Each list's panel adds an entry from its controls, fills them again from
// a picked entry and deletes the picked entry, leaving it in the panel.
void FrmYgEditTest::entryPanels()
{
    QFETCH(int, panel);
    const EntryPanelCase &p = entryPanelCases().at(panel);
    auto w = fresh();
    FlexGrid &g = *w->grid(p.grid);
    const int before = g.Rows();
    const auto fill = [&] {
        for (const PanelField &f : p.fields)
            w->setShownText(f.control, QString::fromUtf8(f.value));
    };
    for (const PanelField &f : p.fields) {
        if (!f.required)
            continue;
        fill();
        w->setShownText(f.control, QString());
        Prompt::clearHistory();
        ((*w).*p.add)();
        QCOMPARE(Prompt::last().text, p.missing);
        QCOMPARE(g.Rows(), before);
    }
    fill();
    ((*w).*p.add)();
    QCOMPARE(g.Rows(), before + 1);
    const int row = g.Rows() - 1;
    QCOMPARE(g.TextMatrix(row, 0), SheetRecord::EntryName(row));
    QCOMPARE(g.TextMatrix(row, FindColumn(g, "录入员")), QStringLiteral("管理员"));
    for (const PanelField &f : p.fields) {
        QCOMPARE(g.TextMatrix(row, FindColumn(g, QString::fromUtf8(f.header))),
                 SheetRecord::SafeValue(QString::fromUtf8(f.value)));
        QCOMPARE(w->shownText(f.control).isEmpty(), f.cleared);
    }
    for (const PanelField &f : p.fields)
        w->setShownText(f.control, QString());
    g.setRow(row);
    ((*w).*p.pick)();
    for (const PanelField &f : p.fields)
        QCOMPARE(w->shownText(f.control), SheetRecord::SafeValue(QString::fromUtf8(f.value)));
    for (const PanelField &f : p.fields)
        w->setShownText(f.control, QString());
    ((*w).*p.remove)();
    QCOMPARE(g.Rows(), before);
    for (const PanelField &f : p.fields)
        QCOMPARE(w->shownText(f.control), SheetRecord::SafeValue(QString::fromUtf8(f.value)));
}

void FrmYgEditTest::depositFields()
{
    auto w = fresh();
    QVERIFY(ShowActive(w.get()));
    Type(w->edit("Ysbzj"), "100+２０");
    QCOMPARE(w->shownText("YsbzjYe"), QStringLiteral("120.00"));
    w->edit("Ysje")->setFocus();
    QCOMPARE(w->shownText("Ysbzj"), QStringLiteral("120.00"));
    Type(w->edit("Ysje"), "1+");
    QCOMPARE(w->shownText("YsbzjYe"), QStringLiteral("0.00"));
    w->edit("Ysbzj")->setFocus();
    QCOMPARE(w->shownText("Ysje"), QStringLiteral("1+"));
}

void FrmYgEditTest::periodsPasteIntoAnotherEmployee()
{
    frmYgEdit::periodBuffer().clear();
    {
        auto w = fresh();
        w->ZtSd_Click();
        QCOMPARE(w->grid("Kqsd")->Rows(), 1);
        w->setShownText("Bcmc", "早班");
        w->TjSd_Click();
        w->setShownText("Bcmc", "晚班");
        w->TjSd_Click();
        w->setShownText("Bcmc", "晚班");
        w->TjSd_Click();
        QCOMPARE(Prompt::last().text, QStringLiteral("班次名称不能相同！"));
        w->KbSd_Click();
    }
    auto other = fresh();
    const QString p = E("班次名称", "值班");
    other->SetYgxx(E("考勤时段", E("01", p) + E("02", p) + E("03", p)));
    other->ZtSd_Click();
    other->ZtSd_Click();
    const FlexGrid &g = *other->grid("Kqsd");
    QCOMPARE(g.Rows(), 8);
    QCOMPARE(g.TextMatrix(4, 0), QStringLiteral("04"));
    QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("早班"));
    QCOMPARE(g.TextMatrix(7, 1), QStringLiteral("晚班"));
    QCOMPARE(g.TextMatrix(7, 3), QStringLiteral("00:00:00"));
}

void FrmYgEditTest::nextNumber()
{
    auto w = fresh();
    w->YgXm_GotFocus();
    QCOMPARE(w->shownText("YgBh"), QStringLiteral("006"));
    w->edit("YgBh")->setText("042");
    w->YgXm_GotFocus();
    QCOMPARE(w->shownText("YgBh"), QStringLiteral("042"));
}

void FrmYgEditTest::cardRegistration_data()
{
    QTest::addColumn<QStringList>("swipes");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("message");

    QTest::newRow("two equal swipes") << QStringList{";123?", "123"} << "123" << "该员工可以使用这张磁卡考勤了！";
    QTest::newRow("second swipe confirmed empty") << QStringList{"456", "\x01"} << "456"
                                                  << "该员工可以使用这张磁卡考勤了！";
    QTest::newRow("swipes differ") << QStringList{"123", "124"} << "" << "两次刷卡不一致,必要时重新再试一次！";
    QTest::newRow("number of a stored employee") << QStringList{"005"} << "" << "部门:生产部 的员工:赵六 已经包含或使用了这一张卡或标志!";
    QTest::newRow("card of a stored employee") << QStringList{"777"} << "" << "部门:行政部 的员工:王五 已经包含或使用了这一张卡或标志!";
    QTest::newRow("no digits") << QStringList{"abc"} << "" << "";
}

void FrmYgEditTest::cardRegistration()
{
    QFETCH(QStringList, swipes);
    QFETCH(QString, card);
    QFETCH(QString, message);
    auto w = fresh();
    w->setInputBox([&](const QString &, const QString &, const QString &answer) {
        const QString s = swipes.isEmpty() ? QString() : swipes.takeFirst();
        return s == u"\x01" ? answer : s;
    });
    w->CmdKaH_Click();
    QCOMPARE(w->controlTag("CmdKaH"), card);
    QCOMPARE(Prompt::history().isEmpty() ? QString() : Prompt::last().text, message);
}

QTEST_MAIN(FrmYgEditTest)
#include "test_frmygedit.moc"
