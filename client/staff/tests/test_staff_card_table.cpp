// The doors' card table after an employee change made on this station's own
// staff window: the card is decided by the new table as soon as the save
// returns, with the table's own look at the file stopped, so nothing but
// the save itself can have brought it up to date.
#include "StaffTestSupport.h"
#include "StandInEditor.h"

#include <CommonSub.h>
#include <FlexGrid.h>
#include <FrmYgxx.h>
#include <ScanTable.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

const QString kDepartment = QStringLiteral("甲部");

QString Employee(const QString &number, const QString &name, const QString &card)
{
    return EmployeeText({{u"编号"_qs, number},
                         {u"工号"_qs, number},
                         {u"姓名"_qs, name},
                         {u"所在部门"_qs, kDepartment},
                         {u"职务"_qs, u"职员"_qs},
                         {u"识别卡号"_qs, card}});
}

// Who the door lets in with the card: "" for nobody.
QString DoorOpensFor(const QString &card)
{
    ScanTable::Found f;
    ScanTable::instance().ScanCardByCode(card, f);
    return f.Xm;
}

} // namespace

class StaffCardTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        QVERIFY(StartStaffServer(server));
        QCOMPARE(AddDepartment(kDepartment), 0);
        QCOMPARE(StoreEmployee(kDepartment, u"001"_qs, Employee(u"001"_qs, u"张一"_qs, u"66000001"_qs)), 0);
        ScanTable &table = ScanTable::instance();
        table.clear();
        table.startFollowing(BriefFile());
        QTRY_VERIFY_WITH_TIMEOUT(table.built(), 5000);
        auto *follow = QCoreApplication::instance()->findChild<QTimer *>(u"CardTableFollow"_qs);
        QVERIFY(follow);
        follow->stop();
    }
    void cleanupTestCase()
    {
        FrmYgxx::setEditorFactory({});
        ShellEnv::setCurrent(nullptr);
        server.stop();
    }

    // Each row starts from an employee with a card the door knows, changes
    // him through the list window, and asks the door at once.
    void doorDecidesByTheSavedChange_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field"); // changed by the edit
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("oldCardOpens");
        QTest::addColumn<QString>("newCard"); // opens after the change
        QTest::newRow("card number changed") << u"modify"_qs << u"识别卡号"_qs << u"66000102"_qs << false
                                             << u"66000102"_qs;
        QTest::newRow("departed") << u"modify"_qs << u"状态"_qs << u"离职"_qs << false << QString();
        QTest::newRow("name changed, card kept") << u"modify"_qs << u"姓名"_qs << u"李二"_qs << true << QString();
        QTest::newRow("deleted") << u"delete"_qs << QString() << QString() << false << QString();
        QTest::newRow("another added") << u"add"_qs << QString() << QString() << true << u"66000105"_qs;
    }
    void doorDecidesByTheSavedChange()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, oldCardOpens);
        QFETCH(QString, newCard);
        // A number and a card of the row's own, known to the door before.
        static int serial = 10;
        const QString number = QString::number(++serial).rightJustified(3, u'0');
        const QString card = u"660000"_qs + number.right(2);
        QCOMPARE(StoreEmployee(kDepartment, number, Employee(number, u"王"_qs + number, card)), 0);
        ScanTable::instance().clear();
        QVERIFY(ScanTable::instance().follow(BriefFile()));
        QVERIFY(!DoorOpensFor(card).isEmpty());
        Prompt::clearHistory();

        FrmYgxx w;
        w.ComBm()->setCurrentIndex(w.ComBm()->findText(kDepartment));
        w.ComBm_Click();
        const auto chooseRow = [&] {
            const FlexGrid &g = *w.YgxxQd();
            int row = 1;
            while (row < g.Rows() && g.TextMatrix(row, FindColumn(g, u"编号"_qs)) != number)
                ++row;
            w.YgxxQd()->setRow(row);
            w.YgxxQd_Click(row, 1);
            return w.TxtBh()->text() == number;
        };
        if (action == u"modify") {
            FrmYgxx::setEditorFactory(StandInFactory([&](StandInEditor &e) {
                e.type(ClientSetTagValue(e.loaded, field, value));
                e.closeEditor(true);
            }));
            QVERIFY(chooseRow());
            w.CmdModify_Click();
        } else if (action == u"delete") {
            QVERIFY(chooseRow());
            w.CmdDel_Click();
            QVERIFY(ClassifyReply(ApiReadRecord(BriefFile(), kDepartment, number)) == ReplyKind::Missing);
        } else {
            const QString added = QString::number(serial + 50);
            FrmYgxx::setEditorFactory(StandInFactory([&](StandInEditor &e) {
                e.type(Employee(added, u"赵"_qs + added, newCard));
                e.closeEditor(true);
            }));
            Prompt::scriptAnswers({Prompt::Yes}); // table mode
            w.CmdAdd_Click();
        }
        // No event runs between the save and these questions.
        QCOMPARE(!DoorOpensFor(card).isEmpty(), oldCardOpens);
        if (!newCard.isEmpty())
            QVERIFY2(!DoorOpensFor(newCard).isEmpty(), qPrintable(newCard));
        if (field == u"姓名")
            QCOMPARE(DoorOpensFor(card), value);
        for (const Prompt::Shown &s : Prompt::history())
            QVERIFY2(s.title != u"错误提示", qPrintable(s.text));
    }

private:
    TestStaffEnv env;
    ServerFixture server;
};

QTEST_MAIN(StaffCardTableTest)
#include "test_staff_card_table.moc"
