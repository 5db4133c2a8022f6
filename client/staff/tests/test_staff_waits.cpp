// The staff windows while a handler waits for a slow server: the window is
// closed, the action pressed again or another department picked in the
// middle of it. The server's files afterwards must be those of one
// undisturbed run, what the window shows must come from one department, and
// the program must still be running.
#include "StaffTestSupport.h"

#include <CommonSub.h>
#include <DatabaseFiles.h>
#include <DelayRelay.h>
#include <ClientThroughRelay.h>
#include <WaitRun.h>
#include <FlexGrid.h>
#include <FlmcFrm.h>
#include <FrmYgxx.h>
#include <StaffWidgets.h>
#include <frmBm.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kDelayMs = 150;
// Deleted employees are kept in the history under a name drawn from the
// clock: two runs draw it at different moments.
const QRegularExpression kStamp(QStringLiteral("\\d{12}"));

enum class Handler { AddDepartment, DeleteDepartment, SaveCategory, DeleteEmployee, ListDepartment, Roster, Staffing };
enum class Action { None, Close, PressAgain, OtherDepartment };

QString Employee(const QString &number, const QString &name, const QString &department, const QString &post)
{
    return EmployeeText({{u"编号"_qs, number},
                         {u"工号"_qs, u"G"_qs + number},
                         {u"姓名"_qs, name},
                         {u"所在部门"_qs, department},
                         {u"职务"_qs, post}});
}

bool LayStaff()
{
    ApiCreateDatabase(CategoryFile());
    bool ok = ApiModifyRecord(CategoryFile(), u"部门名称"_qs, u"记录01"_qs, u"<内容>甲部</内容>"_qs) == 0
              && ApiModifyRecord(CategoryFile(), u"岗位定义"_qs, u"记录01"_qs, u"<内容>职员</内容>"_qs) == 0;
    for (const QString &d : {u"甲部"_qs, u"乙部"_qs, u"空部"_qs})
        ok = ok && AddDepartment(d) == 0;
    for (int i = 1; i <= 4; ++i) {
        const QString n = QStringLiteral("00%1").arg(i);
        ok = ok && StoreEmployee(u"甲部"_qs, n, Employee(n, u"甲"_qs + n, u"甲部"_qs, u"职员"_qs)) == 0;
        const QString m = QStringLiteral("10%1").arg(i);
        ok = ok && StoreEmployee(u"乙部"_qs, m, Employee(m, u"乙"_qs + m, u"乙部"_qs, u"经理"_qs)) == 0;
    }
    return ok;
}

QStringList Column(const FlexGrid &grid, const QString &title)
{
    QStringList cells;
    const int col = FindColumn(grid, title);
    for (int r = 1; r < grid.Rows() && col >= 0; ++r)
        cells << grid.TextMatrix(r, col);
    return cells;
}

using Outcome = WaitRunOutcome;

} // namespace

class TestStaffWaits : public QObject
{
    Q_OBJECT

    TestStaffEnv m_env;
    QHash<Handler, Outcome> m_clean;

    Outcome run(Handler handler, Action action, int at)
    {
        Outcome out;
        ServerFixture server;
        if (!server.writeText(u"USER.QEX"_qs, kStaffOperators) || !server.start())
            return {u"server did not start"_qs};
        DelayRelay relay(server.port());
        out.error = LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs);
        if (!out.error.isEmpty())
            return out;
        if (!LayStaff())
            return {u"staff files not laid"_qs};
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

