#include "../../shell/tests/ShellTestEnv.h"

#include <EmployeeRecord.h>
#include <FlexGrid.h>
#include <Prompt.h>
#include <RecordRules.h>
#include <frmManRecord.h>

#include <ClientLogin.h>
#include <ClientTagText.h>
#include <ServApi.h>
#include <ServApiCommands.h>
#include <InputMethodText.h>
#include <ServerFixture.h>
#include <WorkFolder.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace EmployeeRecord;

// The record card on a desktop, as the operator types into it: the real
// server on loopback, a real window with the keyboard focus.
namespace {

const QString kOperators = u"<库说明>\r\n</库说明>\r\n<操作员定义>\r\n"
                           "  <ADMIN>\r\n<姓名>管理员</姓名>\r\n<密码>pw</密码>\r\n<岗位码>用户管理</岗位码>\r\n  </ADMIN>\r\n"
                           "</操作员定义>\r\n"_qs;
const QString kZhang = u"<编号>001</编号>\r\n<工号>001</工号>\r\n<姓名>张三</姓名>\r\n<所在部门>财务部</所在部门>"_qs;
const QString kLi = u"<编号>012</编号>\r\n<工号>012</工号>\r\n<姓名>李四</姓名>\r\n<所在部门>技术部</所在部门>"_qs;

QString item(const QString &name, const QString &record, const QString &value)
{
    return u'<' + name + u">\r\n  <"_qs + record + u'>' + value + u"</"_qs + record + u">\r\n</"_qs + name
        + u">\r\n"_qs;
}

} // namespace

class TestRecordDesktop : public QObject
{
    Q_OBJECT

    ServerFixture server;
    QTemporaryDir work;
    TestShellEnv env;

    std::unique_ptr<frmManRecord> shownCard(const QString &record)
    {
        auto w = std::make_unique<frmManRecord>();
        w->setLogWriter([](const QString &, const QString &) {});
        w->setMessenger([](const QString &, const QString &) {});
        w->ctl<QLineEdit>(u"Luru"_qs)->setText(u"管理员"_qs);
        if (!record.isEmpty()) {
            w->setTag(record);
            w->SetYgxx(record);
        } else {
            w->setTag(u" "_qs);
        }
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            return nullptr;
        return w;
    }

