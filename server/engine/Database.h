#pragma once

#include <QByteArrayView>
#include <QString>

// Operations on whole databases and items, and the read-only record
// operations. Lists leave in NameListReply form: "<项目清单>" or "<记录清单>",
// one name a line, the closing tag; pieces of 16385 characters or more go to
// the channel (EngineSettings::channelSink) while the list is built.

constexpr int kNoChannel = -1;

// 0 created, 1 exists, 2 not there after writing, 3 illegal name or failure.
int CreateDbFile(const QString &file, const QString &header);
// 0 appended, 1 no database, 2 the item exists, 3 write failure, 4 read
// failure, 6 empty item name.
int CreateItem(const QString &file, const QString &item, const QString &initial);
// 0 removed, 1 no database, 2 item or its closing tag not found, 3 write
// failure (the file is left as it was), 4 read failure.
int DeleteItem(const QString &file, const QString &item);

// The record element and CR LF, or an error StatusReply.
QString ReadRecord(const QString &file, const QString &item, const QString &record);
// Sends the record and up to 4000 characters of what follows it to the channel
// and returns ""; an error StatusReply otherwise.
QString ReadRecordBuffered(const QString &file, const QString &item, const QString &record, int ch);
QString ListItems(const QString &file, int ch);
QString ListRecords(const QString &file, const QString &item, int ch);
// "<检查结果>value</检查结果>" or "<ERROR>错误的功能号</ERROR>".
QString CheckDatabase(const QString &file, const QString &code);

// Whether the file (a local path) holds a top-level element of that name, as
// the item list finds them; text inside a value never counts. The answer is
// kept per version of the file, and the engine's own writes carry it over
// unless they add or remove such a tag, so a large file is not read again
// after every record write.
bool HoldsTopLevelItem(const QString &local, const QString &item);
// The same for a file's GBK bytes not yet written.
bool BytesHoldTopLevelItem(QByteArrayView bytes, const QString &item);

// "<ERROR>" CRLF message CRLF "</ERROR>" CRLF.
QString ErrorReply(const QString &message);
QString SuccessReply(const QString &message);
