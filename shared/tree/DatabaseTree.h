#pragma once

#include <QString>

class DatabaseTreeWidget;
class QWidget;

// The database tree view: one database file as a tree of item nodes, record
// nodes below them and field nodes below those (nested to any depth). A key
// joins the names with one blank, so the blanks in a key tell the node's
// kind: none an item, one a record, two or more a field. Every read and
// write goes through the tree's TreeDataAccess.
//
// A record node with fields carries its change mark in its tag ("Add",
// "Modify", empty when unchanged); a node without children carries its value.

// Fills the tree from the file. expand 0: all collapsed; not 0: item nodes
// expanded; above 1: record nodes too; expand - 1 is the depth handed to the
// field parser. Shows the busy pointer while it runs and stops early when
// the tree's tag becomes "Abort".
void LoadTree(const QString &file, DatabaseTreeWidget &tree, int expand);
int LoadItemNodes(const QString &file, DatabaseTreeWidget &tree, int expand);
int LoadRecordNodes(const QString &file, DatabaseTreeWidget &tree, const QString &item, int expand);
int LoadFieldNodes(const QString &file, DatabaseTreeWidget &tree, const QString &item,
                   const QString &record, int expand);

// Makes the children of the node key mirror the tagged text; -1 when no node
// has the key. An empty text changes nothing; a text without "<" becomes the
// node's tag.
int TagTextToNodes(DatabaseTreeWidget &tree, const QString &key, const QString &text, int depth);
// The node's subtree as tagged text: one element a line, CR LF after each,
// two blanks per level of nesting, the node's own children at column 0. A
// node without children gives its tag.
QString SubtreeToTagText(DatabaseTreeWidget &tree, const QString &key);
// The record's value rebuilt from the tree; "<ERROR>没有该记录<ERROR>" when no
// node has the key, empty when the node there is not that record.
QString RecordTextFromTree(DatabaseTreeWidget &tree, const QString &item, const QString &record);
int NodeExists(DatabaseTreeWidget &tree, const QString &key);
// Marks the record that key (a record's or a field's key) belongs to.
void MarkRecordChanged(DatabaseTreeWidget &tree, const QString &mark, const QString &key);

// Codes of RemoveRecordNode.
constexpr int kRemovedRecord = 0;
constexpr int kRefusedFirstNode = -1;
constexpr int kRefusedFieldNode = -2;
constexpr int kRefusedItemNode = -3;
// Removes the selected node when it is a record node and marks its item "Del".
int RemoveRecordNode(DatabaseTreeWidget &tree);

// Enables the window's edit buttons (found by object name: "Add_field",
// "Add_SubField", "Add_record", "Del_field", "Del_record", "Modify_field")
// by the kind of the selected node; a button the window lacks is skipped.
void EnableEditButtons(QWidget &form, DatabaseTreeWidget &tree);

// Makes the file agree with the tree: deletes the records and items removed
// in the tree since the load (what others added meanwhile stays), and writes
// every marked record. A field of a changed record that was left alone here
// but changed in the file since the load (an address learned at a login)
// keeps the file's value. Returns how many changes could not be written
// (0 when all were); those stay marked for the next save.
int SaveTree(const QString &file, DatabaseTreeWidget &tree);
