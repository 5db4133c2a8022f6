#include "DatabaseTree.h"

#include "DatabaseTreeWidget.h"
#include "TreeDataAccess.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>
#include <vector>

namespace {

// The loader visits at most this many items, and this many records of each.
constexpr int kMaxNames = 32000;
// Levels of nesting below a record that the field parser follows; deeper
// elements are skipped with their closing tags so the levels above stay right.
constexpr int kMaxDepth = 100;

const QString kBlank = QStringLiteral(" ");

void yieldThrough(DatabaseTreeWidget &tree)
{
    if (TreeDataAccess *access = tree.dataAccess())
        access->yield();
}

// item & " " & record: the key cut before its second blank.
QString recordKeyOf(const QString &key)
{
    const int first = key.indexOf(u' ');
    if (first < 0)
        return QString();
    const int second = key.indexOf(u' ', first + 1);
    return second < 0 ? key : key.left(second);
}

// The value of each top-level field of a record's text, written the way the
// tree writes it, so texts that differ only in layout compare equal.
using FieldValues = QList<std::pair<QString, QString>>;

FieldValues topLevelFields(const QString &text)
{
    DatabaseTreeWidget scratch;
    const QString root = QStringLiteral("r");
    scratch.addNode(QString(), root, root);
    TagTextToNodes(scratch, root, text, 0);
    FieldValues fields;
    QTreeWidgetItem *node = scratch.node(root);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        fields.append({child->text(0), SubtreeToTagText(scratch, DatabaseTreeWidget::keyOf(child))});
    }
    return fields;
}

std::optional<QString> fieldValue(const FieldValues &fields, const QString &name)
{
    for (const auto &f : fields)
        if (f.first == name)
            return f.second;
    return std::nullopt;
}

void setFieldNode(DatabaseTreeWidget &tree, const QString &recordKey, const QString &name,
                  const std::optional<QString> &value)
{
    const QString key = recordKey + kBlank + name;
    QTreeWidgetItem *field = tree.node(key);
    if (!value) {
        tree.removeNode(field);
        return;
    }
    if (!field)
        field = tree.addNode(recordKey, key, name);
    if (!field)
        return;
    tree.removeChildren(field);
    DatabaseTreeWidget::setTagOf(field, value->contains(u'<') ? QString() : *value);
    if (value->contains(u'<'))
        TagTextToNodes(tree, key, *value, 0);
}

// A record changed in the tree may meanwhile have been changed in the file
// (the login check stores a learned address or machine number into the
// operator's record). Fields the tree left as loaded take the file's value,
// so the save does not undo that change; fields changed here win.
void takeChangesFromFile(const QString &file, DatabaseTreeWidget &tree, const QString &item,
                         const QString &record)
{
    const QString key = item + kBlank + record;
    if (!tree.hasLoadedValue(key))
        return;
    const QString base = tree.loadedValue(key);
    const QString theirs = tree.dataAccess()->readRecord(file, item, record);
    if (theirs == base || !theirs.contains(u'<') || !base.contains(u'<'))
        return;
    const QTreeWidgetItem *node = tree.node(key);
    if (!node || node->childCount() == 0)
        return;
    const FieldValues baseFields = topLevelFields(base);
    const FieldValues theirFields = topLevelFields(theirs);
    const FieldValues mine = topLevelFields(RecordTextFromTree(tree, item, record));
    QStringList names;
    for (const auto *list : {&baseFields, &theirFields})
        for (const auto &f : *list)
            if (!names.contains(f.first))
                names.append(f.first);
    for (const QString &name : names) {
        const auto b = fieldValue(baseFields, name);
        const auto t = fieldValue(theirFields, name);
        if (fieldValue(mine, name) == b && t != b)
            setFieldNode(tree, key, name, t);
    }
}

} // namespace

