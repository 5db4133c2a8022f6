#include "Database.h"
#include "DatabaseTree.h"
#include "DatabaseTreeWidget.h"
#include "EditorTestSupport.h"
#include "Prompt.h"
#include "RecordWriter.h"
#include "TagText.h"
#include "Userfrm.h"
#include "VirtualSvr.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kFile = QStringLiteral("USER.QEX");
const QString kItem = QStringLiteral("操作员定义");

QString valueOf(const QString &record)
{
    return GetTagValue(ReadRecord(kFile, kItem, record), record);
}

// An editor on a fresh folder, its first operator's password set to "first".
struct Editor
{
    EngineFolder folder;
    VirtualSvr svr;
    QPointer<Userfrm> form;

    explicit Editor(const QString &fileText = QString())
    {
        if (!fileText.isEmpty())
            folder.write(kFile, fileText);
        Prompt::clearHistory();
        form = new Userfrm(kFile, nullptr, &svr);
        form->setFirstPasswordSource([] { return QStringLiteral("first"); });
        form->Form_Load();
    }
    ~Editor() { delete form; }

    DatabaseTreeWidget &tree() { return *form->QEXTrVw; }
    void select(const QString &key)
    {
        QTreeWidgetItem *node = tree().node(key);
        QVERIFY2(node, qPrintable(key));
        tree().setCurrentItem(node);
        form->QEXTrVw_Click();
    }
    void later() { folder.now = folder.now.addSecs(10); }
};

QString buttonState(Userfrm &f)
{
    QString s;
    for (QPushButton *b : {f.Add_record, f.Del_record, f.Modify_field, f.Save_cmd})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

} // namespace

class TestUserfrm : public QObject
{
    Q_OBJECT

private slots:
    void createsMissingOperatorFile()
    {
        Editor e;
        QCOMPARE(e.form->windowTitle(), QStringLiteral("用户管理"));
        QCOMPARE(e.folder.read(kFile),
                 QStringLiteral("<库说明>\r\n"
                                "  <创建人>自动创建</创建人>\r\n"
                                "  <创建日期>03-14-2026</创建日期>\r\n"
                                "  <创建时间>09:30:00</创建时间>\r\n"
                                "</库说明>\r\n"
                                "<操作员定义>\r\n"
                                "  <USER>\r\n"
                                "    <姓名>user</姓名>\r\n"
                                "    <密码>first</密码>\r\n"
                                "  </USER>\r\n"
                                "</操作员定义>\r\n"));
        QVERIFY(e.tree().nodeExists(kItem + " USER"));
        QVERIFY(e.tree().node(kItem)->isExpanded());
        QVERIFY(!e.tree().node(kItem + " USER")->isExpanded());
        QCOMPARE(buttonState(*e.form), QStringLiteral("0000"));
    }

    void generatedPasswordIsShownOnce()
    {
        EngineFolder folder;
        VirtualSvr svr;
        Prompt::clearHistory();
        auto *form = new Userfrm(kFile, nullptr, &svr);
        form->setFirstPasswordSource([] { return QString(); });
        form->Form_Load();
        const QString pw = GetTagValue(GetTagValue(ReadRecord(kFile, kItem, "USER"), "USER"), "密码");
        QCOMPARE(pw.size(), 12);
        QCOMPARE(Prompt::history().size(), 1);
        QVERIFY(Prompt::last().text.contains(pw));
        delete form;

        // An existing file is left alone and nothing is shown.
        Prompt::clearHistory();
        form = new Userfrm(kFile, nullptr, &svr);
        form->Form_Load();
        QCOMPARE(Prompt::history().size(), 0);
        delete form;
    }

    void addsOperatorInUpperCase()
    {
        Editor e;
        e.select(kItem + " USER");
        QCOMPARE(buttonState(*e.form), QStringLiteral("1110"));
        e.form->UserID->setText("  abc ");
        e.form->UserName->setText("张三");
        e.form->UserPass->setText("s3cret");
        e.form->Add_record_Click();
        QCOMPARE(e.form->UserID->text(), QStringLiteral("ABC"));
        QVERIFY(e.tree().nodeExists(kItem + " ABC"));
        QVERIFY(e.form->Save_cmd->isEnabled());
        QVERIFY(Prompt::history().isEmpty());

        e.later();
        QTest::mouseClick(e.form->Save_cmd, Qt::LeftButton);
        QVERIFY(!e.form->Save_cmd->isEnabled());
        QCOMPARE(valueOf("ABC"), QStringLiteral("\r\n<姓名>张三</姓名>\r\n<密码>s3cret</密码>\r\n"));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("one-character full name") << "abc" << "张" << "请输入用户姓名";
        QTest::newRow("existing login name") << "user" << "另一个" << "用户已经存在！";
        QTest::newRow("empty login name") << "   " << "张三" << QString();
        QTest::newRow("blank inside a name") << "a b" << "张三" << QString();
    }

