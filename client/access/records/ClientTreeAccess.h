#pragma once

#include <TreeDataAccess.h>

// The database tree view's data operations in the client: the command
// procedures, with the buffered read so that the records of an item, read in
// order, come with few requests.
class ClientTreeAccess : public TreeDataAccess
{
public:
    QString listItems(const QString &file, int index) override;
    QString listRecords(const QString &file, const QString &item, int index) override;
    QString readRecord(const QString &file, const QString &item, const QString &record) override;
    int deleteRecord(const QString &file, const QString &item, const QString &record) override;
    int deleteItem(const QString &file, const QString &item) override;
    int setRecord(const QString &file, const QString &item, const QString &record, const QString &value) override;
    void yield() override;

    // A list or read since the last clearFailures() got an error reply or
    // none at all, rather than "not there": the tree may be incomplete.
    bool failed() const { return m_failed; }
    void clearFailures() { m_failed = false; }

private:
    bool m_failed = false;
};