void LoadTree(const QString &file, DatabaseTreeWidget &tree, int expand)
{
    tree.setMousePointer(DatabaseTreeWidget::kBusyPointer);
    LoadItemNodes(file, tree, expand);
    const int items = tree.nodeCount();
    for (int i = 1; i <= items; ++i) {
        const QTreeWidgetItem *node = tree.nodeAt(i);
        const QString name = node ? node->text(0) : QString();
        if (!name.isEmpty()) {
            LoadRecordNodes(file, tree, name, expand);
            if (tree.treeTag() == QLatin1String("Abort"))
                break;
        }
    }
    const int all = tree.nodeCount();
    for (int i = items + 1; i <= all; ++i) {
        const QTreeWidgetItem *node = tree.nodeAt(i);
        const QString key = DatabaseTreeWidget::keyOf(node);
        const int blank = key.indexOf(u' ');
        if (blank >= 0)
            LoadFieldNodes(file, tree, key.left(blank), key.mid(blank + 1), expand);
        if (tree.treeTag() == QLatin1String("Abort"))
            break;
    }
    tree.setMousePointer(DatabaseTreeWidget::kNormalPointer);
}

int LoadItemNodes(const QString &file, DatabaseTreeWidget &tree, int expand)
{
    tree.removeAllNodes();
    TreeDataAccess *access = tree.dataAccess();
    if (!access)
        return -1;
    int result = 0;
    for (int i = 1; i <= kMaxNames; ++i) {
        const QString name = access->listItems(file, i);
        if (name.isEmpty())
            break;
        QTreeWidgetItem *node = tree.addNode(QString(), name, name);
        if (!node) {
            result = -1;
            continue;
        }
        tree.noteLoaded(name);
        if (expand != 0)
            node->setExpanded(true);
    }
    return result;
}

int LoadRecordNodes(const QString &file, DatabaseTreeWidget &tree, const QString &item, int expand)
{
    BusyPointer busy(tree);
    TreeDataAccess *access = tree.dataAccess();
    const QTreeWidgetItem *itemNode = tree.node(item);
    if (!access || !itemNode || itemNode->text(0) != item)
        return access ? 0 : 1;
    for (int i = 1; i <= kMaxNames; ++i) {
        const QString name = access->listRecords(file, item, i);
        if (name.isEmpty())
            break;
        const QString key = item + kBlank + name;
        QTreeWidgetItem *node = tree.addNode(item, key, name);
        if (!node)
            return 1;
        tree.noteLoaded(key);
        if (expand > 1)
            node->setExpanded(true);
    }
    return 0;
}

int LoadFieldNodes(const QString &file, DatabaseTreeWidget &tree, const QString &item,
                   const QString &record, int expand)
{
    BusyPointer busy(tree);
    TreeDataAccess *access = tree.dataAccess();
    if (!access)
        return -1;
    const QString key = item + kBlank + record;
    const QTreeWidgetItem *node = tree.node(key);
    if (!node || node->text(0) != record)
        return 0;
    const QString value = access->readRecord(file, item, record);
    tree.setLoadedValue(key, value);
    return TagTextToNodes(tree, key, value, expand - 1);
}