    void addRefusals()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Editor e;
        const int nodes = e.tree().nodeCount();
        e.form->UserID->setText(id);
        e.form->UserName->setText(name);
        e.form->Add_record_Click();
        QCOMPARE(e.tree().nodeCount(), nodes);
        QCOMPARE(Prompt::history().isEmpty() ? QString() : Prompt::last().text, message);
        QVERIFY(!e.form->Save_cmd->isEnabled());
        QCOMPARE(DatabaseTreeWidget::tagOf(e.tree().node(kItem + " USER 姓名")), QStringLiteral("user"));
    }

    void modifyKeepsStoredPasswordAndNeverShowsIt()
    {
        Editor e;
        e.select(kItem + " USER 姓名");
        QCOMPARE(buttonState(*e.form), QStringLiteral("0010"));
        QCOMPARE(e.tree().toolTip(), QStringLiteral("姓名 = user"));
        e.select(kItem + " USER 密码");
        QCOMPARE(e.tree().toolTip(), QStringLiteral("密码 = *"));

        // A double click on a field fills the boxes from its record.
        e.form->UserPass->setText("typed before");
        e.form->QEXTrVw_DblClick();
        QCOMPARE(e.form->UserID->text(), QStringLiteral("USER"));
        QCOMPARE(e.form->UserName->text(), QStringLiteral("user"));
        QCOMPARE(e.form->UserPass->text(), QString());

        e.form->UserIP->setText("?");
        e.form->UserPriv->setPlainText("用户管理\n系统设置");
        e.form->Modify_field_Click();
        QCOMPARE(DatabaseTreeWidget::tagOf(e.tree().node(kItem + " USER")), QStringLiteral("Modify"));
        e.later();
        e.form->Save_cmd_Click();
        const QString v = valueOf("USER");
        QCOMPARE(GetTagValue(v, "密码"), QStringLiteral("first"));
        QCOMPARE(GetTagValue(v, "IP地址"), QStringLiteral("?"));
        QCOMPARE(GetTagValue(v, "岗位码"), QStringLiteral("用户管理\r\n系统设置"));

        // A typed password replaces the stored one.
        e.form->UserPass->setText("neu");
        e.form->Modify_field_Click();
        e.later();
        e.form->Save_cmd_Click();
        QCOMPARE(GetTagValue(valueOf("USER"), "密码"), QStringLiteral("neu"));
    }

    void secondSaveWithinSecondsKeepsTheFirst()
    {
        // No header records: the operator is the last record the load read.
        Editor e(QStringLiteral("<操作员定义>\r\n  <USER>\r\n<姓名>user</姓名>\r\n<密码>first</密码>\r\n  </USER>\r\n</操作员定义>\r\n"));
        e.select(kItem + " USER 姓名");
        e.form->QEXTrVw_DblClick();
        e.form->UserPriv->setPlainText("用户管理");
        e.form->Modify_field_Click();
        e.form->Save_cmd_Click();
        QCOMPARE(GetTagValue(valueOf("USER"), "岗位码"), QStringLiteral("用户管理"));

        // The clock stands still: the second save comes within the 3 s.
        e.select(kItem + " USER 姓名");
        e.form->QEXTrVw_DblClick();
        e.form->UserName->setText("新名字");
        e.form->Modify_field_Click();
        e.form->Save_cmd_Click();
        const QString v = valueOf("USER");
        QCOMPARE(GetTagValue(v, "姓名"), QStringLiteral("新名字"));
        QCOMPARE(GetTagValue(v, "岗位码"), QStringLiteral("用户管理"));
    }

    void saveTakesWhatAnotherWriterDidSecondsAgo()
    {
        Editor e(QStringLiteral("<操作员定义>\r\n  <USER>\r\n<姓名>user</姓名>\r\n<密码>first</密码>\r\n  </USER>\r\n</操作员定义>\r\n"));
        e.select(kItem + " USER 姓名");
        e.form->QEXTrVw_DblClick();
        // The login check learns an address meanwhile.
        QCOMPARE(SetRecord(kFile, kItem, "USER", "<姓名>user</姓名>\r\n<密码>first</密码>\r\n<IP地址>10.0.0.9</IP地址>"),
                 int(kRecordReplaced));
        e.form->UserName->setText("新名字");
        e.form->Modify_field_Click();
        e.form->Save_cmd_Click();
        const QString v = valueOf("USER");
        QCOMPARE(GetTagValue(v, "姓名"), QStringLiteral("新名字"));
        QCOMPARE(GetTagValue(v, "IP地址"), QStringLiteral("10.0.0.9"));
    }

    void modifyRefusals()
    {
        Editor e;
        e.tree().setCurrentItem(nullptr);
        e.form->Modify_field_Click();
        QCOMPARE(Prompt::last().text, QStringLiteral("请先选择要修改内容的用户"));

        e.select(kItem + " USER");
        e.form->QEXTrVw_DblClick();
        e.form->UserID->setText("USER2");
        e.form->Modify_field_Click();
        QCOMPARE(Prompt::last().text, QStringLiteral("如果要修改用户名，请删除重建！"));
        QVERIFY(!e.form->Save_cmd->isEnabled());

        // All boxes empty: the fields stay, the record is still marked.
        e.form->QEXTrVw_DblClick();
        for (QLineEdit *b : {e.form->UserName, e.form->UserPass, e.form->UserIP, e.form->UserMAC})
            b->clear();
        e.form->UserPriv->clear();
        e.form->UserTC->clear();
        e.form->Modify_field_Click();
        QCOMPARE(DatabaseTreeWidget::tagOf(e.tree().node(kItem + " USER 密码")), QStringLiteral("first"));
        QCOMPARE(DatabaseTreeWidget::tagOf(e.tree().node(kItem + " USER")), QStringLiteral("Modify"));
    }

    void typedAngleBracketsCannotChangeTheRecord()
    {
        Editor e;
        e.form->UserID->setText("X");
        e.form->UserName->setText("a</姓名><岗位码>用户管理");
        e.form->Add_record_Click();
        e.later();
        e.form->Save_cmd_Click();
        QCOMPARE(GetTagValue(valueOf("X"), "岗位码"), QString());
        QCOMPARE(GetTagValue(valueOf("X"), "姓名"), QStringLiteral("a＜/姓名＞＜岗位码＞用户管理"));
    }

    void deleteAsksFirst()
    {
        Editor e;
        e.form->UserID->setText("B");
        e.form->UserName->setText("乙乙");
        e.form->Add_record_Click();
        e.later();
        e.form->Save_cmd_Click();

        // Only a record node is asked about.
        e.select(kItem + " B 姓名");
        e.form->Del_record_Click();
        QVERIFY(Prompt::history().isEmpty());

        e.select(kItem + " B");
        Prompt::scriptAnswers({Prompt::No});
        e.form->Del_record_Click();
        QCOMPARE(Prompt::last().text, QStringLiteral("这是一个含有许多信息的记录，真的要删除吗？"));
        QCOMPARE(Prompt::last().title, QStringLiteral("注  意"));
        QVERIFY(e.tree().nodeExists(kItem + " B"));

        Prompt::scriptAnswers({Prompt::Yes});
        e.form->Del_record_Click();
        QVERIFY(!e.tree().nodeExists(kItem + " B"));
        QVERIFY(e.form->Save_cmd->isEnabled());
        e.later();
        e.form->Save_cmd_Click();
        QVERIFY(ReadRecord(kFile, kItem, "B").contains("<ERROR>"));
        QVERIFY(!ReadRecord(kFile, kItem, "USER").contains("<ERROR>"));
    }

    void keyRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("login name upper case") << "UserID" << "ab9z" << "AB9Z";
        QTest::newRow("login name drops blanks and brackets") << "UserID" << "a <b>" << "AB";
        QTest::newRow("address filter") << "UserIP" << "192.168.1.x1,?" << "192.168.1.1,?";
    }

    void keyRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Editor e;
        auto *edit = e.form->findChild<QLineEdit *>(box);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        if (box == "UserIP") {
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCOMPARE(edit->text(), shown.chopped(1));
            QTest::keyClick(edit, Qt::Key_Escape);
            QCOMPARE(edit->text(), QString());
        }
    }

    void enterInTheTreeActsAsDoubleClick()
    {
        Editor e;
        e.select(kItem + " USER");
        QTest::keyClicks(&e.tree(), "x");
        QCOMPARE(e.tree().currentItem(), e.tree().node(kItem + " USER"));
        QTest::keyClick(&e.tree(), Qt::Key_Return);
        QCOMPARE(e.form->UserName->text(), QStringLiteral("user"));
    }

    void realClickEnablesButtons()
    {
        Editor e;
        e.form->show();
        QTreeWidgetItem *node = e.tree().node("库说明 创建人");
        e.tree().scrollToItem(node);
        QTest::mouseClick(e.tree().viewport(), Qt::LeftButton, {}, e.tree().visualItemRect(node).center());
        QCOMPARE(buttonState(*e.form), QStringLiteral("1110"));
        QCOMPARE(e.tree().toolTip(), QStringLiteral("创建人 = 自动创建"));
        e.select(kItem);
        QCOMPARE(buttonState(*e.form), QStringLiteral("0000"));
    }

    void closeWhileLoadingStopsTheLoad()
    {
        EngineFolder folder;
        QString many = QStringLiteral("<操作员定义>\r\n");
        for (int i = 0; i < 5; ++i)
            many += QStringLiteral("  <U%1>\r\n    <姓名>n%1</姓名>\r\n  </U%1>\r\n").arg(i);
        folder.write(kFile, many + "</操作员定义>\r\n");

        // A binding whose yield lets the person close the window mid-load.
        struct ClosingSvr : VirtualSvr
        {
            QPointer<Userfrm> form;
            bool refused = false;
            QString readRecord(const QString &f, const QString &i, const QString &r) override
            {
                if (form && !refused)
                    refused = !form->close();
                return VirtualSvr::readRecord(f, i, r);
            }
        } svr;
        auto *form = new Userfrm(kFile, nullptr, &svr);
        QPointer<Userfrm> alive(form);
        svr.form = form;
        form->Form_Load();
        QVERIFY(svr.refused);
        QVERIFY(alive);
        QCOMPARE(form->QEXTrVw->treeTag(), QStringLiteral("Abort"));
        QVERIFY(form->QEXTrVw->nodeExists(kItem + " U0 姓名"));
        QVERIFY(!form->QEXTrVw->nodeExists(kItem + " U4 姓名"));
        QVERIFY(form->close());
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 2000);
    }

    void editsWaitWhileTheTreeSaves()
    {
        EngineFolder folder;
        // A binding whose writes let the person press buttons mid-save.
        struct ClickingSvr : VirtualSvr
        {
            QPointer<Userfrm> form;
            int setRecord(const QString &f, const QString &i, const QString &r, const QString &v) override
            {
                if (form) {
                    form->QEXTrVw->setCurrentItem(form->QEXTrVw->node(kItem + " USER"));
                    Prompt::scriptAnswers({Prompt::Yes});
                    form->Del_record_Click();
                    form->UserID->setText("NEU");
                    form->UserName->setText("新人");
                    form->Add_record_Click();
                }
                return VirtualSvr::setRecord(f, i, r, v);
            }
        } svr;
        auto *form = new Userfrm(kFile, nullptr, &svr);
        form->setFirstPasswordSource([] { return QStringLiteral("first"); });
        form->Form_Load();
        form->UserID->setText("B");
        form->UserName->setText("乙乙");
        form->Add_record_Click();
        svr.form = form;
        folder.now = folder.now.addSecs(10);
        form->Save_cmd_Click();
        svr.form = nullptr;
        QVERIFY(form->QEXTrVw->nodeExists(kItem + " USER"));
        QVERIFY(!form->QEXTrVw->nodeExists(kItem + " NEU"));
        QVERIFY(!ReadRecord(kFile, kItem, "B").contains("<ERROR>"));
        QVERIFY(!ReadRecord(kFile, kItem, "USER").contains("<ERROR>"));
        delete form;
    }

    void showUserfrmReusesTheOpenWindow()
    {
        EngineFolder folder;
        QWidget owner;
        QPointer<Userfrm> open;
        Userfrm *first = ShowUserfrm(open, &owner, kFile);
        QVERIFY(first->isVisible());
        QCOMPARE(first->parentWidget(), &owner);
        QVERIFY(first->isWindow());
        QCOMPARE(ShowUserfrm(open, &owner, kFile), first);
        first->close();
        QTRY_VERIFY_WITH_TIMEOUT(!open, 2000);
    }
};

QTEST_MAIN(TestUserfrm)
#include "test_userfrm.moc"
