#pragma once

#include <QString>

#include <functional>

class QWidget;

// Storing an employee after an edit in a record editor, without the list
// window: the edit laid onto the record as the server holds it now, the
// values derived from others worked out on that merged record, the detailed
// and brief records written, and the old records removed when the number or
// the department changed. The list window reads its editor in, runs this,
// and paints the outcome into its grid and log.

// The record calls of a change. The program uses the server's; a test wraps
// them to fail at a chosen step.
struct RecordCalls
{
    std::function<QString(const QString &file, const QString &item, const QString &name)> read;
    std::function<qint16(const QString &file, const QString &item, const QString &name, const QString &text)> write;
    std::function<qint16(const QString &file, const QString &item, const QString &name)> remove;

    static RecordCalls server();
};

// A request that may fail once for a passing reason (a time-out, a dropped
// connection the core reconnects) is made a second time; true when one of
// the two attempts succeeded.
bool WithOneRetry(const std::function<bool()> &attempt);

struct EmployeeChange
{
    QString oldDepartment; // the department and number the record was read with
    QString oldNumber;
    QString baseline; // what the editor built right after loading
    QString edited;   // what it builds at the save
};

enum class ChangeResult {
    Unchanged,       // the editor changed nothing: nothing written
    ReadFailed,      // the record as the server holds it now could not be read
    NotWorkedOut,    // a derived value cannot be computed from the merged record
    DetailNotStored, // the detailed record could not be written (twice)
    Stored,
};

struct ChangeOutcome
{
    ChangeResult result = ChangeResult::Unchanged;
    QString record; // as stored
    QString department;
    QString number;
    bool briefStored = false;
    bool oldNumberRemoved = false; // the employee under the old number went to the history files
    bool departmentChanged = false;
};

// Values derived from other fields, worked out on the merged record: the
// deposit balance is what is due less what was received. Only when the edit
// touched one of the deposit fields; a balance a posting left stays as the
// server holds it otherwise. Empty with `problem` set when a deposit field of
// the merged record holds no amount.
QString DeriveAtSave(const QString &merged, const QString &baseline, const QString &edited, QString *problem);

// The photo named in the record uploaded under its server name; the record's
// 照片 then names that file. A failed upload keeps `storedPhoto`.
QString UploadEmployeePhoto(QString record, bool removeLocalCopy, const QString &storedPhoto, QWidget *parent);

// Runs the change, telling the operator each step as the list window does
// (prompts owned by `parent`).
ChangeOutcome ChangeEmployee(const EmployeeChange &change, QWidget *parent,
                             const RecordCalls &calls = RecordCalls::server());
