// The table editor's saves through the employee list, against the real
// server: what lands in the stored record after an operator's edit.
#include "StaffTestSupport.h"

#include <EmployeeRecord.h>
#include <SheetRecord.h>
#include <TableModeEditor.h>
#include <frmManRecord.h>
#include <frmYgEdit.h>

#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmYgxx.h>
#include <TagText.h>
#include <WindowManagerState.h>
#include <WorkFolder.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QString E(const QString &tag, const QString &value)
{
    return u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

frmYgEdit *OpenEditor()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<frmYgEdit *>(w); e && e->isVisible())
            return e;
    return nullptr;
}

// Runs `operate` on the table editor once the list has shown it, then closes
// it answering `save` to the save question.
void WhenShown(std::function<void(frmYgEdit &)> operate, bool save, bool *ran)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, operate, save, ran] {
        frmYgEdit *e = OpenEditor();
        if (!e)
            return;
        timer->stop();
        timer->deleteLater();
        operate(*e);
        *ran = true;
        Prompt::scriptAnswers({save ? Prompt::Yes : Prompt::No});
        e->close();
    });
    timer->start();
}

int RowOf(const FlexGrid &g, const QString &number)
{
    const int col = FindColumn(g, u"编号"_qs);
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, col) == number)
            return r;
    return -1;
}

// The operator chooses employee 007 of 甲部 in the employee list and opens
// it in the table editor.
void ModifyThroughTheList()
{
    FrmYgxx w;
    w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
    w.ComBm_Click();
    const int row = RowOf(*w.YgxxQd(), u"007"_qs);
    QVERIFY(row > 0);
    w.YgxxQd()->setRow(row);
    w.YgxxQd_Click(row, 1);
    w.EditCmd_Click();
}

// The operator shows the list, chooses employee 007 of 甲部 and opens it with
// 编辑; true when the table editor was owned by the list and stayed above it.
bool EditorOwnedByTheList()
{
    FrmYgxx w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
    w.ComBm_Click();
    const int row = RowOf(*w.YgxxQd(), u"007"_qs);
    if (row < 1)
        return false;
    w.YgxxQd()->setRow(row);
    w.YgxxQd_Click(row, 1);
    bool ran = false;
    bool owned = false;
    WhenShown([&](frmYgEdit &e) { owned = StaysAboveOwner(e, w); }, false, &ran);
    w.EditCmd_Click();
    return ran && owned;
}

// The operator adds a new employee in the table editor from the list of 甲部.
void AddThroughTheList()
{
    FrmYgxx w;
    w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
    w.ComBm_Click();
    // Table mode for the input.
    Prompt::scriptAnswers({Prompt::Yes});
    w.CmdAdd_Click();
}

// The operator adds employee `number` called `name` to 甲部 in the table
// editor, doing `more` before the save; the record the server then holds,
// empty when the editor never showed.
QString AddedInTheTable(const QString &number, const QString &name, const std::function<void(frmYgEdit &)> &more)
{
    ApiDeleteRecord(DetailFile(), u"甲部"_qs, number);
    bool ran = false;
    WhenShown(
        [&](frmYgEdit &e) {
            e.setShownText(u"YgBh"_qs, number);
            e.edit(u"YgXm"_qs)->setText(name);
            e.setShownText(u"Ygbm"_qs, u"甲部"_qs);
            more(e);
        },
        true, &ran);
    AddThroughTheList();
    return ran ? ApiReadRecord(DetailFile(), u"甲部"_qs, number) : QString();
}

