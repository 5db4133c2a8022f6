#include "AdminTestServer.h"

#include <AdminFeatures.h>
#include <ClientConfig.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FeatureRegistry.h>
#include <NetShellServer.h>
#include <ParaFrm.h>
#include <WorkdayCalendar.h>
#include <loginfrm.h>
#include <ClientTagText.h>
#include <DatabaseTree.h>
#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FlexGrid.h>
#include <DatabaseTreeWidget.h>
#include <ResultSearch.h>
#include <DatabaseTree.h>
#include <Userfrm.h>
#include <ClientThroughRelay.h>
#include <ErrorReplyRelay.h>
#include <ReplyKind.h>
#include <ServApiCommands.h>
#include <WaitFrm.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The client's tree access, closing the window in the middle of a load as
// an operator might.
class ClosingAccess : public ClientTreeAccess
{
public:
    QPointer<QWidget> window;
    bool armed = true;
    QString listRecords(const QString &file, const QString &item, int index) override
    {
        if (armed && window && item == u"操作员定义" && index == 1) {
            armed = false;
            window->close();
        }
        return ClientTreeAccess::listRecords(file, item, index);
    }
};

class MapSettings : public SettingsAccess
{
public:
    QString value(const QString &control) const override { return m_values.value(control); }
    void setValue(const QString &control, const QString &value) override { m_values[control] = value; }
    QString deviceCell(int, int) const override { return {}; }
    void setDeviceCell(int, int, const QString &) override {}

private:
    QHash<QString, QString> m_values{{u"YgxxPath"_qs, u"Ygxx\\"_qs},
                                     {u"YgJmxx"_qs, u"YgJmxx.qex"_qs},
                                     {u"DeptMax"_qs, u"100"_qs}};
};

const QString kDepartments = u"<库说明>\r\n</库说明>\r\n<财务部>\r\n</财务部>\r\n<生产部>\r\n</生产部>\r\n"_qs;

QStringList selectedPrivileges(const Userfrm &f)
{
    QStringList out;
    for (auto *item : f.PrivList->selectedItems())
        out << item->text();
    return out;
}

QString storedOperator(const QString &name)
{
    return ApiReadRecord(u"USER.QEX"_qs, u"操作员定义"_qs, name);
}

} // namespace

