#include "Database.h"
#include "DatabaseTree.h"
#include "DatabaseTreeWidget.h"
#include "EditorTestSupport.h"
#include "RecordWriter.h"
#include "TagText.h"
#include "VirtualSvr.h"

#include <QtTest>

namespace {

// The server binding, with the writes it passes on written down.
class RecordingSvr : public VirtualSvr
{
public:
    QStringList writes;
    QStringList deletes;
    int setRecord(const QString &file, const QString &item, const QString &record,
                  const QString &value) override
    {
        writes << item + u' ' + record + u'=' + value;
        return VirtualSvr::setRecord(file, item, record, value);
    }
    int deleteRecord(const QString &file, const QString &item, const QString &record) override
    {
        deletes << item + u' ' + record;
        return VirtualSvr::deleteRecord(file, item, record);
    }
    int deleteItem(const QString &file, const QString &item) override
    {
        deletes << item;
        return VirtualSvr::deleteItem(file, item);
    }
};

const QString kFile = QStringLiteral("USER.QEX");
const QString kItem = QStringLiteral("操作员定义");

QString operatorFile()
{
    return QStringLiteral("<库说明>\r\n  <创建人>自动创建</创建人>\r\n</库说明>\r\n"
                          "<操作员定义>\r\n"
                          "  <USER>\r\n    <姓名>user</姓名>\r\n    <密码>pw</密码>\r\n  </USER>\r\n"
                          "  <ZHAO>\r\n    <姓名>赵</姓名>\r\n    <IP地址>?</IP地址>\r\n  </ZHAO>\r\n"
                          "  <QIAN>\r\n    <姓名>钱</姓名>\r\n    <列表>\r\n      <a>1</a>\r\n    </列表>\r\n  </QIAN>\r\n"
                          "</操作员定义>\r\n");
}

// The operator file in a fresh folder, loaded into a tree through the
// recording binding.
struct LoadedTree
{
    EngineFolder folder;
    RecordingSvr svr;
    DatabaseTreeWidget tree;
    explicit LoadedTree(const QString &fileText = operatorFile())
    {
        folder.write(kFile, fileText);
        tree.setDataAccess(&svr);
        LoadTree(kFile, tree, 1);
    }
    // Far enough on that the binding's read memory of the load is gone.
    void later() { folder.now = folder.now.addSecs(10); }
};

QString valueOf(const QString &record)
{
    return GetTagValue(ReadRecord(kFile, kItem, record), record);
}

} // namespace

