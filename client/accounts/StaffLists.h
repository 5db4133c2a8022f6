#pragma once

#include <QString>
#include <StaffData.h> // kAllDepartments
#include <QStringList>
#include <functional>

class ShellEnv;
class FlexGrid;
class QComboBox;
class QListWidget;

// The department and category lists the staff windows offer: the least the
// deposit and materials windows need of them, until the staff windows'
// own operations serve.

// Appends the item names 1 to DeptMax of the brief employee file in file
// order, "库说明" left out, up to the first empty name (`LoadBmToList`).
void LoadDepartmentsToList(const ShellEnv &env, QComboBox *ComBm);

// When the list is empty: the "内容" of the category's entries "记录01",
// "记录02", ... up to the first missing one or entry 2000 (`load_ParaList`).
void LoadCategoryToList(QListWidget *Lst, const QString &dbf, const QString &Subj);
constexpr int kMaxCategoryEntries = 2000;

// DeptMax below 10 or no number becomes "100", EmplMax likewise "1000";
// the corrected texts go back into the settings store.
void CorrectListLimits(ShellEnv &env);
int EmplMaxOf(const ShellEnv &env);
int DeptMaxOf(const ShellEnv &env);

// The hidden order lists of a staff window: posts from "岗位定义", then
// departments from "部门名称" followed by the combo's departments (all but its
// last entry, "所有部门") that the category lacks.
void FillOrderLists(const ShellEnv &env, const QComboBox *ComBm, QListWidget *Bmtmp, QListWidget *Zwtmp);

QStringList ListTexts(const QListWidget *list);
QStringList ComboTexts(const QComboBox *box);

// One department load of a staff window over the brief employee file. The
// callback appends the rows of one employee of a department; `stopped`
// tells whether the operator has asked to stop. With "所有部门" every other
// combo entry is walked and no part-time pass follows. Otherwise the
// department's own staff (the stop is tested after each employee), then,
// when `partTime`, every other combo entry is queried with the part-time
// condition (the stop is tested after each department). EmplMax is the
// display limit of each department and of each part-time search: what it
// cut, and a list that could not be read, come back for the window to tell.
struct StaffWalk
{
    QString briefFile;
    QStringList departments; // the combo entries in order
    QString chosen;
    QString partTimeCondition;
    bool partTime = true;
    int emplMax = 1000;
    std::function<void(const QString &department, const QString &number)> addEmployee;
    std::function<bool()> stopped;
};
ListingGaps WalkStaff(const StaffWalk &walk);


// Reorders the data rows after a click on the header row: "所在部门" groups
// by the department order, "职务" by the post order (rows move with their
// texts, in the order of the list, unmatched rows last in their former
// order); any other header sorts with the grid's header-click sort.
void OrderByClickedHeader(FlexGrid &grid, const QStringList &departmentOrder, const QStringList &postOrder);

// The grid adapter scrolls its fixed columns along with the others, and
// scrolls them out of view whenever it is shown with more columns than fit.
// Staff grids keep the employee's number and name in view: each showing of
// the grid ends scrolled to its first column.
void KeepFixedColumnsInView(FlexGrid &grid);
