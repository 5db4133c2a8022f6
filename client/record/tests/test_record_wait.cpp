// The employee list and its record card against the real server behind a
// relay that holds every reply: what the operator does while the card waits
// (closes it while it switches to another employee) leaves the employee
// files exactly as the same steps taken one after the other.
#include <CardEditor.h>
#include <FrmYgxx.h>
#include <frmManRecord.h>

#include "StaffTestSupport.h"

#include <DelayRelay.h>
#include <StoredText.h>
#include <FlexGrid.h>
#include <WaitScope.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kDelayMs = 80;

QString PlainPath(QString path)
{
    return path.replace(u'\\', u'/');
}

frmManRecord *ShownCard()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *card = qobject_cast<frmManRecord *>(w); card && card->isVisible())
            return card;
    return nullptr;
}

} // namespace

class TestRecordWait : public QObject
{
    Q_OBJECT

    TestStaffEnv env;

    // One run on a fresh server: 张一 (001) is opened for a change, 002 is
    // typed into the card's number and the focus leaves it, so the card
    // switches to 李二; the card is closed with `answer`, during the switch
    // or after it. The employee files afterwards.
    QMap<QString, QString> run(bool closeDuringSwitch, Prompt::Button answer, QStringList &faults)
    {
        ServerFixture server;
        if (!server.writeText(u"USER.QEX"_qs, kStaffOperators) || !server.start()) {
            faults << u"server did not start"_qs;
            return {};
        }
        DelayRelay relay(server.port());
        relay.setDelay(0);
        if (relay.listen() == 0
            || ApiConnect(u"127.0.0.1"_qs, relay.port()) != 0
            || ApiLogin(u"ADMIN"_qs, u"pw"_qs) != kLoginAccepted) {
            faults << u"no login through the relay"_qs;
            return {};
        }
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        Prompt::clearHistory();
        ApiCreateDatabase(CategoryFile());
        ApiModifyRecord(CategoryFile(), u"部门名称"_qs, u"记录01"_qs, u"<内容>甲部</内容>"_qs);
        AddDepartment(u"甲部"_qs);
        for (const auto &[bh, xm] : {std::pair{u"001"_qs, u"张一"_qs}, std::pair{u"002"_qs, u"李二"_qs}})
            StoreEmployee(u"甲部"_qs, bh,
                          EmployeeText({{u"编号"_qs, bh}, {u"姓名"_qs, xm}, {u"所在部门"_qs, u"甲部"_qs},
                                        {u"职务"_qs, u"职员"_qs}}));

        FrmYgxx list;
        list.ComBm()->setCurrentIndex(list.ComBm()->findText(u"甲部"_qs));
        list.ComBm_Click();
        FlexGrid &rows = *list.YgxxQd();
        int row = 0;
        for (int r = 1; r < rows.Rows() && !row; ++r)
            for (int c = 0; c < rows.Cols() && !row; ++c)
                if (rows.TextMatrix(r, c) == u"张一"_qs)
                    row = r;
        rows.setRow(row);
        list.YgxxQd_Click(row, 1);

        bool closeRefused = false, acted = false;
        QString shownName;
        auto *timer = new QTimer;
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, timer, [&, timer] {
            frmManRecord *card = ShownCard();
            if (!card)
                return;
            timer->stop();
            timer->deleteLater();
            shownName = card->inputText(u"YgXm"_qs);
            card->setInputText(u"YgBh"_qs, u"002"_qs);
            relay.setDelay(kDelayMs);
            QMetaObject::Connection seen;
            if (closeDuringSwitch)
                seen = connect(&relay, &DelayRelay::requestSeen, card, [&, card] {
                    QTimer::singleShot(kDelayMs / 2, card, [&, card] {
                        if (acted || !IsWaiting(card))
                            return;
                        acted = true;
                        Prompt::scriptAnswers({answer});
                        closeRefused = !card->close() && card->isVisible();
                    });
                });
            card->YgBh_LostFocus();
            disconnect(seen);
            relay.setDelay(0);
            if (!closeDuringSwitch) {
                Prompt::scriptAnswers({answer});
                card->close();
            }
        });
        timer->start();
        list.CmdModify_Click();

        if (shownName != u"张一"_qs)
            faults << u"the card did not show 张一: "_qs + shownName;
        if (closeDuringSwitch && !acted)
            faults << u"the switch never waited"_qs;
        if (closeDuringSwitch && !closeRefused)
            faults << u"the card closed in the middle of the switch"_qs;
        if (ShownCard())
            faults << u"the card is still open"_qs;
        // The program still talks to the server.
        if (ApiListItems(DetailFile(), 1).isEmpty())
            faults << u"the client lost the server"_qs;
        QMap<QString, QString> files;
        for (const QString &f : {DetailFile(), BriefFile()})
            files.insert(f, WithoutCreationStamp(server.readText(PlainPath(f))));
        return files;
    }

private slots:
    void initTestCase()
    {
        ShellEnv::setCurrent(&env);
        FrmYgxx::setEditorFactory(CardEditorFactory());
    }

    void cleanupTestCase()
    {
        FrmYgxx::setEditorFactory({});
        ShellEnv::setCurrent(nullptr);
    }

    void closeDuringSwitch_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("close with No") << int(Prompt::No);
        QTest::newRow("close with Yes") << int(Prompt::Yes);
    }

    void closeDuringSwitch()
    {
        QFETCH(int, answer);
        QStringList faults;
        const QMap<QString, QString> clean = run(false, Prompt::Button(answer), faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
        const QMap<QString, QString> got = run(true, Prompt::Button(answer), faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
        QCOMPARE(got.keys(), clean.keys());
        for (const QString &f : clean.keys())
            QCOMPARE(got.value(f), clean.value(f));
        if (answer == int(Prompt::No)) {
            // Declining keeps both employees as they were.
            const QString detail = got.value(DetailFile());
            QVERIFY(detail.contains(u"张一"_qs));
            QVERIFY(detail.contains(u"李二"_qs));
        }
    }
};

QTEST_MAIN(TestRecordWait)
#include "test_record_wait.moc"
