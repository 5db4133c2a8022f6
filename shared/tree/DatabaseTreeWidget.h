#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTreeWidget>

class TreeDataAccess;

// The tree control of the database tree view. Every node has a unique key,
// a shown text and a free-text tag; nodes are also addressed by the order in
// which they were added (1-based), as the loader walks them that way. The
// control carries the few signals the tree procedures share with a window:
// its own tag ("Abort"), its mouse pointer (busy while loading or saving) and
// the data operations it is bound to.
class DatabaseTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int kNormalPointer = 0;
    static constexpr int kBusyPointer = 11; // the hourglass

    explicit DatabaseTreeWidget(QWidget *parent = nullptr);

    void setDataAccess(TreeDataAccess *access) { m_access = access; }
    TreeDataAccess *dataAccess() const { return m_access; }

    // Adds a node as the last child of the node parentKey (top level for an
    // empty parentKey). Fails (nullptr) when the key is taken or the parent
    // is missing.
    QTreeWidgetItem *addNode(const QString &parentKey, const QString &key, const QString &text);
    QTreeWidgetItem *node(const QString &key) const { return m_byKey.value(key); }
    bool nodeExists(const QString &key) const { return m_byKey.contains(key); }
    int nodeCount() const { return int(m_order.size()); }
    // 1-based, in the order of adding; nullptr out of range.
    QTreeWidgetItem *nodeAt(int index) const;
    void removeNode(QTreeWidgetItem *node);
    void removeChildren(QTreeWidgetItem *node);
    void removeAllNodes();

    static QString keyOf(const QTreeWidgetItem *node);
    static QString tagOf(const QTreeWidgetItem *node);
    static void setTagOf(QTreeWidgetItem *node, const QString &tag);

    QString treeTag() const { return m_treeTag; }
    void setTreeTag(const QString &tag) { m_treeTag = tag; }

    int mousePointer() const { return m_pointer; }
    void setMousePointer(int pointer);
    bool busy() const { return m_pointer == kBusyPointer; }

    // What the last load saw of the file (item and record keys, and each
    // record's value), so a save deletes only what was removed in the tree
    // and can tell changes made by others from changes made here.
    void noteLoaded(const QString &key) { m_loaded.insert(key); }
    bool wasLoaded(const QString &key) const { return m_loaded.contains(key); }
    void forgetLoaded(const QString &key);
    void setLoadedValue(const QString &key, const QString &value) { m_loadedValues.insert(key, value); }
    bool hasLoadedValue(const QString &key) const { return m_loadedValues.contains(key); }
    QString loadedValue(const QString &key) const { return m_loadedValues.value(key); }

private:
    void dropFromIndex(QTreeWidgetItem *node, QSet<QTreeWidgetItem *> &gone);

    TreeDataAccess *m_access = nullptr;
    QHash<QString, QTreeWidgetItem *> m_byKey;
    QList<QTreeWidgetItem *> m_order;
    QString m_treeTag;
    int m_pointer = kNormalPointer;
    QSet<QString> m_loaded;
    QHash<QString, QString> m_loadedValues;
};

// Shows the busy pointer for its lifetime and restores the pointer it found.
class BusyPointer
{
public:
    explicit BusyPointer(DatabaseTreeWidget &tree)
        : m_tree(tree), m_saved(tree.mousePointer())
    {
        tree.setMousePointer(DatabaseTreeWidget::kBusyPointer);
    }
    ~BusyPointer() { m_tree.setMousePointer(m_saved); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    DatabaseTreeWidget &m_tree;
    int m_saved;
};
