#pragma once

#include <ReplyKind.h>

#include <QString>

#include <functional>

// One procedure per server command. Each builds its request, hands it to
// SendCommand and turns the reply into a status code, a value or one entry of
// a list. Every argument is checked before anything is sent: a value holding
// "<命令>", "</命令流水号>" or its own element's closing tag, or a name (file,
// item, record, folder, pattern) holding "<" or ">", is refused with the
// procedure's failure result and no request goes out.
//
// List procedures follow one cursor convention: i = 1 fetches the whole list
// and keeps it, i = 2, 3, ... read the kept list while the key arguments stay
// the same, an i past the end gives "". An i of 0 or less fetches and gives "".
// A list (and its keys) is kept only once its own reply has been read, so a
// call nested into the wait cannot mix two lists.
//
// Status procedures: 0 when the reply holds "<SUCCESS>", else 1.

// The most names each list keeps; a longer list is cut there.
constexpr int kMaxOperatorNames = 1024;
constexpr int kMaxItemNames = 3000;
constexpr int kMaxFileNames = 3000;
constexpr int kMaxRecordNames = 32000;

QString ApiListOperators(int i);
qint16 ApiCreateDatabase(const QString &file);
QString ApiListItems(const QString &file, int i);
qint16 ApiCreateItem(const QString &file, const QString &item, const QString &initial);
qint16 ApiDeleteItem(const QString &file, const QString &item);
// True when a reply is the server's error reply, which holds "<ERROR>". A
// record's own text never holds it (a stored value's "<" is "＜"), so this is
// the one test for the marker: a record that merely holds the letters ERROR
// is a record.
bool IsErrorReply(QStringView reply);

// The record's value; when that is empty, the whole reply (so a failure comes
// back holding "<ERROR>").
QString ApiReadRecord(const QString &file, const QString &item, const QString &record);
QString ApiListRecords(const QString &file, const QString &item, int i);
// Every name ApiListRecords would give for i = 1, 2, ... up to the first
// empty one, in one fetch of the list.
QStringList ApiListAllRecords(const QString &file, const QString &item);
// 2 when the record name is empty or blank (nothing is sent). An empty value
// deletes the record.
qint16 ApiModifyRecord(const QString &file, const QString &item, const QString &record,
                       const QString &value);
// An empty record name lets the server add the value as raw text to the item.
qint16 ApiCreateRecord(const QString &file, const QString &item, const QString &record,
                       const QString &value);
qint16 ApiDeleteRecord(const QString &file, const QString &item, const QString &record);
// Keyword search; an empty argument sends no element of its own. The list has
// no keys: i > 1 reads whatever the last fetch found.
QString ApiFindRecords(const QString &file, const QString &item, const QString &must,
                       const QString &optional, const QString &exclude, int i);
// The value of "检查结果"; "-1" on every failure (missing file included).
// `kind`, when given, tells a file that is not there from a check that
// failed (ReplyKind.h).
QString ApiCheckDatabase(const QString &file, int code, ReplyKind *kind = nullptr);
// The record's value, served from the last read-ahead reply while calls
// follow each other within kReadAheadSeconds; "" on failure. `kind`, when
// given, tells a record that is not there from a read that failed.
QString ApiReadRecordBuffered(const QString &file, const QString &item, const QString &record,
                              ReplyKind *kind = nullptr);
QString ApiListDatabaseFiles(const QString &folder, const QString &pattern, int i);
// Field query: conditions is the whole "<记录查询条件>" element. A missing or
// empty file is found out with one 检查数据库 request and gives "".
QString ApiQueryRecords(const QString &file, const QString &item, const QString &conditions, int i);
// After a list entry came back empty: true when the last list asked for got
// no list at all (an error or time-out reply, a refused request) rather
// than one without that entry. Searches tell "no more hits" from "failed" by it.
bool ApiLastListFailed();
QString ApiGetUserFileName();
// A whole element of the file (as a rule an item) read without naming an
// item, kept in ItemCache: served without a request for maxAge seconds, then
// confirmed by the file's date, time and length before it is served again.
// When the value is empty, the whole reply.
QString ApiReadItemCached(const QString &file, const QString &name, int maxAge);
// ApiReadItemCached would serve its copy of the element now without asking.
bool ApiItemCacheFresh(const QString &file, const QString &name);

constexpr double kReadAheadSeconds = 2.0;
constexpr int kItemCacheSlots = 10;
// An entry served this often is no longer put aside for a new item.
constexpr int kItemCacheKeepHits = 10000;

// Each request as it goes out (tests and traces); an empty function stops.
void SetCommandObserver(std::function<void(const QString &request)> observer);

// Forgets every list, the read-ahead and the item cache (tests).
void ResetCommandCaches();
