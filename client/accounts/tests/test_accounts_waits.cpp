// The deposit and materials windows while a handler waits for a slow
// server: the window is closed, the action pressed again or another
// department picked in the middle of it. The server's files afterwards must
// be those of one undisturbed run, and the program must still be running.
#include "AccountsTestEnv.h"
#include "ClientLogin.h"
#include "CmnGrd.h"
#include "NetShellServer.h"
#include "OperationLog.h"
#include "DatabaseFiles.h"
#include "DelayRelay.h"
#include "ClientThroughRelay.h"
#include "WaitRun.h"
#include "FlexGrid.h"
#include "FrmYgWz.h"
#include "FrmYgZm.h"
#include "IssuePanel.h"
#include "Prompt.h"
#include "RecordFields.h"
#include "ServApi.h"
#include "ServApiCommands.h"
#include "ServerFixture.h"
#include "Vouchers.h"

#include <Clock.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 12, 26), QTime(10, 0, 0));
constexpr int kDelayMs = 150;
// Voucher numbers are drawn from the clock: two runs draw them at different
// moments.
const QRegularExpression kVoucherNumber(QStringLiteral("\\d{14}"));

enum class Handler { Post, Statistics, DepositLoad, IssueSave, MaterialsLoad, DepositPrint, MaterialsPrint };
enum class Action { None, Close, PressAgain, OtherDepartment };

using Outcome = WaitRunOutcome;

} // namespace

class TestAccountsWaits : public QObject
{
    Q_OBJECT

    TestEnv m_env;
    int m_calls = 0;
    QHash<Handler, Outcome> m_clean;

    // One run of the handler on a fresh server behind a relay that holds
    // each reply; `action` runs once, while the reply to the `at`-th request
    // of the handler is held.
    Outcome run(Handler handler, Action action, int at)
    {
        Outcome out;
        ServerFixture server;
        if (!LayStaffFiles(server) || !server.start())
            return {u"server did not start"_qs};
        DelayRelay relay(server.port());
        out.error = LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs);
        if (!out.error.isEmpty())
            return out;
        m_calls = 0;
        Clock::setSource([this] { return kNow.addMSecs(2 * m_calls++); });
        Prompt::setScript({});
        // Enough answers for a second run of the handler, had it started.
        Prompt::scriptAnswers({Prompt::Yes, Prompt::Yes, Prompt::Yes});

        NetShellServer net;
        auto log = std::make_shared<OperationLog>(net, [] { return u"KqLogRec\\"_qs; }, [] { return u"管理员"_qs; });
        const bool deposit = handler == Handler::Post || handler == Handler::Statistics
                             || handler == Handler::DepositLoad || handler == Handler::DepositPrint;
        StaffWindow *w = deposit ? static_cast<StaffWindow *>(new FrmYgZm())
                                 : static_cast<StaffWindow *>(new FrmYgWz());
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<StaffWindow> window(w);
        w->show();
        auto *zm = qobject_cast<FrmYgZm *>(w);
        auto *wz = qobject_cast<FrmYgWz *>(w);
        const auto choose = [w](const QString &d) {
            w->ComBm()->setCurrentIndex(w->ComBm()->findText(d));
            emit w->ComBm()->activated(w->ComBm()->currentIndex());
        };

        // What the handler works on, prepared without delay.
        QAbstractButton *start = nullptr;
        QAbstractButton *again = nullptr;
        if (handler == Handler::Post) {
            choose(u"车间"_qs);
            FlexGrid &g = *zm->ZmxxQd();
            g.setRow(1);
            g.setCol(AccountCol::Kk);
            for (QChar ch : u"50\r"_qs) {
                int k = ch.unicode();
                zm->ZmxxQd_KeyPress(k);
            }
            start = again = zm->CmdModify();
        } else if (handler == Handler::Statistics) {
            choose(u"车间"_qs);
            zm->Tj_cmd_Click();
            start = again = zm->TjCmd();
        } else if (handler == Handler::DepositPrint || handler == Handler::MaterialsPrint) {
            // The printout itself is the preview's; what waits is its log row.
            CmnGrd::instance().setPreview([] {});
            // The log record goes to the server through the relay, as the
            // program's shell writes it, so the handler waits for it.
            m_env.onLog = [log](const QString &cz, const QString &bz) { log->SaveLogRec(cz, bz); };
            choose(u"车间"_qs);
            w->CmdPrint()->setEnabled(true);
            start = again = w->CmdPrint();
        } else if (handler == Handler::IssueSave) {
            choose(u"车间"_qs);
            wz->WzFrm()->OpenFor(u"车间"_qs, u"001"_qs, u"张三"_qs);
            wz->WzFrm()->WzQd()->setRow(1);
            wz->WzFrm()->DelWz_Click();
            start = again = wz->WzFrm()->ExitCmd();
        }

