#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QListWidget;
class QWidget;

// The staff master data on the server, without windows: where the employee
// files lie, departments, category pick lists, the brief record, photo names
// and the deletion with its history copies. Settings, operator and log come
// from ShellEnv::current() at the moment of use.

inline constexpr char16_t kHeaderItem[] = u"库说明";
inline constexpr char16_t kAllDepartments[] = u"所有部门";
inline constexpr char16_t kHistoryItem[] = u"删除资料";

QString BriefFile();         // YgxxPath & YgJmxx
QString DetailFile();        // YgxxPath & Ygxx
QString BriefHistoryFile();  // YgxxPath & YgJmxxLs
QString DetailHistoryFile(); // YgxxPath & YgxxLs
QString CategoryFile();      // XtsjLj & Flmcxx

// The 16-bit limit DeptMax or EmplMax; a value below 10 or no number is
// replaced in the settings store by the default (100 or 1000).
int DeptMaxValue();
int EmplMaxValue();

// The names a list procedure gives for i = 1, 2, ... (a ListCursor), up to
// the first empty one. With `most` at 0 or more at most that many are kept;
// the one after them is asked for as well, so `cut` tells a list that held
// more. `failed` tells a list that could not be read (an error or time-out
// reply) from one that ended: what was read is not the whole list.
struct StaffNames
{
    QStringList names;
    bool cut = false;
    bool failed = false;
};
StaffNames ReadStaffNames(const std::function<QString(int i)> &entry, int most = -1);
// The record names of a department's item in the brief file, all of them or
// at most `most`.
StaffNames DepartmentStaff(const QString &briefFile, const QString &department, int most = -1);

// What one listing of a list window left out: the departments cut at the
// display limit EmplMax, and whether a list could not be read. Told once, at
// the end of the listing.
class ListingGaps
{
public:
    // `department` as the notice names it.
    void take(const QString &department, const StaffNames &names);
    // A record of the listing could not be read.
    void noteFailed() { m_failed = true; }
    bool empty() const { return m_cut.isEmpty() && !m_failed; }
    QStringList cut() const { return m_cut; }
    // The notice for the departments cut at `most`.
    static QString CutNotice(const QStringList &departments, int most);
    void tell(int most, QWidget *owner) const;

private:
    QStringList m_cut;
    bool m_failed = false;
};
// How a department cut in the part-time pass is named in the notice.
QString PartTimeName(const QString &department);

// The item names of a file in file order: items 1 to `most` (the header item
// counting among them), ending at the first empty name, the header skipped.
QStringList ListItemNames(const QString &file, int most);
// The departments: items of the brief file in file order, at most DeptMax,
// ending at the first empty name, the header item skipped.
QStringList ListDepartments();
// Appends the departments to the list without clearing it first.
void LoadBmToList(QComboBox *list);
void LoadBmToList(QListWidget *list);

// Departments live as items of both employee files. 2 * r1 + r2, where r1
// (r2) is 1 when the item of the detail (brief) file could not be created.
int AddDepartment(const QString &name);
// -1 when the department still holds an employee in the brief or the detail
// file (nothing deleted); else 2 * r1 + r2 with r1 for the brief file, r2 for the detail.
int DeleteDepartment(const QString &name);

// The 内容 values of a category's entries 记录01, 记录02, ... up to the
// first missing one (at most 2000).
QStringList CategoryContents(const QString &file, const QString &category);
// Fills the list unless it already holds items.
void load_ParaList(QComboBox *Lst, const QString &dbf, const QString &Subj);
void load_ParaList(QListWidget *Lst, const QString &dbf, const QString &Subj);

// The sixteen fields of the record the punch clock and the lists read, in
// their fixed order; empty fields are left out.
const QStringList &BriefFields();
QString MakeEmployeeBrief(const QString &record);

// The photo's server name: 姓名 & 编号 & the local file name from its first ".".
QString EmployeePhotoName(const QString &name, const QString &number, const QString &localPath);

// The record as a history copy: 处理日期 and 操作人 set (an empty operator
// adds no 操作人).
QString AddHistoryFields(const QString &record, const QString &date, const QString &operatorName);

// Conditions of the field query for staff with a part-time post in the
// department; with `home` also those whose own department it is.
QString PartTimeConditions(const QString &department, bool home = false);

// The numerically largest 编号 in the brief file over the departments,
// formatted "#000" ("000" when there is none). Empty when a query failed
// (told): the largest may be among the numbers not read, and a number after
// it could be taken.
QString GetMaxBh(const QStringList &departments);
// The number after M, zero-padded to the length of M (never cut).
QString NextAutoNumber(const QString &M);

// Deletes one employee from both files, keeping history copies. Reports
// through Prompt and the prompt window; true when the brief record was
// deleted.
bool DelYgxx(const QString &department, const QString &number);
// Tells the copies the station keeps of the brief file (the doors' card
// table) that this station has just stored an employee change into it.
void TellEmployeesChanged();
// Writes a new employee's brief record and tells of it; true when stored.
bool StoreEmployeeBrief(const QString &department, const QString &number, const QString &record);