// A record as the materials window and the deposit posting leave it: no
// handset rows, each entry with its own deposit fields, no 参加工作.
const QString kMaterialRecord =
    E(u"编号"_qs, u"007"_qs) + u"\r\n"_qs + E(u"工号"_qs, u"007"_qs) + u"\r\n"_qs + E(u"姓名"_qs, u"孙七"_qs) +
    u"\r\n"_qs + E(u"所在部门"_qs, u"甲部"_qs) + u"\r\n"_qs + E(u"应收保证金"_qs, u"500.00"_qs) + u"\r\n"_qs +
    E(u"已收保证金"_qs, u"200.00"_qs) + u"\r\n"_qs + E(u"应收保证金余额"_qs, u"300.00"_qs) + u"\r\n"_qs +
    E(u"物资领用"_qs,
      E(u"01"_qs, E(u"物资品种"_qs, u"雨衣"_qs) + E(u"号码型号"_qs, u"L"_qs) + E(u"领用日期"_qs, u"2026-03-01"_qs) +
                      E(u"领用状态"_qs, u"领用"_qs) + E(u"合计金额"_qs, u"37.50"_qs) + E(u"应收保证金"_qs, u"37.50"_qs) +
                      E(u"已收保证金"_qs, u"20.00"_qs) + E(u"数量"_qs, u"3"_qs) + E(u"单价"_qs, u"12.5"_qs)) +
          E(u"02"_qs, E(u"物资品种"_qs, u"工作服"_qs) + E(u"号码型号"_qs, u"XL"_qs) +
                          E(u"领用日期"_qs, u"2026-03-02"_qs) + E(u"领用状态"_qs, u"领用"_qs) +
                          E(u"合计金额"_qs, u"500.00"_qs) + E(u"数量"_qs, u"1"_qs) + E(u"单价"_qs, u"500"_qs)));

// The three insurance rows the sheet's cells mirror.
const QString kWelfare = E(u"福利待遇"_qs, E(u"01"_qs, E(u"福利种类"_qs, u"养老保险"_qs) + E(u"工资基数"_qs, u"2000"_qs)) +
                                             E(u"02"_qs, E(u"福利种类"_qs, u"失业保险"_qs) + E(u"工资基数"_qs, u"2000"_qs)) +
                                             E(u"03"_qs, E(u"福利种类"_qs, u"医疗保险"_qs) + E(u"单位负担"_qs, u"300"_qs) +
                                                             E(u"个人负担"_qs, u"60"_qs)));

// The entry of the stored list whose `keyTag` is `key`.
QString EntryOf(const QString &record, const QString &list, const QString &keyTag, const QString &key)
{
    const QString entries = ClientGetTagValue(record, list);
    for (int n = 1; n < 100; ++n) {
        const QString entry = ClientGetTagValue(entries, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        if (ClientGetTagValue(entry, keyTag) == key)
            return entry;
    }
    return QString();
}

// Another window posts a deduction of 250.00 to employee 007 while the
// editor is open: received 450.00, balance 50.00.
void PostDeductionMeanwhile()
{
    QString posted = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
    posted = ClientSetTagValue(posted, u"已收保证金"_qs, u"450.00"_qs);
    posted = ClientSetTagValue(posted, u"应收保证金余额"_qs, u"50.00"_qs);
    QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"007"_qs, posted), 0);
}

// What the operator met when a save was refused.
struct Refusal
{
    bool ran = false;
    bool keptOpen = false;
    QString told;
    QString storedMeanwhile;
};

// The operator opens 007 from the list, types `typed` into the box `pick`
// finds, saves and is refused; then mends the text and saves again. The
// mended text comes while another box has the focus, so no focus-out of the
// box shows its value: the save stores the value all the same.
Refusal SaveRefusedThenMended(const std::function<QLineEdit *(frmYgEdit &)> &pick, const QString &typed,
                              const QString &mended)
{
    Refusal r;
    WhenShown(
        [&](frmYgEdit &e) {
            QLineEdit *box = pick(e);
            box->setText(typed);
            QTimer::singleShot(0, &e, [&, editor = &e, box] {
                r.keptOpen = editor->isVisible();
                r.told = Prompt::last().text;
                r.storedMeanwhile = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
                editor->edit(u"YgXm"_qs)->setFocus();
                box->setText(mended);
                Prompt::scriptAnswers({Prompt::Yes});
                editor->close();
            });
        },
        true, &r.ran);
    ModifyThroughTheList();
    return r;
}

// A value each field can hold in both editors; the conditions of the
// dependent dates are met (a party member, a service, a licence, a
// contract number), values outside the editors' fixed items included.
QString SampleValue(const EmployeeRecord::TopField &f)
{
    static const QHash<QString, QString> special = {
        {u"政治面貌"_qs, u"党员"_qs},     {u"性别"_qs, u"女"_qs},          {u"职称"_qs, u"工程师"_qs},
        {u"劳动合同"_qs, u"固定期限"_qs}, {u"学历学位"_qs, u"博士后"_qs},  {u"血型"_qs, u"RH阴性"_qs},
        {u"婚姻状态"_qs, u"再婚"_qs},     {u"身份证号"_qs, u"11010519491231002X"_qs},
        {u"所在部门"_qs, u"甲部"_qs},     {u"编号"_qs, u"041"_qs},          {u"工号"_qs, u"G041"_qs},
        {u"应收保证金余额"_qs, u"12.50"_qs}, {u"照片"_qs, u"钱四041.jpg"_qs}, {u"识别卡号"_qs, u"900041"_qs},
    };
    if (special.contains(f.tag))
        return special.value(f.tag);
    if (f.kind == EmployeeRecord::FieldKind::Date)
        return u"2001-0"_qs + QString::number(1 + f.tag.size() % 9) + u"-1"_qs + QString::number(f.tag.size() % 9);
    return f.tag + u"值"_qs;
}