        out.before = DatabaseFiles(server, kVoucherNumber);
        ActOnRequest(relay, action == Action::None ? 0 : at, [&, window] {
            if (!window)
                return;
            switch (action) {
            case Action::Close:
                window->close();
                break;
            case Action::PressAgain:
                QTest::mouseClick(again, Qt::LeftButton);
                break;
            case Action::OtherDepartment:
                QTest::keyClick(window->ComBm(), Qt::Key_Down);
                break;
            case Action::None:
                break;
            }
        });
        relay.setDelay(kDelayMs);
        if (start) {
            QTest::mouseClick(start, Qt::LeftButton);
        } else {
            // A department picked by keyboard starts the load.
            w->ComBm()->setFocus();
            w->ComBm()->setCurrentIndex(-1);
            QTest::keyClick(w->ComBm(), Qt::Key_Down);
        }
        EndDelays(relay);
        CmnGrd::instance().setPreview({});
        m_env.onLog = {};
        out.windowGone = window.isNull();
        delete window.data();
        out.after = DatabaseFiles(server, kVoucherNumber);
        server.stop();
        return out;
    }

private slots:
    void cleanupTestCase() { Clock::setSource({}); }

    void actionDuringTheWaitLeavesOneRunsData_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("writes");
        // The posting reads the balance, looks the number up, stores the
        // voucher, then reads and rewrites the employee's record.
        for (int at : {1, 3, 4}) {
            QTest::addRow("posting, closed at request %d", at) << Handler::Post << Action::Close << at << true;
            QTest::addRow("posting, pressed again at request %d", at)
                << Handler::Post << Action::PressAgain << at << true;
        }
        QTest::newRow("posting, another department") << Handler::Post << Action::OtherDepartment << 2 << true;
        QTest::newRow("statistics, closed") << Handler::Statistics << Action::Close << 1 << false;
        QTest::newRow("statistics, pressed again") << Handler::Statistics << Action::PressAgain << 1 << false;
        QTest::newRow("deposit load, closed") << Handler::DepositLoad << Action::Close << 2 << false;
        QTest::newRow("deposit load, another department")
            << Handler::DepositLoad << Action::OtherDepartment << 2 << false;
        QTest::newRow("issue save, closed at the read") << Handler::IssueSave << Action::Close << 1 << true;
        QTest::newRow("issue save, closed at the write") << Handler::IssueSave << Action::Close << 2 << true;
        QTest::newRow("issue save, pressed again") << Handler::IssueSave << Action::PressAgain << 1 << true;
        // A print reads nothing; it logs what it printed.
        for (Handler print : {Handler::DepositPrint, Handler::MaterialsPrint}) {
            const char *name = print == Handler::DepositPrint ? "deposit" : "materials";
            QTest::addRow("%s print, closed", name) << print << Action::Close << 1 << true;
            QTest::addRow("%s print, pressed again", name) << print << Action::PressAgain << 1 << true;
        }
        QTest::newRow("materials load, closed") << Handler::MaterialsLoad << Action::Close << 2 << false;
        QTest::newRow("materials load, another department")
            << Handler::MaterialsLoad << Action::OtherDepartment << 2 << false;
    }

    void actionDuringTheWaitLeavesOneRunsData()
    {
        const WaitRunOutcome *clean = CheckRowAgainstCleanRun(
            m_clean, Action::None, Action::Close,
            [this](Handler handler, Action action, int at) { return run(handler, action, at); });
        Q_UNUSED(clean);
    }
};

QTEST_MAIN(TestAccountsWaits)
#include "test_accounts_waits.moc"
