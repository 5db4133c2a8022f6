#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

// The compound queries over current and former staff, driven through the
// query window, the sub-record query window and the result window.

namespace EmployeeQuery {

// The builder's fields and the result columns of the two queries.
const QStringList &CurrentConditionFields(); // 记录名 first, 78 entries
const QStringList &CurrentResultHeaders();   // 60 headers
const QStringList &DepartedConditionFields(); // 记录名 first, 79 entries
const QStringList &DepartedResultHeaders();   // 60 headers

// A list of the record and the fields offered for its entries.
using SubList = QPair<QString, QStringList>;

// Current staff over every department of the employee file (up to deptMax
// items). owner gives the windows their icon.
void RunCurrent(const QString &employeeFile, int deptMax, const QList<SubList> &subLists, QWidget *owner);
// Former staff in the departed-staff file's item "删除资料".
void RunDeparted(const QString &departedFile, QWidget *owner);

// The record's eight lists with the fields of their entries, in the order
// the sub-record window offers them.
QList<SubList> RecordSubLists();

// Makes the employee list's buttons 查询 and 离职 run these two queries over
// the list's files.
void InstallListQueries();

inline const QString kNothingFound = QStringLiteral("没有找到满足条件的信息！");
inline const QString kNothingFoundTitle = QStringLiteral("重新查询");

} // namespace EmployeeQuery
