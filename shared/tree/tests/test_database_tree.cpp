#include "DatabaseTree.h"
#include "DatabaseTreeWidget.h"
#include "TreeDataAccess.h"

#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// Records in memory, in file order; enough for the tree's own rules. The
// tests on real database files sit with the server binding.
class MemoryAccess : public TreeDataAccess
{
public:
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> items;
    std::function<void(const QString &record)> onRead;
    int yields = 0;

    QString listItems(const QString &, int index) override
    {
        return index >= 1 && index <= items.size() ? items[index - 1].first : QString();
    }
    QString listRecords(const QString &, const QString &item, int index) override
    {
        for (const auto &i : items)
            if (i.first == item)
                return index >= 1 && index <= i.second.size() ? i.second[index - 1].first : QString();
        return QString();
    }
    QString readRecord(const QString &, const QString &item, const QString &record) override
    {
        if (onRead)
            onRead(record);
        for (const auto &i : items)
            if (i.first == item)
                for (const auto &r : i.second)
                    if (r.first == record)
                        return r.second;
        return QString();
    }
    int deleteRecord(const QString &, const QString &, const QString &) override { return 0; }
    int deleteItem(const QString &, const QString &) override { return 0; }
    int setRecord(const QString &, const QString &, const QString &, const QString &) override { return 0; }
    void yield() override { ++yields; }
};

const QString kRecord = QStringLiteral("操作员定义 ABC");

// A tree with the item 操作员定义 and the record ABC below it.
struct OneRecordTree
{
    DatabaseTreeWidget tree;
    OneRecordTree()
    {
        tree.addNode(QString(), QStringLiteral("库说明"), QStringLiteral("库说明"));
        tree.addNode(QStringLiteral("库说明"), QStringLiteral("库说明 创建人"), QStringLiteral("创建人"));
        tree.addNode(QString(), QStringLiteral("操作员定义"), QStringLiteral("操作员定义"));
        tree.addNode(QStringLiteral("操作员定义"), kRecord, QStringLiteral("ABC"));
    }
};

QStringList childSummary(DatabaseTreeWidget &tree, const QString &key)
{
    QStringList out;
    QTreeWidgetItem *node = tree.node(key);
    for (int i = 0; node && i < node->childCount(); ++i) {
        QTreeWidgetItem *c = node->child(i);
        out << DatabaseTreeWidget::keyOf(c) + u'=' + DatabaseTreeWidget::tagOf(c);
    }
    return out;
}

} // namespace

