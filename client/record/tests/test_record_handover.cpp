#include <CardEditor.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <CmnSubQuery.h>
#include <EmployeeQuery.h>
#include <FrmYgxx.h>
#include <frmManRecord.h>

#include "StaffTestSupport.h"

#include <FlexGrid.h>
#include <GridGolden.h>
#include <WindowManagerState.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <QTimer>

// The employee list hands an employee to the card editor, the operator
// edits and closes it, and the list stores what the card built.
class TestRecordHandover : public QObject
{
    Q_OBJECT

    ServerFixture server;
    TestStaffEnv env;

    static frmManRecord *shownCard()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *card = qobject_cast<frmManRecord *>(w); card && card->isVisible())
                return card;
        return nullptr;
    }

    // Column 0 numbers the rows.
    static bool RowHolds(const FlexGrid &g, int row, const QString &text)
    {
        for (int c = 1; c < g.Cols(); ++c)
            if (g.TextMatrix(row, c) == text)
                return true;
        return false;
    }

    // Plays the operator on the card once it is shown: edits, then closes.
    static void operate(std::function<void(frmManRecord &)> edit, Prompt::Button save)
    {
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, edit, save] {
            frmManRecord *card = shownCard();
            if (!card)
                return;
            timer->stop();
            timer->deleteLater();
            edit(*card);
            Prompt::scriptAnswers({save});
            card->close();
        });
        timer->start();
    }

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
        ApiCreateDatabase(CategoryFile());
        ApiModifyRecord(CategoryFile(), u"部门名称"_qs, u"记录01"_qs, u"<内容>甲部</内容>"_qs);
        QCOMPARE(AddDepartment(u"甲部"_qs), 0);
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"001"_qs, EmployeeText({{u"编号"_qs, u"001"_qs}, {u"姓名"_qs, u"张一"_qs}, {u"所在部门"_qs, u"甲部"_qs}, {u"职务"_qs, u"职员"_qs}})), 0);
        FrmYgxx::setEditorFactory(CardEditorFactory());
    }

    void cleanupTestCase()
    {
        FrmYgxx::setEditorFactory({});
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }

    void modifyStoresWhatTheCardBuilt()
    {
        FrmYgxx w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        w.YgxxQd()->setRow(1);
        w.YgxxQd_Click(1, 1);
        operate([](frmManRecord &card) {
            QCOMPARE(card.inputText(u"YgXm"_qs), u"张一"_qs);
            card.setInputText(u"YgXm"_qs, u"张一一"_qs);
        }, Prompt::Yes);
        w.CmdModify_Click();
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"姓名"_qs), u"张一一"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"工号"_qs), u"001"_qs);
        QVERIFY(!shownCard());

        // Declining to save leaves the stored record alone. The save above
        // rebuilt the list, so the employee is chosen again.
        w.YgxxQd()->setRow(1);
        w.YgxxQd_Click(1, 1);
        operate([](frmManRecord &card) { card.setInputText(u"YgXm"_qs, u"别人"_qs); }, Prompt::No);
        w.CmdModify_Click();
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs), u"姓名"_qs), u"张一一"_qs);
    }

    // The card opened from a row of the shown list is owned by the list on
    // the desktop: a click on the list does not cover it.
    void cardIsOwnedByTheList()
    {
        if (QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs a desktop with a window manager (the _desktop run)");
        FrmYgxx w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        w.YgxxQd()->setRow(1);
        w.YgxxQd_Click(1, 1);
        bool owned = false;
        operate([&](frmManRecord &card) { owned = StaysAboveOwner(card, w); }, Prompt::No);
        w.CmdModify_Click();
        QVERIFY(owned);
    }

    // The card opened for a new employee from the list of 甲部 starts in 甲部.
    // Saved without a department, it comes back with everything typed; the
    // operator enters the department and the employee is stored.
    void addKeepsTheCardUntilItCanBeStored()
    {
        FrmYgxx w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        QString startDepartment;
        QString nameShownAgain;
        operate(
            [&](frmManRecord &card) {
                startDepartment = card.inputText(u"Ygbm"_qs);
                card.setInputText(u"YgBh"_qs, u"050"_qs);
                card.setInputText(u"YgXm"_qs, u"郑十"_qs);
                card.setInputText(u"Ygbm"_qs, QString());
                // Once the list shows the card again: mend and save.
                operate(
                    [&](frmManRecord &again) {
                        nameShownAgain = again.inputText(u"YgXm"_qs);
                        again.setInputText(u"Ygbm"_qs, u"甲部"_qs);
                    },
                    Prompt::Yes);
            },
            Prompt::Yes);
        Prompt::scriptAnswers({Prompt::No}); // card mode
        w.CmdAdd_Click();
        QCOMPARE(startDepartment, u"甲部"_qs);
        QVERIFY(std::any_of(Prompt::history().cbegin(), Prompt::history().cend(), [](const Prompt::Shown &p) {
            return p.text == u"没有所在部门或员工编号，新员工信息没有保存！"_qs;
        }));
        QCOMPARE(nameShownAgain, u"郑十"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"甲部"_qs, u"050"_qs), u"姓名"_qs), u"郑十"_qs);
        QVERIFY(!shownCard());
        // The tests after this one know 甲部 with 张一 alone.
        QCOMPARE(ApiDeleteRecord(DetailFile(), u"甲部"_qs, u"050"_qs) | ApiDeleteRecord(BriefFile(), u"甲部"_qs, u"050"_qs),
                 0);
    }

    // A new employee holds the dates the operator entered: no start of work
    // or birthday the pickers never took, and a material issue still out
    // holds no settlement date, while a returned one holds the day picked.
    void addStoresOnlyEnteredDates()
    {
        FrmYgxx w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        QStringList datesShown;
        operate(
            [&](frmManRecord &card) {
                datesShown = {card.inputText(u"Cjgz"_qs), card.inputText(u"Sr"_qs)};
                card.setInputText(u"YgBh"_qs, u"051"_qs);
                card.setInputText(u"YgXm"_qs, u"冯十一"_qs);
                const auto issue = [&](const QString &kind, const QString &state) {
                    card.setInputText(u"Lywz"_qs, kind);
                    card.setInputText(u"Lyxh"_qs, u"M"_qs);
                    card.setInputText(u"Lyzt"_qs, state);
                    card.setInputText(u"Lysl"_qs, u"1"_qs);
                    card.setInputText(u"Lydj"_qs, u"10"_qs);
                    card.setInputText(u"Lyjsrq"_qs, u"2026-04-01"_qs);
                    card.AddWz_Click();
                };
                issue(u"工作服"_qs, u"领用"_qs);
                issue(u"雨衣"_qs, u"归还"_qs);
            },
            Prompt::Yes);
        Prompt::scriptAnswers({Prompt::No}); // card mode
        w.CmdAdd_Click();
        QCOMPARE(datesShown, QStringList({QString(), QString()}));
        const QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"051"_qs);
        QCOMPARE(ClientGetTagValue(stored, u"姓名"_qs), u"冯十一"_qs);
        QVERIFY2(!stored.contains(u"<参加工作>"_qs), qPrintable(stored));
        QVERIFY2(!stored.contains(u"<生日>"_qs), qPrintable(stored));
        const QString issues = ClientGetTagValue(stored, u"物资领用"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(issues, u"01"_qs), u"物资品种"_qs), u"工作服"_qs);
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(issues, u"01"_qs), u"结算日期"_qs), QString());
        QCOMPARE(ClientGetTagValue(ClientGetTagValue(issues, u"02"_qs), u"结算日期"_qs), u"2026-04-01"_qs);
        QCOMPARE(ApiDeleteRecord(DetailFile(), u"甲部"_qs, u"051"_qs) | ApiDeleteRecord(BriefFile(), u"甲部"_qs, u"051"_qs),
                 0);
    }

    // A card opened and closed with Yes but nothing changed is not stored
    // again: no write, no success message, no log record. The camera button
    // on a machine without a camera keeps the stored photo.
    void unchangedCardAndCameraWithoutCamera()
    {
        QString stored = ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs);
        stored = ClientSetTagValue(stored, u"照片"_qs, u"张一001.jpg"_qs);
        QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"001"_qs, stored), 0);
        FrmYgxx w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        w.YgxxQd()->setRow(1);
        w.YgxxQd_Click(1, 1);
        const QByteArray before = server.readBytes(u"Ygxx/Ygxx.QEX"_qs);
        const qsizetype logged = env.log.size();
        const qsizetype messages = env.messages.size();
        operate([](frmManRecord &card) { card.CmdShX_Click(); }, Prompt::Yes);
        w.CmdModify_Click();
        QCOMPARE(server.readBytes(u"Ygxx/Ygxx.QEX"_qs), before);
        QCOMPARE(env.log.size(), logged);
        QCOMPARE(env.messages.size(), messages);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs), u"照片"_qs), u"张一001.jpg"_qs);

        // With a change, the photo link stays too.
        w.YgxxQd()->setRow(1);
        w.YgxxQd_Click(1, 1);
        operate([](frmManRecord &card) {
            card.CmdShX_Click();
            card.setInputText(u"YgXm"_qs, u"张二一"_qs);
        }, Prompt::Yes);
        w.CmdModify_Click();
        const QString after = ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs);
        QCOMPARE(ClientGetTagValue(after, u"姓名"_qs), u"张二一"_qs);
        QCOMPARE(ClientGetTagValue(after, u"照片"_qs), u"张一001.jpg"_qs);
    }

    // The list's 查询 runs the record card's query: its result columns, the
    // sub-record window over the record's lists, hits over every department;
    // 离职 runs the card's departed-staff query.
    void listQueriesAreTheCardQueries()
    {
        EmployeeQuery::InstallListQueries();
        CmnQuery::instance().modalDisplay().setDriver([](QWidget &q) {
            static_cast<CmnQuery &>(q).setTag(
                u"<记录查询条件><00><关系></关系><对象>职务</对象><条件>等于</条件><目标>职员</目标></00></记录查询条件>"_qs);
            q.hide();
        });
        QStringList subLists;
        CmnSubQuery::instance().modalDisplay().setDriver([&subLists](QWidget &w) {
            const QComboBox *lists = static_cast<CmnSubQuery &>(w).FlmcQd();
            for (int i = 0; i < lists->count(); ++i)
                subLists << lists->itemText(i);
            w.hide();
        });
        QList<QStringList> shown;
        CmnGrd::instance().modalDisplay().setDriver([&shown](QWidget &g) {
            shown << GridCells(*static_cast<CmnGrd &>(g).Grd());
            g.hide();
        });
        FrmYgxx w;
        w.Scancmd_Click();
        QCOMPARE(subLists.size(), 8);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].mid(0, 60), EmployeeQuery::CurrentResultHeaders());
        QCOMPARE(shown[1].value(0), u"001"_qs);

        Prompt::clearHistory();
        shown.clear();
        w.HistCmd_Click();
        QVERIFY(shown.isEmpty());
        QCOMPARE(Prompt::last().text, EmployeeQuery::kNothingFound);
        CmnQuery::instance().modalDisplay().setDriver({});
        CmnSubQuery::instance().modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
        FrmYgxx::setStaffQueries({}, {});
    }

    // The card's number box loads another employee; the edit made there is
    // his: it goes onto his stored record, and the employee first opened is
    // neither changed nor offered for deletion.
    void cardSwitchedToAnotherEmployeeSavesThatEmployee()
    {
        QCOMPARE(StoreEmployee(u"甲部"_qs, u"002"_qs, EmployeeText({{u"编号"_qs, u"002"_qs}, {u"姓名"_qs, u"李二"_qs}, {u"所在部门"_qs, u"甲部"_qs}, {u"职务"_qs, u"工人"_qs}, {u"籍贯"_qs, u"江苏"_qs}})), 0);
        const QString firstBefore = ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs);
        FrmYgxx w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(u"甲部"_qs));
        w.ComBm_Click();
        int row = 1;
        while (row < w.YgxxQd()->Rows() && !RowHolds(*w.YgxxQd(), row, u"001"_qs))
            ++row;
        QVERIFY(row < w.YgxxQd()->Rows());
        w.YgxxQd()->setRow(row);
        w.YgxxQd_Click(row, 1);
        operate([](frmManRecord &card) {
            card.setInputText(u"YgBh"_qs, u"002"_qs);
            card.YgBh_LostFocus();
            QCOMPARE(card.inputText(u"YgXm"_qs), u"李二"_qs);
            card.setInputText(u"YgXm"_qs, u"李二二"_qs);
            // Meanwhile another station changes his record.
            QString now = ApiReadRecord(DetailFile(), u"甲部"_qs, u"002"_qs);
            QCOMPARE(ApiModifyRecord(DetailFile(), u"甲部"_qs, u"002"_qs, ClientSetTagValue(now, u"籍贯"_qs, u"浙江"_qs)), 0);
        }, Prompt::Yes);
        Prompt::clearHistory();
        w.CmdModify_Click();
        for (const Prompt::Shown &shown : Prompt::history())
            QVERIFY2(!shown.text.contains(u"删除原有的员工信息"_qs), qPrintable(shown.text));
        QCOMPARE(ApiReadRecord(DetailFile(), u"甲部"_qs, u"001"_qs), firstBefore);
        const QString second = ApiReadRecord(DetailFile(), u"甲部"_qs, u"002"_qs);
        QCOMPARE(ClientGetTagValue(second, u"姓名"_qs), u"李二二"_qs);
        QCOMPARE(ClientGetTagValue(second, u"职务"_qs), u"工人"_qs);
        QCOMPARE(ClientGetTagValue(second, u"籍贯"_qs), u"浙江"_qs);
        QCOMPARE(ClientGetTagValue(ApiReadRecord(BriefFile(), u"甲部"_qs, u"002"_qs), u"姓名"_qs), u"李二二"_qs);
    }
};

QTEST_MAIN(TestRecordHandover)
#include "test_record_handover.moc"
