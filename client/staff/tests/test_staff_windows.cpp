#include "StaffTestSupport.h"
#include "StandInEditor.h"

#include <CommonSub.h>
#include <FileTransfer.h>
#include <FlexGrid.h>
#include <FlmcFrm.h>
#include <FrmYgxx.h>
#include <PaddedFields.h>
#include <PaddedTextExport.h>
#include <StaffFeature.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <StaffWidgets.h>
#include <FeatureRegistry.h>
#include <frmBm.h>

#include <ClientThroughRelay.h>
#include <ErrorReplyRelay.h>
#include <InputMethodText.h>
#include <ReplyKind.h>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Runs `act` once the editor, just closed by the operator, is shown again
// (the list shows it again when the save could not go through).
void WhenShownAgain(StandInEditor &e, std::function<void()> act)
{
    auto *poll = new QTimer(&e);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &e, [poll, &e, act] {
        if (!e.isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start();
}

QString Employee(const QString &number, const QString &name, const QString &department, const QString &post,
                 const QString &partTime2 = QString())
{
    return EmployeeText({{u"编号"_qs, number},
                         {u"工号"_qs, u"G"_qs + number},
                         {u"姓名"_qs, name},
                         {u"所在部门"_qs, department},
                         {u"职务"_qs, post},
                         {u"兼职部门2"_qs, partTime2}});
}

QStringList Column(const FlexGrid &grid, const QString &title)
{
    QStringList cells;
    const int col = FindColumn(grid, title);
    for (int r = 1; r < grid.Rows(); ++r)
        cells << grid.TextMatrix(r, col);
    return cells;
}

void ChooseDepartment(FrmYgxx &w, const QString &department)
{
    w.ComBm()->setCurrentIndex(w.ComBm()->findText(department));
    w.ComBm_Click();
}
} // namespace

class StaffWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
        ApiCreateDatabase(CategoryFile());
        ApiModifyRecord(CategoryFile(), u"部门名称"_qs, u"记录01"_qs, u"<内容>乙部</内容>"_qs);
        ApiModifyRecord(CategoryFile(), u"部门名称"_qs, u"记录02"_qs, u"<内容>甲部</内容>"_qs);
        ApiModifyRecord(CategoryFile(), u"岗位定义"_qs, u"记录01"_qs, u"<内容>经理</内容>"_qs);
        ApiModifyRecord(CategoryFile(), u"岗位定义"_qs, u"记录02"_qs, u"<内容>职员</内容>"_qs);
        ApiModifyRecord(CategoryFile(), u"岗位定义"_qs, u"记录03"_qs, u"<内容>司机</内容>"_qs);
        for (const QString &d : {u"甲部"_qs, u"乙部"_qs, u"丙部"_qs})
            QCOMPARE(AddDepartment(d), 0);
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"001"_qs, Employee(u"001"_qs, u"张一"_qs, u"甲部"_qs, u"职员"_qs)), 0);
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"002"_qs, Employee(u"002"_qs, u"张二"_qs, u"甲部"_qs, u"经理"_qs, u"乙部"_qs)), 0);
        QCOMPARE(StoreEmployee(u"乙部"_qs, u"003"_qs, Employee(u"003"_qs, u"李三"_qs, u"乙部"_qs, u"厨师"_qs)), 0);
    }
    void cleanupTestCase()
    {
        FrmYgxx::setEditorFactory({});
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }
    void init() { Prompt::clearHistory(); }

    void departmentWindowAddsByLabelAndRefusesTwice()
    {
        frmBm w;
        w.Bmmc()->setText(u"丁"_qs);
        w.Timer1_Timer();
        QVERIFY(!w.CmdAddBm()->isEnabled());
        QTest::mouseClick(w.LbAdd(), Qt::LeftButton);
        QCOMPARE(Prompt::last().text, u"成功增加部门：丁"_qs);
        QCOMPARE(w.Bmmc()->text(), QString());
        QVERIFY(ListDepartments().contains(u"丁"_qs));
        w.Bmmc()->setText(u"丁"_qs);
        w.AddDepartmentClick();
        QCOMPARE(Prompt::last().text, u"不能增加部门：丁，请检查部门名称是否有重复或错误!代码:3"_qs);
        w.Bmmc()->setText(u"  "_qs);
        w.Timer1_Timer();
        QVERIFY(w.CmdAddBm()->isEnabled());
        w.AddDepartmentClick();
        QCOMPARE(Prompt::last().text, u"不能增加部门：，请检查部门名称是否有重复或错误!代码:3"_qs);

        const int row = Column(*w.Bmqd(), u"部门名称"_qs).indexOf(u"甲部"_qs) + 1;
        w.Bmqd()->setRow(row);
        w.DeleteDepartmentClick();
        QCOMPARE(Prompt::last().title, u"禁止"_qs);
        const int ding = Column(*w.Bmqd(), u"部门名称"_qs).indexOf(u"丁"_qs) + 1;
        w.Bmqd()->setRow(ding);
        QTest::mouseClick(w.LbDel(), Qt::LeftButton);
        QCOMPARE(w.Bmmc()->text(), u"丁"_qs);
        QVERIFY(!Column(*w.Bmqd(), u"部门名称"_qs).contains(u"丁"_qs));
        QCOMPARE(env.log.last(), u"删除部门|操作部门：丁"_qs);
    }

    // A department whose brief item is empty but whose detail item still
    // holds employees is refused like one with employees: nothing deleted.
    void departmentWithDetailedRecordsOnlyIsNotDeleted()
    {
        QCOMPARE(AddDepartment(u"戊部"_qs), 0);
        const QString record = Employee(u"081"_qs, u"周八"_qs, u"戊部"_qs, u"职员"_qs);
        QCOMPARE(ApiModifyRecord(DetailFile(), u"戊部"_qs, u"081"_qs, record), 0);
        frmBm w;
        const int row = int(Column(*w.Bmqd(), u"部门名称"_qs).indexOf(u"戊部"_qs)) + 1;
        QVERIFY(row > 0);
        w.Bmqd()->setRow(row);
        w.DeleteDepartmentClick();
        QCOMPARE(Prompt::last().title, u"禁止"_qs);
        QVERIFY(ListDepartments().contains(u"戊部"_qs));
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"戊部"_qs, u"081"_qs), u"姓名"_qs), u"周八"_qs);
        // Once the record is gone the department goes.
        QCOMPARE(ApiDeleteRecord(DetailFile(), u"戊部"_qs, u"081"_qs), 0);
        w.DeleteDepartmentClick();
        QVERIFY(!ListDepartments().contains(u"戊部"_qs));
    }

    void categoryWindowEditsSavesAndExports()
    {
        ApiModifyRecord(CategoryFile(), u"房态"_qs, u"记录01"_qs, u"<内容>空</内容>"_qs);
        QCOMPARE(ApiCreateItem(CategoryFile(), u"测试分类"_qs,
                               u"<记录01>\r\n<内容>一</内容>\r\n<快捷键>1</快捷键>\r\n</记录01>\r\n"
                               u"<记录03>\r\n<内容>三</内容>\r\n<快捷键>3</快捷键>\r\n</记录03>"_qs),
                 0);
        FlmcFrm w;
        QVERIFY(w.FlmcQd()->findText(u"测试分类"_qs) >= 0);
        w.FlmcQd()->setCurrentText(u"测试分类"_qs);
        w.FlmcQd_Click();
        FlexGrid &g = *w.FlxxQd();
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(2, 0), u"02"_qs);
        QCOMPARE(g.TextMatrix(2, 1), u"三"_qs);

        // Typing: letters become capitals, a Chinese character is refused in
        // the 快捷键 column, Esc empties, copy and paste through the buffer.
        g.setRow(1);
        g.setCol(2);
        w.FlxxQd_KeyPress(27);
        w.FlxxQd_KeyPress('a');
        w.FlxxQd_KeyPress('b');
        w.FlxxQd_KeyPress(u'中');
        QCOMPARE(g.TextMatrix(1, 2), u"AB"_qs);
        QCOMPARE(g.Tag(), u"已修改"_qs);
        w.FlxxQd_KeyPress(3);
        g.setRow(2);
        g.setCol(2);
        w.FlxxQd_KeyPress(22);
        QCOMPARE(g.TextMatrix(2, 2), u"3AB"_qs);
        w.FlxxQd_KeyPress(13);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 1);
        // Chinese composed with an input method reaches the name cell as
        // typed characters do; the composition itself is not typed yet.
        w.FlxxQd_KeyPress(27);
        ComposeText(g.table(), u"menwei"_qs);
        QCOMPARE(g.TextMatrix(2, 1), QString());
        CommitText(g.table(), u"门卫"_qs);
        QCOMPARE(g.TextMatrix(2, 1), u"门卫"_qs);
        QCOMPARE(g.Row(), 2);
        w.FlxxQd_KeyPress(27);
        CommitText(g.table(), u"三"_qs);
        g.setRow(1);
        g.setCol(1);
        w.FlxxQd_KeyPress(u'<');
        w.Timer1_Timer();
        QVERIFY(!w.FlmcQd()->isEnabled());
        QVERIFY(w.CmdSave()->isEnabled());

        w.CmdSave_Click();
        QCOMPARE(Prompt::last().text, u"分类名称修改成功"_qs);
        QCOMPARE(g.Tag(), QString());
        const QString saved = TrimBlank(ApiReadRecord(CategoryFile(), QString(), u"测试分类"_qs));
        QCOMPARE(saved, u"<记录01><内容>一＜</内容>\r\n<快捷键>AB</快捷键></记录01>\r\n"
                        u"<记录02><内容>三</内容>\r\n<快捷键>3AB</快捷键></记录02>"_qs
                            .replace(u"<记录01>"_qs, u"<记录01>"_qs));
    }

    // An entry without 内容 never cuts off the entries after it: a wholly
    // empty row goes from the screen and the store, a row with a 快捷键 but
    // no 内容 stops the save with the row chosen, and the store is untouched.
    void categorySaveKeepsEntriesPastAnEmptyContent()
    {
        QCOMPARE(ApiCreateItem(CategoryFile(), u"空行分类"_qs,
                               u"<记录01><内容>甲</内容><快捷键>A</快捷键></记录01>\r\n"
                               u"<记录02><内容>乙</内容><快捷键>B</快捷键></记录02>\r\n"
                               u"<记录03><内容>丙</内容><快捷键>C</快捷键></记录03>"_qs),
                 0);
        FlmcFrm w;
        w.FlmcQd()->setCurrentText(u"空行分类"_qs);
        w.FlmcQd_Click();
        FlexGrid &g = *w.FlxxQd();
        QCOMPARE(g.Rows(), 4);
        const QString stored = ApiReadRecord(CategoryFile(), QString(), u"空行分类"_qs);
        g.setTextMatrix(2, 1, QString());
        g.setTag(u"已修改"_qs);
        const qsizetype logged = env.log.size();
        w.CmdSave_Click();
        QCOMPARE(Prompt::last().text, u"第2行的内容为空，请填写内容或删除该行后再保存！"_qs);
        QCOMPARE(g.Row(), 2);
        QVERIFY(!g.Tag().isEmpty());
        QCOMPARE(ApiReadRecord(CategoryFile(), QString(), u"空行分类"_qs), stored);
        QCOMPARE(env.log.size(), logged);

        g.setTextMatrix(2, 2, QString());
        w.CmdSave_Click();
        QCOMPARE(Prompt::last().text, u"分类名称修改成功"_qs);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(2, 1), u"丙"_qs);
        const QString saved = ApiReadRecord(CategoryFile(), QString(), u"空行分类"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(saved, u"记录01"_qs), u"内容"_qs), u"甲"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(saved, u"记录02"_qs), u"内容"_qs), u"丙"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(saved, u"记录02"_qs), u"快捷键"_qs), u"C"_qs);
        QCOMPARE(ClientGetTagValue(saved, u"记录03"_qs), QString());
    }

    void categoryDeleteKeepsLastEntryAndReadOnlyCategories()
    {
        QCOMPARE(ApiCreateItem(CategoryFile(), u"单项分类"_qs, u"<记录01>\r\n<内容>唯一</内容>\r\n</记录01>"_qs), 0);
        ApiModifyRecord(CategoryFile(), u"房态"_qs, u"记录02"_qs, u"<内容>满</内容>"_qs);
        FlmcFrm w;
        w.FlmcQd()->setCurrentText(u"单项分类"_qs);
        w.FlmcQd_Click();
        w.FlxxQd()->setRow(1);
        QTest::mouseClick(w.LbDel(), Qt::LeftButton);
        QCOMPARE(Prompt::last().text, u"分类信息属于系统重要信息,不能全部删除!最后一行只能修改"_qs);
        QCOMPARE(w.FlxxQd()->Rows(), 2);

        // A read-only category: the labels under the disabled buttons change
        // nothing either.
        w.FlmcQd()->setCurrentText(u"房态"_qs);
        w.FlmcQd_Click();
        QVERIFY(!w.CmdAdd()->isEnabled());
        QVERIFY(!w.CmdDel()->isEnabled());
        const QStringList entries = Column(*w.FlxxQd(), u"内容"_qs);
        QCOMPARE(entries.size(), 2);
        Prompt::clearHistory();
        w.FlxxQd()->setRow(1);
        Prompt::scriptAnswers({Prompt::Yes});
        QTest::mouseClick(w.LbDel(), Qt::LeftButton);
        QTest::mouseClick(w.LbAdd(), Qt::LeftButton);
        QCOMPARE(Prompt::history().size(), 0);
        QCOMPARE(Column(*w.FlxxQd(), u"内容"_qs), entries);
        QCOMPARE(w.FlxxQd()->Tag(), QString());
        Prompt::scriptAnswers({});

        QString asked;
        const QString path = env.work.filePath(u"cat.txt"_qs);
        w.setFileNameAsker([&](const QString &def) {
            asked = def;
            return path;
        });
        w.CmdFile_Click();
        QVERIFY(asked.startsWith(u"房态"_qs) && asked.endsWith(u".txt"_qs));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), PaddedTextBytes(*w.FlxxQd()));
        f.close();
        // A long entry keeps every field after it in its place.
        w.FlxxQd()->setTextMatrix(1, FindColumn(*w.FlxxQd(), u"内容"_qs), u"阿卜杜热合曼·买买提艾力·库尔班江"_qs);
        w.CmdFile_Click();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(PaddedFieldsLineUp(f.readAll(), *w.FlxxQd()));
    }

    void employeeListShowsOwnAndPartTimeStaff()
    {
        FrmYgxx w;
        QCOMPARE(w.ComBm()->itemText(w.ComBm()->count() - 1), u"所有部门"_qs);
        QCOMPARE(w.YgxxQd()->Cols(), 16);
        QStringList order;
        for (int i = 0; i < w.Bmtmp()->count(); ++i)
            order << w.Bmtmp()->item(i)->text();
        QCOMPARE(order.mid(0, 3), (QStringList{u"乙部"_qs, u"甲部"_qs, u"丙部"_qs}));

        ChooseDepartment(w, u"乙部"_qs);
        QCOMPARE(w.YgqdFrm()->title(), u"乙部员工信息清单"_qs);
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), (QStringList{u"003"_qs, u"002"_qs}));
        QCOMPARE(Column(*w.YgxxQd(), u"所在部门"_qs), (QStringList{u"乙部"_qs, u"甲部"_qs}));
        QCOMPARE(w.listedDepartment(), u"乙部"_qs);

        ChooseDepartment(w, u"所有部门"_qs);
        // New records stand first in their item, so 002 before 001.
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), (QStringList{u"002"_qs, u"001"_qs, u"003"_qs}));
        // Ordered by the category's departments: 乙部 before 甲部, stable
        // within a department, 序号 moving with its row.
        w.YgxxQd_Click(0, FindColumn(*w.YgxxQd(), u"所在部门"_qs));
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), (QStringList{u"003"_qs, u"002"_qs, u"001"_qs}));
        QCOMPARE(Column(*w.YgxxQd(), u"序号"_qs), (QStringList{u"003"_qs, u"001"_qs, u"002"_qs}));
        // By post: 经理 first, 职员 next, an unknown post last.
        w.YgxxQd_Click(0, FindColumn(*w.YgxxQd(), u"职务"_qs));
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), (QStringList{u"002"_qs, u"001"_qs, u"003"_qs}));

        env.rights.clear();
        FrmYgxx readOnly;
        QVERIFY(!readOnly.CmdAdd()->isEnabled());
        QVERIFY(!readOnly.CmdDel()->isEnabled());
        readOnly.Timer1_Timer();
        QVERIFY(readOnly.CmdPrint()->isEnabled());
        env.rights = QStringList{u"员工信息"_qs};
    }

    void deletingAPartTimeRowDeletesNothing()
    {
        FrmYgxx w;
        ChooseDepartment(w, u"乙部"_qs);
        w.YgxxQd()->setRow(2);
        w.YgxxQd_Click(2, 1);
        QCOMPARE(w.TxtBh()->text(), u"002"_qs);
        Prompt::scriptAnswers({Prompt::Ok});
        w.CmdDel_Click();
        QCOMPARE(Prompt::history().at(0).text, u"确认要删除员工:张二 的所有信息吗？"_qs);
        QCOMPARE(Prompt::last().text, u"信息删除失败！"_qs);
        QCOMPARE(w.YgxxQd()->Rows(), 3);
        QVERIFY(!TrimBlank(ApiReadRecord(DetailFile(), u"甲部"_qs, u"002"_qs)).isEmpty());
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
    }

    void addingTakesTheNextFreeNumber()
    {
        EditorMode mode = EditorMode::Card;
        FrmYgxx::setEditorFactory(StandInFactory(
            [](StandInEditor &e) {
                e.type(Employee(u"001"_qs, u"新人"_qs, u"丙部"_qs, u"司机"_qs));
                e.closeEditor(true);
            },
            &mode));
        FrmYgxx w;
        ChooseDepartment(w, u"甲部"_qs);
        // Table mode (Yes), then Yes to the next free number.
        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdAdd_Click();
        QCOMPARE(w.InputMode(), u"表格"_qs);
        QCOMPARE(mode, EditorMode::Table);
        // 001 belongs to 张一 of 甲部, so a new employee of 丙部 cannot take
        // it: the next free number is offered, and the list switches there.
        QCOMPARE(Prompt::last().text, u"这个员工编号已经使用,不能增加,采用自动生成的号码:004"_qs);
        QCOMPARE(w.listedDepartment(), u"丙部"_qs);
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), QStringList{u"004"_qs});
        QCOMPARE(env.log.last(), u"新增员工信息|员工部门:丙部,编号:004"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs), u"姓名"_qs), u"张一"_qs);

        Prompt::scriptAnswers({Prompt::Yes});
        w.CmdAdd_Click();
        QCOMPARE(Prompt::last().text, u"这个员工编号已经使用,不能增加,采用自动生成的号码:005"_qs);
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), (QStringList{u"004"_qs, u"005"_qs}));
        QCOMPARE(Column(*w.YgxxQd(), u"序号"_qs), (QStringList{u"001"_qs, u"002"_qs}));
        QCOMPARE(ClientGetTagValue(ApiReadRecord(BriefFile(), u"丙部"_qs, u"005"_qs), u"编号"_qs), u"005"_qs);
        QVERIFY(w.CmdAdd()->isEnabled());

        // Declining the offered number stores nothing and says so; the
        // editor comes back with what was typed, and the operator's No to
        // saving then ends the add.
        bool shownAgain = false;
        QString typedAgain;
        FrmYgxx::setEditorFactory(StandInFactory([&](StandInEditor &e) {
            e.type(Employee(u"001"_qs, u"新人"_qs, u"丙部"_qs, u"司机"_qs));
            e.closeEditor(true);
            WhenShownAgain(e, [&e, &shownAgain, &typedAgain] {
                shownAgain = true;
                typedAgain = e.GetYgxx();
                e.closeEditor(false);
            });
        }));
        Prompt::scriptAnswers({Prompt::No});
        w.CmdAdd_Click();
        QCOMPARE(Prompt::last().text, u"没有所在部门或员工编号，新员工信息没有保存！"_qs);
        QVERIFY(shownAgain);
        QCOMPARE(ClientGetTagValue(typedAgain, u"姓名"_qs), u"新人"_qs);
        QCOMPARE(Column(*w.YgxxQd(), u"编号"_qs), (QStringList{u"004"_qs, u"005"_qs}));
        QVERIFY(w.CmdAdd()->isEnabled());
    }

    // The number offered instead of a taken one is known to be free: none
    // after a largest number that could not be read, nor one a detailed
    // record holds without its brief. Either would be stored beside or over
    // another employee.
    void addingOffersNoNumberItCannotVouchFor()
    {
        const auto typeTakenNumber = [](bool *shownAgain) {
            return StandInFactory([shownAgain](StandInEditor &e) {
                e.type(Employee(u"001"_qs, u"新人"_qs, u"丙部"_qs, u"司机"_qs));
                e.closeEditor(true);
                WhenShownAgain(e, [&e, shownAgain] {
                    *shownAgain = true;
                    e.closeEditor(false);
                });
            });
        };
        const QString before = ApiReadRecord(DetailFile(), u"丙部"_qs, u"001"_qs);
        {
            ErrorReplyRelay relay(server.port());
            QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
            ResetCommandCaches();
            bool shownAgain = false;
            FrmYgxx::setEditorFactory(typeTakenNumber(&shownAgain));
            FrmYgxx w;
            ChooseDepartment(w, u"甲部"_qs);
            env.messages.clear();
            relay.failCommand(u"字段查找"_qs, u"访问错误"_qs, u"数值最大"_qs);
            w.CmdAdd_Click();
            relay.passAll();
            QVERIFY(relay.answered() >= 1);
            QVERIFY(shownAgain);
            QCOMPARE(env.messages, QStringList{kReadFailedTitle + u':' + kReadFailedNotice});
            for (const Prompt::Shown &p : Prompt::history())
                QVERIFY2(!p.text.contains(u"自动生成的号码"_qs), qPrintable(p.text));
            QCOMPARE(ApiReadRecord(DetailFile(), u"丙部"_qs, u"001"_qs), before);
            relay.dropAll();
        }
        QCOMPARE(ConnectAndLogIn(server.port(), u"ADMIN"_qs, u"pw"_qs), QString());
        ResetCommandCaches();

        // The number after the largest brief is held by a detailed record
        // whose brief is missing.
        const QString next = NextAutoNumber(GetMaxBh(ListDepartments()));
        QVERIFY(next.size() >= 3);
        const QString lone = Employee(next, u"无简表"_qs, u"乙部"_qs, u"职员"_qs);
        QCOMPARE(ApiModifyRecord(DetailFile(), u"乙部"_qs, next, lone), qint16(0));
        bool shownAgain = false;
        FrmYgxx::setEditorFactory(typeTakenNumber(&shownAgain));
        {
            FrmYgxx w;
            ChooseDepartment(w, u"甲部"_qs);
            Prompt::clearHistory();
            w.CmdAdd_Click();
            QVERIFY(shownAgain);
            QCOMPARE(Prompt::last().text, u"自动生成的号码:"_qs + next + u"也已经使用，新员工信息没有保存！"_qs);
            QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"乙部"_qs, next), u"姓名"_qs), u"无简表"_qs);
            QVERIFY(ReplyIsMissing(ApiReadRecord(DetailFile(), u"丙部"_qs, next)));
        }
        QCOMPARE(ApiDeleteRecord(DetailFile(), u"乙部"_qs, next), qint16(0));
        FrmYgxx::setEditorFactory({});
    }

    // An add that cannot be stored keeps the editor: the operator types the
    // missing department into the editor shown again and the save goes
    // through. The editor starts in the department the list shows.
    void addWithoutDepartmentKeepsTheEditor()
    {
        int shown = 0;
        QString startDepartment;
        FrmYgxx::setEditorFactory(StandInFactory([&](StandInEditor &e) {
            startDepartment = e.Ygbm();
            e.type(Employee(u"030"_qs, u"欧阳补部门之名"_qs, QString(), u"司机"_qs));
            e.closeEditor(true);
            WhenShownAgain(e, [&e, &shown] {
                ++shown;
                e.type(Employee(u"030"_qs, u"欧阳补部门之名"_qs, u"乙部"_qs, u"司机"_qs));
                e.closeEditor(true);
            });
        }));
        FrmYgxx w;
        ChooseDepartment(w, u"乙部"_qs);
        Prompt::scriptAnswers({Prompt::Yes}); // table mode
        w.CmdAdd_Click();
        QCOMPARE(startDepartment, u"乙部"_qs);
        QCOMPARE(shown, 1);
        QCOMPARE(Prompt::history().at(Prompt::history().size() - 1).text, u"没有所在部门或员工编号，新员工信息没有保存！"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"乙部"_qs, u"030"_qs), u"姓名"_qs), u"欧阳补部门之名"_qs);
        // The stored employee is the highlighted row, and the boxes name him.
        const int row = w.YgxxQd()->Row();
        QCOMPARE(w.YgxxQd()->TextMatrix(row, FindColumn(*w.YgxxQd(), u"编号"_qs)), u"030"_qs);
        QCOMPARE(w.TxtBh()->text(), u"030"_qs);
        QCOMPARE(w.TxtXm()->text(), u"欧阳补部门之名"_qs);
        // The name column is fitted to the new name, not left cutting it.
        const int nameCol = FindColumn(*w.YgxxQd(), u"姓名"_qs);
        QVERIFY(w.YgxxQd()->ColWidth(nameCol) / 15
                >= QFontMetrics(w.YgxxQd()->table()->font()).horizontalAdvance(u"欧阳补部门之名"_qs));
        QCOMPARE(env.log.last(), u"新增员工信息|员工部门:乙部,编号:030"_qs);
        // The tests after this one count 乙部 without him.
        QCOMPARE(ApiDeleteRecord(DetailFile(), u"乙部"_qs, u"030"_qs) | ApiDeleteRecord(BriefFile(), u"乙部"_qs, u"030"_qs),
                 0);
    }

    void modifyingTheDepartmentMovesBothRecords()
    {
        FrmYgxx::setEditorFactory(StandInFactory([](StandInEditor &e) {
            e.type(ClientSetTagValue(e.loaded, u"所在部门"_qs, u"乙部"_qs));
            e.closeEditor(true);
        }));
        FrmYgxx w;
        ChooseDepartment(w, u"丙部"_qs);
        const int row = int(Column(*w.YgxxQd(), u"编号"_qs).indexOf(u"004"_qs)) + 1;
        w.YgxxQd()->setRow(row);
        w.YgxxQd_Click(row, 1);
        QCOMPARE(w.TxtBh()->text(), u"004"_qs);
        w.CmdModify_Click();
        QCOMPARE(w.listedDepartment(), u"乙部"_qs);
        QVERIFY(Column(*w.YgxxQd(), u"编号"_qs).contains(u"004"_qs));
        // The moved employee is the one chosen: row, boxes and edit agree.
        QCOMPARE(w.YgxxQd()->TextMatrix(w.YgxxQd()->Row(), FindColumn(*w.YgxxQd(), u"编号"_qs)), u"004"_qs);
        QCOMPARE(w.TxtBh()->text(), u"004"_qs);
        QVERIFY(ApiReadRecord(BriefFile(), u"丙部"_qs, u"004"_qs).contains(u"<ERROR>"_qs));
        QVERIFY(ApiReadRecord(DetailFile(), u"丙部"_qs, u"004"_qs).contains(u"<ERROR>"_qs));
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"乙部"_qs, u"004"_qs), u"所在部门"_qs), u"乙部"_qs);

        // Declining to save writes and logs nothing.
        FrmYgxx::setEditorFactory(StandInFactory([](StandInEditor &e) { e.closeEditor(false); }));
        const int logged = int(env.log.size());
        w.YgxxQd()->setRow(1);
        w.YgxxQd_Click(1, 1);
        w.EditCmd_Click();
        QCOMPARE(int(env.log.size()), logged);
        QVERIFY(w.CmdModify()->isEnabled());
    }

    void addingUploadsThePhotoUnderNameAndNumber()
    {
        const QString local = env.work.filePath(u"zhang.jpg"_qs);
        QFile photo(local);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("JPEG");
        photo.close();
        FrmYgxx::setEditorFactory(StandInFactory([local](StandInEditor &e) {
            e.type(ClientSetTagValue(Employee(u"015"_qs, u"张三"_qs, u"丙部"_qs, u"职员"_qs), u"照片"_qs, local));
            e.closeEditor(true);
        }));
        FrmYgxx w;
        Prompt::scriptAnswers({Prompt::No}); // card mode
        w.CmdAdd_Click();
        QCOMPARE(w.InputMode(), u"卡片"_qs);
        QCOMPARE(server.readBytes(u"Ygzp/张三015.jpg"_qs), QByteArray("JPEG"));
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"丙部"_qs, u"015"_qs), u"照片"_qs), u"张三015.jpg"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(BriefFile(), u"丙部"_qs, u"015"_qs), u"照片"_qs), u"张三015.jpg"_qs);
        QVERIFY(QFile::exists(local));
        QCOMPARE(Prompt::last().text, u"员工简明信息已经更新!"_qs);
    }

    // A photo the server did not take is not named in the record.
    void aFailedPhotoUploadIsNotStored()
    {
        const QString local = env.work.filePath(u"li.jpg"_qs);
        QFile photo(local);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("JPEG");
        photo.close();
        // A file where the photo folder would go: no upload can land.
        QVERIFY(server.writeText(u"NoPhotos"_qs, u"x"_qs));
        env.settings[u"YgZp"_qs] = u"NoPhotos\\"_qs;
        FrmYgxx::setEditorFactory(StandInFactory([local](StandInEditor &e) {
            e.type(ClientSetTagValue(Employee(u"017"_qs, u"李七"_qs, u"丙部"_qs, u"职员"_qs), u"照片"_qs, local));
            e.closeEditor(true);
        }));
        FrmYgxx w;
        Prompt::scriptAnswers({Prompt::No}); // card mode
        w.CmdAdd_Click();
        env.settings[u"YgZp"_qs] = u"Ygzp\\"_qs;
        QVERIFY(Prompt::history().size() >= 2);
        QCOMPARE(Prompt::history().at(Prompt::history().size() - 2).text, u"员工照片上传失败，照片没有保存！"_qs);
        const QString stored = ApiReadRecord(DetailFile(), u"丙部"_qs, u"017"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"姓名"_qs), u"李七"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"照片"_qs), QString());
    }

    void changingTheNumberMovesTheOldEmployeeToHistory()
    {
        FrmYgxx::setEditorFactory(StandInFactory([](StandInEditor &e) {
            e.type(ClientSetTagValue(e.loaded, u"编号"_qs, u"016"_qs));
            e.closeEditor(true);
        }));
        FrmYgxx w;
        ChooseDepartment(w, u"丙部"_qs);
        const int row = int(Column(*w.YgxxQd(), u"编号"_qs).indexOf(u"015"_qs)) + 1;
        QVERIFY(row > 0);
        w.YgxxQd()->setRow(row);
        w.YgxxQd_Click(row, 1);
        Prompt::scriptAnswers({Prompt::Yes});
        w.EditCmd_Click();
        QVERIFY(!Column(*w.YgxxQd(), u"编号"_qs).contains(u"015"_qs));
        QVERIFY(Column(*w.YgxxQd(), u"编号"_qs).contains(u"016"_qs));
        QVERIFY(ApiReadRecord(DetailFile(), u"丙部"_qs, u"015"_qs).contains(u"<ERROR>"_qs));
        QCOMPARE(ClientGetTagValue(ApiReadRecord(BriefHistoryFile(), QString::fromUtf16(kHistoryItem), u"015"_qs),
                                   u"操作人"_qs),
                 u"测试员"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"丙部"_qs, u"016"_qs), u"姓名"_qs), u"张三"_qs);
        const QStringList numbers = Column(*w.YgxxQd(), u"序号"_qs);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i], QStringLiteral("%1").arg(i + 1, 3, 10, QChar(u'0')));
        QCOMPARE(env.log.last(), u"修改员工信息|员工部门:丙部,编号:016"_qs);
    }

    void staffingTableCountsHomeDepartmentsOnly()
    {
        FlexGrid table;
        QVERIFY(FillStaffingTable(table, {u"甲部"_qs, u"乙部"_qs, u"空部门"_qs}, {u"经理"_qs, u"职员"_qs, u"会计"_qs}));
        QVERIFY(FindColumn(table, u"厨师"_qs) >= 6);
        QVERIFY(FindColumn(table, u"司机"_qs) >= 6);
        QCOMPARE(Column(table, u"人数"_qs), (QStringList{u"2"_qs, u"2"_qs, u"0"_qs, u"4"_qs}));
        QCOMPARE(Column(table, u"会计"_qs), (QStringList{u""_qs, u""_qs, u""_qs, u""_qs}));
        QCOMPARE(Column(table, u"经理"_qs), (QStringList{u"1"_qs, u""_qs, u""_qs, u"1"_qs}));
        QCOMPARE(table.TextMatrix(4, 0), u"合计"_qs);
    }

    void rosterCarriesListColumnsAndRecordFields()
    {
        ApiModifyRecord(DetailFile(), u"甲部"_qs, u"001"_qs,
                        ClientSetTagValue(Employee(u"001"_qs, u"张一"_qs, u"甲部"_qs, u"职员"_qs), u"民族"_qs, u"汉"_qs));
        FrmYgxx w;
        QString caption;
        FlexGrid shown;
        w.setTableShower([&](FlexGrid &table, const QString &c, QWidget *) {
            caption = c;
            shown.setCols(table.Cols());
            shown.setRows(table.Rows());
            for (int r = 0; r < table.Rows(); ++r)
                for (int col = 0; col < table.Cols(); ++col)
                    shown.setTextMatrix(r, col, table.TextMatrix(r, col));
        });
        w.CmdPrint_Click();
        QVERIFY(caption.isEmpty());
        ChooseDepartment(w, u"所有部门"_qs);
        env.log.clear();
        w.CmdPrint_Click();
        QCOMPARE(caption, u"所有部门员工花名册"_qs);
        QCOMPARE(shown.Cols(), 58);
        QCOMPARE(shown.Rows(), w.YgxxQd()->Rows());
        const int row = int(Column(shown, u"编号"_qs).indexOf(u"001"_qs)) + 1;
        QCOMPARE(shown.TextMatrix(row, FindColumn(shown, u"民族"_qs)), u"汉"_qs);
        QCOMPARE(shown.TextMatrix(row, 0), w.YgxxQd()->TextMatrix(row, 0));
        QCOMPARE(env.log.last(), u"执行员工名册打印功能|共有:"_qs + QString::number(shown.Rows() - 1) + u"条信息打印或显示"_qs);
    }

    void photoClickFetchesIntoTheWorkFolder()
    {
        QVERIFY(ApiUploadFile(QStringLiteral(GOLDEN_DIR "/category_export.txt"), u"Ygzp\\张一001.jpg"_qs) == 0);
        ApiModifyRecord(DetailFile(), u"甲部"_qs, u"001"_qs,
                        ClientSetTagValue(Employee(u"001"_qs, u"张一"_qs, u"甲部"_qs, u"职员"_qs), u"照片"_qs, u"张一001.jpg"_qs));
        ApiModifyRecord(DetailFile(), u"甲部"_qs, u"002"_qs,
                        ClientSetTagValue(Employee(u"002"_qs, u"张二"_qs, u"甲部"_qs, u"经理"_qs), u"照片"_qs, u"..\\..\\x.jpg"_qs));
        FrmYgxx w;
        QStringList shownFiles;
        w.setPhotoShower([&](const QString &file) {
            QVERIFY(QFile::exists(file));
            shownFiles << file;
        });
        ChooseDepartment(w, u"甲部"_qs);
        const int photoCol = FindColumn(*w.YgxxQd(), u"照片"_qs);
        const QStringList numbers = Column(*w.YgxxQd(), u"编号"_qs);
        const int one = int(numbers.indexOf(u"001"_qs)) + 1;
        w.YgxxQd()->setRow(one);
        w.YgxxQd_Click(one, photoCol);
        QCOMPARE(shownFiles, QStringList{env.work.filePath(u"张一001.jpg"_qs)});
        QVERIFY(!QFile::exists(shownFiles.first()));
        // A name that climbs out of the folder is fetched as a plain name.
        const int two = int(numbers.indexOf(u"002"_qs)) + 1;
        w.YgxxQd()->setRow(two);
        w.YgxxQd_Click(two, photoCol);
        QCOMPARE(Prompt::last().text, u"照片文件读取失败，若需要查看，请再次点击本行！"_qs);
        QCOMPARE(shownFiles.size(), 1);
        QVERIFY(!QFile::exists(env.work.filePath(u"../../x.jpg"_qs)));
    }

    void mainWindowOpensTheStaffWindowsByName()
    {
        FeatureRegistry features;
        RegisterStaffWindows(features);
        for (const QString &name : {u"frmBm"_qs, u"FrmYgxx"_qs, u"FlmcFrm"_qs}) {
            QVERIFY(features.show(name, nullptr));
            QVERIFY(features.isOpen(name));
            QCOMPARE(features.window(name)->objectName(), name);
            features.close(name);
            QTRY_VERIFY(!features.isOpen(name));
        }
    }

    void namesOfADepartmentIncludePartTimeStaffOnce()
    {
        FrmYgxx w;
        QListWidget names;
        names.addItem(u"旧"_qs);
        w.LoadYglstByBm(u"乙部"_qs, w.ComBm(), &names);
        QStringList got;
        for (int i = 0; i < names.count(); ++i)
            got << names.item(i)->text();
        got.sort();
        QStringList expected{u"张二"_qs, u"新人"_qs, u"李三"_qs};
        expected.sort();
        QCOMPARE(got, expected);
        w.LoadYglstByBm(QString(), w.ComBm(), &names);
        QCOMPARE(names.count(), 3);
    }

    void listTitlesComeFromTheirCategory()
    {
        QCOMPARE(ApiCreateItem(CategoryFile(), u"员工清单标题定义"_qs,
                               u"<记录01>\r\n<内容>职务</内容>\r\n</记录01>\r\n<记录02>\r\n<内容>照片</内容>\r\n</记录02>"_qs),
                 0);
        FrmYgxx w;
        QStringList titles;
        for (int c = 0; c < w.YgxxQd()->Cols(); ++c)
            titles << w.YgxxQd()->TextMatrix(0, c);
        QCOMPARE(titles, (QStringList{u"序号"_qs, u"编号"_qs, u"工号"_qs, u"姓名"_qs, u"所在部门"_qs, u"职务"_qs, u"照片"_qs}));
        QCOMPARE(ApiDeleteItem(CategoryFile(), u"员工清单标题定义"_qs), 0);
    }

private:
    TestStaffEnv env;
    ServerFixture server;
};

QTEST_MAIN(StaffWindowsTest)
#include "test_staff_windows.moc"