class TestDatabaseTree : public QObject
{
    Q_OBJECT

private slots:
    void tagTextToNodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("recordTag");
        const QString r = kRecord + u' ';
        QTest::newRow("two fields")
            << QStringLiteral("<姓名>张三</姓名>\r\n<岗位码>用户管理</岗位码>\r\n")
            << QStringList{r + "姓名=张三", r + "岗位码=用户管理"} << QString();
        QTest::newRow("no element") << QStringLiteral("plain value") << QStringList{}
                                    << QStringLiteral("plain value");
        QTest::newRow("nested keeps parent tag empty")
            << QStringLiteral("<l>\r\n  <a>1</a>\r\n</l>\r\n") << QStringList{r + "l="} << QString();
        QTest::newRow("wrong closing tag closes a level, sets nothing")
            << QStringLiteral("<a>1</b><c>2</c>") << QStringList{r + "a=", r + "c=2"} << QString();
        QTest::newRow("value kept as it stands")
            << QStringLiteral("<a> x &amp; </a>") << QStringList{r + "a= x &amp; "} << QString();
        QTest::newRow("lone < ends the parse") << QStringLiteral("<a>1</a><b")
                                               << QStringList{r + "a=1"} << QString();
        QTest::newRow("stray closing tag at the top is ignored")
            << QStringLiteral("</x><a>1</a>") << QStringList{r + "a=1"} << QString();
    }

    void tagTextToNodes()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, children);
        QFETCH(QString, recordTag);
        OneRecordTree t;
        // Old children go first.
        t.tree.addNode(kRecord, kRecord + " old", "old");
        QVERIFY(TagTextToNodes(t.tree, kRecord, text, 0) >= 0);
        QCOMPARE(childSummary(t.tree, kRecord), children);
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node(kRecord)), recordTag);
    }

    void tagTextToNodesEdges()
    {
        OneRecordTree t;
        QCOMPARE(TagTextToNodes(t.tree, "nobody here", "<a>1</a>", 0), -1);
        QVERIFY(TagTextToNodes(t.tree, kRecord, "<a>1</a>", 0) >= 0);
        QCOMPARE(TagTextToNodes(t.tree, kRecord, QString(), 0), 0);
        QCOMPARE(childSummary(t.tree, kRecord), QStringList{kRecord + " a=1"});

        QString nested = QStringLiteral("<l1><l2><l3><l4><l5><l6><l7><l8>v</l8></l7></l6></l5></l4></l3></l2></l1>");
        QVERIFY(TagTextToNodes(t.tree, kRecord, nested, 10) >= 0);
        QVERIFY(t.tree.node(kRecord)->isExpanded());
        QString key = kRecord;
        for (int level = 1; level <= 8; ++level) {
            key += QStringLiteral(" l%1").arg(level);
            QVERIFY2(t.tree.node(key), qPrintable(key));
            QCOMPARE(t.tree.node(key)->isExpanded(), level <= 7);
        }
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node(key)), QStringLiteral("v"));

        OneRecordTree flat;
        QVERIFY(TagTextToNodes(flat.tree, kRecord, nested, 0) >= 0);
        QVERIFY(!flat.tree.node(kRecord)->isExpanded());
        QVERIFY(!flat.tree.node(kRecord + " l1")->isExpanded());
    }

    void deepNestingStopsAtTheLimitAndKeepsLevels()
    {
        OneRecordTree t;
        QString open, close;
        for (int i = 1; i <= 105; ++i) {
            open += QStringLiteral("<d%1>").arg(i);
            close.prepend(QStringLiteral("</d%1>").arg(i));
        }
        QVERIFY(TagTextToNodes(t.tree, kRecord, open + "x" + close + "<after>1</after>", 0) >= 0);
        QCOMPARE(childSummary(t.tree, kRecord).last(), kRecord + " after=1");
    }

    void subtreeRoundTrip()
    {
        OneRecordTree t;
        MemoryAccess access;
        t.tree.setDataAccess(&access);
        const QString text = QStringLiteral("<姓名>张三</姓名>\r\n<l>\r\n  <a>1</a>\r\n  <m>\r\n    <b></b>\r\n  </m>\r\n</l>\r\n");
        TagTextToNodes(t.tree, kRecord, text, 0);
        QCOMPARE(SubtreeToTagText(t.tree, kRecord), text);
        QVERIFY(access.yields > 0);
        QCOMPARE(t.tree.mousePointer(), DatabaseTreeWidget::kNormalPointer);
        QCOMPARE(RecordTextFromTree(t.tree, "操作员定义", "ABC"), text);

        TagTextToNodes(t.tree, kRecord, "bare", 0);
        QCOMPARE(SubtreeToTagText(t.tree, kRecord), QStringLiteral("bare"));
        QCOMPARE(RecordTextFromTree(t.tree, "操作员定义", "NOBODY"),
                 QStringLiteral("<ERROR>没有该记录<ERROR>"));

        // A node found by key whose text is not the record's name.
        t.tree.addNode("操作员定义", "操作员定义 X", "Y");
        QCOMPARE(RecordTextFromTree(t.tree, "操作员定义", "X"), QString());

        // The pointer found on entry comes back.
        t.tree.setMousePointer(DatabaseTreeWidget::kBusyPointer);
        SubtreeToTagText(t.tree, kRecord);
        QVERIFY(t.tree.busy());
    }

    void subtreeSurvivesNodesRemovedDuringItsYields()
    {
        OneRecordTree t;
        struct RemovingAccess : MemoryAccess
        {
            DatabaseTreeWidget *tree = nullptr;
            void yield() override
            {
                if (tree)
                    tree->removeNode(tree->node(kRecord + " l"));
            }
        } access;
        t.tree.setDataAccess(&access);
        TagTextToNodes(t.tree, kRecord, "<l><a>1</a><b>2</b></l><z>3</z>", 0);
        access.tree = &t.tree;
        const QString text = SubtreeToTagText(t.tree, kRecord);
        QVERIFY(text.startsWith(QStringLiteral("<l>\r\n")));
        QVERIFY(!t.tree.nodeExists(kRecord + " l"));
    }

    void markRecordChanged()
    {
        OneRecordTree t;
        TagTextToNodes(t.tree, kRecord, "<姓名>x</姓名>", 0);
        MarkRecordChanged(t.tree, "Modify", kRecord + " 姓名");
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node(kRecord)), QStringLiteral("Modify"));
        MarkRecordChanged(t.tree, "Add", kRecord);
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node(kRecord)), QStringLiteral("Add"));

        // A childless record holds its value: the item takes the mark.
        t.tree.addNode("操作员定义", "操作员定义 B", "B");
        DatabaseTreeWidget::setTagOf(t.tree.node("操作员定义 B"), "value");
        MarkRecordChanged(t.tree, "Modify", "操作员定义 B");
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node("操作员定义 B")), QStringLiteral("value"));
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node("操作员定义")), QStringLiteral("Modify"));

        MarkRecordChanged(t.tree, "Add", "操作员定义"); // an item key: nothing
        QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node("操作员定义")), QStringLiteral("Modify"));
    }

    void removeRecordNode_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("code");
        QTest::newRow("first node") << "库说明" << kRefusedFirstNode;
        QTest::newRow("field node") << (kRecord + " a") << kRefusedFieldNode;
        QTest::newRow("header entry is a record") << "库说明 创建人" << kRemovedRecord;
        QTest::newRow("nested field") << (kRecord + " a b") << kRefusedFieldNode;
        QTest::newRow("other item") << "操作员定义" << kRefusedItemNode;
        QTest::newRow("record") << kRecord << kRemovedRecord;
    }

    void removeRecordNode()
    {
        QFETCH(QString, selected);
        QFETCH(int, code);
        OneRecordTree t;
        TagTextToNodes(t.tree, kRecord, "<a><b>1</b></a>", 0);
        const int before = t.tree.nodeCount();
        t.tree.setCurrentItem(t.tree.node(selected));
        QCOMPARE(RemoveRecordNode(t.tree), code);
        if (code == kRemovedRecord) {
            QVERIFY(!t.tree.nodeExists(selected));
            QVERIFY(!t.tree.nodeExists(selected + " a b"));
            const QString item = selected.section(u' ', 0, 0);
            QCOMPARE(t.tree.nodeCount(), before - (item == "库说明" ? 1 : 3));
            QCOMPARE(DatabaseTreeWidget::tagOf(t.tree.node(item)), QStringLiteral("Del"));
        } else {
            QCOMPARE(t.tree.nodeCount(), before);
        }
    }

    void enableEditButtons_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected"); // Add_SubField Add_record Del_field Del_record Modify_field
        QTest::newRow("item") << "操作员定义" << "00000";
        QTest::newRow("record without fields") << "操作员定义 B" << "01011";
        QTest::newRow("record with fields") << kRecord << "01011";
        QTest::newRow("header entry") << "库说明 创建人" << "01011";
        QTest::newRow("field") << (kRecord + " a") << "10101";
        QTest::newRow("nested field") << (kRecord + " a b") << "10101";
    }

    void enableEditButtons()
    {
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        OneRecordTree t;
        t.tree.addNode("操作员定义", "操作员定义 B", "B");
        TagTextToNodes(t.tree, kRecord, "<a><b>1</b></a>", 0);
        // This window has no Add_field: the others are still set.
        QWidget form;
        QList<QPushButton *> buttons;
        for (const char *name : {"Add_SubField", "Add_record", "Del_field", "Del_record", "Modify_field"}) {
            auto *b = new QPushButton(&form);
            b->setObjectName(QLatin1String(name));
            b->setEnabled(false);
            buttons << b;
        }
        t.tree.setCurrentItem(t.tree.node(selected));
        EnableEditButtons(form, t.tree);
        QString state;
        for (auto *b : buttons)
            state += b->isEnabled() ? u'1' : u'0';
        QCOMPARE(state, expected);

        // Nothing selected: no button changes.
        t.tree.setCurrentItem(nullptr);
        EnableEditButtons(form, t.tree);
        QString again;
        for (auto *b : buttons)
            again += b->isEnabled() ? u'1' : u'0';
        QCOMPARE(again, expected);
    }

    void loadTreeExpandsAndIndexesInOrder()
    {
        MemoryAccess access;
        access.items = {{"库说明", {{"创建人", "自动创建"}}},
                        {"操作员定义", {{"USER", "<姓名>user</姓名>"}, {"B", "<l><a>1</a></l>"}}}};
        DatabaseTreeWidget tree;
        tree.setDataAccess(&access);
        LoadTree("USER.QEX", tree, 1);
        QCOMPARE(tree.mousePointer(), DatabaseTreeWidget::kNormalPointer);
        QCOMPARE(tree.nodeAt(1)->text(0), QStringLiteral("库说明"));
        QCOMPARE(tree.nodeAt(2)->text(0), QStringLiteral("操作员定义"));
        QCOMPARE(tree.nodeAt(3)->text(0), QStringLiteral("创建人"));
        QVERIFY(tree.node("操作员定义")->isExpanded());
        QVERIFY(!tree.node("操作员定义 USER")->isExpanded());
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node("库说明 创建人")), QStringLiteral("自动创建"));
        QCOMPARE(DatabaseTreeWidget::tagOf(tree.node("操作员定义 B l a")), QStringLiteral("1"));

        DatabaseTreeWidget deep;
        deep.setDataAccess(&access);
        LoadTree("USER.QEX", deep, 2);
        QVERIFY(deep.node("操作员定义 USER")->isExpanded());

        // A second load starts from an empty tree.
        access.items.removeLast();
        LoadTree("USER.QEX", tree, 0);
        QCOMPARE(tree.nodeCount(), 2);
    }

    void abortDuringRecordPassStillLoadsOneRecord()
    {
        MemoryAccess access;
        access.items = {{"操作员定义", {{"A", "<姓名>a</姓名>"}, {"B", "<姓名>b</姓名>"}, {"C", "<姓名>c</姓名>"}}}};
        DatabaseTreeWidget tree;
        tree.setDataAccess(&access);
        bool busySeen = false;
        access.onRead = [&](const QString &) {
            busySeen = tree.busy();
            tree.setTreeTag("Abort");
        };
        LoadTree("f", tree, 1);
        QVERIFY(busySeen);
        QCOMPARE(tree.treeTag(), QStringLiteral("Abort"));
        QVERIFY(tree.nodeExists("操作员定义 A 姓名"));
        QVERIFY(!tree.nodeExists("操作员定义 B 姓名"));
        QCOMPARE(tree.mousePointer(), DatabaseTreeWidget::kNormalPointer);
    }
};

QTEST_MAIN(TestDatabaseTree)
#include "test_database_tree.moc"