int TagTextToNodes(DatabaseTreeWidget &tree, const QString &key, const QString &text, int depth)
{
    QTreeWidgetItem *root = tree.node(key);
    if (!root)
        return -1;
    if (text.isEmpty())
        return 0;
    tree.removeChildren(root);
    if (depth > 0)
        root->setExpanded(true);
    int open = text.indexOf(u'<');
    if (open < 0) {
        DatabaseTreeWidget::setTagOf(root, text);
        return 0;
    }

    // path[L] is the key of the element open at level L (path[0] the node's
    // own key); children[L] counts the child elements seen at that level.
    QString name[kMaxDepth + 1];
    QString path[kMaxDepth + 1];
    int children[kMaxDepth + 1] = {};
    path[0] = key;
    int level = 0;
    int skipped = 0; // open elements below the deepest level followed
    QString value;
    int added = 0;
    while (true) {
        const int close = text.indexOf(u'>', open);
        if (close < 0)
            break; // a "<" without ">": the rest is not an element
        const QString tag = text.mid(open + 1, close - open - 1);
        if (tag.startsWith(u'/')) {
            if (skipped > 0) {
                --skipped;
            } else if (level > 0) {
                if (tag.mid(1) == name[level] && children[level] == 0)
                    DatabaseTreeWidget::setTagOf(tree.node(path[level]), value);
                --level;
            }
        } else if (level >= kMaxDepth) {
            ++skipped;
        } else {
            ++children[level];
            ++level;
            name[level] = tag;
            children[level] = 0;
            path[level] = path[level - 1] + kBlank + tag;
            if (QTreeWidgetItem *node = tree.addNode(path[level - 1], path[level], tag)) {
                ++added;
                if (depth > level + 2)
                    node->setExpanded(true);
            }
        }
        const int next = text.indexOf(u'<', close);
        if (next < 0)
            break;
        value = text.mid(close + 1, next - close - 1);
        open = next;
    }
    return added;
}

QString SubtreeToTagText(DatabaseTreeWidget &tree, const QString &key)
{
    BusyPointer busy(tree);
    QTreeWidgetItem *root = tree.node(key);
    if (!root)
        return QString();
    if (root->childCount() == 0)
        return DatabaseTreeWidget::tagOf(root);

    // Walked without recursion: position[d] is the next child to visit of the
    // node open at level d. Each step yields, and a handler may change the
    // tree meanwhile, so the open nodes are held by key and looked up again.
    QString out;
    std::vector<QString> open{key};
    std::vector<int> position{0};
    while (!open.empty()) {
        QTreeWidgetItem *parent = tree.node(open.back());
        if (!parent)
            break;
        const int d = int(open.size()) - 1;
        if (position.back() >= parent->childCount()) {
            open.pop_back();
            position.pop_back();
            if (d > 0) {
                out += QString(2 * (d - 1), u' ') + QLatin1String("</") + parent->text(0)
                       + QLatin1String(">\r\n");
            }
        } else {
            QTreeWidgetItem *child = parent->child(position.back()++);
            const QString indent(2 * d, u' ');
            if (child->childCount() == 0) {
                out += indent + u'<' + child->text(0) + u'>' + DatabaseTreeWidget::tagOf(child)
                       + QLatin1String("</") + child->text(0) + QLatin1String(">\r\n");
            } else {
                out += indent + u'<' + child->text(0) + QLatin1String(">\r\n");
                open.push_back(DatabaseTreeWidget::keyOf(child));
                position.push_back(0);
            }
        }
        yieldThrough(tree);
    }
    return out;
}

QString RecordTextFromTree(DatabaseTreeWidget &tree, const QString &item, const QString &record)
{
    BusyPointer busy(tree);
    const QString key = item + kBlank + record;
    const QTreeWidgetItem *node = tree.node(key);
    if (!node)
        return QStringLiteral("<ERROR>没有该记录<ERROR>");
    if (node->text(0) != record)
        return QString();
    return SubtreeToTagText(tree, key);
}

int NodeExists(DatabaseTreeWidget &tree, const QString &key)
{
    return tree.nodeExists(key) ? 1 : 0;
}

void MarkRecordChanged(DatabaseTreeWidget &tree, const QString &mark, const QString &key)
{
    const QString recordKey = recordKeyOf(key);
    if (recordKey.isEmpty())
        return;
    QTreeWidgetItem *record = tree.node(recordKey);
    if (!record)
        return;
    if (record->childCount() > 0)
        DatabaseTreeWidget::setTagOf(record, mark);
    else // the record's own tag holds its value
        DatabaseTreeWidget::setTagOf(tree.node(key.left(key.indexOf(u' '))), mark);
}