class TestTreeFiles : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsTheFile()
    {
        LoadedTree t;
        auto &[folder, svr, tree] = t;
        QCOMPARE(tree.nodeAt(1)->text(0), QStringLiteral("库说明"));
        QVERIFY(tree.node(kItem)->isExpanded());
        QVERIFY(!tree.node(kItem + " USER")->isExpanded());
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(kItem + " USER 密码")), QStringLiteral("pw"));
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(kItem + " QIAN 列表 a")), QStringLiteral("1"));
        QCOMPARE(RecordTextFromTree(tree, kItem, "QIAN"),
                 QStringLiteral("<姓名>钱</姓名>\r\n<列表>\r\n  <a>1</a>\r\n</列表>\r\n"));
    }

    void addChangeRemoveAndSave()
    {
        LoadedTree t;
        auto &[folder, svr, tree] = t;
        t.later();

        const QString abc = kItem + " ABC";
        QVERIFY(tree.addNode(kItem, abc, "ABC"));
        TagTextToNodes(tree, abc, "<姓名>张三</姓名><密码>secret</密码>", 10);
        MarkRecordChanged(tree, "Add", abc);
        TagTextToNodes(tree, kItem + " USER", "<姓名>用户</姓名><密码>pw</密码>", 10);
        MarkRecordChanged(tree, "Modify", kItem + " USER 姓名");
        tree.setCurrentItem(tree.node(kItem + " QIAN"));
        QCOMPARE(RemoveRecordNode(tree), kRemovedRecord);
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(kItem)), QStringLiteral("Del"));

        QCOMPARE(SaveTree(kFile, tree), 0);
        QCOMPARE(tree.mousePointer(), DatabaseTreeWidget::kNormalPointer);
        // The marked records are written (fields at column 0, CR LF after
        // each), and a record without fields at every save, since its tag is
        // its value; the unmarked ZHAO is not.
        QCOMPARE(svr.writes, (QStringList{
                                 "库说明 创建人=自动创建",
                                 kItem + " USER=<姓名>用户</姓名>\r\n<密码>pw</密码>\r\n",
                                 kItem + " ABC=<姓名>张三</姓名>\r\n<密码>secret</密码>\r\n",
                             }));
        QCOMPARE(svr.deletes, QStringList{kItem + " QIAN"});
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(abc)), QString());
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(kItem + " USER")), QString());
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(kItem)), QStringLiteral("Del")); // never cleared

        QCOMPARE(GetTagValue(valueOf("ABC"), "姓名"), QStringLiteral("张三"));
        QCOMPARE(GetTagValue(valueOf("USER"), "姓名"), QStringLiteral("用户"));
        QVERIFY(ReadRecord(kFile, kItem, "QIAN").contains("<ERROR>"));
        QCOMPARE(GetTagValue(valueOf("ZHAO"), "IP地址"), QStringLiteral("?"));

        // A second save finds nothing marked.
        svr.writes.clear();
        svr.deletes.clear();
        t.later();
        SaveTree(kFile, tree);
        QCOMPARE(svr.writes, QStringList{"库说明 创建人=自动创建"});
        QCOMPARE(svr.deletes, QStringList{});
    }

    void recordsAddedByOthersSurviveTheSave()
    {
        LoadedTree t;
        auto &[folder, svr, tree] = t;

        // Another writer adds a record and an item after the load.
        QCOMPARE(SetRecord(kFile, kItem, "SUN", "<姓名>孙</姓名>"), int(kRecordAdded));
        QCOMPARE(SetRecord(kFile, "其他", "x", "1"), int(kRecordItemCreated));
        t.later();

        tree.setCurrentItem(tree.node(kItem + " ZHAO"));
        QCOMPARE(RemoveRecordNode(tree), kRemovedRecord);
        SaveTree(kFile, tree);
        QCOMPARE(svr.deletes, QStringList{kItem + " ZHAO"});
        QCOMPARE(GetTagValue(valueOf("SUN"), "姓名"), QStringLiteral("孙"));
        QVERIFY(!ReadRecord(kFile, "其他", "x").contains("<ERROR>"));
        QVERIFY(ReadRecord(kFile, kItem, "ZHAO").contains("<ERROR>"));

        // A record removed in the tree and then added back by another writer
        // is not deleted again by a later save.
        QCOMPARE(SetRecord(kFile, kItem, "ZHAO", "<姓名>赵二</姓名>"), int(kRecordAdded));
        svr.deletes.clear();
        t.later();
        SaveTree(kFile, tree);
        QCOMPARE(svr.deletes, QStringList{});
        QCOMPARE(GetTagValue(valueOf("ZHAO"), "姓名"), QStringLiteral("赵二"));
    }

    void itemRemovedInTreeIsDeleted()
    {
        LoadedTree t(operatorFile() + "<旧项>\r\n  <r>1</r>\r\n</旧项>\r\n");
        auto &[folder, svr, tree] = t;
        t.later();
        tree.removeNode(tree.node("旧项"));
        SaveTree(kFile, tree);
        QCOMPARE(svr.deletes, (QStringList{"旧项 r", "旧项"}));
        QVERIFY(!folder.read(kFile).contains("旧项"));
    }

    void learnedFieldIsKeptWhenTheRecordChangesHere()
    {
        LoadedTree t;
        auto &[folder, svr, tree] = t;

        // A login learns ZHAO's address while the editor holds a change.
        QString learned = valueOf("ZHAO");
        learned = SetTagValue(learned, "IP地址", "10.0.0.7");
        learned = SetTagValue(learned, "MAC地址", "M-1");
        SetRecord(kFile, kItem, "ZHAO", learned);
        t.later();

        TagTextToNodes(tree, kItem + " ZHAO", "<姓名>赵六</姓名>\r\n<IP地址>?</IP地址>\r\n", 10);
        MarkRecordChanged(tree, "Modify", kItem + " ZHAO");
        SaveTree(kFile, tree);
        const QString saved = valueOf("ZHAO");
        QCOMPARE(GetTagValue(saved, "姓名"), QStringLiteral("赵六"));
        QCOMPARE(GetTagValue(saved, "IP地址"), QStringLiteral("10.0.0.7"));
        QCOMPARE(GetTagValue(saved, "MAC地址"), QStringLiteral("M-1"));
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node(kItem + " ZHAO IP地址")), QStringLiteral("10.0.0.7"));

        // A field changed here wins over the file.
        SetRecord(kFile, kItem, "ZHAO", SetTagValue(valueOf("ZHAO"), "姓名", "别人改的"));
        t.later();
        TagTextToNodes(tree, kItem + " ZHAO",
                       "<姓名>我改的</姓名>\r\n<IP地址>10.0.0.7</IP地址>\r\n<MAC地址>M-1</MAC地址>\r\n", 10);
        MarkRecordChanged(tree, "Modify", kItem + " ZHAO");
        SaveTree(kFile, tree);
        QCOMPARE(GetTagValue(valueOf("ZHAO"), "姓名"), QStringLiteral("我改的"));
    }

    void childlessRecordKeepsItsValueOverSaves()
    {
        LoadedTree t;
        auto &[folder, svr, tree] = t;
        for (int i = 0; i < 3; ++i) {
            t.later();
            SaveTree(kFile, tree);
            LoadTree(kFile, tree, 1);
        }
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node("库说明 创建人")).trimmed(), QStringLiteral("自动创建"));
        QVERIFY(folder.read(kFile).size() < operatorFile().size() + 40);
    }
};

QTEST_MAIN(TestTreeFiles)
#include "test_tree_files.moc"