// The client's operator accounts window against the real server.
class TestUserfrmClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.writeText(u"Ygxx/YgJmxx.qex"_qs, kDepartments));
        QVERIFY2(StartAdminServer(m_server), qPrintable(m_server.serverOutput()));
    }

    void cleanupTestCase()
    {
        delete m_form;
        StopAdminServer(m_server);
    }

    void init()
    {
        Prompt::clearHistory();
        m_log.clear();
        delete m_form;
        m_form = new Userfrm(m_settings, [this](const QString &cz, const QString &bz) { m_log << cz + u'|' + bz; });
        m_form->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_form->treeComplete(), 5000);
    }

    void loadsTheTreeAndTheDepartments()
    {
        QCOMPARE(m_form->operatorFile(), u"USER.QEX"_qs);
        QVERIFY(m_form->QEXTrVw->nodeExists(u"操作员定义 ADMIN"_qs));
        QVERIFY(m_form->QEXTrVw->nodeExists(u"操作员定义 CLERK 限制时段"_qs));
        QCOMPARE(m_form->UserDept->count(), 2);
        QCOMPARE(m_form->UserDept->itemText(0), u"财务部"_qs);
        QCOMPARE(m_form->UserDept->itemText(1), u"生产部"_qs);
        QCOMPARE(m_form->PrivList->count(), 20);
        QCOMPARE(m_form->PrivList->item(15)->text(), u"用户管理"_qs);
    }

    // A list or read of the opening that failed is told once in the prompt
    // window; what could be read stays.
    void failedReadsOfTheOpeningAreTold_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<int>("departments");
        QTest::newRow("the operators' records") << u"记录清单"_qs << u"USER.QEX"_qs << 2;
        QTest::newRow("an operator's fields") << u"缓冲读取记录"_qs << u"ADMIN"_qs << 2;
        QTest::newRow("the departments") << u"项目清单"_qs << u"YgJmxx"_qs << 0;
    }
    void failedReadsOfTheOpeningAreTold()
    {
        QFETCH(QString, command);
        QFETCH(QString, contains);
        QFETCH(int, departments);
        ErrorReplyRelay relay(m_server.port());
        QCOMPARE(LogInThroughRelay(relay, u"ADMIN"_qs, u"pw"_qs), QString());
        relay.failCommand(command, u"访问错误"_qs, contains);
        WaitFrm::instance().historyBox()->clear();
        {
            Userfrm form(m_settings, [](const QString &, const QString &) {});
            form.show();
            QTRY_VERIFY_WITH_TIMEOUT(form.isVisible() && form.UserDept->isEnabled(), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(WaitFrm::instance().history().size(), 1, 5000);
            QCOMPARE(WaitFrm::instance().history().value(0), kReadFailedTitle + u':' + kReadFailedNotice);
            QCOMPARE(form.UserDept->count(), departments);
            QVERIFY(relay.answered(command) >= 1);
            QTest::qWait(100);
            QCOMPARE(WaitFrm::instance().history().size(), 1);
        }
        relay.dropAll();
        QCOMPARE(ConnectAndLogIn(m_server.port(), u"ADMIN"_qs, u"pw"_qs), QString());
    }

    void aFieldNodeLoadsItsWholeRecordWithoutThePassword()
    {
        select(u"操作员定义 CLERK 姓名"_qs);
        QTest::keyClick(m_form->QEXTrVw, Qt::Key_Return);
        QCOMPARE(m_form->UserID->text(), u"CLERK"_qs);
        QCOMPARE(m_form->UserName->text(), u"职员"_qs);
        QCOMPARE(m_form->UserDept->currentText(), u"财务部"_qs);
        QCOMPARE(m_form->UserPass->text(), QString());
        // The last line has no line end; the login still grants it.
        QCOMPARE(selectedPrivileges(*m_form), (QStringList{u"考勤登记"_qs, u"统计查询"_qs}));
        QCOMPARE(m_form->privListTag(), u"考勤登记\r\n统计查询\r\n"_qs);
    }

    void privilegesMatchWholeLines()
    {
        m_form->ShowUserPrivileges(u"  用户管理\r\n超级参数设定\r\n考勤登记员\r\n"_qs);
        QCOMPARE(selectedPrivileges(*m_form), QStringList{u"用户管理"_qs});
    }

    void theTooltipNeverShowsThePassword()
    {
        select(u"操作员定义 CLERK 姓名"_qs);
        m_form->QEXTrVw_Click();
        QCOMPARE(m_form->QEXTrVw->toolTip(), u"姓名 = 职员"_qs);
        select(u"操作员定义 CLERK 密码"_qs);
        m_form->QEXTrVw_Click();
        QCOMPARE(m_form->QEXTrVw->toolTip(), u"密码"_qs);
    }

    void typedLettersBecomeUpperCase()
    {
        m_form->UserID->clear();
        QTest::keyClicks(m_form->UserID, u"neo-1"_qs);
        QCOMPARE(m_form->UserID->text(), u"NEO-1"_qs);
    }

    void addressBoxesTakeOnlyAddressCharacters()
    {
        m_form->UserIP->setText(u"10.0.0.1"_qs);
        QTest::keyClicks(m_form->UserMac, u"12ab,3?"_qs);
        QCOMPARE(m_form->UserMac->text(), u"12,3?"_qs);
        QTest::keyClick(m_form->UserMac, Qt::Key_Escape);
        QCOMPARE(m_form->UserMac->text(), QString());
        QCOMPARE(m_form->UserIP->text(), u"10.0.0.1"_qs);
    }

    void tabMovesOnFromTheAddressBoxesAndTheTree()
    {
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        for (QWidget *box : {static_cast<QWidget *>(m_form->UserIP), static_cast<QWidget *>(m_form->UserMac),
                             static_cast<QWidget *>(m_form->QEXTrVw)}) {
            box->setFocus();
            QVERIFY(box->hasFocus());
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY2(!box->hasFocus(), qPrintable(box->objectName()));
        }
    }

    void addRefusesShortNamesAndDepartments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one-character name") << u"王"_qs << u"财务部"_qs << u"请输入用户姓名"_qs;
        QTest::newRow("one-character department") << u"王五"_qs << u"财"_qs << u"请输入用户部门"_qs;
        QTest::newRow("two characters each") << u"王五"_qs << u"财务"_qs << QString();
    }
    void addRefusesShortNamesAndDepartments()
    {
        QFETCH(QString, name);
        QFETCH(QString, dept);
        QFETCH(QString, refusal);
        fill(u"  wang5 "_qs, name, dept);
        m_form->CmdAdd_Click();
        QCOMPARE(m_form->UserID->text(), u"WANG5"_qs);
        QCOMPARE(m_form->QEXTrVw->nodeExists(u"操作员定义 WANG5"_qs), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QVERIFY(Prompt::history().isEmpty());
            QCOMPARE(m_log, QStringList{u"增加用户|用户信息：操作员定义 WANG5"_qs});
        } else {
            QCOMPARE(Prompt::last().text, refusal);
        }
    }

    void addRefusesNamesTheTreeCannotHold_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("inner blank") << u"A B"_qs;
        QTest::newRow("bracket") << u"A<B>"_qs;
        QTest::newRow("empty") << u"   "_qs;
    }
    void addRefusesNamesTheTreeCannotHold()
    {
        QFETCH(QString, id);
        const int nodes = m_form->QEXTrVw->nodeCount();
        fill(id, u"王五"_qs, u"财务部"_qs);
        m_form->CmdAdd_Click();
        QCOMPARE(m_form->QEXTrVw->nodeCount(), nodes);
        QVERIFY(m_log.isEmpty());
    }

    void addingAnExistingNameOnlyEnablesSaving()
    {
        m_form->CmdFile->setEnabled(false);
        fill(u"clerk"_qs, u"别人"_qs, u"财务部"_qs);
        m_form->CmdAdd_Click();
        QCOMPARE(Prompt::last().text, u"用户已经存在！"_qs);
        QVERIFY(m_form->CmdFile->isEnabled());
        QCOMPARE(DatabaseTreeWidget::tagOf(m_form->QEXTrVw->node(u"操作员定义 CLERK 姓名"_qs)), u"职员"_qs);
        QVERIFY(m_log.isEmpty());
    }

    void modifyRefusesARenamedOperator()
    {
        select(u"操作员定义 CLERK"_qs);
        m_form->LoadSelectedOperator();
        m_form->UserID->setText(u"CLERK2"_qs);
        m_form->CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"如果要修改用户名，请删除重建！"_qs);
        QVERIFY(!m_form->QEXTrVw->nodeExists(u"操作员定义 CLERK2"_qs));
        QVERIFY(m_log.isEmpty());
    }

    void modifyWithoutSelectionAsksForOne()
    {
        m_form->QEXTrVw->setCurrentItem(nullptr);
        m_form->CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"请先选择要修改内容的用户"_qs);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(Prompt::No);
        QTest::newRow("yes") << int(Prompt::Yes);
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        select(u"操作员定义 CLERK"_qs);
        Prompt::scriptAnswers({Prompt::Button(answer)});
        m_form->CmdDel_Click();
        Prompt::setScript([](const Prompt::Shown &s) { return Prompt::defaultAnswer(s.buttons); });
        QCOMPARE(Prompt::last().title, u"注  意"_qs);
        const bool deleted = answer == Prompt::Yes;
        QCOMPARE(m_form->QEXTrVw->nodeExists(u"操作员定义 CLERK"_qs), !deleted);
        QCOMPARE(m_log.size(), deleted ? 1 : 0);
        QVERIFY(!storedOperator(u"CLERK"_qs).contains(u"<ERROR>"_qs)); // the server keeps it until a save
    }

    void closingWhileBusyHidesAndStopsTheLoad()
    {
        QPointer<Userfrm> form(m_form);
        m_form->QEXTrVw->setMousePointer(DatabaseTreeWidget::kBusyPointer);
        m_form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form);
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->QEXTrVw->treeTag(), u"Abort"_qs);
        m_form->QEXTrVw->setMousePointer(DatabaseTreeWidget::kNormalPointer);
    }

    void theListingShowsTheOperatorsFound_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one operator") << u"财务部"_qs
                                      << QStringList{u"姓名|部门|IP地址|MAC地址|岗位码"_qs,
                                                     u"职员|财务部|||考勤登记 统计查询"_qs};
        QTest::newRow("nobody") << u"无此部门"_qs << QStringList{};
    }
    void theListingShowsTheOperatorsFound()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, rows);
        CmnQuery &q = CmnQuery::instance();
        QString caption;
        q.modalDisplay().setDriver([&](QWidget &) {
            caption = q.windowTitle();
            q.BxTj()->setEditText(keyword);
            q.Search_cmd_Click();
        });
        QStringList shown;
        CaptureResultWindow(shown);
        m_form->setListing(ListOperators);
        QTest::mouseClick(m_form->CmdPrint, Qt::LeftButton);
        q.modalDisplay().setDriver({});
        CmnGrd::instance().modalDisplay().setDriver({});
        QCOMPARE(caption, u"请输入用户信息查询组合条件"_qs);
        QCOMPARE(shown, rows);
        if (rows.isEmpty())
            QCOMPARE(Prompt::last().text, u"没有找到满足条件的信息！"_qs);
    }

    void theRegistryOpensTheWindowAndBringsItBackAsItWas()
    {
        ParaFrm para;
        NetShellServer net;
        loginfrm login(para, net);
        FeatureRegistry features;
        InstallAdminFeatures(para, login, features);
        QVERIFY(features.contains(u"BrowsLog"_qs));
        QVERIFY(para.workdayPage()->findChild<GzrFrame *>());
        QVERIFY(features.show(u"Userfrm"_qs, nullptr));
        auto *form = qobject_cast<Userfrm *>(features.window(u"Userfrm"_qs));
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->treeComplete(), 5000);
        QCOMPARE(form->PrivList->count(), 20);
        form->PrivList->item(3)->setSelected(true);
        const QString held = form->privListTag();
        QVERIFY(!held.isEmpty());
        // Brought to the front again, it keeps the operator's rights as
        // selected: a change saved next must not write them away.
        QVERIFY(features.show(u"Userfrm"_qs, nullptr));
        QCOMPARE(features.window(u"Userfrm"_qs), form);
        QCOMPARE(form->PrivList->count(), 20);
        QCOMPARE(selectedPrivileges(*form), QStringList{form->PrivList->item(3)->text()});
        QCOMPARE(form->privListTag(), held);
        QVERIFY(form->QEXTrVw->nodeExists(u"操作员定义 CLERK"_qs));

        // The shared result and query windows are the registry's too, so a
        // re-login closes them (the result window as it stands after a
        // search).
        CmnGrd::instance().setTimerTag(u"Check"_qs);
        for (QWidget *shared : {static_cast<QWidget *>(&CmnGrd::instance()), static_cast<QWidget *>(&CmnQuery::instance())}) {
            const QString name = QString::fromLatin1(shared->metaObject()->className());
            QCOMPARE(features.window(name), shared);
            shared->show();
            features.close(name);
            QVERIFY2(!shared->isVisible(), qPrintable(name));
        }
    }

    void aStoppedLoadIsNeverSavedAndLoadsAgain()
    {
        delete m_form;
        ClosingAccess access;
        QPointer<Userfrm> form = new Userfrm(m_settings, {});
        access.window = form;
        form->setTreeAccess(&access);
        form->show();
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->QEXTrVw->busy(), 5000);
        QVERIFY(form); // hidden, not unloaded
        QVERIFY(!form->treeComplete());
        QVERIFY(!form->QEXTrVw->nodeExists(u"操作员定义 CLERK 姓名"_qs));
        form->CmdFile_Click();
        QVERIFY(!storedOperator(u"CLERK"_qs).contains(u"<ERROR>"_qs));
        QVERIFY(Prompt::history().isEmpty());

        form->show();
        QTRY_VERIFY_WITH_TIMEOUT(form->treeComplete(), 5000);
        QVERIFY(form->QEXTrVw->nodeExists(u"操作员定义 CLERK 姓名"_qs));
        form->setTreeAccess(nullptr);
        m_form = form;
    }

    // "<" and ">" typed into the name or the department cannot cut the
    // record: they are stored as their full-width forms, and the selected
    // privileges stay. A password holding them is refused, nothing added.
    void typedAngleBracketsCannotCutTheRecord()
    {
        fill(u"ang"_qs, u"AB</姓名><岗位码>用户管理"_qs, u"<生产部>"_qs);
        m_form->UserPass->setText(u"a<b"_qs);
        m_form->PrivList->item(0)->setSelected(true);
        m_form->CmdAdd_Click();
        QCOMPARE(Prompt::last().text, u"密码中不能含有“<”或“>”！"_qs);
        QVERIFY(!m_form->QEXTrVw->nodeExists(u"操作员定义 ANG"_qs));

        m_form->UserPass->setText(u"ab"_qs);
        m_form->CmdAdd_Click();
        const QString record = SubtreeToTagText(*m_form->QEXTrVw, u"操作员定义 ANG"_qs);
        QCOMPARE(ClientGetTagValue(record, u"姓名"_qs), u"AB＜/姓名＞＜岗位码＞用户管理"_qs);
        QCOMPARE(ClientGetTagValue(record, u"部门"_qs), u"＜生产部＞"_qs);
        QCOMPARE(ClientGetTagValue(record, u"岗位码"_qs), u"考勤登记\r\n"_qs);
    }

    // Last: it changes the operator file on the server.
    void saveWritesAddsChangesAndDeletions()
    {
        fill(u"neo"_qs, u"新用户"_qs, u"生产部"_qs);
        m_form->UserPass->setText(u"Neo-pass"_qs);
        m_form->PrivList->item(0)->setSelected(true);
        m_form->PrivList->item(18)->setSelected(true);
        m_form->UserIP->setText(u"?"_qs);
        m_form->CmdAdd_Click();

        // A change with the password box left blank keeps the password and
        // the fields the window does not show.
        select(u"操作员定义 CLERK"_qs);
        m_form->LoadSelectedOperator();
        m_form->UserName->setText(u"老职员"_qs);
        m_form->CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"用户信息已经修改！退出前请注意执行保存操作！"_qs);
        QCOMPARE(Prompt::last().title, u"提示"_qs);

        select(u"操作员定义 WANG5"_qs);
        if (m_form->QEXTrVw->currentItem())
            m_form->CmdDel_Click();

        QVERIFY(m_form->CmdFile->isEnabled());
        QTest::mouseClick(m_form->LbSave, Qt::LeftButton);
        QCOMPARE(Prompt::last().text, u"用户信息清单已经保存成功！"_qs);
        QVERIFY(!m_form->CmdFile->isEnabled());

        const QString neo = storedOperator(u"NEO"_qs);
        QCOMPARE(ClientGetTagValue(neo, u"姓名"_qs), u"新用户"_qs);
        QCOMPARE(ClientGetTagValue(neo, u"部门"_qs), u"生产部"_qs);
        QCOMPARE(ClientGetTagValue(neo, u"密码"_qs), u"Neo-pass"_qs);
        QCOMPARE(ClientGetTagValue(neo, u"岗位码"_qs), u"考勤登记\r\n操作记录\r\n"_qs);
        QCOMPARE(ClientGetTagValue(neo, u"IP地址"_qs), u"?"_qs);
        const QString clerk = storedOperator(u"CLERK"_qs);
        QCOMPARE(ClientGetTagValue(clerk, u"姓名"_qs), u"老职员"_qs);
        QCOMPARE(ClientGetTagValue(clerk, u"密码"_qs), u"secret"_qs);
        QCOMPARE(ClientGetTagValue(clerk, u"限制时段"_qs), u"23:00"_qs);
        QCOMPARE(m_log.first(), u"增加用户|用户信息：操作员定义 NEO"_qs);
        QCOMPARE(m_log.at(1), u"修改用户信息|用户信息：操作员定义 CLERK"_qs);
    }

    // After a save the operator in the boxes is still the one selected, and
    // a change goes into his record; a selection outside any operator asks
    // for one.
    void aChangeAfterTheSaveGoesToTheSelectedOperator()
    {
        select(u"操作员定义 CLERK"_qs);
        m_form->LoadSelectedOperator();
        m_form->CmdFile_Click();
        QCOMPARE(Prompt::last().text, u"用户信息清单已经保存成功！"_qs);
        QCOMPARE(DatabaseTreeWidget::keyOf(m_form->QEXTrVw->currentItem()), u"操作员定义 CLERK"_qs);
        m_form->UserName->setText(u"新职员"_qs);
        m_form->CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"用户信息已经修改！退出前请注意执行保存操作！"_qs);
        m_form->CmdFile_Click();
        QCOMPARE(ClientGetTagValue(storedOperator(u"CLERK"_qs), u"姓名"_qs), u"新职员"_qs);

        m_form->QEXTrVw->setCurrentItem(m_form->QEXTrVw->node(u"操作员定义"_qs));
        Prompt::clearHistory();
        m_form->CmdModify_Click();
        QCOMPARE(Prompt::last().text, u"请先选择要修改内容的用户"_qs);
    }

    // After the last: a save with the server gone says so and stays ready to
    // save again.
    void aSaveWithTheServerGoneSaysSo()
    {
        select(u"操作员定义 CLERK"_qs);
        m_form->LoadSelectedOperator();
        m_form->UserName->setText(u"又一职员"_qs);
        m_form->CmdModify_Click();
        m_server.stop();
        m_form->CmdFile_Click();
        QCOMPARE(Prompt::last().text, u"用户信息清单保存失败，请检查与服务器的连接后再保存！"_qs);
        QVERIFY(m_form->CmdFile->isEnabled());
    }

private:
    void select(const QString &key)
    {
        m_form->QEXTrVw->setCurrentItem(m_form->QEXTrVw->node(key));
    }
    void fill(const QString &id, const QString &name, const QString &dept)
    {
        m_form->UserID->setText(id);
        m_form->UserName->setText(name);
        m_form->UserDept->setEditText(dept);
    }

    ServerFixture m_server;
    MapSettings m_settings;
    QPointer<Userfrm> m_form;
    QStringList m_log;
};

QTEST_MAIN(TestUserfrmClient)
#include "test_userfrm_client.moc"