int RemoveRecordNode(DatabaseTreeWidget &tree)
{
    QTreeWidgetItem *selected = tree.currentItem();
    if (!selected)
        return kRefusedItemNode;
    if (selected == tree.nodeAt(1))
        return kRefusedFirstNode;
    QTreeWidgetItem *parent = selected->parent();
    if (DatabaseTreeWidget::keyOf(parent).contains(u' '))
        return kRefusedFieldNode;
    if (!DatabaseTreeWidget::keyOf(selected).contains(u' '))
        return kRefusedItemNode;
    tree.removeNode(selected);
    DatabaseTreeWidget::setTagOf(parent, QStringLiteral("Del"));
    return kRemovedRecord;
}

void EnableEditButtons(QWidget &form, DatabaseTreeWidget &tree)
{
    const QTreeWidgetItem *selected = tree.currentItem();
    const QString key = DatabaseTreeWidget::keyOf(selected);
    if (key.isEmpty())
        return;
    const bool record = key.count(u' ') == 1;
    const bool field = key.count(u' ') >= 2;
    const struct
    {
        const char *name;
        bool on;
    } buttons[] = {
        {"Add_field", field},   {"Add_SubField", field}, {"Add_record", record},
        {"Del_field", field},   {"Del_record", record},  {"Modify_field", record || field},
    };
    for (const auto &b : buttons)
        if (auto *button = form.findChild<QAbstractButton *>(QLatin1String(b.name)))
            button->setEnabled(b.on);
}

int SaveTree(const QString &file, DatabaseTreeWidget &tree)
{
    BusyPointer busy(tree);
    TreeDataAccess *access = tree.dataAccess();
    if (!access)
        return 0;
    int failures = 0;
    for (int i = 1; i <= kMaxNames; ++i) {
        const QString item = access->listItems(file, i);
        if (item.isEmpty()) {
            // No item at all while the tree shows some: the file could not
            // be listed, and nothing was written.
            if (i == 1 && tree.nodeAt(1))
                ++failures;
            break;
        }
        for (int j = 1; j <= kMaxNames; ++j) {
            const QString record = access->listRecords(file, item, j);
            if (record.isEmpty())
                break;
            const QString key = item + kBlank + record;
            // Only what the tree removed since the load: a record another
            // writer added meanwhile was never in the tree and stays.
            if (!NodeExists(tree, key) && tree.wasLoaded(key)) {
                if (access->deleteRecord(file, item, record) == 0)
                    tree.forgetLoaded(key);
                else
                    ++failures;
            }
        }
        QTreeWidgetItem *itemNode = tree.node(item);
        if (!itemNode) {
            if (tree.wasLoaded(item)) {
                if (access->deleteItem(file, item) == 0)
                    tree.forgetLoaded(item);
                else
                    ++failures;
            }
            continue;
        }
        // The data operations yield, and a handler may change the tree
        // meanwhile: nodes are looked up again by key after every call.
        QStringList marked;
        for (int j = 0; j < itemNode->childCount() && j < kMaxNames; ++j) {
            const QTreeWidgetItem *child = itemNode->child(j);
            if (!DatabaseTreeWidget::tagOf(child).isEmpty())
                marked << child->text(0);
        }
        for (const QString &record : std::as_const(marked)) {
            const QString key = item + kBlank + record;
            if (DatabaseTreeWidget::tagOf(tree.node(key)).isEmpty())
                continue;
            takeChangesFromFile(file, tree, item, record);
            const QString value = RecordTextFromTree(tree, item, record);
            if (access->setRecord(file, item, record, value) != 0) {
                // Left marked, so the next save tries again.
                ++failures;
                continue;
            }
            tree.noteLoaded(key);
            tree.setLoadedValue(key, value);
            QTreeWidgetItem *child = tree.node(key);
            if (child && child->childCount() > 0)
                DatabaseTreeWidget::setTagOf(child, QString());
        }
    }
    return failures;
}
