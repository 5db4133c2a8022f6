#pragma once

#include <QString>

// The seven data operations the database tree view works through. The tree
// never touches a file itself: the server binds these to its engine, the
// client to its command procedures. File names are passed on untouched.
class TreeDataAccess
{
public:
    virtual ~TreeDataAccess() = default;

    // The index-th name (from 1), an empty text past the end. Index 1 takes
    // a fresh list that serves the following indexes.
    virtual QString listItems(const QString &file, int index) = 0;
    virtual QString listRecords(const QString &file, const QString &item, int index) = 0;
    // The text between the record's tags, an empty text when there is none.
    virtual QString readRecord(const QString &file, const QString &item, const QString &record) = 0;
    // The writers return 0 on success; a failed write leaves the record
    // marked, so the next save tries again, and is counted by the save.
    virtual int deleteRecord(const QString &file, const QString &item, const QString &record) = 0;
    virtual int deleteItem(const QString &file, const QString &item) = 0;
    // Creates the record when absent; an empty value removes it.
    virtual int setRecord(const QString &file, const QString &item, const QString &record,
                          const QString &value) = 0;
    // Lets pending events run (rate-limited by the binding).
    virtual void yield() = 0;
};
