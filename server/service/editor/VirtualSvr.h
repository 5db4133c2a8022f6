#pragma once

#include "TreeDataAccess.h"

#include <RecordWriter.h>

#include <QString>
#include <QStringList>

// The server's own binding of the tree view's data operations: the database
// engine called directly, with list cursors that behave like the client's
// list procedures and a record read that answers a repeat from memory.
// One instance serves the program (shared()); tests may make their own.
class VirtualSvr : public TreeDataAccess
{
public:
    static VirtualSvr &shared();

    // The i-th item name of the file (from 1), an empty text past the end.
    // Index 1 (or any index while the list is empty) takes the list afresh;
    // later indexes read the list taken last, whatever file it came from.
    QString VsItemList(const QString &file, int i);
    // "<项目清单>" with the names of the file's top-level elements, or the
    // error reply "数据库操作错误" when the file is missing.
    QString VsReadItemList(const QString &file);
    QString VsRecordList(const QString &file, const QString &item, int i);
    // The record's value; a read of the same record within 3 s of the last
    // one is answered from memory (and renews the 3 s). The memory is
    // forgotten after every write, and not used while fresh reads are asked
    // for.
    QString VsReadRecord(const QString &file, const QString &item, const QString &record);

    // While one lives, every record read goes to the file: a save's merge
    // must see what other writers did in the last 3 s.
    class FreshReads
    {
    public:
        explicit FreshReads(TreeDataAccess *access);
        ~FreshReads();
        FreshReads(const FreshReads &) = delete;
        FreshReads &operator=(const FreshReads &) = delete;

    private:
        VirtualSvr *m_svr;
    };
    int VsDeleteRecord(const QString &file, const QString &item, const QString &record);
    int VsDeleteItem(const QString &file, const QString &item);
    int VsSetRecord(const QString &file, const QString &item, const QString &record,
                    const QString &value);

    QString listItems(const QString &file, int index) override { return VsItemList(file, index); }
    QString listRecords(const QString &file, const QString &item, int index) override
    {
        return VsRecordList(file, item, index);
    }
    QString readRecord(const QString &file, const QString &item, const QString &record) override
    {
        return VsReadRecord(file, item, record);
    }
    // The tree takes 0 for a write that holds; the engine's codes also tell
    // how it held.
    int deleteRecord(const QString &file, const QString &item, const QString &record) override
    {
        const int r = VsDeleteRecord(file, item, record);
        return r == 0 || r == 1 ? 0 : r;
    }
    int deleteItem(const QString &file, const QString &item) override
    {
        const int r = VsDeleteItem(file, item);
        return r == 0 || r == 2 ? 0 : r; // 2: already gone
    }
    int setRecord(const QString &file, const QString &item, const QString &record,
                  const QString &value) override
    {
        const int r = VsSetRecord(file, item, record, value);
        return r == kRecordNoDatabase || r == kRecordWriteFailed ? r : 0;
    }
    void yield() override;

private:
    void forgetLastRead();

    QStringList m_items;
    QStringList m_records;
    QString m_lastFile, m_lastItem, m_lastRecord, m_lastValue;
    double m_lastTime = 0; // seconds since midnight of the last read or reuse
    bool m_haveLastRead = false;
    int m_freshReads = 0;
};