QString SampleRecord()
{
    QString record;
    for (const EmployeeRecord::TopField &f : EmployeeRecord::TopFields())
        record = ClientSetTagValue(record, f.tag, SampleValue(f));
    return record;
}

QString ThroughCard(const QString &record)
{
    frmManRecord card;
    card.setTag(record);
    card.SetYgxx(record);
    return card.GetYgxx();
}

QString ThroughTable(const QString &record)
{
    frmYgEdit table;
    table.setTag(record);
    table.SetYgxx(record);
    QString built;
    table.GetYgxx(built);
    return built;
}

} // namespace

class SheetSavesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WorkFolder::setPath(env.work.path());
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
        ApiCreateDatabase(CategoryFile());
        QCOMPARE(AddDepartment(u"甲部"_qs), 0);
        FrmYgxx::setEditorFactory(TableModeFactory({}));
    }
    void cleanupTestCase()
    {
        FrmYgxx::setEditorFactory({});
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }
    void init()
    {
        Prompt::clearHistory();
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"007"_qs, kMaterialRecord), 0);
    }

    // The table editor opened from a row of the shown list is owned by the
    // list on the desktop: a click on the list does not cover it.
    void editorIsOwnedByTheList()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs a desktop with a window manager (the _desktop run)");
        QVERIFY(EditorOwnedByTheList());
    }

    // An edit of one field changes that field only: the material entries keep
    // their rows, amounts and own deposit fields, a deposit posted while the
    // editor was open stays, and no 参加工作 appears.
    void editChangesOnlyWhatTheOperatorChanged()
    {
        bool ran = false;
        WhenShown(
            [](frmYgEdit &e) {
                PostDeductionMeanwhile();
                e.edit(u"Txdz"_qs)->setText(u"北街 3 号"_qs);
            },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);

        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"通讯地址"_qs), u"北街 3 号"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"已收保证金"_qs), u"450.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"应收保证金余额"_qs), u"50.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"参加工作"_qs), QString());
        const QString list = ClientGetTagValue(stored, u"物资领用"_qs);
        const QString first = ClientGetTagValue(list, u"01"_qs);
        QCOMPARE(ClientGetTagValue(first, u"物资品种"_qs), u"雨衣"_qs);
        QCOMPARE(ClientGetTagValue(first, u"数量"_qs), u"3"_qs);
        QCOMPARE(ClientGetTagValue(first, u"单价"_qs), u"12.5"_qs);
        QCOMPARE(ClientGetTagValue(first, u"合计金额"_qs), u"37.50"_qs);
        QCOMPARE(ClientGetTagValue(first, u"应收保证金"_qs), u"37.50"_qs);
        QCOMPARE(ClientGetTagValue(first, u"已收保证金"_qs), u"20.00"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(list, u"02"_qs), u"物资品种"_qs), u"工作服"_qs);
        QCOMPARE(ClientGetTagValue(list, u"03"_qs), QString());
        QVERIFY(!list.contains(u"手机领用"_qs));
        QCOMPARE(env.log.last(), u"修改员工信息|员工部门:甲部,编号:007"_qs);
    }

    // The balance follows the deposit fields as the server holds them at the
    // save: a deduction posted while the editor was open is not undone when
    // the operator changes what is due.
    void touchingTheDueKeepsAPosting()
    {
        bool ran = false;
        WhenShown(
            [](frmYgEdit &e) {
                PostDeductionMeanwhile();
                e.edit(u"Ysbzj"_qs)->setText(u"510"_qs);
            },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"应收保证金"_qs), u"510.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"已收保证金"_qs), u"450.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"应收保证金余额"_qs), u"60.00"_qs);
    }

    // A change the server's record does not let through (a balance beyond
    // what can be stored, worked out from what another station posted
    // meanwhile) is told, and the editor shows again with what was typed;
    // the mended text then saves. Nothing is stored before that.
    void failedChangeShowsTheEditorAgain()
    {
        bool ran = false;
        bool shownAgain = false;
        QString keptText;
        QString told;
        QString storedMeanwhile;
        WhenShown(
            [&](frmYgEdit &e) {
                QString posted = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
                posted = ClientSetTagValue(posted, u"已收保证金"_qs, u"-100.00"_qs);
                posted = ClientSetTagValue(posted, u"应收保证金余额"_qs, u"600.00"_qs);
                QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"007"_qs, posted), 0);
                e.edit(u"Lxdh"_qs)->setText(u"5550007"_qs);
                e.edit(u"Ysbzj"_qs)->setText(u"9999999999.99"_qs);
                bool again = false;
                WhenShown(
                    [&](frmYgEdit &shown) {
                        shownAgain = true;
                        keptText = shown.edit(u"Lxdh"_qs)->text();
                        told = Prompt::last().text;
                        storedMeanwhile = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
                        shown.edit(u"Ysbzj"_qs)->setText(u"510"_qs);
                    },
                    true, &again);
            },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);
        QVERIFY(shownAgain);
        QCOMPARE(keptText, u"5550007"_qs);
        QCOMPARE(told, u"应收保证金余额超出可以保存的范围，修改没有保存！"_qs);
        QCOMPARE(ClientGetTagValue(storedMeanwhile, u"联系电话"_qs), QString());
        QCOMPARE(ClientGetTagValue(storedMeanwhile, u"应收保证金"_qs), u"500.00"_qs);
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"联系电话"_qs), u"5550007"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"应收保证金"_qs), u"510.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"已收保证金"_qs), u"-100.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"应收保证金余额"_qs), u"610.00"_qs);
        QCOMPARE(env.log.last(), u"修改员工信息|员工部门:甲部,编号:007"_qs);
    }

    // A deposit field that holds no amount keeps the editor open at the save,
    // names the field, and nothing is stored; the mended text then saves.
    void nonAmountIsRefusedAtTheSave()
    {
        const Refusal r =
            SaveRefusedThenMended([](frmYgEdit &e) { return e.edit(u"Ysje"_qs); }, u"五十"_qs, u"50"_qs);
        QVERIFY(r.ran);
        QVERIFY(r.keptOpen);
        QCOMPARE(r.told, u"已收保证金“五十”不是有效的金额，请改正后再保存！"_qs);
        QCOMPARE(ClientGetTagValue(r.storedMeanwhile, u"已收保证金"_qs), u"200.00"_qs);
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"已收保证金"_qs), u"50.00"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"应收保证金余额"_qs), u"450.00"_qs);
    }

    // A summary cell of the sheet that must hold an amount, a count or a
    // date and holds none keeps the editor open at the save, names the cell,
    // and nothing is stored; the mended text then saves into its list entry.
    void cellNonValueIsRefusedAtTheSave_data()
    {
        QTest::addColumn<bool>("insurance");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        const auto noAmount = [](const QString &name, const QString &typed) {
            return name + u"“"_qs + typed + u"”不是有效的数字！"_qs;
        };
        const auto noDay = [](const QString &name, const QString &typed) {
            return name + u"：日期“"_qs + typed + u"”不存在，请重新输入！"_qs;
        };
        QTest::newRow("pension base") << true << 0 << u"五十"_qs << noAmount(u"养老保险工资基数"_qs, u"五十"_qs)
                                      << u"3000"_qs << u"养老保险"_qs << u"工资基数"_qs;
        QTest::newRow("unemployment own share") << true << 8 << u"一成"_qs
                                                << noAmount(u"失业保险个人负担"_qs, u"一成"_qs) << u"12"_qs
                                                << u"失业保险"_qs << u"个人负担"_qs;
        QTest::newRow("medical total beyond range") << true << 15 << u"1e999"_qs
                                                    << noAmount(u"医疗保险合计金额"_qs, u"1e999"_qs) << u"360"_qs
                                                    << u"医疗保险"_qs << u"合计金额"_qs;
        QTest::newRow("pension date names no day") << true << 5 << u"2026-02-30"_qs
                                                   << noDay(u"养老保险办理日期"_qs, u"2026-02-30"_qs)
                                                   << u"2026-02-28"_qs << u"养老保险"_qs << u"办理日期"_qs;
        QTest::newRow("material price") << false << 4 << u"十二"_qs << noAmount(u"单价"_qs, u"十二"_qs) << u"12.5"_qs
                                        << u"工作服"_qs << u"单价"_qs;
        QTest::newRow("material count") << false << 3 << u"abc"_qs << noAmount(u"数量"_qs, u"abc"_qs) << u"2"_qs
                                        << u"雨衣"_qs << u"数量"_qs;
        QTest::newRow("material date a bare number") << false << 1 << u"3"_qs << noDay(u"领用日期"_qs, u"3"_qs)
                                                     << u"2026-03-03"_qs << u"雨衣"_qs << u"领用日期"_qs;
        QTest::newRow("handset count") << false << 12 << u"两部"_qs << noAmount(u"手机数量"_qs, u"两部"_qs) << u"1"_qs
                                       << u"手机领用"_qs << u"数量"_qs;
        QTest::newRow("handset date no date") << false << 7 << u"下周一"_qs
                                              << noDay(u"手机领用日期"_qs, u"下周一"_qs) << u"2026-03-05"_qs
                                              << u"手机领用"_qs << u"领用日期"_qs;
    }
    void cellNonValueIsRefusedAtTheSave()
    {
        QFETCH(bool, insurance);
        QFETCH(int, cell);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, mended);
        QFETCH(QString, kind);
        QFETCH(QString, field);
        const QString list = insurance ? u"福利待遇"_qs : u"物资领用"_qs;
        const QString keyTag = insurance ? u"福利种类"_qs : u"物资品种"_qs;
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"007"_qs, kMaterialRecord + u"\r\n"_qs + kWelfare), 0);
        const QString before = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        const Refusal r = SaveRefusedThenMended(
            [&](frmYgEdit &e) {
                // The named material's cells follow the name in the first.
                if (!insurance && cell < 6)
                    e.Wzpb(0)->setText(kind);
                return insurance ? e.Fldy(cell) : e.Wzpb(cell);
            },
            typed, mended);
        QVERIFY(r.ran);
        QVERIFY(r.keptOpen);
        QCOMPARE(r.told, told);
        QCOMPARE(r.storedMeanwhile, before);
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(EntryOf(stored, list, keyTag, kind), field), mended);
    }

    // Editing a material cell of the sheet stores that edit: no empty
    // handset or pager issue appears, and the amount follows the quantity.
    void materialCellEditStoresTheEdit()
    {
        bool ran = false;
        WhenShown(
            [](frmYgEdit &e) {
                e.Wzpb(0)->setText(u"雨衣"_qs);
                e.Wzpb(3)->setText(u"4"_qs);
            },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);
        const QString list = ClientGetTagValue(ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs), u"物资领用"_qs);
        QVERIFY(!list.contains(u"手机领用"_qs));
        QVERIFY(!list.contains(u"小灵通领用"_qs));
        const QString first = ClientGetTagValue(list, u"01"_qs);
        QCOMPARE(ClientGetTagValue(first, u"物资品种"_qs), u"雨衣"_qs);
        QCOMPARE(ClientGetTagValue(first, u"数量"_qs), u"4"_qs);
        QCOMPARE(ClientGetTagValue(first, u"合计金额"_qs), u"50.00"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(list, u"02"_qs), u"物资品种"_qs), u"工作服"_qs);
        QCOMPARE(ClientGetTagValue(list, u"03"_qs), QString());
    }

    // An employee with more material entries than the list shows keeps every
    // one of them through a save that edited one shown entry.
    void materialEditKeepsTheEntriesNotShown()
    {
        const int bound = SheetRecord::FindList(u"物资领用"_qs)->loadLimit;
        const int held = bound + 50;
        QString list;
        for (int n = 1; n <= held; ++n)
            list += E(EmployeeRecord::EntryName(n), E(u"物资品种"_qs, u"工作服"_qs) +
                                                        E(u"号码型号"_qs, u"M"_qs + QString::number(n)) +
                                                        E(u"领用状态"_qs, u"领用"_qs));
        QString record = ClientSetTagValue(kMaterialRecord, u"物资领用"_qs, list);
        QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"007"_qs, record), 0);
        const int edited = 500;
        bool ran = false;
        int shown = 0;
        WhenShown(
            [&](frmYgEdit &e) {
                FlexGrid &g = *e.grid(u"WzQd"_qs);
                shown = g.Rows() - 1;
                g.setRow(edited);
                e.WzQd_Click();
                e.edit(u"Lyxh"_qs)->setText(u"改过的型号"_qs);
                Prompt::scriptAnswers({Prompt::Yes});
                e.ModWz_Click();
            },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);
        QCOMPARE(shown, bound);
        const QString stored = ClientGetTagValue(ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs), u"物资领用"_qs);
        QStringList wrong;
        for (int n = 1; n <= held; ++n) {
            const QString model = ClientGetTagValue(ClientGetTagValue(stored, EmployeeRecord::EntryName(n)), u"号码型号"_qs);
            const QString want = n == edited ? u"改过的型号"_qs : u"M"_qs + QString::number(n);
            if (model != want)
                wrong << QString::number(n) + u": "_qs + model;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(u"; "_qs)));
        QCOMPARE(ClientGetTagValue(stored, EmployeeRecord::EntryName(held + 1)), QString());
    }

    // An employee who holds no deposit fields gets none from an edit of
    // another field: the empty deposit boxes stay empty at the save, and no
    // balance is worked out from them.
    void editAddsNoDepositFields_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("address") << u"Txdz"_qs << u"通讯地址"_qs << u"北街 3 号"_qs;
        QTest::newRow("phone") << u"Lxdh"_qs << u"联系电话"_qs << u"13900000002"_qs;
        QTest::newRow("identity card") << u"Sfzh"_qs << u"身份证号"_qs << u"620102199902311233"_qs;
    }
    void editAddsNoDepositFields()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        const QString plain = E(u"编号"_qs, u"007"_qs) + u"\r\n"_qs + E(u"工号"_qs, u"007"_qs) + u"\r\n"_qs +
                              E(u"姓名"_qs, u"孙七"_qs) + u"\r\n"_qs + E(u"所在部门"_qs, u"甲部"_qs);
        QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"007"_qs, plain), 0);
        bool ran = false;
        WhenShown(
            [&](frmYgEdit &e) { e.edit(control)->setText(typed); },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(stored, field), typed);
        for (const QString &f : {u"应收保证金"_qs, u"已收保证金"_qs, u"应收保证金余额"_qs})
            QVERIFY2(!stored.contains(u'<' + f + u'>'), qPrintable(f + u" stored: "_qs + stored));
    }

    // Opening and saving without a change writes nothing and logs nothing.
    void unchangedSaveWritesNothing()
    {
        bool ran = false;
        WhenShown([](frmYgEdit &) {}, true, &ran);
        const QByteArray before = server.readBytes(u"Ygxx/Ygxx.QEX"_qs);
        const qsizetype logged = env.log.size();
        ModifyThroughTheList();
        QVERIFY(ran);
        QCOMPARE(env.log.size(), logged);
        QCOMPARE(ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs).contains(u"手机领用"_qs), false);
        QCOMPARE(server.readBytes(u"Ygxx/Ygxx.QEX"_qs), before);
    }

    // A record that holds the letters "ERROR" in a value opens like any
    // other; only the server's "<ERROR>" reply is a failed read.
    void recordWithTheLettersErrorOpens()
    {
        QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        stored = ClientSetTagValue(stored, u"其他情况"_qs, u"ERROR 表示错误"_qs);
        stored = ClientSetTagValue(stored, u"照片"_qs, u"孙七007.jpg"_qs);
        QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"007"_qs, stored), 0);
        bool ran = false;
        // The camera button on a machine without a camera keeps the photo.
        WhenShown(
            [](frmYgEdit &e) {
                e.CmdShX_Click();
                e.edit(u"Lxdh"_qs)->setText(u"5550007"_qs);
            },
            true, &ran);
        ModifyThroughTheList();
        QVERIFY(ran);
        const QString after = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QCOMPARE(ClientGetTagValue(after, u"联系电话"_qs), u"5550007"_qs);
        QCOMPARE(ClientGetTagValue(after, u"其他情况"_qs), u"ERROR 表示错误"_qs);
        QCOMPARE(ClientGetTagValue(after, u"照片"_qs), u"孙七007.jpg"_qs);
    }

    // A new employee's record holds the dates the operator entered and no
    // date a picker only started at: a hidden 复转时间 behind 服役情况 "无",
    // hidden contract dates behind a contract number, a date not picked.
    void addStoresOnlyEnteredDates_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("serviceDate");
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("no service, contract number only") << u"无"_qs << "" << "HT-1" << "" << "" << "";
        QTest::newRow("service given, no date picked") << u"2年"_qs << "" << "" << "" << "" << "";
        QTest::newRow("service date picked") << u"2年"_qs << "2010-05-01" << "" << "" << "" << "";
        QTest::newRow("contract start picked") << "" << "" << "HT-2" << u"三年"_qs << "2024-01-01" << "";
        QTest::newRow("contract dates picked") << "" << "" << "HT-3" << u"三年"_qs << "2024-01-01" << "2027-01-01";
    }
    void addStoresOnlyEnteredDates()
    {
        QFETCH(QString, service);
        QFETCH(QString, serviceDate);
        QFETCH(QString, contract);
        QFETCH(QString, summary);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const auto pick = [](frmYgEdit &e, const char *picker, const QString &day) {
            if (!day.isEmpty())
                e.date(QString::fromLatin1(picker))->setDate(QDate::fromString(day, u"yyyy-MM-dd"_qs));
        };
        QString birthdayShown;
        const QString stored = AddedInTheTable(u"020"_qs, u"周八"_qs, [&](frmYgEdit &e) {
            birthdayShown = e.date(u"Sr"_qs)->text();
            e.combo(u"Fyqk"_qs)->setEditText(service);
            e.edit(u"Hth"_qs)->setText(contract);
            e.edit(u"Htzy"_qs)->setText(summary);
            e.Timer1_Timer();
            pick(e, "Fzsj", serviceDate);
            pick(e, "Htsx", start);
            pick(e, "Htjz", end);
        });
        QCOMPARE(ClientGetTagValue(stored, u"姓名"_qs), u"周八"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"服役情况"_qs), service);
        QCOMPARE(ClientGetTagValue(stored, u"劳动合同号"_qs), contract);
        QCOMPARE(ClientGetTagValue(stored, u"复转时间"_qs), serviceDate);
        QCOMPARE(ClientGetTagValue(stored, u"合同生效"_qs), start);
        QCOMPARE(ClientGetTagValue(stored, u"合同截止"_qs), end);
        QCOMPARE(ClientGetTagValue(stored, u"参加工作"_qs), QString());
        // The unknown birthday shows no date and is not stored.
        QCOMPARE(birthdayShown.trimmed(), QString());
        QVERIFY2(!stored.contains(u"<生日>"_qs), qPrintable(stored));
    }

    // A new employee holds the starting texts only of the boxes the operator
    // has seen: those on the pop-up's personal tab stay out until it opens.
    void addStoresOnlyStartingTextsSeen_data()
    {
        QTest::addColumn<bool>("openTab");
        QTest::newRow("pop-up never opened") << false;
        QTest::newRow("personal tab opened") << true;
    }
    void addStoresOnlyStartingTextsSeen()
    {
        QFETCH(bool, openTab);
        const QString stored = AddedInTheTable(u"021"_qs, u"吴九"_qs, [&](frmYgEdit &e) {
            if (openTab) {
                e.Qtxx_cmd_Click();
                QTest::qWait(50);
            }
        });
        QCOMPARE(ClientGetTagValue(stored, u"姓名"_qs), u"吴九"_qs);
        for (const auto &[field, text] : {std::pair{u"兼职职务1"_qs, u"员工"_qs}, std::pair{u"兼职职务2"_qs, u"员工"_qs},
                                          std::pair{u"视力"_qs, u"正常"_qs}, std::pair{u"户口地址"_qs, u"甘肃"_qs}})
            QCOMPARE(ClientGetTagValue(stored, field), openTab ? text : QString());
    }

    // A new employee added in the table editor holds no deposit fields when
    // the operator entered no deposit, also once the materials tab was open:
    // no 0.00 stands for an amount nobody gave.
    void addStoresNoDepositNotEntered_data()
    {
        QTest::addColumn<bool>("openTab");
        QTest::addColumn<QString>("due");
        QTest::newRow("pop-up never opened") << false << QString();
        QTest::newRow("materials tab opened") << true << QString();
        QTest::newRow("due typed, then taken back") << true << u"-"_qs;
        QTest::newRow("due entered") << true << u"120"_qs;
    }
    void addStoresNoDepositNotEntered()
    {
        QFETCH(bool, openTab);
        QFETCH(QString, due);
        const QString stored = AddedInTheTable(u"022"_qs, u"郑十"_qs, [&](frmYgEdit &e) {
            if (openTab) {
                e.WzlyCmd_Click();
                QTest::qWait(50);
            }
            if (due == u"-") {
                e.edit(u"Ysbzj"_qs)->setText(u"80"_qs);
                e.edit(u"Ysbzj"_qs)->clear();
            } else if (!due.isEmpty()) {
                e.edit(u"Ysbzj"_qs)->setText(due);
            }
        });
        QCOMPARE(ClientGetTagValue(stored, u"姓名"_qs), u"郑十"_qs);
        if (due.isEmpty() || due == u"-") {
            for (const QString &f : {u"应收保证金"_qs, u"已收保证金"_qs, u"应收保证金余额"_qs})
                QVERIFY2(!stored.contains(u'<' + f + u'>'), qPrintable(f + u" stored: "_qs + stored));
        } else {
            QCOMPARE(ClientGetTagValue(stored, u"应收保证金"_qs), u"120.00"_qs);
            QCOMPARE(ClientGetTagValue(stored, u"应收保证金余额"_qs), u"120.00"_qs);
            QVERIFY2(!stored.contains(u"<已收保证金>"_qs), qPrintable(stored));
        }
    }

    // A record past the length of the server's own tag reader opens whole:
    // its fields and entries show, and an unchanged save writes nothing.
    // (Such a record reaches the server's file by other means than a
    // request, which the server refuses at that length.)
    void longRecordOpensWhole()
    {
        const QString bulk(kMaxTagText, u'x');
        QString record = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        record = ClientSetTagValue(record, u"培训简历"_qs,
                                   E(u"01"_qs, E(u"培训单位"_qs, u"甲校"_qs) + E(u"培训说明"_qs, u"LONGMARK"_qs)));
        QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"007"_qs, record), 0);
        // The server reads its file afresh when it starts.
        server.stop();
        QByteArray file = server.readBytes(u"Ygxx/Ygxx.QEX"_qs);
        QVERIFY(file.contains("LONGMARK"));
        file.replace("LONGMARK", bulk.toLatin1());
        QVERIFY(server.writeBytes(u"Ygxx/Ygxx.QEX"_qs, file));
        QVERIFY(StartStaffServer(server));
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"007"_qs);
        QVERIFY(stored.size() > kMaxTagText);

        bool ran = false;
        QString name;
        QString school;
        WhenShown(
            [&](frmYgEdit &e) {
                name = e.edit(u"YgXm"_qs)->text();
                school = e.grid(u"Pxjl"_qs)->TextMatrix(1, 2);
            },
            true, &ran);
        const QByteArray before = server.readBytes(u"Ygxx/Ygxx.QEX"_qs);
        ModifyThroughTheList();
        QVERIFY(ran);
        QCOMPARE(name, u"孙七"_qs);
        QCOMPARE(school, u"甲校"_qs);
        QCOMPARE(server.readBytes(u"Ygxx/Ygxx.QEX"_qs), before);
    }

    // The card editor and the table editor read and write every top-level
    // field the same way: a record written by one is read by the other with
    // each field as it was.
    void eachFieldCrosses_data()
    {
        QTest::addColumn<bool>("cardFirst");
        QTest::newRow("card, then table") << true;
        QTest::newRow("table, then card") << false;
    }
    void eachFieldCrosses()
    {
        QFETCH(bool, cardFirst);
        const QString record = SampleRecord();
        const QString first = cardFirst ? ThroughCard(record) : ThroughTable(record);
        const QString second = cardFirst ? ThroughTable(first) : ThroughCard(first);
        QStringList differ;
        for (const EmployeeRecord::TopField &f : EmployeeRecord::TopFields()) {
            const QString want = SampleValue(f);
            const QString a = EmployeeRecord::TopLevelValue(first, f.tag);
            const QString b = EmployeeRecord::TopLevelValue(second, f.tag);
            if (a != want || b != want)
                differ << f.tag + u": "_qs + want + u" → "_qs + a + u" → "_qs + b;
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(u"; "_qs)));
    }

private:
    TestStaffEnv env;
    ServerFixture server;
};

QTEST_MAIN(SheetSavesTest)
#include "test_sheet_saves.moc"