        QWidget *w = nullptr;
        FrmYgxx *list = nullptr;
        QAbstractButton *start = nullptr;
        QComboBox *picker = nullptr;
        QStringList shown;
        switch (handler) {
        case Handler::AddDepartment: {
            auto *bm = new frmBm;
            bm->Bmmc()->setText(u"新部门"_qs);
            bm->Timer1_Timer();
            start = bm->CmdAddBm();
            w = bm;
            break;
        }
        case Handler::DeleteDepartment: {
            auto *bm = new frmBm;
            bm->Bmqd()->setRow(int(Column(*bm->Bmqd(), u"部门名称"_qs).indexOf(u"空部"_qs)) + 1);
            bm->Timer1_Timer();
            start = bm->CmdDelBm();
            w = bm;
            break;
        }
        case Handler::SaveCategory: {
            auto *flmc = new FlmcFrm;
            flmc->FlmcQd()->setCurrentIndex(flmc->FlmcQd()->findText(u"岗位定义"_qs));
            flmc->FlmcQd_Click();
            flmc->FlxxQd()->setTextMatrix(1, 1, u"工程师"_qs);
            flmc->FlxxQd()->setTag(u"修改"_qs);
            flmc->Timer1_Timer();
            start = flmc->CmdSave();
            picker = flmc->FlmcQd();
            w = flmc;
            break;
        }
        default:
            list = new FrmYgxx;
            list->setTableShower(
                [&shown](FlexGrid &table, const QString &, QWidget *) { shown = Column(table, u"所在部门"_qs); });
            picker = list->ComBm();
            w = list;
            if (handler != Handler::ListDepartment) {
                list->ComBm()->setCurrentIndex(list->ComBm()->findText(u"甲部"_qs));
                list->ComBm_Click();
            }
            if (handler == Handler::DeleteEmployee) {
                list->YgxxQd()->setRow(1);
                list->YgxxQd_Click(1, 1);
                start = list->CmdDel();
            } else if (handler == Handler::Roster) {
                list->Timer1_Timer();
                start = list->CmdPrint();
            } else if (handler == Handler::Staffing) {
                start = list->Tj_cmd();
            }
            break;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> window(w);
        w->show();

        out.before = DatabaseFiles(server, kStamp);
        // Every record the handler reads comes from the server, none from
        // what the preparation left in the read buffer.
        ResetCommandCaches();
        ActOnRequest(relay, action == Action::None ? 0 : at, [&, window] {
            if (!window)
                return;
            if (action == Action::Close)
                window->close();
            else if (action == Action::PressAgain)
                QTest::mouseClick(start, Qt::LeftButton);
            else if (action == Action::OtherDepartment && picker)
                QTest::keyClick(picker, Qt::Key_Down);
        });
        relay.setDelay(kDelayMs);
        if (start) {
            QTest::mouseClick(start, Qt::LeftButton);
        } else {
            // 甲部 picked by keyboard starts the listing.
            picker->setCurrentIndex(-1);
            QTest::keyClick(picker, Qt::Key_Down);
        }
        EndDelays(relay);
        out.windowGone = window.isNull();
        // The departments of the list's rows, then those of the table shown.
        if (!out.windowGone && list)
            out.shown = Column(*list->YgxxQd(), u"所在部门"_qs);
        out.shown << u"|"_qs << shown;
        delete window.data();
        out.after = DatabaseFiles(server, kStamp);
        server.stop();
        return out;
    }

private slots:
    void initTestCase() { ShellEnv::setCurrent(&m_env); }
    void cleanupTestCase() { ShellEnv::setCurrent(nullptr); }

    void actionDuringTheWaitLeavesOneRunsData_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("writes");
        for (int at : {1, 2}) {
            QTest::addRow("department add, closed at request %d", at)
                << Handler::AddDepartment << Action::Close << at << true;
            QTest::addRow("department add, pressed again at request %d", at)
                << Handler::AddDepartment << Action::PressAgain << at << true;
        }
        QTest::newRow("department delete, closed") << Handler::DeleteDepartment << Action::Close << 1 << true;
        QTest::newRow("department delete, pressed again")
            << Handler::DeleteDepartment << Action::PressAgain << 1 << true;
        QTest::newRow("category save, closed") << Handler::SaveCategory << Action::Close << 1 << true;
        QTest::newRow("category save, pressed again") << Handler::SaveCategory << Action::PressAgain << 1 << true;
        QTest::newRow("category save, another category")
            << Handler::SaveCategory << Action::OtherDepartment << 1 << true;
        QTest::newRow("employee delete, closed at the read")
            << Handler::DeleteEmployee << Action::Close << 1 << true;
        QTest::newRow("employee delete, closed in the delete")
            << Handler::DeleteEmployee << Action::Close << 3 << true;
        QTest::newRow("employee delete, another department")
            << Handler::DeleteEmployee << Action::OtherDepartment << 1 << true;
        QTest::newRow("listing, closed") << Handler::ListDepartment << Action::Close << 2 << false;
        QTest::newRow("listing, another department")
            << Handler::ListDepartment << Action::OtherDepartment << 2 << false;
        QTest::newRow("roster, closed") << Handler::Roster << Action::Close << 1 << false;
        QTest::newRow("roster, another department") << Handler::Roster << Action::OtherDepartment << 1 << false;
        QTest::newRow("staffing table, closed") << Handler::Staffing << Action::Close << 1 << false;
        QTest::newRow("staffing table, pressed again") << Handler::Staffing << Action::PressAgain << 1 << false;
    }

    void actionDuringTheWaitLeavesOneRunsData()
    {
        const WaitRunOutcome *clean = CheckRowAgainstCleanRun(
            m_clean, Action::None, Action::Close,
            [this](Handler handler, Action action, int at) { return run(handler, action, at); });
        QFETCH(Handler, handler);
        if (clean && handler == Handler::Roster)
            QCOMPARE(clean->shown, QStringList(4, u"甲部"_qs) << u"|"_qs << QStringList(4, u"甲部"_qs));
    }
};

QTEST_MAIN(TestStaffWaits)
#include "test_staff_waits.moc"
