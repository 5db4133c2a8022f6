#pragma once

#include <QString>
#include <QStringView>

// Result codes of SetRecord and CreateRecord.
enum RecordResult : int {
    kRecordReplaced = 0,      // replaced, or nothing to change
    kRecordAdded = 1,         // added (or replaced an empty/unclosed record)
    kRecordRemoved = 2,
    kRecordNoDatabase = 3,
    kRecordWriteFailed = 4,
    kRecordItemCreated = 5,   // the item's closing tag had to be written
};

// A name that cannot stand as an element name of the file: it holds "<",
// ">", CR, LF or NUL (a line break would list as two records).
bool NameBreaksFile(QStringView name);
// Whether text can stand inside an element without changing what any other
// element reads as: every "<" opens or closes a tag whose name is sound, and
// every tag opened inside it is closed inside it, in order, so it can close
// nothing outside itself.
bool TextWellFormed(QStringView text);
// Whether a record write would break the file's structure: an item or record
// name NameBreaksFile refuses, or a value (record or plain lines) that is not
// TextWellFormed. Names are taken as the writers take them (trimmed). The
// writers refuse such a write with kRecordWriteFailed and leave the file as
// it is.
bool RecordWriteBreaksFile(const QString &item, const QString &record, const QString &value);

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
