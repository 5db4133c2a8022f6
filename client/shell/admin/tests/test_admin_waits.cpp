// The operator accounts window and the workday calendar while a handler
// waits for a slow server: the window is closed, brought to the front again
// through its menu entry, the action pressed again or the calendar reloaded
// by the settings window's timer in the middle of it. The server's files
// afterwards must be those of one undisturbed run, and the program must still
// be running.
#include "AdminTestServer.h"

#include <AdminFeatures.h>
#include <DatabaseFiles.h>
#include <DatabaseTreeWidget.h>
#include <DelayRelay.h>
#include <ClientThroughRelay.h>
#include <WaitRun.h>
#include <FeatureRegistry.h>
#include <NetShellServer.h>
#include <ParaFrm.h>
#include <Userfrm.h>
#include <WaitScope.h>
#include <WorkdayCalendar.h>
#include <loginfrm.h>

#include <Clock.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kDelayMs = 150;

enum class Handler { SaveOperators, OpenOperators, SaveCalendar };
enum class Action { None, Close, PressAgain, BringToFront, Reload };

using Outcome = WaitRunOutcome;

QStringList Selected(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected())
            out << list.item(i)->text();
    return out;
}

} // namespace

class TestAdminWaits : public QObject
{
    Q_OBJECT

    QHash<Handler, Outcome> m_clean;

    // One run of the handler on a fresh server behind a relay that holds
    // each reply; `action` runs once while the reply to the `at`-th request
    // of the handler is held (at 0: before the handler, after the operator
    // has been picked).
    Outcome run(Handler handler, Action action, int at)
    {
        Outcome out;
        ServerFixture server;
        if (!server.writeText(u"Ygxx/YgJmxx.qex"_qs, u"<库说明>\r\n</库说明>\r\n<财务部>\r\n</财务部>\r\n"_qs)
            || !server.writeText(u"USER.QEX"_qs, kTestOperators) || !server.start())
            return {u"server did not start"_qs};
        DelayRelay relay(server.port());
        out.error = LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs);
        if (!out.error.isEmpty())
            return out;
        // The calendar's picker refuses past days; its days lie in 2006.
        Clock::setSource([] { return QDateTime(QDate(2006, 1, 1), QTime(8, 0)); });
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });

        ParaFrm para;
        para.setValue(u"YgxxPath"_qs, u"Ygxx\\"_qs);
        para.setValue(u"YgJmxx"_qs, u"YgJmxx.qex"_qs);
        para.setValue(u"DeptMax"_qs, u"100"_qs);
        NetShellServer net;
        loginfrm login(para, net);
        FeatureRegistry features;
        InstallAdminFeatures(para, login, features);
        auto *calendar = para.workdayPage()->findChild<GzrFrame *>();

        QPointer<QWidget> window;
        QPushButton *start = nullptr;
        Userfrm *form = nullptr;
        const auto bringToFront = [&features] { features.show(u"Userfrm"_qs, nullptr); };
        if (handler == Handler::SaveCalendar) {
            window = &para;
            para.show();
            calendar->Load_GzrDy();
            for (int d = 1; d <= 3; ++d) {
                calendar->Rqsm()->setEditText(u"调休"_qs + QString::number(d));
                calendar->Tsrq()->setDateTime(QDateTime(QDate(2006, 10, d), QTime(9, 0)));
                calendar->Hsxq()->setCurrentIndex(d);
                calendar->AddRq_Click();
            }
            start = calendar->SaveRq();
        } else if (handler == Handler::SaveOperators) {
            bringToFront();
            form = qobject_cast<Userfrm *>(features.window(u"Userfrm"_qs));
            window = form;
            if (!form || !QTest::qWaitFor([form] { return form->treeComplete(); }, 5000))
                return {u"operator tree not loaded"_qs};
            form->QEXTrVw->setCurrentItem(form->QEXTrVw->node(u"操作员定义 CLERK"_qs));
            form->LoadSelectedOperator();
            // The menu entry used again while the window is open.
            if (action == Action::BringToFront && at == 0)
                bringToFront();
            form->UserName->setText(u"老职员"_qs);
            form->CmdModify_Click();
            start = form->CmdFile;
        }

        out.before = DatabaseFiles(server);
        ActOnRequest(relay, action == Action::None ? 0 : at, [&] {
            if (!window)
                return;
            switch (action) {
            case Action::Close:
                window->close();
                break;
            case Action::PressAgain:
                QTest::mouseClick(start, Qt::LeftButton);
                break;
            case Action::BringToFront:
                bringToFront();
                break;
            case Action::Reload:
                // What the settings window's timer does on the load signal.
                para.setGzrDyTag(u"Load"_qs);
                para.Load_GzrDy();
                break;
            case Action::None:
                break;
            }
        });
        relay.setDelay(kDelayMs);
        if (handler == Handler::OpenOperators) {
            bringToFront();
            form = qobject_cast<Userfrm *>(features.window(u"Userfrm"_qs));
            window = form;
            if (!QTest::qWaitFor([&] { return !window || (form->treeComplete() && !IsWaiting(form)); }, 10000))
                out.error = u"the opening did not end"_qs;
        } else {
            QTest::mouseClick(start, Qt::LeftButton);
        }
        EndDelays(relay);
        out.windowGone = window.isNull() || !window->isVisible();
        if (window && form)
            out.shown = Selected(*form->PrivList); // the rights selected afterwards
        out.after = DatabaseFiles(server);
        Wck_comm::destroyInstance();
        server.stop();
        Clock::setSource({});
        return out;
    }

private slots:
    void cleanup() { Clock::setSource({}); }

    void actionDuringTheWaitLeavesOneRunsData_data()
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("writes");
        QTest::newRow("operators, brought to the front before the change")
            << Handler::SaveOperators << Action::BringToFront << 0 << true;
        for (int at : {1, 2}) {
            QTest::addRow("operators save, closed at request %d", at)
                << Handler::SaveOperators << Action::Close << at << true;
            QTest::addRow("operators save, brought to the front at request %d", at)
                << Handler::SaveOperators << Action::BringToFront << at << true;
            QTest::addRow("operators save, pressed again at request %d", at)
                << Handler::SaveOperators << Action::PressAgain << at << true;
        }
        QTest::newRow("operators opening, closed at the file name")
            << Handler::OpenOperators << Action::Close << 1 << false;
        QTest::newRow("operators opening, brought to the front")
            << Handler::OpenOperators << Action::BringToFront << 2 << false;
        for (int at : {1, 3}) {
            QTest::addRow("calendar save, reloaded at request %d", at)
                << Handler::SaveCalendar << Action::Reload << at << true;
            QTest::addRow("calendar save, pressed again at request %d", at)
                << Handler::SaveCalendar << Action::PressAgain << at << true;
            QTest::addRow("calendar save, closed at request %d", at)
                << Handler::SaveCalendar << Action::Close << at << true;
        }
    }

    void actionDuringTheWaitLeavesOneRunsData()
    {
        const WaitRunOutcome *clean = CheckRowAgainstCleanRun(
            m_clean, Action::None, Action::Close,
            [this](Handler handler, Action action, int at) { return run(handler, action, at); });
        QFETCH(Handler, handler);
        if (clean && handler == Handler::SaveOperators) {
            QStringList held = clean->shown;
            held.sort();
            QCOMPARE(held, (QStringList{u"统计查询"_qs, u"考勤登记"_qs}));
        }
    }
};

QTEST_MAIN(TestAdminWaits)
#include "test_admin_waits.moc"
