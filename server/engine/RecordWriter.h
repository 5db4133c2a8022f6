#pragma once

#include <QString>

// Result codes of SetRecord and CreateRecord.
enum RecordResult : int {
    kRecordReplaced = 0,      // replaced, or nothing to change
    kRecordAdded = 1,         // added (or replaced an empty/unclosed record)
    kRecordRemoved = 2,
    kRecordNoDatabase = 3,
    kRecordWriteFailed = 4,
    kRecordItemCreated = 5,   // the item's closing tag had to be written
};

// Whether a write would break the file's structure: an item or record name
// holding "<" or ">", or a value holding the record's or the item's closing
// tag (which would end the element early, so that the records behind it
// vanish from the lists). plainLines: CreateRecord with an empty record name,
// whose value stands without record tags. Names and value are taken as the
// writers take them (trimmed). The writers refuse such a write with
// kRecordWriteFailed and leave the file as it is.
bool RecordWriteBreaksFile(const QString &item, const QString &record, const QString &value,
                           bool plainLines = false);

// Sets, replaces or removes (empty value) one record of one item. old receives
// the raw text that stood between the record's tags, or "".
int SetRecord(const QString &file, const QString &item, const QString &record,
              const QString &value, QString &old);
int SetRecord(const QString &file, const QString &item, const QString &record,
              const QString &value);

// As SetRecord for "创建记录"; an empty record name inserts plain lines.
int CreateRecord(const QString &file, const QString &item, const QString &record,
                 const QString &value);

// 0 removed or nothing to remove, 1 the item was created empty, 2 no database
// or a write failure.
int DeleteRecord(const QString &file, const QString &item, const QString &record);
