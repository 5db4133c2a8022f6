#pragma once

#include <QHash>
#include <QString>

#include <ReplyKind.h>

// The records of one item, read whole with one request and then served by
// name, for a window that lists an item's records one after the other. The
// read-ahead of ApiReadRecordBuffered holds only the few records that follow
// the one asked for (a wait every three employees of a list); this waits
// once for the item. Each record is the value ApiReadRecordBuffered gives for
// it. A record the whole read did not bring (the read failed, or the record
// is not at the top of the item) is asked for as before, with
// ApiReadRecordBuffered.
class ItemRecords
{
public:
    ItemRecords(QString file, QString item);

    // `kind`, when given, tells a record that could not be read.
    QString record(const QString &name, ReplyKind *kind = nullptr);

private:
    void readWhole();

    QString m_file, m_item;
    bool m_read = false;
    // The value of each top-level element, by its name (the first of a name).
    QHash<QString, QString> m_records;
};
