#pragma once

#include <QString>

class ChannelHub;

// Server-side rights on the files the protocol reaches. The client checks
// privileges before it asks, but any peer can speak the protocol, so the
// server decides again: the operator database belongs to "用户管理" holders,
// the server's own configuration file and log folder to nobody.

inline constexpr char16_t kPasswordField[] = u"密码";
inline constexpr char16_t kLogFolder[] = u"LOG.REC";

// The real paths a protocol name may stand for, links resolved: the engine's
// writers trim blanks, its readers do not, so both spellings count.
QStringList RealPathsOf(const QString &name);
// The real path of a file the settings name relative to the working folder.
QString RealPathOfSetting(const QString &file);

// The configuration file or anything in the log folder.
bool IsServerOwnFile(ChannelHub &hub, const QString &name);
// The operator database or its backup copy, or any file with a top-level
// "操作员定义" item (an old copy under another name holds passwords too);
// text inside a value never makes one.
bool IsOperatorFile(ChannelHub &hub, const QString &name);

// False for a server file, and for the operator database unless the channel's
// operator holds "用户管理". A refused name is answered like a missing file.
bool MayReachFile(ChannelHub &hub, int ch, const QString &name);

// How far a channel may go with a record of a database file.
enum class RecordAccess {
    Full,       // any record of an ordinary file, or a user administrator
    OwnRecord,  // the operator's own record of the operator database only
    None,       // answered like a missing database
};
// item and record as the engine operation will use them (trimmed by the
// writers, as given by the readers).
RecordAccess RecordAccessFor(ChannelHub &hub, int ch, const QString &file,
                             const QString &item, const QString &record);

// The text with every "密码" element removed (with its line when it stood
// alone on it), and the rest of an unclosed one cut off.
QString WithoutPassword(const QString &text);

// True when the two record values hold the same fields, in the same order
// and with the same values, but for "密码" (whose new value may hold no tag).
bool OnlyPasswordDiffers(const QString &oldValue, const QString &newValue);

// Whether the operator may write newValue as the own record of the operator
// database: the record is there, and only its "密码" changes. An empty value
// never passes, since it would remove the record.
bool OwnRecordWritable(const QString &file, const QString &user, const QString &newValue);

// A name the path layer accepts both as given and trimmed (readers use names
// as given, writers trim them).
bool NameUsable(const QString &name);