    // Clicks into a box, replaces its text by typing and leaves it with Tab.
    static void typeInto(QLineEdit *box, const QString &text, bool leave = true)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        // Chinese comes from the input method, composed and then committed.
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin) {
            QTest::keyClicks(box, text);
        } else {
            ComposeText(box, text);
            CommitText(box, text);
        }
        if (leave) {
            QTest::keyClick(box, Qt::Key_Tab);
            QTRY_VERIFY(!box->hasFocus());
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        QVERIFY(work.isValid());
        WorkFolder::setPath(work.path());
        const QString head = u"<库说明>\r\n</库说明>\r\n"_qs;
        QVERIFY(server.writeText(u"USER.QEX"_qs, kOperators));
        QVERIFY(server.writeText(u"Ygxx/Ygxx.QEX"_qs,
                                 head + item(u"财务部"_qs, u"001"_qs, kZhang) + item(u"技术部"_qs, u"012"_qs, kLi)));
        QVERIFY(server.writeText(u"Ygxx/YgJmxx.QEX"_qs,
                                 head + item(u"财务部"_qs, u"001"_qs, kZhang) + item(u"技术部"_qs, u"012"_qs, kLi)));
        QVERIFY(server.start());
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        SetResponseTimeoutMs(5000);
        QCOMPARE(ApiConnect(u"127.0.0.1"_qs, server.port()), 0);
        QCOMPARE(ApiLogin(u"ADMIN"_qs, u"pw"_qs), kLoginAccepted);
    }

    void init()
    {
        Prompt::clearHistory();
        Prompt::scriptAnswers({});
    }

    // Typing another employee's number into 编号 loads that employee; over
    // edits not handed back yet the card asks first, and No keeps the card
    // with its own number.
    void typedNumberOfAnotherEmployee_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedStaffNumber");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::newRow("unchanged card, no question") << kZhang << QString() << QString() << int(Prompt::No) << false
                                                     << u"李四"_qs << u"012"_qs;
        QTest::newRow("edited name, No keeps it") << kZhang << u"张三丰"_qs << QString() << int(Prompt::No) << true
                                                  << u"张三丰"_qs << u"001"_qs;
        QTest::newRow("edited name, Yes loads") << kZhang << u"张三丰"_qs << QString() << int(Prompt::Yes) << true
                                                << u"李四"_qs << u"012"_qs;
        QTest::newRow("edited 工号, No keeps it") << kZhang << QString() << u"A-7"_qs << int(Prompt::No) << true
                                                 << u"张三"_qs << u"001"_qs;
        QTest::newRow("new card with a name, No keeps it") << QString() << u"王五"_qs << QString() << int(Prompt::No)
                                                           << true << u"王五"_qs << u"013"_qs;
        QTest::newRow("new card, only the number typed") << QString() << QString() << QString() << int(Prompt::No)
                                                         << false << u"李四"_qs << u"012"_qs;
    }

    void typedNumberOfAnotherEmployee()
    {
        QFETCH(QString, loaded);
        QFETCH(QString, typedName);
        QFETCH(QString, typedStaffNumber);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, name);
        QFETCH(QString, number);
        auto w = shownCard(loaded);
        QVERIFY(w);
        auto *bh = w->ctl<QLineEdit>(u"YgBh"_qs);
        // On a new card entering the number box proposes the next number
        // (013), which 工号 takes as well: the card's own doing, no edit.
        if (loaded.isEmpty()) {
            QTest::mouseClick(bh, Qt::LeftButton);
            QTRY_COMPARE(bh->text(), u"013"_qs);
        }
        if (!typedName.isEmpty())
            typeInto(w->ctl<QLineEdit>(u"YgXm"_qs), typedName);
        if (!typedStaffNumber.isEmpty())
            typeInto(w->ctl<QLineEdit>(u"YgGh"_qs), typedStaffNumber);
        Prompt::scriptAnswers({Prompt::Button(answer)});
        typeInto(bh, u"012"_qs);
        QTRY_COMPARE(w->inputText(u"YgXm"_qs), name);
        QCOMPARE(bh->text(), number);
        QCOMPARE(Prompt::history().size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(Prompt::last().text, RecordRules::SwitchEmployeeQuestion(u"012"_qs));
        QCOMPARE(TopLevelValue(w->GetYgxx(), u"编号"_qs), number);
        if (name == u"李四")
            QCOMPARE(w->Tag(), ApiReadRecord(u"Ygxx\\Ygxx.QEX"_qs, u"技术部"_qs, u"012"_qs));
        else
            QCOMPARE(w->Tag(), loaded.isEmpty() ? u" "_qs : loaded);
        w->hide();
    }

    // The shares are taken of 工资基数: typing the base after the rates, or
    // changing it alone, gives the amounts of the new base.
    void welfareBaseTypedAfterTheRates()
    {
        auto w = shownCard(kZhang);
        QVERIFY(w);
        w->YgxxTab()->setCurrentIndex(8);
        typeInto(w->ctl<QLineEdit>(u"Fldw"_qs), u"20"_qs);
        typeInto(w->ctl<QLineEdit>(u"Flgr"_qs), u"8"_qs);
        typeInto(w->ctl<QLineEdit>(u"Fljs"_qs), u"3000"_qs);
        QCOMPARE(w->inputText(u"FldwJe"_qs), u"600.00"_qs);
        QCOMPARE(w->inputText(u"FlgrJe"_qs), u"240.00"_qs);
        QCOMPARE(w->inputText(u"Flhj"_qs), u"840.00"_qs);
        typeInto(w->ctl<QLineEdit>(u"Fljs"_qs), u"4000"_qs);
        QCOMPARE(w->inputText(u"Flhj"_qs), u"1120.00"_qs);
        w->setInputText(u"Flzl"_qs, u"养老保险金"_qs);
        w->setInputText(u"Flzt"_qs, u"已办理"_qs);
        QTest::mouseClick(w->control(u"AddFl"_qs), Qt::LeftButton);
        const QStringList entries = ListEntries(w->GetYgxx(), u"福利待遇"_qs);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(ClientGetTagValue(entries[0], u"工资基数"_qs), u"4000"_qs);
        QCOMPARE(ClientGetTagValue(entries[0], u"单位负担"_qs), u"800.00"_qs);
        QCOMPARE(ClientGetTagValue(entries[0], u"个人负担"_qs), u"320.00"_qs);
        QCOMPARE(ClientGetTagValue(entries[0], u"合计金额"_qs), u"1120.00"_qs);
        w->hide();
    }

    void cleanupTestCase()
    {
        server.stop();
    }
};

QTEST_MAIN(TestRecordDesktop)
#include "test_record_desktop.moc"
