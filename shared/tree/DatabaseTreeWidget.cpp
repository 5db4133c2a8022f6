#include "DatabaseTreeWidget.h"

#include <QHeaderView>

namespace {
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
}

DatabaseTreeWidget::DatabaseTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

QTreeWidgetItem *DatabaseTreeWidget::addNode(const QString &parentKey, const QString &key,
                                             const QString &text)
{
    if (m_byKey.contains(key))
        return nullptr;
    QTreeWidgetItem *parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = m_byKey.value(parentKey);
        if (!parent)
            return nullptr;
    }
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kKeyRole, key);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    m_byKey.insert(key, item);
    m_order.append(item);
    return item;
}

QTreeWidgetItem *DatabaseTreeWidget::nodeAt(int index) const
{
    if (index < 1 || index > m_order.size())
        return nullptr;
    return m_order.at(index - 1);
}

void DatabaseTreeWidget::dropFromIndex(QTreeWidgetItem *node, QSet<QTreeWidgetItem *> &gone)
{
    // An explicit stack: a subtree may be as deep as the parser allows.
    QList<QTreeWidgetItem *> stack{node};
    while (!stack.isEmpty()) {
        QTreeWidgetItem *n = stack.takeLast();
        gone.insert(n);
        m_byKey.remove(keyOf(n));
        for (int i = 0; i < n->childCount(); ++i)
            stack.append(n->child(i));
    }
}

void DatabaseTreeWidget::removeNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QSet<QTreeWidgetItem *> gone;
    dropFromIndex(node, gone);
    m_order.removeIf([&](QTreeWidgetItem *n) { return gone.contains(n); });
    delete node;
}

void DatabaseTreeWidget::removeChildren(QTreeWidgetItem *node)
{
    if (!node || node->childCount() == 0)
        return;
    QSet<QTreeWidgetItem *> gone;
    const QList<QTreeWidgetItem *> children = node->takeChildren();
    for (QTreeWidgetItem *c : children)
        dropFromIndex(c, gone);
    m_order.removeIf([&](QTreeWidgetItem *n) { return gone.contains(n); });
    qDeleteAll(children);
}

void DatabaseTreeWidget::removeAllNodes()
{
    clear();
    m_byKey.clear();
    m_order.clear();
    m_loaded.clear();
    m_loadedValues.clear();
}

QString DatabaseTreeWidget::keyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QString DatabaseTreeWidget::tagOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kTagRole).toString() : QString();
}

void DatabaseTreeWidget::setTagOf(QTreeWidgetItem *node, const QString &tag)
{
    if (node)
        node->setData(0, kTagRole, tag);
}

void DatabaseTreeWidget::setMousePointer(int pointer)
{
    m_pointer = pointer;
    if (pointer == kBusyPointer)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void DatabaseTreeWidget::forgetLoaded(const QString &key)
{
    m_loaded.remove(key);
    m_loadedValues.remove(key);
}
